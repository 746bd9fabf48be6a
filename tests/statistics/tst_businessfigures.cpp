/*
 * Checks the statistics reports against a StatisticsShop filled with known rows. It covers
 * BusinessSummary's per-goods company and customer figures and its ranking under a category
 * filter. It also covers GrossProfit grouped by customer, goods, category, day and month of a
 * year, and confirms that no report changes the database. Each test inserts its rows, runs a
 * report, reads the model fully and compares named columns with values worked out by hand.
 */
#include "StatisticsFixture.h"
#include "statistics/BusinessSummary.h"
#include "statistics/GrossProfit.h"
#include "statistics/SalesLines.h"
#include "statistics/SalesStatistics.h"

#include <QtTest>

namespace {

// Returns the first row whose keyField equals key as a field-name map, or an empty map when no row
// matches. In that case the map's values are invalid and convert to 0.
QVariantMap rowOf(QSqlQueryModel &rows, const QString &keyField, const QString &key)
{
    const int n = readAll(rows);
    for (int r = 0; r < n; ++r) {
        const QSqlRecord record = rows.record(r);
        if (record.value(keyField).toString() == key) {
            QVariantMap m;
            for (int c = 0; c < record.count(); ++c)
                m.insert(record.fieldName(c), record.value(c));
            return m;
        }
    }
    return {};
}

}

class tst_BusinessFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void businessSummarySetsCompanyAgainstCustomers();
    void businessSummaryRankingKeepsTheCategoryFilter();
    void grossProfitOfASaleAndItsReturn_data();
    void grossProfitOfASaleAndItsReturn();
    void grossProfitKeepsNamesakesApart();
    void yearIsTwelveMonthsInOrder();
    void reportsLeaveTheDatabaseAsItWas();
};

void tst_BusinessFigures::businessSummarySetsCompanyAgainstCustomers()
{
    StatisticsShop shop;
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 35);
    shop.addGoods(QStringLiteral("CP2"), QStringLiteral("服务"), 8);
    shop.addGoods(QStringLiteral("CP3"), QStringLiteral("未动"), 4);
    shop.exec(QStringLiteral("update spinfo set cptype = '不计库存产品' where bianhao = 'CP2'"));
    shop.customer(QStringLiteral("KH1"), QStringLiteral("李明"));
    shop.movement(QStringLiteral("CP1"), 100, QStringLiteral("进货"), QStringLiteral("2026-03-01"));
    shop.movement(QStringLiteral("CP1"), 10, QStringLiteral("退货"), QStringLiteral("2026-03-02"));
    // The return line at 09:00 on 31 March must still count in the March range, so the end date
    // covers the whole last day.
    shop.line(QStringLiteral("D1"), QStringLiteral("CP1"), 10, 60, QStringLiteral("2026-03-03"), QStringLiteral("KH1"));
    shop.line(QStringLiteral("R1"), QStringLiteral("CP1"), 10, -5, QStringLiteral("2026-03-31 09:00:00"),
              QStringLiteral("KH1"));
    shop.line(QStringLiteral("D2"), QStringLiteral("CP2"), 10, 2, QStringLiteral("2026-04-01"), QStringLiteral("KH1"));
    // Outside March: only in the all-data figures.
    shop.movement(QStringLiteral("CP1"), 7, QStringLiteral("进货"), QStringLiteral("2026-04-02"));

    BusinessSummary summary(*shop.dm);
    std::unique_ptr<QSqlQueryModel> rows = summary.list(DateRange::between(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    // Only CP1 appears in March: CP2 sold only in April and CP3 never moved.
    QCOMPARE(readAll(*rows), 1);
    const QVariantMap pen = rowOf(*rows, QStringLiteral("编号"), QStringLiteral("CP1"));
    // Actual purchases are 100 bought plus the return stored as −10, giving 90. Customer actual
    // use is 60 − 5 = 55, and the stock balance is 90 − 55 = 35.
    QCOMPARE(pen.value(QStringLiteral("公司实际进货")).toDouble(), 90.0);
    QCOMPARE(pen.value(QStringLiteral("公司进货数量")).toDouble(), 100.0);
    QCOMPARE(pen.value(QStringLiteral("公司退货数量")).toDouble(), -10.0);
    QCOMPARE(pen.value(QStringLiteral("客户实际消费")).toDouble(), 55.0);
    QCOMPARE(pen.value(QStringLiteral("客户消费数量")).toDouble(), 60.0);
    QCOMPARE(pen.value(QStringLiteral("客户退货数量")).toDouble(), -5.0);
    QCOMPARE(pen.value(QStringLiteral("结余库存")).toDouble(), 35.0);

    rows = summary.list(DateRange::allData(shop.dm->today()));
    // Over all data CP2 appears through its April sale, while CP3, which never moved, still has no
    // row.
    QCOMPARE(fieldValues(*rows, QStringLiteral("编号")), (QStringList{QStringLiteral("CP1"), QStringLiteral("CP2")}));
    const QVariantMap service = rowOf(*rows, QStringLiteral("编号"), QStringLiteral("CP2"));
    // CP2 was marked as a product kept out of stock, so its balance is 0 even though 2 were sold.
    QCOMPARE(service.value(QStringLiteral("结余库存")).toDouble(), 0.0);
    const QVariantMap footer = summary.footerValues(*rows);
    // The footer sums the rows: purchases are 100 + 7 = 107, and actual use is CP1's 55 plus CP2's
    // 2, giving 57.
    QCOMPARE(footer.value(QStringLiteral("公司进货数量")).toDouble(), 107.0);
    QCOMPARE(footer.value(QStringLiteral("客户实际消费")).toDouble(), 57.0);
    QCOMPARE(footer.value(QStringLiteral("客户退货数量")).toDouble(), -5.0);
}

void tst_BusinessFigures::businessSummaryRankingKeepsTheCategoryFilter()
{
    StatisticsShop shop;
    shop.customer(QStringLiteral("KH1"), QStringLiteral("李明"));
    // Goods CP01 to CP12 sell i units each; odd-numbered goods are in T1 and even-numbered ones in
    // T2.
    for (int i = 1; i <= 12; ++i) {
        const QString code = QStringLiteral("CP%1").arg(i, 2, 10, QLatin1Char('0'));
        shop.addGoods(code, QStringLiteral("货") + code, 0, 0, QString(),
                      i % 2 ? QStringLiteral("T1") : QStringLiteral("T2"));
        shop.line(QStringLiteral("D") + code, code, 1, i, QStringLiteral("2026-03-01"), QStringLiteral("KH1"));
    }
    BusinessSummary summary(*shop.dm);
    std::unique_ptr<QSqlQueryModel> top = summary.top(DateRange::allData(shop.dm->today()));
    // Twelve goods sold but the ranking holds 10, and CP12, with the largest quantity (12), comes
    // first.
    QCOMPARE(readAll(*top), 10);
    QCOMPARE(top->record(0).value(QStringLiteral("编号")).toString(), QStringLiteral("CP12"));
    summary.setCategories(QSet<QString>{QStringLiteral("T1")});
    top = summary.top(DateRange::allData(shop.dm->today()));
    // With only T1 chosen, the ranking keeps the six odd-numbered goods, still ordered by quantity
    // from 11 down to 1.
    QCOMPARE(fieldValues(*top, QStringLiteral("编号")),
             (QStringList{QStringLiteral("CP11"), QStringLiteral("CP09"), QStringLiteral("CP07"),
                          QStringLiteral("CP05"), QStringLiteral("CP03"), QStringLiteral("CP01")}));
}

void tst_BusinessFigures::grossProfitOfASaleAndItsReturn_data()
{
    // Each grouping must collapse all lines in the period into one row, named after that
    // grouping's customer, goods or category.
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("name");
    const auto G = [](GrossProfit::Grouping g) { return int(g); };
    QTest::newRow("customer") << G(GrossProfit::Grouping::Customer) << QStringLiteral("李明");
    QTest::newRow("goods") << G(GrossProfit::Grouping::Goods) << QStringLiteral("钢笔");
    QTest::newRow("category") << G(GrossProfit::Grouping::Category) << QStringLiteral("文具");
}

void tst_BusinessFigures::grossProfitOfASaleAndItsReturn()
{
    QFETCH(int, grouping);
    QFETCH(QString, name);
    StatisticsShop shop;
    shop.category(QStringLiteral("T1"), QString(), QStringLiteral("文具"));
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 0, 0, QString(), QStringLiteral("T1"));
    shop.customer(QStringLiteral("KH1"), QStringLiteral("李明"));
    // 3 at 10 with cost 6, then one returned; on the last day with a time.
    shop.line(QStringLiteral("D1"), QStringLiteral("CP1"), 10, 3, QStringLiteral("2026-03-01"), QStringLiteral("KH1"),
              QStringLiteral("ZY1"), 30, 6);
    // The return falls at 20:15 on the range's last day and must still be counted.
    shop.line(QStringLiteral("R1"), QStringLiteral("CP1"), 10, -1, QStringLiteral("2026-03-31 20:15:00"),
              QStringLiteral("KH1"), QStringLiteral("ZY1"), QVariant(), 6);
    // Without a cost: counted at cost 0.
    shop.line(QStringLiteral("D2"), QStringLiteral("CP1"), 2.5, 2, QStringLiteral("2026-03-15"), QStringLiteral("KH1"));
    // Outside the period.
    shop.line(QStringLiteral("D3"), QStringLiteral("CP1"), 10, 9, QStringLiteral("2026-04-01"), QStringLiteral("KH1"));

    GrossProfit profit(*shop.dm);
    std::unique_ptr<QSqlQueryModel> rows =
        profit.compute(GrossProfit::Grouping(grouping), QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Sales are 3×10 − 1×10 + 2×2.5 = 25. Cost is 3×6 − 1×6 + 0 = 12, so the margin ml is 25 − 12
    // = 13. D3 on 1 April is left out.
    QCOMPARE(readAll(*rows), 1);
    QCOMPARE(rows->record(0).value(QStringLiteral("sName")).toString(), name);
    QCOMPARE(rows->record(0).value(QStringLiteral("销售额")).toDouble(), 25.0);
    QCOMPARE(rows->record(0).value(QStringLiteral("ml")).toDouble(), 13.0);
    // D2's missing cost is counted as 0 only inside the report; its stored AvgPrice stays NULL.
    QVERIFY(shop.value(QStringLiteral("select AvgPrice from xf where luishuihao = 'D2'")).isNull());
}

void tst_BusinessFigures::grossProfitKeepsNamesakesApart()
{
    StatisticsShop shop;
    // Two categories share one name under different parents, and two goods share one name, so
    // grouping must go by code rather than by name.
    shop.category(QStringLiteral("T1"), QString(), QStringLiteral("其他"));
    shop.category(QStringLiteral("T2"), QStringLiteral("T9"), QStringLiteral("其他"));
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 0, 0, QString(), QStringLiteral("T1"));
    shop.addGoods(QStringLiteral("CP2"), QStringLiteral("钢笔"), 0, 0, QString(), QStringLiteral("T2"));
    shop.customer(QStringLiteral("KH1"), QStringLiteral("李明"));
    shop.line(QStringLiteral("D1"), QStringLiteral("CP1"), 1, 1, QStringLiteral("2026-12-01"), QStringLiteral("KH1"));
    shop.line(QStringLiteral("D2"), QStringLiteral("CP2"), 0.1, 3, QStringLiteral("2026-12-02"), QStringLiteral("KH1"),
              QStringLiteral("ZY1"), QVariant(), 0.2);
    GrossProfit profit(*shop.dm);
    for (GrossProfit::Grouping g : {GrossProfit::Grouping::Goods, GrossProfit::Grouping::Category}) {
        std::unique_ptr<QSqlQueryModel> rows = profit.compute(g, QDate(2026, 11, 13), QDate(2026, 12, 13));
        // Both goods and category grouping must keep the namesakes in two rows.
        QCOMPARE(readAll(*rows), 2);
        // Sums rounded to four places: 0.1 × 3 is 0.3, not 0.30000000000000004.
        QCOMPARE(rows->record(1).value(QStringLiteral("销售额")).toString(), QStringLiteral("0.3"));
        // The margin −0.3 is sales of 0.3 less a cost of 3 × 0.2 = 0.6.
        QCOMPARE(rows->record(1).value(QStringLiteral("ml")).toString(), QStringLiteral("-0.3"));
    }
    std::unique_ptr<QSqlQueryModel> days =
        profit.compute(GrossProfit::Grouping::Day, QDate(2026, 12, 1), QDate(2026, 12, 1));
    // A one-day range gives one day row named by the bare date, without a time.
    QCOMPARE(fieldValues(*days, QStringLiteral("sName")), QStringList{QStringLiteral("2026-12-01")});
}

void tst_BusinessFigures::yearIsTwelveMonthsInOrder()
{
    StatisticsShop shop;
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"));
    // Months are inserted out of order, priced at their month number, at 10:00 on the 28th.
    for (int month : {10, 2, 12, 1})
        shop.line(QStringLiteral("D%1").arg(month), QStringLiteral("CP1"), month, 1,
                  QDate(2025, month, 28).toString(Qt::ISODate) + QStringLiteral(" 10:00:00"), QStringLiteral("KH1"));
    // Lines on 1 January 2026 and at 23:59:59 on 31 December 2024 lie just outside 2025; their
    // price of 100 would show up if either were counted.
    shop.line(QStringLiteral("DX"), QStringLiteral("CP1"), 100, 1, QStringLiteral("2026-01-01"), QStringLiteral("KH1"));
    shop.line(QStringLiteral("DY"), QStringLiteral("CP1"), 100, 1, QStringLiteral("2024-12-31 23:59:59"),
              QStringLiteral("KH1"));
    GrossProfit profit(*shop.dm);
    std::unique_ptr<QSqlQueryModel> rows = profit.computeYear(2025);
    // Only months with sales get a row, in calendar order, with sales equal to the month number.
    QCOMPARE(fieldValues(*rows, QStringLiteral("sName")),
             (QStringList{QStringLiteral("1 月"), QStringLiteral("2 月"), QStringLiteral("10 月"),
                          QStringLiteral("12 月")}));
    QCOMPARE(fieldValues(*rows, QStringLiteral("销售额")),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12")}));
    // The year is a range of the date column, served by its index.
    QSqlQuery explain = shop.dm->OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + profit.yearStatement(),
                                           GrossProfit::params(QDate(2025, 1, 1), QDate(2025, 12, 31)));
    // Column 3 of SQLite's plan rows is the detail text; all steps are collected so a failure
    // message shows the whole plan.
    QString steps;
    while (explain.next())
        steps += explain.value(3).toString() + u'\n';
    QVERIFY2(steps.contains(QStringLiteral("ix_xf_riqi")), qPrintable(steps));
}

void tst_BusinessFigures::reportsLeaveTheDatabaseAsItWas()
{
    StatisticsShop shop;
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 5, 0, QString(), QStringLiteral("T1"));
    shop.category(QStringLiteral("T1"), QString(), QStringLiteral("文具"));
    shop.customer(QStringLiteral("KH1"), QStringLiteral("李明"));
    shop.staff(QStringLiteral("ZY1"), QStringLiteral("王芳"));
    shop.movement(QStringLiteral("CP1"), 9, QStringLiteral("进货"), QStringLiteral("2026-12-01"));
    shop.line(QStringLiteral("D1"), QStringLiteral("CP1"), 10, 3, QStringLiteral("2026-12-02"), QStringLiteral("KH1"),
              QStringLiteral("ZY1"), 30);
    shop.line(QStringLiteral("R1"), QStringLiteral("CP1"), 10, -1, QStringLiteral("2026-12-03"), QStringLiteral("KH1"));
    const QString before = shop.snapshot();
    // SQLite's total_changes() counts every row inserted, updated or deleted on the connection. It
    // catches writes the snapshot cannot show, such as changes to other tables or changes later
    // put back.
    const QVariant changesBefore = shop.value(QStringLiteral("select total_changes()"));

    const DateRange all = DateRange::allData(shop.dm->today());
    const DateRange dated = DateRange::between(QDate(2026, 12, 1), QDate(2026, 12, 13));
    // Every summary kind and the business summary run over both the all-data range and a dated
    // range. Each must return rows, so the check runs real queries, not empty ones.
    for (const DateRange &range : {all, dated}) {
        for (SalesSummaryKind kind : {SalesSummaryKind::Customers, SalesSummaryKind::Staff, SalesSummaryKind::Goods,
                                      SalesSummaryKind::GoodsActual, SalesSummaryKind::CustomerReturns}) {
            SalesStatistics statistics(*shop.dm, kind);
            QVERIFY(readAll(*statistics.list(range)) > 0);
            QVERIFY(readAll(*statistics.top(range)) > 0);
        }
        BusinessSummary summary(*shop.dm);
        QCOMPARE(readAll(*summary.list(range)), 1);
        QCOMPARE(readAll(*summary.top(range)), 1);
    }
    GrossProfit profit(*shop.dm);
    for (GrossProfit::Grouping g : {GrossProfit::Grouping::Customer, GrossProfit::Grouping::Goods,
                                    GrossProfit::Grouping::Category, GrossProfit::Grouping::Day})
        QVERIFY(readAll(*profit.compute(g, QDate(2026, 11, 13), QDate(2026, 12, 13))) > 0);
    // All sales fall in December 2026, so the year report has a single month row.
    QCOMPARE(readAll(*profit.computeYear(2026)), 1);

    // Both the change counter and the table dump must match their values from before the reports
    // ran.
    QCOMPARE(shop.value(QStringLiteral("select total_changes()")), changesBefore);
    QCOMPARE(shop.snapshot(), before);
}

QTEST_GUILESS_MAIN(tst_BusinessFigures)
#include "tst_businessfigures.moc"
