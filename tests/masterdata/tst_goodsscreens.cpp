/*
 * Drives the goods screens through Qt Test: the new and edit goods dialogs, the picture viewer,
 * the goods list with its category tree, the chooser modes, printing, export and the sales price
 * history window. Each test builds its own ScreenShop, so every case starts from the same three
 * goods and two categories, and hands the shop's data module to the screen under test. Messages
 * and file dialogs go to the shop's recording dialogs. The tests compare the texts those dialogs
 * recorded, and any answers they need (files, filterChoices) must be queued before the call that
 * asks for them.
 */
#include "data/ExportGrid.h"
#include "data/ListReport.h"
#include "data/WholeResult.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tedit_cp_frm.h"
#include "masterdata/ui/Tlishijiage_frm.h"
#include "masterdata/ui/Tlook_pic_frm.h"
#include "masterdata/ui/Tnew_cp_frm.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "support/TestShop.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Registers GoodsPurpose with the meta-type system so that QTest::addColumn<GoodsPurpose> and
// QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(GoodsPurpose)

namespace {

// Two categories under 文具 and three goods, one of them not counted.
struct ScreenShop
{
    TestShop shop;

    // Builds the tree T000001 with children T000002 and T000003, then puts two goods in T000002
    // and one in T000003. The tests rely on rows coming in code order, so row 0 is CP000001 and
    // row 2 is CP000003.
    ScreenShop()
    {
        shop.exec(
            QStringLiteral("insert into sptype (CataID, ParentID, CataName) values"
                           " ('T000001', null, '文具'), ('T000002', 'T000001', '笔'), ('T000003', 'T000001', '纸')"));
        // The first number given for CP000001 (5) is what the supplier-return chooser later hands
        // over as its stock, giving "CP000001/5".
        shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 5, 0, QStringLiteral("6901"),
                      QStringLiteral("T000002"));
        shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"), 0, 0, QStringLiteral("6902"),
                      QStringLiteral("T000002"));
        shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("打印服务"), 0, 0, QStringLiteral("6903"),
                      QStringLiteral("T000003"));
        // Marks CP000003 as not counted in stock, so the purchase chooser refuses it while the
        // sales document chooser accepts it.
        shop.exec(QStringLiteral("update spinfo set cptype = '不计库存产品' where bianhao = 'CP000003'"));
        // Stores a quick code that is not the one the name would give, so the edit dialog can be
        // seen to show the stored value.
        shop.exec(QStringLiteral("update spinfo set pinyin = 'abc' where bianhao = 'CP000001'"));
    }
};

// Turns a PDF into text with the pdftotext tool, keeping the page layout and reading the result
// from its standard output ("-"). It waits up to 60 seconds. If the tool cannot start or prints
// nothing, the result is empty and every contains() check on it fails.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}

class tst_GoodsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // goods dialogs
    void editDialogShowsStoredQuickCodeAndNameRefillsIt();
    void newDialogLocksLimitsAfterLeavingNotCountedKind();
    void enterMovesToTheNextField();
    void refusedSaveFocusesTheField_data();
    void refusedSaveFocusesTheField();
    void pictureViewerFitsThePicture();

    // goods list
    void listShowsTheGoodsColumns();
    void treeNodeFiltersTheGrid();
    void activatingAnEmptyListSaysNoData();
    void emptyListEditAndDoubleClickSayNoData();
    void chooserLayout_data();
    void chooserLayout();
    void chooserRefusalKeepsItOpen();
    void chooserHandsOverAndCloses();
    void salesDocumentChooserStaysOpen();
    void printedListHoldsTitleShopDateAndRows();
    // Qt Test runs the slots in the order declared here and pairs each _data slot with its test by
    // name, so this data slot may sit apart from its test.
    void printingRefusedOrMissingTemplate_data();
    void exportReadsTheShownRowsWhole_data();
    void exportReadsTheShownRowsWhole();
    void printingRefusedOrMissingTemplate();
    void priceHistoryWindowListsThePrices();
};

// Loads CP000001 into the edit dialog: the stored name and the stored 'abc' quick code show, and
// the kind box is locked. A new name replaces the quick code with the initials of the new name, so
// 红色钢笔 gives "hsgb".
void tst_GoodsScreens::editDialogShowsStoredQuickCodeAndNameRefillsIt()
{
    ScreenShop s;
    Tedit_cp_frm dialog(*s.shop.dm, QStringLiteral("CP000001"));
    QVERIFY(dialog.isReady());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("修改产品资料"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("铅笔"));
    QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("abc"));
    QVERIFY(!dialog.kindBox()->isEnabled());
    dialog.nameEdit()->setText(QStringLiteral("红色钢笔"));
    QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("hsgb"));
}

// Opened under T000003, the dialog starts on counted goods. Choosing 不计库存产品 does not yet make the
// stock limits read-only; that happens only when the focus leaves the kind box, which is why the
// window must be active for focus changes to arrive. Once locked, the limits stay locked even
// after switching back.
void tst_GoodsScreens::newDialogLocksLimitsAfterLeavingNotCountedKind()
{
    ScreenShop s;
    Tnew_cp_frm dialog(*s.shop.dm, QStringLiteral("T000003"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("新增产品资料"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.kindBox()->currentText(), QStringLiteral("计库存产品"));
    dialog.kindBox()->setFocus();
    dialog.kindBox()->setCurrentText(QStringLiteral("不计库存产品"));
    QVERIFY(!dialog.topEdit()->isReadOnly());
    dialog.nameEdit()->setFocus();
    QVERIFY(dialog.topEdit()->isReadOnly());
    QVERIFY(dialog.bottomEdit()->isReadOnly());
    // Back to counted goods, the limits stay read-only for this dialog.
    dialog.kindBox()->setCurrentText(QStringLiteral("计库存产品"));
    QVERIFY(dialog.topEdit()->isReadOnly());
}

// Return in the barcode and keypad Enter in the name both move the focus forward, and leaving the
// name fills the quick code, so 本子 gives "bz". The spinfo count staying at the fixture's 3 shows
// that neither key saved.
void tst_GoodsScreens::enterMovesToTheNextField()
{
    ScreenShop s;
    Tnew_cp_frm dialog(*s.shop.dm, QStringLiteral("T000003"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.barcodeEdit()->setFocus();
    QTest::keyClick(dialog.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.nameEdit());
    dialog.nameEdit()->insert(QStringLiteral("本子"));
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), dialog.pinyinEdit());
    QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("bz"));
    // Enter never saves.
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 3);
    QVERIFY(dialog.isVisible());
}

// Each row names the field that save must refuse on: an empty name, or barcode 6902, which already
// belongs to CP000002 while the dialog edits CP000001.
void tst_GoodsScreens::refusedSaveFocusesTheField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << ""
                                << ""
                                << "name";
    QTest::newRow("barcode of another goods") << "铅笔"
                                              << "6902"
                                              << "barcode";
}

void tst_GoodsScreens::refusedSaveFocusesTheField()
{
    QFETCH(QString, name);
    QFETCH(QString, barcode);
    QFETCH(QString, focus);
    ScreenShop s;
    Tedit_cp_frm dialog(*s.shop.dm, QStringLiteral("CP000001"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Starts on tab 2 so that the refusal can be seen to switch back to tab 0, where the name and
    // barcode fields sit, before it focuses the field.
    dialog.tabs()->setCurrentIndex(2);
    dialog.nameEdit()->setText(name);
    dialog.barcodeEdit()->setText(barcode);
    dialog.save();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.tabs()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), focus == "name" ? dialog.nameEdit() : dialog.barcodeEdit());
}

// A 120 by 80 picture gives a frameless viewer 4 pixels wider than the picture and more than 4
// pixels taller. One left click on the picture label hides it.
void tst_GoodsScreens::pictureViewerFitsThePicture()
{
    QPixmap picture(120, 80);
    picture.fill(Qt::darkGreen);
    Tlook_pic_frm viewer(picture);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("原图查看"));
    QVERIFY(viewer.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(viewer.width(), 124);
    QVERIFY(viewer.height() > 84);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTest::mouseClick(viewer.pictureLabel(), Qt::LeftButton);
    QVERIFY(!viewer.isVisible());
}

// Only the nine visible column titles are compared, in order. The footer is filled after the
// screen is shown, hence QTRY_COMPARE, which retries until it matches: "合计：" under 编号 and the row
// count 3 under 产品名称.
void tst_GoodsScreens::listShowsTheGoodsColumns()
{
    ScreenShop s;
    Tchanpin_frm screen(*s.shop.dm);
    QCOMPARE(screen.windowTitle(), QStringLiteral("产品"));
    QCOMPARE(screen.header()->text(), QStringLiteral("产品资料管理"));
    QCOMPARE(screen.shownTitles(),
             (QStringList{QStringLiteral("编号"), QStringLiteral("产品名称"), QStringLiteral("条形码"),
                          QStringLiteral("型号"), QStringLiteral("规格"), QStringLiteral("描述"),
                          QStringLiteral("计量单位"), QStringLiteral("参考销售价格"), QStringLiteral("折扣率")}));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_COMPARE(screen.grid()->footerText(QStringLiteral("编号")), QStringLiteral("合计："));
    QCOMPARE(screen.grid()->footerText(QStringLiteral("产品名称")), QStringLiteral("3"));
    // value() gives the stored number, while the model's display data for column 9 is the
    // formatted currency text, here "￥0.00".
    QCOMPARE(screen.grid()->value(0, QStringLiteral("参考销售价格")).toDouble(), 0.0);
    QCOMPARE(screen.grid()->model().data(screen.grid()->model().index(0, 9)).toString(), QStringLiteral("￥0.00"));
}

// Selecting T000003 in the tree leaves only CP000003, and the count in the footer follows the
// filter. The root node brings all three rows back.
void tst_GoodsScreens::treeNodeFiltersTheGrid()
{
    ScreenShop s;
    Tchanpin_frm screen(*s.shop.dm);
    TzorDBTreeView *tree = screen.tree();
    tree->setCurrentIndex(tree->DBTreeMan()->findNode(QStringLiteral("T000003")));
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("CP000003"));
    QCOMPARE(screen.grid()->footerText(QStringLiteral("产品名称")), QStringLiteral("1"));
    tree->setCurrentIndex(tree->DBTreeMan()->rootNode());
    QCOMPARE(screen.grid()->rowCount(), 3);
}

// Barcode "000" matches no goods, so after Return the list is empty and choosing from it shows
// exactly one "没有数据".
void tst_GoodsScreens::activatingAnEmptyListSaysNoData()
{
    ScreenShop s;
    Tchanpin_frm screen(*s.shop.dm);
    screen.barcodeEdit()->setText(QStringLiteral("000"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(screen.grid()->rowCount(), 0);
    screen.chooseCurrent();
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有数据")});
}

// "修改" and a double-click on an empty list open nothing: one "没有数据" each.
void tst_GoodsScreens::emptyListEditAndDoubleClickSayNoData()
{
    ScreenShop s;
    Tchanpin_frm screen(*s.shop.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.barcodeEdit()->setText(QStringLiteral("000"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(screen.grid()->rowCount(), 0);
    // A goods dialog opened by mistake is closed again and counted.
    int dialogsOpened = 0;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&dialogsOpened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++dialogsOpened;
            modal->close();
        }
    });
    watcher.start(10);
    QPushButton *edit = nullptr;
    // The toolbar button text carries two spaces on each side and must match exactly. If nothing
    // matches, edit stays null and QVERIFY stops the test.
    for (QPushButton *b : screen.toolBar()->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("  修改  "))
            edit = b;
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有数据")});
    // Point (20, 20) lies inside the empty viewport, so the double click hits no row. It must add
    // a second "没有数据" and nothing else.
    QTest::mouseDClick(screen.grid()->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(s.shop.dialogs.texts_shown(), (QStringList{QStringLiteral("没有数据"), QStringLiteral("没有数据")}));
    QCOMPARE(dialogsOpened, 0);
}

// Only the purchase chooser keeps the toolbar; the return and sales modes hide it and show the
// tree title instead.
void tst_GoodsScreens::chooserLayout_data()
{
    QTest::addColumn<GoodsPurpose>("purpose");
    QTest::addColumn<bool>("toolBar");
    QTest::addColumn<bool>("treeTitle");
    QTest::newRow("purchase") << GoodsPurpose::Purchase << true << false;
    QTest::newRow("supplier return") << GoodsPurpose::SupplierReturn << false << true;
    QTest::newRow("sales document") << GoodsPurpose::SalesDocument << false << true;
    QTest::newRow("customer return") << GoodsPurpose::CustomerReturn << false << true;
}

void tst_GoodsScreens::chooserLayout()
{
    QFETCH(GoodsPurpose, purpose);
    QFETCH(bool, toolBar);
    QFETCH(bool, treeTitle);
    ScreenShop s;
    Tchanpin_frm chooser(*s.shop.dm, purpose, [](const GoodsRecord &) { return AfterChoice::CloseChooser; });
    // isVisible() on the child widgets only means something once the chooser itself is shown.
    chooser.show();
    QCOMPARE(chooser.header()->text(), QStringLiteral("选择产品"));
    QVERIFY(chooser.header()->alignment() & Qt::AlignHCenter);
    QCOMPARE(chooser.statusText(), QStringLiteral("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
    QCOMPARE(chooser.toolBar()->isVisible(), toolBar);
    QCOMPARE(chooser.treeTitle()->isVisible(), treeTitle);
}

void tst_GoodsScreens::chooserRefusalKeepsItOpen()
{
    ScreenShop s;
    int handed = 0;
    Tchanpin_frm chooser(*s.shop.dm, GoodsPurpose::Purchase, [&handed](const GoodsRecord &) {
        ++handed;
        return AfterChoice::CloseChooser;
    });
    chooser.show();
    // Row 2 is CP000003, the goods not counted in stock. A purchase chooser refuses it with the
    // quoted message, never calls the handler and stays open.
    chooser.setCurrentRow(2);
    chooser.chooseCurrent();
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{QStringLiteral("“不计库存产品，公司不需要进货，请重新选择。”")});
    QCOMPARE(handed, 0);
    QVERIFY(chooser.isVisible());
}

void tst_GoodsScreens::chooserHandsOverAndCloses()
{
    ScreenShop s;
    QString handed;
    Tchanpin_frm chooser(*s.shop.dm, GoodsPurpose::SupplierReturn, [&handed](const GoodsRecord &g) {
        handed = g.code + QLatin1Char('/') + QString::number(g.stock);
        return AfterChoice::CloseChooser;
    });
    chooser.show();
    // A click selects the first cell before the double click activates it. The handler sees
    // CP000001 with stock 5, and returning CloseChooser hides the chooser with the Accepted
    // result.
    chooser.setCurrentRow(0);
    // A double click on the row.
    QTableView *view = chooser.grid()->view();
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(handed, QStringLiteral("CP000001/5"));
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
}

// The sales document chooser accepts the not-counted CP000003. A handler that returns
// KeepChooserOpen leaves the chooser open for the next choice, so both choices are handed over in
// order.
void tst_GoodsScreens::salesDocumentChooserStaysOpen()
{
    ScreenShop s;
    QStringList handed;
    Tchanpin_frm chooser(*s.shop.dm, GoodsPurpose::SalesDocument, [&handed](const GoodsRecord &g) {
        handed << g.code;
        return AfterChoice::KeepChooserOpen;
    });
    chooser.show();
    chooser.setCurrentRow(2);
    chooser.chooseCurrent();
    chooser.setCurrentRow(0);
    chooser.chooseCurrent();
    QCOMPARE(handed, (QStringList{QStringLiteral("CP000003"), QStringLiteral("CP000001")}));
    QVERIFY(chooser.isVisible());
}

void tst_GoodsScreens::printedListHoldsTitleShopDateAndRows()
{
    ScreenShop s;
    // The shop name and a fixed day give known text for the company and date fields: 2024-03-05
    // prints as "打印日期：2024年3月5日", with month and day written without leading zeros.
    s.shop.dm->UserUnitName = QStringLiteral("文具小店");
    s.shop.dm->setToday(QDate(2024, 3, 5));
    // The template is copied into the rm folder of the shop's home, the folder in which printing
    // looks for it (the no-template message below names that path).
    QDir().mkpath(s.shop.home() + QStringLiteral("/rm"));
    QVERIFY(QFile::copy(QStringLiteral(STATIONER_SOURCE_RESOURCES "/rm/chanpin_list.rmf"),
                        s.shop.home() + QStringLiteral("/rm/chanpin_list.rmf")));
    Tchanpin_frm screen(*s.shop.dm);
    // Prints the grid's own model under the title 产品资料, with the company name in template object
    // Memo16 and the date in Memo17. An empty optional means the report could not be prepared.
    std::optional<ListReport> report =
        prepareReport(*s.shop.dm, &screen.grid()->model(),
                      ReportRequest(QStringLiteral("chanpin_list.rmf"), QStringLiteral("产品资料"))
                          .company(*s.shop.dm, QStringLiteral("Memo16"))
                          .printDate(*s.shop.dm, QStringLiteral("Memo17")));
    QVERIFY(report);
    const QString pdf = s.shop.home() + QStringLiteral("/list.pdf");
    QVERIFY(report->savePdf(pdf));
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("产品资料"), QStringLiteral("文具小店"), QStringLiteral("打印日期：2024年3月5日"),
          QStringLiteral("折扣率"), QStringLiteral("CP000002"), QStringLiteral("钢笔"), QStringLiteral("打印服务")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // Hidden columns are not printed.
    QVERIFY(!text.contains(QStringLiteral("进价")));
}

// "导出" reads the rows the screen shows in one pass, narrowed and ordered as
// on the screen, and writes the file that reading them through the list's
// own pages wrote.
void tst_GoodsScreens::exportReadsTheShownRowsWhole_data()
{
    // Each row names how the list is narrowed or ordered, the value used, the codes expected in
    // the shown order, and the export file type. The type is kept as an int and turned back into
    // GridExport::FileType at the start of the test; the rows cover the CSV, text and HTML
    // writers.
    QTest::addColumn<QString>("narrowing");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("type");

    const QStringList all{QStringLiteral("CP000001"), QStringLiteral("CP000002"), QStringLiteral("CP000003")};
    const int csv = int(GridExport::FileType::Csv);
    QTest::newRow("whole list") << "none" << QString() << all << csv;
    QTest::newRow("whole list, text") << "none" << QString() << all << int(GridExport::FileType::Text);
    QTest::newRow("barcode") << "barcode" << QStringLiteral("6902") << QStringList{QStringLiteral("CP000002")} << csv;
    QTest::newRow("category") << "category" << QStringLiteral("T000002")
                              << QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")} << csv;
    QTest::newRow("keyword") << "keyword" << QStringLiteral("笔")
                             << QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")} << csv;
    QTest::newRow("ordered by name") << "order" << QString()
                                     << QStringList{QStringLiteral("CP000003"), QStringLiteral("CP000002"),
                                                    QStringLiteral("CP000001")}
                                     << int(GridExport::FileType::Html);
}

void tst_GoodsScreens::exportReadsTheShownRowsWhole()
{
    QFETCH(QString, narrowing);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    QFETCH(int, type);
    const auto fileType = GridExport::FileType(type);

    // CP000002 gets a specification holding a comma and a double quote, so the file writers meet
    // both inside one value.
    ScreenShop s;
    // A remark and a price the screen hides, so that hidden columns are seen
    // to stay out of the file.
    s.shop.exec(QStringLiteral("update spinfo set beizhu = '内部', jinjia = 1.25, cankaoshoujia = 2.5,"
                               " xinghao = 'HB', guige = '0.5mm, \"黑\"' where bianhao = 'CP000002'"));
    Tchanpin_frm screen(*s.shop.dm);
    // Narrows the screen through the same calls its own controls use: barcode search, tree node,
    // keyword search, or sorting the catalog's list by name.
    if (narrowing == QLatin1String("barcode")) {
        screen.barcodeEdit()->setText(value);
        screen.searchBarcode();
    } else if (narrowing == QLatin1String("category")) {
        screen.tree()->setCurrentIndex(screen.tree()->DBTreeMan()->findNode(value));
    } else if (narrowing == QLatin1String("keyword")) {
        screen.keywordEdit()->setText(value);
        screen.searchKeyword();
    } else if (narrowing == QLatin1String("order")) {
        screen.catalog().list().sort(GoodsListModel::Name, Qt::AscendingOrder);
    }
    GridModel &shown = screen.grid()->model();
    QCOMPARE(shown.rowCount(), codes.size());
    {
        // The block limits whole to this check. bulk() must be true, and the rows must come in the
        // same order as on the screen.
        WholeResult whole(shown);
        QVERIFY(whole.bulk());
        QStringList got;
        for (int r = 0; r < whole.model().rowCount(); ++r)
            got << whole.model().value(r, QStringLiteral("编号")).toString();
        QCOMPARE(got, codes);
    }

    // The web page is titled by the file's name: both files get the same.
    const QString name = QStringLiteral("goods.") + GridExport::extension(fileType);
    QVERIFY(QDir(s.shop.home()).mkpath(QStringLiteral("bulk")) && QDir(s.shop.home()).mkpath(QStringLiteral("pages")));
    const QString exported = s.shop.home() + QStringLiteral("/bulk/") + name;
    // Answers for the recording dialogs are queued before exportList(): the save path, then the
    // filter index. The single entry in shown proves that the save dialog was asked once and that
    // no message followed.
    s.shop.dialogs.files.enqueue(exported);
    s.shop.dialogs.filterChoices.enqueue(type);
    screen.exportList();
    // The file dialog once, and no message.
    QCOMPARE(s.shop.dialogs.shown, QStringList{QStringLiteral("save|另存为|新文件")});

    // The reference file is written from the same model and the same visible columns, read row by
    // row through a pass-through proxy. The bytes of both files must match exactly.
    QSortFilterProxyModel pages;   // not a list: read through the screen's own rows
    pages.setSourceModel(&shown);
    const QString reference = s.shop.home() + QStringLiteral("/pages/") + name;
    QString error;
    QVERIFY2(GridExport::write(reference, fileType, pages, GridExport::visibleColumns(shown), &error),
             qPrintable(error));
    QFile a(exported);
    QFile b(reference);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray got = a.readAll();
    // The last expected code must be in the file and the hidden remark must not.
    QVERIFY(got.contains(codes.constLast().toUtf8()));
    QVERIFY(!got.contains("内部"));
    QCOMPARE(got, b.readAll());
}

void tst_GoodsScreens::printingRefusedOrMissingTemplate_data()
{
    // Ordinary staff are refused outright. A manager with no template in place gets a message
    // naming the full path, where %1 is replaced by the shop's home at the check.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("message");
    QTest::newRow("ordinary staff") << "普通职员"
                                    << "您的权限不够，不能操作此项！";
    QTest::newRow("no template") << "管理人员"
                                 << "没有找到报表文件 %1/rm/chanpin_list.rmf";
}

void tst_GoodsScreens::printingRefusedOrMissingTemplate()
{
    QFETCH(QString, role);
    QFETCH(QString, message);
    ScreenShop s;
    s.shop.dm->CurrentUserRole = role;
    Tchanpin_frm screen(*s.shop.dm);
    screen.printList();
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{message.replace(QStringLiteral("%1"), s.shop.home())});
}

void tst_GoodsScreens::priceHistoryWindowListsThePrices()
{
    ScreenShop s;
    // Two sales of CP000002 on different days; the later one is at 12.5.
    s.shop.exec(QStringLiteral("insert into XF (chanpinbianhao, riqi, xiaoshoudanjia) values"
                               " ('CP000002', '2024-01-05', 12), ('CP000002', '2024-02-05', 12.5)"));
    Tchanpin_frm screen(*s.shop.dm);
    // Row 1 of the list is CP000002. An empty optional would mean no history for that row.
    const std::optional<PriceHistory> history = screen.catalog().salesPriceHistory(1);
    QVERIFY(history);
    Tlishijiage_frm window(*s.shop.dm, *history);
    QCOMPARE(window.windowTitle(), QStringLiteral("查看历史销售价格"));
    QCOMPARE(window.rows()->rowCount(), 2);
    QCOMPARE(window.rows()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("日期"));
    QCOMPARE(window.rows()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("成交价格"));
    // Row 1, column 1 holds the price of the later sale.
    QCOMPARE(window.rows()->index(1, 1).data().toDouble(), 12.5);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(tst_GoodsScreens)
#include "tst_goodsscreens.moc"
