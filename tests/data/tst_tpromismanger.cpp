/*
 * Checks TPromisManger's permission lookup by name. The list is filled either from name/enabled
 * pairs through load or from a query's Enabled and PromiseName columns through LoadFromDataSet,
 * and a new load replaces what was loaded before.
 */
#include "data/TPromisManger.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class tst_TPromisManger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows cover an exact match, a match that differs only in letter case ("POS" against the
    // loaded "pos"), absent names and names listed twice. With duplicates, one granted entry is
    // enough whatever its position: 客户资金管理 is listed false and then true, and the lookup still
    // grants it.
    void hasPermission_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("granted") << QStringLiteral("客户资料") << true;
        QTest::newRow("not granted") << QStringLiteral("产品资料") << false;
        QTest::newRow("no entry") << QStringLiteral("保质期") << false;
        QTest::newRow("letter case ignored") << QStringLiteral("POS销售") << true;
        QTest::newRow("twice, one granted") << QStringLiteral("客户资金管理") << true;
        QTest::newRow("twice, none granted") << QStringLiteral("营业汇总") << false;
        // A null name matches no entry and is refused.
        QTest::newRow("empty name") << QString() << false;
    }

    void hasPermission()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        TPromisManger m;
        m.load({{QStringLiteral("客户资料"), true},
                {QStringLiteral("产品资料"), false},
                {QStringLiteral("pos销售"), true},
                {QStringLiteral("客户资金管理"), false},
                {QStringLiteral("营业汇总"), false},
                {QStringLiteral("客户资金管理"), true},
                {QStringLiteral("营业汇总"), false}});
        QCOMPARE(m.HasPermission(name), expected);
    }

    void emptyUntilLoaded()
    {
        TPromisManger m;
        QVERIFY(!m.HasPermission(QStringLiteral("客户资料")));
    }

    void loadingFromAQueryReplacesTheList()
    {
        // A named in-memory SQLite connection keeps this case apart from the default connection
        // and needs no file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mem"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("create table t (Enabled integer, PromiseName text)")));
            // Enabled values -1 and 1 both count as granted and 0 does not. The checks below
            // expect A and c to grant and b to be refused, each looked up in another letter case.
            QVERIFY(q.exec(QStringLiteral("insert into t values (-1, 'A'), (0, 'b'), (1, 'c')")));
            TPromisManger m;
            m.load({{QStringLiteral("old"), true}});
            QVERIFY(q.exec(QStringLiteral("select * from t")));
            m.LoadFromDataSet(q);
            // Loading from the query drops the earlier list, so "old" no longer grants.
            QVERIFY(!m.HasPermission(QStringLiteral("old")));
            QVERIFY(m.HasPermission(QStringLiteral("a")));
            QVERIFY(!m.HasPermission(QStringLiteral("B")));
            QVERIFY(m.HasPermission(QStringLiteral("c")));
        }
        // The query dies with the inner scope and db is reset before removeDatabase, so nothing
        // still holds the "mem" connection when it is removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mem"));
    }
};

QTEST_GUILESS_MAIN(tst_TPromisManger)
#include "tst_tpromismanger.moc"
