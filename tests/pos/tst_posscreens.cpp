// The till and its dialogs driven from the keyboard as a cashier does:
// every key must act exactly once.

#include "PosFixture.h"
#include "app/ui/Screens.h"
#include "commands/ScreenRegistry.h"
#include "pos/PosGoodsSearch.h"
#include "pos/ReceiptSettings.h"
#include "pos/ReceiptText.h"
#include "pos/ui/PosInputDialog.h"
#include "pos/ui/PosSettlementDialog.h"
#include "pos/ui/Tpos_frm.h"
#include "widgets/AmountEdit.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

namespace {

// Shows the widget, asks the window system to activate it, and waits until it really is the active
// window, so that the key events sent afterwards reach its focus widget; the result is false if
// activation did not happen in time.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Types the code into the box key by key and ends with Return, as a barcode scanner does.
void scan(QWidget *box, const QString &code)
{
    QTest::keyClicks(box, code);
    QTest::keyClick(box, Qt::Key_Return);
}

// Builds a Money from text for comparisons; the result of parse is ignored, so text that does not
// parse yields a default-constructed Money.
Money money(const char *text)
{
    Money m;
    Money::parse(QString::fromLatin1(text), &m);
    return m;
}

}

class tst_PosScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once on the application before every test, so Return on a focused button presses
    // it, as the settlement and checkout tests rely on when they send Return to okButton.
    void initTestCase() { EnterPressesButton::install(qApp); }
    void open_showsTill();
    void barcode_scansAndLettersActOnce();
    void barcode_modesAndDialogKeys();
    void escape_asksOnce();
    void search_listAddsAndScanWins();
    void checkout_byKeys();
    void settlement_roundOffAndChange();
    void settlement_refundAndEscape();
    void inputDialog_enterChecksOkTakesText();
    void registered();
};

// Opens the till and checks what the cashier sees first: the title built from the shop name, the
// frameless window, the operator, the mode and receipt number, the hidden group label, and focus
// in the search box.
void tst_PosScreens::open_showsTill()
{
    PosShop shop;
    shop.dm->UserUnitName = QStringLiteral("文具店");
    Tpos_frm screen(*shop.dm, QStringLiteral("某某公司"));
    QVERIFY(screen.start());
    QVERIFY(showActive(screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("文具店ＰＯＳ销售终端"));
    QVERIFY(screen.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(screen.operatorLabel()->text(), QStringLiteral("操作员：王芳"));
    QCOMPARE(screen.modeLabel()->text(), QStringLiteral("模式：正常"));
    QCOMPARE(screen.numberEdit()->text(), QStringLiteral("SF261213000001"));
    QCOMPARE(screen.groupLabel()->text(), QStringLiteral("当前组：第1组"));
    QVERIFY(!screen.groupLabel()->isVisible());
    QCOMPARE(QApplication::focusWidget(), screen.searchEdit());
    QStringList texts;
    // Collects every label's text so that the fixed captions can be looked up without knowing
    // which label holds which.
    for (const QLabel *l : screen.findChildren<QLabel *>())
        texts << l->text();
    for (const char *t : {"条码F6", "流水号：", "模糊查找F4", "整单折扣 [E]", "退货模式 [S]", "某某公司"})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    QCOMPARE(screen.searchEdit()->placeholderText(), QStringLiteral("相关快捷键   改数量 F11 结帐 F12"));
    // The barcode box must have input methods switched off, so the test checks that the attribute
    // is cleared.
    QVERIFY(!screen.barcodeEdit()->testAttribute(Qt::WA_InputMethodEnabled));
}

void tst_PosScreens::barcode_scansAndLettersActOnce()
{
    PosShop shop;
    Tpos_frm screen(*shop.dm, QString());
    QList<QPair<PosSale::Change, QString>> asked;
    QQueue<std::optional<QString>> answers;
    // Replaces the quantity, price and discount prompt with a recorder: each request is logged
    // with its change and initial text, and the next queued answer is returned. An empty queue
    // returns nullopt, which acts as a cancel.
    screen.setInputAsker([&](PosSale::Change change, const QString &initial) {
        asked << qMakePair(change, initial);
        return answers.isEmpty() ? std::nullopt : answers.dequeue();
    });
    QVERIFY(screen.start());
    QVERIFY(showActive(screen));
    // F6 moves focus to the barcode box, which every later key here targets.
    QTest::keyClick(&screen, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), screen.barcodeEdit());
    QWidget *box = screen.barcodeEdit();

    scan(box, QStringLiteral("6901"));
    scan(box, QStringLiteral("6901"));
    scan(box, QStringLiteral("6901"));
    scan(box, QStringLiteral("6903"));
    // Scanning the same code again adds to its line instead of making a new one: three scans of
    // 6901 give one line of quantity 3, and 6903 gives a second line. The total of 38.50 is 3 × 10
    // for the first line plus 8.50 for the second line, which is charged at 85% of 10.
    QCOMPARE(screen.sale().lineCount(), 2);
    QCOMPARE(screen.sale().line(0).quantity, 3);
    QCOMPARE(screen.totalsLabel()->text(), QStringLiteral("数量：4        小计：￥38.50"));
    QCOMPARE(screen.grid()->currentIndex().row(), 1);

    // Up to the first line; "n" (lower case) changes its quantity.
    QTest::keyClick(box, Qt::Key_Up);
    // The answer is queued before the key, because the asker is called synchronously inside the
    // key handling.
    answers.enqueue(QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_N);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).first, PosSale::Change::Quantity);
    QCOMPARE(asked.at(0).second, QStringLiteral("3"));
    // The asker was offered the current quantity "3", and the answer "5" replaced it. The box
    // stays empty, so the command letter was not typed.
    QCOMPARE(screen.sale().line(0).quantity, 5);
    QCOMPARE(box->property("text").toString(), QString());

    // "W" on the 85折 line offers the percentage paid.
    QTest::keyClick(box, Qt::Key_Down);
    answers.enqueue(QStringLiteral("50"));
    // Shift+W asks for the percentage paid, starting from 85. The answer 50 makes the discounted
    // price 10 × 50% = 5.
    QTest::keyClick(box, Qt::Key_W, Qt::ShiftModifier);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).second, QStringLiteral("85"));
    QCOMPARE(screen.sale().line(1).discounted, money("5"));

    // A cancelled price change changes nothing; "D" deletes the current line.
    QTest::keyClick(box, Qt::Key_P);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(screen.sale().line(1).price, money("10"));
    QTest::keyClick(box, Qt::Key_D);
    QCOMPARE(screen.sale().lineCount(), 1);

    // Letters that are no command are not typed either; digits are.
    QTest::keyClicks(box, QStringLiteral("xy12"));
    QCOMPARE(screen.barcodeEdit()->text(), QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_G);
    QCOMPARE(screen.barcodeEdit()->text(), QString());

    // Unknown: one message, the text stays selected.
    scan(box, QStringLiteral("404"));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有找到相应的货品!")});
    QCOMPARE(screen.barcodeEdit()->selectedText(), QStringLiteral("404"));

    // C clears every line. After that, N and E find no current line, so they neither ask nor show
    // a message, and nothing is stored in xf.
    QTest::keyClick(box, Qt::Key_C);
    QCOMPARE(screen.sale().lineCount(), 0);
    QCOMPARE(asked.size(), 3);
    // No lines: the changes ask nothing.
    QTest::keyClick(box, Qt::Key_N);
    QTest::keyClick(box, Qt::Key_E);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
}

void tst_PosScreens::barcode_modesAndDialogKeys()
{
    PosShop shop;
    Tpos_frm screen(*shop.dm, QString());
    QVERIFY(screen.start());
    QVERIFY(showActive(screen));
    QTest::keyClick(&screen, Qt::Key_F6);
    QWidget *box = screen.barcodeEdit();
    scan(box, QStringLiteral("6901"));
    // S switches to return mode and empties the sale. A scan made afterwards is entered with
    // quantity −1.
    QTest::keyClick(box, Qt::Key_S);
    QCOMPARE(screen.modeLabel()->text(), QStringLiteral("模式：正常 +  退货"));
    QCOMPARE(screen.sale().lineCount(), 0);
    scan(box, QStringLiteral("6901"));
    QCOMPARE(screen.sale().line(0).quantity, -1);
    // Ctrl+L from the search box as well.
    QTest::keyClick(&screen, Qt::Key_F4);
    // Ctrl+L works from the search box as well as from the barcode box. It switches to practice
    // mode, keeps return mode on, and empties the sale again. In the barcode box, Z goes back to
    // normal mode and Ctrl+B turns return mode on again.
    QTest::keyClick(screen.searchEdit(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(screen.modeLabel()->text(), QStringLiteral("模式：练习 +  退货"));
    QCOMPARE(screen.sale().lineCount(), 0);
    QTest::keyClick(&screen, Qt::Key_F6);
    QTest::keyClick(box, Qt::Key_Z);
    QCOMPARE(screen.modeLabel()->text(), QStringLiteral("模式：正常"));
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(screen.modeLabel()->text(), QStringLiteral("模式：正常 +  退货"));

    // F7, F9 and F10 open their dialogs, once each, from the box or the grid.
    QStringList opened;
    // Sends one key that opens a modal dialog. The zero-delay timer fires only once the dialog's
    // own event loop is running; it records the title of the active modal widget other than the
    // screen and rejects it, so the key click returns. The screen is then reactivated so the next
    // key reaches it.
    const auto press = [&](QWidget *target, Qt::Key key) {
        QTimer::singleShot(0, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w != &screen) {
                opened << w->windowTitle();
                qobject_cast<QDialog *>(w)->reject();
            }
        });
        QTest::keyClick(target, key);
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
    };
    press(box, Qt::Key_F7);
    press(screen.grid(), Qt::Key_F9);
    press(box, Qt::Key_F10);
    QCOMPARE(opened,
             (QStringList{QStringLiteral("销售查询"), QStringLiteral("POS打印设置"), QStringLiteral("小票设计器")}));
    // The three dialogs opened directly and showed no messages through the fixture.
    QCOMPARE(shop.dialogs.shown, QStringList());
    // "A" without lines only beeps.
    QTest::keyClick(box, Qt::Key_A);
    QCOMPARE(shop.dialogs.shown.size(), 0);
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &screen);
}

void tst_PosScreens::escape_asksOnce()
{
    PosShop shop;
    Tpos_frm screen(*shop.dm, QString());
    QVERIFY(screen.start());
    QVERIFY(showActive(screen));
    scan(screen.searchEdit(), QStringLiteral("6901"));
    QCOMPARE(screen.sale().lineCount(), 1);
    // Escape asks through the fixture's dialogs. With no queued answer the question is refused, so
    // the till stays open and keeps its line.
    QTest::keyClick(screen.searchEdit(), Qt::Key_Escape);
    QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("question|Message Hint:|确认要退出POS销售吗?")});
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.sale().lineCount(), 1);
    // This time the question is answered yes. QTRY polls because the window is not necessarily
    // hidden by the time the key click returns. Exactly two questions were asked, one for each
    // Escape, and leaving stored no sale.
    shop.dialogs.answers.enqueue(true);
    QTest::keyClick(&screen, Qt::Key_F6);
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.dialogs.shown.size(), 2);
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
}

void tst_PosScreens::search_listAddsAndScanWins()
{
    PosShop shop;
    // The first goods in the list for "6902" is another one.
    shop.exec(QStringLiteral("update spinfo set guige='6902-兼容' where bianhao='CP1'"));
    Tpos_frm screen(*shop.dm, QString());
    QVERIFY(screen.start());
    // The goods search is built in the background; the test polls until it is ready, or the list
    // below would be empty.
    QTRY_VERIFY(screen.search().isBuilt());
    QVERIFY(showActive(screen));
    QWidget *box = screen.searchEdit();

    // Typing the letters filters the list to 5 goods. Three Down presses and then Return add the
    // fourth row, CP4, and afterwards the box is cleared and the list hidden.
    QTest::keyClicks(box, QStringLiteral("HPcp"));
    QVERIFY(screen.searchList()->isVisible());
    QCOMPARE(screen.search().rowCount(), 5);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(screen.sale().lineCount(), 1);
    QCOMPARE(screen.sale().line(0).code, QStringLiteral("CP4"));
    QCOMPARE(screen.searchEdit()->text(), QString());
    QVERIFY(!screen.searchList()->isVisible());

    // A scanner typing into the search box: the exact barcode wins.
    scan(box, QStringLiteral("6902"));
    QCOMPARE(screen.sale().lineCount(), 2);
    QCOMPARE(screen.sale().line(1).code, QStringLiteral("CP2"));

    // Goods without barcodes stay apart; F11 changes the quantity.
    QList<QString> asked;
    screen.setInputAsker([&](PosSale::Change, const QString &initial) -> std::optional<QString> {
        asked << initial;
        return QStringLiteral("4");
    });
    // CP5 has no barcode, so it gets its own line. F11 then asks for its quantity, starting from
    // "1", and the asker's "4" is applied.
    QTest::keyClicks(box, QStringLiteral("hpcp5"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(screen.sale().lineCount(), 3);
    QCOMPARE(screen.sale().line(2).code, QStringLiteral("CP5"));
    QTest::keyClick(&screen, Qt::Key_F4);
    QTest::keyClick(box, Qt::Key_F11);
    QCOMPARE(asked, QList<QString>{QStringLiteral("1")});
    QCOMPARE(screen.sale().line(2).quantity, 4);

    // F6 from the search box keeps the barcode box's text, selected.
    screen.barcodeEdit()->setText(QStringLiteral("69"));
    QTest::keyClick(&screen, Qt::Key_F4);
    QTest::keyClick(box, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), screen.barcodeEdit());
    QCOMPARE(screen.barcodeEdit()->selectedText(), QStringLiteral("69"));
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PosScreens::checkout_byKeys()
{
    PosShop shop;
    ReceiptSettings printer;
    // Sends receipts to a plain file under the fixture's home directory so the bytes can be read
    // back. The settings must be written before the till starts.
    printer.printer = shop.home() + QStringLiteral("/lp0");
    QVERIFY(printer.write(shop.home()));
    Tpos_frm screen(*shop.dm, QString());
    QVERIFY(screen.start());
    QVERIFY(showActive(screen));
    QTest::keyClick(&screen, Qt::Key_F6);
    scan(screen.barcodeEdit(), QStringLiteral("6901"));
    scan(screen.barcodeEdit(), QStringLiteral("6903"));

    int dialogs = 0;
    // Runs once the settlement dialog's modal loop has started, and pays by keys: 20 tendered
    // against 18.50 due leaves 1.5 change. The scope guard rejects the dialog if a failed check
    // leaves the lambda early, so the modal loop ends instead of hanging the test.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PosSettlementDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Polls for up to 2000 ms until the dialog is the active window; the keys below need it.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), dialog, 2000);
        ++dialogs;
        QCOMPARE(dialog->dueCaption()->text(), QStringLiteral("应付："));
        QCOMPARE(dialog->dueEdit()->text(), QStringLiteral("18.50"));
        QCOMPARE(QApplication::focusWidget(), dialog->tenderedEdit());
        QTest::keyClicks(dialog->tenderedEdit(), QStringLiteral("20"));
        QTest::keyClick(dialog->tenderedEdit(), Qt::Key_Return);
        QCOMPARE(dialog->changeEdit()->text(), QStringLiteral("1.5"));
        QCOMPARE(QApplication::focusWidget(), dialog->okButton());
        QTest::keyClick(dialog->okButton(), Qt::Key_Return);
    });
    // Enter in the empty barcode box checks out.
    QTest::keyClick(screen.barcodeEdit(), Qt::Key_Return);
    QCOMPARE(dialogs, 1);
    QCOMPARE(shop.rows(), (QStringList{QStringLiteral("CP1 1 10 10 18.5"), QStringLiteral("CP3 1 8.5 8.5 18.5")}));
    QCOMPARE(screen.sale().lineCount(), 0);
    QCOMPARE(screen.numberEdit()->text(), QStringLiteral("SF261213000002"));
    QCOMPARE(screen.focusWidget(), screen.barcodeEdit());
    QCOMPARE(shop.dialogs.shown, QStringList());
    // The receipt went to the printer, charged 18.50 is not a whole number.
    QFile receipt(printer.printer);
    QVERIFY(receipt.open(QIODevice::ReadOnly));
    const QByteArray bytes = receipt.readAll();
    // The receipt file holds text encoded with ReceiptText::gbk and lines ending in CRLF. The
    // amount charged is printed with two decimals.
    QVERIFY(bytes.contains(ReceiptText::gbk(QStringLiteral("流水：SF261213000001\r\n"))));
    QVERIFY(bytes.contains(ReceiptText::gbk(QStringLiteral("\r\n应收:18.50\r\n"))));
}

void tst_PosScreens::settlement_roundOffAndChange()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6901"));
    // Setting the price to 12.5 gives a charge of 12.50. Tendering 20 gives 7.5 change. F5 rounds
    // the charge down to 12, which makes the change 8.
    QVERIFY(sale.apply(PosSale::Change::Price, 0, QStringLiteral("12.5")));
    PosSettlementDialog dialog(sale);
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("结帐"));
    QCOMPARE(dialog.chargedEdit()->text(), QStringLiteral("12.50"));
    QCOMPARE(dialog.changeEdit()->text(), QStringLiteral("0"));
    QTest::keyClicks(dialog.tenderedEdit(), QStringLiteral("20"));
    QTest::keyClick(dialog.tenderedEdit(), Qt::Key_Return);
    QCOMPARE(dialog.changeEdit()->text(), QStringLiteral("7.5"));
    QTest::keyClick(&dialog, Qt::Key_F5);
    QCOMPARE(dialog.chargedEdit()->text(), QStringLiteral("12"));
    QCOMPARE(dialog.changeEdit()->text(), QStringLiteral("8"));
    // F6 to the amount charged; an empty one is refused on confirm.
    QTest::keyClick(&dialog, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), dialog.chargedEdit());
    // With the amount charged cleared, confirming keeps the dialog open, moves focus back to the
    // charged box and stores nothing.
    dialog.chargedEdit()->clear();
    QTest::keyClick(&dialog, Qt::Key_F7);
    QTest::keyClick(dialog.tenderedEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.chargedEdit());
    QVERIFY(dialog.isVisible());
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
    QTest::keyClicks(dialog.chargedEdit(), QStringLiteral("12"));
    QTest::keyClick(dialog.chargedEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.tenderedEdit());
    QTest::keyClick(dialog.tenderedEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A second confirm stores nothing more.
    dialog.confirm();
    QCOMPARE(shop.rows(), QStringList{QStringLiteral("CP1 1 12.5 12.5 12")});
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PosScreens::settlement_refundAndEscape()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.setReturnMode();
    sale.scanBarcode(QStringLiteral("6901"));
    // Return mode with quantity −3 at price 10 gives −30. The dialog shows the refund captions and
    // 30.00 due, and any tendered amount leaves 0 change.
    QVERIFY(sale.apply(PosSale::Change::Quantity, 0, QStringLiteral("-3")));
    {
        PosSettlementDialog dialog(sale);
        QVERIFY(showActive(dialog));
        QCOMPARE(dialog.dueCaption()->text(), QStringLiteral("应退："));
        QCOMPARE(dialog.chargedCaption()->text(), QStringLiteral("实退："));
        QCOMPARE(dialog.dueEdit()->text(), QStringLiteral("30.00"));
        QTest::keyClicks(dialog.tenderedEdit(), QStringLiteral("50"));
        QTest::keyClick(dialog.tenderedEdit(), Qt::Key_Return);
        QCOMPARE(dialog.changeEdit()->text(), QStringLiteral("0"));
        QTest::keyClick(&dialog, Qt::Key_F6);
        QTest::keyClicks(dialog.chargedEdit(), QStringLiteral("9"));
        // Escape drops the dialog, including the edited amount of 9. The scope ends before the
        // sale is checked, and the sale still has its line of −3 with nothing stored.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
    QCOMPARE(sale.lineCount(), 1);
    QCOMPARE(sale.line(0).quantity, -3);
    PosSettlementDialog dialog(sale);
    QVERIFY(showActive(dialog));
    QTest::keyClick(dialog.tenderedEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    // Confirming the refund stores quantity −3 and amount −30 with 30 refunded. The stock check
    // for CP1 then reads 13.
    QCOMPARE(shop.rows(), QStringList{QStringLiteral("CP1 -3 10 -30 30")});
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 13.0);
}

void tst_PosScreens::inputDialog_enterChecksOkTakesText()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    // The input dialog starts with its initial text selected. Return accepts only what the
    // validator accepts, so "100", and then "1" typed over it, are both refused for a line
    // discount.
    PosInputDialog dialog(PosSale::prompt(PosSale::Change::LineDiscount), QStringLiteral("100"),
                          [&](const QString &t) { return sale.accepts(PosSale::Change::LineDiscount, t); });
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("更改数量"));
    QCOMPARE(dialog.edit()->selectedText(), QStringLiteral("100"));
    // Enter on a refused value does nothing.
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClicks(dialog.edit(), QStringLiteral("1"));
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // "确定(&Y)" takes the text as it stands.
    QTest::keyClick(&dialog, Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), QStringLiteral("1"));

    PosInputDialog second(PosSale::prompt(PosSale::Change::Quantity), QStringLiteral("2"),
                          [&](const QString &t) { return sale.accepts(PosSale::Change::Quantity, t); });
    QVERIFY(showActive(second));
    // A negative quantity such as −7 passes the validator, so Return closes the dialog and returns
    // the text.
    QTest::keyClicks(second.edit(), QStringLiteral("-7"));
    QTest::keyClick(second.edit(), Qt::Key_Return);
    QTRY_VERIFY(!second.isVisible());
    QCOMPARE(second.result(), int(QDialog::Accepted));
    QCOMPARE(second.text(), QStringLiteral("-7"));
}

void tst_PosScreens::registered()
{
    PosShop shop;
    ScreenRegistry screens;
    // Registering all screens must include the entry for the POS action.
    registerAllScreens(screens, {*shop.dm, shop.dialogs, nullptr});
    QVERIFY(screens.contains(CommandTable::posAction()));
}

QTEST_MAIN(tst_PosScreens)
#include "tst_posscreens.moc"
