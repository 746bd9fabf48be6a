// The sales document, settlement, price-and-quantity and document view
// screens driven from the keyboard. Every key must act exactly once.

#include "SalesFixture.h"
#include "sales/ui/PriceQuantityDialog.h"
#include "sales/ui/SalesDocumentScreen.h"
#include "sales/ui/SalesDocumentView.h"
#include "sales/ui/SettlementScreens.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Sets the current user, default customer and document mode on dm before any screen is built. The
// screens take these values when they are constructed, which is why tests that change a field
// build a new screen afterwards. The mode string picks between the sales layout and the repair
// layout, and document_repairMode overrides it.
struct ScreenShop : SalesShop
{
    ScreenShop()
    {
        dm->CurrentUserCode = staff();
        dm->CurrentUserName = QStringLiteral("王芳");
        dm->DefaultCustomerCode = customer();
        dm->DefaultCustomerName = QStringLiteral("李明");
        dm->SalesDocumentMode = QStringLiteral("销售");
    }
};

// Shows the window, activates it and waits until it is the active window. Key clicks sent before
// that can reach another window, so each screen test checks this before it types.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Dereferences what GoodsRecord::read returns without testing it. The code passed must therefore
// name goods the fixture holds; CP1 and CP2 are used below.
GoodsRecord goods(const SalesShop &shop, const QString &code)
{
    return *GoodsRecord::read(*shop.dm, code);
}

}

// Each test builds its own ScreenShop, so no database state or queued dialog answers carry from
// one test to the next.
class tst_SalesScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installs EnterPressesButton on the application once, before the first test. The tests below
    // that press Return on a focused button rely on it being installed.
    void initTestCase() { EnterPressesButton::install(qApp); }
    void document_strayKeysDoNotClose();
    void document_escapeOnEmptyClosesAndFreesNumber();
    void document_deleteKeyRemovesLineOnce();
    void document_confirmWithoutLinesRefusedOnce();
    void document_settleByKeyboard();
    void document_repairMode();
    void settlement_creditHiddenForBalance();
    void settlement_debtShownAndEnterSettlesOnce();
    void settlement_methodChoiceFromBalance();
    void settlement_creditByArrowsAndEnter();
    void priceQuantity_enterMovesOnAndAddsOnce();
    void priceQuantity_otherPricesHiddenForOrdinaryStaff();
    void view_printWithoutTemplate();
};

// Adding one line of two CP1 at 4 takes CP1 stock from 10 to 8. It also leaves two xf rows under
// the number: the placeholder row and the goods row.
void tst_SalesScreens::document_strayKeysDoNotClose()
{
    ScreenShop shop;
    SalesDocumentScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("销售单据"));
    QCOMPARE(screen.numberEdit()->text(), QStringLiteral("SF261213000001"));
    QCOMPARE(screen.customerEdit()->text(), QStringLiteral("李明"));
    QCOMPARE(screen.staffEdit()->text(), QStringLiteral("王芳"));
    QVERIFY(!screen.tabs()->tabBar()->isVisible());
    QVERIFY(screen.document().addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("2")));
    screen.refreshLines();

    // The window frame and Alt+F4.
    QVERIFY(!screen.close());
    // close() returns false and the screen stays visible, so neither the frame button nor Alt+F4
    // drops a document that still has lines.
    QVERIFY(screen.isVisible());
    // Esc asks once; No keeps the document.
    QTest::keyClick(&screen, Qt::Key_Escape);
    // The dialog log keeps each dialog as "kind|title|text". A single entry proves one Esc asked
    // exactly once.
    QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("question|询问：要删除吗？|真的要取消这条张消费单据吗？")});
    QVERIFY(screen.isVisible());
    // Both rows are still there and stock is still 8, so answering No undid nothing.
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261213000001")), 2);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 8.0);

    // Yes: stock back, rows gone, closed.
    shop.dialogs.answers.enqueue(true);
    QTest::keyClick(&screen, Qt::Key_Escape);
    // Polled, because the screen may close only after the event loop has run.
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.dialogs.texts_shown().count(QStringLiteral("删除成功！")), 1);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261213000001")), 0);
    // The two units the line took go back to stock, 8 + 2 = 10, and exactly one success note is
    // shown.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
}

// Esc on a document with no lines closes the screen as Rejected without asking anything.
void tst_SalesScreens::document_escapeOnEmptyClosesAndFreesNumber()
{
    ScreenShop shop;
    {
        SalesDocumentScreen screen(*shop.dm);
        QVERIFY(showActive(screen));
        QTest::keyClick(&screen, Qt::Key_Escape);
        QTRY_VERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), int(QDialog::Rejected));
    }
    QCOMPARE(shop.dialogs.shown, QStringList());
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
}

// Delete on the grid asks once, names the goods of the current row and, on Yes, removes only that
// line and gives its stock back.
void tst_SalesScreens::document_deleteKeyRemovesLineOnce()
{
    ScreenShop shop;
    SalesDocumentScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    QVERIFY(screen.document().addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("2")));
    QVERIFY(screen.document().addLine(QStringLiteral("CP2"), QStringLiteral("3"), QStringLiteral("1")));
    screen.refreshLines();
    QCOMPARE(screen.grid()->rowCount(), 2);
    // Worked total: 4 × 2 + 3 × 1 = 11, shown as ￥11.00.
    QCOMPARE(screen.grid()->footerText(QStringLiteral("小计金额")), QStringLiteral("￥11.00"));
    screen.grid()->view()->setFocus();
    // Row 1 is zero-based, so it is the CP2 line.
    screen.grid()->setCurrentRow(1);
    shop.dialogs.answers.enqueue(true);
    QTest::keyClick(screen.grid()->view(), Qt::Key_Delete);
    // Exactly these two dialogs, in this order: the question naming CP2, then the success note.
    // This proves the Delete key acted once.
    QCOMPARE(shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：要删除此条销售明细吗？|商品编号:CP2"),
                          QStringLiteral("information||删除成功！")}));
    QCOMPARE(screen.grid()->rowCount(), 1);
    // CP2 gets its one unit back. CP1 stays at 8 because its line is untouched.
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 5.0);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 8.0);
}

void tst_SalesScreens::document_confirmWithoutLinesRefusedOnce()
{
    ScreenShop shop;
    SalesDocumentScreen screen(*shop.dm);
    QVERIFY(showActive(screen));
    // F12 on an empty document refuses with one message and opens no settlement screen.
    QTest::keyClick(&screen, Qt::Key_F12);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("本单据还没有消费名目，不能结算！")});
    // The administrator picks the staff member by hand.
    shop.dm->CurrentUserName = QStringLiteral("系统管理员");
    SalesDocumentScreen admin(*shop.dm);
    QCOMPARE(admin.staffEdit()->text(), QString());
    // The line goes straight into document() without refreshLines; F12 still sees it, which moves
    // the check on to the empty staff field.
    QVERIFY(admin.document().addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("2")));
    QVERIFY(showActive(admin));
    QTest::keyClick(&admin, Qt::Key_F12);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||经办职员不能为空！"));
    // Two dialogs in total means each of the two F12 presses raised exactly one.
    QCOMPARE(shop.dialogs.shown.size(), 2);
}

// One line of 40 × 2 gives 80 due. Choosing credit and paying 30 leaves a debt of 50, and after
// settling the print question is answered Yes.
void tst_SalesScreens::document_settleByKeyboard()
{
    ScreenShop shop;
    SalesDocumentScreen screen(*shop.dm);
    int viewsOpened = 0;
    // Replaces what opens the document view after settlement. The counter proves the view opens
    // once, after the Yes to printing.
    screen.setViewOpener([&](SalesDocumentScreen &) { ++viewsOpened; });
    QVERIFY(screen.document().addLine(QStringLiteral("CP1"), QStringLiteral("40"), QStringLiteral("2")));
    screen.refreshLines();
    QVERIFY(showActive(screen));
    screen.remarkEdit()->setText(QStringLiteral("送货"));

    // F12 opens "合计"; choosing credit with the arrow keys, typing what is
    // paid now and Enter twice settles.
    bool sawSettlement = false;
    // A zero-delay timer queues the lambda. It runs inside the modal loop that F12 starts, because
    // keyClick does not return until that loop ends. If no SettlementScreen is the active modal
    // widget, the lambda returns, sawSettlement stays false and the check after F12 fails.
    QTimer::singleShot(0, this, [&] {
        auto *settlement = qobject_cast<SettlementScreen *>(QApplication::activeModalWidget());
        if (!settlement)
            return;
        // A failed check must not leave the modal screen open.
        auto close = qScopeGuard([settlement] {
            if (settlement->isVisible())
                settlement->reject();
        });
        // A failed QVERIFY or QCOMPARE returns from the lambda; the guard above then rejects the
        // screen so the outer keyClick can return.
        QVERIFY(QTest::qWaitForWindowActive(settlement));
        sawSettlement = true;
        // Due is 40 × 2 = 80.
        QCOMPARE(settlement->dueLabel()->text(), QStringLiteral("80"));
        settlement->option(SettlementKind::Credit)->setFocus();
        settlement->option(SettlementKind::Credit)->setChecked(true);
        settlement->paidNowEdit()->setFocus();
        settlement->paidNowEdit()->selectAll();
        QTest::keyClicks(settlement->paidNowEdit(), QStringLiteral("30"));
        QTest::keyClick(settlement->paidNowEdit(), Qt::Key_Return);
        // Return in the paid-now field fills the debt, 80 − 30 = 50, and moves focus to the debt
        // field. A second Return there settles.
        QCOMPARE(settlement->debtEdit()->text(), QStringLiteral("50"));
        QCOMPARE(settlement->focusWidget(), settlement->debtEdit());
        QTest::keyClick(settlement->debtEdit(), Qt::Key_Return);
    });
    // Answers the print question that follows a successful settlement.
    shop.dialogs.answers.enqueue(true);   // print now
    QTest::keyClick(&screen, Qt::Key_F12);
    QVERIFY(sawSettlement);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("question|询问：现在就打印吗？|打印单据")});
    QCOMPARE(viewsOpened, 1);
    // The account reads "balance/debt": no balance, and a debt of 50.
    QCOMPARE(shop.account(), QStringLiteral("0.00/50.00"));
    // The credit kind's text and the typed remark are joined by "::" into beizhu.
    QCOMPARE(shop.value(QStringLiteral("select beizhu from xf where chanpinbianhao='CP1'")).toString(),
             QStringLiteral("欠款结算::送货"));
    // One journal row in khjiaofei_m and one xf row, which is the goods row left after the
    // placeholder is removed.
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
    QCOMPARE(shop.count(QStringLiteral("xf")), 1);
}

void tst_SalesScreens::document_repairMode()
{
    ScreenShop shop;
    shop.dm->SalesDocumentMode = QStringLiteral("维修");
    // A repair row under another document number; it becomes the single entry the item box offers.
    shop.exec(QStringLiteral(
        "insert into xf (luishuihao, weixiuxiangmu, riqi) values ('SF261201000001', '换墨囊', '2026-12-01')"));
    SalesDocumentScreen screen(*shop.dm);
    // The runner replaces the settlement screen. It settles Full and Direct, with the typed fee
    // text as the full amount, so F12 opens no modal screen.
    screen.setSettlementRunner([](SalesDocumentScreen &s, const SalesHeader &h) {
        return s.document().settle(h, SettlementKind::Full, SettlementMethod::Direct,
                                   SettlementAmounts{h.repairFeeText});
    });
    QVERIFY(showActive(screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("维修记录"));
    // The tab bar is visible in repair mode only; the sales screen hides it.
    QVERIFY(screen.tabs()->tabBar()->isVisible());
    QCOMPARE(screen.tabs()->tabText(1), QStringLiteral("维修项目及工时费"));
    screen.tabs()->setCurrentIndex(1);
    screen.feeEdit()->setFocus();
    screen.feeEdit()->selectAll();
    QTest::keyClicks(screen.feeEdit(), QStringLiteral("15"));
    // Return in the fee field moves focus on to the item box.
    QTest::keyClick(screen.feeEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.itemBox());
    screen.itemBox()->showPopup();
    QCOMPARE(screen.itemBox()->count(), 1);
    screen.itemBox()->hidePopup();
    screen.itemBox()->setCurrentText(QStringLiteral("换墨囊"));
    QTest::keyClick(&screen, Qt::Key_F12);
    QTRY_VERIFY(!screen.isVisible());
    // No lines: no print question; the placeholder became the repair row.
    QCOMPARE(shop.dialogs.shown, QStringList());
    // With no goods lines the amount received equals the fee alone: a fee of 15 gives a bdss of
    // 15.0 on the former placeholder row.
    QCOMPARE(shop.value(QStringLiteral("select weixiufei || '|' || weixiuxiangmu || '|' || bdss from xf"
                                       " where luishuihao='SF261213000001'"))
                 .toString(),
             QStringLiteral("15|换墨囊|15.0"));
}

// With a balance of 50, credit is not offered and only Full and Discounted are shown. Full starts
// checked and holds the whole 80.
void tst_SalesScreens::settlement_creditHiddenForBalance()
{
    ScreenShop shop;
    shop.setAccount(50, 0);
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("40"), QStringLiteral("2")));
    SettlementScreen screen(*shop.dm, doc, SalesShop::header());
    QVERIFY(showActive(screen));
    QVERIFY(!screen.option(SettlementKind::Credit)->isVisible());
    QVERIFY(screen.option(SettlementKind::Full)->isChecked());
    QCOMPARE(screen.fullEdit()->text(), QStringLiteral("80"));
    // The discounted amount field stays hidden while Full is the chosen kind.
    QVERIFY(!screen.discountedEdit()->isVisible());
    // The arrows go round the two kinds shown.
    QTest::keyClick(screen.option(SettlementKind::Full), Qt::Key_Down);
    QVERIFY(screen.option(SettlementKind::Discounted)->isChecked());
    QTest::keyClick(screen.option(SettlementKind::Discounted), Qt::Key_Down);
    QVERIFY(screen.option(SettlementKind::Full)->isChecked());
}

// Without an account all three kinds are shown. Two Down presses go from Full through Discounted
// to Credit, and Return moves on to the paid-now field.
void tst_SalesScreens::settlement_creditByArrowsAndEnter()
{
    ScreenShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("40"), QStringLiteral("2")));
    SettlementScreen screen(*shop.dm, doc, SalesShop::header());
    QVERIFY(showActive(screen));
    screen.option(SettlementKind::Full)->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), screen.option(SettlementKind::Credit));
    QVERIFY(screen.option(SettlementKind::Credit)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.paidNowEdit());
    QTest::keyClicks(screen.paidNowEdit(), QStringLiteral("30"));
    QTest::keyClick(screen.paidNowEdit(), Qt::Key_Return);
    // Paying 30 of 80 leaves a debt of 50. The next Return settles without showing any dialog.
    QCOMPARE(screen.debtEdit()->text(), QStringLiteral("50"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.account(), QStringLiteral("0.00/50.00"));
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

// Focus starts in the full amount field, so a single Return settles the whole 80.
void tst_SalesScreens::settlement_debtShownAndEnterSettlesOnce()
{
    ScreenShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("40"), QStringLiteral("2")));
    SettlementScreen screen(*shop.dm, doc, SalesShop::header());
    QVERIFY(showActive(screen));
    QCOMPARE(QApplication::focusWidget(), screen.fullEdit());
    QTest::keyClick(screen.fullEdit(), Qt::Key_Return);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    // A second Enter and the button after it find the document settled.
    screen.confirm();
    // Calling confirm() after the screen has been accepted writes no second journal row and shows
    // no message.
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

// With a balance of 100 against 80 due, confirming Full opens the method screen. Cash starts
// checked and focused; Down moves to the balance deduction.
void tst_SalesScreens::settlement_methodChoiceFromBalance()
{
    ScreenShop shop;
    shop.setAccount(100, 0);
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("40"), QStringLiteral("2")));
    SettlementScreen screen(*shop.dm, doc, SalesShop::header());
    QVERIFY(showActive(screen));
    bool sawMethod = false;
    QTimer::singleShot(0, this, [&] {
        auto *method = qobject_cast<SettlementMethodScreen *>(QApplication::activeModalWidget());
        if (!method)
            return;
        auto close = qScopeGuard([method] {
            if (method->isVisible())
                method->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(method));
        sawMethod = true;
        QVERIFY(method->cashOption()->isChecked());
        QCOMPARE(QApplication::focusWidget(), method->cashOption());
        // Down to the deduction, Enter settles with it.
        QTest::keyClick(method->cashOption(), Qt::Key_Down);
        QTRY_VERIFY(method->balanceOption()->isChecked());
        QTest::keyClick(method->balanceOption(), Qt::Key_Return);
    });
    // F12 on the settlement screen confirms the Full kind that is already checked. The timer
    // lambda runs inside the method screen's modal loop.
    QTest::keyClick(&screen, Qt::Key_F12);
    QVERIFY(sawMethod);
    QCOMPARE(shop.dialogs.shown, QStringList());
    QTRY_VERIFY(!screen.isVisible());
    // The deduction leaves 100 − 80 = 20 as balance and no debt. The beizhu joins the Full text
    // and the deduction marker with ";;".
    QCOMPARE(shop.account(), QStringLiteral("20.00/0.00"));
    QCOMPARE(shop.value(QStringLiteral("select beizhu from xf")).toString(),
             QStringLiteral("全款结算;;冲减结余金额备注"));
}

// The price defaults to the goods' reference price. Typing 3 and pressing Return twice adds one
// line, takes stock from 10 to 7 and closes the dialog.
void tst_SalesScreens::priceQuantity_enterMovesOnAndAddsOnce()
{
    ScreenShop shop;
    // The reference price set here is what the price field shows when the dialog opens.
    shop.exec(QStringLiteral("update spinfo set cankaoshoujia=6.5 where bianhao='CP1'"));
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    PriceQuantityDialog dialog(*shop.dm, doc, goods(shop, QStringLiteral("CP1")), SalesShop::customer());
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.priceEdit()->text(), QStringLiteral("6.5"));
    QCOMPARE(dialog.stockLabel()->text(), QStringLiteral("库存数量：10"));
    QCOMPARE(QApplication::focusWidget(), dialog.quantityEdit());
    QTest::keyClicks(dialog.quantityEdit(), QStringLiteral("3"));
    QTest::keyClick(dialog.quantityEdit(), Qt::Key_Return);
    // Return in the quantity field moves focus to OK without adding anything, so the line is added
    // only once.
    QCOMPARE(QApplication::focusWidget(), dialog.okButton());
    QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.outcome(), PriceQuantityDialog::AddedAndClose);
    QCOMPARE(doc.lineCount(), 1);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 7.0);
    QCOMPARE(shop.dialogs.shown, QStringList());

    // The same goods again is refused, the dialog stays.
    PriceQuantityDialog again(*shop.dm, doc, goods(shop, QStringLiteral("CP1")), SalesShop::customer());
    QVERIFY(showActive(again));
    again.okAndMoreButton()->setFocus();
    QTest::keyClick(again.okAndMoreButton(), Qt::Key_Return);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("此消费名目本次已经存在，请检查！")});
    QVERIFY(again.isVisible());
    QCOMPARE(again.outcome(), PriceQuantityDialog::GaveUp);
}

void tst_SalesScreens::priceQuantity_otherPricesHiddenForOrdinaryStaff()
{
    ScreenShop shop;
    // Makes CP2 a goods type that keeps no stock, and adds one extra price row for it.
    shop.exec(QStringLiteral("update spinfo set cptype='不计库存产品' where bianhao='CP2'"));
    shop.exec(QStringLiteral("insert into SpJianGe (GoodsID, price, Notes) values ('CP2', 2.8, '批发')"));
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    {
        PriceQuantityDialog dialog(*shop.dm, doc, goods(shop, QStringLiteral("CP2")), SalesShop::customer());
        QCOMPARE(dialog.stockLabel()->text(), QStringLiteral("库存为0"));
        QVERIFY(!dialog.otherPricesButton()->isHidden());
        const QList<QAction *> prices = dialog.otherPricesButton()->menu()->actions();
        QCOMPARE(prices.size(), 1);
        // Each extra price becomes one menu entry: the price with two decimals, then its note.
        // Triggering the entry copies the price into the price field.
        QCOMPARE(prices[0]->text(), QStringLiteral("￥2.80   批发"));
        prices[0]->trigger();
        QCOMPARE(dialog.priceEdit()->text(), QStringLiteral("2.8"));
    }
    // Under this role the other-prices button is hidden.
    shop.dm->CurrentUserRole = QStringLiteral("普通职员");
    PriceQuantityDialog dialog(*shop.dm, doc, goods(shop, QStringLiteral("CP2")), SalesShop::customer());
    QVERIFY(dialog.otherPricesButton()->isHidden());
}

// A repair view whose report file is missing: print returns false and shows one message with the
// expected file path under shop.home(), in native separators.
void tst_SalesScreens::view_printWithoutTemplate()
{
    ScreenShop shop;
    SalesDocumentFacts facts;
    facts.number = QStringLiteral("SF261213000001");
    facts.date = SalesShop::day();
    facts.repair = true;
    SalesDocumentView view(*shop.dm, facts);
    QCOMPARE(view.windowTitle(), QStringLiteral("查看维修记录"));
    // In the repair view the repair tab bar is shown.
    QVERIFY(!view.repairTabs()->tabBar()->isHidden());
    QVERIFY(!view.print());
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{QStringLiteral("没有找到报表文件 ")
                         + QDir::toNativeSeparators(shop.home() + QStringLiteral("/rm/xf_mxn.rmf"))});
}

QTEST_MAIN(tst_SalesScreens)
#include "tst_salesscreens.moc"
