/*
 * Checks that report templates reject every out-of-range number with a message that starts with
 * the entry's path, accept each bound itself, and still print in bounded time when all bounds are
 * reached at once. Every case builds its JSON with templateWith and hands it to
 * ReportTemplate::parse. Only the last case goes further: it feeds the parsed template, a
 * GridModel over a QStandardItemModel and a QPdfWriter into ListReport and counts the pages
 * rendered.
 */
#include "data/GridModel.h"
#include "data/ListReport.h"
#include "data/ReportTemplate.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Wraps the given entries in a top-level object after the format entry, so each case states only
// what it tests: for example, "font": {"size": 200} becomes {"format": "stationer-report", "font":
// {"size": 200}}.
QByteArray templateWith(const QByteArray &entries)
{
    return "{\"format\": \"stationer-report\", " + entries + "}";
}

}

// Every number a template holds is bounded: an owner's typing error (or a
// hostile file) must end in a message naming the entry, never in a float
// converted out of range, a giant font or a page that never ends.
class tst_ReportTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberOutOfRangeNamesTheEntry_data();
    void numberOutOfRangeNamesTheEntry();
    void boundsThemselvesAreAccepted_data();
    void boundsThemselvesAreAccepted();
    void largestAcceptedValuesStillPrint();
};

void tst_ReportTemplate::numberOutOfRangeNamesTheEntry_data()
{
    // The template fragment to parse, and the dotted path that the error message must begin with.
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("entry");

    // Found by the template fuzzer: converted to int out of range.
    QTest::newRow("huge maxLines") << QByteArray(R"("table": {"maxLines": 1e10})") << "table.maxLines";
    // maxLines must be a whole JSON number from 1 to 100: zero, a negative, a fraction and a
    // quoted number each fail on their own.
    QTest::newRow("maxLines 0") << QByteArray(R"("table": {"maxLines": 0})") << "table.maxLines";
    QTest::newRow("maxLines negative") << QByteArray(R"("table": {"maxLines": -2})") << "table.maxLines";
    QTest::newRow("maxLines fraction") << QByteArray(R"("table": {"maxLines": 2.5})") << "table.maxLines";
    QTest::newRow("maxLines as text") << QByteArray(R"("table": {"maxLines": "3"})") << "table.maxLines";
    QTest::newRow("padding") << QByteArray(R"("table": {"padding": 21})") << "table.padding";
    // A column is addressed by its name exactly as written in the template, so the path carries
    // that name unchanged.
    QTest::newRow("column width") << QByteArray(R"("table": {"columns": {"名称": {"width": 1e300}}})")
                                  << "table.columns.名称.width";
    QTest::newRow("report font size") << QByteArray(R"("font": {"size": 1e9})") << "font.size";
    QTest::newRow("object font size") << QByteArray(R"("header": {"objects": [{"font": {"size": 201}}]})")
                                      << "header.objects[0].font.size";
    QTest::newRow("font size negative") << QByteArray(R"("summary": {"objects": [{"font": {"size": -9}}]})")
                                        << "summary.objects[0].font.size";
    QTest::newRow("band height") << QByteArray(R"("pageFooter": {"height": 1e308})") << "pageFooter.height";
    QTest::newRow("object x") << QByteArray(R"("header": {"objects": [{"x": 501}]})") << "header.objects[0].x";
    // The index in the path is the object's position in the array: the empty first object passes,
    // so the failure is reported at [1].
    QTest::newRow("object y") << QByteArray(R"("header": {"objects": [{}, {"y": 9e99}]})") << "header.objects[1].y";
    QTest::newRow("object width") << QByteArray(R"("summary": {"objects": [{"width": 1000}]})")
                                  << "summary.objects[0].width";
    QTest::newRow("object height") << QByteArray(R"("summary": {"objects": [{"height": 600}]})")
                                   << "summary.objects[0].height";
    // Margins take exactly four numbers, each at least zero and bounded: -1, 1e12 and a
    // three-element list all fail.
    QTest::newRow("negative margin") << QByteArray(R"("page": {"margins": [12, -1, 12, 12]})") << "page.margins";
    QTest::newRow("huge margin") << QByteArray(R"("page": {"margins": [12, 12, 1e12, 12]})") << "page.margins";
    QTest::newRow("three margins") << QByteArray(R"("page": {"margins": [12, 12, 12]})") << "page.margins";
    // The same margins pass or fail depending on which side of A5 they span: in portrait, 70 + 70
    // across the short side leaves too little, and in landscape the same happens to the height
    // with [10, 70, 10, 70].
    QTest::newRow("margins cover the width")
        << QByteArray(R"("page": {"size": "A5", "margins": [70, 10, 70, 10]})") << "page.margins";
    QTest::newRow("margins cover the height in landscape")
        << QByteArray(R"("page": {"size": "A5", "orientation": "landscape", "margins": [10, 70, 10, 70]})")
        << "page.margins";
}

void tst_ReportTemplate::numberOutOfRangeNamesTheEntry()
{
    QFETCH(QByteArray, entries);
    QFETCH(QString, entry);
    QString error;
    QVERIFY(!ReportTemplate::parse(templateWith(entries), &error));
    // The path must be followed at once by the full-width colon; QVERIFY2 prints the whole message
    // if it is not.
    QVERIFY2(error.startsWith(entry + "："), qPrintable(error));
}

void tst_ReportTemplate::boundsThemselvesAreAccepted_data()
{
    QTest::addColumn<QByteArray>("entries");

    // Each bound is inclusive: maxLines 1 and 100, padding 20, font size 200, and positions and
    // sizes of 500 must all parse.
    QTest::newRow("maxLines 1 and width 500")
        << QByteArray(R"("table": {"maxLines": 1, "columns": {"a": {"width": 500}}})");
    QTest::newRow("maxLines 100, padding 20") << QByteArray(R"("table": {"maxLines": 100, "padding": 20})");
    QTest::newRow("font 200, object at 500") << QByteArray(
        R"("font": {"size": 200}, "header": {"height": 500, "objects": [{"x": 500, "y": 500, "width": 500, "height": 500}]})");
    // Counterpart to the rejected portrait case: across the long side of A5, the 70 + 70 margins
    // leave enough width.
    QTest::newRow("landscape A5 leaves room the portrait one does not")
        << QByteArray(R"("page": {"size": "A5", "orientation": "landscape", "margins": [70, 10, 70, 10]})");
    QTest::newRow("margins 100 on A3") << QByteArray(R"("page": {"size": "A3", "margins": [100, 100, 100, 100]})");
}

void tst_ReportTemplate::boundsThemselvesAreAccepted()
{
    QFETCH(QByteArray, entries);
    QString error;
    // The error text is shown only if parsing fails.
    QVERIFY2(ReportTemplate::parse(templateWith(entries), &error), qPrintable(error));
}

void tst_ReportTemplate::largestAcceptedValuesStillPrint()
{
    // Everything at its bound at once: bands taller than the page, a cell
    // wrapping to 100 lines of a 200 point font. Printing must still end.
    const QByteArray json = templateWith(R"(
        "page": {"size": "A5", "margins": [100, 100, 0, 0]},
        "font": {"size": 200},
        "header": {"height": 500, "everyPage": true, "objects": [{"text": "[Title]", "x": 500, "y": 500, "frame": true, "wrap": true}]},
        "summary": {"objects": [{"text": "合计", "height": 500, "font": {"size": 200}}]},
        "pageFooter": {"height": 500, "objects": [{"text": "[Page]/[Pages]", "width": 500, "height": 500}]},
        "table": {"maxLines": 100, "padding": 20, "columns": {"名称": {"width": 500}, "编号": {"width": 0}}})");
    QString error;
    const std::optional<ReportTemplate> t = ReportTemplate::parse(json, &error);
    QVERIFY2(t, qPrintable(error));

    // Each name is the five-character string repeated 40 times, 200 characters, so at a 200 point
    // font in a 500-wide column every row wraps to the line limit.
    QStandardItemModel source(0, 2);
    source.setHorizontalHeaderLabels({"编号", "名称"});
    for (int i = 0; i < 4; ++i)
        source.appendRow(
            {new QStandardItem(QString::number(i)), new QStandardItem(QString("很长的名字").repeated(40))});
    GridModel rows;
    rows.setSourceModel(&source);
    // Columns are picked by header label in an order different from the source's, and the footer
    // gives the summary band content to lay out.
    rows.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("名称").count()});

    ListReport report(*t, "库存报表", &rows);
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    // The writer takes the page size and margins from the template before painting, so rendering
    // and PDF pages agree.
    writer.setPageLayout(report.pageLayout());
    writer.setResolution(300);
    // render paints into the writer and returns the number of pages it produced.
    const int pages = report.render(writer);
    QVERIFY(pages >= 4);   // one oversized row per page at least, then the summary
    // An upper bound on pages proves the loop ends instead of adding pages for bands that can
    // never fit.
    QVERIFY(pages < 50);
}

// Pages are painted with fonts: a QGuiApplication, not a widgets one.
QTEST_MAIN(tst_ReportTemplate)
#include "tst_reporttemplate.moc"
