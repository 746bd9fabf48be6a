/*
 * Checks that the database upgrade turns a file in the oldest layout into the current one. OldShop
 * loads an SQL fixture line by line into the user database of a temporary home and then opens that
 * file through TDM_frm. Its upgrade() runs TDBUPdate with a listener that records each statement
 * in log. layout() renders a database's schema as sorted text, so an upgraded file can be compared
 * with a freshly created TestShop. The tests cover a first upgrade, a repeat run, an already
 * current file, a failing step followed by a rerun, and an XF table that holds an unknown column.
 */
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDBUPdate.h"
#include "data/TDM_frm.h"
#include "support/TestShop.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class tst_TDBUPdate : public QObject
{
    Q_OBJECT

private:
    // The fixture in the oldest layout, written to the user database of a
    // fresh home folder and opened there.
    struct OldShop
    {
        // Declared first, so it is built before dm uses its path and destroyed after every other
        // member.
        QTemporaryDir dir;
        // Records each dialog that the data module shows as one string, which the tests compare.
        ScriptedDialogs dialogs;
        std::unique_ptr<TDM_frm> dm;
        QStringList log;

        OldShop()
        {
            // dm is created first only so that userDatabasePath() can be used; it connects after
            // the fixture is written.
            dm = std::make_unique<TDM_frm>(dir.path(), dialogs);
            QDir().mkpath(dir.path() + QStringLiteral("/Data"));
            {
                // A separate named connection writes the old layout straight through the SQLite
                // driver, apart from dm's own connection.
                QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
                raw.setDatabaseName(dm->userDatabasePath());
                if (!raw.open())
                    qFatal("cannot create the fixture file");
                QFile sql(qEnvironmentVariable("STATIONER_TEST_FIXTURES") + QStringLiteral("/oldest-layout.sql"));
                if (!sql.open(QIODevice::ReadOnly))
                    qFatal("oldest-layout.sql is missing");
                QSqlQuery q(raw);
                // Each line that is neither blank nor starts with -- is run as one statement, so
                // the fixture must keep every statement on a single line.
                for (const QByteArray &line : sql.readAll().split('\n')) {
                    if (line.trimmed().isEmpty() || line.startsWith("--"))
                        continue;
                    if (!q.exec(QString::fromUtf8(line)))
                        qFatal("fixture: %s", qPrintable(q.lastError().text()));
                }
                // The handle and query leave this scope before removeDatabase is called, so Qt can
                // drop the connection without finding it still in use.
                raw.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
            // Only now does dm open the file, which already holds the old layout.
            dm->connectTo(dm->userDatabasePath());
        }

        bool upgrade()
        {
            TDBUPdate update(*dm);
            // Every statement the update runs is appended to log, and the tests check which steps
            // ran and in what order.
            update.setListener([this](const QString &sql) { log << sql; });
            return update.Upgrade();
        }

        QVariant value(const QString &sql) const { return dm->scalar(sql); }
    };

    // Each table with its columns (name, type, not null, default, key) and
    // each index with the statement that made it, in a stable order.
    static QStringList layout(const TDM_frm &dm)
    {
        QStringList out;
        // Tables are sorted case-insensitively and SQLite's internal tables are skipped, so two
        // files that hold the same tables give the same list whatever case or creation order they
        // used.
        QSqlQuery tables = dm.OpenQuery(QStringLiteral(
            "select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by lower(name)"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &table : names) {
            QStringList columns;
            QSqlQuery info = dm.OpenQuery(QStringLiteral("select name, type, \"notnull\", dflt_value, pk"
                                                         " from pragma_table_info(:t)"),
                                          {{QStringLiteral("t"), table}});
            // A null default is shown as -, so it stays distinct from an empty-string default.
            while (info.next())
                columns << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(info.value(0).toString(), info.value(1).toString(), info.value(2).toString(),
                                    info.value(3).isNull() ? QStringLiteral("-") : info.value(3).toString(),
                                    info.value(4).toString());
            // Sorting columns by name lets a column added at the end by ALTER TABLE compare equal
            // to one declared in place by a fresh schema.
            columns.sort(Qt::CaseInsensitive);
            out << table.toLower() + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
        }
        // Each index carries its creating SQL, so two indexes with the same name but different
        // columns show up as a difference.
        QSqlQuery indexes = dm.OpenQuery(QStringLiteral(
            "select lower(tbl_name), name, sql from sqlite_master where type = 'index' order by lower(name)"));
        while (indexes.next())
            out << QStringLiteral("index %1 %2 %3")
                       .arg(indexes.value(0).toString(), indexes.value(1).toString(), indexes.value(2).toString());
        return out;
    }

    // These two statements run on every upgrade, even on a file that is already current; the tests
    // expect them as the last two log entries.
    static QStringList alwaysRun()
    {
        return {QStringLiteral("update xf set weixiufei = 0 where weixiufei is null"),
                QStringLiteral("update xf set posDiscount = 0 where posDiscount is null")};
    }

private Q_SLOTS:
    void oldestLayoutBecomesTheCurrentOne()
    {
        OldShop old;
        QVERIFY(old.upgrade());
        // A successful upgrade shows exactly one dialog: the kind, an empty middle field and the
        // message, joined by |.
        QCOMPARE(old.dialogs.shown, QStringList{QStringLiteral("information||数据库升级成功!")});

        TestShop fresh;
        const QStringList expected = layout(*fresh.dm);
        // The fresh layout must have more lines than the schema's tables plus its indexes minus
        // one, so the comparison below cannot pass on two near-empty layouts.
        QVERIFY(expected.size() > Schema::tableNames().size() + Schema::indexes().size() - 1);
        QCOMPARE(layout(*old.dm), expected);

        // Data kept; XF rows got identifiers in the order they were written.
        QCOMPARE(old.value(QStringLiteral("select group_concat(ID || ':' || luishuihao || ':' || chanpinbianhao, ' ')"
                                          " from (select * from XF order by ID)"))
                     .toString(),
                 QStringLiteral("1:SF080302000001:CP000001 2:SF080307000001:CP000002 3:SF080307000001:CP000001"));
        // After the always-run updates, all three XF rows hold 0 in both columns.
        QCOMPARE(old.value(QStringLiteral("select count(*) from XF where weixiufei = 0 and posDiscount = 0")).toInt(),
                 3);
        QCOMPARE(old.value(QStringLiteral("select count(*) from InOut")).toInt(), 4);
        QCOMPARE(old.value(QStringLiteral("select UserunitName from userunit")).toString(), QStringLiteral("老文具店"));
        QCOMPARE(old.value(QStringLiteral("select zhanghaobianhao is null from gongshizijin")).toInt(), 1);
        // Limits of old goods; the average starts from the purchase price and
        // an average still 0 takes the latest movement's price.
        QCOMPARE(old.value(QStringLiteral("select group_concat(bianhao || ':' || bottom2 || ':' || top2 || ':' ||"
                                          " AvgPrice, ' ') from (select * from spinfo order by bianhao)"))
                     .toString(),
                 QStringLiteral("CP000001:0:1000000:0.8 CP000002:0:1000000:19.25 CP000003:0:1000000:0.0"));
        // The queries that order by the row identifier run.
        QCOMPARE(old.value(QStringLiteral("select count(*) from (select ID from XF order by riqi, ID)")).toInt(), 3);
        // The running totals are made from the kept lines, and kept from then on.
        QCOMPARE(old.value(QStringLiteral("select lines || ':' || pos_qty || ':' || received from xf_kehu_total"
                                          " where code = 'KH000001'"))
                     .toString(),
                 QStringLiteral("3:11.0:40.0"));
        // Deleting one document must update xf_kehu_total: it falls from 3 lines and 40.0 received
        // to 2 lines and 25.0, so the deleted row counted for 1 line and 15.0.
        old.dm->ExecuteSQL(QStringLiteral("delete from XF where luishuihao = 'SF080302000001'"));
        QCOMPARE(old.value(QStringLiteral("select lines || ':' || received from xf_kehu_total")).toString(),
                 QStringLiteral("2:25.0"));

        // The log holds what was done, the XF rebuild included, and the
        // steps with nothing to do are not there.
        QVERIFY(old.log.contains(QStringLiteral(" ALTER TABLE spinfo ADD top2 INTEGER DEFAULT 1000000 ")));
        QVERIFY(old.log.contains(QStringLiteral("update spinfo set top2 = 1000000 where top2 is null")));
        QVERIFY(old.log.contains(QStringLiteral("DROP TABLE XF")));
        QVERIFY(old.log.contains(QStringLiteral("CREATE INDEX ix_xf_riqi ON XF(riqi)")));
        // The oldest layout already holds weixiufei, so the step that adds it has nothing to do
        // and is not logged.
        QVERIFY(!old.log.contains(QStringLiteral(" ALTER TABLE xf ADD weixiufei INTEGER DEFAULT 0 ")));
        QCOMPARE(old.log.mid(old.log.size() - 2), alwaysRun());
    }

    void secondRunDoesOnlyTheAlwaysSteps()
    {
        OldShop old;
        QVERIFY(old.upgrade());
        // A second run finds nothing left to change: only the always-run statements are logged,
        // the layout stays the same, and success is still reported with the same dialog.
        const QStringList before = layout(*old.dm);
        old.log.clear();
        old.dialogs.shown.clear();
        QVERIFY(old.upgrade());
        QCOMPARE(old.log, alwaysRun());
        QCOMPARE(layout(*old.dm), before);
        QCOMPARE(old.dialogs.shown, QStringList{QStringLiteral("information||数据库升级成功!")});
    }

    void upToDateFileKeepsItsValues()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 5, 0);
        shop.exec(QStringLiteral("update spinfo set top2 = 50, bottom2 = 3, jinjia = 2"));
        // Nulls in both columns are what the always-run updates must turn into 0.
        shop.exec(QStringLiteral("insert into XF (luishuihao, weixiufei, posDiscount) values ('SF1', null, null)"));
        shop.exec(QStringLiteral("insert into InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                                 " values ('GSJH1', 'CP000001', 5, 1.2345, '2026-01-02', '进货')"));
        QStringList log;
        TDBUPdate update(*shop.dm);
        update.setListener([&](const QString &sql) { log << sql; });
        QVERIFY(update.Upgrade());
        // The file is already current, so only the always-run statements appear in the log, and
        // the existing top2 and bottom2 values of 50 and 3 are not reset.
        QCOMPARE(log, alwaysRun());
        QCOMPARE(shop.value(QStringLiteral("select top2 || '/' || bottom2 from spinfo")).toString(),
                 QStringLiteral("50/3"));
        // weixiufei reads back as 0 but posDiscount as 0.0, so the first column keeps integer
        // values and the second keeps real ones.
        QCOMPARE(shop.value(QStringLiteral("select weixiufei || '/' || posDiscount from XF")).toString(),
                 QStringLiteral("0/0.0"));
        // An average of 0 takes the latest purchase price, rounded to the cent.
        QCOMPARE(shop.value(QStringLiteral("select AvgPrice from spinfo")).toDouble(), 1.23);
    }

    void failingStepRollsBackWholeAndARerunCompletes()
    {
        OldShop old;
        // Filling the average cost is refused: the column added in the same
        // step must go with it.
        old.dm->ExecuteSQL(
            QStringLiteral("CREATE TRIGGER block BEFORE UPDATE ON spinfo BEGIN SELECT RAISE(ABORT, 'blocked'); END"));
        // The trigger aborts every update of spinfo, so the step that adds AvgPrice and then fills
        // it fails.
        QVERIFY(!old.upgrade());
        // The failure is shown as exactly one error dialog whose text carries the trigger's
        // message.
        QCOMPARE(old.dialogs.shown.size(), 1);
        QVERIFY(old.dialogs.last().startsWith(QStringLiteral("error|")));
        QVERIFY(old.dialogs.last().contains(QStringLiteral("blocked")));
        TDBUPdate probe(*old.dm);
        // Steps before the failing one stay in effect (top2 and XF's ID), while the failing step's
        // new column and every later step, such as the PosCustomer table, are absent.
        QVERIFY(!probe.ColumnExists(QStringLiteral("spinfo"), QStringLiteral("AvgPrice")));
        QVERIFY(probe.ColumnExists(QStringLiteral("spinfo"), QStringLiteral("top2")));
        QVERIFY(probe.ColumnExists(QStringLiteral("XF"), QStringLiteral("ID")));
        QVERIFY(!probe.TableExists(QStringLiteral("PosCustomer")));
        // No transaction may be left open after the failure.
        QCOMPARE(old.dm->transactionDepth(), 0);
        // Logged: the steps in effect, nothing of the failed one.
        QVERIFY(old.log.contains(QStringLiteral(" ALTER TABLE spinfo ADD top2 INTEGER DEFAULT 1000000 ")));
        QVERIFY(!old.log.contains(QStringLiteral(" ALTER TABLE spinfo ADD AvgPrice REAL ")));

        old.dm->ExecuteSQL(QStringLiteral("DROP TRIGGER block"));
        old.log.clear();
        old.dialogs.shown.clear();
        // The rerun starts at the step that failed: adding AvgPrice is the first logged statement,
        // and top2 is not added a second time.
        QVERIFY(old.upgrade());
        QCOMPARE(old.log.first(), QStringLiteral(" ALTER TABLE spinfo ADD AvgPrice REAL "));
        QVERIFY(!old.log.contains(QStringLiteral(" ALTER TABLE spinfo ADD top2 INTEGER DEFAULT 1000000 ")));
        // CP000001 gets the same average, 0.8, that a single clean upgrade gives it.
        QCOMPARE(old.value(QStringLiteral("select AvgPrice from spinfo where bianhao = 'CP000001'")).toDouble(), 0.8);
        TestShop fresh;
        QCOMPARE(layout(*old.dm), layout(*fresh.dm));
    }

    // An XF that holds a column this program does not know is not rebuilt
    // (its values would be lost); the rest of the file stays as it was.
    void unknownXfColumnStopsTheUpgrade()
    {
        OldShop old;
        // jifen is a column that the rebuild does not carry over.
        old.dm->ExecuteSQL(QStringLiteral("ALTER TABLE XF ADD jifen REAL"));
        QVERIFY(!old.upgrade());
        QVERIFY(old.dialogs.last().contains(QStringLiteral("jifen")));
        // All three rows are kept, no ID column is added and no XF_rebuilt table is left behind,
        // so the file stays in its old layout.
        QCOMPARE(old.value(QStringLiteral("select count(*) from XF")).toInt(), 3);
        TDBUPdate probe(*old.dm);
        QVERIFY(!probe.ColumnExists(QStringLiteral("XF"), QStringLiteral("ID")));
        QVERIFY(!probe.TableExists(QStringLiteral("XF_rebuilt")));
    }
};

QTEST_GUILESS_MAIN(tst_TDBUPdate)
#include "tst_tdbupdate.moc"
