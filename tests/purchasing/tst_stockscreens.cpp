// The stock, alarm, purchase-list and shelf-life screens where the widgets
// matter: buttons a command hides, footers, what a command leaves on screen.
// With STATIONER_SCREENSHOTS set, the screens are saved there for a look.

#include "MovementFixture.h"
#include "commands/CommandTable.h"
#include "data/GridModel.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "purchasing/ui/MovementDetailScreen.h"
#include "purchasing/ui/MovementLineListScreen.h"
#include "purchasing/ui/MovementSummaryScreen.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"
#include "purchasing/ui/StockAlarmScreen.h"
#include "purchasing/ui/TfrmGoodsOverDueRpt.h"
#include "purchasing/ui/Tjinhuo_shiji_frm.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Tkucun_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"

#include <QApplication>
#include <QDateEdit>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// The pinned day every screen takes as today; lineListDeletesAndShowsAllAgain expects the range
// bar to fall back to it after a delete.
const QDate kToday(2024, 3, 31);

// Twelve goods in three categories, with T000002 under T000001. Each has one purchase line and two
// have a later return, so every screen below has rows, footers and a ranking to check.
struct ScreenShop : MovementShop
{
    ScreenShop()
    {
        dm->setToday(kToday);
        dm->UserUnitName = QStringLiteral("晨光文具店");
        exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values ('T000001', null, '书写工具'),"
                            " ('T000002', 'T000001', '铅笔'), ('T000003', null, '纸品')"));
        // Stocks of 0 and -6 give the zero and negative cases, and the twelve stocks sum to the
        // 736 that the stock footer expects.
        const struct
        {
            const char *code, *name, *category;
            double stock, cost;
        } goods[] = {
            {"CP000001", "中华铅笔 HB", "T000002", 120, 0.8}, {"CP000002", "自动铅笔 0.5", "T000002", 0, 6.5},
            {"CP000003", "中性笔 黑", "T000001", -6, 1.2},    {"CP000004", "A4 复印纸", "T000003", 35, 18},
            {"CP000005", "便利贴", "T000003", 2, 3.5},        {"CP000006", "牛皮纸信封", "T000003", 400, 0.3},
            {"CP000007", "橡皮擦", "T000001", 48, 0.9},       {"CP000008", "订书钉", "T000001", 60, 1.1},
            {"CP000009", "文件夹", "T000003", 15, 4.2},       {"CP000010", "荧光笔", "T000001", 22, 2.6},
            {"CP000011", "美工刀", "T000001", 9, 3.0},        {"CP000012", "直尺 30cm", "T000001", 31, 1.5},
        };
        for (const auto &g : goods) {
            // The barcode is "69" plus the last four characters of the code, so CP000001 gets
            // 690001, which the detail-screen test types in.
            addGoods(QString::fromUtf8(g.code), QString::fromUtf8(g.name), g.stock, g.cost,
                     QStringLiteral("69") + QString::fromUtf8(g.code).right(4), QString::fromUtf8(g.category));
        }
        // Every goods gets the same limits, 5 and 300. In alarmListsStockAtTheLimit, stocks of 300
        // and 400 reach the upper list and 2, 0 and -6 the lower one.
        exec(QStringLiteral("update spinfo set guige = '支', jiliangdanwei = '支', cankaoshoujia = AvgPrice * 1.5,"
                            " bottom2 = 5, top2 = 300"));
        // These are purchased quantities in goods order; they sum to 898, and 400, 150 and three
        // 60s lead the ranking.
        const double bought[] = {150, 20, 40, 60, 10, 400, 60, 60, 25, 30, 12, 31};
        // For i = 0 the line is GSJH240301000001: CP000001 at 1.0, dated 2024-03-01, with
        // 2024-04-01 as its second date. Each later goods moves both dates a day and the price by
        // 0.1. The shelf-life screen selects on the second date.
        for (int i = 0; i < 12; ++i) {
            const QString code = QStringLiteral("CP%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            purchase(QStringLiteral("GSJH2403%1").arg(i + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("000001"), code,
                     bought[i], 1.0 + i / 10.0, QStringLiteral("2024-03-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("2024-04-%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        // Returns of 30 and 46 make the 76 returned in the actual-purchases footer. CP000003 then
        // has 40 in and 46 out, the -6 of the shelf-life test.
        goodsReturn(QStringLiteral("GSTH240320000001"), QStringLiteral("CP000001"), 30, 0.8,
                    QStringLiteral("2024-03-20"));
        goodsReturn(QStringLiteral("GSTH240321000001"), QStringLiteral("CP000003"), 46, 1.2,
                    QStringLiteral("2024-03-21"));
    }
};

// Does nothing unless STATIONER_SCREENSHOTS names a folder. Otherwise the widget is shown and
// given 200 ms to lay out and paint before it is grabbed.
void screenshot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("STATIONER_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    w.show();
    QTest::qWait(200);
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Matches the caption exactly, spaces included, and returns null when none matches; callers that
// click the result at once depend on the caption existing.
QPushButton *buttonNamed(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Collects the 编号 column row by row, so list comparisons also check the row order.
QStringList codes(const DataGrid &grid)
{
    QStringList list;
    for (int r = 0; r < grid.rowCount(); ++r)
        list << grid.value(r, QStringLiteral("编号")).toString();
    return list;
}

}

class tst_StockScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actualStockHidesPurchaseAndReturn_data();
    void actualStockHidesPurchaseAndReturn();
    void stockFootersAndZeroStock();
    void purchaseAndReturnOpenFromTheStockScreen();
    void categoryAndSearchNarrowTheStockList();
    void alarmListsStockAtTheLimit();
    void summaryRankingAndChartShowTheSameRows();
    void detailScreenFollowsThePeriodAndTheBarcode();
    void lineListDeletesAndShowsAllAgain();
    void lineListForOrdinaryStaffHasNoPrices();
    void actualPurchasesScreen();
    void shelfLifeFollowsTheCurrentLine();
};

// Each row names a command whose hiddenButtons go to the stock screen; only the purchase and
// return buttons should depend on it.
void tst_StockScreens::actualStockHidesPurchaseAndReturn_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("purchaseShown");

    QTest::newRow("库存管理") << QStringLiteral("caig_kcgl") << true;
    QTest::newRow("实际库存") << QStringLiteral("tongj_sjkc") << false;
}

void tst_StockScreens::actualStockHidesPurchaseAndReturn()
{
    QFETCH(QString, action);
    QFETCH(bool, purchaseShown);

    ScreenShop shop;
    const Command *command = CommandTable::findAction(action);
    QVERIFY(command);
    Tkucun_frm screen(*shop.dm, command->hiddenButtons);
    // isVisible is false for every widget of an unshown window, so without show() the false row
    // would pass whatever the screen hid.
    screen.show();
    QCOMPARE(screen.purchaseButton()->isVisible(), purchaseShown);
    QCOMPARE(screen.returnButton()->isVisible(), purchaseShown);
    for (const QString &still : {QStringLiteral("打印"), QStringLiteral("刷新"), QStringLiteral("所有进货明细"),
                                 QStringLiteral("所有退货明细"), QStringLiteral("去除零库存商品")}) {
        QPushButton *b = buttonNamed(screen, still);
        QVERIFY2(b && b->isVisible(), qPrintable(still));
    }
}

void tst_StockScreens::stockFootersAndZeroStock()
{
    ScreenShop shop;
    Tkucun_frm screen(*shop.dm);
    DataGrid &grid = *screen.grid();
    // All twelve goods are listed, zero and negative stock included, before any filter.
    QCOMPARE(grid.rowCount(), 12);
    // -6 counts in the quantity, not in the value.
    QCOMPARE(grid.footerText(QStringLiteral("库存数量")), QStringLiteral("736"));
    // The name column's footer counts rows.
    QCOMPARE(grid.footerText(QStringLiteral("产品名称")), QStringLiteral("12"));
    // 96 + 630 + 7 + 120 + 43.2 + 66 + 63 + 57.2 + 27 + 46.5 = 1155.90. Adding CP000003's -7.20
    // would give 1,148.70 instead.
    QCOMPARE(grid.footerText(QStringLiteral("库存金额")), QStringLiteral("￥1,155.90"));
    screenshot(screen, QStringLiteral("stock"));

    buttonNamed(screen, QStringLiteral("去除零库存商品"))->click();
    QVERIFY(!codes(grid).contains(QStringLiteral("CP000002")));
    // CP000005 drops to zero after the filter is on. Refresh rereads the table with the filter
    // still applied, so 12 goods minus two at zero leaves 10.
    shop.exec(QStringLiteral("update spinfo set kucun = 0 where bianhao = 'CP000005'"));
    buttonNamed(screen, QStringLiteral("刷新"))->click();
    QCOMPARE(grid.rowCount(), 10);
    QVERIFY(!codes(grid).contains(QStringLiteral("CP000005")));
    // Negative stock is not zero, so CP000003 stays.
    QVERIFY(codes(grid).contains(QStringLiteral("CP000003")));
}

void tst_StockScreens::purchaseAndReturnOpenFromTheStockScreen()
{
    ScreenShop shop;
    Tkucun_frm screen(*shop.dm);
    screen.show();
    screen.grid()->setCurrentRow(4);
    const QString current = screen.grid()->currentValue(QStringLiteral("编号")).toString();

    // The return screen takes over the current goods; it is closed unsaved,
    // which asks first since it holds a goods.
    shop.dialogs.answers.enqueue(true);
    QString shownCode;
    // click() opens the screen modally and blocks in its event loop. A zero-delay timer runs
    // inside that loop, where the dialog is the active modal widget and can be read and closed.
    QTimer::singleShot(0, this, [&shownCode] {
        auto *returnScreen = qobject_cast<Ttuihuo_frm *>(QApplication::activeModalWidget());
        QVERIFY(returnScreen);
        shownCode = returnScreen->codeLabel()->text();
        returnScreen->reject();
    });
    screen.returnButton()->click();
    QCOMPARE(shownCode, current);
    // A reserved return leaves an inout row with no kind until it is saved; none may remain once
    // the screen is closed.
    QCOMPARE(shop.count(QStringLiteral("inout"), QStringLiteral("leibei is null")), 0);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("单据中有尚未保存的产品，确定要放弃吗？")});
    // Clears the recorded dialogs so the staff check below sees only its own messages.
    shop.dialogs.shown.clear();

    // The purchase screen opens empty.
    int lines = -1;
    QTimer::singleShot(0, this, [&lines] {
        auto *purchaseScreen = qobject_cast<Tjinhuo_frm *>(QApplication::activeModalWidget());
        QVERIFY(purchaseScreen);
        lines = purchaseScreen->grid()->model()->rowCount();
        purchaseScreen->reject();
    });
    screen.purchaseButton()->click();
    QCOMPARE(lines, 0);

    // Neither for ordinary staff.
    shop.login(QStringLiteral("普通职员"));
    screen.purchaseButton()->click();
    screen.returnButton()->click();
    QCOMPARE(
        shop.dialogs.texts_shown(),
        (QStringList{QStringLiteral("您的权限不够，不能操作此项！"), QStringLiteral("您的权限不够，不能操作此项！")}));
}

void tst_StockScreens::categoryAndSearchNarrowTheStockList()
{
    ScreenShop shop;
    Tkucun_frm screen(*shop.dm);
    TzorDBTreeMan &tree = *screen.tree()->DBTreeMan();
    // T000001 takes in its child T000002: five goods in T000001 plus CP000001 and CP000002 make 8.
    screen.tree()->setCurrentIndex(tree.findNode(QStringLiteral("T000001")));
    QCOMPARE(screen.grid()->rowCount(), 8);   // 书写工具 and 铅笔 under it
    // The root node lifts the category filter.
    screen.tree()->setCurrentIndex(tree.rootNode());
    QCOMPARE(screen.grid()->rowCount(), 12);

    screen.searchEdit()->setText(QStringLiteral("铅笔"));
    // Return runs the search; the two goods named 铅笔 have stocks 120 and 0, hence the 120 footer.
    QTest::keyClick(screen.searchEdit(), Qt::Key_Return);
    QCOMPARE(codes(*screen.grid()), (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")}));
    QCOMPARE(screen.grid()->footerText(QStringLiteral("库存数量")), QStringLiteral("120"));
    // The search stays over a refreshed list.
    buttonNamed(screen, QStringLiteral("刷新"))->click();
    QCOMPARE(screen.grid()->rowCount(), 2);
}

void tst_StockScreens::alarmListsStockAtTheLimit()
{
    ScreenShop shop;
    // Raising CP000009 to exactly 300 shows that stock equal to the upper limit is listed.
    shop.exec(QStringLiteral("update spinfo set kucun = 300 where bianhao = 'CP000009'"));
    Ttop_kucun_frm upper(*shop.dm);
    upper.show();
    QCOMPARE(codes(*upper.grid()), (QStringList{QStringLiteral("CP000006"), QStringLiteral("CP000009")}));
    QCOMPARE(upper.grid()->footerText(QStringLiteral("编号")), QStringLiteral("合计："));

    Tbottom_kucun_frm lower(*shop.dm);
    lower.show();
    // Stocks 0, -6 and 2 fall against the limit of 5, while CP000011 at 9 stays out.
    QCOMPARE(codes(*lower.grid()),
             (QStringList{QStringLiteral("CP000002"), QStringLiteral("CP000003"), QStringLiteral("CP000005")}));
    QCOMPARE(lower.windowTitle(), QStringLiteral("查看：  下限库存预警     "));
    screenshot(lower, QStringLiteral("lower_alarm"));

    // Shown again, read again.
    lower.hide();
    // The data changes while the screen is hidden, so the new count must come from rereading on
    // show: CP000005 at 50 leaves two goods.
    shop.exec(QStringLiteral("update spinfo set kucun = 50 where bianhao = 'CP000005'"));
    lower.show();
    QCOMPARE(lower.grid()->rowCount(), 2);
}

void tst_StockScreens::summaryRankingAndChartShowTheSameRows()
{
    ScreenShop shop;
    Tjinhuo_all_frm screen(*shop.dm);
    QCOMPARE(screen.grid()->rowCount(), 12);
    // 898 is the sum of the twelve purchased quantities from the fixture.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("进货数量")), QStringLiteral("898"));

    screen.topButton()->click();
    // 60 is shared by the 3rd place and two more; 20 is 10th, 12 and 10 are out.
    QCOMPARE(screen.grid()->rowCount(), 10);
    // Ranking leaves the list tab current.
    QCOMPARE(screen.tabs()->currentIndex(), 0);
    const QStringList labels = screen.chart()->labels();
    // The chart gets one label per ranked row, in the same order, which the loop checks name by
    // name.
    QCOMPARE(labels.size(), screen.grid()->rowCount());
    for (int r = 0; r < labels.size(); ++r)
        QCOMPARE(labels.at(r), screen.grid()->value(r, QStringLiteral("产品名称")).toString());
    QCOMPARE(labels.first(), QStringLiteral("牛皮纸信封"));

    // Rendering to an image at a given size checks the chart draws without being on screen.
    const QImage chart = screen.chart()->render(QSize(900, 500));
    QCOMPARE(chart.size(), QSize(900, 500));
    if (!qEnvironmentVariable("STATIONER_SCREENSHOTS").isEmpty()) {
        screen.tabs()->setCurrentIndex(1);
        screenshot(screen, QStringLiteral("ranking_chart"));
        screen.tabs()->setCurrentIndex(0);
        screenshot(screen, QStringLiteral("ranking_list"));
    }

    // A quiet period ranks nothing.
    screen.rangeBar()->setDates(QDate(2024, 1, 1), QDate(2024, 1, 31));
    // query() rereads the summary for January, when the fixture bought nothing, so the ranking
    // finds no rows for the grid or the chart.
    screen.rangeBar()->query();
    screen.topButton()->click();
    QCOMPARE(screen.grid()->rowCount(), 0);
    QVERIFY(screen.chart()->labels().isEmpty());
}

void tst_StockScreens::detailScreenFollowsThePeriodAndTheBarcode()
{
    ScreenShop shop;
    // This second purchase, 7 on the 25th, falls inside the range below, while the fixture's 150
    // of the 1st does not.
    shop.purchase(QStringLiteral("GSJH240325000001"), QStringLiteral("CP000001"), 7, 1, QStringLiteral("2024-03-25"));
    // Opened from a summary of 20 to 31 March: only the line of the 25th.
    Tjinhuo_m_frm screen(*shop.dm, QStringLiteral("CP000001"),
                         DateRange::between(QDate(2024, 3, 20), QDate(2024, 3, 31)));
    QCOMPARE(screen.codeLabel()->text(), QStringLiteral("CP000001"));
    QCOMPARE(screen.descriptionLabel()->text(), QStringLiteral("中华铅笔 HB\n\n支\n"));
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("进货数量")), QStringLiteral("7"));

    // Another goods by its barcode: all of its lines.
    screen.barcodeEdit()->setText(QStringLiteral("690001"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("进货数量")), QStringLiteral("157"));
    screenshot(screen, QStringLiteral("purchase_lines"));

    // An unknown barcode shows the not-found message, empties the field and keeps the goods
    // already shown.
    screen.barcodeEdit()->setText(QStringLiteral("000000"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。")});
    QVERIFY(screen.barcodeEdit()->text().isEmpty());
    QCOMPARE(screen.codeLabel()->text(), QStringLiteral("CP000001"));
}

void tst_StockScreens::lineListDeletesAndShowsAllAgain()
{
    ScreenShop shop;
    Tjinhuo_m_all_frm screen(*shop.dm);
    // All twelve purchase lines are listed; the fixture's two returns are not.
    QCOMPARE(screen.grid()->rowCount(), 12);
    screen.rangeBar()->setDates(QDate(2024, 3, 5), QDate(2024, 3, 6));
    screen.rangeBar()->query();
    // 5 and 6 March hold CP000005's 10 and CP000006's 400, together 410.
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("进货数量")), QStringLiteral("410"));
    screenshot(screen, QStringLiteral("purchase_line_list"));

    screen.grid()->setCurrentRow(1);
    QCOMPARE(screen.grid()->value(1, QStringLiteral("流水号")).toString(), QStringLiteral("GSJH240306000001"));
    QCOMPARE(screen.grid()->statusText(), QStringLiteral("本产品为CP000006,牛皮纸信封,,支,,690006"));
    shop.dialogs.answers.enqueue(true);
    screen.deleteButton()->click();
    QVERIFY(screen.linesDeleted());
    // Deleting the line takes its 400 back off CP000006's stock of 400.
    QCOMPARE(shop.stock(QStringLiteral("CP000006")), 0.0);
    // Back to all lines and to today.
    QCOMPARE(screen.grid()->rowCount(), 11);
    QVERIFY(screen.rangeBar()->range().all);
    QCOMPARE(screen.rangeBar()->from(), kToday);

    // "进货明细" of the main window lists without the deletion.
    Tjinhuo_m_all_frm browse(*shop.dm);
    // The command's hidden buttons are applied after construction; for this command they include
    // delete.
    ScreenParts::hideButtons(&browse, CommandTable::findAction(QStringLiteral("caig_jhmx"))->hiddenButtons);
    browse.show();
    QVERIFY(!browse.deleteButton()->isVisible());
}

void tst_StockScreens::lineListForOrdinaryStaffHasNoPrices()
{
    ScreenShop shop;
    shop.login(QStringLiteral("普通职员"));
    Ttuihuo_m_all_frm screen(*shop.dm);
    screen.show();
    const GridModel &model = screen.grid()->model();
    // Both price columns are hidden while the quantity column stays, and the amount footer is
    // empty, so the total cannot be read there either.
    for (const QString &field : {QStringLiteral("退货价"), QStringLiteral("总金额")})
        QVERIFY(screen.grid()->view()->isColumnHidden(model.columnOf(field)));
    QVERIFY(!screen.grid()->view()->isColumnHidden(model.columnOf(QStringLiteral("退货数量"))));
    QCOMPARE(screen.grid()->footerText(QStringLiteral("总金额")), QString());

    // Deleting and printing are refused.
    screen.deleteButton()->click();
    // The print caption has padding spaces, which buttonNamed must match exactly.
    buttonNamed(screen, QStringLiteral("  打印  "))->click();
    QCOMPARE(
        shop.dialogs.texts_shown(),
        (QStringList{QStringLiteral("您的权限不够，不能操作此项！"), QStringLiteral("您的权限不够，不能操作此项！")}));
    // 14 is the fixture's 12 purchases plus 2 returns, so the refused delete removed nothing.
    QCOMPARE(shop.count(QStringLiteral("inout")), 14);
}

void tst_StockScreens::actualPurchasesScreen()
{
    ScreenShop shop;
    Tjinhuo_shiji_frm screen(*shop.dm);
    QCOMPARE(screen.grid()->rowCount(), 12);
    // 898 bought minus 76 returned gives 822.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("实际进货数量")), QStringLiteral("822"));
    QCOMPARE(screen.grid()->footerText(QStringLiteral("退货数量")), QStringLiteral("76"));
    TzorDBTreeMan &tree = *screen.tree()->DBTreeMan();
    // T000003 holds CP000004, CP000005, CP000006 and CP000009.
    screen.tree()->setCurrentIndex(tree.findNode(QStringLiteral("T000003")));
    QCOMPARE(screen.grid()->rowCount(), 4);
    screen.topButton()->click();
    // CP000006, with 400 bought, leads its category, and the chart has one label for each of the
    // four goods.
    QCOMPARE(codes(*screen.grid()).first(), QStringLiteral("CP000006"));
    QCOMPARE(screen.chart()->labels().size(), 4);
    screenshot(screen, QStringLiteral("actual_purchases"));
}

void tst_StockScreens::shelfLifeFollowsTheCurrentLine()
{
    ScreenShop shop;
    // Moving today to 3 April puts the default period over the fixture's April second dates.
    shop.dm->setToday(QDate(2024, 4, 3));
    TfrmGoodsOverDueRpt screen(*shop.dm);
    // 2024-04-03 to 2024-04-10, both days included.
    QCOMPARE(screen.result()->rowCount(), 8);
    // The first line is made current on opening, and the lower grid follows it.
    QCOMPARE(screen.result()->currentRow(), 0);
    // The first line (CP000003, in on 2024-03-03) and the return after it.
    QCOMPARE(screen.later()->rowCount(), 2);
    // 40 in minus 46 returned.
    QCOMPARE(screen.later()->footerText(QStringLiteral("Num")), QStringLiteral("-6"));

    // The line of CP000001 (2024-03-01): its purchase and the later return.
    screen.fromEdit()->setDate(QDate(2024, 4, 1));
    screen.toEdit()->setDate(QDate(2024, 4, 1));
    // 执行 reruns the search for the edited dates.
    buttonNamed(screen, QStringLiteral("执行"))->click();
    QCOMPARE(screen.result()->rowCount(), 1);
    QCOMPARE(screen.later()->rowCount(), 2);
    // 150 in minus 30 returned.
    QCOMPARE(screen.later()->footerText(QStringLiteral("Num")), QStringLiteral("120"));
    screenshot(screen, QStringLiteral("shelf_life"));

    // A period with no lines empties both grids, so the lower grid keeps nothing from the last
    // line.
    screen.fromEdit()->setDate(QDate(2025, 1, 1));
    screen.toEdit()->setDate(QDate(2025, 1, 1));
    buttonNamed(screen, QStringLiteral("执行"))->click();
    QCOMPARE(screen.result()->rowCount(), 0);
    QCOMPARE(screen.later()->rowCount(), 0);
}

QTEST_MAIN(tst_StockScreens)
#include "tst_stockscreens.moc"
