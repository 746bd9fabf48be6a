// The return screen and the list screens of sales, repairs, returns and
// actual sales, driven from the keyboard. Every key must act exactly once.

#include "SalesFixture.h"
#include "sales/ui/ActualSalesScreen.h"
#include "sales/ui/CustomerReturnListScreen.h"
#include "sales/ui/CustomerReturnScreen.h"
#include "sales/ui/SalesDocumentView.h"
#include "sales/ui/Txfgl_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/EnterPressesButton.h"
#include "widgets/RankingChart.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// SalesShop with a logged-in staff user, a default customer, the staff's zyinfo row and barcode
// 6901 on CP1. This gives the screens defaults to show and gives typeReturn a barcode to scan.
struct ScreenShop : SalesShop
{
    ScreenShop()
    {
        dm->CurrentUserCode = staff();
        dm->CurrentUserName = QStringLiteral("王芳");
        dm->DefaultCustomerCode = customer();
        dm->DefaultCustomerName = QStringLiteral("李明");
        exec(QStringLiteral("insert into zyinfo ([编号],[姓名]) values (:s,'王芳')"), {{QStringLiteral("s"), staff()}});
        exec(QStringLiteral("update spinfo set tiaoxingma='6901' where bianhao='CP1'"));
    }
    // Counts how many times one text was shown; the tests use it to prove that a key acted exactly
    // once.
    int shownCount(const QString &text) const { return int(dialogs.texts_shown().count(text)); }
};

// Shows and activates w, then waits until it is the active window, returning false on timeout; the
// focus checks in the tests depend on this.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Enter on a button that has the focus, as the user presses it.
void press(QPushButton *button)
{
    // Focus comes first so that the Return key reaches this button.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
}

// A return typed at the screen: barcode, price and quantity, each with Enter.
void typeReturn(CustomerReturnScreen &screen, const QString &price, const QString &quantity)
{
    QTest::keyClicks(screen.barcodeEdit(), QStringLiteral("6901"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    // Enter after the barcode moves focus to the price field; the retrying compare allows that
    // move to happen after the key has been sent.
    QTRY_COMPARE(QApplication::focusWidget(), screen.priceEdit());
    // selectAll makes the typed text replace whatever the field already holds.
    screen.priceEdit()->selectAll();
    QTest::keyClicks(screen.priceEdit(), price);
    QTest::keyClick(screen.priceEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.quantityEdit());
    screen.quantityEdit()->selectAll();
    QTest::keyClicks(screen.quantityEdit(), quantity);
    QTest::keyClick(screen.quantityEdit(), Qt::Key_Return);
    // Enter in the quantity field moves focus on to the OK button without confirming.
    QCOMPARE(QApplication::focusWidget(), screen.okButton());
}

// A settled sale of two CP1 at 5 and a return of one, as the documents write them.
void saleAndReturn(const ScreenShop &shop)
{
    // Rows are inserted directly, so stock stays at the fixture's 10. The return line stores -1
    // with a null xiaojijine and bdss.
    shop.exec(
        QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,xiaojijine,riqi,"
                       "kehubianhao,zhiyuanbianhao,beizhu,bdss,weixiufei) values"
                       " ('SF261213000001','CP1',5,2,10,'2026-12-13',:c,:s,'全款结算::',10,0),"
                       " ('KHTH261213000001','CP1',5,-1,null,'2026-12-13',:c,:s,'客户退货',null,0)"),
        {{QStringLiteral("c"), SalesShop::customer()}, {QStringLiteral("s"), SalesShop::staff()}});
}

}

class tst_ReturnScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed on the application once, before any test presses a button with Return.
    void initTestCase() { EnterPressesButton::install(qApp); }
    void returnScreen_byKeysConfirmsOnce();
    void returnScreen_wrongBarcodeAndEscape();
    void returnList_treeFiltersByCodeAndNewReturnShown();
    void returnList_deleteKeyDeletesOnce();
    void salesList_keys();
    void actualSales_topAndMoney();
};

void tst_ReturnScreens::returnScreen_byKeysConfirmsOnce()
{
    ScreenShop shop;
    CustomerReturnScreen screen(*shop.dm);
    // Showing the screen reserves a KHTH number and fills customer and staff from the user and
    // default customer that ScreenShop set.
    QVERIFY(showActive(screen));
    QVERIFY(screen.numberEdit()->text().startsWith(QStringLiteral("KHTH261213")));
    QCOMPARE(screen.customerEdit()->text(), QStringLiteral("李明"));
    QCOMPARE(screen.staffEdit()->text(), QStringLiteral("王芳"));
    // Before any goods are chosen, the labels show their placeholder texts.
    QCOMPARE(screen.codeLabel()->text(), QStringLiteral("产品编号"));
    QCOMPARE(screen.goodsLabel()->text(), QStringLiteral("产品"));
    typeReturn(screen, QStringLiteral("15"), QStringLiteral("2"));
    QCOMPARE(screen.codeLabel()->text(), QStringLiteral("CP1"));
    // The OK press must confirm exactly once: one completion message, stock of 10 + 2, an account
    // of 2 × 15 = 30 and one xf row of -2.
    press(screen.okButton());
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.shownCount(QStringLiteral("退货完成！")), 1);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 12.0);
    QCOMPARE(shop.account(), QStringLiteral("30.00/0.00"));
    QCOMPARE(shop.count(QStringLiteral("xf"), QStringLiteral("xiaoshoushuliang = -2")), 1);
}

void tst_ReturnScreens::returnScreen_wrongBarcodeAndEscape()
{
    ScreenShop shop;
    CustomerReturnScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    // The only xf row is the reservation made when the screen was shown.
    QCOMPARE(shop.count(QStringLiteral("xf")), 1);
    QTest::keyClicks(screen.barcodeEdit(), QStringLiteral("999"));
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。")});
    // The wrong barcode is cleared and focus stays in the field for a new scan.
    QVERIFY(screen.barcodeEdit()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen.barcodeEdit());
    // F12 on an empty return: the first check's message, once.
    QTest::keyClick(&screen, Qt::Key_F12);
    QCOMPARE(shop.shownCount(QStringLiteral("请选择要退货的产品！")), 1);
    QVERIFY(screen.isVisible());
    // Escape closes the screen, and the reservation's row goes with it.
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
}

void tst_ReturnScreens::returnList_treeFiltersByCodeAndNewReturnShown()
{
    ScreenShop shop;
    shop.exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values ('KH000008', '李明')"));
    saleAndReturn(shop);
    CustomerReturnListScreen screen(*shop.dm);
    // The runner replaces the showing of the return screen when the new-return button is pressed.
    // Here it types a return of one CP1 at 3 for KH000008 and presses OK.
    screen.setReturnRunner([&](CustomerReturnScreen &r) {
        QVERIFY(showActive(r));
        r.setCustomer(QStringLiteral("KH000008"), QStringLiteral("李明"));
        typeReturn(r, QStringLiteral("3"), QStringLiteral("1"));
        press(r.okButton());
        QTRY_VERIFY(!r.isVisible());
    });
    QVERIFY(showActive(screen));
    // This row is the return written by saleAndReturn.
    QCOMPARE(screen.grid()->rowCount(), 1);
    QTreeWidgetItem *root = screen.tree()->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("有消费记录的客户"));
    QCOMPARE(root->childCount(), 1);   // KH000008 has no XF rows yet

    press(screen.newReturnButton());
    // The list now shows the new return of KH000008 only.
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.grid()->value(0, QStringLiteral("编号")).toString(), QStringLiteral("KH000008"));
    // The footer sums the new return: 3 × 1 = ￥3.00.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("退货金额")), QStringLiteral("￥3.00"));
}

void tst_ReturnScreens::returnList_deleteKeyDeletesOnce()
{
    ScreenShop shop;
    saleAndReturn(shop);
    // A journal row of -5 for the return, as confirmation writes it, with a matching balance of 5.
    shop.exec(QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao,pingzhenghao)"
                             " values (:c,'2026-12-13',-5,'客户退货','KHTH261213000001')"),
              {{QStringLiteral("c"), SalesShop::customer()}});
    shop.setAccount(5, 0);
    CustomerReturnListScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    screen.grid()->view()->setFocus();
    shop.dialogs.answers.enqueue(true);
    // The Delete key on the grid deletes the current return after one yes.
    QTest::keyClick(screen.grid()->view(), Qt::Key_Delete);
    QCOMPARE(shop.shownCount(QStringLiteral("删除成功！")), 1);
    QCOMPARE(screen.grid()->rowCount(), 0);
    // Taking back the 5 credit empties the balance and leaves no account row, and CP1 drops from
    // 10 to 9 as the returned one is taken back.
    QCOMPARE(shop.account(), QString());
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 9.0);
    // An empty list: the message, nothing else.
    QTest::keyClick(screen.grid()->view(), Qt::Key_Delete);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||没有单据可供退货！"));
}

void tst_ReturnScreens::salesList_keys()
{
    ScreenShop shop;
    saleAndReturn(shop);
    // SalesDocumentMode chooses which list Txfgl_frm shows; under 维修 the plain sale does not
    // appear.
    shop.dm->SalesDocumentMode = QStringLiteral("维修");
    {
        Txfgl_frm repairs(*shop.dm);
        QCOMPARE(repairs.windowTitle(), QStringLiteral("维修记录列表"));
        QCOMPARE(repairs.grid()->rowCount(), 0);
    }
    shop.dm->SalesDocumentMode = QStringLiteral("销售");
    Txfgl_frm screen(*shop.dm);
    QStringList viewed;
    // Enter on a row opens the document view through this runner; the sale has one line and no
    // visible repair tabs.
    screen.setViewRunner([&](SalesDocumentView &v) {
        viewed << v.windowTitle();
        QCOMPARE(v.grid()->rowCount(), 1);
        QVERIFY(!v.repairTabs()->tabBar()->isVisible());
    });
    QVERIFY(showActive(screen));
    QCOMPARE(screen.grid()->rowCount(), 1);   // the sale, not the return
    QCOMPARE(screen.statusLabel()->text(), QStringLiteral("提示：点鼠标右键可以按“客户”或者“经办职员”过虑。"));
    screen.grid()->view()->setFocus();
    QTest::keyClick(screen.grid()->view(), Qt::Key_Return);
    QCOMPARE(viewed, QStringList{QStringLiteral("查看客户消费")});

    screen.rangeBar()->setDates(QDate(2026, 12, 1), QDate(2026, 12, 13));
    // The query button switches the list to its dated view, and the status line gives the number
    // of days between the two set dates.
    press(screen.rangeBar()->queryButton());
    QCOMPARE(screen.view(), SalesList::View::Dated);
    QCOMPARE(screen.statusLabel()->text(), QStringLiteral("您查看的天数是：12天"));

    shop.dialogs.answers.enqueue(true);
    screen.grid()->view()->setFocus();
    // Deleting the sale puts its 2 back on CP1, from 10 to 12, and the list returns to its opening
    // view with no rows.
    QTest::keyClick(screen.grid()->view(), Qt::Key_Delete);
    QCOMPARE(shop.shownCount(QStringLiteral("删除成功！")), 1);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 12.0);
    QCOMPARE(screen.view(), SalesList::View::Opening);
    QCOMPARE(screen.grid()->rowCount(), 0);
}

void tst_ReturnScreens::actualSales_topAndMoney()
{
    ScreenShop shop;
    saleAndReturn(shop);
    ActualSalesScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    // The sale and the return make one row, with a net quantity of 2 − 1 = 1.
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.grid()->footerText(QStringLiteral("实际销售数量")), QStringLiteral("1"));
    // The chart stays empty until the top button fills it, with one bar for the only customer.
    QVERIFY(screen.chart()->bars().isEmpty());
    press(screen.topButton());
    QCOMPARE(screen.chart()->bars().size(), 1);
    QCOMPARE(screen.chart()->bars().first().label, QStringLiteral("李明"));
    press(screen.moneyButton());
    QStringList shown;
    for (QLabel *l : screen.moneyLabels())
        shown << l->text();
    QCOMPARE(shown, QStringList({"5", "0", "0", "0", "5"}));
    // Neither button opens a dialog.
    QVERIFY(shop.dialogs.shown.isEmpty());
}

QTEST_MAIN(tst_ReturnScreens)
#include "tst_returnscreens.moc"
