/*
 * Runs each purchasing read in two databases. In one the read works and must show no dialog; in
 * the other inout and spinfo are dropped, and the read must show exactly one error text, hand back
 * nothing and leave no transaction open. run maps a Read value to its call and reduces the result
 * to whether anything came back, and reads() feeds the same rows to both tests.
 */
#include "MovementFixture.h"
#include "purchasing/ActualPurchases.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/ShelfLife.h"
#include "purchasing/StockAlarms.h"
#include "purchasing/StockQuery.h"

#include <QtTest>

// What the purchasing screens open. The screens do not catch database
// errors, so each read they call reports a failure itself, exactly once, and
// hands over nothing the screen could show.
class tst_ListReads : public QObject
{
    Q_OBJECT

private:
    // One value per read. A new value needs its own row in reads(), or it goes untested.
    enum Read {
        Summary,
        SummaryTop,
        Lines,
        GoodsLines,
        CountedGoods,
        ActualList,
        ActualTop,
        Stock,
        Alarms,
        Expiring,
        LaterMovements,
    };

    // True when the read handed something over.
    static bool run(const TDM_frm &dm, Read read)
    {
        // Every range ends on 2024-03-31, so the March purchase and its expiry fall inside it.
        const DateRange all = DateRange::allData(QDate(2024, 3, 31));
        const PurchaseLists purchases(dm, MovementKind::Purchase);
        switch (read) {
        case Summary:
            return purchases.openSummary(all).has_value();
        case SummaryTop:
            return purchases.openSummaryTop(all) != nullptr;
        case Lines:
            return purchases.openLines(all).has_value();
        case GoodsLines:
            return purchases.openGoodsLines(QStringLiteral("CP000001"), all).has_value();
        case CountedGoods:
            return purchases.findCountedGoods(QStringLiteral("6901")).has_value();
        case ActualList:
            return ActualPurchases(dm).openList(all).has_value();
        case ActualTop:
            return ActualPurchases(dm).openTop(all) != nullptr;
        case Stock:
            return StockQuery(dm).openWithTotals().has_value();
        case Alarms:
            return StockAlarms(dm, StockAlarms::Limit::Lower).openOrReport() != nullptr;
        case Expiring:
            return ShelfLife(dm).expiringOrReport(QDate(2024, 3, 1), QDate(2024, 3, 31)) != nullptr;
        case LaterMovements:
            return ShelfLife(dm).laterMovementsOrReport(QStringLiteral("CP000001"), QStringLiteral("2024-03-01"))
                != nullptr;
        }
        // Reached only for a value outside the enum.
        return false;
    }

    static void reads()
    {
        QTest::addColumn<int>("read");
        QTest::newRow("summary") << int(Summary);
        QTest::newRow("summary top") << int(SummaryTop);
        QTest::newRow("all lines") << int(Lines);
        QTest::newRow("lines of a goods") << int(GoodsLines);
        QTest::newRow("goods by barcode") << int(CountedGoods);
        QTest::newRow("actual purchases") << int(ActualList);
        QTest::newRow("actual purchases top") << int(ActualTop);
        QTest::newRow("stock") << int(Stock);
        QTest::newRow("stock alarms") << int(Alarms);
        QTest::newRow("shelf life") << int(Expiring);
        QTest::newRow("later movements") << int(LaterMovements);
    }

private Q_SLOTS:
    void aReadThatWorksSaysNothing_data() { reads(); }
    void aReadThatWorksSaysNothing()
    {
        QFETCH(int, read);
        MovementShop shop;
        // Barcode 6901 is the one the CountedGoods read looks up, and the goods row serves every
        // read that joins spinfo.
        shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 10, 1.5, QStringLiteral("6901"));
        // The expiry of 2024-03-20 lies inside the March 1 to 31 window of the Expiring read.
        shop.purchase(QStringLiteral("GSJH240301000001"), QStringLiteral("CP000001"), 10, 1.5,
                      QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"));
        QVERIFY(run(*shop.dm, Read(read)));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList());
    }

    void aFailedReadIsReportedOnce_data() { reads(); }
    void aFailedReadIsReportedOnce()
    {
        QFETCH(int, read);
        MovementShop shop;
        // With both tables gone, every read fails with an SQLite "no such table" error, whichever
        // table it touches first.
        shop.exec(QStringLiteral("DROP TABLE inout"));
        shop.exec(QStringLiteral("DROP TABLE spinfo"));
        QVERIFY(!run(*shop.dm, Read(read)));
        const QStringList shown = shop.dialogs.texts_shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.constFirst().startsWith(QStringLiteral("发生错误: no such table: ")),
                 qPrintable(shown.constFirst()));
        // A read that fails inside a transaction must still close it.
        QCOMPARE(shop.dm->transactionDepth(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ListReads)
#include "tst_listreads.moc"
