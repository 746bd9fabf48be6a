/*
 * Tests StockInDocument, the table model for a purchase document. Lines are added by code,
 * barcode, chooser or typed code and are edited through setQuantity, setPrice or setData. save()
 * writes them as inout rows and moves each goods' stock and average price. The local Shop fixture
 * pins the data module's day to kToday and reads spinfo back directly, and the scripted dialogs
 * record every message, which the tests compare. Failing saves, some forced by database triggers,
 * are checked to write nothing, keep the lines as typed and record the failed line and column.
 */
#include "TestShop.h"
#include "purchasing/StockInDocument.h"

#include <QColor>
#include <QtTest>

namespace {

// All saves and document numbers use this day. savedRows passes a different date to show the two
// apart.
const QDate kToday(2008, 3, 15);

struct Shop : TestShop
{
    // Pinning the day keeps the expected document numbers fixed.
    Shop() { dm->setToday(kToday); }

    // avg and stock read spinfo by goods code, so effects are checked in the table rather than
    // through the document.
    Money avg(const QString &code) const
    {
        return Money::fromVariant(value("select AvgPrice from spinfo where bianhao = :b", {{"b", code}}));
    }
    double stock(const QString &code) const
    {
        return value("select kucun from spinfo where bianhao = :b", {{"b", code}}).toDouble();
    }
};

// Parses an expected amount. A bad literal aborts the run through qFatal instead of comparing
// against a default Money.
Money money(const char *text)
{
    Money m;
    if (!Money::parse(QString::fromUtf8(text), &m))
        qFatal("bad amount %s", text);
    return m;
}

// Adds a line for each code with the given quantity and price texts.
void addLines(StockInDocument &doc, const QList<std::tuple<QString, QString, QString>> &lines)
{
    // A failed QVERIFY returns from this helper only, so the remaining lines are skipped while the
    // caller goes on. QTest still records the failure.
    for (const auto &[code, quantity, price] : lines) {
        const int line = doc.addGoods(code);
        QVERIFY2(line >= 0, qPrintable(code));
        QVERIFY(doc.setQuantity(line, quantity));
        QVERIFY(doc.setPrice(line, price));
    }
}

}

class TestStockInDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void averageCostAndStock_data();
    void averageCostAndStock();
    void savedRows();
    void documentNumber_data();
    void documentNumber();
    void sameGoodsKeepsOneLine();
    void barcodeAndChooserPaths();
    void typedCodeWhenNoChooser();
    void quantityAndPriceEntry_data();
    void quantityAndPriceEntry();
    void refusedEntryStopsTheSave_data();
    void refusedEntryStopsTheSave();
    void refusedEntryFollowsItsLine();
    void totalBeyondTheRange();
    void zeroQuantityStopsSave();
    void failureOnThirdLineWritesNothing();
    void zeroDenominatorReportedBeforeWriting();
    void goodsDeletedMeanwhile();
    void emptyDocumentSavesNothing();
    void savedDocumentIsClosed();
    void totalsAndGrid();
};

void TestStockInDocument::averageCostAndStock_data()
{
    QTest::addColumn<QVariant>("average");
    QTest::addColumn<double>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("newAverage");
    QTest::addColumn<double>("newStock");
    // (10 × 20 + 12.50 × 5) / 25 = 262.5 / 25 = 10.5.
    QTest::newRow("average 10, stock 20, +5 at 12.50") << QVariant(10.0) << 20.0 << "5"
                                                       << "12.50"
                                                       << "10.5" << 25.0;
    QTest::newRow("oversold: stock -3, +5 at 12") << QVariant(10.0) << -3.0 << "5"
                                                  << "12"
                                                  << "11.25" << 2.0;
    // A NULL average is not averaged in as 0, which would give 2.64. The price becomes the new
    // average.
    QTest::newRow("first purchase sets the price") << QVariant() << 7.0 << "3"
                                                   << "8.80"
                                                   << "8.8" << 10.0;
    // A stored 0 average counts as no average, so the price alone, here 0, sets it. Stock still
    // grows by 4.
    QTest::newRow("price 0 without average") << QVariant(0.0) << 0.0 << "4"
                                             << "0"
                                             << "0" << 4.0;
    // (10 × 20 + 12 × -5) / 15 = 140 / 15 = 9.3333, and stock falls to 15.
    QTest::newRow("negative quantity") << QVariant(10.0) << 20.0 << "-5"
                                       << "12"
                                       << "9.3333" << 15.0;
    // With a stored 0 average the price alone sets the average, rounded to cents as 12.35. The
    // inout row, checked below, keeps 12.345.
    QTest::newRow("price rounded to cents for the average") << QVariant(0.0) << 1.0 << "2"
                                                            << "12.345"
                                                            << "12.35" << 3.0;
}

void TestStockInDocument::averageCostAndStock()
{
    QFETCH(QVariant, average);
    QFETCH(double, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, newAverage);
    QFETCH(double, newStock);
    Shop shop;
    shop.addGoods("CP000001", "铅笔", stock);
    shop.addGoods("CP000009", "铅笔（对照）", stock);
    // CP000002 does not exist yet, so only the pencil and its control get the row's average.
    shop.exec("update spinfo set AvgPrice = :a", {{"a", average}});
    shop.addGoods("CP000002", "橡皮", 5, 2.0);
    StockInDocument doc(*shop.dm, shop.dialogs);
    // The second, ordinary line checks that averages do not leak between goods: CP000002 stays at
    // 2, and its stock goes from 5 to 6.
    addLines(doc, {{"CP000001", quantity, price}, {"CP000002", "1", "2"}});
    QVERIFY(doc.save(kToday));
    QCOMPARE(shop.avg("CP000001"), money(newAverage.toUtf8()));
    // The document moves the average exactly as the data module's service does.
    shop.dm->UpdateAvgPrice("CP000009", quantity.toDouble(), money(price.toUtf8()));
    QCOMPARE(shop.avg("CP000009"), shop.avg("CP000001"));
    QCOMPARE(shop.stock("CP000001"), newStock);
    // The InOut row keeps the price with all its decimals.
    QCOMPARE(Money::fromVariant(shop.value("select jtjg from inout where cpbh = 'CP000001'")), money(price.toUtf8()));
    QCOMPARE(shop.avg("CP000002"), money("2"));
    QCOMPARE(shop.stock("CP000002"), 6.0);
    // None of the rows, including the negative quantity and the zero price, may show a message.
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void TestStockInDocument::savedRows()
{
    Shop shop;
    // A code containing a quote character must come back unchanged in cpbh.
    shop.addGoods("CP'01", "“引号”笔");
    shop.addGoods("CP000002", "本子");
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP'01", "3", "1.5"}, {"CP000002", "12", "0.25"}});
    const QDate picked(2008, 3, 1);
    QVERIFY(doc.save(picked));
    QCOMPARE(doc.number(), "GSJH080315000001");
    // Rows are read in ID order, which matches the order the lines were added.
    QSqlQuery q = shop.dm->OpenQuery(
        "select liushuihao, cpbh, shuliang, jtjg, riqi, leibei, ghsbh, jbrbh, beizhu, OverDueDate from inout order by ID");
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i)
            cells << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
        rows << cells.join('|');
    }
    // The date is the one picked; the number carries the day of saving.
    QCOMPARE(rows,
             (QStringList{"GSJH080315000001|CP'01|3|1.5|2008-03-01|进货|NULL|NULL|NULL|NULL",
                          "GSJH080315000001|CP000002|12|0.25|2008-03-01|进货|NULL|NULL|NULL|NULL"}));
}

void TestStockInDocument::documentNumber_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    // A number from an earlier day does not carry over, so counting restarts at 000001.
    QTest::newRow("first of the day") << QStringList{"GSJH080314000007"} << "GSJH080315000001";
    QTest::newRow("continues the day") << QStringList{"GSJH080315000001", "GSJH080315000002"} << "GSJH080315000003";
    // A number with another prefix is not counted, so its 000005 does not push this sequence.
    QTest::newRow("returns count apart") << QStringList{"GSTH080315000005", "GSJH080315000001"} << "GSJH080315000002";
}

void TestStockInDocument::documentNumber()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    Shop shop;
    shop.addGoods("CP000001", "铅笔");
    for (const QString &n : stored)
        shop.exec("insert into inout (liushuihao, cpbh, shuliang) values (:n, 'CP000001', 1)", {{"n", n}});
    StockInDocument doc(*shop.dm, shop.dialogs);
    // previewNumber before any line gives the number that save then uses, as nothing is inserted
    // in between.
    QCOMPARE(doc.previewNumber(), expected);
    addLines(doc, {{"CP000001", "1", "1"}});
    QVERIFY(doc.save(kToday));
    QCOMPARE(doc.number(), expected);
    // Exactly one inout row carries the number, matching the single line.
    QCOMPARE(shop.count("inout", "liushuihao = :n", {{"n", expected}}), 1);
}

void TestStockInDocument::sameGoodsKeepsOneLine()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 0, 0, "6901");
    StockInDocument doc(*shop.dm, shop.dialogs);
    const int line = doc.addByBarcode("6901");
    QCOMPARE(line, 0);
    QVERIFY(doc.setQuantity(line, "7"));
    // Goods already on the document return their existing line, and the typed 7 is neither reset
    // nor added to.
    QCOMPARE(doc.addByBarcode("6901"), 0);
    // The chooser path matches the code regardless of letter case.
    QCOMPARE(doc.addChosenGoods("cp000001"), 0);
    QCOMPARE(doc.lineCount(), 1);
    QCOMPARE(doc.quantity(0), 7);
}

void TestStockInDocument::barcodeAndChooserPaths()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 0, 0, "6901");
    shop.addGoods("CP000002", "包装服务", 0, 0, "6902");
    shop.exec("update spinfo set cptype = '不计库存产品' where bianhao = 'CP000002'");
    shop.addGoods("CP000003", "无条码");
    StockInDocument doc(*shop.dm, shop.dialogs);
    QCOMPARE(doc.addByBarcode("0000"), StockInDocument::NoSuchGoods);
    // An empty field would find goods without a barcode.
    QCOMPARE(doc.addByBarcode("  "), StockInDocument::NoSuchGoods);
    // Barcodes match as given: a trailing space finds nothing.
    QCOMPARE(doc.addByBarcode("6901 "), StockInDocument::NoSuchGoods);
    // Unknown barcodes return NoSuchGoods silently, unlike the chooser path, which shows why it
    // refused.
    QCOMPARE(shop.dialogs.shown, QStringList());

    QCOMPARE(doc.addChosenGoods("CP000002"), StockInDocument::NotAdded);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"“不计库存产品，公司不需要进货，请重新选择。”"});
    // The barcode path does not look at the kind of goods.
    QCOMPARE(doc.addByBarcode("6902"), 0);
    QCOMPARE(doc.addChosenGoods("CP000009"), StockInDocument::NotAdded);
    QCOMPARE(shop.dialogs.texts_shown().last(), "没有编号为“CP000009”的产品，请重新选择。");
    QCOMPARE(doc.lineCount(), 1);
    // A new line starts at quantity 1 and an empty price.
    QCOMPARE(doc.quantity(0), 1);
    QCOMPARE(doc.price(0), Money());
}

void TestStockInDocument::typedCodeWhenNoChooser()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔");
    StockInDocument doc(*shop.dm, shop.dialogs);
    // The spaces around the queued answer are trimmed. The queue is then empty, and the second
    // call, taken as cancelled, adds nothing and still shows the prompt.
    shop.dialogs.texts.enqueue(QString(" CP000001 "));
    QCOMPARE(doc.addGoodsByTypedCode(), 0);
    QCOMPARE(doc.addGoodsByTypedCode(), StockInDocument::NotAdded);   // cancelled
    QCOMPARE(doc.lineCount(), 1);
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"产品编号：", "产品编号："}));
}

void TestStockInDocument::quantityAndPriceEntry_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    // Quantities must be whole numbers, optionally signed, within ±1,000,000. Prices must be plain
    // non-negative decimals with at most four places and at most 99,999,999.9999.
    const QString notWhole = "数量必须是整数，请重新输入。";
    const QString notPrice = "进价必须是数字，请重新输入。";
    QTest::newRow("plain") << "3"
                           << "2.5" << true << "";
    QTest::newRow("negative quantity") << "-3"
                                       << "2.5" << true << "";
    QTest::newRow("signed quantity") << "+3"
                                     << "2.5" << true << "";
    QTest::newRow("empty price is 0") << "3"
                                      << "" << true << "";
    QTest::newRow("four decimals") << "3"
                                   << "0.1234" << true << "";
    QTest::newRow("largest quantity and price") << "1000000"
                                                << "99999999.9999" << true << "";
    QTest::newRow("fraction of a quantity") << "2.5"
                                            << "1" << false << notWhole;
    QTest::newRow("letters for a quantity") << "abc"
                                            << "1" << false << notWhole;
    QTest::newRow("empty quantity") << ""
                                    << "1" << false << notWhole;
    QTest::newRow("minus alone") << "-"
                                 << "1" << false << notWhole;
    QTest::newRow("plus alone") << "+"
                                << "1" << false << notWhole;
    // Full-width digits are refused, not converted.
    QTest::newRow("full-width quantity") << "１２"
                                         << "1" << false << notWhole;
    // Out-of-range quantities get the range message instead of the whole-number one, whatever
    // their sign.
    QTest::newRow("absurd quantity") << "10000000000"
                                     << "1" << false << "数值太大，不能超过 1,000,000。";
    QTest::newRow("negative absurd quantity") << "-1000001"
                                              << "1" << false << "数值太大，不能超过 1,000,000。";
    QTest::newRow("negative price") << "3"
                                    << "-1" << false << notPrice;
    // A comma is not read as a decimal separator.
    QTest::newRow("letters for a price") << "3"
                                         << "1,5" << false << notPrice;
    QTest::newRow("point alone for a price") << "3"
                                             << "." << false << notPrice;
    QTest::newRow("exponent for a price") << "3"
                                          << "1e3" << false << notPrice;
    QTest::newRow("five decimals") << "3"
                                   << "1.23456" << false << "小数不能超过 4 位。";
    QTest::newRow("twelve-digit price") << "3"
                                        << "999999999999" << false << "数值太大，不能超过 99,999,999.9999。";
}

void TestStockInDocument::quantityAndPriceEntry()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    Shop shop;
    shop.addGoods("CP000001", "铅笔");
    StockInDocument doc(*shop.dm, shop.dialogs);
    QCOMPARE(doc.addGoods("CP000001"), 0);
    // The price is tried only after the quantity is taken, so at most one message appears.
    const bool quantityTaken = doc.setQuantity(0, quantity);
    const bool ok = quantityTaken && doc.setPrice(0, price);
    QCOMPARE(ok, accepted);
    QCOMPARE(shop.dialogs.texts_shown(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!accepted) {
        // A refused entry leaves the line as it was.
        QCOMPARE(doc.quantity(0), quantityTaken ? 3 : 1);
        QCOMPARE(doc.price(0), Money());
    }
    // A refusal stays recorded on the document, not only shown.
    QCOMPARE(doc.hasRefusedEntry(), !accepted);
}

// Emptying a cell, or leaving "-", "+" or a price ".", is refused when the
// cell is left; the save that follows must not write the line's previous value.
void TestStockInDocument::refusedEntryStopsTheSave_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("emptied quantity") << int(StockInDocument::QuantityColumn) << "";
    QTest::newRow("minus alone") << int(StockInDocument::QuantityColumn) << "-";
    QTest::newRow("plus alone") << int(StockInDocument::QuantityColumn) << "+";
    QTest::newRow("point for a price") << int(StockInDocument::PriceColumn) << ".";
    // 123456789 has nine digits before the point, so it is past 99,999,999.9999.
    QTest::newRow("absurd price") << int(StockInDocument::PriceColumn) << "123456789";
}

void TestStockInDocument::refusedEntryStopsTheSave()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 2, 5.0);
    shop.addGoods("CP000002", "本子", 2, 5.0);
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "4", "1"}, {"CP000002", "3", "2"}});
    // Grid edits go through the same checks and report through the same dialog.
    QVERIFY(!doc.setData(doc.index(1, column), text));
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QVERIFY(!doc.save(kToday));
    // Told once, when the cell was left; the save only points at it.
    QCOMPARE(shop.dialogs.shown.size(), 1);
    // failedLine and failedColumn point the view at the refused cell.
    QCOMPARE(doc.failedLine(), 1);
    QCOMPARE(doc.failedColumn(), column);
    QVERIFY(!doc.isSaved());
    QCOMPARE(shop.count("inout"), 0);
    // Both goods keep stock 2 and average 5, so nothing was written before the refusal stopped the
    // save.
    QCOMPARE(shop.value("select group_concat(kucun || '@' || AvgPrice) from spinfo").toString(), "2.0@5.0,2.0@5.0");
    // No transaction is left open.
    QCOMPARE(shop.dm->transactionDepth(), 0);
    // The cell shows what was typed; the line keeps its accepted values.
    QCOMPARE(doc.data(doc.index(1, column), Qt::EditRole).toString(), text);
    QCOMPARE(doc.data(doc.index(1, column), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(doc.quantity(1), 3);
    QCOMPARE(doc.price(1), money("2"));
    // A value the cell takes ends the refusal.
    QVERIFY(doc.setData(doc.index(1, column), "5"));
    // Clearing the refusal also drops the red foreground, which leaves an invalid QVariant.
    QVERIFY(!doc.data(doc.index(1, column), Qt::ForegroundRole).isValid());
    QVERIFY(doc.save(kToday));
    // Both lines now save, the edited one with the new 5.
    QCOMPARE(shop.count("inout"), 2);
}

void TestStockInDocument::refusedEntryFollowsItsLine()
{
    Shop shop;
    for (int i = 1; i <= 3; ++i)
        shop.addGoods(QString("CP00000%1").arg(i), QString("货品%1").arg(i));
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "1", "1"}, {"CP000002", "1", "1"}, {"CP000003", "1", "1"}});
    QVERIFY(!doc.setPrice(2, "."));
    QVERIFY(!doc.setQuantity(0, ""));
    // The line above goes: the refused price moves up with its line.
    doc.removeLine(0);
    QVERIFY(!doc.save(kToday));
    QCOMPARE(doc.failedLine(), 1);
    QCOMPARE(doc.failedColumn(), int(StockInDocument::PriceColumn));
    QCOMPARE(doc.data(doc.index(1, StockInDocument::PriceColumn)).toString(), ".");
    // Its own line going takes the refusal with it.
    doc.removeLine(1);
    QVERIFY(!doc.hasRefusedEntry());
    QVERIFY(doc.save(kToday));
    // Only CP000002's line is left to write.
    QCOMPARE(shop.count("inout"), 1);
}

void TestStockInDocument::totalBeyondTheRange()
{
    Shop shop;
    StockInDocument doc(*shop.dm, shop.dialogs);
    for (int i = 1; i <= 10; ++i) {
        // The codes run from CP000001 to CP000010, zero-padded to six digits.
        const QString code = QString("CP%1").arg(i, 6, 10, QLatin1Char('0'));
        shop.addGoods(code, code);
        addLines(doc, {{code, "1000000", "99999999.9999"}});
        // Each line is exact at the bounds; nine of them still add up.
        QCOMPARE(doc.subtotal(i - 1).units(), Money::MaxAmountUnits * Money::MaxQuantity);
        if (i == 9)
            QCOMPARE(doc.totalAmountText(), "899,999,999,999,100.00");
    }
    // The tenth line takes the sum out of range: totalAmount has no value, the text reads 超出范围,
    // and no message is shown.
    QVERIFY(!doc.totalAmount());
    QCOMPARE(doc.totalAmountText(), "超出范围");
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void TestStockInDocument::zeroQuantityStopsSave()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 2);
    shop.addGoods("CP000002", "本子", 2);
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "4", "1"}, {"CP000002", "0", "1"}});
    // postLine checks one line and shows the zero-quantity message. The save below checks again
    // and shows it a second time.
    QVERIFY(!doc.postLine(1));
    QVERIFY(doc.postLine(0));
    QVERIFY(!doc.save(kToday));
    QCOMPARE(doc.failedLine(), 1);
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"数量 必须大于或小于 0 !", "数量 必须大于或小于 0 !"}));
    QCOMPARE(shop.count("inout"), 0);
    // The valid first line is not written on its own, so stock stays 2.
    QCOMPARE(shop.stock("CP000001"), 2.0);
    QVERIFY(doc.setQuantity(1, "-1"));
    QVERIFY(doc.save(kToday));
    // -1 counts as non-zero, and saving it takes stock from 2 to 1.
    QCOMPARE(shop.stock("CP000002"), 1.0);
}

void TestStockInDocument::failureOnThirdLineWritesNothing()
{
    Shop shop;
    for (int i = 1; i <= 4; ++i)
        shop.addGoods(QString("CP00000%1").arg(i), QString("货品%1").arg(i), 10, 5.0);
    // Only the third goods' stock update fails.
    shop.exec("create trigger third_fails before update of kucun on spinfo when new.bianhao = 'CP000003'"
              " begin select raise(abort, '库存被锁定'); end");
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "1", "6"}, {"CP000002", "2", "7"}, {"CP000003", "3", "8"}, {"CP000004", "4", "9"}});
    QVERIFY(!doc.save(kToday));
    // The database's error text follows the 发生错误 prefix.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"发生错误: 库存被锁定"});
    // A database failure is not tied to a line, so failedLine is -1.
    QCOMPARE(doc.failedLine(), -1);
    QVERIFY(!doc.isSaved());
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.value("select group_concat(kucun || '@' || AvgPrice) from spinfo").toString(),
             "10.0@5.0,10.0@5.0,10.0@5.0,10.0@5.0");
    QCOMPARE(shop.dm->transactionDepth(), 0);
    // The lines are as typed and the next attempt writes them all.
    QCOMPARE(doc.lineCount(), 4);
    QCOMPARE(doc.quantity(2), 3);
    QCOMPARE(doc.price(3), money("9"));
    shop.exec("drop trigger third_fails");
    QVERIFY(doc.save(kToday));
    // The failed attempt used up no number, so the retry still gets the first of the day.
    QCOMPARE(doc.number(), "GSJH080315000001");
    QCOMPARE(shop.count("inout", "liushuihao = 'GSJH080315000001'"), 4);
    // 10 + 4 = 14.
    QCOMPARE(shop.stock("CP000004"), 14.0);
}

void TestStockInDocument::zeroDenominatorReportedBeforeWriting()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 10, 5.0);
    shop.addGoods("CP000002", "本子", 5, 4.0);
    // A write of any kind before the check would trip this.
    shop.exec("create trigger no_writes before insert on inout begin select raise(abort, 'written'); end");
    StockInDocument doc(*shop.dm, shop.dialogs);
    // CP000002 has stock 5 and gets -5, so its average would divide by 5 + (-5) = 0.
    addLines(doc, {{"CP000001", "2", "6"}, {"CP000002", "-5", "4"}});
    QVERIFY(!doc.save(kToday));
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList{"发生错误: 无法计算产品 CP000002 的平均进价：库存数量与进货数量之和为零"});
    // CP000001, the line before it, keeps stock 10 and average 5.
    QCOMPARE(shop.stock("CP000001"), 10.0);
    QCOMPARE(shop.avg("CP000001"), money("5"));
}

void TestStockInDocument::goodsDeletedMeanwhile()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 10, 5.0);
    shop.addGoods("CP000002", "本子", 5, 4.0);
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "2", "6"}, {"CP000002", "1", "4"}});
    // The goods is deleted after its line was added. The save notices it is gone and writes
    // nothing, not even CP000001's line.
    shop.exec("delete from spinfo where bianhao = 'CP000002'");
    QVERIFY(!doc.save(kToday));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"发生错误: 产品 CP000002 已不存在"});
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.stock("CP000001"), 10.0);
}

void TestStockInDocument::emptyDocumentSavesNothing()
{
    Shop shop;
    StockInDocument doc(*shop.dm, shop.dialogs);
    // Saving no lines succeeds without writing a row or showing a message.
    QVERIFY(doc.save(kToday));
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void TestStockInDocument::savedDocumentIsClosed()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔", 0, 0, "6901");
    StockInDocument doc(*shop.dm, shop.dialogs);
    addLines(doc, {{"CP000001", "2", "1"}});
    QVERIFY(doc.save(kToday));
    // A second save returns true but writes nothing more: there is still one row, and stock is 2.
    QVERIFY(doc.save(kToday));
    // Once the document is saved, no goods can be added.
    QCOMPARE(doc.addByBarcode("6901"), StockInDocument::NotAdded);
    QCOMPARE(shop.count("inout"), 1);
    QCOMPARE(shop.stock("CP000001"), 2.0);
}

void TestStockInDocument::totalsAndGrid()
{
    Shop shop;
    shop.addGoods("CP000001", "铅笔");
    shop.addGoods("CP000002", "本子");
    shop.addGoods("CP000003", "文件夹");
    StockInDocument doc(*shop.dm, shop.dialogs);
    QSignalSpy changed(&doc, &StockInDocument::linesChanged);
    addLines(doc, {{"CP000001", "3", "1.10"}, {"CP000002", "2", "0.35"}, {"CP000003", "1000", "12.5"}});
    QCOMPARE(doc.totalQuantity(), 1005);
    // 3 × 1.10 + 2 × 0.35 + 1000 × 12.5 = 3.30 + 0.70 + 12500 = 12504.
    QCOMPARE(doc.totalAmount().value(), money("12504"));
    // Subtotals show thousands separators and two decimals.
    QCOMPARE(doc.data(doc.index(2, StockInDocument::SubtotalColumn)).toString(), "12,500.00");
    QCOMPARE(doc.data(doc.index(1, StockInDocument::PriceColumn)).toString(), "0.35");
    QVERIFY(doc.setData(doc.index(1, StockInDocument::PriceColumn), "0.125"));
    // The price cell keeps 0.125 at three decimals instead of rounding it to cents.
    QCOMPARE(doc.data(doc.index(1, StockInDocument::PriceColumn)).toString(), "0.125");
    // The name column refuses edits.
    QVERIFY(!doc.setData(doc.index(1, StockInDocument::NameColumn), "x"));
    doc.removeLine(2);
    QCOMPARE(doc.totalQuantity(), 5);
    // 3 × 1.10 + 2 × 0.125 = 3.30 + 0.25 = 3.55.
    QCOMPARE(doc.totalAmount().value(), money("3.55"));
    // This is a loose lower bound: the adds, edits and removal together must fire linesChanged at
    // least eight times.
    QVERIFY(changed.count() >= 8);
}

QTEST_GUILESS_MAIN(TestStockInDocument)
#include "tst_stockindocument.moc"
