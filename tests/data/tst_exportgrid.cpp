/*
 * Tests grid export: choosing a file through ScriptedDialogs, the extension rule, and what each of
 * five formats (text, CSV, HTML, RTF, XLSX) writes. SmallGrid supplies a GridModel over a
 * QStandardItemModel. Its column list hides the cost column and marks quantity and amount for red
 * negatives, so each format test can check that hidden columns stay out and that values are
 * written signed. Dialog tests drive ExportGrid by queuing file names and filter indexes on
 * ScriptedDialogs; an empty file queue stands for a cancelled dialog. Files are read back raw, and
 * XLSX parts are extracted with the external unzip tool.
 */
#include "ScriptedDialogs.h"
#include "data/ExportGrid.h"
#include "data/GridModel.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two goods with a hidden cost column, a negative amount, and texts that
// need quoting or escaping in the different formats.
struct SmallGrid
{
    // Five source columns and no rows to start with; add appends the rows.
    QStandardItemModel rows{0, 5};
    GridModel model;

    SmallGrid()
    {
        rows.setHorizontalHeaderLabels({"编号", "产品名称", "进价", "数量", "金额"});
        // The angle brackets in the name must be escaped in HTML and XML output.
        add({"CP000001", "铅笔 <HB>", 0.8, 12.0, 1234.5});
        // The comma and double quotes force CSV quoting, and the negative quantity and amount
        // check signed output.
        add({"CP000002", "本子, \"大号\"", 2.0, -2.0, -7.25});
        // rows is declared before model, so it is destroyed after the model that was given its
        // address.
        model.setSourceModel(&rows);
        // The cost column is hidden, so the visible output has four columns: code, name, quantity
        // and amount.
        model.setColumns({GridColumn("编号"), GridColumn("产品名称"), GridColumn("进价").money().hide(),
                          GridColumn("数量").negativesRed(), GridColumn("金额").money().negativesRed()});
    }

    void add(const QList<QVariant> &values)
    {
        QList<QStandardItem *> items;
        for (const QVariant &v : values) {
            auto *item = new QStandardItem;
            // Values are stored as QVariant doubles rather than text, so formatted and raw number
            // output start from real numbers.
            item->setData(v, Qt::EditRole);
            items << item;
        }
        rows.appendRow(items);
    }
};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so later startsWith and contains checks
    // fail instead of reading garbage.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray unzipEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    // The -p option makes unzip write the entry to standard output. If the tool is absent or runs
    // past 30 seconds, the result is empty, which the XLSX test reports as a missing first sheet.
    p.start("unzip", {"-p", zip, entry});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

QString rtfEscaped(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x80 ? QString(c) : QString("\\u%1?").arg(qint16(c.unicode()));
    return out;
}

}

class TestExportGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogOffersTheFiveTypesWithExcelFirst();
    void extensionRule_data();
    void extensionRule();
    void cancelWritesNothing();
    void emptyListAsksNothing();
    void textFile();
    void csvFile();
    void htmlFile();
    void rtfFile();
    void xlsxFile();
    void failedWriteIsShownAndLeavesNoFile();
    void chosenTypeWritesThatFormat();
};

void TestExportGrid::dialogOffersTheFiveTypesWithExcelFirst()
{
    SmallGrid grid;
    ScriptedDialogs dialogs;
    // No file is queued, so the dialog counts as cancelled and the path comes back empty. The call
    // still records which filters were offered.
    QCOMPARE(ExportGrid(dialogs, grid.model), QString());
    QCOMPARE(dialogs.offeredFilters,
             (QStringList{"文本文件(*.TXT)", "网页文件(*HTM)", "WORD 文件(*.RTF)", "EXCEL 文件(*.XLSX)",
                          "CSV 文件(*.CSV)"}));
    // Index 3, the Excel entry, is preselected as the default type.
    QCOMPARE(dialogs.presetFilter, 3);
    // Without a name argument, the suggested file name is a fixed default; a third argument
    // replaces it.
    QCOMPARE(dialogs.suggested, QString("新文件"));
    ExportGrid(dialogs, grid.model, "客户消费明细");
    QCOMPARE(dialogs.suggested, QString("客户消费明细"));
}

void TestExportGrid::extensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    // The type's extension is added unless the name already ends with it, in any letter case. A
    // different extension is kept and the new one is added after it, so list.xls saved as Excel
    // becomes list.xls.xlsx. reportcsv has no dot before csv, so it still gets .csv.
    QTest::newRow("excel appended") << "list" << 3 << "list.xlsx";
    QTest::newRow("excel upper case kept") << "list.XLSX" << 3 << "list.XLSX";
    QTest::newRow("other extension kept, csv added") << "list.txt" << 4 << "list.txt.csv";
    QTest::newRow("text") << "list" << 0 << "list.txt";
    QTest::newRow("web page") << "list" << 1 << "list.htm";
    QTest::newRow("rtf mixed case kept") << "list.Rtf" << 2 << "list.Rtf";
    QTest::newRow("old excel name gets xlsx") << "list.xls" << 3 << "list.xls.xlsx";
    QTest::newRow("ending without dot") << "reportcsv" << 4 << "reportcsv.csv";
}

void TestExportGrid::extensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(int, type);
    QFETCH(QString, written);
    // fileTypeAt maps the dialog's filter index to a type, in the order the dialog offers the
    // types.
    QCOMPARE(GridExport::withExtension(chosen, GridExport::fileTypeAt(type)), written);

    // And through the dialog, on disk.
    QTemporaryDir dir;
    SmallGrid grid;
    ScriptedDialogs dialogs;
    dialogs.files.enqueue(dir.filePath(chosen));
    dialogs.filterChoices.enqueue(type);
    QCOMPARE(ExportGrid(dialogs, grid.model), dir.filePath(written));
    // Exactly one file, named by the rule, ends up in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
}

void TestExportGrid::cancelWritesNothing()
{
    QTemporaryDir dir;
    SmallGrid grid;
    ScriptedDialogs dialogs;   // no file queued: the dialog is cancelled
    QCOMPARE(ExportGrid(dialogs, grid.model), QString());
    // Hidden files are included, so a leftover temporary file would also fail the check.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(dialogs.shown.size(), 1);   // only the save dialog
}

void TestExportGrid::emptyListAsksNothing()
{
    QTemporaryDir dir;
    SmallGrid grid;
    grid.rows.removeRows(0, grid.rows.rowCount());
    ScriptedDialogs dialogs;
    dialogs.files.enqueue(dir.filePath("list"));
    QCOMPARE(ExportGrid(dialogs, grid.model), QString());
    // With no rows, the export returns before showing any dialog, even though a file name is
    // queued.
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestExportGrid::textFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    const QString path = dir.filePath("list.txt");
    // Calls write directly, without the dialog; visibleColumns gives the column list without the
    // hidden cost column.
    QVERIFY(GridExport::write(path, GridExport::FileType::Text, grid.model, GridExport::visibleColumns(grid.model)));
    const QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
    QCOMPARE(lines.value(0), QString("编号\t产品名称\t数量\t金额"));
    // Text output is tab-separated and uses the screen formatting: a whole quantity without
    // decimals, and money with ￥ and thousands grouping. Commas and quotes are not quoted.
    QCOMPARE(lines.value(1), QString("CP000001\t铅笔 <HB>\t12\t￥1,234.50"));
    // Signed, as stored: the red absolute value is a screen matter.
    QCOMPARE(lines.value(2), QString("CP000002\t本子, \"大号\"\t-2\t-￥7.25"));
}

void TestExportGrid::csvFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    // A third row whose name begins with =, to check how CSV output treats a formula-like text.
    grid.add({"CP000003", "=HYPERLINK(\"x\")", 1.0, 1.0, 1.0});
    const QString path = dir.filePath("list.csv");
    QVERIFY(GridExport::write(path, GridExport::FileType::Csv, grid.model, GridExport::visibleColumns(grid.model)));
    const QByteArray bytes = readFile(path);
    // The file starts with the UTF-8 byte order mark, and lines end in CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    QCOMPARE(lines.value(0), QString("编号,产品名称,数量,金额"));
    // CSV writes the raw number 1234.5, not the money text shown on screen.
    QCOMPARE(lines.value(1), QString("CP000001,铅笔 <HB>,12,1234.5"));
    // The field contains a comma, so it is wrapped in quotes, and each inner quote is doubled.
    QCOMPARE(lines.value(2), QString("CP000002,\"本子, \"\"大号\"\"\",-2,-7.25"));
    // A text a spreadsheet would run as a formula stays text.
    QCOMPARE(lines.value(3), QString("CP000003,\"'=HYPERLINK(\"\"x\"\")\",1,1"));
}

void TestExportGrid::htmlFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    const QString path = dir.filePath("list.htm");
    QVERIFY(GridExport::write(path, GridExport::FileType::Html, grid.model, GridExport::visibleColumns(grid.model)));
    const QString html = QString::fromUtf8(readFile(path));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("<tr><th>编号</th><th>产品名称</th><th>数量</th><th>金额</th></tr>"));
    // Numeric cells carry class "n"; text cells have no class.
    QVERIFY(html.contains("<tr><td>CP000001</td><td>铅笔 &lt;HB&gt;</td><td class=\"n\">12</td>"
                          "<td class=\"n\">￥1,234.50</td></tr>"));
    // Double quotes are escaped as &quot; in cell text.
    QVERIFY(html.contains("<td>本子, &quot;大号&quot;</td>"));
    QVERIFY(!html.contains("进价"));
}

void TestExportGrid::rtfFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    const QString path = dir.filePath("list.rtf");
    QVERIFY(GridExport::write(path, GridExport::FileType::Rtf, grid.model, GridExport::visibleColumns(grid.model)));
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("{\\rtf1"));
    QVERIFY(bytes.trimmed().endsWith("}"));
    // Only ASCII in the file; every Chinese character as \uN?.
    for (char c : bytes)
        QVERIFY(uchar(c) < 0x80);
    const QString rtf = QString::fromLatin1(bytes);
    QVERIFY(rtf.contains(rtfEscaped("产品名称")));
    QVERIFY(rtf.contains(rtfEscaped("铅笔 <HB>")));
    QVERIFY(rtf.contains(rtfEscaped("-￥7.25")));
    // Three \row marks: the header row and the two goods rows.
    QCOMPARE(rtf.count("\\row"), 3);
    // Braces are balanced: the document opens in a word processor.
    int depth = 0;
    // Skips the character after each backslash, so escaped braces and control words are not
    // counted. The depth may never fall below zero and must end at zero.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\\') {
            ++i;
            continue;
        }
        depth += bytes.at(i) == '{' ? 1 : bytes.at(i) == '}' ? -1 : 0;
        QVERIFY(depth >= 0);
    }
    QCOMPARE(depth, 0);
}

void TestExportGrid::xlsxFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    const QString path = dir.filePath("list.xlsx");
    QString error;
    QVERIFY2(
        GridExport::write(path, GridExport::FileType::Xlsx, grid.model, GridExport::visibleColumns(grid.model), &error),
        qPrintable(error));
    const QString sheet = QString::fromUtf8(unzipEntry(path, "xl/worksheets/sheet1.xml"));
    QVERIFY2(!sheet.isEmpty(), "the workbook has a first sheet");
    // Cell references are a column letter plus a 1-based row. Header texts sit in row 1 as inline
    // strings with style 1.
    QVERIFY(sheet.contains("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>编号</t></is></c>"));
    QVERIFY(sheet.contains("<c r=\"B2\" t=\"inlineStr\"><is><t>铅笔 &lt;HB&gt;</t></is></c>"));
    // Numbers are numbers, signed; the money column carries its format.
    QVERIFY(sheet.contains("<c r=\"C2\"><v>12</v></c>"));
    // The money style index is not fixed, so a pattern matches it. D3 is the amount of the second
    // goods row, written signed.
    QRegularExpression money("<c r=\"D3\" s=\"(\\d+)\"><v>-7.25</v></c>");
    QVERIFY2(money.match(sheet).hasMatch(), qPrintable(sheet));
    QVERIFY(!sheet.contains("进价"));
    // Only four visible columns are written, so no cell reference starts with E.
    QVERIFY(!sheet.contains("<c r=\"E"));
    const QString styles = QString::fromUtf8(unzipEntry(path, "xl/styles.xml"));
    // The money number format is stored in styles.xml, with the quotes around ￥ escaped as XML
    // entities.
    QVERIFY(styles.contains("formatCode=\"&quot;￥&quot;#,##0.00\""));
    // Nothing left behind beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xlsx"});
}

void TestExportGrid::failedWriteIsShownAndLeavesNoFile()
{
    QTemporaryDir dir;
    SmallGrid grid;
    // Tries text, Excel and CSV in turn, each against a directory that does not exist, so the file
    // cannot be created.
    for (int type : {0, 3, 4}) {
        ScriptedDialogs dialogs;
        dialogs.files.enqueue(dir.filePath("missing/list"));
        dialogs.filterChoices.enqueue(type);
        QCOMPARE(ExportGrid(dialogs, grid.model), QString());
        // The last dialog recorded must be an error carrying the export-failure text.
        QVERIFY(dialogs.last().startsWith("error||导出文件时出错："));
    }
    // Hidden files are included, so no partial or temporary file may remain from any of the three
    // attempts.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void TestExportGrid::chosenTypeWritesThatFormat()
{
    QTemporaryDir dir;
    SmallGrid grid;
    ScriptedDialogs dialogs;
    dialogs.files.enqueue(dir.filePath("goods"));
    // No filter is queued, so the preset Excel type is used. An XLSX file is a zip archive, and
    // zip archives start with "PK".
    const QString xlsx = ExportGrid(dialogs, grid.model);   // the preset type
    QVERIFY(readFile(xlsx).startsWith("PK"));
    dialogs.files.enqueue(dir.filePath("goods"));
    // Filter 1 selects the web page type. The same base name gives a different file because the
    // extension differs.
    dialogs.filterChoices.enqueue(1);
    const QString htm = ExportGrid(dialogs, grid.model);
    QVERIFY(readFile(htm).startsWith("<!DOCTYPE html>"));
}

QTEST_GUILESS_MAIN(TestExportGrid)
#include "tst_exportgrid.moc"
