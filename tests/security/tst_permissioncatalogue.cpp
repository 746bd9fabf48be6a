/*
 * Checks how connecting the data module creates and seeds the permission catalogue: a Promise
 * table of 63 entries in seven groups, plus an empty UserPromis table of per-user grants. A fresh
 * TestShop connects once. reconnect runs connectTo again on the same file, to show that seeding
 * happens only when a table is missing or Promise is empty. It also shows that existing rows and
 * edits are kept, and that a failure rolls back every created table with one message.
 */
#include "security/PermissionCatalogue.h"
#include "support/TestShop.h"

#include <QtTest>

class tst_PermissionCatalogue : public QObject
{
    Q_OBJECT

private:
    // Connecting again to the same file makes the catalogue check run a second time, on data the
    // test has changed.
    static void reconnect(TestShop &shop) { shop.dm->connectTo(shop.dm->userDatabasePath()); }
    // The name comparison ignores letter case, like SQLite's own table names. A view has type
    // 'view' in sqlite_master, so it does not count as a table.
    static bool tableExists(const TestShop &shop, const QString &name)
    {
        return shop.count(QStringLiteral("sqlite_master"), QStringLiteral("type='table' and name=:n COLLATE NOCASE"),
                          {{QStringLiteral("n"), name}})
            == 1;
    }

private Q_SLOTS:
    void firstConnectSeedsTheCatalogue()
    {
        TestShop shop;
        QCOMPARE(shop.count(QStringLiteral("Promise")), 63);
        QCOMPARE(shop.count(QStringLiteral("UserPromis")), 0);
        // IDs 2 to 4 never exist, so the IDs have gaps. The next check shows that every
        // Description is the empty string and none is null.
        QCOMPARE(shop.count(QStringLiteral("Promise"), QStringLiteral("ID between 2 and 4")), 0);
        QCOMPARE(shop.count(QStringLiteral("Promise"), QStringLiteral("coalesce(Description, 'x') <> ''")), 0);
        // Groups have ParentID 0; these seven IDs are the group rows.
        QCOMPARE(shop.value(QStringLiteral(
                                "select group_concat(ID) from (select ID from Promise where ParentID = 0 order by ID)"))
                     .toString(),
                 QStringLiteral("1,10,17,27,38,49,59"));
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    // The item counts add up to 56; with the seven group rows that makes the 63 entries.
    void groupsHoldTheirItems_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("items");
        QTest::newRow("基本数据") << QStringLiteral("基本数据") << 5;
        QTest::newRow("日常收支") << QStringLiteral("日常收支") << 6;
        QTest::newRow("经理查看") << QStringLiteral("经理查看") << 9;
        QTest::newRow("统计查询") << QStringLiteral("统计查询") << 10;
        QTest::newRow("采购进货") << QStringLiteral("采购进货") << 10;
        QTest::newRow("销售管理") << QStringLiteral("销售管理") << 11;
        QTest::newRow("系统设置") << QStringLiteral("系统设置") << 5;
    }

    // The parent is looked up by name among top-level rows only, so an item with the same name as
    // a group cannot be taken for it.
    void groupsHoldTheirItems()
    {
        QFETCH(QString, group);
        QFETCH(int, items);
        TestShop shop;
        QCOMPARE(
            shop.count(QStringLiteral("Promise"),
                       QStringLiteral("ParentID = (select ID from Promise where PromiseName = :g and ParentID = 0)"),
                       {{QStringLiteral("g"), group}}),
            items);
    }

    // Names are not unique: each listed name belongs to two IDs in different groups, so looking up
    // a name alone cannot tell the two apart.
    void namesThatOccurTwice()
    {
        TestShop shop;
        const QVariant names = shop.value(QStringLiteral(
            "select group_concat(PromiseName || ':' || ids, ' ') from (select PromiseName, group_concat(ID) as ids"
            " from (select * from Promise order by ID) group by PromiseName having count(*) > 1 order by min(ID))"));
        QCOMPARE(names.toString(), QStringLiteral("客户资金管理:19,50 职员经办统计:24,36 营业汇总:25,34"));
        QCOMPARE(shop.value(QStringLiteral("select ParentID from Promise where PromiseName = 'pos销售'")).toInt(), 49);
    }

    void secondConnectChangesNothing()
    {
        TestShop shop;
        shop.exec(QStringLiteral("update Promise set Description = 'own note' where ID = 7"));
        shop.exec(QStringLiteral("insert into UserPromis (UserID, PromiseID, Enabled) values (3, 7, -1)"));
        reconnect(shop);
        QCOMPARE(shop.count(QStringLiteral("Promise")), 63);
        QCOMPARE(shop.value(QStringLiteral("select Description from Promise where ID = 7")).toString(),
                 QStringLiteral("own note"));
        QCOMPARE(shop.count(QStringLiteral("UserPromis")), 1);
    }

    // Deleting IDs above 5 leaves only 1 and 5. A Promise table with any rows is not seeded again,
    // so two rows remain.
    void aCatalogueOfItsOwnIsKept()
    {
        TestShop shop;
        shop.exec(QStringLiteral("delete from Promise where ID > 5"));
        reconnect(shop);
        QCOMPARE(shop.count(QStringLiteral("Promise")), 2);
    }

    // With both tables gone, the create-and-seed path runs without showing any dialog.
    void missingTablesAreCreatedAndSeeded()
    {
        TestShop shop;
        shop.exec(QStringLiteral("drop table UserPromis"));
        shop.exec(QStringLiteral("drop table Promise"));
        reconnect(shop);
        QVERIFY(tableExists(shop, QStringLiteral("UserPromis")));
        QCOMPARE(shop.count(QStringLiteral("Promise")), 63);
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void anEmptyCatalogueIsSeeded()
    {
        TestShop shop;
        shop.exec(QStringLiteral("delete from Promise"));
        reconnect(shop);
        QCOMPARE(shop.count(QStringLiteral("Promise")), 63);
    }

    // Dropping both tables forces the create-and-seed path, and the view stops the seeding from
    // filling Promise.
    void failureRollsEverythingBack()
    {
        TestShop shop;
        shop.exec(QStringLiteral("drop table UserPromis"));
        shop.exec(QStringLiteral("drop table Promise"));
        // A view in the catalogue's place takes no rows.
        shop.exec(QStringLiteral("create view Promise as select 1 as ID, 0 as ParentID, '' as PromiseName where 0"));
        reconnect(shop);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("更新权限表出错!")});
        // UserPromis would have been created in the same transaction, so its absence shows that
        // the rollback undid it.
        QVERIFY(!tableExists(shop, QStringLiteral("UserPromis")));
        // The program goes on with its connection.
        QVERIFY(shop.dm->isOpen());
        // A depth of 0 shows the failed transaction was closed rather than left open.
        QCOMPARE(shop.dm->transactionDepth(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_PermissionCatalogue)
#include "tst_permissioncatalogue.moc"
