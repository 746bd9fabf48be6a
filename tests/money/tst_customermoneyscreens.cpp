// The customer money screens driven as a user does: keys act once, the
// payment goes to the customer chosen even without movements, refusals keep
// the screen open, and the printed list carries its texts.

#include "CustomerMoneyFixture.h"
#include "data/GridModel.h"
#include "money/ui/CustomerMoneyScreens.h"
#include "widgets/AmountEdit.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Adds a signed-in user and a unit name to the CustomerShop fixture. The payment dialog's staff
// field and account label are later compared against these exact values.
struct ScreenShop : CustomerShop
{
    ScreenShop()
    {
        dm->CurrentUserCode = staff();
        dm->CurrentUserName = QStringLiteral("王芳");
        dm->UserUnitName = QStringLiteral("文具店");
    }
};

// Keyboard-driven checks need the screen to be the active window. This returns whether activation
// happened within QTest's wait, so callers can stop early with QVERIFY.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Looks a button up by its exact visible text and returns the first match in findChildren order,
// or nullptr when no button carries that text.
QPushButton *buttonNamed(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Presses with Return on the focused button rather than click(), so the key path through the
// filter installed in initTestCase is what gets exercised.
void pressByKey(QPushButton *button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
}

// MatchRecursive searches every level of the tree, not just the top nodes. It returns the first
// exact hit, or nullptr when there is none.
QTreeWidgetItem *nodeNamed(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Runs `drive` on the modal screen of type T once it is up, closing it if a
// check failed.
template<typename T, typename Drive>
void whenModal(QObject *context, bool *seen, Drive drive)
{
    // A zero-delay timer fires only after the caller has entered the modal dialog's own event
    // loop, which is the only time the dialog exists. The caller must therefore arm this before
    // pressing the button that opens the dialog.
    QTimer::singleShot(0, context, [seen, drive] {
        auto *screen = qobject_cast<T *>(QApplication::activeModalWidget());
        // When no modal of type T is up, seen stays false and the caller's QVERIFY(seen) reports
        // it.
        if (!screen)
            return;
        // A failing test macro returns early from the lambda. The guard then rejects the
        // still-visible dialog, so the blocking call in the test body returns instead of waiting
        // forever.
        auto close = qScopeGuard([screen] {
            if (screen->isVisible())
                screen->reject();
        });
        screen->activateWindow();
        QTRY_VERIFY(screen->isActiveWindow());
        *seen = true;
        drive(screen);
    });
}

}

class tst_CustomerMoneyScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole application before any test runs, because every test below
    // drives its buttons with Return.
    void initTestCase() { EnterPressesButton::install(qApp); }
    void paymentToCustomerWithoutMovements();
    void paymentDeletedByButtonOnce();
    void refundRefusedBeyondBalanceThenSaved();
    void refundButtonRefusedWithoutBalance();
    void refundListUndoesAndShowsThatCustomer();
    void movementsShowNegativesAndSignedFooter();
    void statementFollowsTheChosenCustomer();
    void movementsPrintToPdf();
};

// Shows that a customer with no movements can still be paid: choosing the tree node, not a grid
// row, is what sets the payment target.
void tst_CustomerMoneyScreens::paymentToCustomerWithoutMovements()
{
    ScreenShop shop;
    Tkehu_zijin_wanglai_frm screen(*shop.dm);
    QVERIFY(showActive(screen));
    // A fresh fixture has no movements, so the grid is empty and no customer is chosen yet.
    QCOMPARE(screen.grid()->rowCount(), 0);
    // Nothing chosen yet: refused once.
    pressByKey(buttonNamed(screen, "向客户帐户打款"));
    // A single message proves the refusal fired once for one key press.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"请在表格内点选一个客户，再进行[打款]操作。"});

    // Enter on the node chooses it (and presses no button).
    screen.tree()->setFocus();
    screen.tree()->setCurrentItem(nodeNamed(screen.tree(), "李四"));
    // Return on the tree must only choose the node. The grid stays empty and no dialog opens, yet
    // paymentTarget now holds that customer's code.
    QTest::keyClick(screen.tree(), Qt::Key_Return);
    QCOMPARE(screen.grid()->rowCount(), 0);
    QVERIFY(screen.paymentTarget());
    QCOMPARE(screen.paymentTarget()->code, CustomerShop::li());

    bool seen = false;
    // Armed before the button press below, because that press blocks inside the dialog until the
    // lambda accepts it or the guard rejects it.
    whenModal<Tdakuan_frm>(this, &seen, [](Tdakuan_frm *pay) {
        QVERIFY(pay->accountLabel()->text().contains("李四的帐户"));
        QVERIFY(pay->accountLabel()->text().startsWith("文具店--->所属：\n"));
        QCOMPARE(pay->numberEdit()->text(), "PZ261213000001");
        QCOMPARE(pay->staffEdit()->text(), "王芳");
        QCOMPARE(pay->amountEdit()->text(), "0");
        QCOMPARE(pay->focusWidget(), pay->amountEdit());
        QTest::keyClicks(pay->amountEdit(), "120.5");
        // Enter writes the capitals and moves on.
        QTest::keyClick(pay->amountEdit(), Qt::Key_Return);
        // Both sides go through TDM_frm::CapitalAmount for the same Money. This checks that Return
        // wires the amount to the label, not the capital wording itself.
        QCOMPARE(pay->capitalLabel()->text(), TDM_frm::CapitalAmount(Money::fromDouble(120.5)));
        QCOMPARE(pay->focusWidget(), pay->remarkEdit());
        pay->remarkEdit()->insertPlainText("预存");
        pressByKey(buttonNamed(*pay, "确定"));
        // QTRY_VERIFY polls, because the dialog may close only once its loop runs again.
        QTRY_VERIFY(!pay->isVisible());
    });
    pressByKey(buttonNamed(screen, "向客户帐户打款"));
    // If seen is false, the dialog either never opened or was of another type.
    QVERIFY(seen);
    // mid(1) drops the earlier refusal, so only the completion message is compared.
    QCOMPARE(shop.dialogs.texts_shown().mid(1), QStringList{"本次打款完成。"});
    QCOMPARE(shop.stored(CustomerShop::li()), "120.50/0.00");
    // The list now shows that customer's movement.
    QCOMPARE(screen.grid()->rowCount(), 1);
    // The summary is a fixed prefix followed by the remark typed in the dialog, which here was the
    // text entered into remarkEdit.
    QCOMPARE(screen.grid()->currentValue("摘要").toString(), "销售外打款预存");
}

// Two payments of 30 go to one customer. A single Return on delete must remove exactly one of
// them, leaving one row and 60 - 30 = 30.00 stored.
void tst_CustomerMoneyScreens::paymentDeletedByButtonOnce()
{
    ScreenShop shop;
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "30")));
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "30")));
    // Clears the messages raised while setting up the payments, so only the delete's own message
    // is counted.
    shop.dialogs.shown.clear();
    Tkehu_zijin_wanglai_frm screen(*shop.dm, CustomerShop::zhang());
    QVERIFY(showActive(screen));
    QCOMPARE(screen.grid()->rowCount(), 2);
    pressByKey(buttonNamed(screen, "删除销售外打款"));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"删除完毕。"});
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(shop.stored(CustomerShop::zhang()), "30.00/0.00");
}

void tst_CustomerMoneyScreens::refundRefusedBeyondBalanceThenSaved()
{
    ScreenShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    shop.setAccount(CustomerShop::li(), 5, 0);
    Tkehu_zijin_frm funds(*shop.dm);
    QVERIFY(showActive(funds));
    QCOMPARE(funds.grid()->rowCount(), 2);
    // The footer sums the two balances, 100 + 5 = 105. The name-column footer holds the row count
    // and the pinyin column holds the label.
    QCOMPARE(funds.grid()->footerText("结余金额"), "￥105.00");
    QCOMPARE(funds.grid()->footerText("客户名称"), "2");
    QCOMPARE(funds.grid()->footerText("名称拼音间码"), "合计：");
    // Row 0 is the customer with 100, as the dialog's balance field of 100.00 confirms.
    funds.grid()->setCurrentRow(0);

    bool seen = false;
    whenModal<Ttuixianjin_frm>(this, &seen, [&shop](Ttuixianjin_frm *refund) {
        QCOMPARE(refund->balanceEdit()->text(), "100.00");
        QCOMPARE(refund->numberEdit()->text(), "TK261213000001");
        // 100.01 exceeds the 100.00 balance by one cent. The refusal must leave the dialog open so
        // the amount can be corrected.
        QTest::keyClicks(refund->amountEdit(), "100.01");
        pressByKey(buttonNamed(*refund, "确定"));
        QVERIFY(refund->isVisible());
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{"请注意：退款金额已经超出该客户的结余金额了！"});
        // Selecting all first makes the typed 40 replace 100.01 rather than append to it.
        refund->amountEdit()->selectAll();
        QTest::keyClicks(refund->amountEdit(), "40");
        pressByKey(buttonNamed(*refund, "确定"));
        QTRY_VERIFY(!refund->isVisible());
    });
    pressByKey(buttonNamed(funds, "从帐户向客户退现金"));
    QVERIFY(seen);
    QCOMPARE(shop.dialogs.texts_shown().mid(1), QStringList{"本次退现金操作完成。"});
    // The overview shows that customer alone, by the display rule.
    QCOMPARE(funds.grid()->rowCount(), 1);
    // After refunding 40 from 100, the remaining balance is 100 - 40 = 60.
    QCOMPARE(Money::fromVariant(funds.grid()->currentValue("结余金额")), Money::fromDouble(60));
}

void tst_CustomerMoneyScreens::refundButtonRefusedWithoutBalance()
{
    ScreenShop shop;
    shop.setAccount(CustomerShop::zhang(), -30, 20);
    Tkehu_zijin_frm funds(*shop.dm);
    QVERIFY(showActive(funds));
    // This customer was set up with -30 and 20, and the debt footer reads 50.00 from those values.
    QCOMPARE(funds.grid()->footerText("欠款金额"), "￥50.00");
    pressByKey(buttonNamed(funds, "从帐户向客户退现金"));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"该客户的帐户结余金额小于或等于0，无法向该客户退现金。"});
    // The refusal comes before any dialog, so no modal widget exists afterward.
    QVERIFY(!QApplication::activeModalWidget());
    // The tree's customer node lists that customer.
    QCOMPARE(funds.tree()->topLevelItem(0)->text(0), "存在结余或欠款的客户");
    // treeChosen is called directly with the node rather than reached by key, and it narrows the
    // grid to that one customer.
    funds.treeChosen(nodeNamed(funds.tree(), "张三"));
    QCOMPARE(funds.grid()->rowCount(), 1);
    // An empty list has no refunds to show.
    shop.exec("delete from zhuangwu");
    funds.list(FundsFilter::all());
    pressByKey(buttonNamed(funds, "查看退现金明细"));
    // last() is used because the earlier refusal is still in the list of shown messages.
    QCOMPARE(shop.dialogs.texts_shown().last(), "无客户可供查看退现金明细。");
}

void tst_CustomerMoneyScreens::refundListUndoesAndShowsThatCustomer()
{
    ScreenShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    shop.setAccount(CustomerShop::li(), 50, 0);
    // One refund per customer, 10 and 20, lowers the balances to 90 and 30.
    QVERIFY(shop.accounts.refund(shop.form(CustomerShop::zhang(), "10")));
    QVERIFY(shop.accounts.refund(shop.form(CustomerShop::li(), "20")));
    shop.dialogs.shown.clear();
    Ttuixianjin_m_frm list(*shop.dm, CustomerShop::zhang());
    QVERIFY(showActive(list));
    // Opened for one customer, the list shows only that customer's refund until the all button
    // widens it.
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.grid()->footerText("发生日期"), "合计：");
    pressByKey(list.rangeBar()->allButton());
    QCOMPARE(list.grid()->rowCount(), 2);
    // Row 1 is the other customer's refund, as lastUndone confirms below.
    list.grid()->setCurrentRow(1);
    pressByKey(buttonNamed(list, "删除"));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"删除完毕。"});
    QCOMPARE(*list.lastUndone(), CustomerShop::li());
    // Undoing the refund of 20 returns the balance from 30 to 50.00.
    QCOMPARE(shop.stored(CustomerShop::li()), "50.00/0.00");
    QCOMPARE(list.grid()->rowCount(), 1);
    // "查询" looks at the opening customer again, within the days.
    pressByKey(list.rangeBar()->queryButton());
    QCOMPARE(list.grid()->rowCount(), 1);
    QCOMPARE(list.grid()->currentValue("客户名称").toString(), "张三");
}

void tst_CustomerMoneyScreens::movementsShowNegativesAndSignedFooter()
{
    ScreenShop shop;
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "100")));
    QVERIFY(shop.accounts.refund(shop.form(CustomerShop::zhang(), "30.5")));
    // The screen loads its rows on construction, so the checks before the range bar run without
    // showing it.
    Tkehu_zijin_wanglai_frm screen(*shop.dm);
    QCOMPARE(screen.grid()->rowCount(), 2);
    // Paying 100 and refunding 30.5 gives a signed footer of 100 - 30.5 = 69.50. The refund cell
    // itself shows 30.5 unsigned and is marked by its colour instead.
    QCOMPARE(screen.grid()->footerText("实际金额"), "￥69.50");
    QCOMPARE(screen.grid()->footerText("客户名称"), "2");
    const int amount = screen.grid()->model().columnOf("实际金额");
    const QModelIndex refundCell = screen.grid()->model().index(1, amount);
    QCOMPARE(refundCell.data().toString(), "30.5");
    QCOMPARE(refundCell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(refundCell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(166, 202, 240));
    // "查看" over days without movements, "全部" back.
    screen.rangeBar()->setDates(CustomerShop::day().addDays(-9), CustomerShop::day().addDays(-1));
    pressByKey(screen.rangeBar()->queryButton());
    QCOMPARE(screen.grid()->rowCount(), 0);
    pressByKey(screen.rangeBar()->allButton());
    QCOMPARE(screen.grid()->rowCount(), 2);
}

void tst_CustomerMoneyScreens::statementFollowsTheChosenCustomer()
{
    ScreenShop shop;
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "50")));
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::li(), "7")));
    // Two payments of 7 give this customer two rows and a ShiShou footer of 14, printed without
    // currency formatting.
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::li(), "7")));
    TForm1 statement(*shop.dm, CustomerShop::li());
    QVERIFY(showActive(statement));
    QCOMPARE(statement.windowTitle(), "客户收支情况");
    QCOMPARE(statement.customerBox()->currentText(), "李四");
    QCOMPARE(statement.grid()->rowCount(), 2);
    QCOMPARE(statement.grid()->footerText("OpDate"), "合计");
    QCOMPARE(statement.grid()->footerText("ShiShou"), "14");
    statement.customerBox()->setFocus();
    // Up selects the entry before this customer in the combo box. That customer has a single
    // payment of 50, so the grid shows one row.
    QTest::keyClick(statement.customerBox(), Qt::Key_Up);
    QCOMPARE(statement.customerBox()->currentText(), "张三");
    QCOMPARE(statement.grid()->rowCount(), 1);
    // An unknown number starts on the first customer.
    TForm1 first(*shop.dm, QString());
    QCOMPARE(first.customerBox()->currentText(), "张三");
}

void tst_CustomerMoneyScreens::movementsPrintToPdf()
{
    ScreenShop shop;
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "88")));
    // Copies the report templates from the source tree into the fixture's home, under rm, before
    // any report is prepared.
    QDir().mkpath(shop.home() + "/rm");
    for (const QString &name : QStringList{"kehu_zijin.rmf", "kehu_zijin_wanglai.rmf", "tuixianjin_m.rmf"})
        QVERIFY(QFile::copy(QStringLiteral(STATIONER_SOURCE_RESOURCES) + "/rm/" + name, shop.home() + "/rm/" + name));
    Tkehu_zijin_wanglai_frm screen(*shop.dm);
    const std::optional<ListReport> report = prepareReport(
        *shop.dm, &screen.grid()->model(), shop.accounts.movementsReport(DateRange::allData(CustomerShop::day())));
    QVERIFY(report);
    // Memo3 carries the label for the all-data range passed to movementsReport.
    QCOMPARE(report->text("Memo3"), "(全部数据)");
    const QString pdf = shop.home() + "/movements.pdf";
    QString error;
    QVERIFY2(report->savePdf(pdf, &error), qPrintable(error));
    QProcess p;
    // pdftotext must be on PATH. -layout keeps the columns, and "-" sends the text to standard
    // output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &expected :
         QStringList{"客户资金往来", "文具店", "打印日期：", "PZ261213000001", "销售外打款备注"})
        QVERIFY2(text.contains(expected), qPrintable(expected + " in\n" + text));
    // The other two templates load too.
    Tkehu_zijin_frm funds(*shop.dm);
    QVERIFY(prepareReport(*shop.dm, &funds.grid()->model(), shop.accounts.fundsReport()));
    // The refunds report is prepared with no grid model at all and must still load.
    QVERIFY(prepareReport(*shop.dm, nullptr, shop.accounts.refundsReport(DateRange::allData(CustomerShop::day()))));
}

QTEST_MAIN(tst_CustomerMoneyScreens)
#include "tst_customermoneyscreens.moc"
