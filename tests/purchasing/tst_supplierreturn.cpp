/*
 * Tests the supplier return document in a shop pinned to 15 March 2008. The shop has one counted
 * goods with stock 10 and average cost 2.5, and one goods marked 不计库存产品. A return first reserves a
 * number, which writes a placeholder inout row. Choosing goods and saving fill that row in and
 * lower the stock, while release, or the document going out of scope, removes an unsaved
 * placeholder. The helpers read stock and inout rows straight from the tables, so each test checks
 * exactly what was written and which dialogs were shown.
 */
#include "TestShop.h"
#include "purchasing/StockInDocument.h"
#include "purchasing/SupplierReturn.h"

#include <QtTest>

namespace {

const QDate kToday(2008, 3, 15);

// CP000002 is marked 不计库存产品 so that choosingGoods can see it refused by barcode and by code.
struct Shop : TestShop
{
    Shop()
    {
        dm->setToday(kToday);
        addGoods("CP000001", "铅笔", 10, 2.5, "6901");
        exec("update spinfo set xinghao = 'HB', guige = '12支', miaoshu = '木杆' where bianhao = 'CP000001'");
        addGoods("CP000002", "包装服务", 0, 0, "6902");
        exec("update spinfo set cptype = '不计库存产品' where bianhao = 'CP000002'");
    }
    // Reads stock from spinfo rather than from a document, defaulting to CP000001, so checks see
    // the saved value.
    double stock(const QString &code = "CP000001") const
    {
        return value("select kucun from spinfo where bianhao = :b", {{"b", code}}).toDouble();
    }
    // Every InOut row as "number|goods|quantity|price|date|kind".
    QStringList rows() const
    {
        // Ordering by ID keeps rows in insertion order, so the placeholder and later rows compare
        // in a fixed sequence.
        QSqlQuery q = dm->OpenQuery("select liushuihao, cpbh, shuliang, jtjg, riqi, leibei from inout order by ID");
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i)
                cells << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
            out << cells.join('|');
        }
        return out;
    }
};

}

class TestSupplierReturn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cancelledReturnLeavesNoRow();
    void savedReturnCompletesItsRow();
    void numbersPerDayApartFromPurchases();
    void stockLoweredFromItsCurrentLevel();
    void returnBeyondStockGoesNegative();
    void quantityAndPriceChecks_data();
    void quantityAndPriceChecks();
    void choosingGoods();
    void lostReservationTakesNextNumber();
    void failedSaveWritesNothing();
};

void TestSupplierReturn::cancelledReturnLeavesNoRow()
{
    Shop shop;
    {
        SupplierReturn ret(*shop.dm, shop.dialogs);
        QVERIFY(ret.reserve());
        // The number is GSTH, the day as yymmdd and a six-digit serial, so the first return of 15
        // March 2008 is GSTH080315000001.
        QCOMPARE(ret.number(), "GSTH080315000001");
        // The placeholder holds 产品编号 where the goods code goes and nulls in every other field.
        QCOMPARE(shop.rows(), QStringList{"GSTH080315000001|产品编号|NULL|NULL|NULL|NULL"});
        QVERIFY(ret.chooseByBarcode("6901"));
        // Releasing after only choosing goods still deletes the placeholder, and nothing touches
        // the stock.
        ret.release();
        QCOMPARE(shop.count("inout"), 0);
    }
    {
        // Going out of scope releases as well.
        SupplierReturn ret(*shop.dm, shop.dialogs);
        QVERIFY(ret.reserve());
    }
    QCOMPARE(shop.count("inout"), 0);
    QCOMPARE(shop.stock(), 10.0);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void TestSupplierReturn::savedReturnCompletesItsRow()
{
    Shop shop;
    {
        SupplierReturn ret(*shop.dm, shop.dialogs);
        QVERIFY(ret.reserve());
        // The barcode is accepted with surrounding spaces.
        QVERIFY(ret.chooseByBarcode(" 6901 "));
        QCOMPARE(ret.goodsCode(), "CP000001");
        QCOMPARE((QStringList{ret.name(), ret.model(), ret.specification(), ret.description(), ret.barcode()}),
                 (QStringList{"铅笔", "HB", "12支", "木杆", "6901"}));
        QCOMPARE(ret.stockText(), "10");
        // The given date is written, not today, and the quantity text is trimmed; stock goes 10 -
        // 4 = 6.
        QVERIFY(ret.save(QDate(2008, 3, 2), " 4 ", "3.75"));
        ret.release();
    }
    QCOMPARE(shop.rows(), QStringList{"GSTH080315000001|CP000001|4|3.75|2008-03-02|退货"});
    QCOMPARE(shop.stock(), 6.0);
    // The return price does not move the average cost.
    QCOMPARE(shop.value("select AvgPrice from spinfo where bianhao = 'CP000001'").toDouble(), 2.5);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"本次退货成功！"});
}

void TestSupplierReturn::numbersPerDayApartFromPurchases()
{
    Shop shop;
    // A return numbered on the 14th does not raise the serial for the 15th.
    shop.exec("insert into inout (liushuihao, cpbh, shuliang) values ('GSTH080314000009', 'CP000001', 1)");
    const auto returnOne = [&shop] {
        SupplierReturn ret(*shop.dm, shop.dialogs);
        if (!ret.reserve() || !ret.chooseByBarcode("6901") || !ret.save(kToday, "1", "1"))
            return QString();
        return ret.number();
    };
    QCOMPARE(returnOne(), "GSTH080315000001");
    // A purchase saved between two returns is numbered GSJH080315000001 and leaves the return
    // serial at 2.
    StockInDocument purchase(*shop.dm, shop.dialogs);
    QCOMPARE(purchase.addGoods("CP000001"), 0);
    QVERIFY(purchase.save(kToday));
    QCOMPARE(purchase.number(), "GSJH080315000001");
    QCOMPARE(returnOne(), "GSTH080315000002");
    // Two screens open at once hold different numbers.
    SupplierReturn first(*shop.dm, shop.dialogs), second(*shop.dm, shop.dialogs);
    // Each reserve sees the other's placeholder, so the two open documents hold serials 3 and 4.
    QVERIFY(first.reserve() && second.reserve());
    QCOMPARE(first.number(), "GSTH080315000003");
    QCOMPARE(second.number(), "GSTH080315000004");
}

void TestSupplierReturn::stockLoweredFromItsCurrentLevel()
{
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    QVERIFY(ret.reserve());
    QVERIFY(ret.chooseByBarcode("6901"));
    // The document read 10 when the goods was chosen.
    QCOMPARE(ret.stock(), 10.0);
    // A purchase saved while the return screen shows the old stock.
    StockInDocument purchase(*shop.dm, shop.dialogs);
    const int line = purchase.addGoods("CP000001");
    QVERIFY(purchase.setQuantity(line, "5"));
    QVERIFY(purchase.save(kToday));
    QCOMPARE(shop.stock(), 15.0);
    // Save subtracts from the stock in the table, 15 - 3 = 12, not from the 10 the document read.
    QVERIFY(ret.save(kToday, "3", "2"));
    QCOMPARE(shop.stock(), 12.0);
}

void TestSupplierReturn::returnBeyondStockGoesNegative()
{
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    QVERIFY(ret.reserve());
    QVERIFY(ret.chooseGoods("CP000001"));
    // Stock is not checked: 10 - 12.5 = -2.5, and a zero price is accepted.
    QVERIFY(ret.save(kToday, "12.5", "0"));
    QCOMPARE(shop.stock(), -2.5);
}

// Each row gives one rejected input and the one message expected. Zero in any spelling asks for a
// quantity. Empty, malformed or negative text is quoted back trimmed, so " " becomes “”. Limits
// are 1,000,000 and four decimals for a quantity and 99,999,999.9999 for a price.
void TestSupplierReturn::quantityAndPriceChecks_data()
{
    QTest::addColumn<bool>("chooseGoods");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::newRow("no goods") << false << "1"
                              << "1"
                              << "请选择要进货的产品！";
    QTest::newRow("zero") << true << "0"
                          << "1"
                          << "请输入退货的数量！";
    QTest::newRow("zero with decimals") << true << " 0.0 "
                                        << "1"
                                        << "请输入退货的数量！";
    QTest::newRow("zeros") << true << "000"
                           << "1"
                           << "请输入退货的数量！";
    QTest::newRow("empty quantity") << true << ""
                                    << "1"
                                    << "数量“”不是有效的数值，请重新输入。";
    QTest::newRow("two points") << true << "1.2.3"
                                << "1"
                                << "数量“1.2.3”不是有效的数值，请重新输入。";
    QTest::newRow("negative quantity") << true << "-2"
                                       << "1"
                                       << "数量“-2”不是有效的数值，请重新输入。";
    QTest::newRow("empty price") << true << "2"
                                 << " "
                                 << "退货价“”不是有效的数值，请重新输入。";
    QTest::newRow("letters for a price") << true << "2"
                                         << "1O"
                                         << "退货价“1O”不是有效的数值，请重新输入。";
    QTest::newRow("decimal comma for a price") << true << "2"
                                               << "1,5"
                                               << "退货价“1,5”不是有效的数值，请重新输入。";
    QTest::newRow("absurd quantity") << true << "1000001"
                                     << "1"
                                     << "数值太大，不能超过 1,000,000。";
    QTest::newRow("five decimals of a quantity") << true << "1.00001"
                                                 << "1"
                                                 << "小数不能超过 4 位。";
    QTest::newRow("twelve-digit price") << true << "2"
                                        << "999999999999"
                                        << "数值太大，不能超过 99,999,999.9999。";
}

void TestSupplierReturn::quantityAndPriceChecks()
{
    QFETCH(bool, chooseGoods);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, message);
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    QVERIFY(ret.reserve());
    if (chooseGoods)
        QVERIFY(ret.chooseGoods("CP000001"));
    // A rejected save keeps the placeholder exactly as reserved and the stock at 10.
    QVERIFY(!ret.save(kToday, quantity, price));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QVERIFY(!ret.isSaved());
    QCOMPARE(shop.rows(), QStringList{"GSTH080315000001|产品编号|NULL|NULL|NULL|NULL"});
    QCOMPARE(shop.stock(), 10.0);
}

void TestSupplierReturn::choosingGoods()
{
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    // Before any choice the goods code reads 产品编号, the same text the placeholder row holds.
    QCOMPARE(ret.goodsCode(), "产品编号");
    const QString notFound = "对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。";
    QVERIFY(!ret.chooseByBarcode("6902"));   // stock not counted
    QVERIFY(!ret.chooseByBarcode("0000"));
    QVERIFY(!ret.chooseByBarcode(""));
    // By code, an uncounted goods gets its own message, distinct from the one for an unknown code.
    QVERIFY(!ret.chooseGoods("CP000002"));
    QVERIFY(!ret.chooseGoods("CP000404"));
    QCOMPARE(shop.dialogs.texts_shown(),
             (QStringList{notFound, notFound, notFound, "“不计库存产品，公司不需要退货，请重新选择。”",
                          "没有编号为“CP000404”的产品，请重新选择。"}));
    QVERIFY(!ret.hasGoods());
    // The stock screen's goods is taken over as it is.
    QVERIFY(ret.takeOverGoods("CP000002"));
    QCOMPARE(ret.goodsCode(), "CP000002");
    // The queued text is what the typed-code prompt returns; lowercase cp000001 still finds
    // CP000001.
    shop.dialogs.texts.enqueue(QString("cp000001"));
    QVERIFY(ret.chooseGoodsByTypedCode());
    QCOMPARE(ret.goodsCode(), "CP000001");
    QCOMPARE(ret.barcode(), "6901");
    QCOMPARE(ret.stockText(), "10");
}

void TestSupplierReturn::lostReservationTakesNextNumber()
{
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    QVERIFY(ret.reserve());
    QVERIFY(ret.chooseGoods("CP000001"));
    // The placeholder is removed and a finished return takes its number, so the reservation no
    // longer exists at save time.
    shop.exec("delete from inout");
    shop.exec(
        "insert into inout (liushuihao, cpbh, shuliang, leibei) values ('GSTH080315000001', 'CP000001', 1, '退货')");
    // Save takes the next free serial rather than overwriting the other row, and stock goes 10 - 2
    // = 8.
    QVERIFY(ret.save(kToday, "2", "1"));
    QCOMPARE(ret.number(), "GSTH080315000002");
    QCOMPARE(
        shop.rows(),
        (QStringList{"GSTH080315000001|CP000001|1|NULL|NULL|退货", "GSTH080315000002|CP000001|2|1|2008-03-15|退货"}));
    QCOMPARE(shop.stock(), 8.0);
}

void TestSupplierReturn::failedSaveWritesNothing()
{
    Shop shop;
    SupplierReturn ret(*shop.dm, shop.dialogs);
    QVERIFY(ret.reserve());
    QVERIFY(ret.chooseGoods("CP000001"));
    // Deleting the goods after it was chosen makes the save fail with the error shown below.
    shop.exec("delete from spinfo where bianhao = 'CP000001'");
    QVERIFY(!ret.save(kToday, "2", "1"));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"发生错误: 产品 CP000001 已不存在"});
    // Nothing from the failed save is written: the placeholder is unchanged, and release still
    // removes it.
    QCOMPARE(shop.rows(), QStringList{"GSTH080315000001|产品编号|NULL|NULL|NULL|NULL"});
    ret.release();
    QCOMPARE(shop.count("inout"), 0);
}

QTEST_GUILESS_MAIN(TestSupplierReturn)
#include "tst_supplierreturn.moc"
