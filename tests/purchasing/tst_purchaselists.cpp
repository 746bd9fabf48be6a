/*
 * Checks PurchaseLists, which for one MovementKind (purchases or returns) reads the summary per
 * goods, all lines, the lines of one goods and their footer totals, looks goods up, and deletes a
 * line. ListsShop puts known purchases and returns for two goods into inout, so the expected sums
 * can be worked out by hand. Several tests add rows the lists must leave out, such as lines of
 * deleted goods and a placeholder with no goods. The last tests read SQLite query plans to keep
 * the summary and line statements on their indexes.
 */
#include "MovementFixture.h"
#include "purchasing/PurchaseLists.h"

#include <QtTest>

namespace {

const QString pencil = QStringLiteral("CP000001");
const QString eraser = QStringLiteral("CP000002");

// Two goods with purchases and returns in March 2024.
struct ListsShop : MovementShop
{
    ListsShop()
    {
        // The pencil's barcode 6901 and the eraser's 6902 are what barcodeOfCountedGoodsOnly looks
        // up.
        addGoods(pencil, QStringLiteral("铅笔"), 0, 0, QStringLiteral("6901"));
        addGoods(eraser, QStringLiteral("橡皮"), 0, 0, QStringLiteral("6902"));
        exec(QStringLiteral("update spinfo set xinghao = 'HB', guige = '12支', miaoshu = '木杆' where bianhao = :b"),
             {{QStringLiteral("b"), pencil}});
        // The pencil is bought 10 at 1.5, 6 at 1.6 and 100 at 1.4, 116 in all. The eraser's 4 at
        // 0.5 shares the first purchase number.
        purchase(QStringLiteral("GSJH240301000001"), pencil, 10, 1.5, QStringLiteral("2024-03-01"));
        purchase(QStringLiteral("GSJH240301000001"), eraser, 4, 0.5, QStringLiteral("2024-03-01"));
        purchase(QStringLiteral("GSJH240315000001"), pencil, 6, 1.6, QStringLiteral("2024-03-15"));
        purchase(QStringLiteral("GSJH240316000001"), pencil, 100, 1.4, QStringLiteral("2024-03-16"));
        // The only return: 3 pencils on March 10.
        goodsReturn(QStringLiteral("GSTH240310000001"), pencil, 3, 1.5, QStringLiteral("2024-03-10"));
        // A return still being typed: its placeholder row belongs to no goods.
        exec(QStringLiteral("insert into inout (liushuihao, cpbh) values ('GSTH240320000001', '产品编号')"));
    }
};

// Keyed by goods code, so a goods listed twice would keep only its last row.
QMap<QString, double> quantities(QSqlQueryModel &rows, const QString &field)
{
    QMap<QString, double> m;
    const int n = rowsOf(rows);
    for (int r = 0; r < n; ++r)
        m.insert(cell(rows, r, QStringLiteral("编号")).toString(), cell(rows, r, field).toDouble());
    return m;
}

DateRange march(int fromDay, int toDay)
{
    return DateRange::between(QDate(2024, 3, fromDay), QDate(2024, 3, toDay));
}

}

class tst_PurchaseLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summarySumsEachKindPerGoods();
    void rangeIncludesTheWholeToDay_data();
    void rangeIncludesTheWholeToDay();
    void linesOfOneGoods();
    void barcodeOfCountedGoodsOnly_data();
    void barcodeOfCountedGoodsOnly();
    void lineListHidesPricesFromOrdinaryStaff_data();
    void lineListHidesPricesFromOrdinaryStaff();
    void statusTextDescribesTheGoods();
    void deletingPurchaseLineLowersStockAndKeepsTheOthers();
    void deletingReturnLineRaisesStockAndKeepsTheOthers();
    void deletionStops_data();
    void deletionStops();
    void deletingALineGoneMeanwhileChangesNothing();
    void summaryReadsTheKindIndexOnly_data();
    void summaryReadsTheKindIndexOnly();
    void linesComeInDateOrderWithoutASort_data();
    void linesComeInDateOrderWithoutASort();
    void lineTotalsCountTheListedLines_data();
    void lineTotalsCountTheListedLines();
};

void tst_PurchaseLists::summarySumsEachKindPerGoods()
{
    ListsShop shop;
    // Lines of a goods deleted since are neither listed nor totalled.
    shop.purchase(QStringLiteral("GSJH240302000001"), QStringLiteral("CP999999"), 50, 1, QStringLiteral("2024-03-02"));
    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    auto rows = purchases.summary(DateRange::allData(QDate(2024, 3, 31)));
    // Purchases come to 116 for the pencil and 4 for the eraser. The CP999999 line and the
    // placeholder are in neither.
    QCOMPARE(quantities(*rows, QStringLiteral("进货数量")), (QMap<QString, double>{{pencil, 116}, {eraser, 4}}));
    // 120 = 116 + 4, without the 50 of the deleted goods.
    QCOMPARE(purchases.summaryFooterValues(*rows).value(QStringLiteral("进货数量")).toDouble(), 120.0);
    // Row 0 is the pencil, and each summary row carries the goods details from spinfo.
    QCOMPARE(cell(*rows, 0, QStringLiteral("产品名称")).toString(), QStringLiteral("铅笔"));
    QCOMPARE(cell(*rows, 0, QStringLiteral("型号")).toString(), QStringLiteral("HB"));

    PurchaseLists returns(*shop.dm, MovementKind::Return);
    auto back = returns.summary(DateRange::allData(QDate(2024, 3, 31)));
    QCOMPARE(quantities(*back, QStringLiteral("退货数量")), (QMap<QString, double>{{pencil, 3}}));

    // No movement in the period: no rows at all.
    auto none = returns.summary(march(20, 31));
    QCOMPARE(rowsOf(*none), 0);
    // The footer of an empty summary is 0, not a missing value.
    QCOMPARE(returns.summaryFooterValues(*none).value(QStringLiteral("退货数量")).toDouble(), 0.0);
}

void tst_PurchaseLists::rangeIncludesTheWholeToDay_data()
{
    QTest::addColumn<int>("fromDay");
    QTest::addColumn<int>("toDay");
    QTest::addColumn<double>("pencilQuantity");   // -1: not listed

    // From the 2nd to the 15th, only the 6 of March 15 falls inside.
    QTest::newRow("to day of a line") << 2 << 15 << 6.0;
    // 6 on the 15th plus 100 on the 16th.
    QTest::newRow("from day of a line") << 15 << 16 << 106.0;
    QTest::newRow("one day") << 16 << 16 << 100.0;
    // A range whose start is after its end lists nothing; it is not swapped.
    QTest::newRow("from after to") << 16 << 1 << -1.0;
    QTest::newRow("nothing that month part") << 17 << 31 << -1.0;
}

void tst_PurchaseLists::rangeIncludesTheWholeToDay()
{
    QFETCH(int, fromDay);
    QFETCH(int, toDay);
    QFETCH(double, pencilQuantity);

    ListsShop shop;
    // A line stamped with a time of day still belongs to its day.
    shop.purchase(QStringLiteral("GSJH240316000002"), pencil, 1000, 1, QStringLiteral("2024-03-16 18:30:00"));
    // The extra 1000 at 18:30 counts only where the range ends on the 16th, and every range here
    // that contains the 16th ends on it.
    if (toDay == 16 && fromDay <= 16)
        pencilQuantity += 1000;

    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    const QMap<QString, double> summary =
        quantities(*purchases.summary(march(fromDay, toDay)), QStringLiteral("进货数量"));
    QCOMPARE(summary.value(pencil, -1), pencilQuantity);

    double lineSum = 0;
    auto lines = purchases.goodsLines(pencil, march(fromDay, toDay));
    const int n = rowsOf(*lines);
    for (int r = 0; r < n; ++r)
        lineSum += cell(*lines, r, QStringLiteral("进货数量")).toDouble();
    // The summary and the per-goods lines must agree, with -1 standing for no rows on both sides.
    QCOMPARE(n > 0 ? lineSum : -1.0, pencilQuantity);

    const PurchaseLists::LineTotals totals = purchases.lineTotals(march(fromDay, toDay));
    // lineTotals must count exactly the lines that lines() lists for the same range.
    QCOMPARE(rowsOf(*purchases.lines(march(fromDay, toDay))), int(totals.lines));
}

void tst_PurchaseLists::linesOfOneGoods()
{
    ListsShop shop;
    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    auto lines = purchases.goodsLines(pencil, DateRange::allData(QDate(2024, 3, 31)));
    // The lines of one goods come in date order.
    QCOMPARE(columnOf(*lines, QStringLiteral("进货日期")),
             (QStringList{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-15"), QStringLiteral("2024-03-16")}));

    PurchaseLists returns(*shop.dm, MovementKind::Return);
    auto back = returns.goodsLines(pencil, DateRange::allData(QDate(2024, 3, 31)));
    // The return list holds just the one return of 3, and the eraser was never returned.
    QCOMPARE(columnOf(*back, QStringLiteral("退货数量")), QStringList{QStringLiteral("3")});
    QCOMPARE(rowsOf(*returns.goodsLines(eraser, DateRange::allData(QDate(2024, 3, 31)))), 0);

    const std::optional<GoodsDescription> g = purchases.goods(pencil);
    QVERIFY(g);
    // The goods name followed by the three spinfo fields set in ListsShop, one per line.
    QCOMPARE(g->lines(), QStringLiteral("铅笔\nHB\n12支\n木杆"));
    // An unknown code gives no value.
    QVERIFY(!purchases.goods(QStringLiteral("CP999999")));
}

void tst_PurchaseLists::barcodeOfCountedGoodsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");

    QTest::newRow("counted goods") << QStringLiteral("6901") << pencil;
    // Spaces around the typed barcode are ignored.
    QTest::newRow("spaces around") << QStringLiteral(" 6902 ") << eraser;
    // CP000003 is of type 不计库存产品, so its barcode does not find it.
    QTest::newRow("goods whose stock is not counted") << QStringLiteral("7001") << QString();
    QTest::newRow("unknown") << QStringLiteral("0000") << QString();
    // A blank entry counts as not found and shows the message.
    QTest::newRow("blank") << QStringLiteral("  ") << QString();
}

void tst_PurchaseLists::barcodeOfCountedGoodsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);

    ListsShop shop;
    // The goods added here exist only in this test's shop.
    shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("刻字"), 0, 0, QStringLiteral("7001"));
    shop.exec(QStringLiteral("update spinfo set cptype = '不计库存产品' where bianhao = 'CP000003'"));

    const std::optional<GoodsDescription> g =
        PurchaseLists(*shop.dm, MovementKind::Return).countedGoodsByBarcode(typed);
    QCOMPARE(g ? g->code : QString(), found);
    // A miss shows exactly one message, and a hit shows none.
    QCOMPARE(shop.dialogs.texts_shown(),
             found.isEmpty()
                 ? QStringList{QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。")}
                 : QStringList());
}

void tst_PurchaseLists::lineListHidesPricesFromOrdinaryStaff_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("pricesShown");

    // Only 普通职员 loses the price columns.
    QTest::newRow("ordinary staff") << QStringLiteral("普通职员") << false;
    QTest::newRow("manager") << QStringLiteral("管理人员") << true;
    QTest::newRow("administrator") << QStringLiteral("系统管理员") << true;
}

void tst_PurchaseLists::lineListHidesPricesFromOrdinaryStaff()
{
    QFETCH(QString, role);
    QFETCH(bool, pricesShown);

    ListsShop shop;
    shop.login(role);
    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);

    // 进价 and 总金额 are hidden only for ordinary staff, and every other column is always visible.
    for (const GridColumn &c : purchases.lineColumns()) {
        if (c.field == QStringLiteral("进价") || c.field == QStringLiteral("总金额"))
            QCOMPARE(c.hidden, !pricesShown);
        else
            QVERIFY2(!c.hidden, qPrintable(c.field));
    }

    const DateRange all = DateRange::allData(QDate(2024, 3, 31));
    auto lines = purchases.lines(all);
    // Four purchase lines; the return and the placeholder are not in the purchase list.
    QCOMPARE(rowsOf(*lines), 4);
    QCOMPARE(cell(*lines, 0, QStringLiteral("流水号")).toString(), QStringLiteral("GSJH240301000001"));
    // For ordinary staff, prices are null in the data itself, not only hidden in the grid.
    QCOMPARE(cell(*lines, 0, QStringLiteral("总金额")).isNull(), !pricesShown);
    QCOMPARE(cell(*lines, 0, QStringLiteral("进价")).isNull(), !pricesShown);
    if (pricesShown)
        QCOMPARE(cell(*lines, 0, QStringLiteral("总金额")).toDouble(), 15.0);

    const PurchaseLists::LineTotals totals = purchases.lineTotals(all);
    QCOMPARE(totals.lines, 4);
    QCOMPARE(totals.quantity, 120.0);
    const QVariantMap footer = purchases.lineFooterValues(totals);
    // When prices are hidden, the footer leaves out 总金额 altogether.
    QCOMPARE(footer.contains(QStringLiteral("总金额")), pricesShown);
    if (pricesShown)
        QCOMPARE(footer.value(QStringLiteral("总金额")).toDouble(), 15.0 + 2.0 + 9.6 + 140.0);
}

void tst_PurchaseLists::statusTextDescribesTheGoods()
{
    ListsShop shop;
    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    // The code and the spinfo fields are joined by commas, empty fields keep their empty places,
    // and an unknown code gives a null string.
    QCOMPARE(purchases.goodsStatusText(pencil), QStringLiteral("本产品为CP000001,铅笔,HB,12支,木杆,6901"));
    QCOMPARE(purchases.goodsStatusText(eraser), QStringLiteral("本产品为CP000002,橡皮,,,,6902"));
    QCOMPARE(purchases.goodsStatusText(QStringLiteral("CP999999")), QString());
}

void tst_PurchaseLists::deletingPurchaseLineLowersStockAndKeepsTheOthers()
{
    MovementShop shop;
    // The pencil's stock of 20 is 5 + 15 from its two purchases; the eraser's 7 comes from its one
    // purchase.
    shop.addGoods(pencil, QStringLiteral("铅笔"), 20, 1);
    shop.addGoods(eraser, QStringLiteral("橡皮"), 7, 1);
    const qint64 line = shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 5, 1, QStringLiteral("2024-03-01"));
    shop.purchase(QStringLiteral("GSJH240301000001"), eraser, 7, 1, QStringLiteral("2024-03-01"));
    shop.purchase(QStringLiteral("GSJH240302000001"), pencil, 15, 1, QStringLiteral("2024-03-02"));
    // A stored average of 1.25, which the deletion must replace.
    shop.exec(QStringLiteral("update spinfo set AvgPrice = 1.25 where bianhao = :b"), {{QStringLiteral("b"), pencil}});
    // One yes for the confirmation question.
    shop.dialogs.answers.enqueue(true);

    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    QCOMPARE(purchases.deleteLine(line), PurchaseLists::Deletion::Deleted);

    QCOMPARE(shop.stock(pencil), 15.0);
    QCOMPARE(shop.stock(eraser), 7.0);
    // Only the chosen row goes, even though the eraser line shares its number.
    QCOMPARE(shop.count(QStringLiteral("inout"), QStringLiteral("ID = %1").arg(line)), 0);
    QCOMPARE(shop.count(QStringLiteral("inout"), QStringLiteral("liushuihao = 'GSJH240301000001'")), 1);
    QCOMPARE(shop.count(QStringLiteral("inout")), 2);
    // The average cost is worked out again from the purchase left (its own
    // price: the stock before it was none), not kept from the deleted line.
    QCOMPARE(
        shop.value(QStringLiteral("select AvgPrice from spinfo where bianhao = :b"), {{QStringLiteral("b"), pencil}})
            .toDouble(),
        1.0);
    // Exactly two dialogs: the question and the success message.
    QCOMPARE(shop.dialogs.shown.size(), 2);
    QVERIFY(shop.dialogs.shown.at(0).contains(QStringLiteral("询问：要删除吗？|真的要将这条张进货明细删除吗？")));
    QCOMPARE(shop.dialogs.texts_shown().last(), QStringLiteral("本次删除成功！"));
}

void tst_PurchaseLists::deletingReturnLineRaisesStockAndKeepsTheOthers()
{
    MovementShop shop;
    shop.addGoods(pencil, QStringLiteral("铅笔"), 4, 1);
    shop.addGoods(eraser, QStringLiteral("橡皮"), 1, 1);
    // Two lines under one number (data written elsewhere): only the chosen one goes.
    const qint64 line =
        shop.goodsReturn(QStringLiteral("GSTH240301000001"), pencil, 3, 1, QStringLiteral("2024-03-01"));
    shop.goodsReturn(QStringLiteral("GSTH240301000001"), eraser, 2, 1, QStringLiteral("2024-03-01"));
    shop.dialogs.answers.enqueue(true);

    QCOMPARE(PurchaseLists(*shop.dm, MovementKind::Return).deleteLine(line), PurchaseLists::Deletion::Deleted);
    // Deleting a return puts its 3 back: 4 + 3 = 7.
    QCOMPARE(shop.stock(pencil), 7.0);
    QCOMPARE(shop.stock(eraser), 1.0);
    QCOMPARE(shop.count(QStringLiteral("inout")), 1);
    QVERIFY(shop.dialogs.shown.at(0).contains(QStringLiteral("真的要将这条张退货明细删除吗？")));
}

void tst_PurchaseLists::deletionStops_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    // Ordinary staff are refused before the question, so the queued answer is never used and the
    // only text is the permission message.
    QTest::newRow("ordinary staff") << QStringLiteral("普通职员") << false << true
                                    << int(PurchaseLists::Deletion::Refused)
                                    << QStringLiteral("您的权限不够，不能操作此项！");
    // A list with no line to delete is refused with its own message.
    QTest::newRow("empty list") << QStringLiteral("管理人员") << true << true << int(PurchaseLists::Deletion::Refused)
                                << QStringLiteral("没有进货明细可供删除。");
    // Answering no leaves the question as the only text shown.
    QTest::newRow("cancelled") << QStringLiteral("管理人员") << false << false
                               << int(PurchaseLists::Deletion::Cancelled)
                               << QStringLiteral("真的要将这条张进货明细删除吗？");
}

void tst_PurchaseLists::deletionStops()
{
    QFETCH(QString, role);
    QFETCH(bool, emptyList);
    QFETCH(bool, answer);
    QFETCH(int, outcome);
    QFETCH(QString, message);

    MovementShop shop;
    shop.login(role);
    shop.addGoods(pencil, QStringLiteral("铅笔"), 5, 1);
    const qint64 line = shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 5, 1, QStringLiteral("2024-03-01"));
    shop.dialogs.answers.enqueue(answer);

    PurchaseLists purchases(*shop.dm, MovementKind::Purchase);
    // nullopt stands for a list with no current line.
    QCOMPARE(int(purchases.deleteLine(emptyList ? std::nullopt : std::optional<qint64>(line))), outcome);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    // Every stop leaves the stock and the rows as they were.
    QCOMPARE(shop.stock(pencil), 5.0);
    QCOMPARE(shop.count(QStringLiteral("inout")), 1);
}

void tst_PurchaseLists::deletingALineGoneMeanwhileChangesNothing()
{
    MovementShop shop;
    shop.addGoods(pencil, QStringLiteral("铅笔"), 5, 1);
    const qint64 line = shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 5, 1, QStringLiteral("2024-03-01"));
    // One answer for each of the two deletion attempts below.
    shop.dialogs.answers.enqueue(true);
    shop.dialogs.answers.enqueue(true);

    // A purchase line is not a return: the return list cannot delete it.
    QCOMPARE(PurchaseLists(*shop.dm, MovementKind::Return).deleteLine(line), PurchaseLists::Deletion::Failed);
    QCOMPARE(shop.count(QStringLiteral("inout")), 1);

    // Deleted by another till since the list was read.
    shop.exec(QStringLiteral("delete from inout"));
    // The row is already gone, so nothing is deleted and the stock is not lowered.
    QCOMPARE(PurchaseLists(*shop.dm, MovementKind::Purchase).deleteLine(line), PurchaseLists::Deletion::Failed);
    QCOMPARE(shop.stock(pencil), 5.0);
    QVERIFY(!shop.dialogs.texts_shown().contains(QStringLiteral("本次删除成功！")));
}

void tst_PurchaseLists::summaryReadsTheKindIndexOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("allData");
    QTest::newRow("purchases, all data") << int(MovementKind::Purchase) << true;
    QTest::newRow("purchases, March") << int(MovementKind::Purchase) << false;
    QTest::newRow("returns, all data") << int(MovementKind::Return) << true;
}

// On ten years of lines the sums must come from the covering index in code
// order: reading the table, or sorting the lines, takes seconds.
void tst_PurchaseLists::summaryReadsTheKindIndexOnly()
{
    QFETCH(int, kind);
    QFETCH(bool, allData);
    ListsShop shop;
    const PurchaseLists lists(*shop.dm, MovementKind(kind));
    const DateRange range = allData ? DateRange::allData(QDate(2024, 3, 31)) : march(1, 31);
    // SQLite's EXPLAIN QUERY PLAN puts the text of each step in its fourth column, read here as
    // value(3).
    QSqlQuery plan =
        shop.dm->OpenQuery("EXPLAIN QUERY PLAN " + lists.summaryStatement(range), lists.summaryParams(range));
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(" | ");
    // TEMP B-TREE marks a sort or grouping done in a temporary structure, which the index order
    // has to make unnecessary.
    QVERIFY2(!text.contains("TEMP B-TREE"), qPrintable(text));
    // Over all data the sums come from the running totals in inout_chanpin_total, without touching
    // inout. Over a range they come from the covering index on leibei.
    if (allData) {
        // Every line of ten years is summed already in the running totals.
        QVERIFY2(text.contains("SCAN inout_chanpin_total"), qPrintable(text));
        QVERIFY2(!text.contains("inout USING") && !text.contains("SCAN inout "), qPrintable(text));
        return;
    }
    QVERIFY2(text.contains("SEARCH inout USING COVERING INDEX ix_inout_kind_goods (leibei=?)"), qPrintable(text));
    QVERIFY2(!text.contains("SCAN inout"), qPrintable(text));
}

void tst_PurchaseLists::linesComeInDateOrderWithoutASort_data()
{
    QTest::addColumn<bool>("allData");
    QTest::newRow("all data") << true;
    QTest::newRow("March") << false;
}

// The list of all lines shows its first screen at once only when the date
// index gives the order; sorting ten years of lines takes seconds.
void tst_PurchaseLists::linesComeInDateOrderWithoutASort()
{
    QFETCH(bool, allData);
    ListsShop shop;
    const PurchaseLists lists(*shop.dm, MovementKind::Purchase);
    const DateRange range = allData ? DateRange::allData(QDate(2024, 3, 31)) : march(1, 31);
    QVariantMap params = range.params();
    // The statement takes leibei as a parameter alongside the range's own parameters.
    params.insert("leibei", "进货");
    QSqlQuery plan = shop.dm->OpenQuery("EXPLAIN QUERY PLAN " + lists.linesStatement(range), params);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(" | ");
    // ix_inout_riqi supplies the date order, so no sort step appears.
    QVERIFY2(text.contains("USING INDEX ix_inout_riqi"), qPrintable(text));
    QVERIFY2(!text.contains("TEMP B-TREE"), qPrintable(text));
}

void tst_PurchaseLists::lineTotalsCountTheListedLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("allData");
    QTest::newRow("purchases, all data") << int(MovementKind::Purchase) << true;
    QTest::newRow("purchases, March 1 to 15") << int(MovementKind::Purchase) << false;
    QTest::newRow("returns, all data") << int(MovementKind::Return) << true;
}

// The footer of all lines is summed apart from the list; lines of goods
// deleted since, and placeholders of no goods, are in neither. A goods code
// written in other letter case still names its goods. Each line's amount is
// rounded as the list shows it before the sum: three lines of 0.00005 make
// 0.0003, where rounding only the sum would make 0.0002.
void tst_PurchaseLists::lineTotalsCountTheListedLines()
{
    QFETCH(int, kind);
    QFETCH(bool, allData);
    ListsShop shop;
    // CP9 gets lines and then loses its goods row, so lines and totals must both leave those lines
    // out.
    shop.addGoods(QStringLiteral("CP9"), QStringLiteral("尺子"));
    shop.purchase(QStringLiteral("GSJH240302000001"), QStringLiteral("CP9"), 7, 2, QStringLiteral("2024-03-02"));
    shop.goodsReturn(QStringLiteral("GSTH240302000001"), QStringLiteral("CP9"), 1, 2, QStringLiteral("2024-03-02"));
    shop.exec(QStringLiteral("delete from spinfo where bianhao = 'CP9'"));
    // A purchase row with no goods code, counted by neither.
    shop.exec(QStringLiteral("insert into inout (liushuihao, leibei, riqi, shuliang, jtjg)"
                             " values ('GSJH240303000001', '进货', '2024-03-03', 5, 1)"));
    // Each tiny line is 0.5 × 0.0001 = 0.00005 and shows as 0.0001, so three make 0.0003.
    for (int i = 0; i < 3; ++i) {
        shop.purchase(QStringLiteral("GSJH240304000001"), eraser, 0.5, 0.0001, QStringLiteral("2024-03-04"));
        shop.goodsReturn(QStringLiteral("GSTH240304000001"), eraser, 0.5, 0.0001, QStringLiteral("2024-03-04"));
    }
    // Lines written with the code in lower case still count for the eraser.
    shop.purchase(QStringLiteral("GSJH240305000001"), QStringLiteral("cp000002"), 2, 0.5, QStringLiteral("2024-03-05"));
    shop.goodsReturn(QStringLiteral("GSTH240305000001"), QStringLiteral("cp000002"), 1, 0.5,
                     QStringLiteral("2024-03-05"));
    const PurchaseLists lists(*shop.dm, MovementKind(kind));
    const DateRange range = allData ? DateRange::allData(QDate(2024, 3, 31)) : march(1, 15);
    const PurchaseLists::LineTotals totals = lists.lineTotals(range);
    auto lines = lists.lines(range);
    const int n = rowsOf(*lines);
    double quantity = 0;
    double amount = 0;
    for (int r = 0; r < n; ++r) {
        // Sums the list as it is shown, so the totals must match what the grid displays line by
        // line.
        quantity += cell(*lines, r, lists.texts().quantityField).toDouble();
        amount += cell(*lines, r, QStringLiteral("总金额")).toDouble();
    }
    QVERIFY(n > 0);
    QCOMPARE(totals.lines, n);
    QCOMPARE(totals.quantity, quantity);
    // The summed doubles go through Money::fromDouble for comparison with the Money total.
    QCOMPARE(totals.amount, Money::fromDouble(amount));
    // The tiny lines alone: each shows 0.0001.
    const PurchaseLists::LineTotals tiny = lists.lineTotals(DateRange::between(QDate(2024, 3, 4), QDate(2024, 3, 4)));
    // For either kind, March 4 holds exactly the three tiny lines.
    QCOMPARE(tiny.lines, 3);
    QCOMPARE(tiny.amount, Money::fromDouble(0.0003));
}

QTEST_GUILESS_MAIN(tst_PurchaseLists)
#include "tst_purchaselists.moc"
