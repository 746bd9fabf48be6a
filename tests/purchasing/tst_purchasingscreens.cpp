// The stock-in and return screens where the widgets themselves matter:
// keys, what stays on screen after a failure, what closing leaves behind.

#include "TestShop.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The fixed day set as today in Shop; the numbers checked below carry it as 080315.
const QDate kToday(2008, 3, 15);

// Three goods with stocks 10, 4 and 20; CP000001 also gets a specification, model and description
// so those grid columns can be checked.
struct Shop : TestShop
{
    Shop()
    {
        dm->setToday(kToday);
        addGoods("CP000001", "晨光中性笔", 10, 1.5, "6901");
        exec("update spinfo set guige = '0.5mm', xinghao = 'GP-1008', miaoshu = '黑色，按动式'"
             " where bianhao = 'CP000001'");
        addGoods("CP000002", "得力订书机", 4, 12.0, "6902");
        addGoods("CP000003", "A4 复印纸", 20, 18.0, "6903");
    }
    double stock(const QString &code) const
    {
        // Reads one goods' stored stock through a bound parameter, so the code is never pasted
        // into the SQL.
        return value("select kucun from spinfo where bianhao = :b", {{"b", code}}).toDouble();
    }
};

// With STATIONER_SCREENSHOTS set, the screen is saved there for a look.
void screenshot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("STATIONER_SCREENSHOTS");
    // An unset or empty variable skips the grab entirely; whether the save succeeds is not
    // checked.
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shown and active, also under an X server without a window manager.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    // False when the window does not become active in time, which the tests turn into a failure.
    return QTest::qWaitForWindowActive(&w);
}

void scan(QLineEdit *field, const QString &text)
{
    // Plays a scanner: focus, select all so the new code replaces the old, type, then Return to
    // look it up.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QString cell(const Tjinhuo_frm &screen, int row, int column)
{
    // The cell's display text, as the grid shows it.
    return screen.grid()->model()->index(row, column).data().toString();
}

// Types into a grid cell of a line, the way a user does (what was there is
// deleted first), and gives the editor, still open.
QLineEdit *typeCell(Tjinhuo_frm &screen, int line, int column, const QString &text)
{
    const QModelIndex index = screen.grid()->model()->index(line, column);
    // Makes the line current before opening the editor, so the screen's idea of the current line
    // matches the cell typed in.
    screen.grid()->setCurrentIndex(index);
    screen.grid()->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(screen.grid()->indexWidget(index));
    if (editor) {
        editor->selectAll();
        // Deleting the selection first lets an empty text leave the cell empty, which the "emptied
        // quantity" row needs.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }
    return editor;
}

QLineEdit *typeQuantity(Tjinhuo_frm &screen, int line, const QString &text)
{
    // The quantity column of typeCell, used wherever only the quantity is typed.
    return typeCell(screen, line, StockInDocument::QuantityColumn, text);
}

}

class TestPurchasingScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stockInByBarcode();
    void stockInKeysAndChooser();
    void stockInZeroQuantityKeepsLineInEdit();
    void stockInRefusedCellStopsTheSave_data();
    void stockInRefusedCellStopsTheSave();
    void stockInFailureKeepsScreenAndLines();
    void stockInSaveCloses();
    void returnOpenedAndCancelledLeavesNothing();
    void returnByBarcode();
    void returnFailureKeepsScreen();
};

void TestPurchasingScreens::stockInByBarcode()
{
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    // With no lines there is nothing to delete, so the action starts disabled.
    QVERIFY(!screen.deleteLineAction()->isEnabled());
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "6903");
    // A repeated barcode reuses its line instead of adding one: four scans give two lines.
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "0000");   // unknown: a beep, nothing else
    QCOMPARE(screen.grid()->model()->rowCount(), 2);
    QCOMPARE(cell(screen, 0, StockInDocument::NameColumn), "晨光中性笔");
    QCOMPARE(cell(screen, 0, StockInDocument::SpecificationColumn), "0.5mm");
    QCOMPARE(cell(screen, 0, StockInDocument::ModelColumn), "GP-1008");
    QCOMPARE(cell(screen, 1, StockInDocument::QuantityColumn), "1");
    QCOMPARE(shop.dialogs.shown, QStringList());
    QVERIFY(screen.deleteLineAction()->isEnabled());
    // The current line is the one scanned last.
    QCOMPARE(screen.grid()->currentIndex().row(), 0);
    // The unknown code stays selected, so the next scan replaces it.
    QCOMPARE(screen.barcodeEdit()->selectedText(), "0000");
    // "25x" ends up as 25: the editor drops the letter.
    QLineEdit *editor = typeQuantity(screen, 1, "25x");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the delegate commits on the next turn
    QCOMPARE(cell(screen, 1, StockInDocument::QuantityColumn), "25");
    editor = typeQuantity(screen, 1, "0");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);   // an edit given up leaves the line as it was
    QCoreApplication::processEvents();
    QCOMPARE(cell(screen, 1, StockInDocument::QuantityColumn), "25");
    QVERIFY(screen.document().setPrice(1, "18.5"));
    QCOMPARE(screen.document().totalAmountText(), "462.50");
    screenshot(screen, "jinhuo");
}

void TestPurchasingScreens::stockInKeysAndChooser()
{
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    // The chooser gives CP000002, then CP000003, then no choice at all.
    QStringList chosen{"CP000002", "CP000003"};
    screen.setGoodsChooser([&chosen](QWidget *) -> std::optional<QString> {
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.takeFirst();
    });
    QVERIFY(showActive(screen));
    // Ctrl+Insert on the screen adds a line through the chooser: CP000002.
    QTest::keyClick(&screen, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
    // The focus goes to the new line's quantity.
    QCOMPARE(screen.grid()->currentIndex().column(), int(StockInDocument::QuantityColumn));
    QVERIFY(screen.grid()->indexWidget(screen.grid()->currentIndex()));
    // Ctrl+Insert from inside the open quantity editor still reaches the screen and adds CP000003.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(&screen, Qt::Key_Insert, Qt::ControlModifier);   // chooser closed without a choice
    // Two lines: the third Ctrl+Insert, with no choice made, added none.
    QCOMPARE(screen.grid()->model()->rowCount(), 2);
    QCOMPARE(cell(screen, 1, StockInDocument::NameColumn), "A4 复印纸");
    screen.grid()->setCurrentIndex(screen.grid()->model()->index(0, StockInDocument::NameColumn));
    // Ctrl+Delete removes the current line, the first, leaving the CP000003 line.
    QTest::keyClick(&screen, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(screen.grid()->model()->rowCount(), 1);
    QCOMPARE(cell(screen, 0, StockInDocument::NameColumn), "A4 复印纸");
    QTest::keyClick(&screen, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(screen.grid()->model()->rowCount(), 0);
    // Once the last line is gone, the delete action is disabled again.
    QVERIFY(!screen.deleteLineAction()->isEnabled());
    // Without a chooser the goods code is asked for.
    screen.setGoodsChooser({});
    // Without a chooser the screen asks for the code in a text dialog, answered here from the test
    // dialogs' text queue.
    shop.dialogs.texts.enqueue(QString("CP000001"));
    screen.addLine();
    QCOMPARE(cell(screen, 0, StockInDocument::NameColumn), "晨光中性笔");
    // The prompt of that text dialog is recorded like any message.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"产品编号："});
}

void TestPurchasingScreens::stockInZeroQuantityKeepsLineInEdit()
{
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "6902");
    QVERIFY(typeQuantity(screen, 0, "0"));
    // A mouse click on 确定 runs the same check as the key.
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"数量 必须大于或小于 0 !"});
    QVERIFY(screen.isVisible());
    // Still visible with the result Rejected: the refused line did not accept the dialog.
    QCOMPARE(screen.result(), int(QDialog::Rejected));
    const QModelIndex current = screen.grid()->currentIndex();
    QCOMPARE(current.row(), 0);
    QCOMPARE(current.column(), int(StockInDocument::QuantityColumn));
    // The current cell is the refused quantity, with its editor open again for mending.
    QVERIFY(screen.grid()->indexWidget(current));
    QCOMPARE(shop.count("inout"), 0);
    // Leaving the line by scanning another goods is refused the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    scan(screen.barcodeEdit(), "6903");
    QCOMPARE(screen.grid()->model()->rowCount(), 2);
    QCOMPARE(shop.dialogs.texts_shown().size(), 2);
}

void TestPurchasingScreens::stockInRefusedCellStopsTheSave_data()
{
    // Each row: the column typed into, a text the editor keeps as typed but that is no number, and
    // the one message it brings.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("emptied quantity") << int(StockInDocument::QuantityColumn) << ""
                                      << "数量必须是整数，请重新输入。";
    QTest::newRow("minus left") << int(StockInDocument::QuantityColumn) << "-"
                                << "数量必须是整数，请重新输入。";
    QTest::newRow("plus left") << int(StockInDocument::QuantityColumn) << "+"
                               << "数量必须是整数，请重新输入。";
    QTest::newRow("point for a price") << int(StockInDocument::PriceColumn) << "."
                                       << "进价必须是数字，请重新输入。";
}

// "确定" while a cell holds what it refuses: the refusal is told once, nothing
// is written, and the screen stays with the bad cell open for editing.
void TestPurchasingScreens::stockInRefusedCellStopsTheSave()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    scan(screen.barcodeEdit(), "6901");
    scan(screen.barcodeEdit(), "6902");
    QVERIFY(screen.document().setPrice(1, "12"));
    QVERIFY(typeCell(screen, 1, column, text));
    // Two clicks: each adds exactly one message, and the second finds the same state as the first.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(screen.okButton(), Qt::LeftButton);
        // QStringList(click, message) holds message repeated click times.
        QCOMPARE(shop.dialogs.texts_shown(), QStringList(click, message));
        QVERIFY(screen.isVisible());
        QCOMPARE(shop.count("inout"), 0);
        QCOMPARE(shop.stock("CP000001"), 10.0);
        QCOMPARE(shop.stock("CP000002"), 4.0);
        const QModelIndex current = screen.grid()->currentIndex();
        QCOMPARE(current.row(), 1);
        QCOMPARE(current.column(), column);
        auto *editor = qobject_cast<QLineEdit *>(screen.grid()->indexWidget(current));
        QVERIFY(editor);
        QCOMPARE(editor->text(), text);
        // Focus is back in the bad editor, so the user can type the mend at once.
        QCOMPARE(QApplication::focusWidget(), editor);
    }
    // Mended, the same button saves and closes.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    editor->selectAll();
    // The text is selected, so "3" replaces it.
    QTest::keyClicks(editor, "3");
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    // Still two messages: a good save shows none.
    QCOMPARE(shop.dialogs.texts_shown().size(), 2);
    QVERIFY(!screen.isVisible());
    QCOMPARE(shop.count("inout"), 2);
    // Quantity row: 3 at the price 12 set above. Price row: the scanned quantity 1 at the price 3
    // typed into the editor.
    QCOMPARE(shop.value("select shuliang || '@' || jtjg from inout where cpbh = 'CP000002'").toString(),
             column == StockInDocument::QuantityColumn ? "3.0@12.0" : "1.0@3.0");
}

void TestPurchasingScreens::stockInFailureKeepsScreenAndLines()
{
    Shop shop;
    // Any stock update of CP000003, the third line, aborts with this message, after the first two
    // lines have been reached.
    shop.exec("create trigger third_fails before update of kucun on spinfo when new.bianhao = 'CP000003'"
              " begin select raise(abort, '库存被锁定'); end");
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    for (const char *code : {"6901", "6902", "6903"})
        scan(screen.barcodeEdit(), code);
    QVERIFY(typeQuantity(screen, 1, "6"));
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    // The database's message is shown after the "发生错误: " prefix.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"发生错误: 库存被锁定"});
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.grid()->model()->rowCount(), 3);
    QCOMPARE(cell(screen, 1, StockInDocument::QuantityColumn), "6");
    // No inout rows and CP000002 still at 4: none of the earlier lines' writes remain after the
    // failure.
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.stock("CP000002"), 4.0);
}

void TestPurchasingScreens::stockInSaveCloses()
{
    Shop shop;
    Tjinhuo_frm screen(*shop.dm, shop.dialogs);
    QVERIFY(showActive(screen));
    // The document is dated the 10th while today is the 15th.
    screen.dateEdit()->setDate(QDate(2008, 3, 10));
    scan(screen.barcodeEdit(), "6902");
    QVERIFY(typeQuantity(screen, 0, "3"));
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    QCOMPARE(shop.dialogs.shown, QStringList());
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QVERIFY(!screen.isVisible());
    // The number carries today's 080315 while riqi holds the chosen 2008-03-10; 000001 as the
    // first one.
    QCOMPARE(shop.value("select liushuihao || ' ' || riqi || ' ' || shuliang from inout").toString(),
             "GSJH080315000001 2008-03-10 3.0");
    // 4 in stock plus the 3 received gives 7.
    QCOMPARE(shop.stock("CP000002"), 7.0);
}

void TestPurchasingScreens::returnOpenedAndCancelledLeavesNothing()
{
    Shop shop;
    {
        Ttuihuo_frm screen(*shop.dm, shop.dialogs);
        QVERIFY(showActive(screen));
        // A number is assigned as soon as the screen opens.
        QCOMPARE(screen.numberEdit()->text(), "GSTH080315000001");
        // Opening also writes one inout row whose cpbh is the placeholder 产品编号, the same text the
        // code label shows.
        QCOMPARE(shop.count("inout", "cpbh = '产品编号'"), 1);
        QCOMPARE(screen.codeLabel()->text(), "产品编号");
        QCOMPARE(screen.stockEdit()->text(), "0");
        QCOMPARE(screen.quantityEdit()->text(), "0");
        QCOMPARE(screen.priceEdit()->text(), "0");
        // Esc with no goods chosen closes without asking and deletes that row.
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        QCOMPARE(shop.count("inout"), 0);
    }
    {
        // Closed by the window's close button.
        Ttuihuo_frm screen(*shop.dm, shop.dialogs);
        QVERIFY(showActive(screen));
        // close() takes the same path, so both screens together leave no row.
        screen.close();
    }
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void TestPurchasingScreens::returnByBarcode()
{
    Shop shop;
    Ttuihuo_frm screen(*shop.dm, shop.dialogs);
    // Counts saved signals; exactly one is expected.
    QSignalSpy saved(&screen, &Ttuihuo_frm::saved);
    QVERIFY(showActive(screen));
    // An unknown code gives this message, then the field is emptied and keeps focus for the next
    // scan.
    scan(screen.barcodeEdit(), "0000");
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{"对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。"});
    QCOMPARE(screen.barcodeEdit()->text(), "");
    QCOMPARE(QApplication::focusWidget(), screen.barcodeEdit());
    scan(screen.barcodeEdit(), "6901");
    QCOMPARE(screen.codeLabel()->text(), "CP000001");
    QCOMPARE(screen.stockEdit()->text(), "10");
    QCOMPARE(QApplication::focusWidget(), screen.quantityEdit());
    QTest::keyClicks(screen.quantityEdit(), "3");
    QTest::keyClick(screen.quantityEdit(), Qt::Key_Return);   // Enter moves on
    QCOMPARE(QApplication::focusWidget(), screen.dateEdit());
    // Return on the date moves on to the price.
    QTest::keyClick(screen.dateEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.priceEdit());
    // The amount fields take digits and a point only.
    screen.priceEdit()->clear();
    QTest::keyClicks(screen.priceEdit(), "-2.5x");
    // The minus sign and the letter are dropped, leaving 2.5.
    QCOMPARE(screen.priceEdit()->text(), "2.5");
    screenshot(screen, "tuihuo");
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    QCOMPARE(shop.dialogs.texts_shown().last(), "本次退货成功！");
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QCOMPARE(saved.count(), 1);
    // The placeholder row now holds the reserved number, the goods, quantity 3, price 2.5 and 退货
    // as its kind.
    QCOMPARE(shop.value("select liushuihao || ' ' || cpbh || ' ' || shuliang || ' ' || jtjg || ' ' || leibei"
                        " from inout")
                 .toString(),
             "GSTH080315000001 CP000001 3.0 2.5 退货");
    // 10 in stock minus the 3 returned gives 7.
    QCOMPARE(shop.stock("CP000001"), 7.0);
}

void TestPurchasingScreens::returnFailureKeepsScreen()
{
    Shop shop;
    Ttuihuo_frm screen(*shop.dm, shop.dialogs);
    // Chosen before showing: the screen opens with focus on the quantity and CP000002's stock of 4
    // shown.
    screen.presetGoods("CP000002");
    QVERIFY(showActive(screen));
    QCOMPARE(QApplication::focusWidget(), screen.quantityEdit());
    QCOMPARE(screen.stockEdit()->text(), "4");
    // "0.0" counts as no quantity and is refused.
    screen.quantityEdit()->setText("0.0");
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"请输入退货的数量！"});
    // Created after the screen opened, so the next save fails on its stock update.
    shop.exec("create trigger locked before update of kucun on spinfo begin select raise(abort, '库存被锁定'); end");
    screen.quantityEdit()->setText("2");
    QTest::mouseClick(screen.okButton(), Qt::LeftButton);
    QCOMPARE(shop.dialogs.texts_shown().last(), "发生错误: 库存被锁定");
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.quantityEdit()->text(), "2");
    // The failed save leaves the placeholder row as it was.
    QCOMPARE(shop.count("inout", "cpbh = '产品编号'"), 1);
    shop.dialogs.answers.enqueue(true);   // give up the return with its goods
    // reject() with goods on the document asks first; the queued "Yes" closes it, removes the row
    // and leaves stock at 4.
    screen.reject();
    QCOMPARE(shop.dialogs.texts_shown().last(), "单据中有尚未保存的产品，确定要放弃吗？");
    QVERIFY(!screen.isVisible());
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.stock("CP000002"), 4.0);
}

// Creates the QApplication and runs each slot once per data row.
QTEST_MAIN(TestPurchasingScreens)
#include "tst_purchasingscreens.moc"
