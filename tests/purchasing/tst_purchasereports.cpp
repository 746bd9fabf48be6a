/*
 * Checks the print requests that the purchasing classes hand to the report layer, and renders two
 * of them to PDF to see what lands on the page. request() maps each Report value to the object and
 * call that builds its ReportRequest. The data-driven test uses it to compare template name,
 * title, staff restriction and the exact set of filled text objects for all ten reports. The
 * rendering tests copy the .rmf templates into the shop's home, wrap a query model in a GridModel
 * and pass it with the request to prepareReport. They then save a PDF and pull its text back with
 * the external pdftotext tool.
 */
#include "MovementFixture.h"
#include "data/GridModel.h"
#include "data/ListReport.h"
#include "purchasing/ActualPurchases.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/StockAlarms.h"
#include "purchasing/StockQuery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// The print-date expectations follow from this date, which prints as 打印日期：2024年3月31日.
const QDate kToday(2024, 3, 31);

enum class Report {
    Stock,
    Upper,
    Lower,
    PurchaseSummary,
    ReturnSummary,
    PurchaseLines,
    ReturnLines,
    PurchaseLineList,
    ReturnLineList,
    Actual
};

// Goods given straight to the goods-lines reports. The test expects its three empty fields to stay
// out of GoodsInfo, which then shows only code, name and the HB model.
const GoodsDescription kPencil{
    QStringLiteral("CP000001"), QStringLiteral("中华铅笔"), QStringLiteral("HB"), QString(), QString(), QString()};

// Each case builds a fresh object on dm. The goods-lines cases ignore range and describe kPencil,
// and the stock and alarm cases take no period at all.
ReportRequest request(const TDM_frm &dm, Report report, const DateRange &range)
{
    switch (report) {
    case Report::Stock:
        return StockQuery(dm).report();
    case Report::Upper:
        return StockAlarms(dm, StockAlarms::Limit::Upper).report();
    case Report::Lower:
        return StockAlarms(dm, StockAlarms::Limit::Lower).report();
    case Report::PurchaseSummary:
        return PurchaseLists(dm, MovementKind::Purchase).summaryReport(range);
    case Report::ReturnSummary:
        return PurchaseLists(dm, MovementKind::Return).summaryReport(range);
    case Report::PurchaseLines:
        return PurchaseLists(dm, MovementKind::Purchase).goodsLinesReport(kPencil);
    case Report::ReturnLines:
        return PurchaseLists(dm, MovementKind::Return).goodsLinesReport(kPencil);
    case Report::PurchaseLineList:
        return PurchaseLists(dm, MovementKind::Purchase).lineListReport(range);
    case Report::ReturnLineList:
        return PurchaseLists(dm, MovementKind::Return).lineListReport(range);
    case Report::Actual:
        return ActualPurchases(dm).report(range);
    }
    // Reached only for a value outside the enumerators.
    return ReportRequest(QString(), QString());
}

void installTemplates(const TestShop &shop)
{
    // mkpath comes first, as QFile::copy does not create the target directory; only files matching
    // *.rmf are copied.
    QDir().mkpath(shop.home() + QStringLiteral("/rm"));
    const QDir from(QStringLiteral(STATIONER_SOURCE_RESOURCES) + QStringLiteral("/rm"));
    for (const QString &name : from.entryList({QStringLiteral("*.rmf")}, QDir::Files))
        QFile::copy(from.filePath(name), shop.home() + QStringLiteral("/rm/") + name);
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // -layout keeps the page's columns on their lines, and "-" sends the text to standard output.
    // That output is read once the process ends or the 60-second wait runs out. If pdftotext
    // cannot start, the result is empty and the contains checks fail, printing the empty text.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}

// Registered so QTest::addColumn and QFETCH can carry Report and MovementKind values in the data
// tables.
Q_DECLARE_METATYPE(Report)
Q_DECLARE_METATYPE(MovementKind)

class tst_PurchaseReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyListPrintsItsTemplate_data();
    void everyListPrintsItsTemplate();
    void periodText();
    void stockReportHoldsTheListAndItsTotals();
    void linesOfOneGoodsSayWhichGoods_data();
    void linesOfOneGoodsSayWhichGoods();
};

void tst_PurchaseReports::everyListPrintsItsTemplate_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("rangeObject");   // empty: no period on the report

    QTest::newRow("stock") << Report::Stock << "kucun.rmf"
                           << "库存报表"
                           << "";
    // Titles are compared exactly, trailing spaces included, here and in the lower-alarm row.
    QTest::newRow("upper alarm") << Report::Upper << "top_list.rmf"
                                 << "上限库存预警 "
                                 << "";
    QTest::newRow("lower alarm") << Report::Lower << "bottom_list.rmf"
                                 << "下限库存预警   "
                                 << "";
    QTest::newRow("purchase summary") << Report::PurchaseSummary << "jinhuo_all.rmf"
                                      << "进货汇总报表"
                                      << "Memo14";
    QTest::newRow("return summary") << Report::ReturnSummary << "tuihuo_all.rmf"
                                    << "退货汇总报表"
                                    << "Memo14";
    QTest::newRow("purchase lines") << Report::PurchaseLines << "jinhuo_m.rmf"
                                    << "进货明细"
                                    << "";
    QTest::newRow("return lines") << Report::ReturnLines << "tuihuo_m.rmf"
                                  << "退货明细"
                                  << "";
    QTest::newRow("purchase line list") << Report::PurchaseLineList << "jinhuo_m_all.rmf"
                                        << "进货明细报表"
                                        << "Memo4";
    QTest::newRow("return line list") << Report::ReturnLineList << "tuihuo_m_all.rmf"
                                      << "退货明细报表"
                                      << "Memo4";
    QTest::newRow("actual purchases") << Report::Actual << "jinhuo_shiji.rmf"
                                      << "实际进货报表"
                                      << "Memo22";
}

void tst_PurchaseReports::everyListPrintsItsTemplate()
{
    QFETCH(Report, report);
    QFETCH(QString, templateName);
    QFETCH(QString, title);
    QFETCH(QString, rangeObject);

    MovementShop shop;
    shop.dm->setToday(kToday);
    shop.dm->UserUnitName = QStringLiteral("晨光文具店");
    // All data is requested, so every report with a period is expected to print (全部数据) in its
    // range object.
    const ReportRequest r = request(*shop.dm, report, DateRange::allData(kToday));
    QCOMPARE(r.templateName, templateName);
    QCOMPARE(r.title, title);
    // Each of the ten reports is expected to refuse ordinary staff.
    QVERIFY(r.refuseOrdinaryStaff);
    QCOMPARE(r.texts.value(QStringLiteral("Memo16")), QStringLiteral("晨光文具店"));
    QCOMPARE(r.texts.value(QStringLiteral("Memo17")), QStringLiteral("打印日期：2024年3月31日"));
    QStringList objects{QStringLiteral("Memo16"), QStringLiteral("Memo17")};
    if (!rangeObject.isEmpty()) {
        QCOMPARE(r.texts.value(rangeObject), QStringLiteral("(全部数据)"));
        objects << rangeObject;
    }
    // The alarm reports also repeat their title in Memo13.
    if (report == Report::Upper || report == Report::Lower) {
        QCOMPARE(r.texts.value(QStringLiteral("Memo13")), title);
        objects << QStringLiteral("Memo13");
    }
    if (report == Report::PurchaseLines || report == Report::ReturnLines) {
        QCOMPARE(r.texts.value(QStringLiteral("GoodsInfo")),
                 QStringLiteral("产品编号：CP000001　　产品名称：中华铅笔　　型号：HB"));
        objects << QStringLiteral("GoodsInfo");
    }
    // Both lists are sorted so the comparison ignores key order and still fails on any extra or
    // missing text object, not only on wrong values.
    objects.sort();
    QStringList filled = r.texts.keys();
    filled.sort();
    QCOMPARE(filled, objects);
    // The template is checked in the source resources, since this test only reads the request and
    // copies nothing.
    QVERIFY(QFile::exists(QStringLiteral(STATIONER_SOURCE_RESOURCES) + QStringLiteral("/rm/") + templateName));
}

void tst_PurchaseReports::periodText()
{
    MovementShop shop;
    const DateRange march = DateRange::between(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const ReportRequest r = PurchaseLists(*shop.dm, MovementKind::Purchase).lineListReport(march);
    const QString text = r.texts.value(QStringLiteral("Memo4"));
    // Only the shape is checked: a bounded range prints as (从…到…), unlike the fixed all-data text.
    QVERIFY2(text.startsWith(QStringLiteral("(从")) && text.contains(QStringLiteral("到"))
                 && text.endsWith(QLatin1Char(')')),
             qPrintable(text));
    QVERIFY(text != QStringLiteral("(全部数据)"));
}

void tst_PurchaseReports::stockReportHoldsTheListAndItsTotals()
{
    MovementShop shop;
    installTemplates(shop);
    shop.dm->setToday(kToday);
    shop.dm->UserUnitName = QStringLiteral("晨光文具店");
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("中华铅笔"), 120, 0.8);
    // The expected 114 is 120 + (-6) from the two goods' third arguments, and ￥96.00 equals 120 ×
    // 0.8 from the first goods.
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("中性笔"), -6, 1.2);

    StockQuery query(*shop.dm);
    // rows is declared before list, so it is destroyed after the GridModel that reads from it
    // through a plain pointer.
    std::unique_ptr<QSqlQueryModel> rows = query.open();
    GridModel list;
    list.setSourceModel(rows.get());
    list.setColumns(StockQuery::columns());
    // Footers come from the query's own totals here, while the goods-lines test has the GridModel
    // compute them.
    list.setFooterValues(StockQuery::footerValues(query.totals()));

    // An empty optional means no report could be prepared, and the test stops there.
    std::optional<ListReport> report = prepareReport(*shop.dm, &list, query.report());
    QVERIFY(report);
    const QString pdf = shop.home() + QStringLiteral("/kucun.pdf");
    QString error;
    // On failure, error holds the reason, which is shown in the test output.
    QVERIFY2(report->savePdf(pdf, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("库存报表"), QStringLiteral("晨光文具店"), QStringLiteral("打印日期：2024年3月31日"),
          QStringLiteral("中华铅笔"), QStringLiteral("中性笔"), QStringLiteral("￥96.00"), QStringLiteral("114")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
}

void tst_PurchaseReports::linesOfOneGoodsSayWhichGoods_data()
{
    QTest::addColumn<MovementKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("purchase lines") << MovementKind::Purchase << "进货明细";
    QTest::newRow("return lines") << MovementKind::Return << "退货明细";
}

void tst_PurchaseReports::linesOfOneGoodsSayWhichGoods()
{
    QFETCH(MovementKind, kind);
    QFETCH(QString, title);

    MovementShop shop;
    installTemplates(shop);
    shop.dm->setToday(kToday);
    shop.addGoods(QStringLiteral("CP000007"), QStringLiteral("得力订书机"), 10, 12);
    // guige is set directly in spinfo so the goods description carries a 规格 value, expected on the
    // page as 规格：24/6.
    shop.exec(QStringLiteral("update spinfo set guige = '24/6' where bianhao = 'CP000007'"));
    shop.addGoods(QStringLiteral("CP000008"), QStringLiteral("晨光中性笔"), 10, 1.5);
    // The movement type is chosen from kind, so the same three lines feed both the purchase and
    // the return rows.
    const QString leibei = kind == MovementKind::Purchase ? QStringLiteral("进货") : QStringLiteral("退货");
    shop.line(QStringLiteral("N1"), QStringLiteral("CP000007"), 5, 12, QStringLiteral("2024-03-02"), leibei);
    shop.line(QStringLiteral("N2"), QStringLiteral("CP000007"), 7, 12, QStringLiteral("2024-03-09"), leibei);
    // CP000008's line shares 2024-03-09 with N2, so the date alone does not prove the filter; its
    // name must stay off the page.
    shop.line(QStringLiteral("N3"), QStringLiteral("CP000008"), 9, 1.5, QStringLiteral("2024-03-09"), leibei);

    // What the detail screen prints: its grid of dates and quantities.
    const PurchaseLists lists(*shop.dm, kind);
    // Reads the description back for CP000007; an empty optional means it was not found.
    const std::optional<GoodsDescription> goods = lists.goods(QStringLiteral("CP000007"));
    QVERIFY(goods);
    // Only CP000007's lines are asked for, and they become the rows printed under its description.
    std::unique_ptr<QSqlQueryModel> rows = lists.goodsLines(goods->code, DateRange::allData(kToday));
    GridModel grid;
    grid.setSourceModel(rows.get());
    grid.setColumns(lists.goodsLineColumns());
    grid.computeFooters();

    std::optional<ListReport> report = prepareReport(*shop.dm, &grid, lists.goodsLinesReport(*goods));
    QVERIFY(report);
    const QString pdf = shop.home() + QStringLiteral("/lines.pdf");
    QString error;
    QVERIFY2(report->savePdf(pdf, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    for (const QString &expected : {title, QStringLiteral("产品编号：CP000007"), QStringLiteral("产品名称：得力订书机"),
                                    QStringLiteral("规格：24/6"), QStringLiteral("2024-03-09"), QStringLiteral("12")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    // The other goods' name must not appear, since the page holds the lines of one goods only.
    QVERIFY(!text.contains(QStringLiteral("晨光中性笔")));
}

// Pages are painted with fonts: a QGuiApplication, not a widgets one.
QTEST_MAIN(tst_PurchaseReports)
#include "tst_purchasereports.moc"
