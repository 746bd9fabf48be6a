// The shop generator: a small shop, generated once, checked for the
// invariants the program keeps.

#include "support/ScriptedDialogs.h"
#include "data/ShopGenerator.h"
#include "data/DbError.h"
#include "data/TDM_frm.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Last business day passed to every generateShop call. The date checks and the expected SF number
// prefix in numberingContinuesTheGeneratedSeries are written against it.
const QDate kEnd(2024, 3, 15);

}

// The fixture holds one generated shop for the whole run: initTestCase builds it once, and most
// slots only query it through m_dm. Slots that need another database write their own file in
// m_dir.
class tst_ShopGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void rowCountsFollowTheScale();
    void schemaIsTheProgramsOwn();
    void stockEqualsTheMovementsOfEveryGoods();
    void headerValuesAreEqualWithinADocument_data();
    void headerValuesAreEqualWithinADocument();
    void documentNumbersAreWellFormedAndDense_data();
    void documentNumbersAreWellFormedAndDense();
    void codesAreUniqueAndDense_data();
    void codesAreUniqueAndDense();
    void barcodesAreUniqueEan13();
    void goodsAreDistinctWithinADocument_data();
    void goodsAreDistinctWithinADocument();
    void salesLinesCarryTheirKindsValues();
    void amountReceivedMatchesTheSettlement();
    void customerJournalMatchesTheDocuments();
    void customerAccountsAreNettedAndAddUp();
    void companyJournalEntriesBalance();
    void categoryTreeHasTwoOrThreeLevels();
    void numberingContinuesTheGeneratedSeries();
    void smallestCatalogueKeepsTheInvariants();
    void existingFileIsRefused();
    void scales_data();
    void scales();

private:
    // scalar gives the single value a query returns; count converts it to qint64, so it also
    // serves for max() and other one-number queries, not only count(*).
    QVariant value(const QString &sql) const { return m_dm->scalar(sql); }
    qint64 count(const QString &sql) const { return value(sql).toLongLong(); }

    // Holds every database file the run creates; the directory is removed with the fixture.
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    // Created in initTestCase only after generateShop has written the file.
    std::unique_ptr<TDM_frm> m_dm;
    // The scale that every count and ratio check compares against.
    ShopGenerator::Scale m_scale = ShopGenerator::Scale::small();
    // generateShop's own report: rows written per table and the last date written.
    ShopGenerator::Result m_result;
    QString m_path;
};

void tst_ShopGenerator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("shop.db"));
    // The order matters. generateShop throws on an existing file (see existingFileIsRefused), and
    // opening a new path through TDM_frm creates a database there (see schemaIsTheProgramsOwn). So
    // the file is generated first and only then opened.
    m_result = ShopGenerator::generateShop(m_path, m_scale, kEnd);
    m_dm = std::make_unique<TDM_frm>(m_dir.path(), m_dialogs);
    m_dm->connectTo(m_path);
}

void tst_ShopGenerator::rowCountsFollowTheScale()
{
    // Each table's row count must equal the scale's figure exactly.
    QCOMPARE(count(QStringLiteral("select count(*) from XF")), m_scale.salesLines);
    QCOMPARE(count(QStringLiteral("select count(*) from InOut")), m_scale.movementLines);
    QCOMPARE(count(QStringLiteral("select count(*) from spinfo")), qint64(m_scale.goods));
    QCOMPARE(count(QStringLiteral("select count(*) from khinfo")), qint64(m_scale.customers));
    QCOMPARE(count(QStringLiteral("select count(*) from zyinfo")), qint64(m_scale.staff));
    QCOMPARE(count(QStringLiteral("select count(*) from ghsinfo")), qint64(m_scale.suppliers));
    // One login per staff member and the administrator.
    QCOMPARE(count(QStringLiteral("select count(*) from users")), qint64(m_scale.staff + 1));
    // The generator's report must agree with what a query finds in the file.
    QCOMPARE(m_result.rows.value(QStringLiteral("XF")), m_scale.salesLines);
    QCOMPARE(m_result.lastDate, kEnd);
    // lastBusinessDay reads the last date back from the file, so it must also equal kEnd.
    QCOMPARE(ShopGenerator::lastBusinessDay(m_path), kEnd);
    // Ten years of business, up to the last day.
    QCOMPARE(value(QStringLiteral("select min(riqi) from XF")).toString().left(4), QStringLiteral("2014"));
    // At least one sale falls on kEnd, and the next line allows none after it.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where riqi = '2024-03-15'")) > 0, true);
    QCOMPARE(count(QStringLiteral("select count(*) from XF where riqi > '2024-03-15'")), 0);
}

void tst_ShopGenerator::schemaIsTheProgramsOwn()
{
    // Lists every schema object as its type, name and CREATE text, leaving out names starting with
    // sqlite_. The list is sorted, so creation order does not affect the comparison.
    auto schema = [](const TDM_frm &dm) {
        QStringList out;
        QSqlQuery q = dm.OpenQuery(QStringLiteral(
            "select type || ' ' || name || ' ' || coalesce(sql, '') from sqlite_master where name not like 'sqlite_%'"));
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    };
    ScriptedDialogs dialogs;
    TDM_frm fresh(m_dir.path(), dialogs);
    // fresh.db does not exist yet, so connectTo creates it with the program's own schema. The
    // generated file must then hold exactly the same objects with the same SQL, nothing more and
    // nothing less.
    fresh.connectTo(m_dir.filePath(QStringLiteral("fresh.db")));
    QCOMPARE(schema(*m_dm), schema(fresh));
    // The generated file must also be in WAL mode when opened.
    QCOMPARE(value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void tst_ShopGenerator::stockEqualsTheMovementsOfEveryGoods()
{
    // Every goods starts with no stock.
    const qint64 wrong = count(
        QStringLiteral("select count(*) from spinfo s where round(s.kucun, 4) <> round("
                       " coalesce((select sum(case leibei when '进货' then shuliang when '退货' then -shuliang end)"
                       "           from InOut where cpbh = s.bianhao), 0)"
                       " - coalesce((select sum(xiaoshoushuliang) from XF where chanpinbianhao = s.bianhao), 0), 4)"));
    // The query above recomputes kucun per goods. InOut quantities count positive for one leibei
    // value and negative for the other, less the XF quantities, where customer returns are
    // negative and so add back. For example, 10 in, 2 back to the supplier, 5 sold and 1 returned
    // gives 10 - 2 - (5 - 1) = 4. Both sides are rounded to four places, so floating-point sums do
    // not cause false mismatches.
    QCOMPARE(wrong, 0);
    // Only those two leibei values may appear; the case above has no else, so a row with any other
    // value would be NULL and left out of the sum.
    QCOMPARE(count(QStringLiteral("select count(*) from InOut where leibei not in ('进货', '退货')")), 0);
    // Most goods are in stock: purchases follow the sales.
    QVERIFY(count(QStringLiteral("select count(*) from spinfo where kucun < 0")) < m_scale.goods / 20);
    // Every goods has the stock-keeping cptype, so the stock check above applies to all of them.
    QVERIFY(count(QStringLiteral("select count(*) from spinfo where cptype = '计库存产品'")) == m_scale.goods);
    // The average cost is the purchases' weighted mean price.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from spinfo s where abs(coalesce(s.AvgPrice, 0) - coalesce((select"
                 " sum(shuliang * jtjg) / sum(shuliang) from InOut where cpbh = s.bianhao and leibei = '进货'), 0))"
                 " > 0.0001")),
             0);
}

// One row per header column that must be the same on every line of a document: XF columns grouped
// by luishuihao and InOut columns grouped by liushuihao. Each row is named table.column.
void tst_ShopGenerator::headerValuesAreEqualWithinADocument_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("column");
    for (const char *c : {"riqi", "kehubianhao", "zhiyuanbianhao", "beizhu", "bdss", "weixiufei", "weixiuxiangmu",
                          "weixiubeizhu", "posGroupID"})
        QTest::newRow(qPrintable(QStringLiteral("XF.") + QLatin1String(c)))
            << QStringLiteral("XF") << QStringLiteral("luishuihao") << QString::fromLatin1(c);
    for (const char *c : {"riqi", "leibei", "ghsbh", "jbrbh"})
        QTest::newRow(qPrintable(QStringLiteral("InOut.") + QLatin1String(c)))
            << QStringLiteral("InOut") << QStringLiteral("liushuihao") << QString::fromLatin1(c);
}

void tst_ShopGenerator::headerValuesAreEqualWithinADocument()
{
    QFETCH(QString, table);
    QFETCH(QString, number);
    QFETCH(QString, column);
    // NULL counts as a value of its own.
    const qint64 split = count(QStringLiteral("select count(*) from (select %1 from %2 group by %1"
                                              " having count(distinct coalesce(quote(%3), '-')) > 1)")
                                   .arg(number, table, column));
    // quote() turns each value into its SQL literal text, so NULL takes part in count(distinct)
    // instead of being skipped. Any document number whose lines show two or more different
    // literals counts as split.
    QCOMPARE(split, 0);
}

// Each row gives the table, the numbering column, the prefix, and the least number of distinct
// documents the small shop must hold with that prefix.
void tst_ShopGenerator::documentNumbersAreWellFormedAndDense_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<qint64>("minimum");   // numbers expected at least
    QTest::newRow("sales") << "XF"
                           << "luishuihao"
                           << "SF" << qint64(1000);
    QTest::newRow("customer returns") << "XF"
                                      << "luishuihao"
                                      << "KHTH" << qint64(100);
    QTest::newRow("stock-in") << "InOut"
                              << "liushuihao"
                              << "GSJH" << qint64(500);
    QTest::newRow("returns to suppliers") << "InOut"
                                          << "liushuihao"
                                          << "GSTH" << qint64(100);
    QTest::newRow("payment vouchers") << "khjiaofei_m"
                                      << "pingzhenghao"
                                      << "PZ" << qint64(500);
    QTest::newRow("cash refunds") << "tuixianjin"
                                  << "pingzhenghao"
                                  << "TK" << qint64(5);
    QTest::newRow("company money") << "gongshizijin"
                                   << "bianhao"
                                   << "sz" << qint64(1000);
}

void tst_ShopGenerator::documentNumbersAreWellFormedAndDense()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, prefix);
    QFETCH(qint64, minimum);
    // p is the prefix length. With SF (p = 2) a well-formed number has 2 + 6 + 6 = 14 characters,
    // with yymmdd at positions 3 to 8 and the counter from position 9. That is why the queries use
    // p + 12, p + 1 and p + 7.
    const int p = int(prefix.size());
    // Shared FROM and WHERE clause that keeps the rows whose number starts with the prefix; substr
    // counts from 1. In the format check below, the glob catches any non-digit after the prefix,
    // and positions 3, 6 and 9 of the yyyy-mm-dd riqi text give yy, mm and dd.
    const QString of = QStringLiteral(" from %1 where substr(%2, 1, %3) = '%4'").arg(table, column).arg(p).arg(prefix);
    const qint64 numbers = count(QStringLiteral("select count(distinct %1)").arg(column) + of);
    // On failure the message shows how many numbers were found. For the density check below, each
    // day's highest counter must equal that day's count of distinct numbers: counters 1, 2, 3 give
    // top 3 and n 3, while 1, 2, 4 give top 4 and n 3 and fail.
    QVERIFY2(numbers >= minimum, qPrintable(QString::number(numbers)));
    // prefix + the document's date as yymmdd + six digits
    QCOMPARE(count(QStringLiteral("select count(*)") + of
                   + QStringLiteral(
                         " and (length(%1) <> %2 or substr(%1, %3) glob '*[^0-9]*'"
                         " or substr(%1, %3, 6) <> substr(riqi, 3, 2) || substr(riqi, 6, 2) || substr(riqi, 9, 2))")
                         .arg(column)
                         .arg(p + 12)
                         .arg(p + 1)),
             0);
    // Each day's counter runs 1, 2, 3 ... without gaps.
    QCOMPARE(count(QStringLiteral("select count(*) from (select substr(%1, %2, 6) as day,"
                                  " max(cast(substr(%1, %3) as integer)) as top, count(distinct %1) as n")
                       .arg(column)
                       .arg(p + 1)
                       .arg(p + 7)
                   + of + QStringLiteral(" group by day having top <> n)")),
             0);
}

// Master-data codes: each table's code column, with the prefix every code must start with.
void tst_ShopGenerator::codesAreUniqueAndDense_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("goods") << "spinfo"
                           << "bianhao"
                           << "CP";
    QTest::newRow("customers") << "khinfo"
                               << "[编号]"
                               << "KH";
    QTest::newRow("staff") << "zyinfo"
                           << "[编号]"
                           << "ZY";
    QTest::newRow("suppliers") << "ghsinfo"
                               << "[编号]"
                               << "GHS";
    QTest::newRow("categories") << "sptype"
                                << "CataID"
                                << "T";
    QTest::newRow("income and expense items") << "item"
                                              << "bianhao"
                                              << "SZ";
    QTest::newRow("company accounts") << "zhanghao"
                                      << "bianhao"
                                      << "ZH";
}

void tst_ShopGenerator::codesAreUniqueAndDense()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, prefix);
    // rows > 0 stops an empty table from passing the uniqueness and density checks without testing
    // anything.
    const qint64 rows = count(QStringLiteral("select count(*) from %1").arg(table));
    QVERIFY(rows > 0);
    // count(distinct) skips NULLs and repeats, so equality with the row count means no code is
    // NULL or repeated.
    QCOMPARE(count(QStringLiteral("select count(distinct %1) from %2").arg(column, table)), rows);
    const int p = int(prefix.size());
    // Every code must be the prefix plus exactly six digits: for GHS (p = 3) that is nine
    // characters, with digits from position 4.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where substr(%2, 1, %3) <> '%4' or length(%2) <> %5"
                                  " or substr(%2, %6) glob '*[^0-9]*'")
                       .arg(table, column)
                       .arg(p)
                       .arg(prefix)
                       .arg(p + 6)
                       .arg(p + 1)),
             0);
    // Unique codes whose highest number equals the row count must be exactly 1 to rows, so there
    // are no gaps: 50 customers end at KH000050.
    QCOMPARE(
        count(QStringLiteral("select max(cast(substr(%1, %2) as integer)) from %3").arg(column).arg(p + 1).arg(table)),
        rows);
}

void tst_ShopGenerator::barcodesAreUniqueEan13()
{
    // Empty barcodes are skipped; every other one must be 13 digits, carry a valid check digit,
    // and appear only once.
    QSqlQuery q = m_dm->OpenQuery(QStringLiteral("select tiaoxingma from spinfo where tiaoxingma <> ''"));
    QSet<QString> seen;
    while (q.next()) {
        const QString code = q.value(0).toString();
        QVERIFY2(code.size() == 13 && !code.contains(QRegularExpression(QStringLiteral("[^0-9]"))), qPrintable(code));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
        // Digits at even positions (0, 2, ...) weigh 1 and odd positions weigh 3. The 13th digit
        // must bring the sum up to a multiple of ten: a sum of 87 needs 3, and a sum of 90 needs
        // 0, which is why the outer % 10 is there.
        QCOMPARE(code.at(12).digitValue(), (10 - sum % 10) % 10);
        QVERIFY2(!seen.contains(code), qPrintable(code));
        seen.insert(code);
    }
    // More than nine in ten goods must carry a barcode: over 1800 of the small scale's 2000.
    QVERIFY(seen.size() > m_scale.goods * 9 / 10);
}

// The line tables, each with its document-number column and its goods column.
void tst_ShopGenerator::goodsAreDistinctWithinADocument_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("goods");
    QTest::newRow("sales") << "XF"
                           << "luishuihao"
                           << "chanpinbianhao";
    QTest::newRow("stock movements") << "InOut"
                                     << "liushuihao"
                                     << "cpbh";
}

void tst_ShopGenerator::goodsAreDistinctWithinADocument()
{
    QFETCH(QString, table);
    QFETCH(QString, number);
    QFETCH(QString, goods);
    // A document with more lines than distinct goods lists some goods twice.
    QCOMPARE(count(QStringLiteral("select count(*) from (select %1 from %2 group by %1"
                                  " having count(*) <> count(distinct %3))")
                       .arg(number, table, goods)),
             0);
    // Every goods code on a line must exist in spinfo.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 t where not exists"
                                  " (select 1 from spinfo s where s.bianhao = t.%2)")
                       .arg(table, goods)),
             0);
    // Documents have several lines on average; a return to a supplier has one.
    QVERIFY(value(QStringLiteral("select avg(n) from (select count(*) as n from %1 where %2 not like 'GSTH%'"
                                 " group by %2)")
                      .arg(table, number))
                .toDouble()
            > 1.5);
    // GSTH numbers must each have one InOut line. This query does not use the row's table, so it
    // runs against InOut for both data rows.
    QCOMPARE(count(QStringLiteral("select count(*) from (select liushuihao from InOut where liushuihao like 'GSTH%'"
                                  " group by liushuihao having count(*) > 1)")),
             0);
}

void tst_ShopGenerator::salesLinesCarryTheirKindsValues()
{
    // Sales: the line amount is price times quantity.
    QCOMPARE(
        count(QStringLiteral("select count(*) from XF where xiaoshoushuliang > 0 and"
                             " (xiaojijine is null or abs(xiaojijine - xiaoshoudanjia * xiaoshoushuliang) > 1e-9)")),
        0);
    // No line has a zero quantity or lacks a goods code.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where xiaoshoushuliang = 0 or chanpinbianhao is null")), 0);
    // Customer returns: one negative line under a KHTH number, without line
    // amount or amount received.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where xiaoshoushuliang < 0 and not"
                                  " (luishuihao like 'KHTH%' and beizhu = '客户退货' and xiaojijine is null"
                                  "  and bdss is null)")),
             0);
    // In the other direction, every KHTH line is negative, so KHTH numbers and negative quantities
    // go together.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where luishuihao like 'KHTH%' and xiaoshoushuliang >= 0")),
             0);
    // POS sales: the walk-in customer, a group and the POS remark.
    const qint64 pos = count(QStringLiteral("select count(*) from XF where posGroupID is not null"));
    // More than a third of all lines are POS lines: with the small scale's 20000 lines, at least
    // 6667.
    QVERIFY(pos > m_scale.salesLines / 3);
    QCOMPARE(count(QStringLiteral("select count(*) from XF where posGroupID is not null and not"
                                  " (kehubianhao = 'KH000001' and beizhu = 'pos结算' and luishuihao like 'SF%')")),
             0);
    // The POS remark never appears on a line without a group.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where beizhu = 'pos结算' and posGroupID is null")), 0);
    // Repairs carry their fee and item; other lines no fee.
    QVERIFY(count(QStringLiteral("select count(*) from XF where weixiufei > 0 and beizhu like '维修::%'"
                                 " and weixiuxiangmu <> ''"))
            > 0);
    // Comparing the two conditions as 0/1 values requires them to agree: a fee must come with the
    // repair remark prefix, and that prefix with a fee.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where (weixiufei > 0) <> (beizhu like '维修::%')")), 0);
    // The walk-in customer exists as the program expects it.
    QCOMPARE(
        value(QStringLiteral("select [客户名称] || '/' || [客户名称拼音间码] from khinfo where [编号] = 'KH000001'"))
            .toString(),
        QStringLiteral("普通客户/ptkh"));
    // Every sales line carries an AvgPrice.
    QCOMPARE(count(QStringLiteral("select count(*) from XF where AvgPrice is null")), 0);
}

void tst_ShopGenerator::amountReceivedMatchesTheSettlement()
{
    // Full settlement and POS: the document total; discount: at most the
    // total; credit: what was paid now; repairs: parts and labour.
    const QString docs = QStringLiteral(
        "(select luishuihao as n, beizhu as b, bdss, weixiufei as fee, round(sum(xiaojijine), 2) as total from XF"
        " where luishuihao like 'SF%' group by luishuihao)");
    // docs yields one row per SF document with its header values and its line total rounded to
    // cents; the SF filter leaves KHTH returns out. Settlement kinds are told apart by beizhu,
    // either whole or by its prefix before ::. Amounts are compared within half a cent.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where (b = 'pos结算' or b like '全款结算::%')"
                                  " and abs(bdss - total) > 0.005")
                       .arg(docs)),
             0);
    // A discount settlement receives between 0 and the document total.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where b like '优惠结算::%' and (bdss > total or bdss < 0)")
                       .arg(docs)),
             0);
    // A credit settlement receives no more than the total.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where b like '欠款结算::%' and bdss > total").arg(docs)), 0);
    // A repair receives parts plus labour: lines of 120.00 and a fee of 30.00 must give a bdss of
    // 150.00.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where b like '维修::%' and abs(bdss - total - fee) > 0.005")
                       .arg(docs)),
             0);
    // No SF document may carry a beizhu outside these five kinds.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where not (b = 'pos结算' or b like '全款结算::%'"
                                  " or b like '优惠结算::%' or b like '欠款结算::%' or b like '维修::%')")
                       .arg(docs)),
             0);
}

// The distinct set over luishuihao, kehubianhao, riqi and bdss has one row per document only
// because those values are equal within a document, as headerValuesAreEqualWithinADocument checks.
// Each such document must match exactly one journal row. A return is credited at price times its
// negative quantity, so its journal amount is negative.
void tst_ShopGenerator::customerJournalMatchesTheDocuments()
{
    // Every settled document (not POS) has its first payment, with its number
    // in the summary and the amount received.
    QCOMPARE(
        count(QStringLiteral(
            "select count(*) from (select distinct luishuihao, kehubianhao, riqi, bdss from XF"
            " where luishuihao like 'SF%' and beizhu <> 'pos结算') d"
            " where (select count(*) from khjiaofei_m j where j.zhaiyao like '单据号' || d.luishuihao || '第一次交费::%'"
            "        and j.kehubianhao = d.kehubianhao and j.riqi = d.riqi and abs(j.shijijine - d.bdss) < 0.005)"
            " <> 1")),
        0);
    // Every customer return is credited under its own number.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from XF x where x.luishuihao like 'KHTH%' and (select count(*) from khjiaofei_m j"
                 " where j.pingzhenghao = x.luishuihao and j.zhaiyao = '客户退货'"
                 " and abs(j.shijijine - x.xiaoshoudanjia * x.xiaoshoushuliang) < 0.005) <> 1")),
             0);
    // Cash refunds: the journal row and the refund row share the TK number.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from tuixianjin t where (select count(*) from khjiaofei_m j"
                 " where j.pingzhenghao = t.pingzhenghao and j.zhaiyao like '从该客户帐户退现金%'"
                 " and j.shijijine = -t.shijijine and j.kehubianhao = t.kehubianhao and j.riqi = t.riqi) <> 1")),
             0);
    // The TK journal rows and the tuixianjin rows must also be equal in number, so there are no
    // journal refunds without a refund row.
    QCOMPARE(count(QStringLiteral("select count(*) from khjiaofei_m where pingzhenghao like 'TK%'")),
             count(QStringLiteral("select count(*) from tuixianjin")));
    // At least one positive payment outside sales exists under a PZ voucher.
    QVERIFY(count(QStringLiteral("select count(*) from khjiaofei_m where zhaiyao like '销售外打款%'"
                                 " and pingzhenghao like 'PZ%' and shijijine > 0"))
            > 0);
    // Every journal row has a voucher number.
    QCOMPARE(count(QStringLiteral("select count(*) from khjiaofei_m where pingzhenghao is null or pingzhenghao = ''")),
             0);
}

void tst_ShopGenerator::customerAccountsAreNettedAndAddUp()
{
    // A customer's zhuangwu row holds a balance or a debt, never both; the next check rejects rows
    // where both round to zero at four places.
    QCOMPARE(count(QStringLiteral("select count(*) from zhuangwu where jieyujine > 0 and quankuanjine > 0")), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from zhuangwu where round(jieyujine, 4) = 0"
                                  " and round(quankuanjine, 4) = 0")),
             0);
    // Only customer accounts are generated.
    QCOMPARE(count(QStringLiteral("select count(*) from zhuangwu where leibie <> '客户'")), 0);
    // One zhuangwu row per unitbianhao.
    QCOMPARE(count(QStringLiteral("select count(distinct unitbianhao) from zhuangwu")),
             count(QStringLiteral("select count(*) from zhuangwu")));
    // Balance minus debt is what came in outside sales, less refunds, plus
    // returns credited, less what credit sales left unpaid.
    const qint64 off = count(QStringLiteral(
        "select count(*) from khinfo k where abs("
        " coalesce((select jieyujine - quankuanjine from zhuangwu where unitbianhao = k.[编号]), 0)"
        " - coalesce((select sum(case when zhaiyao = '客户退货' then -shijijine else shijijine end) from khjiaofei_m"
        "             where kehubianhao = k.[编号] and (zhaiyao like '销售外打款%' or zhaiyao like '从该客户帐户退现金%'"
        "             or zhaiyao = '客户退货')), 0)"
        " + coalesce((select sum(total - bdss) from (select sum(xiaojijine) as total, bdss from XF"
        "             where kehubianhao = k.[编号] and beizhu like '欠款结算::%' group by luishuihao)), 0)) > 0.01"));
    // off recomputes jieyujine - quankuanjine for each customer. Payments outside sales and refund
    // rows are taken as stored, refunds being stored as the negative of tuixianjin. Return credits
    // are sign-flipped, and the unpaid part of each credit sale is taken off. For example, 200
    // paid in, a return of 2 at 15 stored as -30 and counted as +30, and a credit sale of 100 with
    // 60 paid give 200 + 30 - 40 = 190. Customers without a zhuangwu row count as 0.
    QCOMPARE(off, 0);
    // Both debts and balances must occur, so neither side of the check above is empty.
    QVERIFY(count(QStringLiteral("select count(*) from zhuangwu where quankuanjine > 0")) > 0);
    QVERIFY(count(QStringLiteral("select count(*) from zhuangwu where jieyujine > 0")) > 0);
}

void tst_ShopGenerator::companyJournalEntriesBalance()
{
    // An entry is one row, or the two rows of a transfer that cancel out.
    QCOMPARE(count(QStringLiteral("select count(*) from (select bianhao, count(*) as n, round(sum(jine), 4) as s,"
                                  " min(itemnamebianhao) as item from gongshizijin group by bianhao)"
                                  " where n > 2 or (n = 2 and (s <> 0 or item <> 'SZ000001'))")),
             0);
    // The sign of jine fixes leibie to one of its two values, and zero amounts are not allowed.
    QCOMPARE(count(QStringLiteral("select count(*) from gongshizijin where (jine > 0 and leibie <> '收入')"
                                  " or (jine < 0 and leibie <> '支出') or jine = 0")),
             0);
    // Every row refers to an existing zhanghao and an existing item.
    QCOMPARE(count(QStringLiteral("select count(*) from gongshizijin g where not exists"
                                  " (select 1 from zhanghao z where z.bianhao = g.zhanghaobianhao)"
                                  " or not exists (select 1 from item i where i.bianhao = g.itemnamebianhao)")),
             0);
    // SZ000001 must exist with no leibie and carry the transfer item's name.
    QCOMPARE(
        value(QStringLiteral("select itemname from item where bianhao = 'SZ000001' and leibie is null")).toString(),
        QStringLiteral("公司帐号之间划转"));
}

void tst_ShopGenerator::categoryTreeHasTwoOrThreeLevels()
{
    // Every goods points to an existing category.
    QCOMPARE(count(QStringLiteral("select count(*) from spinfo s where not exists"
                                  " (select 1 from sptype t where t.CataID = s.pbianhao)")),
             0);
    // Every ParentID points to an existing category.
    QCOMPARE(count(QStringLiteral("select count(*) from sptype c where c.ParentID is not null and not exists"
                                  " (select 1 from sptype p where p.CataID = c.ParentID)")),
             0);
    // Goods hang on leaves only; a leaf is two or three levels deep.
    QCOMPARE(count(QStringLiteral("select count(*) from spinfo s where exists"
                                  " (select 1 from sptype c where c.ParentID = s.pbianhao)")),
             0);
    // depth lists the leaf categories, those that no category names as its parent. A leaf is given
    // depth 3 when its parent has a parent, 2 when it has a parent only, and 1 at the root; the
    // join looks just one level above the parent.
    const QString depth = QStringLiteral(
        "(select c.CataID, case when p.ParentID is not null then 3 when c.ParentID is not null then 2 else 1 end as d"
        " from sptype c left join sptype p on p.CataID = c.ParentID"
        " where not exists (select 1 from sptype x where x.ParentID = c.CataID))");
    // No leaf sits at the root, so every goods is at least two levels deep.
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where d < 2").arg(depth)), 0);
    // At least one three-level branch exists.
    QVERIFY(count(QStringLiteral("select count(*) from %1 where d = 3").arg(depth)) > 0);
    // No category has a great-grandparent, which caps the tree at three levels; depth above cannot
    // see deeper levels by itself.
    QCOMPARE(count(QStringLiteral("select count(*) from sptype c left join sptype p on p.CataID = c.ParentID"
                                  " where p.ParentID is not null and exists"
                                  " (select 1 from sptype g where g.CataID = p.ParentID and g.ParentID is not null)")),
             0);
}

void tst_ShopGenerator::numberingContinuesTheGeneratedSeries()
{
    // setToday pins the program's date to kEnd, so the next SF number falls on the generated last
    // day. The shared m_dm keeps this date for later slots.
    m_dm->setToday(kEnd);
    const qint64 sf =
        count(QStringLiteral("select count(distinct luishuihao) from XF where luishuihao like 'SF240315%'"));
    QVERIFY(sf > 0);
    // The next number continues that day's counter: with 37 numbers already, it ends in 000038,
    // padded to six digits.
    QCOMPARE(m_dm->NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), QStringLiteral("SF")),
             QStringLiteral("SF240315%1").arg(sf + 1, 6, 10, QLatin1Char('0')));
    // NextCode continues after the highest generated code: CP002001 for 2000 goods.
    QCOMPARE(m_dm->NextCode(QStringLiteral("bianhao"), QStringLiteral("spinfo"), QStringLiteral("CP")),
             QStringLiteral("CP%1").arg(m_scale.goods + 1, 6, 10, QLatin1Char('0')));
    QCOMPARE(m_dm->NextCode(QStringLiteral("编号"), QStringLiteral("khinfo"), QStringLiteral("KH")),
             QStringLiteral("KH%1").arg(m_scale.customers + 1, 6, 10, QLatin1Char('0')));
    // The administrator row the main window would otherwise create.
    QCOMPARE(value(QStringLiteral("select bianhao from users where mingc = '系统管理员'")).toString(),
             QStringLiteral("000001"));
}

// Twenty goods: a sales document of ten lines uses every second goods, a
// stock-in document of fifteen lines nearly all of them.
void tst_ShopGenerator::smallestCatalogueKeepsTheInvariants()
{
    // ofGoods derives a full scale from a goods count; an empty problem() means it can be
    // generated.
    const ShopGenerator::Scale tiny = ShopGenerator::Scale::ofGoods(20);
    QCOMPARE(tiny.problem(), QString());
    const QString path = m_dir.filePath(QStringLiteral("twenty.db"));
    // Generated into its own file and opened on a local TDM_frm, so the shared shop is left
    // untouched.
    ShopGenerator::generateShop(path, tiny, kEnd);
    ScriptedDialogs dialogs;
    TDM_frm dm(m_dir.path(), dialogs);
    dm.connectTo(path);
    auto n = [&dm](const QString &sql) { return dm.scalar(sql).toLongLong(); };
    QCOMPARE(n(QStringLiteral("select count(*) from XF")), tiny.salesLines);
    QCOMPARE(n(QStringLiteral("select count(*) from InOut")), tiny.movementLines);
    // No sales document has more than ten lines.
    QCOMPARE(n(QStringLiteral("select max(c) from (select count(*) as c from XF group by luishuihao)")) <= 10, true);
    // Goods stay distinct within each document even with only twenty to choose from.
    QCOMPARE(n(QStringLiteral("select count(*) from (select luishuihao from XF group by luishuihao"
                              " having count(*) <> count(distinct chanpinbianhao))")),
             0);
    QCOMPARE(n(QStringLiteral("select count(*) from (select liushuihao from InOut group by liushuihao"
                              " having count(*) <> count(distinct cpbh))")),
             0);
    // The stock identity from stockEqualsTheMovementsOfEveryGoods must also hold for the
    // twenty-goods shop.
    QCOMPARE(n(QStringLiteral(
                 "select count(*) from spinfo s where round(s.kucun, 4) <> round("
                 " coalesce((select sum(case leibei when '进货' then shuliang else -shuliang end) from InOut"
                 "           where cpbh = s.bianhao), 0)"
                 " - coalesce((select sum(xiaoshoushuliang) from XF where chanpinbianhao = s.bianhao), 0), 4)")),
             0);
}

void tst_ShopGenerator::existingFileIsRefused()
{
    // A file that already exists at the target path must make generateShop throw DbError and keep
    // its bytes.
    const QString path = m_dir.filePath(QStringLiteral("taken.db"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QVERIFY_THROWS_EXCEPTION(DbError, ShopGenerator::generateShop(path, m_scale, kEnd));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));

    // A scale that cannot be generated leaves no file behind.
    ShopGenerator::Scale tiny = m_scale;
    // Five goods is a scale that cannot be generated, so the call must throw before tiny.db is
    // created.
    tiny.goods = 5;
    const QString other = m_dir.filePath(QStringLiteral("tiny.db"));
    QVERIFY_THROWS_EXCEPTION(DbError, ShopGenerator::generateShop(other, tiny, kEnd));
    QVERIFY(!QFileInfo::exists(other));
}

// Texts given to Scale::parse, with the goods count and sales lines expected; a goods value of 0
// marks text that must not parse.
void tst_ShopGenerator::scales_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("goods");   // 0: not a scale
    QTest::addColumn<qint64>("salesLines");
    QTest::newRow("small") << "small" << 2000 << qint64(20000);
    QTest::newRow("medium") << "medium" << 30000 << qint64(500000);
    // Surrounding spaces and capitals are accepted.
    QTest::newRow("large, any case") << " Large " << 300000 << qint64(5000000);
    // N-goods picks a scale by goods count: 60000 goods give a million sales lines.
    QTest::newRow("goods count") << "60000-goods" << 60000 << qint64(1000000);
    QTest::newRow("zero goods") << "0-goods" << 0 << qint64(0);
    QTest::newRow("negative") << "-5-goods" << 0 << qint64(0);
    QTest::newRow("word") << "huge" << 0 << qint64(0);
    QTest::newRow("empty") << "" << 0 << qint64(0);
}

void tst_ShopGenerator::scales()
{
    QFETCH(QString, text);
    QFETCH(int, goods);
    QFETCH(qint64, salesLines);
    const auto scale = ShopGenerator::Scale::parse(text);
    // parse returns an optional, which must be empty exactly for the rows with goods 0; those rows
    // stop here.
    QCOMPARE(scale.has_value(), goods > 0);
    if (!scale)
        return;
    QCOMPARE(scale->goods, goods);
    QCOMPARE(scale->salesLines, salesLines);
    QCOMPARE(scale->problem(), QString());
    // key() must mention the goods count.
    QVERIFY(scale->key().contains(QString::number(goods)));
    // ofGoods(1000000) must report a problem; this check does not depend on the row.
    QVERIFY(!ShopGenerator::Scale::ofGoods(1000000).problem().isEmpty());
}

// Runs the slots with a non-GUI application object; initTestCase runs once before them.
QTEST_GUILESS_MAIN(tst_ShopGenerator)
#include "tst_shopgenerator.moc"
