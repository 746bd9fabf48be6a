/*
 * Drives LoginLogic through confirm calls against a TestShop seeded with users, zyinfo and
 * UserPromis rows. It then checks the returned Outcome, the CurrentUserName, CurrentUserRole and
 * CurrentUserCode values read through shop.dm, the recorded dialogs and the stored pw column. Each
 * test builds its own TestShop, so no rows carry from one test to the next. The tests expect a
 * LoginLogic object to count failures until reset(), so several tests use a fresh object for each
 * call to keep earlier failures out of the count.
 */
#include "StaffFixture.h"
#include "security/LoginLogic.h"

#include <QtTest>

using Outcome = LoginLogic::Outcome;
using Mode = LoginLogic::Mode;

class tst_LoginLogic : public QObject
{
    Q_OBJECT

private:
    // Produces the value the current hasher would store, so tests can seed logins that need no
    // rehash.
    static QString stored(const QString &password) { return PasswordHasher::hash(password); }

    // The administrator gets only a users row and no zyinfo row, which the tests rely on when they
    // expect an empty or unchanged CurrentUserCode.
    static void addAdministrator(const TestShop &shop, const QString &storedPassword)
    {
        shop.exec(
            QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values ('000001', '系统管理员', :pw, '')"),
            {{QStringLiteral("pw"), storedPassword}});
    }

    // Reads pw back after a login so tests can see whether the stored value was rewritten.
    static QString storedPasswordOf(const TestShop &shop, const QString &code)
    {
        return shop.value(QStringLiteral("select pw from users where bianhao = :c"), {{QStringLiteral("c"), code}})
            .toString();
    }

private Q_SLOTS:
    void administratorWithEmptyPassword()
    {
        TestShop shop;
        addAdministrator(shop, stored(QString()));
        LoginLogic login(*shop.dm, Mode::StartUp);
        // A non-empty password against an empty stored one must fail and show a warning.
        QCOMPARE(login.confirm(QStringLiteral("系统管理员"), QStringLiteral("x")), Outcome::Refused);
        // Both the name and the typed password are trimmed, so blanks alone match the empty
        // password.
        QCOMPARE(login.confirm(QStringLiteral(" 系统管理员 "), QStringLiteral("  ")), Outcome::LoggedIn);
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("系统管理员"));
        QCOMPARE(shop.dm->CurrentUserRole, QStringLiteral("系统管理员"));
        QVERIFY(shop.dm->CurrentUserCode.isEmpty());
        // The expected dialog record holds only the first failure; the successful login adds no
        // dialog.
        QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("warning||对不起，密码输入错误！")});
    }

    void staffLoginSetsTheContextValues()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000007"), QStringLiteral("王五"), stored(QStringLiteral("pw")),
                                QStringLiteral("管理人员"));
        grant(shop, id, {8});
        LoginLogic login(*shop.dm, Mode::StartUp);
        QCOMPARE(login.confirm(QStringLiteral("王五"), QStringLiteral("pw")), Outcome::LoggedIn);
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("王五"));
        QCOMPARE(shop.dm->CurrentUserRole, QStringLiteral("管理人员"));
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000007"));
        // Only the granted catalogue entry should pass the check; an entry with no UserPromis row
        // must fail.
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("产品资料"), false));
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("客户资料"), false));
    }

    void surroundingBlanksAreIgnored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as stored") << QStringLiteral("abc");
        QTest::newRow("blanks around") << QStringLiteral("  abc ");
        // A leading tab counts as a blank to be trimmed, just like spaces.
        QTest::newRow("tab") << QStringLiteral("\tabc");
    }

    void surroundingBlanksAreIgnored()
    {
        QFETCH(QString, typed);
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        LoginLogic login(*shop.dm, Mode::StartUp);
        // The name is given with a leading space in every row, so trimming of the name is tested
        // too.
        QCOMPARE(login.confirm(QStringLiteral(" 张三"), typed), Outcome::LoggedIn);
    }

    void twoFailuresThenSuccess()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        LoginLogic login(*shop.dm, Mode::StartUp);
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("x")), Outcome::Refused);
        // Case matters: "ABC" against a stored "abc" is a failure.
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("ABC")), Outcome::Refused);
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("abc")), Outcome::LoggedIn);
        // Only the two failures show dialogs.
        QCOMPARE(shop.dialogs.shown.size(), 2);
    }

    void thirdFailureEndsTheProgram_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("start-up") << Mode::StartUp;
        QTest::newRow("shift change") << Mode::ShiftChange;
    }

    void thirdFailureEndsTheProgram()
    {
        QFETCH(Mode, mode);
        TestShop shop;
        addAdministrator(shop, stored(QString()));
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        LoginLogic login(*shop.dm, mode);
        // Failures count per LoginLogic object, not per name: a wrong password for two different
        // users and then an unknown name add up to three.
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("1")), Outcome::Refused);
        QCOMPARE(login.confirm(QStringLiteral("系统管理员"), QStringLiteral("2")), Outcome::Refused);
        // The third failure returns EndProgram in both modes, after its dialog is shown.
        QCOMPARE(login.confirm(QStringLiteral("nobody"), QString()), Outcome::EndProgram);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList(3, LoginLogic::wrongPasswordText()));
        QVERIFY(shop.dm->CurrentUserName.isEmpty());
    }

    void eachShowingCountsAfresh()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        LoginLogic login(*shop.dm, Mode::ShiftChange);
        login.confirm(QStringLiteral("张三"), QStringLiteral("1"));
        login.confirm(QStringLiteral("张三"), QStringLiteral("2"));
        // reset() clears the failure count, so the next failure is the first of a new round and is
        // Refused, not EndProgram.
        login.reset();
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("3")), Outcome::Refused);
    }

    void shiftToAdministratorKeepsTheStaffCode()
    {
        TestShop shop;
        addAdministrator(shop, stored(QStringLiteral("boss")));
        addStaff(shop, QStringLiteral("ZY000003"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        // A separate object logs the staff member in first, so the shift change below starts from
        // a filled context.
        LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("abc"));
        QCOMPARE(LoginLogic(*shop.dm, Mode::ShiftChange).confirm(QStringLiteral("系统管理员"), QStringLiteral("boss")),
                 Outcome::LoggedIn);
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("系统管理员"));
        QCOMPARE(shop.dm->CurrentUserRole, QStringLiteral("系统管理员"));
        // The administrator has no zyinfo row, and the test expects the staff code from the
        // earlier login to stay in place.
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000003"));
    }

    void failedShiftChangeKeepsThePreviousUser()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"), stored(QStringLiteral("def")),
                 QStringLiteral("管理人员"));
        LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("abc"));
        // A wrong password during a shift change must leave all three context values of the
        // earlier user untouched.
        QCOMPARE(LoginLogic(*shop.dm, Mode::ShiftChange).confirm(QStringLiteral("李四"), QStringLiteral("abc")),
                 Outcome::Refused);
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("张三"));
        QCOMPARE(shop.dm->CurrentUserRole, QStringLiteral("普通职员"));
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000001"));
    }

    void onlyStaffWithALoginAreOffered()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QString()));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"));
        addStaff(shop, QStringLiteral("ZY000003"), QStringLiteral("王五"), stored(QString()));
        LoginLogic login(*shop.dm, Mode::StartUp);
        // Only names with a users row are offered, here in the order the rows were added; 李四 has
        // no users row.
        QCOMPARE(login.userNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("王五")}));
        // Without a login row he cannot log in, whatever he types.
        QCOMPARE(login.confirm(QStringLiteral("李四"), QString()), Outcome::Refused);
    }

    // Plain text from an older database and the previous version's PBKDF2
    // values are accepted once and replaced by an Argon2id hash.
    void olderValueIsReplacedByItsHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("administratorValue");
        QTest::addColumn<QString>("staffValue");
        const QString plainAbc = QStringLiteral("abc");
        // Fixed stored values which the rows below use as the PBKDF2 forms of "abc" and of the
        // empty password.
        const QString pbkdf2Abc = QStringLiteral(
            "$pbkdf2-sha256$210000$JB/hItKIxYj194pyGzpgRw==$JA427wh9pMZIKw3tWmf+uyXFdAm3OeNU5Q+GFTjSqhk=");
        const QString pbkdf2Empty =
            QStringLiteral("$pbkdf2-sha256$1000$iZbiY9goROCT6nEN2FZZ+Q==$KGAoYP22UKrnx1uNlLPCtWm3Dl6mtNwEoSTMwOJxqo4=");
        QTest::newRow("staff, plain") << QStringLiteral("张三") << QStringLiteral("ZY000001") << QStringLiteral("abc")
                                      << QString() << plainAbc;
        // The administrator's plain stored value is empty, so the empty password is the right one.
        QTest::newRow("administrator, plain empty")
            << QStringLiteral("系统管理员") << QStringLiteral("000001") << QString() << QString() << plainAbc;
        QTest::newRow("staff, pbkdf2") << QStringLiteral("张三") << QStringLiteral("ZY000001") << QStringLiteral("abc")
                                       << pbkdf2Empty << pbkdf2Abc;
        QTest::newRow("administrator, pbkdf2 empty")
            << QStringLiteral("系统管理员") << QStringLiteral("000001") << QString() << pbkdf2Empty << pbkdf2Abc;
    }

    void olderValueIsReplacedByItsHash()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, administratorValue);
        QFETCH(QString, staffValue);
        TestShop shop;
        addAdministrator(shop, administratorValue);
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), staffValue);
        // A wrong password is tried first, and the next check shows that a failed attempt does not
        // rewrite the stored value.
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(name, password + QStringLiteral("x")), Outcome::Refused);
        // The stored value of the user who tried to log in is picked, so it can be compared with
        // what was seeded for that row.
        QCOMPARE(storedPasswordOf(shop, code), code == QStringLiteral("000001") ? administratorValue : staffValue);
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(name, password), Outcome::LoggedIn);
        const QString now = storedPasswordOf(shop, code);
        // After one successful login the value has been replaced by an Argon2id hash.
        QVERIFY2(now.startsWith(QStringLiteral("$argon2id$")), qPrintable(now));
        // The new hash must already be in the current form, or every later login would rewrite it
        // again.
        QVERIFY(!PasswordHasher::needsRehash(now));
        // The rewritten value must still accept the right password and refuse the wrong one.
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(name, password), Outcome::LoggedIn);
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(name, password + QStringLiteral("x")), Outcome::Refused);
    }

    void currentHashIsNotWrittenAgain()
    {
        TestShop shop;
        const QString value = stored(QStringLiteral("abc"));
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), value);
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("abc")),
                 Outcome::LoggedIn);
        // A value that needs no rehash is left exactly as it was after a successful login.
        QCOMPARE(storedPasswordOf(shop, QStringLiteral("ZY000001")), value);
    }

    void plainPasswordComparesExactly()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), QStringLiteral("abc"));
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("ABC")),
                 Outcome::Refused);
        // A failed attempt leaves a plain stored value as plain text.
        QCOMPARE(storedPasswordOf(shop, QStringLiteral("ZY000001")), QStringLiteral("abc"));
    }

    void sameNameTwiceLogsInTheFirst()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        addStaff(shop, QStringLiteral("ZY000003"), QStringLiteral("张三"), stored(QStringLiteral("xyz")));
        // Two rows match both the name and "abc"; the first one added wins.
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("abc")),
                 Outcome::LoggedIn);
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000001"));
        // With "xyz" only the third row's password matches, so the name alone does not decide
        // which row logs in.
        QCOMPARE(LoginLogic(*shop.dm, Mode::StartUp).confirm(QStringLiteral("张三"), QStringLiteral("xyz")),
                 Outcome::LoggedIn);
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000003"));
    }

    void databaseErrorKeepsTheDialogOpen()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored(QStringLiteral("abc")));
        // Dropping UserPromis makes the permission lookup fail after the password has already
        // matched.
        shop.exec(QStringLiteral("drop table UserPromis"));
        LoginLogic login(*shop.dm, Mode::StartUp);
        // A database error is Refused rather than EndProgram, so the dialog stays open.
        QCOMPARE(login.confirm(QStringLiteral("张三"), QStringLiteral("abc")), Outcome::Refused);
        QCOMPARE(shop.dialogs.shown.size(), 1);
        // The one dialog is an error, not the wrong-password warning.
        QVERIFY(shop.dialogs.last().startsWith(QStringLiteral("error|")));
        // Nobody is logged in half-way.
        QVERIFY(shop.dm->CurrentUserName.isEmpty());
        // The code is checked as well as the name, so no part of the context is left set.
        QVERIFY(shop.dm->CurrentUserCode.isEmpty());
    }
};

// Runs the tests without a GUI application object, since they drive the login logic directly.
QTEST_GUILESS_MAIN(tst_LoginLogic)
#include "tst_loginlogic.moc"
