/*
 * Tests SalesStatistics summaries and rankings, and SalesLines detail lists, against one small
 * fixed shop. Each test builds a fresh fixture and creates the statistics object for one kind. It
 * asks that object for a model over either March or all data up to the fixture's today. It then
 * checks the rows by their 编号 code column and checks the footer map taken from that same model.
 * Data-driven rows store each kind as an int, because the enum sits in a QTest column; the test
 * casts it back with SalesSummaryKind(kind) or SalesLineKind(kind).
 */
#include "StatisticsFixture.h"
#include "statistics/SalesLines.h"
#include "statistics/SalesStatistics.h"

#include <QtTest>

namespace {

// Covers March 1 to 31 inclusive. D2, at 18:30 on the 31st, must still fall inside, and D3, on
// April 1, must fall outside.
DateRange march()
{
    return DateRange::between(QDate(2026, 3, 1), QDate(2026, 3, 31));
}

// Two customers, one of them with two documents of different amounts, a
// return, a line of quantity 0 and a line on the last day of March with a
// time of day.
struct SalesShop : StatisticsShop
{
    // Lines read as document, goods, price, quantity, date, customer, staff and, for sales, the
    // received amount, repeated on every line of a document. Worked from this data: KH1 sells 2 +
    // 1 + 10 + 1 = 14 and receives 90 + 9.5 = 99.5; KH2 sells 4 + 0 = 4 and receives 40; R1
    // returns 3 at price 10.
    SalesShop()
    {
        // CP1 and CP2 share one name but sit in T1 and T2. CP3 is the other T2 goods, which the
        // category test relies on.
        addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 0, 0, QString(), QStringLiteral("T1"));
        addGoods(QStringLiteral("CP2"), QStringLiteral("钢笔"), 0, 0, QString(), QStringLiteral("T2"));
        addGoods(QStringLiteral("CP3"), QStringLiteral("橡皮"), 0, 0, QString(), QStringLiteral("T2"));
        customer(QStringLiteral("KH1"), QStringLiteral("李明"));
        customer(QStringLiteral("KH2"), QStringLiteral("张华"));
        staff(QStringLiteral("ZY1"), QStringLiteral("王芳"));
        staff(QStringLiteral("ZY2"), QStringLiteral("赵强"));
        // D1: three lines, 90 received for the whole document.
        line(QStringLiteral("D1"), QStringLiteral("CP1"), 10, 2, QStringLiteral("2026-03-05"), QStringLiteral("KH1"),
             QStringLiteral("ZY1"), 90);
        line(QStringLiteral("D1"), QStringLiteral("CP2"), 20, 1, QStringLiteral("2026-03-05"), QStringLiteral("KH1"),
             QStringLiteral("ZY1"), 90);
        line(QStringLiteral("D1"), QStringLiteral("CP3"), 5, 10, QStringLiteral("2026-03-05"), QStringLiteral("KH1"),
             QStringLiteral("ZY1"), 90);
        line(QStringLiteral("D2"), QStringLiteral("CP1"), 10, 1, QStringLiteral("2026-03-31 18:30:00"),
             QStringLiteral("KH1"), QStringLiteral("ZY2"), 9.5);
        line(QStringLiteral("D3"), QStringLiteral("CP1"), 10, 4, QStringLiteral("2026-04-01"), QStringLiteral("KH2"),
             QStringLiteral("ZY2"), 40);
        line(QStringLiteral("D3"), QStringLiteral("CP2"), 20, 0, QStringLiteral("2026-04-01"), QStringLiteral("KH2"),
             QStringLiteral("ZY2"), 40);
        // A return of one CP1 by KH1.
        line(QStringLiteral("R1"), QStringLiteral("CP1"), 10, -3, QStringLiteral("2026-03-10"), QStringLiteral("KH1"));
    }
};

}

class tst_SalesStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summariesSumPerCode_data();
    void summariesSumPerCode();
    void rankingsKeepTiesAtTenthPlace();
    void rankingsFollowTheCategoryFilter();
    void linesBehindATotal_data();
    void linesBehindATotal();
    void customerListOpensAllDatesWithItsOwnTemplate();
};

// A row holds the kind, whether to limit to March, the column compared per code and an exact
// code-to-value map, so a missing or extra code fails. It also holds a footer map, of which only
// the listed keys are checked.
void tst_SalesStatistics::summariesSumPerCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QVariantMap>("footer");
    // Turns the enum into an int for the QTest column.
    const auto K = [](SalesSummaryKind k) { return int(k); };
    // A document's received amount counts once, return lines never; the
    // quantity is that of the period too; lines at the end day's evening count.
    QTest::newRow("customers, amount") << K(SalesSummaryKind::Customers) << false << QStringLiteral("单据实际销售金额")
                                       << QVariantMap{{QStringLiteral("KH1"), 99.5}, {QStringLiteral("KH2"), 40.0}}
                                       << QVariantMap{{QStringLiteral("单据实际销售金额"), 139.5}};
    // Quantity counts sales lines only: KH1 14, KH2 4 from D3's 4 + 0. R1's −3 is left out, so the
    // total is 18.
    QTest::newRow("customers, quantity") << K(SalesSummaryKind::Customers) << false << QStringLiteral("销售数量")
                                         << QVariantMap{{QStringLiteral("KH1"), 14.0}, {QStringLiteral("KH2"), 4.0}}
                                         << QVariantMap{{QStringLiteral("销售数量"), 18.0}};
    // In March KH2's April document drops out, so the footer received amount falls to 99.5.
    QTest::newRow("customers, March") << K(SalesSummaryKind::Customers) << true << QStringLiteral("销售数量")
                                      << QVariantMap{{QStringLiteral("KH1"), 14.0}}
                                      << QVariantMap{{QStringLiteral("单据实际销售金额"), 99.5}};
    // Staff receive per document: ZY1 90 from D1, ZY2 9.5 + 40 = 49.5.
    QTest::newRow("staff") << K(SalesSummaryKind::Staff) << false << QStringLiteral("单据实际销售金额")
                           << QVariantMap{{QStringLiteral("ZY1"), 90.0}, {QStringLiteral("ZY2"), 49.5}}
                           << QVariantMap{{QStringLiteral("销售数量"), 18.0}};
    // ZY1 sells 2 + 1 + 10 = 13 in March and ZY2 only D2's 1, because D3 is in April.
    QTest::newRow("staff, March quantity") << K(SalesSummaryKind::Staff) << true << QStringLiteral("销售数量")
                                           << QVariantMap{{QStringLiteral("ZY1"), 13.0}, {QStringLiteral("ZY2"), 1.0}}
                                           << QVariantMap{{QStringLiteral("销售数量"), 14.0}};
    // Two goods of one name stay two rows; the amount is price × quantity.
    QTest::newRow("goods") << K(SalesSummaryKind::Goods) << false << QStringLiteral("销售金额")
                           << QVariantMap{{QStringLiteral("CP1"), 70.0},
                                          {QStringLiteral("CP2"), 20.0},
                                          {QStringLiteral("CP3"), 50.0}}
                           << QVariantMap{{QStringLiteral("销售数量"), 18.0}, {QStringLiteral("销售金额"), 140.0}};
    // Actual quantity nets returns: CP1 = 7 − 3 = 4. The footer splits this into 18 sold and −3
    // returned, which gives 15.
    QTest::newRow("goods actual") << K(SalesSummaryKind::GoodsActual) << false << QStringLiteral("实际销售数量")
                                  << QVariantMap{{QStringLiteral("CP1"), 4.0},
                                                 {QStringLiteral("CP2"), 1.0},
                                                 {QStringLiteral("CP3"), 10.0}}
                                  << QVariantMap{{QStringLiteral("实际销售数量"), 15.0},
                                                 {QStringLiteral("销售数量"), 18.0},
                                                 {QStringLiteral("退货数量"), -3.0}};
    // Only KH1 returned: −3 × 10 = −30. KH2 has no row, and the exact comparison enforces that.
    QTest::newRow("customer returns") << K(SalesSummaryKind::CustomerReturns) << false << QStringLiteral("退货金额")
                                      << QVariantMap{{QStringLiteral("KH1"), -30.0}}
                                      << QVariantMap{{QStringLiteral("退货数量"), -3.0}};
}

void tst_SalesStatistics::summariesSumPerCode()
{
    QFETCH(int, kind);
    QFETCH(bool, dated);
    QFETCH(QString, field);
    QFETCH(QVariantMap, expected);
    QFETCH(QVariantMap, footer);
    SalesShop shop;
    SalesStatistics statistics(*shop.dm, SalesSummaryKind(kind));
    // Undated rows use DateRange::allData anchored at the fixture's today, not a fixed span.
    const DateRange range = dated ? march() : DateRange::allData(shop.dm->today());
    std::unique_ptr<QSqlQueryModel> rows = statistics.list(range);
    QVariantMap got;
    // column maps each 编号 to the field's value. Values are turned into doubles so that whatever
    // numeric type the query returns compares equal to the double literals above.
    const QMap<QString, QVariant> byCode = column(*rows, QStringLiteral("编号"), field);
    for (auto it = byCode.begin(); it != byCode.end(); ++it)
        got.insert(it.key(), it.value().toDouble());
    QCOMPARE(got, expected);
    // footerValues is given the same model the rows came from. Only keys named in this row's
    // footer map are compared.
    const QVariantMap totals = statistics.footerValues(*rows);
    for (auto it = footer.begin(); it != footer.end(); ++it)
        QCOMPARE(totals.value(it.key()).toDouble(), it.value().toDouble());
}

void tst_SalesStatistics::rankingsKeepTiesAtTenthPlace()
{
    StatisticsShop shop;
    shop.addGoods(QStringLiteral("CP1"), QStringLiteral("铅笔"));
    // Twelve customers buying 12, 11, … 2, 2: the two last tie at the tenth
    // place and both stay; customer C01 buys in two documents of different
    // amounts and is still one row.
    for (int i = 1; i <= 12; ++i) {
        // Width 2 with '0' padding gives the codes C01 to C12.
        const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        shop.customer(code, QStringLiteral("客户") + code);
        // Quantity is 13 − i except for C12, which gets 3. So C01..C11 sell 12..2, C10 and C12
        // both sell 3 at tenth place, and C11, with 2, falls out. Each line's received amount
        // equals its quantity.
        const double quantity = i == 12 ? 3 : 13 - i;
        shop.line(QStringLiteral("D") + code, QStringLiteral("CP1"), 1, quantity, QStringLiteral("2026-03-02"), code,
                  QStringLiteral("ZY1"), quantity);
        // Returns ranked ascending: C12 returns the most.
        shop.line(QStringLiteral("R") + code, QStringLiteral("CP1"), 1, -i, QStringLiteral("2026-03-03"), code);
    }
    // DX adds one more sale for C01 with 77 received. C01 then leads with 12 + 1 = 13 sold and 12
    // + 77 = 89 received, still as one row.
    shop.line(QStringLiteral("DX"), QStringLiteral("CP1"), 1, 1, QStringLiteral("2026-03-04"), QStringLiteral("C01"),
              QStringLiteral("ZY1"), 77);

    SalesStatistics customers(*shop.dm, SalesSummaryKind::Customers);
    std::unique_ptr<QSqlQueryModel> top = customers.top(DateRange::allData(shop.dm->today()));
    const QStringList codes = fieldValues(*top, QStringLiteral("编号"));
    // Nine places plus both customers tied at tenth place make 11 rows.
    QCOMPARE(codes.size(), 11);
    QCOMPARE(codes.first(), QStringLiteral("C01"));
    QCOMPARE(codes.count(QStringLiteral("C01")), 1);
    QCOMPARE(top->record(0).value(QStringLiteral("销售数量")).toDouble(), 13.0);
    QCOMPARE(top->record(0).value(QStringLiteral("单据实际销售金额")).toDouble(), 89.0);
    QVERIFY(codes.contains(QStringLiteral("C10")) && codes.contains(QStringLiteral("C12")));
    QVERIFY(!codes.contains(QStringLiteral("C11")));

    // Return quantities are −1 to −12, and ascending order puts C12's −12 first. With no ties,
    // exactly ten rows, C12..C03, remain, so C02 and C01 drop out.
    SalesStatistics returns(*shop.dm, SalesSummaryKind::CustomerReturns);
    std::unique_ptr<QSqlQueryModel> returned = returns.top(DateRange::allData(shop.dm->today()));
    const QStringList returners = fieldValues(*returned, QStringLiteral("编号"));
    QCOMPARE(returners.size(), 10);
    QCOMPARE(returners.first(), QStringLiteral("C12"));
    QVERIFY(!returners.contains(QStringLiteral("C02")));
}

// Both goods kinds rank and list within T2 only. The ranking puts CP3 first either way: amount 50
// against 20, or actual quantity 10 against 1. The plain list gives CP2 and then CP3.
void tst_SalesStatistics::rankingsFollowTheCategoryFilter()
{
    SalesShop shop;
    for (SalesSummaryKind kind : {SalesSummaryKind::Goods, SalesSummaryKind::GoodsActual}) {
        SalesStatistics goods(*shop.dm, kind);
        goods.setCategories(QSet<QString>{QStringLiteral("T2")});
        std::unique_ptr<QSqlQueryModel> top = goods.top(DateRange::allData(shop.dm->today()));
        QCOMPARE(fieldValues(*top, QStringLiteral("编号")),
                 (QStringList{QStringLiteral("CP3"), QStringLiteral("CP2")}));
        std::unique_ptr<QSqlQueryModel> rows = goods.list(DateRange::allData(shop.dm->today()));
        QCOMPARE(fieldValues(*rows, QStringLiteral("编号")),
                 (QStringList{QStringLiteral("CP2"), QStringLiteral("CP3")}));
        // std::nullopt clears the filter, so the next list spans all three goods again.
        goods.setCategories(std::nullopt);
        rows = goods.list(DateRange::allData(shop.dm->today()));
        QCOMPARE(readAll(*rows), 3);
    }
}

// A row holds the line kind and the code the lines are filtered by, which is empty for the All
// kinds. It also holds the March flag, the luishuihao of every row in order, and the quantity and
// amount footers.
void tst_SalesStatistics::linesBehindATotal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("amount");
    const auto K = [](SalesLineKind k) { return int(k); };
    // KH1's sales lines are D1's three and D2's one, never R1. The amount 20 + 20 + 50 + 10 = 100
    // is price × quantity, not the 99.5 received.
    QTest::newRow("customer, all") << K(SalesLineKind::CustomerSales) << QStringLiteral("KH1") << false
                                   << QStringList{QStringLiteral("D1"), QStringLiteral("D1"), QStringLiteral("D1"),
                                                  QStringLiteral("D2")}
                                   << 14.0 << 100.0;
    // KH2 has only April lines, so March yields no rows and zero footers.
    QTest::newRow("customer, March") << K(SalesLineKind::CustomerSales) << QStringLiteral("KH2") << true
                                     << QStringList{} << 0.0 << 0.0;
    QTest::newRow("staff, March") << K(SalesLineKind::StaffSales) << QStringLiteral("ZY2") << true
                                  << QStringList{QStringLiteral("D2")} << 1.0 << 10.0;
    // CP1 appears in D1, D2 and D3: 2 + 1 + 4 = 7 sold for 70, with R1 excluded.
    QTest::newRow("goods") << K(SalesLineKind::GoodsSales) << QStringLiteral("CP1") << false
                           << QStringList{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")} << 7.0
                           << 70.0;
    QTest::newRow("customer returns") << K(SalesLineKind::CustomerReturns) << QStringLiteral("KH1") << true
                                      << QStringList{QStringLiteral("R1")} << -3.0 << -30.0;
    // Here the amount footer is 279.5 = 90 × 3 + 9.5. That is D1's received amount once for each
    // of its three lines, plus D2's.
    QTest::newRow("all sales, March") << K(SalesLineKind::AllSales) << QString() << true
                                      << QStringList{QStringLiteral("D1"), QStringLiteral("D1"), QStringLiteral("D1"),
                                                     QStringLiteral("D2")}
                                      << 14.0 << 279.5;
    QTest::newRow("all returns") << K(SalesLineKind::AllReturns) << QString() << false
                                 << QStringList{QStringLiteral("R1")} << -3.0 << -30.0;
}

void tst_SalesStatistics::linesBehindATotal()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(bool, dated);
    QFETCH(QStringList, documents);
    QFETCH(double, quantity);
    QFETCH(double, amount);
    SalesShop shop;
    // The footer is looked up through this instance's texts().quantityField and amountField, and
    // footerValues takes the range rather than a model.
    SalesLines lines(*shop.dm, SalesLineKind(kind), code);
    const DateRange range = dated ? march() : DateRange::allData(shop.dm->today());
    std::unique_ptr<QSqlQueryModel> rows = lines.lines(range);
    QCOMPARE(fieldValues(*rows, QStringLiteral("luishuihao")), documents);
    const QVariantMap footer = lines.footerValues(range);
    QCOMPARE(footer.value(lines.texts().quantityField).toDouble(), quantity);
    QCOMPARE(footer.value(lines.texts().amountField).toDouble(), amount);
}

void tst_SalesStatistics::customerListOpensAllDatesWithItsOwnTemplate()
{
    SalesShop shop;
    SalesLines lines(*shop.dm, SalesLineKind::CustomerSales, QStringLiteral("KH1"));
    lines.setFromCustomerList(QStringLiteral("李明"));
    // Opening from the customer list changes the title, and report() then picks its own template
    // with the customer's name in Memo16.
    QCOMPARE(lines.title(), QStringLiteral("仅显示数量"));
    const ReportRequest request = lines.report(DateRange::allData(shop.dm->today()));
    QCOMPARE(request.templateName, QStringLiteral("kehu_xiaos_m_sl.rmf"));
    QCOMPARE(request.texts.value(QStringLiteral("Memo16")), QStringLiteral("李明"));
    // statusText joins the goods code, the name and empty fields, then the document number and the
    // remark it was given.
    QCOMPARE(lines.statusText(QStringLiteral("CP1"), QStringLiteral("D1"), QStringLiteral("赠品")),
             QStringLiteral("本产品为CP1,钢笔,,,,  单据流水号：D1 赠品"));
}

// QTEST_GUILESS_MAIN runs on a QCoreApplication, because these tests only query models.
QTEST_GUILESS_MAIN(tst_SalesStatistics)
#include "tst_salesstatistics.moc"
