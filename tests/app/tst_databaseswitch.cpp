/*
 * Tests MainWindowLogic::reopenShopDatabase when switching between the user database and the
 * demonstration database. A missing or corrupt demonstration file keeps the user database, a lost
 * user file ends the program, and a good switch clears the session and logs in anew. reopen passes
 * UseSampleDatabase or UseUserDatabase as the reconnect step. Its login step checks that the
 * session is empty, then logs in as the administrator.
 */
#include "app/MainWindowLogic.h"
#include "commands/ScreenRegistry.h"
#include "data/TDM_frm.h"
#include "security/LoginLogic.h"
#include "support/TestShop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using Startup = MainWindowLogic::StartupResult;

// The switch between the user database and the demonstration database, and
// the reopen that a restore shares with it.
class tst_DatabaseSwitch : public QObject
{
    Q_OBJECT

private:
    // A logged-in staff member of the user database, with a permission.
    static void logInStaff(TestShop &shop)
    {
        shop.dm->CurrentUserCode = QStringLiteral("ZY000007");
        shop.dm->CurrentUserName = QStringLiteral("张三");
        shop.dm->CurrentUserRole = QStringLiteral("普通职员");
        shop.dm->SalesDocumentMode = QStringLiteral("维修");
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A demonstration file of another shop: its own company and a staff
    // member with the same code as the user database's.
    static void makeSampleDatabase(TestShop &shop)
    {
        {
            // A separate TDM_frm with silent dialogs creates the demonstration file, gives it its
            // own company and drops both permission tables. Its scope ends before the test goes
            // on, which closes that connection.
            ScriptedDialogs quiet;
            TDM_frm other(shop.home(), quiet);
            other.connectTo(other.sampleDatabasePath());
            other.ExecuteSQL(QStringLiteral("insert into userunit (UserunitName) values ('演示文具店')"));
            other.ExecuteSQL(QStringLiteral("drop table UserPromis"));
            other.ExecuteSQL(QStringLiteral("drop table Promise"));
        }
        QVERIFY(QFileInfo::exists(shop.dm->sampleDatabasePath()));
    }

    static Startup reopen(TestShop &shop, bool sample, bool *loginShown = nullptr)
    {
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        MainWindowLogic::StartupSteps steps;
        steps.login = [&] {
            // loginShown is optional; tests that pass it check whether the login step ran.
            if (loginShown)
                *loginShown = true;
            // The session is empty when the login dialog comes.
            [&] {
                QVERIFY(shop.dm->CurrentUserCode.isEmpty());
                QVERIFY(shop.dm->CurrentUserName.isEmpty());
                QVERIFY(shop.dm->PromisManger().entries().isEmpty());
            }();
            LoginLogic login(*shop.dm, LoginLogic::Mode::StartUp);
            return login.confirm(QStringLiteral("系统管理员"), QString()) == LoginLogic::Outcome::LoggedIn;
        };
        return logic.reopenShopDatabase(
            [&] { return sample ? shop.dm->UseSampleDatabase() : shop.dm->UseUserDatabase(); }, steps);
    }

private Q_SLOTS:
    void missingSampleIsNotCreated()
    {
        TestShop shop;
        logInStaff(shop);
        bool loginShown = false;
        QCOMPARE(reopen(shop, true, &loginShown), Startup::Unchanged);
        QVERIFY(!loginShown);
        // The warning carries the native path. The file is not created, and the staff member stays
        // logged in on the user database.
        QCOMPARE(shop.dialogs.shown,
                 QStringList{QStringLiteral("warning|※※错误 :-)|没有找到示例数据库文件\"%1\"")
                                 .arg(QDir::toNativeSeparators(shop.dm->sampleDatabasePath()))});
        QVERIFY(!QFileInfo::exists(shop.dm->sampleDatabasePath()));
        QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000007"));
        QCOMPARE(shop.count(QStringLiteral("spinfo")), 0);
    }

    void corruptSampleKeepsTheUserDatabase()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("SP000001"), QStringLiteral("铅笔"));
        logInStaff(shop);
        // 4096 bytes of "x" are not a database, so the switch fails and goes back to the user
        // database.
        writeFile(shop.dm->sampleDatabasePath(), QByteArray(4096, 'x'));
        QCOMPARE(reopen(shop, true), Startup::Unchanged);
        QCOMPARE(shop.dialogs.shown.size(), 2);
        QVERIFY(shop.dialogs.shown.at(0).startsWith(QStringLiteral("warning|※※错误 :-)|")));
        // The first warning is the open error alone; the second says the current database is still
        // in use.
        QVERIFY(!shop.dialogs.shown.at(0).contains(QStringLiteral("程序")));
        QCOMPARE(shop.dialogs.shown.at(1), QStringLiteral("warning|※※错误 :-)|程序仍使用现在的数据库!"));
        QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
        QCOMPARE(shop.count(QStringLiteral("spinfo")), 1);
        QCOMPARE(shop.dm->CurrentUserCode, QStringLiteral("ZY000007"));
    }

    // Saying "still the current database" with none open would be a lie.
    void previousFileLostOnTheWayBackEndsTheProgram()
    {
        TestShop shop;
        writeFile(shop.dm->sampleDatabasePath(), QByteArray(4096, 'x'));
        const QString user = shop.dm->userDatabasePath();
        QVERIFY(QFile::remove(user));
        // The user file is replaced by a folder of the same name, so going back fails too. The
        // program must end with no database open, and the still-in-use message must not appear.
        QVERIFY(QDir().mkpath(user));
        QCOMPARE(reopen(shop, true), Startup::EndProgram);
        QVERIFY(!shop.dm->isOpen());
        QCOMPARE(shop.dialogs.shown.size(), 2);
        QVERIFY(shop.dialogs.shown.at(1).startsWith(QStringLiteral("warning|※※错误 :-)|发生错误: \"")));
        QVERIFY(shop.dialogs.shown.at(1).endsWith(QStringLiteral("\" 程序将关闭,请重新启动程序!")));
        QVERIFY(!shop.dialogs.texts_shown().contains(QStringLiteral("程序仍使用现在的数据库!")));
    }

    void goodSampleStartsANewSession()
    {
        TestShop shop;
        makeSampleDatabase(shop);
        logInStaff(shop);
        shop.dm->UserUnitName = QStringLiteral("我的店");
        bool loginShown = false;
        QCOMPARE(reopen(shop, true, &loginShown), Startup::Ready);
        QVERIFY(loginShown);
        QCOMPARE(shop.dm->databasePath(), shop.dm->sampleDatabasePath());
        // The administrator has no staff code: the user database's code must not stay.
        QVERIFY(shop.dm->CurrentUserCode.isEmpty());
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("系统管理员"));
        // The old session's fields are cleared, and the company name now comes from the
        // demonstration file.
        QVERIFY(shop.dm->SalesDocumentMode.isEmpty());
        QCOMPARE(shop.dm->UserUnitName, QStringLiteral("演示文具店"));
        QVERIFY(!shop.dm->DefaultCustomerCode.isEmpty());
        // The permission tables are made on a file that lacks them, and the
        // per-connection work tables exist.
        QVERIFY(shop.count(QStringLiteral("Promise")) > 0);
        QCOMPARE(shop.count(QStringLiteral("temp_xf")), 0);
        QVERIFY(shop.dialogs.shown.isEmpty());

        QCOMPARE(reopen(shop, false), Startup::Ready);
        QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
        // Back on the user database, whose userunit table is empty, the company name is empty
        // again.
        QVERIFY(shop.dm->UserUnitName.isEmpty());
    }

    // A start-up sequence that stops on the other file leaves nobody logged in.
    void stoppedSequenceLeavesNoSession()
    {
        TestShop shop;
        makeSampleDatabase(shop);
        {
            ScriptedDialogs quiet;
            TDM_frm other(shop.home(), quiet);
            other.connectTo(other.sampleDatabasePath());
            // Without the item table, the start-up sequence stops before the login step.
            other.ExecuteSQL(QStringLiteral("drop table item"));
        }
        logInStaff(shop);
        bool loginShown = false;
        QCOMPARE(reopen(shop, true, &loginShown), Startup::Stopped);
        QVERIFY(!loginShown);
        QVERIFY(shop.dm->CurrentUserCode.isEmpty());
        QVERIFY(shop.dm->CurrentUserName.isEmpty());
        QVERIFY(shop.dm->CurrentUserRole.isEmpty());
        // With nobody logged in, the permission check fails.
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("升级数据库"), false));
    }

    void userDatabaseUnopenableEndsTheProgram()
    {
        TestShop shop;
        makeSampleDatabase(shop);
        QCOMPARE(reopen(shop, true), Startup::Ready);
        const QString user = shop.dm->userDatabasePath();
        QVERIFY(QFile::remove(user));
        // The user file becomes a folder while the demonstration file is open, so going back ends
        // the program after one message.
        QVERIFY(QDir().mkpath(user));
        shop.dialogs.shown.clear();
        QCOMPARE(reopen(shop, false), Startup::EndProgram);
        QCOMPARE(shop.dialogs.shown.size(), 1);
        QVERIFY(shop.dialogs.last().startsWith(QStringLiteral("warning|※※错误 :-)|发生错误: \"")));
        QVERIFY(shop.dialogs.last().endsWith(QStringLiteral("\" 程序将关闭,请重新启动程序!")));
    }
};

QTEST_GUILESS_MAIN(tst_DatabaseSwitch)
#include "tst_databaseswitch.moc"
