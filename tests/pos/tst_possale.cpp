/*
 * Tests the till's sale model: pricing and rounding, barcode and goods lookup, refused edits,
 * return and learning modes, and checkout into the database. Each test builds a PosShop fixture
 * and runs a PosSale over the fixture's data module and scripted dialogs. Each test calls open()
 * before scanning, then drives the sale through scanBarcode, addGoods, apply and checkout. It then
 * checks the stored rows, stock and group table through the fixture's query helpers, and checks
 * the dialog texts recorded by the scripted dialogs. The last two tests run two tills on separate
 * connections to one database file in two threads.
 */
#include "PosFixture.h"

#include "data/TDM_frm.h"
#include "pos/PosPricing.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <thread>

namespace {

// The parse result is ignored, so a text that fails to parse yields a default-constructed Money.
// Every literal passed here is a plain decimal.
Money money(const char *text)
{
    Money m;
    Money::parse(QString::fromLatin1(text), &m);
    return m;
}

// Returns an empty array when the file cannot be opened, for example when no write-ahead log
// exists. Two such calls then compare equal, so the learning-mode test still passes without a log
// file.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The line's visible state: price, discount, discounted price, quantity, amount.
QString state(const PosLine &l)
{
    // The first arg call fills %1 to %3 with the three money texts at four places. The next two
    // calls fill %4 with the integer quantity and %5 with the amount.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(l.price.toString(4), l.discount.toString(4), l.discounted.toString(4))
        .arg(l.quantity)
        .arg(l.amount.toString(4));
}

}

class tst_PosSale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the scanned barcode, how many times it is scanned, an optional change applied
    // to row 0 with its typed text, and the expected discount text, discounted price and amount.
    void pricing_data();
    void pricing();
    void roundOff_data();
    void roundOff();
    void scan_sameBarcodeRaisesOneLine();
    void scan_unknownAndEmptyBarcode();
    void addGoods_withoutBarcodeKeptApart();
    void change_refused_data();
    void change_refused();
    void lineDiscount_defaultIsPercentPaid();
    void wholeDiscount_everyLine();
    void modes_emptyLinesAndName();
    void checkout_storesWholeSale();
    void checkout_returnModeRefundsAndRaisesStock();
    void checkout_learningModeWritesNothing();
    void checkout_failureLeavesLinesAndRetrySavesOnce();
    void checkout_goodsDeletedSinceScan();
    void checkout_nextSaleLeavesEarlierOne();
    void groups_createdOnceFreedNextDay();
    void twoTills_distinctNumbers();
};

void tst_PosSale::pricing_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<int>("scans");
    QTest::addColumn<int>("change");   // -1: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("discountText");
    QTest::addColumn<QString>("discounted");
    QTest::addColumn<QString>("amount");

    // Two scans of a goods item carrying its own 0.15 discount on a price of 10: 10 × 0.85 = 8.5,
    // and 2 × 8.5 = 17.
    QTest::newRow("goods discount 0.15 on 10, two scans") << "6903" << 2 << -1 << ""
                                                          << "85折"
                                                          << "8.5000"
                                                          << "17.0000";
    QTest::newRow("whole-sale 80 on 9.99") << "6902" << 1 << int(PosSale::Change::WholeDiscount) << "80"
                                           << "80折"
                                           << "7.9900"
                                           << "7.9920";
    // 0.25 × 0.85 = 0.2125, which rounds to 0.21 as the price while the amount keeps 0.2125.
    QTest::newRow("price 0.25 at 85折: half to even") << "6903" << 1 << int(PosSale::Change::Price) << "0.25"
                                                      << "85折"
                                                      << "0.2100"
                                                      << "0.2125";
    QTest::newRow("price 9.99 at 85折 three times") << "6903" << 3 << int(PosSale::Change::Price) << "9.99"
                                                    << "85折"
                                                    << "8.4900"
                                                    << "25.4745";
    // A typed 75 is the percent paid, so the discount becomes 0.25 and 10 × 0.75 = 7.5.
    QTest::newRow("line discount 75 on 10") << "6901" << 1 << int(PosSale::Change::LineDiscount) << "75"
                                            << "75折"
                                            << "7.5000"
                                            << "7.5000";
    // Setting the quantity to 4 leaves the unit price alone and multiplies it: 4 × 8.5 = 34.
    QTest::newRow("quantity 4 at 85折") << "6903" << 1 << int(PosSale::Change::Quantity) << "4"
                                        << "85折"
                                        << "8.5000"
                                        << "34.0000";
}

void tst_PosSale::pricing()
{
    QFETCH(QString, barcode);
    QFETCH(int, scans);
    QFETCH(int, change);
    QFETCH(QString, typed);
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    // The tester checks the model's row and index consistency on every signal the scans and the
    // change emit, and reports any breach as a test failure.
    QAbstractItemModelTester tester(&sale, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(sale.open());
    for (int i = 0; i < scans; ++i)
        sale.scanBarcode(barcode);
    // A change column of -1 skips the edit, so that row checks only what scanning alone produces.
    if (change >= 0)
        QVERIFY(sale.apply(PosSale::Change(change), 0, typed));
    QCOMPARE(sale.lineCount(), 1);
    QTEST(sale.data(sale.index(0, PosSale::DiscountColumn)).toString(), "discountText");
    QTEST(sale.line(0).discounted.toString(4), "discounted");
    QTEST(sale.line(0).amount.toString(4), "amount");
    // None of the pricing rows may raise a dialog.
    QCOMPARE(shop.dialogs.shown, QStringList());
}

// Covers both rounding helpers at their half-way points. wholeHalfEven rounds 12.5 down to the
// even 12 and 13.5 up to 14, and anything past the half, as in 12.51, rounds up to 13. Halving
// 12.51 gives 6.255, which rounds to cents as 6.26. Halving 0.25 gives 0.125, which rounds to
// 0.12.
void tst_PosSale::roundOff_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("halfCents");   // amount × 0.5 to cents, half to even

    QTest::newRow("12.5") << "12.5"
                          << "12"
                          << "6.25";
    QTest::newRow("13.5") << "13.5"
                          << "14"
                          << "6.75";
    QTest::newRow("12.51") << "12.51"
                           << "13"
                           << "6.26";
    QTest::newRow("0.25") << "0.25"
                          << "0"
                          << "0.12";
    QTest::newRow("0.75") << "0.75"
                          << "1"
                          << "0.38";
    // The negative case rounds to the even neighbour too: -2.5 gives -2, and halving it gives
    // exactly -1.25.
    QTest::newRow("-2.5") << "-2.5"
                          << "-2"
                          << "-1.25";
}

void tst_PosSale::roundOff()
{
    QFETCH(QString, amount);
    const Money a = money(amount.toLatin1().constData());
    QTEST(PosPricing::plainText(PosPricing::wholeHalfEven(a)), "whole");
    // discountForPercentPaid(50) gives a discount of one half. discountedPrice takes the number of
    // decimals, here 2, and returns an optional that this test dereferences without a check.
    QTEST(PosPricing::discountedPrice(a, PosPricing::discountForPercentPaid(50), 2)->toString(2), "halfCents");
}

void tst_PosSale::scan_sameBarcodeRaisesOneLine()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    // The first scan of a barcode adds a line. Later scans of the same barcode report Raised and
    // raise that line's quantity instead of adding another.
    QCOMPARE(sale.scanBarcode(QStringLiteral("6901")), PosSale::ScanResult::Added);
    QCOMPARE(sale.scanBarcode(QStringLiteral("6901")), PosSale::ScanResult::Raised);
    int row = -1;
    // Surrounding spaces are trimmed before lookup, and the optional row pointer receives the
    // index of the line that was raised.
    QCOMPARE(sale.scanBarcode(QStringLiteral(" 6901 "), &row), PosSale::ScanResult::Raised);
    QCOMPARE(row, 0);
    QCOMPARE(sale.lineCount(), 1);
    QCOMPARE(sale.line(0).quantity, 3);
    // Three scans at a list price of 10 total 30.
    QCOMPARE(sale.total(), money("30"));
    // The goods' own code found from the list in another case is the same line.
    QCOMPARE(sale.addGoods(QStringLiteral("cp1")), PosSale::ScanResult::Raised);
    QCOMPARE(sale.line(0).quantity, 4);
    // The line copies name, unit, pinyin, average cost and commission from the goods record at the
    // time it is added; the checkout test later expects the cost and commission on the stored
    // rows.
    const PosLine &l = sale.line(0);
    QCOMPARE(l.name, QStringLiteral("货品CP1"));
    QCOMPARE(l.unit, QStringLiteral("支"));
    QCOMPARE(l.pinyin, QStringLiteral("hpCP1"));
    QCOMPARE(l.averageCost, money("1.25"));
    QCOMPARE(l.posCommission, money("0.05"));
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PosSale::scan_unknownAndEmptyBarcode()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    // An unknown barcode adds nothing and shows the not-found message once.
    QCOMPARE(sale.scanBarcode(QStringLiteral("404")), PosSale::ScanResult::NotFound);
    // Goods without a barcode hold "": a blank scan must not find them.
    QCOMPARE(sale.scanBarcode(QStringLiteral("  ")), PosSale::ScanResult::NotFound);
    QCOMPARE(sale.lineCount(), 0);
    QCOMPARE(shop.dialogs.texts_shown(),
             (QStringList{QStringLiteral("没有找到相应的货品!"), QStringLiteral("没有找到相应的货品!")}));
}

// Goods added by code with no barcode still merge by code: CP5 added twice is one line of quantity
// 2, while CP4 stays a separate line in the order it was added.
void tst_PosSale::addGoods_withoutBarcodeKeptApart()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    QCOMPARE(sale.addGoods(QStringLiteral("CP4")), PosSale::ScanResult::Added);
    QCOMPARE(sale.addGoods(QStringLiteral("CP5")), PosSale::ScanResult::Added);
    QCOMPARE(sale.addGoods(QStringLiteral("CP5")), PosSale::ScanResult::Raised);
    QCOMPARE(sale.lineCount(), 2);
    QCOMPARE(sale.line(0).code, QStringLiteral("CP4"));
    QCOMPARE(sale.line(1).code, QStringLiteral("CP5"));
    QCOMPARE(sale.line(1).quantity, 2);
    // The charged amount is 8, matching 1 × 2 + 2 × 3 from the stored rows. Each stored row reads
    // as code, quantity, unit price, amount and the charged total.
    QVERIFY(sale.checkout(money("8"), QStringLiteral("8"), QStringLiteral("0")));
    QCOMPARE(shop.rows(), (QStringList{QStringLiteral("CP4 1 2 2 8"), QStringLiteral("CP5 2 3 6 8")}));
    // Stock falls by the quantity sold on each goods item: CP4 by 1 and CP5 by 2.
    QCOMPARE(shop.stock(QStringLiteral("CP4")), 4.0);
    QCOMPARE(shop.stock(QStringLiteral("CP5")), 3.0);
}

void tst_PosSale::change_refused_data()
{
    // Each row pairs a change kind with a typed text that must be refused, and gives the single
    // message expected.
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const int qty = int(PosSale::Change::Quantity);
    const int price = int(PosSale::Change::Price);
    const int discount = int(PosSale::Change::LineDiscount);
    const int whole = int(PosSale::Change::WholeDiscount);
    QTest::newRow("quantity 0") << qty << "0"
                                << "数量不能为0！";
    QTest::newRow("quantity 1.5") << qty << "1.5"
                                  << "'1.5' is not a valid integer value";
    QTest::newRow("quantity abc") << qty << "abc"
                                  << "'abc' is not a valid integer value";
    // The expected text comes from Money itself, so the test follows whatever limit the quantity
    // rule sets.
    QTest::newRow("quantity huge") << qty << "99999999" << Money::tooLargeText(Money::TypedRule::quantity(0, true));
    QTest::newRow("price 0") << price << "0"
                             << "单价必须大于0！";
    // A minus sign or an exponent is refused at parsing, before the price range check runs.
    QTest::newRow("price -1") << price << "-1"
                              << "'-1' is not a valid floating point value";
    QTest::newRow("price 1e3") << price << "1e3"
                               << "'1e3' is not a valid floating point value";
    // Line and whole-sale discounts accept only integers from 2 to 99; 0, 1, 150 and 100 all get
    // the same range message.
    QTest::newRow("discount 0") << discount << "0"
                                << "折扣必须是2到99之间的整数！";
    QTest::newRow("discount 1") << discount << "1"
                                << "折扣必须是2到99之间的整数！";
    QTest::newRow("discount 150") << discount << "150"
                                  << "折扣必须是2到99之间的整数！";
    QTest::newRow("discount -20") << discount << "-20"
                                  << "'-20' is not a valid integer value";
    QTest::newRow("discount abc") << discount << "abc"
                                  << "'abc' is not a valid integer value";
    QTest::newRow("whole-sale 100") << whole << "100"
                                    << "折扣必须是2到99之间的整数！";
}

// accepts and apply must both refuse. The line's visible state must stay exactly as it was, and
// across both calls only the one expected message may appear.
void tst_PosSale::change_refused()
{
    QFETCH(int, change);
    QFETCH(QString, typed);
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6903"));
    const QString before = state(sale.line(0));
    QVERIFY(!sale.accepts(PosSale::Change(change), typed));
    QVERIFY(!sale.apply(PosSale::Change(change), 0, typed));
    QCOMPARE(state(sale.line(0)), before);
    QTEST(shop.dialogs.texts_shown().join(QLatin1Char('|')), "message");
}

// A stored discount of 0.2 means 80 percent paid, so the default text for a line discount is 80.
// Applying that default leaves the line's state unchanged.
void tst_PosSale::lineDiscount_defaultIsPercentPaid()
{
    PosShop shop;
    // The fixture's data is changed before the sale opens, so the scan picks up the new discount.
    shop.exec(QStringLiteral("update spinfo set Discount=0.2 where bianhao='CP1'"));
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6902"));
    const QString before = state(sale.line(0));
    const QString typed = sale.defaultText(PosSale::Change::LineDiscount, 0);
    QCOMPARE(typed, QStringLiteral("80"));
    QVERIFY(sale.apply(PosSale::Change::LineDiscount, 0, typed));
    // The rounding to cents may apply; the discount and amount stay.
    QCOMPARE(state(sale.line(0)), before);
    // No discount: 100, which the test refuses; the whole-sale prompt starts at 0.
    QCOMPARE(sale.defaultText(PosSale::Change::LineDiscount, 1), QStringLiteral("100"));
    QVERIFY(!sale.accepts(PosSale::Change::LineDiscount, QStringLiteral("100")));
    // The whole-sale default starts at 0, unlike the line default of 100; both fall outside the
    // accepted range of 2 to 99.
    QCOMPARE(sale.defaultText(PosSale::Change::WholeDiscount, 1), QStringLiteral("0"));
    QCOMPARE(sale.defaultText(PosSale::Change::Quantity, 1), QStringLiteral("1"));
    QCOMPARE(sale.defaultText(PosSale::Change::Price, 1), QStringLiteral("9.99"));
    // A stored discount of 150 % is no discount, not a negative price.
    shop.exec(QStringLiteral("update spinfo set Discount=1.5 where bianhao='CP5'"));
    // A stored discount above 1 is treated as no discount, so CP5 keeps its list price of 3 rather
    // than getting a negative price.
    sale.addGoods(QStringLiteral("CP5"));
    QCOMPARE(state(sale.line(2)), QStringLiteral("3.0000/0.0000/3.0000/1/3.0000"));
}

void tst_PosSale::wholeDiscount_everyLine()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    // With no lines, a whole-sale discount returns false. The row argument -1 marks the change as
    // applying to the whole sale.
    QVERIFY(!sale.apply(PosSale::Change::WholeDiscount, -1, QStringLiteral("80")));   // no lines: nothing
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6903"));
    // A whole-sale 90 replaces each line's discount with 0.1, including CP3's own 0.15, so both
    // lines become 9 and the total is 18.
    QVERIFY(sale.apply(PosSale::Change::WholeDiscount, -1, QStringLiteral("90")));
    QCOMPARE(state(sale.line(0)), QStringLiteral("10.0000/0.1000/9.0000/1/9.0000"));
    QCOMPARE(state(sale.line(1)), QStringLiteral("10.0000/0.1000/9.0000/1/9.0000"));
    QCOMPARE(sale.total(), money("18"));
    QCOMPARE(shop.dialogs.shown, QStringList());
}

// Switching to return mode or learning mode empties the lines. The mode text combines the learning
// and return flags, and setNormalMode clears both.
void tst_PosSale::modes_emptyLinesAndName()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    QCOMPARE(sale.modeText(), QStringLiteral("正常"));
    sale.scanBarcode(QStringLiteral("6901"));
    sale.setReturnMode();
    QCOMPARE(sale.lineCount(), 0);
    QCOMPARE(sale.modeText(), QStringLiteral("正常 +  退货"));
    sale.scanBarcode(QStringLiteral("6901"));
    sale.setLearningMode();
    QCOMPARE(sale.lineCount(), 0);
    QCOMPARE(sale.modeText(), QStringLiteral("练习 +  退货"));
    sale.setNormalMode();
    QCOMPARE(sale.modeText(), QStringLiteral("正常"));
    QVERIFY(!sale.returnMode());
    QVERIFY(!sale.learningMode());
}

void tst_PosSale::checkout_storesWholeSale()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    // A freshly opened sale takes group 1 and shows the first sale number. Both are read before
    // any checkout.
    QCOMPARE(sale.groupName(), QStringLiteral("第1组"));
    QCOMPARE(sale.shownNumber(), QStringLiteral("SF261213000001"));
    QList<CompletedSale> receipts;
    // The after-sale callback receives each completed sale; the test collects them to check that
    // the callback fires once with the stored number.
    sale.setAfterSale([&](const CompletedSale &s) { receipts << s; });
    sale.scanBarcode(QStringLiteral("6903"));
    sale.scanBarcode(QStringLiteral("6903"));
    sale.scanBarcode(QStringLiteral("6902"));
    // The line discount 80 on CP2 gives 9.99 × 0.8 = 7.992. Added to 2 × 8.5 = 17, the total is
    // 24.992.
    QVERIFY(sale.apply(PosSale::Change::LineDiscount, 1, QStringLiteral("80")));
    QCOMPARE(sale.total(), money("24.992"));

    // Checkout takes the charged money, the paid text and the change text. Here 24 is charged
    // against a total of 24.992, and that 24 is written on every stored row.
    const std::optional<CompletedSale> done = sale.checkout(money("24"), QStringLiteral("50"), QStringLiteral("26"));
    QVERIFY(done);
    QCOMPARE(done->number, QStringLiteral("SF261213000001"));
    QCOMPARE(receipts.size(), 1);
    QCOMPARE(receipts.at(0).number, done->number);
    QCOMPARE(receipts.at(0).lines.size(), 2);
    QCOMPARE(sale.lineCount(), 0);
    // After a stored sale the lines are cleared and the shown number moves to the next one.
    QCOMPARE(sale.shownNumber(), QStringLiteral("SF261213000002"));
    // Discounted unit price, list-based amount, the amount charged on every row.
    QCOMPARE(shop.rows(), (QStringList{QStringLiteral("CP3 2 8.5 17 24"), QStringLiteral("CP2 1 7.99 7.992 24")}));
    // Both rows carry the same sale number, customer, staff member, remark, group, cost and
    // commission, so the count must be exactly 2.
    QCOMPARE(shop.count(QStringLiteral("xf"),
                        QStringLiteral("luishuihao='SF261213000001' and riqi='2026-12-13' and kehubianhao='KH000001'"
                                       " and zhiyuanbianhao='ZY000003' and beizhu='pos结算' and posGroupID=1"
                                       " and AvgPrice=1.25 and posDiscount=0.05 and weixiufei=0")),
             2);
    QCOMPARE(shop.stock(QStringLiteral("CP3")), 3.0);
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 4.0);
    // Checkout marks the group used with the sale's day, which the group test relies on when it
    // picks a free group.
    QCOMPARE(shop.value(QStringLiteral("select IsUsed||' '||InsDate from PosCustomer where ID=1")).toString(),
             QStringLiteral("-1 2026-12-13"));
    QCOMPARE(shop.dialogs.shown, QStringList());
    // No transaction may stay open after checkout.
    QCOMPARE(shop.dm->transactionDepth(), 0);
}

void tst_PosSale::checkout_returnModeRefundsAndRaisesStock()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    // In return mode each scan lowers the quantity, so two scans of 6901 give -2.
    sale.setReturnMode();
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6903"));
    QCOMPARE(sale.line(0).quantity, -2);
    // A positive quantity is refused in return mode, with a message.
    QVERIFY(!sale.apply(PosSale::Change::Quantity, 0, QStringLiteral("2")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("退货模式时数量必须是负数!")});
    QVERIFY(sale.apply(PosSale::Change::Quantity, 1, QStringLiteral("-1")));
    // -2 × 10 plus -1 × 8.5 gives -28.5, and a negative total marks the sale as a refund.
    QCOMPARE(sale.total(), money("-28.5"));
    QVERIFY(sale.isRefund());
    QVERIFY(sale.checkout(money("28.5"), QStringLiteral("28.5"), QStringLiteral("0")));
    QCOMPARE(shop.rows(), (QStringList{QStringLiteral("CP1 -2 10 -20 28.5"), QStringLiteral("CP3 -1 8.5 -8.5 28.5")}));
    // Returned goods add to stock: CP1 rises by 2 and CP3 by 1.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 12.0);
    QCOMPARE(shop.stock(QStringLiteral("CP3")), 6.0);
}

void tst_PosSale::checkout_learningModeWritesNothing()
{
    PosShop shop;
    // A document already holding the shown number keeps what it has.
    shop.exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, bdss) values ('SF261213000001', 'CP9', 3)"));
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    const QString path = shop.dm->databasePath();
    // Hashing the database and its write-ahead log before checkout lets the test prove that
    // learning mode touches neither file.
    const QByteArray main = fileHash(path);
    const QByteArray wal = fileHash(path + QStringLiteral("-wal"));
    int receipts = 0;
    sale.setAfterSale([&](const CompletedSale &s) {
        ++receipts;
        QVERIFY(s.learning);
        // A learning receipt has no sale number.
        QVERIFY(s.number.isEmpty());
    });
    sale.setLearningMode();
    sale.scanBarcode(QStringLiteral("6901"));
    const std::optional<CompletedSale> done = sale.checkout(money("10"), QStringLiteral("10"), QStringLiteral("0"));
    QVERIFY(done);
    QCOMPARE(receipts, 1);
    QCOMPARE(sale.lineCount(), 0);
    QCOMPARE(fileHash(path), main);
    QCOMPARE(fileHash(path + QStringLiteral("-wal")), wal);
    QCOMPARE(shop.rows(), QStringList{QStringLiteral("CP9 0 0 0 3")});
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    // Learning mode neither lowers stock nor marks a group as used.
    QCOMPARE(shop.count(QStringLiteral("PosCustomer"), QStringLiteral("IsUsed <> 0")), 0);
}

void tst_PosSale::checkout_failureLeavesLinesAndRetrySavesOnce()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6903"));
    QVERIFY(sale.apply(PosSale::Change::WholeDiscount, -1, QStringLiteral("90")));
    QStringList before;
    for (const PosLine &l : sale.lines())
        before << state(l);
    // The second row's insert fails after the first went in.
    shop.exec(QStringLiteral("create trigger fail_cp3 before insert on xf when new.chanpinbianhao = 'CP3'"
                             " begin select raise(abort, 'disk full'); end"));
    int receipts = 0;
    sale.setAfterSale([&](const CompletedSale &) { ++receipts; });
    // 17.55 is charged against the total of 18 after the whole-sale 90.
    QVERIFY(!sale.checkout(money("17.55"), QStringLiteral("20"), QStringLiteral("2.45")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("发生错误: disk full")});
    QStringList after;
    for (const PosLine &l : sale.lines())
        after << state(l);
    // After the failed checkout the lines and their prices stay as they were, so the cashier can
    // retry.
    QCOMPARE(after, before);
    QCOMPARE(receipts, 0);
    // Nothing from the failed attempt remains: no rows, no stock change, no used group, no open
    // transaction and no callback.
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.count(QStringLiteral("PosCustomer"), QStringLiteral("IsUsed <> 0")), 0);
    QCOMPARE(shop.dm->transactionDepth(), 0);

    shop.exec(QStringLiteral("drop trigger fail_cp3"));
    // The retry stores both rows under one sale number and fires the callback exactly once.
    QVERIFY(sale.checkout(money("17.55"), QStringLiteral("20"), QStringLiteral("2.45")));
    QCOMPARE(receipts, 1);
    QCOMPARE(shop.rows(), (QStringList{QStringLiteral("CP1 1 9 9 17.55"), QStringLiteral("CP3 1 9 9 17.55")}));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 9.0);
    QCOMPARE(shop.value(QStringLiteral("select count(distinct luishuihao) from xf")).toInt(), 1);
}

void tst_PosSale::checkout_goodsDeletedSinceScan()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6901"));
    sale.scanBarcode(QStringLiteral("6902"));
    // Deleting the goods record between scanning and checkout makes the checkout fail with a
    // message naming the code. Nothing is written and both lines stay.
    shop.exec(QStringLiteral("delete from spinfo where bianhao='CP2'"));
    QVERIFY(!sale.checkout(money("19.99"), QStringLiteral("20"), QStringLiteral("0.01")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("发生错误: 产品 CP2 已不存在")});
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(sale.lineCount(), 2);
}

void tst_PosSale::checkout_nextSaleLeavesEarlierOne()
{
    PosShop shop;
    PosSale sale(*shop.dm, shop.dialogs);
    QVERIFY(sale.open());
    sale.scanBarcode(QStringLiteral("6901"));
    QVERIFY(sale.checkout(money("10"), QStringLiteral("10"), QStringLiteral("0")));
    sale.scanBarcode(QStringLiteral("6901"));
    // deleteLine and clearLines discard lines without storing them, so the second sale holds only
    // CP3 and takes the next number.
    sale.deleteLine(0);
    sale.scanBarcode(QStringLiteral("6902"));
    sale.clearLines();
    sale.scanBarcode(QStringLiteral("6903"));
    QVERIFY(sale.checkout(money("8.5"), QStringLiteral("10"), QStringLiteral("1.5")));
    QCOMPARE(shop.rows(QStringLiteral("luishuihao='SF261213000001'")), QStringList{QStringLiteral("CP1 1 10 10 10")});
    QCOMPARE(shop.rows(QStringLiteral("luishuihao='SF261213000002'")),
             QStringList{QStringLiteral("CP3 1 8.5 8.5 8.5")});
    // A line scanned down to nothing is not stored.
    sale.scanBarcode(QStringLiteral("6901"));
    // A quantity of -1 followed by another scan leaves the line at 0, so the sale has no sellable
    // lines.
    QVERIFY(sale.apply(PosSale::Change::Quantity, 0, QStringLiteral("-1")));
    sale.scanBarcode(QStringLiteral("6901"));
    QVERIFY(!sale.hasSellableLines());
    // A checkout with no sellable lines returns nothing, shows no dialog and stores no row.
    QVERIFY(!sale.checkout(Money(), QStringLiteral("0"), QStringLiteral("0")));
    QCOMPARE(shop.count(QStringLiteral("xf")), 2);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PosSale::groups_createdOnceFreedNextDay()
{
    PosShop shop;
    {
        // Two tills opening together on one new file.
        const QString path = shop.dm->databasePath();
        bool ok[2] = {false, false};
        // Each till opens its own data module and connection on the shared file, set to the
        // fixture's day, and succeeds only if open() returns true and no dialog was shown.
        auto till = [&](int i) {
            ScriptedDialogs dialogs;
            TDM_frm dm(shop.home(), dialogs);
            dm.connectTo(path);
            dm.setToday(PosShop::day());
            PosSale s(dm, dialogs);
            ok[i] = s.open() && dialogs.shown.isEmpty();
        };
        std::thread a(till, 0);
        std::thread b(till, 1);
        a.join();
        b.join();
        QVERIFY(ok[0] && ok[1]);
    }
    // Opening together must still create the group table only once: 101 rows with IDs 1 to 101 and
    // no duplicates.
    QCOMPARE(shop.count(QStringLiteral("PosCustomer")), 101);
    QCOMPARE(
        shop.value(QStringLiteral("select count(distinct ID)||' '||min(ID)||' '||max(ID) from PosCustomer")).toString(),
        QStringLiteral("101 1 101"));
    QCOMPARE(shop.value(QStringLiteral("select Name from PosCustomer where ID=101")).toString(),
             QStringLiteral("第101组"));

    // Used yesterday: free again; used today: taken.
    shop.exec(QStringLiteral("update PosCustomer set IsUsed=-1, InsDate='2026-12-12' where ID<=3"));
    shop.exec(QStringLiteral("update PosCustomer set IsUsed=-1, InsDate='2026-12-13' where ID=1"));
    {
        PosSale s(*shop.dm, shop.dialogs);
        QVERIFY(s.open());
        QCOMPARE(s.groupId(), 2);
        QCOMPARE(s.groupName(), QStringLiteral("第2组"));
    }
    // All used today: the first one.
    shop.exec(QStringLiteral("update PosCustomer set IsUsed=-1, InsDate='2026-12-13'"));
    PosSale s(*shop.dm, shop.dialogs);
    QVERIFY(s.open());
    QCOMPARE(s.groupId(), 1);
    QCOMPARE(shop.count(QStringLiteral("PosCustomer")), 101);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_PosSale::twoTills_distinctNumbers()
{
    PosShop shop;
    const QString path = shop.dm->databasePath();
    constexpr int perTill = 10;
    QStringList numbers[2];
    QStringList failures[2];
    // Each till runs up to ten sales of one CP1 and stops at the first failed checkout, recording
    // the numbers it stored and every dialog it showed.
    auto till = [&](int i) {
        ScriptedDialogs dialogs;
        TDM_frm dm(shop.home(), dialogs);
        dm.connectTo(path);
        dm.setToday(PosShop::day());
        // The staff code comes from the fixture.
        dm.CurrentUserCode = PosShop::staff();
        PosSale sale(dm, dialogs);
        if (!sale.open())
            return;
        for (int n = 0; n < perTill; ++n) {
            sale.scanBarcode(QStringLiteral("6901"));
            // A null change text is passed here, and the checkout is still expected to succeed.
            const std::optional<CompletedSale> done = sale.checkout(money("10"), QStringLiteral("10"), QString());
            if (!done)
                break;
            numbers[i] << done->number;
        }
        failures[i] = dialogs.shown;
    };
    std::thread a(till, 0);
    std::thread b(till, 1);
    a.join();
    b.join();
    QCOMPARE(failures[0], QStringList());
    QCOMPARE(failures[1], QStringList());
    // All twenty sales must succeed with twenty distinct numbers and one row each, so the two
    // tills never hand out the same number.
    QCOMPARE(numbers[0].size() + numbers[1].size(), 2 * perTill);
    QCOMPARE(shop.value(QStringLiteral("select count(distinct luishuihao) from xf")).toInt(), 2 * perTill);
    QCOMPARE(shop.count(QStringLiteral("xf")), 2 * perTill);
    // Twenty units of CP1 leave its stock of 10 at -10; the test expects checkout to let stock go
    // below zero.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0 - 2 * perTill);
}

// Runs the test object under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_PosSale)
#include "tst_possale.moc"
