/*
 * Drives MainWindowLogic against a fresh TestShop in each test. It covers the start-up sequence
 * that prepares a new database, asks for a company name and logs in, and the command runner that
 * checks permissions before opening a registered screen. It also covers the two routes to the
 * point of sale, the close question and the help file lookup. ScriptedDialogs records each dialog
 * as kind|title|text in shown and takes answers from its queue. Screens are registered by action
 * name in a ScreenRegistry, and a permitted command whose screen is missing reports NotAvailable.
 */
#include "app/CompanyInfo.h"
#include "app/MainWindowLogic.h"
#include "commands/ScreenRegistry.h"
#include "security/LoginLogic.h"
#include "security/PasswordHasher.h"
#include "support/TestShop.h"

#include <QFile>
#include <QtTest>

using Result = MainWindowLogic::RunResult;
using Startup = MainWindowLogic::StartupResult;

class tst_MainWindowLogic : public QObject
{
    Q_OBJECT

private:
    // Records each opened screen as "action".
    struct Screens
    {
        // Holds the screens under their action names; the handlers added below write into this
        // struct through this, so it must not be copied or moved once add has been called.
        ScreenRegistry registry;
        QStringList opened;
        // Whole commands are kept so a test can check how a screen was asked to open, such as
        // coverWorkArea.
        QList<Command> commands;

        void add(const QString &action)
        {
            registry.add(action, [this](const Command &c) {
                opened << c.action;
                commands << c;
            });
        }
    };

    // Sets the current user's fields directly, without LoginLogic and without loading any
    // permission rows.
    static void logInAs(TestShop &shop, const QString &name, const QString &role)
    {
        shop.dm->CurrentUserName = name;
        shop.dm->CurrentUserRole = role;
    }

    // Logs in 张三 as 普通职员, the role the refusal tests use.
    static void staffWithout(TestShop &shop) { logInAs(shop, QStringLiteral("张三"), QStringLiteral("普通职员")); }
    static void administrator(TestShop &shop)
    {
        logInAs(shop, QStringLiteral("系统管理员"), QStringLiteral("系统管理员"));
    }

private Q_SLOTS:
    void firstStartPreparesTheDatabaseThenAsks()
    {
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        QStringList steps;
        MainWindowLogic::StartupSteps s;
        s.askCompanyName = [&] {
            steps << QStringLiteral("company");
            // Asked after the walk-in customer is known, before the administrator exists.
            QCOMPARE(shop.dm->DefaultCustomerCode, QStringLiteral("KH000001"));
            QCOMPARE(shop.count(QStringLiteral("users")), 0);
        };
        // Returns true without a real login, so the sequence can go on to Ready.
        s.login = [&] {
            steps << QStringLiteral("login");
            return true;
        };
        // As after a switch from a database that has a company name.
        shop.dm->UserUnitName = QStringLiteral("别的店");
        // true marks program start; the sequence must clear the preset company name, so a name
        // from the previous database does not carry over.
        QCOMPARE(logic.runStartupSequence(s, true), Startup::Ready);
        QCOMPARE(steps, (QStringList{QStringLiteral("company"), QStringLiteral("login")}));
        // The start-up writes the walk-in customer with both a name and the ptkh search code, then
        // the administrator row and the item SZ000001.
        QCOMPARE(shop.value(QStringLiteral(
                                "select [客户名称] || '/' || [客户名称拼音间码] from khinfo where [编号] = 'KH000001'"))
                     .toString(),
                 QStringLiteral("普通客户/ptkh"));
        QCOMPARE(shop.dm->DefaultCustomerName, QStringLiteral("普通客户"));
        QCOMPARE(shop.count(QStringLiteral("users"), QStringLiteral("mingc = '系统管理员'")), 1);
        QCOMPARE(shop.value(QStringLiteral("select itemname from item where bianhao = 'SZ000001'")).toString(),
                 QStringLiteral("公司帐号之间划转"));
        QVERIFY(shop.dm->UserUnitName.isEmpty());
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void theFirstLoginIsTheAdministratorWithoutPassword()
    {
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        MainWindowLogic::StartupSteps s;
        // Logs in through LoginLogic, so the administrator the sequence made must accept an empty
        // password.
        s.login = [&] {
            LoginLogic login(*shop.dm, LoginLogic::Mode::StartUp);
            return login.confirm(QStringLiteral("系统管理员"), QString()) == LoginLogic::Outcome::LoggedIn;
        };
        QCOMPARE(logic.runStartupSequence(s, true), Startup::Ready);
        QCOMPARE(shop.dm->CurrentUserRole, QStringLiteral("系统管理员"));
        // Stored as a hash even when empty.
        QVERIFY(PasswordHasher::isHashed(shop.value(QStringLiteral("select pw from users")).toString()));
    }

    void secondStartCreatesNothing()
    {
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        int asked = 0;
        MainWindowLogic::StartupSteps s;
        s.askCompanyName = [&] {
            ++asked;
            CompanyInfo info(*shop.dm);
            info.load();
            // Saves a company name through CompanyInfo after loading its current values, with the
            // other three fields empty.
            QVERIFY(info.save({QStringLiteral("文具小店"), {}, {}, {}}));
        };
        s.login = [] { return true; };
        // The first run creates the rows and asks for the company name once.
        logic.runStartupSequence(s, true);
        // Cleared so the second run must read the name back from the database.
        shop.dm->UserUnitName.clear();
        QCOMPARE(logic.runStartupSequence(s, true), Startup::Ready);
        QCOMPARE(asked, 1);
        QCOMPARE(shop.dm->UserUnitName, QStringLiteral("文具小店"));
        // A second run adds no duplicates: each table still holds the single row the first run
        // made.
        QCOMPARE(shop.count(QStringLiteral("khinfo")), 1);
        QCOMPARE(shop.count(QStringLiteral("users")), 1);
        QCOMPARE(shop.count(QStringLiteral("item")), 1);
        QCOMPARE(shop.count(QStringLiteral("userunit")), 1);
    }

    void loginThatGivesUpEndsTheProgram()
    {
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        MainWindowLogic::StartupSteps s;
        s.login = [] { return false; };
        QCOMPARE(logic.runStartupSequence(s, true), Startup::EndProgram);
    }

    void databaseErrorDuringStartUp_data()
    {
        QTest::addColumn<bool>("atProgramStart");
        // The expected outcome is stored as an int and the result is cast to int before comparing.
        QTest::addColumn<int>("expected");
        QTest::newRow("program start ends the program") << true << int(Startup::EndProgram);
        QTest::newRow("after a switch only the sequence stops") << false << int(Startup::Stopped);
    }

    void databaseErrorDuringStartUp()
    {
        QFETCH(bool, atProgramStart);
        QFETCH(int, expected);
        TestShop shop;
        // Without the item table the start-up cannot prepare the database, which must stop the
        // sequence before the login and report exactly one error dialog.
        shop.exec(QStringLiteral("drop table item"));
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        bool loginShown = false;
        MainWindowLogic::StartupSteps s;
        s.login = [&] {
            loginShown = true;
            return true;
        };
        // The same failure ends the program only at program start; after a switch, just the
        // sequence stops.
        QCOMPARE(int(logic.runStartupSequence(s, atProgramStart)), expected);
        QVERIFY(!loginShown);
        QCOMPARE(shop.dialogs.shown.size(), 1);
        QVERIFY(shop.dialogs.last().startsWith(QStringLiteral("error|")));
    }

    void unknownCommandDoesNothing()
    {
        TestShop shop;
        staffWithout(shop);
        Screens screens;
        MainWindowLogic logic(*shop.dm, screens.registry);
        // A name that maps to no command returns Unknown and shows nothing.
        QCOMPARE(logic.runCommand(QStringLiteral("no such thing")), Result::Unknown);
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void aRefusedCommandOpensNothing()
    {
        TestShop shop;
        staffWithout(shop);
        Screens screens;
        // The screen is registered, so only the permission check keeps it closed.
        screens.add(QStringLiteral("caig_jhhz"));
        MainWindowLogic logic(*shop.dm, screens.registry);
        QCOMPARE(logic.runCommand(QStringLiteral("进货汇总")), Result::Refused);
        QVERIFY(screens.opened.isEmpty());
        // The refusal names the permission 进货汇总[排行], which differs from the command's own name.
        QCOMPARE(shop.dialogs.shown,
                 QStringList{QStringLiteral("information|权限检查|您没有权限执行 \"进货汇总[排行]\" 功能!")});
    }

    void aPermittedCommandOpensItsScreen()
    {
        TestShop shop;
        administrator(shop);
        Screens screens;
        screens.add(QStringLiteral("xiaos_wxdj"));
        MainWindowLogic logic(*shop.dm, screens.registry);
        // Opening 维修单据 also sets SalesDocumentMode to 维修.
        QCOMPARE(logic.runCommand(QStringLiteral("维修单据")), Result::Opened);
        QCOMPARE(screens.opened, QStringList{QStringLiteral("xiaos_wxdj")});
        QCOMPARE(shop.dm->SalesDocumentMode, QStringLiteral("维修"));
        // Without a screen yet the command passes its check and shows nothing.
        QCOMPARE(logic.runCommand(QStringLiteral("客户销售单据")), Result::NotAvailable);
        // The mode changes even though nothing opens, so the change does not depend on a
        // registered screen.
        QCOMPARE(shop.dm->SalesDocumentMode, QStringLiteral("销售"));
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void commandsWithoutCatalogueEntry_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("实际销售统计") << QStringLiteral("实际销售统计");
        QTest::newRow("实际库存") << QStringLiteral("实际库存");
        QTest::newRow("保质期") << QStringLiteral("保质期");
    }

    void commandsWithoutCatalogueEntry()
    {
        QFETCH(QString, command);
        TestShop shop;
        // A 管理人员 with every row of Promise enabled for user 1 is still refused these commands,
        // while the administrator passes the check and gets NotAvailable because no screen is
        // registered.
        shop.exec(QStringLiteral("insert into zyinfo ([编号], [姓名]) values ('ZY000001', '张三')"));
        shop.exec(QStringLiteral("insert into UserPromis (UserID, PromiseID, Enabled) select 1, ID, -1 from Promise"));
        logInAs(shop, QStringLiteral("张三"), QStringLiteral("管理人员"));
        shop.dm->LoadUserPermissions(1);
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        QCOMPARE(logic.runCommand(command), Result::Refused);
        administrator(shop);
        QCOMPARE(logic.runCommand(command), Result::NotAvailable);
    }

    void commandsWithoutGuardOpenForEveryone()
    {
        TestShop shop;
        staffWithout(shop);
        Screens screens;
        screens.add(QStringLiteral("qit_bianqian"));
        MainWindowLogic logic(*shop.dm, screens.registry);
        // 便签 needs no grant: a staff user with no permission rows opens it.
        QCOMPARE(logic.runCommand(QStringLiteral("便签")), Result::Opened);
    }

    void pointOfSaleRoutes()
    {
        TestShop shop;
        Screens screens;
        screens.add(QStringLiteral("qit_pos"));
        MainWindowLogic logic(*shop.dm, screens.registry);

        // A staff member without the "pos销售" grant: the command refuses, F2 opens.
        staffWithout(shop);
        // The pos command checks the grant and refuses, while the key route opens the screen
        // anyway, asking it to cover the work area.
        QCOMPARE(logic.runCommand(QStringLiteral("pos")), Result::Refused);
        QCOMPARE(logic.openPosByKey(), Result::Opened);
        QVERIFY(screens.commands.constLast().coverWorkArea);

        // The administrator is refused by both routes.
        shop.dialogs.shown.clear();
        administrator(shop);
        QCOMPARE(logic.runCommand(QStringLiteral("pos")), Result::Refused);
        QCOMPARE(logic.openPosByKey(), Result::Refused);
        // Both routes show the same refusal text to the administrator.
        QCOMPARE(shop.dialogs.texts_shown(), QStringList(2, QStringLiteral("只有职员登陆才能进行POS销售。")));
        // Only the staff key press ever opened the screen.
        QCOMPARE(screens.opened.size(), 1);
    }

    void menuCommandsAreGuarded_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("修改公司名称") << QStringLiteral("menu_company")
                                      << QStringLiteral("您没有权限执行 \"修改公司名称\" 功能!");
        QTest::newRow("分配职员密码") << QStringLiteral("menu_assign_passwords")
                                      << QStringLiteral("您没有权限执行 \"分配职员权限密码\" 功能!");
        QTest::newRow("升级数据库") << QStringLiteral("menu_upgrade_database")
                                    << QStringLiteral("您没有权限执行 \"升级数据库\" 功能!");
        // Backup and restore are refused under the same permission name, 备份恢复.
        QTest::newRow("备份数据") << QStringLiteral("menu_backup_data")
                                  << QStringLiteral("您没有权限执行 \"备份恢复\" 功能!");
        QTest::newRow("恢复数据") << QStringLiteral("menu_restore_data")
                                  << QStringLiteral("您没有权限执行 \"备份恢复\" 功能!");
        // An empty refusal marks a command this staff user may run.
        QTest::newRow("修改本人密码") << QStringLiteral("menu_own_password") << QString();
    }

    void menuCommandsAreGuarded()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        TestShop shop;
        staffWithout(shop);
        Screens screens;
        screens.add(action);
        MainWindowLogic logic(*shop.dm, screens.registry);
        // Looked up by action and run directly rather than through runCommand's name lookup.
        const Command *command = CommandTable::findAction(action);
        QVERIFY(command);
        QCOMPARE(logic.run(*command), refusal.isEmpty() ? Result::Opened : Result::Refused);
        QCOMPARE(shop.dialogs.texts_shown(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    void closingAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void closingAsks()
    {
        QFETCH(bool, answer);
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        // The queued answer is the reply to the close question and must be returned unchanged.
        shop.dialogs.answers.enqueue(answer);
        QCOMPARE(logic.confirmClose(), answer);
        QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("question|「询问」|您真的要退出系统吗？")});
    }

    void theUserGuideIsInTheHomeFolder()
    {
        TestShop shop;
        ScreenRegistry screens;
        MainWindowLogic logic(*shop.dm, screens);
        // Without help.htm in the home folder the lookup returns an empty path and shows one
        // dialog.
        QVERIFY(logic.helpFile().isEmpty());
        QCOMPARE(shop.dialogs.shown.size(), 1);
        QFile f(shop.home() + QStringLiteral("/help.htm"));
        // An empty file is enough for the path to be returned.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(logic.helpFile(), shop.home() + QStringLiteral("/help.htm"));
    }
};

QTEST_GUILESS_MAIN(tst_MainWindowLogic)
#include "tst_mainwindowlogic.moc"
