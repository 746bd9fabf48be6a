// The stock-in and return screens driven from the keyboard only: Tab out of
// the lines, F12 for "确定", Enter on a focused button, Esc and closing with
// goods on the document. Every key must act exactly once.

#include "TestShop.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The fixed day set as the shop's today in Shop, so whatever the screens take from the date is the
// same on every run.
const QDate kToday(2008, 3, 15);
// The question each screen asks when it is closed with goods still on the document; shown texts
// are compared against it exactly.
const QString kDiscard = QStringLiteral("单据中有尚未保存的产品，确定要放弃吗？");

// A TestShop with today fixed and two goods reachable by barcode: 6901 for CP000001 with a stock
// of 10, and 6902 for CP000002 with a stock of 4.
struct Shop : TestShop
{
    Shop()
    {
        dm->setToday(kToday);
        addGoods("CP000001", "晨光中性笔", 10, 1.5, "6901");
        addGoods("CP000002", "得力订书机", 4, 12.0, "6902");
    }
};

// Key clicks below go to QApplication::focusWidget(), which needs an active window, so every test
// QVERIFYs this result before typing.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Plays a scanner: focus, select all so the new code replaces the old one, type, then Return,
// which is the key that makes the screen look the code up.
void scan(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Matches the exact text, & mnemonic included, and gives nullptr when nothing matches, so a
// misspelt text fails at the QVERIFY or the first use.
QPushButton *button(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Keys are sent to whatever holds focus, as a real keyboard would, not to a widget the test picks.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types into a quantity cell as a user does; the editor stays open.
QLineEdit *typeQuantity(Tjinhuo_frm &screen, int line, const QString &text)
{
    // edit() opens the delegate's editor, and indexWidget() hands it back; a null result means no
    // editor opened, which callers QVERIFY.
    const QModelIndex index = screen.grid()->model()->index(line, StockInDocument::QuantityColumn);
    screen.grid()->setFocus();
    screen.grid()->setCurrentIndex(index);
    screen.grid()->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(screen.grid()->indexWidget(index));
    if (editor) {
        // Selecting first makes the typed text replace the cell's value instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    return editor;
}

QString cell(const Tjinhuo_frm &screen, int row, int column)
{
    return screen.grid()->model()->index(row, column).data().toString();
}

// The three ways a user can leave a screen; each must end in the same unsaved-goods question.
enum class Closing { EscapeKey, CancelButtonByEnter, CloseButton };

void closeBy(QDialog &screen, QPushButton *cancel, Closing how)
{
    switch (how) {
    case Closing::EscapeKey:
        // Esc goes to the focused child, not to the dialog, so the screen must handle it wherever
        // focus is.
        QTest::keyClick(focused(), Qt::Key_Escape);
        break;
    case Closing::CancelButtonByEnter:
        // Focus arrives with the Tab reason, as a keyboard user would reach the button, then
        // Return is pressed on the button itself.
        cancel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cancel, Qt::Key_Return);
        break;
    case Closing::CloseButton:
        // QDialog::close() goes through closeEvent, the path the window's close button takes.
        screen.close();
        break;
    }
}

// Shared data rows, so the stock-in and return closing tests run through the same three ways.
void closingRows()
{
    QTest::addColumn<Closing>("how");
    QTest::newRow("Esc") << Closing::EscapeKey;
    QTest::newRow("Enter on 取消") << Closing::CancelButtonByEnter;
    QTest::newRow("close button") << Closing::CloseButton;
}

}

// Lets QTest data columns and QFETCH carry Closing values.
Q_DECLARE_METATYPE(Closing)

class tst_PurchasingKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once on the whole application before any test runs; the tests that press Enter on
    // a focused button depend on it.
    void initTestCase() { EnterPressesButton::install(qApp); }

    void stockInTabLeavesTheLinesBothWays();
    void stockInConfirmKey_data();
    void stockInConfirmKey();
    void stockInEscapeClearsAScanFirst();
    void stockInWithLinesAsksBeforeClosing_data();
    void stockInWithLinesAsksBeforeClosing();
    void stockInEnterPressesFocusedButtonOnce_data();
    void stockInEnterPressesFocusedButtonOnce();
    void returnWithGoodsAsksBeforeClosing_data();
    void returnWithGoodsAsksBeforeClosing();
    void returnKeysPressOnce();
};

void tst_PurchasingKeys::stockInTabLeavesTheLinesBothWays()
{
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    // The barcode field must hold focus on opening, so scanning can start without a click.
    QCOMPARE(focused(), screen.barcodeEdit());
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "6902");
    QPushButton *add = button(screen, "新增一笔(&A)");
    QPushButton *remove = button(screen, "删除一笔(&D)");

    // Down the screen into the lines.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), add);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), remove);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), screen.grid());

    // In the last line: quantity, price (both typed), subtotal, then "确定".
    QVERIFY(typeQuantity(screen, 1, "5"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(screen.grid()->currentIndex().column(), int(StockInDocument::PriceColumn));
    // Tab from the quantity editor both commits it and opens the price editor, so typing goes
    // straight into the next cell.
    QVERIFY(screen.grid()->isAncestorOf(focused()));   // the price editor
    QTest::keyClicks(focused(), "12.5");
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(screen.grid()->currentIndex().column(), int(StockInDocument::SubtotalColumn));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // From the subtotal, the last cell of the last line, Tab leaves the grid for 确定 instead of
    // wrapping round.
    QCOMPARE(focused(), screen.okButton());
    // The quantity typed before Tab was committed, not dropped with its editor.
    QCOMPARE(cell(screen, 1, StockInDocument::QuantityColumn), "5");
    QCOMPARE(screen.document().totalAmount().value().toDisplay(), "62.50");

    // And back up to the barcode field: Shift+Tab before the first cell
    // leaves the lines.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    // Shift+Tab from 确定 comes back into the grid at its current cell.
    QCOMPARE(focused(), screen.grid());
    // The first line's name cell has no cell before it, so the next Shift+Tab has nowhere to go
    // inside the grid and must leave it.
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, StockInDocument::NameColumn));
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), remove);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    // 删除一笔, then 新增一笔, then the barcode field: the order going down, reversed.
    QTest::keyClick(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), screen.barcodeEdit());
    // Moving through the cells must not raise any message on its own.
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PurchasingKeys::stockInConfirmKey_data()
{
    // Each row: the quantity typed into the open editor, the inout rows expected afterwards and
    // the exact messages shown.
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("saved");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("saves from the open quantity editor") << "3" << 1 << QStringList();
    // A refused line must give exactly one message: F12 checks once, not once for the key and
    // again for the editor's commit.
    QTest::newRow("refused line: one message") << "0" << 0 << QStringList{"数量 必须大于或小于 0 !"};
}

void tst_PurchasingKeys::stockInConfirmKey()
{
    QFETCH(QString, quantity);
    QFETCH(int, saved);
    QFETCH(QStringList, messages);
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    // The tooltip is where the F12 shortcut is made known on screen.
    QVERIFY(screen.okButton()->toolTip().contains("F12"));
    scan(screen.barcodeEdit(), "6902");
    QVERIFY(typeQuantity(screen, 0, quantity));
    // F12 reaches the screen from inside the open quantity editor, and the save must use the typed
    // text that the editor has not yet committed.
    QTest::keyClick(focused(), Qt::Key_F12);
    QCOMPARE(shop.dialogs.texts_shown(), messages);
    QCOMPARE(shop.count("inout"), saved);
    // The screen closes only after a save; a refusal keeps it open.
    QCOMPARE(screen.isVisible(), saved == 0);
    if (saved)
        QCOMPARE(shop.value("select shuliang from inout").toDouble(), 3.0);
}

void tst_PurchasingKeys::stockInEscapeClearsAScanFirst()
{
    Shop shop;
    {
        // Nothing scanned: one Esc closes, unasked.
        Tjinhuo_frm screen(*shop.dm, shop.dialogs);
        QVERIFY(showActive(screen));
        // With nothing scanned, Esc closes at once and asks nothing.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        QCOMPARE(shop.dialogs.shown, QStringList());
    }
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    // An unknown code adds no line and stays in the field, as the next check shows.
    scan(screen.barcodeEdit(), "0000");   // a wrong scan: no goods
    QCOMPARE(screen.barcodeEdit()->text(), "0000");
    // With text in the field, the first Esc only clears it: the screen stays, its one line stays,
    // and nothing is asked.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(screen.barcodeEdit()->text(), "");
    QVERIFY(screen.isVisible());
    QCOMPARE(shop.dialogs.shown, QStringList());
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
}

void tst_PurchasingKeys::stockInWithLinesAsksBeforeClosing_data()
{
    closingRows();
}

void tst_PurchasingKeys::stockInWithLinesAsksBeforeClosing()
{
    QFETCH(Closing, how);
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    // With the field empty, Esc is not spent on clearing it and goes on to the closing path.
    screen.barcodeEdit()->clear();
    // "No" keeps everything on screen.
    shop.dialogs.answers.enqueue(false);
    closeBy(screen, button(screen, "取消"), how);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{kDiscard});
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
    // "Yes" throws the lines away and writes nothing.
    shop.dialogs.answers.enqueue(true);
    closeBy(screen, button(screen, "取消"), how);
    // The second try asks again; a "No" earlier does not stop the question.
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{kDiscard, kDiscard}));
    QVERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Rejected));
    QCOMPARE(shop.count("inout"), 0);
    // The last entry records the dialog's kind and title ahead of its text, so this checks the
    // prompt was shown as a question.
    QVERIFY(shop.dialogs.last().startsWith("question|询问：|"));
}

void tst_PurchasingKeys::stockInEnterPressesFocusedButtonOnce_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<int>("key");
    // Each row: the button, the key, lines left afterwards, times the chooser is called and the
    // exact messages.
    QTest::addColumn<int>("lines");   // afterwards
    QTest::addColumn<int>("chooserCalls");
    QTest::addColumn<QStringList>("messages");
    // Each button is pressed with Return and with keypad Enter, since the keypad key comes with
    // KeypadModifier and may take a different path.
    for (const auto &[keyName, key] : {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter}}) {
        QTest::addRow("确定, %s", keyName) << "确定" << int(key) << 2 << 0 << QStringList{"数量 必须大于或小于 0 !"};
        // 取消 with lines asks the discard question once; the screen is still visible afterwards.
        QTest::addRow("取消, %s", keyName) << "取消" << int(key) << 2 << 0 << QStringList{kDiscard};
        // 新增一笔 calls the chooser once; it gives no choice, so no line is added.
        QTest::addRow("新增一笔, %s", keyName) << "新增一笔(&A)" << int(key) << 2 << 1 << QStringList();
        // 删除一笔 removes the current line, the second, leaving one.
        QTest::addRow("删除一笔, %s", keyName) << "删除一笔(&D)" << int(key) << 1 << 0 << QStringList();
    }
}

void tst_PurchasingKeys::stockInEnterPressesFocusedButtonOnce()
{
    QFETCH(QString, buttonText);
    QFETCH(int, key);
    QFETCH(int, lines);
    QFETCH(int, chooserCalls);
    QFETCH(QStringList, messages);
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    int calls = 0;
    // Counts its calls and returns nullopt, the result of a chooser closed without a choice.
    screen.setGoodsChooser([&calls](QWidget *) -> std::optional<QString> {
        ++calls;
        return std::nullopt;
    });
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "6902");
    // "确定" refuses the first line; the current one is the second.
    screen.document().setQuantity(0, "0");
    QPushButton *b = button(screen, buttonText);
    QVERIFY(b);
    b->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), b);
    // Keypad Enter carries KeypadModifier, as a real keypad sends it.
    QTest::keyClick(b, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(shop.dialogs.texts_shown(), messages);
    // Exact counts: a press acted on both by the button and by the dialog's own Enter handling
    // would show as two calls, two messages or a line too few.
    QCOMPARE(calls, chooserCalls);
    QCOMPARE(screen.grid()->model()->rowCount(), lines);
    QVERIFY(screen.isVisible());
    QCOMPARE(shop.count("inout"), 0);
}

void tst_PurchasingKeys::returnWithGoodsAsksBeforeClosing_data()
{
    closingRows();
}

void tst_PurchasingKeys::returnWithGoodsAsksBeforeClosing()
{
    QFETCH(Closing, how);
    Shop shop;
    Ttuihuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    // After a scan the focus moves to the quantity field.
    QCOMPARE(focused(), screen.quantityEdit());
    QTest::keyClicks(screen.quantityEdit(), "2");
    // "No" to the first question; the goods chosen and the quantity typed must survive it.
    shop.dialogs.answers.enqueue(false);
    closeBy(screen, button(screen, "取消"), how);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{kDiscard});
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.codeLabel()->text(), "CP000001");
    QCOMPARE(screen.quantityEdit()->text(), "2");
    shop.dialogs.answers.enqueue(true);
    closeBy(screen, button(screen, "取消"), how);
    // The second try asks again, and "Yes" closes the screen.
    QCOMPARE(shop.dialogs.texts_shown().size(), 2);
    QVERIFY(!screen.isVisible());
    // The reserved number is given back; stock untouched.
    QCOMPARE(shop.count("inout"), 0);
    // 10 is the stock Shop gave CP000001.
    QCOMPARE(shop.value("select kucun from spinfo where bianhao = 'CP000001'").toDouble(), 10.0);
}

void tst_PurchasingKeys::returnKeysPressOnce()
{
    Shop shop;
    Ttuihuo_frm screen(*shop.dm, shop.dialogs);
    int chooserCalls = 0;
    screen.setGoodsChooser([&chooserCalls](QWidget *) -> std::optional<QString> {
        ++chooserCalls;
        // Always picks CP000002, whose stock starts at 4.
        return QString("CP000002");
    });
    QVERIFY(showActive(screen));
    QVERIFY(screen.okButton()->toolTip().contains("F12"));

    // Enter on "确定" without a goods: its one message.
    screen.okButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.okButton(), Qt::Key_Return);
    // With no goods chosen, 确定 refuses with a single message.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"请选择要进货的产品！"});

    // Enter on "选择产品": the chooser once.
    QPushButton *choose = button(screen, "选择产品");
    choose->setFocus(Qt::TabFocusReason);
    // Keypad Enter, with its modifier, on a button that opens the chooser.
    QTest::keyClick(choose, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(chooserCalls, 1);
    QCOMPARE(screen.codeLabel()->text(), "CP000002");
    // After a choice, focus goes to the quantity field, as after a scan.
    QCOMPARE(focused(), screen.quantityEdit());

    // F12 from the price field saves once.
    QTest::keyClicks(screen.quantityEdit(), "1");
    screen.priceEdit()->setFocus();
    // F12 from the price field, not the one typed in, must still save once.
    QTest::keyClick(focused(), Qt::Key_F12);
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"请选择要进货的产品！", "本次退货成功！"}));
    QVERIFY(!screen.isVisible());
    QCOMPARE(shop.count("inout"), 1);
    // The return of 1 takes CP000002's stock from 4 to 3.
    QCOMPARE(shop.value("select kucun from spinfo where bianhao = 'CP000002'").toDouble(), 3.0);
}

// Creates the QApplication that initTestCase installs into and runs each slot once per data row.
QTEST_MAIN(tst_PurchasingKeys)
#include "tst_purchasingkeys.moc"
