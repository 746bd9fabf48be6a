/*
 * Checks the top-ten rankings built by PurchaseLists::summaryTop and ActualPurchases::top, and the
 * chart bars that TopRanking::bars draws from them. Each test fills a fresh MovementShop through
 * purchases(). That helper gives goods i the code code(i) and one purchase line of the given
 * quantity. The test then ranks over allData or a narrower DateRange. Results are read back by
 * column name through columnOf, cell and rowsOf, so expected values are codes in ranked order.
 * Tied goods share a rank, so a tie at the tenth place can push the table past ten rows.
 */
#include "MovementFixture.h"
#include "purchasing/ActualPurchases.h"
#include "purchasing/PurchaseLists.h"
#include "data/TopRanking.h"

#include <QStandardItemModel>
#include <QtTest>

namespace {

QString code(int n)
{
    // Pads to six digits, so code(7) is CP000007. Codes therefore sort as text in the same order
    // as by number, which the category update in actualPurchasesRankWithinTheCategory relies on.
    return QStringLiteral("CP%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Goods CP000001.. with the given purchased quantities, all on one day.
void purchases(MovementShop &shop, const QList<double> &quantities)
{
    for (int i = 0; i < quantities.size(); ++i) {
        shop.addGoods(code(i + 1), QStringLiteral("产品%1").arg(i + 1));
        // Every line shares one voucher number, one date and a unit price of 1, so the quantity
        // alone decides each goods' place.
        shop.purchase(QStringLiteral("GSJH240301000001"), code(i + 1), quantities.at(i), 1,
                      QStringLiteral("2024-03-01"));
    }
}

const DateRange allData = DateRange::allData(QDate(2024, 3, 31));

}

class tst_PurchaseRanking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryGoodsRankedTenthOrBetter_data();
    void keepsEveryGoodsRankedTenthOrBetter();
    void rankingFollowsThePeriod();
    void codesThatAreNoGoodsTakeNoPlace();
    void actualPurchasesRankByDifference();
    void actualPurchasesRankWithinTheCategory();
    void chartHasOneBarPerRankedRow();
};

void tst_PurchaseRanking::keepsEveryGoodsRankedTenthOrBetter_data()
{
    QTest::addColumn<QList<double>>("quantities");
    QTest::addColumn<QStringList>("expected");   // codes, best first

    // No purchases give an empty table, which is why the rank check in the test is skipped for
    // this row.
    QTest::newRow("none") << QList<double>{} << QStringList{};
    // Quantities 3, 9 and 5 rank as goods 2 (9), goods 3 (5), goods 1 (3): the highest quantity
    // comes first.
    QTest::newRow("fewer than ten") << QList<double>{3, 9, 5} << QStringList{code(2), code(3), code(1)};
    // Nine goods above, three sharing the tenth place, one below.
    QTest::newRow("tie at tenth place") << QList<double>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 10, 10, 5}
                                        << QStringList{code(1), code(2), code(3), code(4),  code(5),  code(6),
                                                       code(7), code(8), code(9), code(10), code(11), code(12)};
    // A tie above the tenth place takes places: the eleventh goods is out.
    QTest::newRow("tie at the top") << QList<double>{50, 50, 40, 30, 20, 19, 18, 17, 16, 15, 14}
                                    << QStringList{code(1), code(2), code(3), code(4), code(5),
                                                   code(6), code(7), code(8), code(9), code(10)};
}

void tst_PurchaseRanking::keepsEveryGoodsRankedTenthOrBetter()
{
    QFETCH(QList<double>, quantities);
    QFETCH(QStringList, expected);

    MovementShop shop;
    purchases(shop, quantities);
    auto top = PurchaseLists(*shop.dm, MovementKind::Purchase).summaryTop(allData);
    // The exact list also fixes the order of tied goods: goods 10, 11 and 12, with 10 each, are
    // expected in ascending code order.
    QCOMPARE(columnOf(*top, QStringLiteral("编号")), expected);
    // With ties the table can exceed ten rows (twelve in the tie-at-tenth row), so the rule is
    // checked on the last row's rank, not on the row count.
    if (!expected.isEmpty())
        QCOMPARE(cell(*top, rowsOf(*top) - 1, TopRanking::rankField()).toInt() <= TopRanking::places, true);
}

void tst_PurchaseRanking::rankingFollowsThePeriod()
{
    MovementShop shop;
    purchases(shop, {5, 8});
    // Goods 1 gets a second line after 15 March. Over all data it has 5 + 10 = 15 and beats goods
    // 2's 8. From 1 to 15 March only its 5 counts, so goods 2 leads.
    shop.purchase(QStringLiteral("GSJH240320000001"), code(1), 10, 1, QStringLiteral("2024-03-20"));
    PurchaseLists lists(*shop.dm, MovementKind::Purchase);

    QCOMPARE(columnOf(*lists.summaryTop(allData), QStringLiteral("编号")), (QStringList{code(1), code(2)}));
    const DateRange firstHalf = DateRange::between(QDate(2024, 3, 1), QDate(2024, 3, 15));
    QCOMPARE(columnOf(*lists.summaryTop(firstHalf), QStringLiteral("编号")), (QStringList{code(2), code(1)}));
    const DateRange quiet = DateRange::between(QDate(2024, 4, 1), QDate(2024, 4, 30));
    QCOMPARE(rowsOf(*lists.summaryTop(quiet)), 0);
    // Only purchases were recorded, so the Return kind is expected to rank nothing.
    QCOMPARE(rowsOf(*PurchaseLists(*shop.dm, MovementKind::Return).summaryTop(allData)), 0);
}

void tst_PurchaseRanking::codesThatAreNoGoodsTakeNoPlace()
{
    MovementShop shop;
    purchases(shop, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
    // Lines of a goods deleted since: the largest quantity of all.
    shop.purchase(QStringLiteral("GSJH240301000002"), QStringLiteral("CP999999"), 1000, 1,
                  QStringLiteral("2024-03-01"));
    auto top = PurchaseLists(*shop.dm, MovementKind::Purchase).summaryTop(allData);
    // CP999999 has no goods record, so despite its 1000 it gets no row and no rank. Goods 1 stays
    // rank 1, and goods 11 (5) drops out as the eleventh.
    QCOMPARE(rowsOf(*top), 10);
    QCOMPARE(cell(*top, 0, QStringLiteral("编号")).toString(), code(1));
    QCOMPARE(cell(*top, 0, TopRanking::rankField()).toInt(), 1);
    QCOMPARE(cell(*top, 9, QStringLiteral("编号")).toString(), code(10));
}

void tst_PurchaseRanking::actualPurchasesRankByDifference()
{
    MovementShop shop;
    purchases(shop, {10, 8});
    // Returning 4 of goods 1 leaves 10 − 4 = 6, below goods 2's 8, so the order flips from the
    // plain purchase ranking.
    shop.goodsReturn(QStringLiteral("GSTH240302000001"), code(1), 4, 1, QStringLiteral("2024-03-02"));
    ActualPurchases actual(*shop.dm);
    auto top = actual.top(allData);
    QCOMPARE(columnOf(*top, QStringLiteral("编号")), (QStringList{code(2), code(1)}));
    QCOMPARE(cell(*top, 1, QStringLiteral("实际进货数量")).toDouble(), 6.0);
}

void tst_PurchaseRanking::actualPurchasesRankWithinTheCategory()
{
    MovementShop shop;
    // Goods 1-5 of another category move the most; 6-17 are ranked.
    purchases(shop, {900, 800, 700, 600, 500, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The text comparison works because codes are zero-padded: CP000001 to CP000005 go to T000009,
    // the rest to T000001.
    shop.exec(QStringLiteral(
        "update spinfo set pbianhao = case when bianhao <= 'CP000005' then 'T000009' else 'T000001' end"));
    ActualPurchases actual(*shop.dm);
    actual.setCategories(QSet<QString>{QStringLiteral("T000001")});
    // Only goods 6 to 17 (quantities 1 to 12) are in the chosen category. Goods 17 with 12 leads
    // and goods 8 with 3 is tenth. Goods 6 and 7 fall out, and the larger goods 1 to 5 take no
    // place.
    auto top = actual.top(allData);
    QCOMPARE(rowsOf(*top), 10);
    QCOMPARE(cell(*top, 0, QStringLiteral("编号")).toString(), code(17));
    QCOMPARE(cell(*top, 9, QStringLiteral("编号")).toString(), code(8));
    QCOMPARE(cell(*top, 9, QStringLiteral("进货数量")).toDouble(), 3.0);
}

void tst_PurchaseRanking::chartHasOneBarPerRankedRow()
{
    MovementShop shop;
    // Goods 10 and 11 tie at 10, so eleven rows are ranked and goods 12 (5) is out.
    purchases(shop, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 10, 5});
    // Two goods of the same name keep a bar each.
    shop.exec(QStringLiteral("update spinfo set mingcheng = '铅笔' where bianhao in ('CP000010', 'CP000011')"));
    auto top = PurchaseLists(*shop.dm, MovementKind::Purchase).summaryTop(allData);
    const int rows = rowsOf(*top);
    QCOMPARE(rows, 11);

    // The 编号 column supplies the code appended to a clashing name, as in 铅笔 (CP000010), while a
    // unique name such as 产品1 stays bare.
    const QList<TopRanking::Bar> bars =
        TopRanking::bars(*top, QStringLiteral("产品名称"), QStringLiteral("进货数量"), QStringLiteral("编号"));
    QCOMPARE(bars.size(), rows);
    QSet<QString> labels;
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(bars.at(r).value, cell(*top, r, QStringLiteral("进货数量")).toDouble());
        labels.insert(bars.at(r).label);
    }
    // A distinct label for every row shows that the renamed pair did not merge into one bar.
    QCOMPARE(labels.size(), rows);
    QCOMPARE(bars.at(0).label, QStringLiteral("产品1"));
    QVERIFY(labels.contains(QStringLiteral("铅笔 (CP000010)")));
}

// Runs under a QCoreApplication, since these tests only build tables and bar lists.
QTEST_GUILESS_MAIN(tst_PurchaseRanking)
#include "tst_purchaseranking.moc"
