/*
 * Tests StockQuery, which lists goods whose stock is counted, with their stock quantity and value,
 * and totals that list. Tests add goods through MovementShop, then change the categories,
 * zero-stock setting or sort order and reopen the query. They read rows by column name and check
 * totals() and footerValues() against the same rows. The last test checks mayPurchase and
 * mayReturn, which refuse by role or by an empty list and show a message.
 */
#include "MovementFixture.h"
#include "purchasing/StockQuery.h"

#include <QtTest>

class tst_StockQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void negativeStockHasNoValueButCountsInQuantity();
    void onlyGoodsWhoseStockIsCounted();
    void refreshAfterLeavingOutZeroStockStillLeavesThemOut();
    void categoriesFilterListAndTotals();
    void sortOrderOnlyByListedFields();
    void purchaseAndReturnChecks_data();
    void purchaseAndReturnChecks();
};

void tst_StockQuery::negativeStockHasNoValueButCountsInQuantity()
{
    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 10, 2.5);
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("橡皮"), -4, 3.0);
    StockQuery query(*shop.dm);

    auto rows = query.open();
    QCOMPARE(rowsOf(*rows), 2);
    for (int r = 0; r < 2; ++r) {
        if (cell(*rows, r, QStringLiteral("编号")).toString() == QLatin1String("CP000002")) {
            QCOMPARE(cell(*rows, r, QStringLiteral("库存数量")).toDouble(), -4.0);
            // Negative stock has no value: 库存金额 is 0, not -4 × 3 = -12.
            QCOMPARE(cell(*rows, r, QStringLiteral("库存金额")).toDouble(), 0.0);
        } else {
            // 10 × 2.5 = 25.
            QCOMPARE(cell(*rows, r, QStringLiteral("库存金额")).toDouble(), 25.0);
        }
    }

    const StockQuery::Totals t = query.totals();
    QCOMPARE(t.goods, 2);
    // The quantity total still counts the negative stock: 10 + (-4) = 6. The value total is 25 +
    // 0.
    QCOMPARE(t.quantity, 6.0);
    // 25 whole units are expressed in Money's smallest units through Scale.
    QCOMPARE(t.value, Money::fromUnits(25 * Money::Scale));
    const QVariantMap footer = StockQuery::footerValues(t);
    QCOMPARE(footer.value(QStringLiteral("库存数量")).toDouble(), 6.0);
    QCOMPARE(footer.value(QStringLiteral("库存金额")).toDouble(), 25.0);
    // The footer shows the goods count under the 产品名称 column.
    QCOMPARE(footer.value(QStringLiteral("产品名称")).toInt(), 2);
}

void tst_StockQuery::onlyGoodsWhoseStockIsCounted()
{
    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 10, 1);
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("维修服务"), 0, 0);
    shop.exec(QStringLiteral("update spinfo set cptype = '不计库存产品' where bianhao = 'CP000002'"));
    StockQuery query(*shop.dm);
    auto rows = query.open();
    // The uncounted type is dropped from both the rows and the goods count.
    QCOMPARE(columnOf(*rows, QStringLiteral("编号")), QStringList{QStringLiteral("CP000001")});
    QCOMPARE(query.totals().goods, 1);
}

void tst_StockQuery::refreshAfterLeavingOutZeroStockStillLeavesThemOut()
{
    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("有货"), 3, 1);
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("零库存"), 0, 1);
    shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("负库存"), -2, 1);
    StockQuery query(*shop.dm);
    // By default both zero and negative stock are listed.
    QCOMPARE(rowsOf(*query.open()), 3);

    query.leaveOutZeroStock();
    // Only stock of exactly 0 is dropped; the negative stock stays.
    QCOMPARE(columnOf(*query.open(), QStringLiteral("编号")),
             (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000003")}));

    // "刷新" runs the same statement again: another goods sold out meanwhile
    // drops out as well.
    shop.exec(QStringLiteral("update spinfo set kucun = 0 where bianhao = 'CP000001'"));
    QVERIFY(query.statement().contains(QLatin1String("kucun <> 0")));
    QCOMPARE(columnOf(*query.open(), QStringLiteral("编号")), QStringList{QStringLiteral("CP000003")});
    QCOMPARE(query.totals().goods, 1);
    // Totals follow the filtered rows: one goods at -2.
    QCOMPARE(query.totals().quantity, -2.0);
}

void tst_StockQuery::categoriesFilterListAndTotals()
{
    MovementShop shop;
    // Category codes are stored in mixed case, as T000002 and t000003.
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 1, 1, QString(), QStringLiteral("T000002"));
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"), 2, 1, QString(), QStringLiteral("t000003"));
    shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("纸"), 4, 1, QString(), QStringLiteral("T000005"));
    StockQuery query(*shop.dm);

    // Codes compare as the database compares them, ignoring letter case.
    query.setCategories(QSet<QString>{QStringLiteral("T000002"), QStringLiteral("T000003")});
    QCOMPARE(columnOf(*query.open(), QStringLiteral("编号")),
             (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")}));
    QCOMPARE(query.totals().quantity, 3.0);

    // An empty set matches no category, so nothing is listed. std::nullopt, below, removes the
    // filter instead.
    query.setCategories(QSet<QString>{});
    QCOMPARE(rowsOf(*query.open()), 0);

    query.setCategories(std::nullopt);
    QCOMPARE(rowsOf(*query.open()), 3);
}

void tst_StockQuery::sortOrderOnlyByListedFields()
{
    MovementShop shop;
    shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("甲"), 5, 1);
    shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("乙"), 9, 1);
    shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("丙"), 1, 1);
    StockQuery query(*shop.dm);

    // Sort fields are named by column title, so 库存数量 descending gives 9, 5, 1.
    QVERIFY(query.setSortOrder(QStringLiteral("库存数量"), Qt::DescendingOrder));
    QCOMPARE(columnOf(*query.open(), QStringLiteral("编号")),
             (QStringList{QStringLiteral("CP000002"), QStringLiteral("CP000001"), QStringLiteral("CP000003")}));

    const QString before = query.statement();
    // A field outside the list is refused and leaves the statement unchanged, so the text does not
    // enter it.
    QVERIFY(!query.setSortOrder(QStringLiteral("kucun; drop table spinfo"), Qt::AscendingOrder));
    QCOMPARE(query.statement(), before);
}

void tst_StockQuery::purchaseAndReturnChecks_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("listEmpty");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("message");

    // The role check comes first: 普通职员 is refused even with an empty list and sees only the
    // permission message.
    const QString refusal = QStringLiteral("您的权限不够，不能操作此项！");
    QTest::newRow("staff purchase") << QStringLiteral("普通职员") << false << true << false << refusal;
    QTest::newRow("staff return, empty list") << QStringLiteral("普通职员") << true << false << false << refusal;
    // For roles that pass, an empty list is refused with a message naming purchase or return.
    QTest::newRow("empty purchase") << QStringLiteral("管理人员") << true << true << false
                                    << QStringLiteral("请注意，只有“计库存产品”才可以进货。");
    QTest::newRow("empty return") << QStringLiteral("管理人员") << true << false << false
                                  << QStringLiteral("请注意，只有“计库存产品”才可以退货。");
    QTest::newRow("manager purchase") << QStringLiteral("管理人员") << false << true << true << QString();
    // Both 管理人员 and 系统管理员 may act on a non-empty list, without any message.
    QTest::newRow("administrator return") << QStringLiteral("系统管理员") << false << false << true << QString();
}

void tst_StockQuery::purchaseAndReturnChecks()
{
    QFETCH(QString, role);
    QFETCH(bool, listEmpty);
    QFETCH(bool, purchase);
    QFETCH(bool, allowed);
    QFETCH(QString, message);

    MovementShop shop;
    // login sets the role that both checks read.
    shop.login(role);
    StockQuery query(*shop.dm);
    QCOMPARE(purchase ? query.mayPurchase(listEmpty) : query.mayReturn(listEmpty), allowed);
    QCOMPARE(shop.dialogs.texts_shown(), message.isEmpty() ? QStringList() : QStringList{message});
}

QTEST_GUILESS_MAIN(tst_StockQuery)
#include "tst_stockquery.moc"
