/*
 * Drives the statistics screens as a user would, on a shop with a December sale, a November sale
 * and a December return. Buttons are activated by focusing them and pressing Space. Screens opened
 * modally are inspected by a lambda queued just before the action that opens them. That lambda
 * runs inside the modal's own event loop, then rejects the screen so the blocking call returns.
 * Messages a screen shows are collected in shop.dialogs, which must stay empty unless a refusal is
 * expected.
 */
#include "StatisticsFixture.h"
#include "statistics/ui/BusinessSummaryScreen.h"
#include "statistics/ui/GrossProfitScreen.h"
#include "statistics/ui/SalesLinesScreen.h"
#include "statistics/ui/SalesSummaryScreen.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/RankingChart.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

struct ScreenShop : StatisticsShop
{
    ScreenShop()
    {
        addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 3, 0, QString(), QStringLiteral("T1"));
        addGoods(QStringLiteral("CP2"), QStringLiteral("橡皮"), 3, 0, QString(), QStringLiteral("T2"));
        category(QStringLiteral("T1"), QString(), QStringLiteral("文具"));
        category(QStringLiteral("T2"), QString(), QStringLiteral("其他"));
        customer(QStringLiteral("KH1"), QStringLiteral("李明"));
        customer(QStringLiteral("KH2"), QStringLiteral("张华"));
        staff(QStringLiteral("ZY1"), QStringLiteral("王芳"));
        // D1 on December 1 sells CP1 2 at 10 and CP2 5 at 1, with 18 received. D2 on November 2
        // sells one CP1 to KH2 for 10. R1 returns one CP1 in December.
        line(QStringLiteral("D1"), QStringLiteral("CP1"), 10, 2, QStringLiteral("2026-12-01"), QStringLiteral("KH1"),
             QStringLiteral("ZY1"), 18);
        line(QStringLiteral("D1"), QStringLiteral("CP2"), 1, 5, QStringLiteral("2026-12-01"), QStringLiteral("KH1"),
             QStringLiteral("ZY1"), 18);
        line(QStringLiteral("D2"), QStringLiteral("CP1"), 10, 1, QStringLiteral("2026-11-02"), QStringLiteral("KH2"),
             QStringLiteral("ZY1"), 10);
        line(QStringLiteral("R1"), QStringLiteral("CP1"), 10, -1, QStringLiteral("2026-12-03"), QStringLiteral("KH1"));
    }
};

void press(QWidget *button)
{
    // Focus first, so the Space key reaches this button the way a keyboard press would.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// Runs `look` on the modal screen the next action opens, then closes it.
template<typename Screen, typename Look>
void onNextModal(QObject *context, Look look, bool *seen)
{
    // A zero timer fires only once an event loop runs, which here is the exec of the modal opened
    // by the next action. seen stays false if no modal of type Screen is active at that moment.
    QTimer::singleShot(0, context, [look, seen] {
        auto *screen = qobject_cast<Screen *>(QApplication::activeModalWidget());
        *seen = screen != nullptr;
        if (!screen)
            return;
        look(*screen);
        // reject ends the modal loop, so the call that opened the screen returns to the test.
        screen->reject();
    });
}

}

class tst_StatisticsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryRanksAndDrillsDownInItsPeriod();
    void emptySummaryOpensNothing();
    void goodsSummaryFiltersByCategory();
    void printRefusedToOrdinaryStaff();
    void customerListOpensTheCustomersLines();
    void businessSummaryOpensOnAllData();
    void grossProfitByKeys();
};

void tst_StatisticsScreens::summaryRanksAndDrillsDownInItsPeriod()
{
    ScreenShop shop;
    SalesSummaryScreen screen(*shop.dm, SalesSummaryKind::Customers);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.grid()->rowCount(), 2);
    // 28 = 18 + 10, the received amounts of D1 and D2.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("单据实际销售金额")), QStringLiteral("￥28.00"));

    // December only: KH2's November document drops out.
    screen.rangeBar()->setDates(QDate(2026, 12, 1), QDate(2026, 12, 13));
    press(screen.rangeBar()->queryButton());
    QCOMPARE(screen.grid()->rowCount(), 1);
    press(screen.topButton());
    QCOMPARE(screen.chart()->bars().size(), 1);
    QCOMPARE(screen.chart()->bars().first().label, QStringLiteral("李明"));
    // KH1's December quantity is 2 + 5 = 7, with the return left out.
    QCOMPARE(screen.chart()->bars().first().value, 7.0);

    // Enter on the row opens its lines, in December, once.
    screen.grid()->setCurrentRow(0);
    // The view needs focus for the Return key to reach it.
    screen.grid()->view()->setFocus();
    int opened = 0;
    bool seen = false;
    // Queued before the key click, because the click opens the lines screen modally and blocks
    // until it is rejected.
    onNextModal<SalesLinesScreen>(
        this,
        [&opened](SalesLinesScreen &lines) {
            ++opened;
            QCOMPARE(lines.windowTitle(), QStringLiteral("客户消费明细"));
            // The drill-down keeps the December range: D1's two lines, with footer 10 × 2 + 1 × 5
            // = 25.
            QCOMPARE(lines.grid()->rowCount(), 2);
            QCOMPARE(lines.grid()->footerText(QStringLiteral("金额")), QStringLiteral("25"));
            QVERIFY(lines.exportButton());
        },
        &seen);
    QTest::keyClick(screen.grid()->view(), Qt::Key_Return);
    QVERIFY(seen);
    // Return must open the lines exactly once.
    QCOMPARE(opened, 1);

    // "全部" goes back to all data; the drill-down follows.
    press(screen.rangeBar()->allButton());
    QCOMPARE(screen.grid()->rowCount(), 2);
    QVERIFY(shop.dialogs.shown.isEmpty());
}

void tst_StatisticsScreens::emptySummaryOpensNothing()
{
    // With no lines at all, Return on the grid, a direct showLines call and the ranking must open
    // nothing and draw no bars.
    StatisticsShop shop;
    SalesSummaryScreen screen(*shop.dm, SalesSummaryKind::Staff);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.grid()->rowCount(), 0);
    screen.grid()->view()->setFocus();
    QTest::keyClick(screen.grid()->view(), Qt::Key_Return);
    screen.showLines();
    QVERIFY(!QApplication::activeModalWidget());
    press(screen.topButton());
    QVERIFY(screen.chart()->bars().isEmpty());
}

void tst_StatisticsScreens::goodsSummaryFiltersByCategory()
{
    ScreenShop shop;
    SalesSummaryScreen screen(*shop.dm, SalesSummaryKind::GoodsActual);
    QVERIFY(screen.tree());
    QCOMPARE(screen.grid()->rowCount(), 2);
    // The footer shows R1's −1.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("退货数量")), QStringLiteral("-1"));
    press(screen.topButton());
    QCOMPARE(screen.chart()->bars().size(), 2);
    // CP2's 5 outranks CP1's 2 + 1 − 1 = 2.
    QCOMPARE(screen.chart()->bars().first().label, QStringLiteral("橡皮"));
}

void tst_StatisticsScreens::printRefusedToOrdinaryStaff()
{
    ScreenShop shop;
    // The lines still load, 3 sales rows with R1 excluded, but print must show only the refusal
    // message.
    shop.dm->CurrentUserRole = QStringLiteral("普通职员");
    SalesLinesScreen screen(*shop.dm, SalesLineKind::AllSales);
    QCOMPARE(screen.grid()->rowCount(), 3);
    screen.print();
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("您的权限不够，不能操作此项！")});
}

void tst_StatisticsScreens::customerListOpensTheCustomersLines()
{
    ScreenShop shop;
    bool seen = false;
    // Queued before openFromCustomerList, which blocks on the modal it opens.
    onNextModal<SalesLinesScreen>(
        this,
        [](SalesLinesScreen &lines) {
            QCOMPARE(lines.windowTitle(), QStringLiteral("仅显示数量"));
            // Every date: December and the return excluded.
            QCOMPARE(lines.grid()->rowCount(), 1);
            QCOMPARE(lines.grid()->value(0, QStringLiteral("luishuihao")).toString(), QStringLiteral("D2"));
        },
        &seen);
    // No parent. KH2's only sale is D2 in November, so a single D2 row shows that the whole date
    // range is read.
    SalesLinesScreen::openFromCustomerList(*shop.dm, QStringLiteral("KH2"), QStringLiteral("张华"), nullptr);
    QVERIFY(seen);
}

void tst_StatisticsScreens::businessSummaryOpensOnAllData()
{
    ScreenShop shop;
    // Ten CP1 bought in October count in the all-data footer and vanish in December.
    shop.movement(QStringLiteral("CP1"), 10, QStringLiteral("进货"), QStringLiteral("2026-10-01"));
    BusinessSummaryScreen screen(*shop.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("公司进货数量")), QStringLiteral("10"));
    // 7 = CP1's 2 + 1 − 1 plus CP2's 5.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("客户实际消费")), QStringLiteral("7"));
    screen.rangeBar()->setDates(QDate(2026, 12, 1), QDate(2026, 12, 13));
    press(screen.rangeBar()->queryButton());
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("公司进货数量")), QStringLiteral("0"));
    press(screen.topButton());
    // The ranking reorders the grid itself: in December CP2's 5 beats CP1's 2 − 1 = 1, so CP2
    // becomes row 0.
    QCOMPARE(screen.grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("CP2"));
    screen.grid()->setCurrentRow(1);
    QCOMPARE(screen.grid()->statusText(), QStringLiteral("本产品为CP1,钢笔,,,"));
    QVERIFY(shop.dialogs.shown.isEmpty());
}

void tst_StatisticsScreens::grossProfitByKeys()
{
    ScreenShop shop;
    GrossProfitScreen screen(*shop.dm);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The last 31 days by customer at once.
    QCOMPARE(screen.fromEdit()->date(), QDate(2026, 11, 13));
    // Only D1 falls between November 13 and the end date, so there is one customer row.
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.grid()->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("客户名称"));

    screen.groupings()->button(int(GrossProfit::Grouping::Goods))->click();
    press(screen.computeButton());
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("产品名称"));
    // 15 = CP1's 20 + CP2's 5 − R1's 10; here the return lowers the sales.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("销售额")), QStringLiteral("15"));

    const QList<QAction *> years = screen.yearMenu()->actions();
    // Nine year entries from 2023 to 2031, with the fourth, 2026, checked. Triggering it switches
    // to monthly rows for November and December.
    QCOMPARE(years.size(), 9);
    QCOMPARE(years.first()->text(), QStringLiteral("2023  年"));
    QCOMPARE(years.last()->text(), QStringLiteral("2031  年"));
    QVERIFY(years.at(3)->isChecked());
    years.at(3)->trigger();
    QCOMPARE(screen.grid()->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("月度"));
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->value(0, QStringLiteral("sName")).toString(), QStringLiteral("11 月"));

    // A period that ends before it starts is refused once, the grid kept.
    screen.fromEdit()->setDate(QDate(2026, 12, 20));
    press(screen.computeButton());
    // Exactly one message, and the previous two rows remain.
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QCOMPARE(screen.grid()->rowCount(), 2);
}

// QTEST_MAIN creates a QApplication, because these tests show widgets.
QTEST_MAIN(tst_StatisticsScreens)
#include "tst_statisticsscreens.moc"
