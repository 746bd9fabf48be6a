/*
 * Tests ShelfLife on a MovementShop fixture. expiring() lists purchase lines whose expiry date
 * falls in a period, and laterMovements() lists one goods' movements starting from a delivery
 * date. Each test adds goods and purchases through the fixture, then reads the result rows by
 * column name with rowsOf, columnOf and cell.
 */
#include "MovementFixture.h"
#include "purchasing/ShelfLife.h"

#include <QtTest>

namespace {

const QString pencil = QStringLiteral("CP000001");
const QString eraser = QStringLiteral("CP000002");

}

class tst_ShelfLife : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyLinesWithAnExpiryDate();
    void periodIncludesBothDays_data();
    void periodIncludesBothDays();
    void laterMovementsNetSinceTheDelivery();
};

void tst_ShelfLife::onlyLinesWithAnExpiryDate()
{
    MovementShop shop;
    shop.addGoods(pencil, QStringLiteral("铅笔"), 10);
    shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 10, 1, QStringLiteral("2024-03-01"));
    ShelfLife shelf(*shop.dm);
    // A purchase made without the expiry argument gives no row, even over a period wide enough to
    // take any date.
    QCOMPARE(rowsOf(*shelf.expiring(QDate(2000, 1, 1), QDate(2100, 1, 1))), 0);
}

void tst_ShelfLife::periodIncludesBothDays_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expiries");

    // The three deliveries expire on 03-20, 03-08 and 03-21. The to day counts, so 03-01 to 03-08
    // finds only 03-08.
    QTest::newRow("to day") << QDate(2024, 3, 1) << QDate(2024, 3, 8) << QStringList{QStringLiteral("2024-03-08")};
    // Both ends count, so 03-08 and 03-20 are found but 03-21 is not. The earlier expiry comes
    // first, although it was delivered second.
    QTest::newRow("from day") << QDate(2024, 3, 8) << QDate(2024, 3, 20)
                              << QStringList{QStringLiteral("2024-03-08"), QStringLiteral("2024-03-20")};
    // A reversed period is not swapped and gives no rows.
    QTest::newRow("from after to") << QDate(2024, 3, 20) << QDate(2024, 3, 8) << QStringList{};
}

void tst_ShelfLife::periodIncludesBothDays()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expiries);

    MovementShop shop;
    shop.addGoods(pencil, QStringLiteral("铅笔"), 10);
    shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 4, 1, QStringLiteral("2024-03-01"),
                  QStringLiteral("2024-03-20"));
    shop.purchase(QStringLiteral("GSJH240302000001"), pencil, 6, 1, QStringLiteral("2024-03-02"),
                  QStringLiteral("2024-03-08"));
    shop.purchase(QStringLiteral("GSJH240303000001"), pencil, 6, 1, QStringLiteral("2024-03-03"),
                  QStringLiteral("2024-03-21"));
    auto rows = ShelfLife(*shop.dm).expiring(from, to);
    QCOMPARE(columnOf(*rows, QStringLiteral("到期时间")), expiries);
    if (!expiries.isEmpty()) {
        QCOMPARE(cell(*rows, 0, QStringLiteral("产品")).toString(), QStringLiteral("铅笔"));
        // The fixture's purchases leave the stock at the 10 given to addGoods, and the row shows
        // that figure, not the 4 or 6 of the expiring delivery.
        QCOMPARE(cell(*rows, 0, QStringLiteral("当前库存")).toDouble(), 10.0);
    }
}

void tst_ShelfLife::laterMovementsNetSinceTheDelivery()
{
    MovementShop shop;
    shop.addGoods(pencil, QStringLiteral("铅笔"), 10);
    shop.addGoods(eraser, QStringLiteral("橡皮"), 10);
    shop.purchase(QStringLiteral("GSJH240301000001"), pencil, 4, 1, QStringLiteral("2024-03-01"));
    shop.purchase(QStringLiteral("GSJH240305000001"), pencil, 6, 1, QStringLiteral("2024-03-05"),
                  QStringLiteral("2024-06-01"));
    shop.goodsReturn(QStringLiteral("GSTH240305000001"), pencil, 2, 1, QStringLiteral("2024-03-05"));
    shop.purchase(QStringLiteral("GSJH240309000001"), pencil, 5, 1, QStringLiteral("2024-03-09"));
    shop.purchase(QStringLiteral("GSJH240309000001"), eraser, 7, 1, QStringLiteral("2024-03-09"));

    // Listing starts at the 03-05 delivery, so the 03-01 purchase is left out and the same-day
    // return is kept. The eraser line sharing the 03-09 number is dropped by goods code.
    auto rows = ShelfLife(*shop.dm).laterMovements(pencil, QStringLiteral("2024-03-05"));
    QCOMPARE(columnOf(*rows, QStringLiteral("Num")),
             (QStringList{QStringLiteral("6"), QStringLiteral("-2"), QStringLiteral("5")}));
    // Only the 03-05 delivery was given an expiry, and it is the first row.
    QCOMPARE(cell(*rows, 0, QStringLiteral("OverDueDate")).toString(), QStringLiteral("2024-06-01"));
}

QTEST_GUILESS_MAIN(tst_ShelfLife)
#include "tst_shelflife.moc"
