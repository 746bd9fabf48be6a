/*
 * Tests StockAlarms, which for Limit::Upper or Limit::Lower lists goods whose stock has reached
 * that limit. limitsAreInclusive runs each data row against both limits. For a listed goods it
 * checks the stock, the distance past the limit and the limit itself, reading them through the
 * field names the alarm reports. uncountedGoodsNeverAlarm checks that goods of the uncounted type
 * stay off both lists.
 */
#include "MovementFixture.h"
#include "purchasing/StockAlarms.h"

#include <QtTest>

class tst_StockAlarms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limitsAreInclusive_data();
    void limitsAreInclusive();
    void uncountedGoodsNeverAlarm();
};

void tst_StockAlarms::limitsAreInclusive_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<bool>("inUpper");
    QTest::addColumn<bool>("inLower");
    QTest::addColumn<double>("distance");   // over or short, of the list it is in

    // The distance is stock minus upper on the upper list and lower minus stock on the lower list,
    // so 53 - 50 = 3 and 5 - 2 = 3. A stock equal to a limit is still listed.
    QTest::newRow("at upper limit") << 50.0 << 5 << 50 << true << false << 0.0;
    QTest::newRow("above upper limit") << 53.0 << 5 << 50 << true << false << 3.0;
    QTest::newRow("at lower limit") << 5.0 << 5 << 50 << false << true << 0.0;
    QTest::newRow("below lower limit") << 2.0 << 5 << 50 << false << true << 3.0;
    QTest::newRow("between") << 20.0 << 5 << 50 << false << false << 0.0;
    // The blank-limit rows use 0 and 1000000, so a stock of 0 sits exactly on the lower limit, at
    // distance 0.
    QTest::newRow("blank limits, no stock") << 0.0 << 0 << 1000000 << false << true << 0.0;
    // Oversold stock of -3 is 3 short of a lower limit of 0.
    QTest::newRow("blank limits, oversold") << -3.0 << 0 << 1000000 << false << true << 3.0;
    QTest::newRow("blank limits, large stock") << 999999.0 << 0 << 1000000 << false << false << 0.0;
}

void tst_StockAlarms::limitsAreInclusive()
{
    QFETCH(double, stock);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(bool, inUpper);
    QFETCH(bool, inLower);
    QFETCH(double, distance);

    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), stock);
    shop.setLimits(QStringLiteral("CP000001"), lower, upper);

    for (StockAlarms::Limit limit : {StockAlarms::Limit::Upper, StockAlarms::Limit::Lower}) {
        StockAlarms alarms(*shop.dm, limit);
        auto rows = alarms.open();
        // Each limit is checked on its own. No data row expects the goods on both lists.
        const bool expected = limit == StockAlarms::Limit::Upper ? inUpper : inLower;
        QCOMPARE(rowsOf(*rows), expected ? 1 : 0);
        if (expected) {
            QCOMPARE(cell(*rows, 0, QStringLiteral("当前库存数量")).toDouble(), stock);
            // The distance and limit columns are looked up by the names that this alarm instance
            // gives.
            QCOMPARE(cell(*rows, 0, alarms.distanceField()).toDouble(), distance);
            QCOMPARE(cell(*rows, 0, alarms.limitField()).toInt(), limit == StockAlarms::Limit::Upper ? upper : lower);
        }
    }
}

void tst_StockAlarms::uncountedGoodsNeverAlarm()
{
    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("安装服务"), 0);
    // Stock 0 equals both limits, which are now 0, so only the goods type keeps it off both lists.
    shop.exec(QStringLiteral("update spinfo set cptype = '不计库存产品', bottom2 = 0, top2 = 0"));
    for (StockAlarms::Limit limit : {StockAlarms::Limit::Upper, StockAlarms::Limit::Lower})
        QCOMPARE(rowsOf(*StockAlarms(*shop.dm, limit).open()), 0);
}

QTEST_GUILESS_MAIN(tst_StockAlarms)
#include "tst_stockalarms.moc"
