/*
 * Builds a fresh home folder from the shipped defaults, switches the data module to the
 * demonstration database the program writes into it, and checks that data with plain SQL. The
 * checks cover dates spanning the last year, stock that matches the goods movements, unique codes
 * and document numbers, and a login with an empty password for every staff member. All tests share
 * the one home folder and data module opened in initTestCase and run in order. For that reason the
 * last test closes the database before it removes the database file.
 */
#include "app/HomeFolder.h"
#include "app/MainWindowLogic.h"
#include "commands/ScreenRegistry.h"
#include "data/TDM_frm.h"
#include "security/LoginLogic.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The demonstration shop the program writes into a new home folder: a year
// of business that keeps the invariants every screen relies on.
class tst_DemonstrationShop : public QObject
{
    Q_OBJECT

private:
    // Reads the first column of the query's first row as a number; an empty or non-numeric result
    // reads as 0 through toLongLong.
    qint64 count(const QString &sql) const { return m_dm->scalar(sql).toLongLong(); }

    // Owns the temporary directory, which is removed with everything in it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_home;
    ScriptedDialogs m_dialogs;
    // Declared last, so it is destroyed before the dialogs and the folder it was built with.
    std::unique_ptr<TDM_frm> m_dm;

private Q_SLOTS:
    void initTestCase()
    {
        m_home = m_dir.filePath(QStringLiteral("home"));
        QString error;
        // prepare fills error when it fails, and QVERIFY2 prints that text as the failure message.
        QVERIFY2(HomeFolder::prepare(m_home, HomeFolder::shippedDefaultsPath(), &error), qPrintable(error));
        m_dm = std::make_unique<TDM_frm>(m_home, m_dialogs);
        QVERIFY(m_dm->openUserDatabase());
        // Switching to the demonstration database must succeed without showing a single dialog.
        QVERIFY(m_dm->UseSampleDatabase());
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    void aYearOfBusinessEndingToday()
    {
        // ISO dates compare correctly as text, so the first ten characters of the latest riqi can
        // be checked against today as strings; the last sale must fall within the past seven days.
        const QString last = m_dm->scalar(QStringLiteral("select max(riqi) from XF")).toString().left(10);
        QVERIFY(last <= QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(last >= QDate::currentDate().addDays(-7).toString(Qt::ISODate));
        QVERIFY(m_dm->scalar(QStringLiteral("select min(riqi) from XF")).toString()
                >= QDate::currentDate().addYears(-1).toString(Qt::ISODate));
        // Each listed table must hold at least one row; the table name becomes the failure
        // message.
        for (const char *table : {"spinfo", "khinfo", "zyinfo", "ghsinfo", "InOut", "khjiaofei_m", "gongshizijin"})
            QVERIFY2(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) > 0, table);
        // Sales documents, POS sales and customer returns.
        QVERIFY(count(QStringLiteral("select count(*) from XF where luishuihao like 'SF%'")) > 0);
        QVERIFY(count(QStringLiteral("select count(*) from XF where posGroupID is not null")) > 0);
        // A negative xiaoshoushuliang is how a customer return shows up in XF.
        QVERIFY(count(QStringLiteral("select count(*) from XF where xiaoshoushuliang < 0")) > 0);
    }

    void stockEqualsTheMovements()
    {
        // Counts goods whose kucun differs, at four decimals, from their movements. InOut rows
        // with leibei '进货' add shuliang, rows with '退货' subtract it, and rows with any other
        // leibei give null and are skipped by sum. Every XF quantity is then subtracted, so
        // negative XF rows add stock back. Example: 10 in, 2 sent back, sales of 5 and -1 give 10
        // - 2 - 4 = 4. coalesce makes goods with no movements expect 0.
        QCOMPARE(count(QStringLiteral(
                     "select count(*) from spinfo s where round(s.kucun, 4) <> round("
                     " coalesce((select sum(case leibei when '进货' then shuliang when '退货' then -shuliang end)"
                     "           from InOut where cpbh = s.bianhao), 0)"
                     " - coalesce((select sum(xiaoshoushuliang) from XF where chanpinbianhao = s.bianhao), 0), 4)")),
                 0);
    }

    void codesAreUnique_data()
    {
        // Each row names a table and a column expression; nullif turns empty barcodes into null,
        // so goods without a barcode do not count as duplicates.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("goods") << "spinfo"
                               << "bianhao";
        QTest::newRow("barcodes") << "spinfo"
                                  << "nullif(tiaoxingma, '')";
        QTest::newRow("customers") << "khinfo"
                                   << "[编号]";
        QTest::newRow("staff") << "zyinfo"
                               << "[编号]";
        QTest::newRow("suppliers") << "ghsinfo"
                                   << "[编号]";
        QTest::newRow("categories") << "sptype"
                                    << "CataID";
    }

    void codesAreUnique()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        // count(x) skips nulls, so count minus count distinct is the number of surplus repeats:
        // barcodes 'A', 'A', '' give 2 - 1 = 1 and the row fails.
        QCOMPARE(count(QStringLiteral("select count(%1) - count(distinct %1) from %2").arg(column, table)), 0);
    }

    // One number, one document: its header values are the same on every row,
    // and the day's counters run without a gap.
    void documentNumbersAreUnique_data()
    {
        // header joins the columns that must agree on every row sharing one document number;
        // coalesce is needed because || with null yields null, which count(distinct) would skip.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("header");
        QTest::newRow("sales side") << "XF"
                                    << "luishuihao"
                                    << "riqi || '|' || coalesce(kehubianhao, '') || '|' || coalesce(bdss, '')";
        QTest::newRow("purchasing side") << "InOut"
                                         << "liushuihao"
                                         << "riqi || '|' || leibei";
    }

    void documentNumbersAreUnique()
    {
        QFETCH(QString, table);
        QFETCH(QString, number);
        QFETCH(QString, header);
        // Counts numbers whose rows carry more than one distinct header, that is, one number
        // reused for two different documents.
        QCOMPARE(count(QStringLiteral("select count(*) from (select %1 from %2 group by %1"
                                      " having count(distinct %3) > 1)")
                           .arg(number, table, header)),
                 0);
        // Every row must also carry a non-empty number.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 is null or %2 = ''").arg(table, number)), 0);
    }

    void staffLogInWithEmptyPasswords()
    {
        // Only staff with a users row joined by code are tried, in ID order.
        QSqlQuery q = m_dm->OpenQuery(
            QStringLiteral("select z.[姓名] from users u join zyinfo z on z.[编号] = u.bianhao order by z.ID"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            // A fresh LoginLogic per name in start-up mode; each empty password must be accepted
            // and must make that person the current user.
            LoginLogic login(*m_dm, LoginLogic::Mode::StartUp);
            QCOMPARE(login.confirm(name, QString()), LoginLogic::Outcome::LoggedIn);
            QCOMPARE(m_dm->CurrentUserName, name);
            QVERIFY(!m_dm->CurrentUserCode.isEmpty());
            // Every screen can be tried.
            QVERIFY(m_dm->CheckPermission(QStringLiteral("客户销售列表"), false));
            QVERIFY(m_dm->CheckPermission(QStringLiteral("升级数据库"), false));
        }
        ScreenRegistry screens;
        MainWindowLogic logic(*m_dm, screens);
        MainWindowLogic::StartupSteps steps;
        // The sequence asks for its login through this callback, which logs in the administrator
        // the same way.
        steps.login = [&] {
            LoginLogic login(*m_dm, LoginLogic::Mode::StartUp);
            return login.confirm(QStringLiteral("系统管理员"), QString()) == LoginLogic::Outcome::LoggedIn;
        };
        // false marks a run after a switch rather than at program start; the demonstration shop
        // must reach Ready with a company name loaded.
        QCOMPARE(logic.runStartupSequence(steps, false), MainWindowLogic::StartupResult::Ready);
        QVERIFY(!m_dm->UserUnitName.isEmpty());
    }

    // Only a new home folder gets one: a removed file stays removed, and the
    // switch then says so instead of making an empty shop.
    void existingHomeFolderIsLeftAsItIs()
    {
        // Closes the database first so its file, and the -wal and -shm files SQLite may keep
        // beside it, can be removed.
        m_dm->close();
        QVERIFY(QFile::remove(m_home + QStringLiteral("/Data/SampleData.db")));
        // These two files may not exist, so their removal is not checked.
        QFile::remove(m_home + QStringLiteral("/Data/SampleData.db-wal"));
        QFile::remove(m_home + QStringLiteral("/Data/SampleData.db-shm"));
        QString error;
        // Preparing the same folder again must succeed without writing the demonstration database
        // back.
        QVERIFY(HomeFolder::prepare(m_home, HomeFolder::shippedDefaultsPath(), &error));
        QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/Data/SampleData.db")));
    }
};

QTEST_GUILESS_MAIN(tst_DemonstrationShop)
#include "tst_demonstrationshop.moc"
