// The data module's permission services: LoadUserPermissions,
// CheckPermission and the role rule.
#include "StaffFixture.h"
#include "data/RoleRule.h"

#include <QtTest>

class tst_PermissionCheck : public QObject
{
    Q_OBJECT

private:
    // Sets the session fields that CheckPermission reads, then loads the grants of staffId. The
    // role decides whether grants are consulted, and the administrator role passes without them.
    static void loginAsStaff(TestShop &shop, int staffId, const QString &role = QStringLiteral("普通职员"))
    {
        shop.dm->CurrentUserName = QStringLiteral("张三");
        shop.dm->CurrentUserRole = role;
        shop.dm->LoadUserPermissions(staffId);
    }

private Q_SLOTS:
    void staffWithoutGrantsIsRefusedWithTheMessage()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        loginAsStaff(shop, id);
        // With the message flag true, a refusal records one information dialog titled 权限检查 that
        // quotes the function name.
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("客户资料"), true));
        QCOMPARE(shop.dialogs.shown,
                 QStringList{QStringLiteral("information|权限检查|您没有权限执行 \"客户资料\" 功能!")});
    }

    void refusalWithoutMessage()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        loginAsStaff(shop, id);
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("客户资料"), false));
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void grantsDecide_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("granted") << true;
        QTest::newRow("all rows not granted") << false;
    }

    void grantsDecide()
    {
        QFETCH(bool, enabled);
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        // grantAll writes a row for every catalogue entry, with Enabled taken from enabled. When
        // all are off, each of the three names is refused and each refusal shows a dialog, which
        // gives the 3.
        grantAll(shop, id, enabled);
        loginAsStaff(shop, id);
        for (const QString &name :
             {QStringLiteral("客户资料"), QStringLiteral("pos销售"), QStringLiteral("进货汇总[排行]")})
            QCOMPARE(shop.dm->CheckPermission(name, true), enabled);
        QCOMPARE(shop.dialogs.shown.size(), enabled ? 0 : 3);
    }

    void namesWithoutCatalogueEntryRefuseEveryStaffMember_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("实际销售统计") << QStringLiteral("实际销售统计");
        QTest::newRow("实际库存") << QStringLiteral("实际库存");
        QTest::newRow("保质期") << QStringLiteral("保质期");
    }

    // These names have no Promise row, so no grant covers them. Even a 管理人员 holding every grant is
    // refused.
    void namesWithoutCatalogueEntryRefuseEveryStaffMember()
    {
        QFETCH(QString, name);
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        grantAll(shop, id);
        loginAsStaff(shop, id, QStringLiteral("管理人员"));
        QVERIFY(!shop.dm->CheckPermission(name, true));
        // Only the role changes and nothing is reloaded, so the pass comes from the 系统管理员 role
        // alone.
        shop.dm->CurrentUserRole = QStringLiteral("系统管理员");
        QVERIFY(shop.dm->CheckPermission(name, true));
    }

    void administratorIsNeverRefused()
    {
        TestShop shop;
        // LoadUserPermissions is never called here: the administrator role passes even for a name
        // absent from the catalogue, and shows no dialog.
        shop.dm->CurrentUserName = QStringLiteral("系统管理员");
        shop.dm->CurrentUserRole = QStringLiteral("系统管理员");
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("客户资料"), true));
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("no such function"), true));
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void permissionsBelongToTheLastStaffLogin()
    {
        TestShop shop;
        const int a = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        const int b = addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"));
        // Entry 7 is 客户资料 and entry 8 is 产品资料. Loading b replaces a's grants instead of adding to
        // them.
        grant(shop, a, {7});
        grant(shop, b, {8});
        loginAsStaff(shop, a);
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("客户资料"), false));
        loginAsStaff(shop, b);
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("客户资料"), false));
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("产品资料"), false));
    }

    void roleRule_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("普通职员") << QStringLiteral("普通职员") << false;
        QTest::newRow("管理人员") << QStringLiteral("管理人员") << true;
        QTest::newRow("系统管理员") << QStringLiteral("系统管理员") << true;
    }

    // isOrdinaryStaff shows nothing. Both overloads of allowedBeyondOrdinaryStaff must give the
    // same answer and the same single warning: one reads CurrentUserRole and reports through the
    // data module's dialogs, the other takes the role and a dialog sink directly.
    void roleRule()
    {
        QFETCH(QString, role);
        QFETCH(bool, allowed);
        TestShop shop;
        shop.dm->CurrentUserRole = role;
        QCOMPARE(RoleRule::isOrdinaryStaff(role), !allowed);
        QVERIFY(shop.dialogs.shown.isEmpty());
        QCOMPARE(RoleRule::allowedBeyondOrdinaryStaff(*shop.dm), allowed);
        // One refusal, one text, one icon wherever the rule is applied.
        const QStringList refusal{QStringLiteral("warning||您的权限不够，不能操作此项！")};
        QCOMPARE(shop.dialogs.shown, allowed ? QStringList() : refusal);
        // ScriptedDialogs keeps its own shown list, separate from shop.dialogs, so the second
        // overload's output can be checked alone.
        ScriptedDialogs own;
        QCOMPARE(RoleRule::allowedBeyondOrdinaryStaff(role, own), allowed);
        QCOMPARE(own.shown, allowed ? QStringList() : refusal);
    }

    void editorIsOpenedThroughTheHook()
    {
        TestShop shop;
        // With no editor installed, EditUserPermissions returns false. Once setPermissionEditor
        // installs a callable, the id, the name and the callable's return value pass straight
        // through it.
        QVERIFY(!shop.dm->EditUserPermissions(5, QStringLiteral("张三")));
        int seenId = 0;
        QString seenName;
        shop.dm->setPermissionEditor([&](int id, const QString &name) {
            seenId = id;
            seenName = name;
            return true;
        });
        QVERIFY(shop.dm->EditUserPermissions(5, QStringLiteral("张三")));
        QCOMPARE(seenId, 5);
        QCOMPARE(seenName, QStringLiteral("张三"));
    }
};

QTEST_GUILESS_MAIN(tst_PermissionCheck)
#include "tst_permissioncheck.moc"
