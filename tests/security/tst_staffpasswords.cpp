/*
 * Tests StaffPasswords, the logic behind the staff password screens, on a TestShop database.
 * staffWithoutLogin and staffWithLogin split staff by whether a users row exists, and they reflect
 * the table after each change. assignPassword inserts such a row, and changeStaffPassword updates
 * the category and password of an existing one. changeOwnPassword updates the current user's row.
 * Each of the three trims its input, hashes with PasswordHasher and reports through shop.dialogs.
 * passwordState works out, as a QFuture, only a text describing the stored value.
 */
#include "StaffFixture.h"
#include "security/StaffPasswords.h"

#include <QtTest>

class tst_StaffPasswords : public QObject
{
    Q_OBJECT

private:
    // Reduces a staff list to its codes in list order, so comparisons do not depend on the other
    // fields.
    static QStringList codes(const QList<StaffPasswords::Staff> &list)
    {
        QStringList out;
        for (const auto &s : list)
            out << s.code;
        return out;
    }

    // Reads the stored password column of the users row with this code.
    static QString storedPassword(const TestShop &shop, const QString &code)
    {
        return shop.value(QStringLiteral("select pw from users where bianhao = :c"), {{QStringLiteral("c"), code}})
            .toString();
    }

    // Reads the category column of the users row with this code.
    static QString category(const TestShop &shop, const QString &code)
    {
        return shop.value(QStringLiteral("select leibie from users where bianhao = :c"), {{QStringLiteral("c"), code}})
            .toString();
    }

private Q_SLOTS:
    void assigningMovesTheStaffMemberToTheOtherList()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"), PasswordHasher::hash(QString()));
        StaffPasswords logic(*shop.dm);
        QCOMPARE(codes(logic.staffWithoutLogin()), QStringList{QStringLiteral("ZY000001")});
        QCOMPARE(codes(logic.staffWithLogin()), QStringList{QStringLiteral("ZY000002")});

        const StaffPasswords::Staff zhang = logic.staffWithoutLogin().constFirst();
        // Category and password are passed with blanks around them. The stored category and the
        // verified password show that both are trimmed before use.
        QVERIFY(logic.assignPassword(&zhang, QStringLiteral(" 管理人员 "), QStringLiteral(" 12345 ")));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("本次分配密码成功")});
        QVERIFY(logic.staffWithoutLogin().isEmpty());
        QCOMPARE(codes(logic.staffWithLogin()), (QStringList{QStringLiteral("ZY000001"), QStringLiteral("ZY000002")}));
        QCOMPARE(category(shop, QStringLiteral("ZY000001")), QStringLiteral("管理人员"));
        const QString pw = storedPassword(shop, QStringLiteral("ZY000001"));
        QVERIFY(PasswordHasher::isHashed(pw));
        QVERIFY(PasswordHasher::verify(QStringLiteral("12345"), pw));
        // The users row's name column is written empty, and the staff name is not copied into it.
        QCOMPARE(shop.value(QStringLiteral("select mingc from users where bianhao = 'ZY000001'")), QVariant(QString()));
    }

    void assigningWithoutASelection()
    {
        TestShop shop;
        StaffPasswords logic(*shop.dm);
        // A null selection is refused with noStaffSelectedText, and nothing is inserted.
        QVERIFY(!logic.assignPassword(nullptr, QStringLiteral("普通职员"), QStringLiteral("1")));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{StaffPasswords::noStaffSelectedText()});
        QCOMPARE(shop.count(QStringLiteral("users")), 0);
    }

    void assigningTwiceKeepsOneLogin()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        StaffPasswords logic(*shop.dm);
        // A list read before another copy of the program gave the login.
        const StaffPasswords::Staff zhang = logic.staffWithoutLogin().constFirst();
        QVERIFY(logic.assignPassword(&zhang, QStringLiteral("普通职员"), QStringLiteral("1")));
        // The second call reuses the same stale Staff record. It fails because a users row now
        // exists, which keeps the first category and the password "1".
        QVERIFY(!logic.assignPassword(&zhang, QStringLiteral("管理人员"), QStringLiteral("2")));
        QCOMPARE(shop.count(QStringLiteral("users")), 1);
        QVERIFY(PasswordHasher::verify(QStringLiteral("1"), storedPassword(shop, QStringLiteral("ZY000001"))));
    }

    // Each row gives the typed password, the new category, the expected return value, the one
    // message shown, and the password that must verify afterwards.
    void changingAStaffLogin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("newCategory");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("validAfter");
        QTest::newRow("new password") << QStringLiteral(" new ") << QStringLiteral("管理人员") << true
                                      << QStringLiteral("本次修改密码成功") << QStringLiteral("new");
        QTest::newRow("new password, same category") << QStringLiteral("new") << QStringLiteral("普通职员") << true
                                                     << QStringLiteral("本次修改密码成功") << QStringLiteral("new");
        // An empty field together with a different category updates only the category and reports
        // that.
        QTest::newRow("empty field keeps the password")
            << QString() << QStringLiteral("管理人员") << true << StaffPasswords::onlyCategoryChangedText()
            << QStringLiteral("old");
        // Blanks trim to nothing, and the category is unchanged after trimming, so there is
        // nothing to write. The call returns false and shows passwordUnchangedText.
        QTest::newRow("nothing to change") << QStringLiteral("  ") << QStringLiteral(" 普通职员") << false
                                           << StaffPasswords::passwordUnchangedText() << QStringLiteral("old");
    }

    void changingAStaffLogin()
    {
        QFETCH(QString, typed);
        QFETCH(QString, newCategory);
        QFETCH(bool, done);
        QFETCH(QString, message);
        QFETCH(QString, validAfter);
        TestShop shop;
        const QString old = PasswordHasher::hash(QStringLiteral("old"));
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), old);
        StaffPasswords logic(*shop.dm);
        const StaffPasswords::Staff zhang = logic.staffWithLogin().constFirst();
        QCOMPARE(zhang.category, QStringLiteral("普通职员"));
        QCOMPARE(logic.changeStaffPassword(&zhang, newCategory, typed), done);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
        // The stored category is the trimmed text, so " 普通职员" is stored as 普通职员.
        QCOMPARE(category(shop, QStringLiteral("ZY000001")), newCategory.trimmed());
        const QString pw = storedPassword(shop, QStringLiteral("ZY000001"));
        QVERIFY(PasswordHasher::isHashed(pw));
        QVERIFY(PasswordHasher::verify(validAfter, pw));
        // When the password is kept, the stored hash is the same text, not a new hash of the old
        // password.
        if (validAfter == QStringLiteral("old"))
            QCOMPARE(pw, old);
    }

    // That category passes every permission check: typed into either staff
    // screen it is refused and nothing is written.
    void administratorCategoryIsRefused_data()
    {
        QTest::addColumn<bool>("assign");
        QTest::addColumn<QString>("typed");
        QTest::newRow("assign") << true << QStringLiteral("系统管理员");
        QTest::newRow("assign, blanks around") << true << QStringLiteral(" 系统管理员  ");
        QTest::newRow("change") << false << QStringLiteral("系统管理员");
        QTest::newRow("change, blanks around") << false << QStringLiteral("\t系统管理员 ");
    }

    // The check comes after trimming, so spaces or a tab around the category do not get past it.
    // The refusal comes before any write: 张三 gets no row, and 李四's row keeps its category and
    // hash.
    void administratorCategoryIsRefused()
    {
        QFETCH(bool, assign);
        QFETCH(QString, typed);
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        const QString old = PasswordHasher::hash(QStringLiteral("old"));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"), old);
        StaffPasswords logic(*shop.dm);
        if (assign) {
            const StaffPasswords::Staff zhang = logic.staffWithoutLogin().constFirst();
            QVERIFY(!logic.assignPassword(&zhang, typed, QStringLiteral("pw")));
        } else {
            const StaffPasswords::Staff li = logic.staffWithLogin().constFirst();
            QVERIFY(!logic.changeStaffPassword(&li, typed, QStringLiteral("pw")));
        }
        QCOMPARE(shop.dialogs.shown,
                 QStringList{QStringLiteral("warning||") + StaffPasswords::administratorCategoryText()});
        QCOMPARE(shop.count(QStringLiteral("users")), 1);
        QCOMPARE(category(shop, QStringLiteral("ZY000002")), QStringLiteral("普通职员"));
        QCOMPARE(storedPassword(shop, QStringLiteral("ZY000002")), old);
    }

    // An empty password lets anyone log in under that name: it is stored
    // only after an explicit yes.
    void emptyPasswordIsAssignedOnlyAfterYes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("yes");
        QTest::newRow("empty, no") << QString() << false;
        QTest::newRow("blanks, no") << QStringLiteral("   ") << false;
        QTest::newRow("empty, yes") << QString() << true;
    }

    // Blanks trim to an empty password, so they raise the same question. The queued answer is
    // consumed by that question, and with No the call returns false and writes nothing.
    void emptyPasswordIsAssignedOnlyAfterYes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        StaffPasswords logic(*shop.dm);
        const StaffPasswords::Staff zhang = logic.staffWithoutLogin().constFirst();
        shop.dialogs.answers.enqueue(yes);
        QCOMPARE(logic.assignPassword(&zhang, QStringLiteral("普通职员"), typed), yes);
        QStringList expected{QStringLiteral("question||")
                             + StaffPasswords::emptyPasswordQuestion(QStringLiteral("张三"))};
        // With Yes, the success message is recorded after the question.
        if (yes)
            expected << QStringLiteral("information||本次分配密码成功");
        QCOMPARE(shop.dialogs.shown, expected);
        QCOMPARE(shop.count(QStringLiteral("users")), yes ? 1 : 0);
        if (yes)
            QVERIFY(PasswordHasher::verify(QString(), storedPassword(shop, QStringLiteral("ZY000001"))));
    }

    void changingALoginThatIsGone()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), PasswordHasher::hash(QStringLiteral("old")));
        StaffPasswords logic(*shop.dm);
        const StaffPasswords::Staff zhang = logic.staffWithLogin().constFirst();
        shop.exec(QStringLiteral("delete from users"));
        // The row was deleted after the list was read, so there is nothing to update. The call
        // returns false without the success message.
        QVERIFY(!logic.changeStaffPassword(&zhang, QStringLiteral("管理人员"), QStringLiteral("x")));
        QCOMPARE(shop.count(QStringLiteral("users")), 0);
        QVERIFY(!shop.dialogs.texts_shown().contains(QStringLiteral("本次修改密码成功")));
    }

    // Plain and hashed values, including an empty plain value and a PBKDF2-SHA256 hash of the
    // empty password, each map to the set text or the empty text, never to the stored value.
    void theOldPasswordIsNeverShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hash of a password")
            << PasswordHasher::hash(QStringLiteral("secret")) << StaffPasswords::passwordSetText();
        QTest::newRow("hash of nothing") << PasswordHasher::hash(QString()) << StaffPasswords::passwordEmptyText();
        QTest::newRow("previous version's hash of nothing") << QStringLiteral(
            "$pbkdf2-sha256$1000$iZbiY9goROCT6nEN2FZZ+Q==$KGAoYP22UKrnx1uNlLPCtWm3Dl6mtNwEoSTMwOJxqo4=")
                                                            << StaffPasswords::passwordEmptyText();
        QTest::newRow("plain text") << QStringLiteral("secret") << StaffPasswords::passwordSetText();
        QTest::newRow("plain empty") << QStringLiteral("") << StaffPasswords::passwordEmptyText();
    }

    void theOldPasswordIsNeverShown()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored);
        StaffPasswords logic(*shop.dm);
        QFuture<QString> state = logic.passwordState(logic.staffWithLogin().constFirst());
        // QFuture::result blocks until the worker finishes, so this test needs no event loop.
        QCOMPARE(state.result(), shown);
    }

    void changingMyOwnPasswordAsStaff()
    {
        TestShop shop;
        // The stored password "old" is plain text; after the change the row holds a hash of the
        // trimmed "mine".
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), QStringLiteral("old"));
        shop.dm->CurrentUserCode = QStringLiteral("ZY000001");
        shop.dm->CurrentUserName = QStringLiteral("张三");
        shop.dm->CurrentUserRole = QStringLiteral("普通职员");
        StaffPasswords logic(*shop.dm);
        // ownAccount finds the row from CurrentUserCode.
        QCOMPARE(logic.ownAccount().code, QStringLiteral("ZY000001"));
        QVERIFY(logic.changeOwnPassword(QStringLiteral(" mine ")));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("修改成功。")});
        QVERIFY(PasswordHasher::verify(QStringLiteral("mine"), storedPassword(shop, QStringLiteral("ZY000001"))));
        // Ordinary staff cannot raise their own category here.
        QCOMPARE(category(shop, QStringLiteral("ZY000001")), QStringLiteral("普通职员"));
    }

    void changingMyOwnPasswordAsAdministrator()
    {
        TestShop shop;
        shop.exec(
            QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values ('000001', '系统管理员', '', '')"));
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), QStringLiteral("staff"));
        // After a shift change the administrator still carries the staff code.
        shop.dm->CurrentUserCode = QStringLiteral("ZY000001");
        shop.dm->CurrentUserName = QStringLiteral("系统管理员");
        shop.dm->CurrentUserRole = QStringLiteral("系统管理员");
        StaffPasswords logic(*shop.dm);
        // The administrator row has code 000001 and an empty category. The update still reaches
        // that row, although CurrentUserCode names the staff member, and writes 系统管理员 as its
        // category.
        QVERIFY(logic.changeOwnPassword(QStringLiteral("boss")));
        QVERIFY(PasswordHasher::verify(QStringLiteral("boss"), storedPassword(shop, QStringLiteral("000001"))));
        QCOMPARE(category(shop, QStringLiteral("000001")), QStringLiteral("系统管理员"));
        // The staff member's plain "staff" password is left as it was.
        QCOMPARE(storedPassword(shop, QStringLiteral("ZY000001")), QStringLiteral("staff"));
    }

    void changingMyOwnPasswordWithoutALoginRow()
    {
        TestShop shop;
        shop.dm->CurrentUserCode = QStringLiteral("ZY000009");
        shop.dm->CurrentUserName = QStringLiteral("张三");
        StaffPasswords logic(*shop.dm);
        // No users row matches ZY000009, so the call returns false after exactly one warning.
        QVERIFY(!logic.changeOwnPassword(QStringLiteral("x")));
        QCOMPARE(shop.dialogs.shown.size(), 1);
        QVERIFY(shop.dialogs.last().startsWith(QStringLiteral("warning|")));
    }
};

QTEST_GUILESS_MAIN(tst_StaffPasswords)
#include "tst_staffpasswords.moc"
