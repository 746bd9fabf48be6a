/*
 * Tests printed list and document reports. prepareReport combines a ReportRequest, a template from
 * the shop's rm folder and a GridModel into a report saved as PDF, and the PDF is checked with the
 * external pdftotext and pdfinfo tools. installTemplates copies the shipped .rmf files into that
 * folder, so tests that print a shipped template call it first, while tests that write their own
 * file into rm/ skip it. GoodsList gives a goods grid with a footer label, a count, a money sum
 * and a hidden cost column. The tests also cover refusal by role, error texts for missing or
 * malformed templates, the named objects each shipped template must define, pagination, column
 * bands, and column settings from a template.
 */
#include "TestShop.h"
#include "data/GridModel.h"
#include "data/ListReport.h"
#include "data/RoleRule.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardItemModel>
#include <QtTest>

namespace {

QString shippedTemplateDir()
{
    // The macro must expand to a string literal, because QStringLiteral accepts only literals.
    // Shipped templates are read from its rm subfolder.
    return QStringLiteral(STATIONER_SOURCE_RESOURCES) + QStringLiteral("/rm");
}

// The shop's rm/ folder holds the shipped templates, as after the first start.
void installTemplates(const TestShop &shop)
{
    QDir().mkpath(shop.home() + "/rm");
    const QDir from(shippedTemplateDir());
    for (const QString &name : from.entryList({"*.rmf"}, QDir::Files))
        QFile::copy(from.filePath(name), shop.home() + "/rm/" + name);
}

QString pdfText(const QString &pdf, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << "-layout";
    args << pdf << "-";
    p.start("pdftotext", args);
    // Waits up to 60 seconds; if the tool is absent or fails, the text is empty and the content
    // checks fail.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re("Pages:\\s+(\\d+)");
    // toInt of an empty capture is 0, so a missing tool or unreadable file gives 0 pages.
    return re.match(info).captured(1).toInt();
}

struct GoodsList
{
    QStandardItemModel rows{0, 6};
    GridModel model;

    explicit GoodsList(int count = 3)
    {
        rows.setHorizontalHeaderLabels({"编号", "产品名称", "条形码", "计量单位", "参考销售价格", "进价"});
        for (int i = 1; i <= count; ++i)
            add({QString("CP%1").arg(i, 6, 10, QChar('0')), QString("钢笔%1号").arg(i),
                 QString("69012345%1").arg(i, 5, 10, QChar('0')), "支", 12.5 * i, 8.0});
        model.setSourceModel(&rows);
        // The cost column is hidden, so the printed footer shows the label, the row count and the
        // price sum only.
        model.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("产品名称").count(),
                          GridColumn("条形码"), GridColumn("计量单位"), GridColumn("参考销售价格").money().sum(),
                          GridColumn("进价").money().hide()});
    }

    void add(const QList<QVariant> &values)
    {
        QList<QStandardItem *> items;
        for (const QVariant &v : values) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        rows.appendRow(items);
    }
};

// Names each shipped template must carry: the objects its screens fill.
const QHash<QString, QStringList> &namedObjects()
{
    // Only the templates listed here are loaded and printed by shippedTemplates.
    static const QHash<QString, QStringList> names = {
        {"chanpin_list", {"Memo16", "Memo17"}},
        {"kh_list", {"Memo4", "Memo9"}},
        {"zy_list", {"Memo16", "Memo17"}},
        {"kucun", {"Memo16", "Memo17"}},
        {"top_list", {"Memo16", "Memo13", "Memo17"}},
        {"bottom_list", {"Memo16", "Memo13", "Memo17"}},
        {"jinhuo_all", {"Memo16", "Memo17", "Memo14"}},
        {"tuihuo_all", {"Memo16", "Memo17", "Memo14"}},
        {"jinhuo_m", {"Memo16", "Memo17", "GoodsInfo"}},
        {"tuihuo_m", {"Memo16", "Memo17", "GoodsInfo"}},
        {"jinhuo_m_all", {"Memo16", "Memo17", "Memo4"}},
        {"tuihuo_m_all", {"Memo16", "Memo17", "Memo4"}},
        {"jinhuo_shiji", {"Memo16", "Memo17", "Memo22"}},
        {"kh_tuihuo_m", {"Memo16", "Memo14", "Memo17"}},
        {"kh_tuihuo_m_dj",
         {"Memo30", "Memo13", "Memo15", "Memo26", "Memo28", "Memo24", "Memo14", "Memo12", "Memo16", "Memo17", "Memo18",
          "Memo19", "Memo20", "Memo21"}},
        {"xfgl", {"Memo16", "Memo14", "Memo17"}},
        {"xf_mxn", {"Memo10", "Memo6", "Memo4", "Memo45"}},
        {"xf_shiji", {"Memo16", "Memo14", "Memo17"}},
        {"kehu_zijin", {"Memo4", "Memo9"}},
        {"kehu_zijin_wanglai", {"Memo16", "Memo3", "Memo17"}},
        {"tuixianjin_m", {"Memo16", "Memo3", "Memo17"}},
        {"gongshi_sz_z_m", {"Memo16", "Memo14", "Memo17", "Memo13"}},
        {"gongshi_sz_s_m", {"Memo16", "Memo14", "Memo17"}},
        {"tj_kh_xiaos", {"Memo16", "Memo14", "Memo17"}},
        {"tj_zhiyuan", {"Memo16", "Memo14", "Memo17"}},
        {"tj_chanpin", {"Memo16", "Memo22", "Memo17"}},
        {"chanpin_shiji_xiaos", {"Memo16", "Memo14", "Memo17"}},
        {"tj_kh_tuihuo", {"Memo16", "Memo14", "Memo17"}},
        {"xiaofei_m_all", {"Memo16", "Memo22", "Memo17"}},
        {"xiaofeituihuo_m_all", {"Memo16", "Memo22", "Memo17"}},
        {"kehu_xiaos_m", {"Memo16", "Memo17"}},
        {"kehu_xiaos_m_sl", {"Memo16", "Memo17"}},
        {"zhiyuan_xiaos_m", {"Memo16", "Memo17"}},
        {"chanpin_xiaos_m", {"Memo16", "Memo17"}},
        {"kehu_tuihuo_m", {"Memo16", "Memo17"}},
        {"baobiao", {"Memo16", "Memo22", "Memo17"}},
    };
    return names;
}

}

class tst_ListReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printedListHasTitleShopDateAndRows();
    void missingTemplateIsReported();
    void ordinaryStaffIsRefused();
    void brokenTemplateIsReported_data();
    void brokenTemplateIsReported();
    void shippedTemplates_data();
    void shippedTemplates();
    void longListRunsOverPagesWithTitlesOnEach();
    void rangeAndBandsArePrinted();
    void documentTemplatesFillNamedFields();
    void templateColumnSettingsApply();
    void longNameWrapsAndLeavesTheCodesWhole_data();
    void longNameWrapsAndLeavesTheCodesWhole();
};

void tst_ListReport::printedListHasTitleShopDateAndRows()
{
    TestShop shop;
    installTemplates(shop);
    shop.dm->UserUnitName = "晨光文具店";
    // Fixes the date that printDate writes into Memo17, so the expected text is the same on every
    // run.
    shop.dm->setToday(QDate(2008, 3, 5));
    GoodsList goods;
    auto report = prepareReport(
        *shop.dm, &goods.model,
        ReportRequest("chanpin_list.rmf", "产品资料").company(*shop.dm, "Memo16").printDate(*shop.dm, "Memo17"));
    QVERIFY(report);
    // A successful preparation shows no dialog.
    QVERIFY(shop.dialogs.shown.isEmpty());
    const QString pdf = shop.home() + "/goods.pdf";
    QString error;
    QVERIFY2(report->savePdf(pdf, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("产品资料"), qPrintable(text));
    QVERIFY(text.contains("晨光文具店"));
    QVERIFY(text.contains("打印日期：2008年3月5日"));
    for (const QString cell : {"编号", "产品名称", "参考销售价格", "CP000001", "钢笔1号", "6901234500001", "￥12.50",
                               "CP000003", "钢笔3号", "￥37.50"})
        QVERIFY2(text.contains(cell), qPrintable(cell));
    // The footer row: label, count, sum; the hidden column stays off paper.
    QVERIFY(text.contains("合计："));
    QVERIFY(text.contains("￥75.00"));
    QVERIFY(!text.contains("进价"));
    QVERIFY(!text.contains("￥8.00"));
    // Three rows fit on a single page.
    QCOMPARE(pdfPages(pdf), 1);
}

void tst_ListReport::missingTemplateIsReported()
{
    TestShop shop;   // rm/ is empty
    GoodsList goods;
    // allowOrdinaryStaff is set, so the role check cannot be the reason the call fails.
    QVERIFY(!prepareReport(*shop.dm, &goods.model, ReportRequest("xf_mxn.rmf", "销售单").allowOrdinaryStaff()));
    // The message shows the missing path with native separators.
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{"没有找到报表文件 " + QDir::toNativeSeparators(shop.home() + "/rm/xf_mxn.rmf")});
}

void tst_ListReport::ordinaryStaffIsRefused()
{
    TestShop shop;
    installTemplates(shop);
    GoodsList goods;
    // This role is refused unless the request allows ordinary staff; RoleRule reports the same
    // refusal.
    shop.dm->CurrentUserRole = "普通职员";
    QVERIFY(!prepareReport(*shop.dm, &goods.model, ReportRequest("kucun.rmf", "库存报表")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"您的权限不够，不能操作此项！"});
    QVERIFY(!RoleRule::allowedBeyondOrdinaryStaff(*shop.dm));

    // The document print of the sales view is open to everyone.
    shop.dialogs.shown.clear();
    QVERIFY(prepareReport(*shop.dm, &goods.model, ReportRequest("xf_mxn.rmf", "销售单").allowOrdinaryStaff()));
    QVERIFY(shop.dialogs.shown.isEmpty());

    // The other roles, including an empty role, may print the same report, and none of them sees a
    // dialog.
    for (const QString role : {"管理人员", "系统管理员", ""}) {
        shop.dm->CurrentUserRole = role;
        QVERIFY(prepareReport(*shop.dm, &goods.model, ReportRequest("kucun.rmf", "库存报表")));
    }
    QVERIFY(shop.dialogs.shown.isEmpty());
}

void tst_ListReport::brokenTemplateIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not json") << QByteArray("{\n  \"format\": \"stationer-report\",\n  \"page\": {,}\n}") << "第 3 行";
    QTest::newRow("another format") << QByteArray("{\"format\": \"other\"}") << "format";
    QTest::newRow("bad orientation") << QByteArray(
        "{\"format\": \"stationer-report\", \"page\": {\"orientation\": \"sideways\"}}")
                                     << "page.orientation";
    QTest::newRow("negative position") << QByteArray(
        "{\"format\": \"stationer-report\", \"header\": {\"objects\": [{\"name\": \"Memo16\", \"x\": -3}]}}")
                                       << "header.objects[0].x";
    QTest::newRow("bad vertical alignment") << QByteArray(
        "{\"format\": \"stationer-report\", \"summary\": {\"objects\": [{\"text\": \"a\", \"valign\": \"middle\"}]}}")
                                            << "summary.objects[0].valign";
    QTest::newRow("maxLines beyond any page")
        << QByteArray("{\"format\": \"stationer-report\", \"table\": {\"maxLines\": 1e10}}") << "table.maxLines";
}

void tst_ListReport::brokenTemplateIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    TestShop shop;
    // No shipped templates are installed, so the broken file is the only one in rm/.
    QDir().mkpath(shop.home() + "/rm");
    QFile f(shop.home() + "/rm/kucun.rmf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    GoodsList goods;
    QVERIFY(!prepareReport(*shop.dm, &goods.model, ReportRequest("kucun.rmf", "库存报表")));
    // Exactly one dialog is shown, an error naming the file and containing the reason.
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QVERIFY(shop.dialogs.last().startsWith("error||报表文件有错误 " + shop.home() + "/rm/kucun.rmf"));
    QVERIFY2(shop.dialogs.last().contains(reason), qPrintable(shop.dialogs.last()));
}

void tst_ListReport::shippedTemplates_data()
{
    QTest::addColumn<QString>("name");
    QStringList names = namedObjects().keys();
    // Sorting makes the row order independent of QHash iteration order.
    names.sort();
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << n;
}

void tst_ListReport::shippedTemplates()
{
    QFETCH(QString, name);
    QString error;
    // Loads straight from the source tree and checks that each named object exists before
    // printing.
    const auto t = ReportTemplate::load(shippedTemplateDir() + "/" + name + ".rmf", &error);
    QVERIFY2(t, qPrintable(error));
    for (const QString &object : namedObjects().value(name))
        QVERIFY2(t->object(object), qPrintable(object));
    // Each prints: a list report over a small list, a document one over its fields.
    TestShop shop;
    installTemplates(shop);
    GoodsList goods;
    // The template name is used as the title, and GoodsList serves document templates too.
    auto report = prepareReport(*shop.dm, &goods.model, ReportRequest(name + ".rmf", name));
    QVERIFY(report);
    // Short marks, so that the narrowest box shows them whole.
    const auto mark = [](const QString &object) { return "#" + object.mid(4) + "#"; };
    for (const QString &object : namedObjects().value(name))
        report->setText(object, mark(object));
    const QString pdf = shop.home() + "/" + name + ".pdf";
    QVERIFY(report->savePdf(pdf));
    // Reading-order text is used here, so a mark is not split by how the columns are placed on the
    // page.
    const QString text = pdfText(pdf, false);
    for (const QString &object : namedObjects().value(name))
        QVERIFY2(text.contains(mark(object)), qPrintable(object));
}

void tst_ListReport::longListRunsOverPagesWithTitlesOnEach()
{
    TestShop shop;
    installTemplates(shop);
    // 150 rows, enough for at least three pages.
    GoodsList goods(150);
    auto report = prepareReport(*shop.dm, &goods.model, ReportRequest("kucun.rmf", "库存报表"));
    QVERIFY(report);
    const QString pdf = shop.home() + "/long.pdf";
    QVERIFY(report->savePdf(pdf));
    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty part after the
    // last one, so the count should equal the page count.
    const QStringList pageTexts = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    for (int i = 0; i < pages; ++i) {
        QVERIFY(pageTexts.at(i).contains("参考销售价格"));
        QVERIFY(
            QString(pageTexts.at(i)).remove(QLatin1Char(' ')).contains(QString("第%1页/共%2页").arg(i + 1).arg(pages)));
    }
    // Heading on the first page only, totals after the last row.
    QVERIFY(pageTexts.first().contains("库存报表"));
    QVERIFY(!pageTexts.last().contains("库存报表"));
    QVERIFY(pageTexts.last().contains("钢笔150号"));
    QVERIFY(pageTexts.last().contains("合计："));
    QVERIFY(!pageTexts.first().contains("合计："));
    // Every row is printed once.
    const QString all = pageTexts.join('\n');
    for (int i : {1, 57, 99, 150})
        QCOMPARE(all.count(QRegularExpression(QString("钢笔%1号(?!\\d)").arg(i))), 1);
}

void tst_ListReport::rangeAndBandsArePrinted()
{
    TestShop shop;
    installTemplates(shop);
    shop.dm->UserUnitName = "晨光文具店";
    QStandardItemModel rows(0, 4);
    rows.setHorizontalHeaderLabels({"产品名称", "公司实际进货", "客户实际消费", "客户退货数量"});
    rows.appendRow(
        {new QStandardItem("铅笔"), new QStandardItem("100"), new QStandardItem("80"), new QStandardItem("-3")});
    GridModel model;
    model.setSourceModel(&rows);
    // under() groups columns beneath a band title; the second band spans the last two columns.
    model.setColumns({GridColumn("产品名称").footerLabel("合计："), GridColumn("公司实际进货").under("公司").sum(),
                      GridColumn("客户实际消费").under("客户").sum(),
                      GridColumn("客户退货数量").under("客户").sum().negativesRed()});
    const QLocale zh(QLocale::Chinese, QLocale::China);
    // range() writes the range caption for the given locale into Memo22, in the same form the
    // DateRange test expects.
    auto report = prepareReport(*shop.dm, &model,
                                ReportRequest("baobiao.rmf", "营业汇总")
                                    .company(*shop.dm, "Memo16")
                                    .range("Memo22", DateRange::between(QDate(2008, 3, 1), QDate(2008, 3, 15)), zh)
                                    .printDate(*shop.dm, "Memo17"));
    QVERIFY(report);
    const QString pdf = shop.home() + "/summary.pdf";
    QVERIFY(report->savePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("(从2008/3/1到2008/3/15)"), qPrintable(text));
    QVERIFY(text.contains("营业汇总"));
    QVERIFY(text.contains("公司"));
    QCOMPARE(text.count("客户"), 3);   // the band once, over two titles that start with it
    // Printed signed, with the signed total.
    QVERIFY(text.contains("-3"));
}

void tst_ListReport::documentTemplatesFillNamedFields()
{
    TestShop shop;
    installTemplates(shop);
    shop.dm->UserUnitName = "晨光文具店";
    shop.exec(
        "insert into userunit (UserunitName, Address, Phone, Contact) values ('晨光文具店', '解放路12号', '0571-8888', '王经理')");

    // The return document: everything in named objects, no rows.
    auto dj = prepareReport(*shop.dm, nullptr,
                            ReportRequest("kh_tuihuo_m_dj.rmf", "客户退货单据")
                                .company(*shop.dm, "Memo30")
                                .set("Memo13", "李四")
                                .set("Memo15", "KHTH080315000001")
                                .set("Memo12", "钢笔")
                                .set("Memo20", "2")
                                .set("Memo21", "30.00"));
    QVERIFY(dj);
    QVERIFY(dj->savePdf(shop.home() + "/dj.pdf"));
    const QString djText = pdfText(shop.home() + "/dj.pdf");
    for (const QString s : {"晨光文具店", "客户退货单", "李四", "KHTH080315000001", "钢笔", "30.00", "退货数量"})
        QVERIFY2(djText.contains(s), qPrintable(s));

    // The sales document: header fields, goods rows, company data from the company table.
    GoodsList goods(2);
    // The sales document is allowed for ordinary staff, as in ordinaryStaffIsRefused.
    auto mxn = prepareReport(*shop.dm, &goods.model,
                             ReportRequest("xf_mxn.rmf", "销售单")
                                 .allowOrdinaryStaff()
                                 .set("Memo10", "张三")
                                 .set("Memo6", "日期：2008/3/15")
                                 .set("Memo4", "单据号: SF080315000001")
                                 .set("Memo45", "经办人: 王五"));
    QVERIFY(mxn);
    QVERIFY(mxn->savePdf(shop.home() + "/mxn.pdf"));
    const QString text = pdfText(shop.home() + "/mxn.pdf");
    for (const QString s : {"晨光文具店", "张三", "日期：2008/3/15", "单据号: SF080315000001", "经办人: 王五",
                            "解放路12号", "0571-8888", "钢笔2号", "￥37.50"})
        QVERIFY2(text.contains(s), qPrintable(s));
}

void tst_ListReport::templateColumnSettingsApply()
{
    TestShop shop;
    QDir().mkpath(shop.home() + "/rm");
    QFile f(shop.home() + "/rm/mine.rmf");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A minimal template: one header object is filled from [UserUnitName], the other from [Title]
    // with a prefix. The table does not print the barcode column, retitles the name column, and
    // turns off the footer row.
    f.write(R"({"format": "stationer-report",
               "header": {"objects": [{"name": "Memo16", "text": "[UserUnitName]"}, {"text": "自定义 [Title]", "y": 8}]},
               "table": {"footerRow": false, "columns": {"条形码": {"print": false}, "产品名称": {"title": "品名", "width": 60}}}})");
    f.close();
    shop.dm->UserUnitName = "晨光文具店";
    GoodsList goods;
    auto report = prepareReport(*shop.dm, &goods.model, ReportRequest("mine.rmf", "产品资料"));
    QVERIFY(report);
    QVERIFY(report->savePdf(shop.home() + "/mine.pdf"));
    const QString text = pdfText(shop.home() + "/mine.pdf");
    QVERIFY(text.contains("晨光文具店"));
    QVERIFY(text.contains("自定义 产品资料"));
    QVERIFY(text.contains("品名"));
    QVERIFY(!text.contains("产品名称"));
    // The barcode column is set not to print, so the first barcode must be absent.
    QVERIFY(!text.contains("6901234500001"));
    QVERIFY(!text.contains("合计："));
}

void tst_ListReport::longNameWrapsAndLeavesTheCodesWhole_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("goods list, landscape") << "chanpin_list.rmf" << 300;
    QTest::newRow("stock list, portrait") << "kucun.rmf" << 300;
    QTest::newRow("a name just too long for the page") << "kucun.rmf" << 70;
}

void tst_ListReport::longNameWrapsAndLeavesTheCodesWhole()
{
    QFETCH(QString, templateName);
    QFETCH(int, nameLength);
    TestShop shop;
    installTemplates(shop);
    // The goods list as the catalogue screen shows it.
    QStandardItemModel rows(0, 9);
    rows.setHorizontalHeaderLabels(
        {"编号", "产品名称", "条形码", "型号", "规格", "描述", "计量单位", "参考销售价格", "折扣率"});
    // The repeated unit is four characters long, so nameLength / 4 repeats give about nameLength
    // characters: 300 gives 75 repeats.
    const QString longName = QString("超长品名").repeated(nameLength / 4);
    for (int i = 1; i <= 4; ++i) {
        QList<QStandardItem *> items;
        for (const QVariant &v : QList<QVariant>{
                 QString("CP%1").arg(i, 6, 10, QChar('0')), i == 4 ? longName : QString("钢笔%1号").arg(i),
                 QString("69012345%1").arg(i, 5, 10, QChar('0')), "HB-2", "0.5mm", "黑色", "支", 12.5 * i, 1.0}) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        rows.appendRow(items);
    }
    GridModel goods;
    goods.setSourceModel(&rows);
    goods.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("产品名称").count(), GridColumn("条形码"),
                      GridColumn("型号"), GridColumn("规格"), GridColumn("描述"), GridColumn("计量单位"),
                      GridColumn("参考销售价格").money(), GridColumn("折扣率")});
    auto report = prepareReport(*shop.dm, &goods, ReportRequest(templateName, "产品资料"));
    QVERIFY(report);
    const QString pdf = shop.home() + "/long-name.pdf";
    QVERIFY(report->savePdf(pdf));
    const QString text = pdfText(pdf);
    // Every code, barcode, price and title whole (a squeezed column wraps
    // them: "编\n号", "0.\n5mm"); the long name wrapped, not dropped.
    for (const QString cell : {"CP000001", "CP000002", "CP000003", "CP000004", "6901234500004", "￥12.50", "￥50.00",
                               "钢笔3号", "0.5mm", "参考销售价格", "计量单位"})
        QVERIFY2(text.contains(cell), qPrintable(cell + " not in:\n" + text));
    // Two consecutive units prove the long name is printed, wrapped over lines, rather than
    // dropped.
    QVERIFY(text.contains("超长品名超长品名"));
    // Wrapping the long name must not push the list onto a second page.
    QCOMPARE(pdfPages(pdf), 1);
}

// Pages are painted with fonts: a QGuiApplication, not a widgets one.
QTEST_MAIN(tst_ListReport)
#include "tst_listreport.moc"
