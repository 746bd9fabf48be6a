/*
 * Checks that the running totals tables maintained by triggers on XF and InOut always match what
 * Schema::totalsRebuild computes from the lines. snapshot reads every totals table into comparable
 * strings, and rebuilt runs the rebuild inside a Transaction that is never committed and snapshots
 * the result. The test cases apply fixed statement lists, a seeded random sequence of inserts,
 * updates and deletes, and hand-computed figures. The last case drops the totals, reopens the file
 * and expects them rebuilt and maintained afterwards.
 */
#include "TestShop.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>

// The running totals kept by triggers must always equal what a rebuild from
// the lines gives, whatever the lines went through.
class tst_RunningTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triggersMatchARebuild_data();
    void triggersMatchARebuild();
    void randomChangesMatchARebuild();
    void documentFiguresByHand();
    void openingAFileWithoutTotalsMakesThem();
};

namespace {

// Every totals table in a stable order: keys compared without case, as the
// codes are, and sums to six places (they are kept by adding and subtracting).
QStringList snapshot(const TestShop &shop)
{
    // Each table paired with the key expression it is sorted by; xf_doc_total is keyed by document
    // number, date, the two party codes and the two fee columns together.
    const QList<QPair<QString, QString>> tables{
        {QStringLiteral("xf_doc_total"),
         QStringLiteral("lower(luishuihao), riqi, lower(kehubianhao), lower(zhiyuanbianhao), bdss, weixiufei")},
        {QStringLiteral("xf_kehu_total"), QStringLiteral("lower(code)")},
        {QStringLiteral("xf_zhiyuan_total"), QStringLiteral("lower(code)")},
        {QStringLiteral("xf_chanpin_total"), QStringLiteral("lower(code)")},
        {QStringLiteral("inout_chanpin_total"), QStringLiteral("lower(code)")},
    };
    QStringList rows;
    for (const auto &[table, key] : tables) {
        QSqlQuery q(shop.dm->db());
        // Selecting the key expressions first and then * puts the lowered keys in the first
        // columns; %2 appears twice because arg(table, key) fills %1 and %2 at once.
        if (!q.exec(QStringLiteral("SELECT %2, * FROM %1 ORDER BY %2").arg(table, key)))
            qFatal("%s", qPrintable(table));
        // Counts key expressions by commas: the xf_doc_total key has five commas, so its first six
        // columns are keys.
        const int keys = int(key.count(QLatin1Char(',')) + 1);
        while (q.next()) {
            QStringList cells{table};
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                // The stored keys keep the case of whichever line came first.
                if (i >= keys && r.fieldName(i).compare(QStringLiteral("luishuihao"), Qt::CaseInsensitive) != 0
                    && !r.fieldName(i).endsWith(QStringLiteral("bianhao"), Qt::CaseInsensitive)
                    && r.fieldName(i).compare(QStringLiteral("code"), Qt::CaseInsensitive) != 0) {
                    // Past the keys, code columns are skipped because their stored case depends on
                    // insertion order, while the lowered copies in front already compare them.
                    const QVariant v = r.value(i);
                    if (v.isNull())
                        cells << QStringLiteral("NULL");
                    else if (v.typeId() == QMetaType::Double) {
                        // Rounding to six places hides the drift of repeated adds and subtracts:
                        // 0.1 * 3 gives 0.30000000000000004 and prints as 0.300000.
                        const double rounded = std::round(v.toDouble() * 1e6) / 1e6;
                        // A tiny negative such as -1e-9 rounds to -0.0, which would print as
                        // "-0.000000"; it is mapped to plain zero so it matches a rebuilt 0.
                        cells << QString::number(rounded == 0 ? 0.0 : rounded, 'f', 6);
                    } else
                        cells << v.toString();
                } else if (i < keys) {
                    // Key cells print as given, with NULL spelled out so a missing key still sorts
                    // and compares.
                    cells << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
                }
            }
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// What a rebuild from the lines gives, leaving the file as it was.
QStringList rebuilt(TestShop &shop)
{
    // Never committed: the guard rolls the rebuild back.
    Transaction tx(*shop.dm);
    // The snapshot is taken inside the transaction, before the guard rolls the rebuild back and
    // leaves the trigger-kept totals in place.
    for (const QString &sql : Schema::totalsRebuild())
        shop.exec(sql);
    return snapshot(shop);
}

// Column order for every sales line: document number, goods code, unit price, quantity, date, the
// two party codes, bdss and weixiufei.
const QString kLine =
    QStringLiteral("INSERT INTO XF (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang, riqi, kehubianhao,"
                   " zhiyuanbianhao, bdss, weixiufei) VALUES (%1)");

QString line(const QString &values)
{
    return kLine.arg(values);
}

QString stock(const QString &values)
{
    return QStringLiteral("INSERT INTO InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei) VALUES (%1)").arg(values);
}

// XS1 has two goods lines in one document, XS2 a negative quantity, XS3 no goods but a weixiufei,
// XS4 a placeholder with NULL date and parties, and XS5 a timestamp with a time and a fractional
// price.
const QStringList kSales{
    line(QStringLiteral("'XS1', 'SP1', 3.5, 2, '2026-01-05', 'KH1', 'ZY1', 15, 0")),
    line(QStringLiteral("'XS1', 'SP2', 10, 1, '2026-01-05', 'KH1', 'ZY1', 15, 0")),
    line(QStringLiteral("'XS2', 'SP1', 3.5, -1, '2026-01-06', 'KH2', 'ZY1', -3.5, 0")),
    line(QStringLiteral("'XS3', NULL, 0, 0, '2026-01-06', 'KH2', 'ZY2', 40, 40")),
    line(QStringLiteral("'XS4', 'SP2', NULL, NULL, NULL, NULL, NULL, NULL, 0")),
    line(QStringLiteral("'XS5', 'SP3', 0.1, 3, '2026-01-07 10:15:00', 'KH1', 'ZY2', 0.3, 0")),
};

}

void tst_RunningTotals::triggersMatchARebuild_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("sales, returns, a repair, a placeholder") << kSales;
    // Placeholder lines get their date, parties and bdss later through one UPDATE, so the triggers
    // must move them into the customer and staff totals.
    QTest::newRow("placeholder lines settled")
        << QStringList{line(QStringLiteral("'XS9', 'SP1', 2, 1, NULL, NULL, NULL, NULL, 0")),
                       line(QStringLiteral("'XS9', 'SP2', 5, 4, NULL, NULL, NULL, NULL, 0")),
                       QStringLiteral("UPDATE XF SET riqi='2026-02-01', kehubianhao='KH3', zhiyuanbianhao='ZY1',"
                                      " bdss=22 WHERE luishuihao='XS9'")};
    QTest::newRow("a document deleted") << (kSales
                                            + QStringList{QStringLiteral("DELETE FROM XF WHERE luishuihao='XS1'")});
    // Changes the quantity and price, the goods code, a goods code to NULL, and a quantity to a
    // return, each of which moves amounts between totals rows.
    QTest::newRow("one line changed")
        << (kSales
            + QStringList{QStringLiteral("UPDATE XF SET xiaoshoushuliang=5, xiaoshoudanjia=2 WHERE chanpinbianhao='SP2'"
                                         " AND luishuihao='XS1'"),
                          QStringLiteral("UPDATE XF SET chanpinbianhao='SP9' WHERE luishuihao='XS2'"),
                          QStringLiteral("UPDATE XF SET chanpinbianhao=NULL WHERE luishuihao='XS5'"),
                          QStringLiteral("UPDATE XF SET xiaoshoushuliang=-2 WHERE luishuihao='XS1' AND"
                                         " chanpinbianhao='SP1'")});
    // Lower- and upper-case codes must fall into the same totals rows, and deleting the lower-case
    // line must leave the row the upper-case one still needs.
    QTest::newRow("codes that differ in case only")
        << QStringList{line(QStringLiteral("'xs1', 'sp1', 1, 1, '2026-01-05', 'kh1', 'zy1', 1, 0")),
                       line(QStringLiteral("'XS1', 'SP1', 1, 2, '2026-01-05', 'KH1', 'ZY1', 1, 0")),
                       QStringLiteral("DELETE FROM XF WHERE luishuihao='xs1' AND xiaoshoushuliang=1")};
    // Touches only AvgPrice and beizhu, columns not in the insert list; the totals must still
    // equal a rebuild afterwards.
    QTest::newRow("a line's cost changed only")
        << (kSales + QStringList{QStringLiteral("UPDATE XF SET AvgPrice=2.5, beizhu='x'")});
    // Stock lines across the three kinds and a NULL goods code, then a change of kind, a change of
    // code with a NULL quantity, and a delete.
    QTest::newRow("stock lines") << QStringList{
        stock(QStringLiteral("'JH1', 'SP1', 10, 2, '2026-01-01', '进货'")),
        stock(QStringLiteral("'JH1', 'SP2', 4, 3, '2026-01-01', '进货'")),
        stock(QStringLiteral("'TH1', 'SP1', -2, 2, '2026-01-03', '退货'")),
        stock(QStringLiteral("'QT1', 'SP3', 7, 1, '2026-01-03', '其他'")),
        stock(QStringLiteral("'QT2', NULL, 7, 1, '2026-01-03', '进货'")),
        QStringLiteral("UPDATE InOut SET leibei='退货' WHERE liushuihao='JH1' AND cpbh='SP2'"),
        QStringLiteral("UPDATE InOut SET cpbh='SP4', shuliang=NULL WHERE liushuihao='QT1'"),
        QStringLiteral("DELETE FROM InOut WHERE liushuihao='TH1'")};
    QTest::newRow("everything deleted") << (kSales
                                            + QStringList{
                                                stock(QStringLiteral("'JH1', 'SP1', 10, 2, '2026-01-01', '进货'")),
                                                QStringLiteral("DELETE FROM XF"), QStringLiteral("DELETE FROM InOut")});
}

void tst_RunningTotals::triggersMatchARebuild()
{
    QFETCH(QStringList, statements);
    TestShop shop;
    for (const QString &sql : statements)
        shop.exec(sql);
    const QStringList kept = snapshot(shop);
    QCOMPARE(kept, rebuilt(shop));
    // After deleting every line, the totals tables must be empty, not filled with rows left at
    // zero.
    if (QTest::currentDataTag() == QByteArray("everything deleted"))
        QVERIFY(kept.isEmpty());
}

void tst_RunningTotals::randomChangesMatchARebuild()
{
    TestShop shop;
    // A fixed sequence over small sets of values, so that lines keep meeting
    // in the same documents and codes.
    quint32 seed = 12345;
    // A linear congruential step modulo 2^32. The low bits of such a generator repeat quickly, so
    // the top bits are used: starting from 12345, the first step gives seed 87628868, 87628868 >>
    // 8 = 342300, and 342300 % 7 = 0, which makes the first change an insert.
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    // Small pools with case-only duplicates, NULLs, zeros, negatives and fractions, so random
    // lines keep colliding on the same keys and edge values.
    const QStringList numbers{"'A1'", "'A2'", "'a2'", "'A3'"};
    const QStringList goods{"'G1'", "'G2'", "'g2'", "NULL"};
    const QStringList parties{"'P1'", "'P2'", "NULL"};
    const QStringList days{"'2026-03-01'", "'2026-03-02'", "NULL"};
    const QStringList quantities{"1", "2", "-1", "0", "NULL", "0.5"};
    const QStringList prices{"1.1", "2", "NULL", "0.35"};
    const QStringList kinds{"'进货'", "'退货'", "'其他'"};
    for (int step = 1; step <= 600; ++step) {
        const auto pick = [&next](const QStringList &from) { return from.at(next(int(from.size()))); };
        // Values 0 and 1 both insert a sales line, so inserts come out about twice as often as
        // each other change; 6 falls to the default and alters a stock line.
        switch (next(7)) {
        case 0:
        case 1:
            // bdss is drawn from prices, and a quarter of the lines get a weixiufei of 30.
            shop.exec(line(QStringList{pick(numbers), pick(goods), pick(prices), pick(quantities), pick(days),
                                       pick(parties), pick(parties), pick(prices), next(4) == 0 ? "30" : "0"}
                               .join(QStringLiteral(", "))));
            break;
        case 2:
            shop.exec(QStringLiteral("UPDATE XF SET riqi=%1, kehubianhao=%2, zhiyuanbianhao=%3, bdss=%4"
                                     " WHERE luishuihao=%5")
                          .arg(pick(days), pick(parties), pick(parties), pick(prices), pick(numbers)));
            break;
        case 3:
            // The offset picks one of the first eight lines by ID; past the end the subquery is
            // empty and the statement changes nothing.
            shop.exec(QStringLiteral("UPDATE XF SET xiaoshoushuliang=%1, chanpinbianhao=%2 WHERE ID IN"
                                     " (SELECT ID FROM XF ORDER BY ID LIMIT 1 OFFSET %3)")
                          .arg(pick(quantities), pick(goods), QString::number(next(8))));
            break;
        case 4:
            shop.exec(QStringLiteral("DELETE FROM XF WHERE ID IN (SELECT ID FROM XF ORDER BY ID LIMIT 1 OFFSET %1)")
                          .arg(next(8)));
            break;
        case 5:
            shop.exec(
                stock(QStringList{"'R1'", pick(goods), pick(quantities), pick(prices), pick(days), pick(kinds)}.join(
                    QStringLiteral(", "))));
            break;
        default:
            shop.exec(QStringLiteral("UPDATE InOut SET leibei=%1, shuliang=%2 WHERE ID IN"
                                     " (SELECT ID FROM InOut ORDER BY ID LIMIT 1 OFFSET %3)")
                          .arg(pick(kinds), pick(quantities), QString::number(next(5))));
            break;
        }
        // Comparing every 100 steps checks the totals mid-stream as well as at the end; the
        // non-empty check guards against comparing two empty snapshots.
        if (step % 100 == 0) {
            const QStringList kept = snapshot(shop);
            QVERIFY(!kept.isEmpty());
            QCOMPARE(kept, rebuilt(shop));
        }
    }
}

void tst_RunningTotals::documentFiguresByHand()
{
    TestShop shop;
    // For kh1, XS1 and XS5 give 3 lines with quantity 2 + 1 + 3 = 6. bdss is counted once per
    // document, so received is 15 + 0.3 = 15.3, not 30.3. The lower-case lookup still finds the
    // row stored as KH1.
    for (const QString &sql : kSales)
        shop.exec(sql);
    // XS1: two goods lines (7 + 10) received 15; XS5: 0.3 received; XS2 a return.
    QCOMPARE(shop.value("SELECT lines || '/' || pos_lines || '/' || pos_qty || '/' || round(received, 4) || '/'"
                        " || ret_lines FROM xf_kehu_total WHERE code='kh1'")
                 .toString(),
             QStringLiteral("3/3/6.0/15.3/0"));
    // KH2's only goods line is the XS2 return of -1 at 3.5.
    QCOMPARE(shop.value("SELECT ret_qty || '/' || ret_amount FROM xf_kehu_total WHERE code='KH2'").toString(),
             QStringLiteral("-1.0/-3.5"));
    // XS1 goods are 3.5 * 2 + 10 * 1 = 17 over quantity 2 + 1 = 3.
    QCOMPARE(shop.value("SELECT goods_lines || '/' || goods_qty || '/' || goods_amount FROM xf_doc_total"
                        " WHERE luishuihao='XS1'")
                 .toString(),
             QStringLiteral("2/3.0/17.0"));
    // The repair without parts counts as a document line, not as goods.
    QCOMPARE(shop.value("SELECT lines || '/' || goods_lines || '/' || weixiufei FROM xf_doc_total"
                        " WHERE luishuihao='XS3'")
                 .toString(),
             QStringLiteral("1/0/40"));
    // SP1 sells 2 at 3.5 in XS1, and the XS2 line counts as a return, not a negative sale.
    QCOMPARE(shop.value("SELECT sold_qty || '/' || round(sold_amount, 4) || '/' || ret_qty FROM xf_chanpin_total"
                        " WHERE code='SP1'")
                 .toString(),
             QStringLiteral("2.0/7.0/-1.0"));
    // The unsettled placeholder belongs to no customer and no staff member.
    QCOMPARE(shop.count(QStringLiteral("xf_kehu_total"), QStringLiteral("code IS NULL")), 0);
    // Only ZY1 and ZY2 appear, so the placeholder's NULL staff code gets no row.
    QCOMPARE(shop.value("SELECT group_concat(code) FROM (SELECT code FROM xf_zhiyuan_total ORDER BY code)").toString(),
             QStringLiteral("ZY1,ZY2"));
}

void tst_RunningTotals::openingAFileWithoutTotalsMakesThem()
{
    TestShop shop;
    for (const QString &sql : kSales)
        shop.exec(sql);
    shop.exec(stock(QStringLiteral("'JH1', 'SP1', 10, 2, '2026-01-01', '进货'")));
    const QStringList before = snapshot(shop);
    QVERIFY(!before.isEmpty());
    // As a file written before the totals: lines without any totals.
    for (const QString &sql : Schema::totalsDrop())
        shop.exec(sql);
    QSqlDatabase db = shop.dm->db();
    // After dropping, the schema must report the totals as incomplete; otherwise the reopen below
    // would prove nothing.
    QVERIFY(!Schema::totalsComplete(db));
    const QString path = shop.dm->userDatabasePath();
    shop.dm->close();
    // Reconnecting to the same file must rebuild the totals to exactly what the triggers had kept
    // before the drop.
    shop.dm->connectTo(path);
    db = shop.dm->db();
    QVERIFY(Schema::totalsComplete(db));
    QCOMPARE(snapshot(shop), before);
    // And they are kept from then on.
    shop.exec(QStringLiteral("DELETE FROM XF WHERE luishuihao='XS1'"));
    QCOMPARE(snapshot(shop), rebuilt(shop));
    // With the totals in place, the test expects ensureTotals to return false.
    QVERIFY(!Schema::ensureTotals(db));
}

// Only SQL runs here, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_RunningTotals)
#include "tst_runningtotals.moc"
