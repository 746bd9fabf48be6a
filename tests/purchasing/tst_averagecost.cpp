#include "TestShop.h"
#include "purchasing/AverageCost.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/StockInDocument.h"
#include "purchasing/SupplierReturn.h"

#include <QtTest>

namespace {

const QString kGoods = QStringLiteral("CP000001");

// A goods history, one step a line: "buy DATE QUANTITY PRICE" (a stock-in
// document), "return DATE QUANTITY PRICE" (a return to the supplier),
// "sell DATE QUANTITY" (a sales line: the XF row and the lower stock). A "!"
// after the verb marks the mistaken line that is deleted afterwards.
struct HistoryShop : TestShop
{
    HistoryShop()
    {
        // As the goods dialog leaves a new goods: no average yet.
        addGoods(kGoods, QStringLiteral("铅笔"));
        exec(QStringLiteral("update spinfo set AvgPrice = null"));
    }

    // Plays the steps as the screens do; the id of the marked line, or -1.
    qint64 play(const QStringList &steps, bool withMistakes)
    {
        qint64 marked = -1;
        for (const QString &step : steps) {
            const QStringList w = step.split(QLatin1Char(' '));
            const bool mistake = w[0].endsWith(QLatin1Char('!'));
            if (mistake && !withMistakes)
                continue;
            const QString verb = mistake ? w[0].chopped(1) : w[0];
            const QDate day = QDate::fromString(w[1], Qt::ISODate);
            dm->setToday(day);
            if (verb == "buy") {
                StockInDocument doc(*dm, dialogs);
                doc.addGoods(kGoods);
                if (!doc.setQuantity(0, w[2]) || !doc.setPrice(0, w[3]) || !doc.save(day))
                    qFatal("purchase %s refused", qPrintable(step));
            } else if (verb == "return") {
                SupplierReturn ret(*dm, dialogs);
                if (!ret.reserve() || !ret.chooseGoods(kGoods) || !ret.save(day, w[2], w[3]))
                    qFatal("return %s refused", qPrintable(step));
            } else {
                exec(QStringLiteral("insert into XF (luishuihao, chanpinbianhao, xiaoshoushuliang, riqi)"
                                    " values ('SF1', :g, :q, :d)"),
                     {{QStringLiteral("g"), kGoods},
                      {QStringLiteral("q"), w[2].toDouble()},
                      {QStringLiteral("d"), w[1]}});
                exec(QStringLiteral("update spinfo set kucun = kucun - :q where bianhao = :g"),
                     {{QStringLiteral("g"), kGoods}, {QStringLiteral("q"), w[2].toDouble()}});
            }
            if (mistake)
                marked = value(QStringLiteral("select max(ID) from InOut")).toLongLong();
        }
        return marked;
    }

    QVariant average() const { return value(QStringLiteral("select AvgPrice from spinfo")); }
    double stock() const { return value(QStringLiteral("select kucun from spinfo")).toDouble(); }
};

QString averageText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("none") : Money::fromVariant(v).toString(4);
}

}

class TestAverageCost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedLineLeavesTheAverageOfTheOthers_data();
    void deletedLineLeavesTheAverageOfTheOthers();
    void replayFollowsTheStoredMovements();
    void failedRecomputeKeepsTheLine();
};

// The average after deleting a mistaken line equals the average of the same
// history entered without it.
void TestAverageCost::deletedLineLeavesTheAverageOfTheOthers_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("withMistake");
    QTest::addColumn<QString>("expected");
    QTest::newRow("150 typed for 1.50") << QStringList{"buy 2008-03-01 10 1.50", "buy 2008-03-02 2 2.00",
                                                       "buy! 2008-03-03 10 150"}
                                        << "69.0454"
                                        << "1.5833";
    QTest::newRow("purchases after the mistake")
        << QStringList{"buy 2008-03-01 10 1.50", "buy! 2008-03-02 10 150", "buy 2008-03-03 5 2"} << ""
        << "1.6667";
    QTest::newRow("sales between purchases weigh the stock")
        << QStringList{"buy 2008-03-01 10 1.50", "sell 2008-03-02 8", "buy! 2008-03-03 10 150", "buy 2008-03-04 4 3",
                       "sell 2008-03-05 3"}
        << ""
        << "2.5000";
    // Stock below zero counts by its size, as when the purchase was saved.
    QTest::newRow("oversold before buying")
        << QStringList{"buy 2008-03-01 2 1.5", "sell 2008-03-02 5", "buy! 2008-03-03 10 150", "buy 2008-03-04 5 2"}
        << ""
        << "1.8125";
    QTest::newRow("return to the supplier before a purchase")
        << QStringList{"buy 2008-03-01 10 1.5", "return 2008-03-02 6 1.5", "buy! 2008-03-03 10 150",
                       "buy 2008-03-04 4 3"}
        << ""
        << "2.2500";
    QTest::newRow("a mistaken return") << QStringList{"buy 2008-03-01 10 1.5", "return! 2008-03-02 6 1.5",
                                                      "buy 2008-03-03 4 3"}
                                       << ""
                                       << "1.9286";
    QTest::newRow("the only purchase") << QStringList{"buy! 2008-03-01 10 150"} << "150.0000"
                                       << "none";
}

void TestAverageCost::deletedLineLeavesTheAverageOfTheOthers()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, withMistake);
    QFETCH(QString, expected);
    HistoryShop mistaken, clean;
    const qint64 line = mistaken.play(steps, true);
    clean.play(steps, false);
    if (!withMistake.isEmpty())
        QCOMPARE(averageText(mistaken.average()), withMistake);
    const bool isReturn = steps.filter(QStringLiteral("return!")).size() == 1;
    mistaken.dialogs.shown.clear();
    mistaken.dialogs.answers.enqueue(true);
    QCOMPARE(PurchaseLists(*mistaken.dm, isReturn ? MovementKind::Return : MovementKind::Purchase).deleteLine(line),
             PurchaseLists::Deletion::Deleted);
    QCOMPARE(mistaken.dialogs.texts_shown().last(), QStringLiteral("本次删除成功！"));
    QCOMPARE(averageText(mistaken.average()), averageText(clean.average()));
    QCOMPARE(averageText(mistaken.average()), expected);
    QCOMPARE(mistaken.stock(), clean.stock());
}

// Lines on one date: purchases before sales, each table in row order; the
// stock before the first movement is what the movements do not explain.
void TestAverageCost::replayFollowsTheStoredMovements()
{
    TestShop shop;
    shop.addGoods(kGoods, QStringLiteral("铅笔"), 3);
    auto line = [&shop](const QString &kind, double quantity, double price, const QString &day) {
        shop.exec(QStringLiteral("insert into InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                                 " values ('X', :g, :q, :p, :d, :k)"),
                  {{QStringLiteral("g"), kGoods},
                   {QStringLiteral("q"), quantity},
                   {QStringLiteral("p"), price},
                   {QStringLiteral("d"), day},
                   {QStringLiteral("k"), kind}});
    };
    // On file: stock 3 = opening 2 + 10 - 4 (sold on the 1st) - 5 (the 2nd).
    // The sale's row comes first, but on its date after the purchases.
    shop.exec(QStringLiteral("insert into XF (chanpinbianhao, xiaoshoushuliang, riqi) values (:g, 4, '2008-03-01')"),
              {{QStringLiteral("g"), kGoods}});
    line(QStringLiteral("进货"), 5, 1.0, QStringLiteral("2008-03-01"));
    line(QStringLiteral("进货"), 5, 4.0, QStringLiteral("2008-03-01"));
    line(QStringLiteral("退货"), 5, 4.0, QStringLiteral("2008-03-02"));
    // Placeholder of an open return: no movement.
    shop.exec(QStringLiteral("insert into InOut (liushuihao, cpbh) values ('GSTH', '产品编号')"));
    // opening 2 at no average; +5 at 1 sets 1; then (1 * 7 + 4 * 5) / 12 = 2.25.
    QCOMPARE(AverageCost::replay(*shop.dm, kGoods).value().toString(4), QStringLiteral("2.2500"));
    AverageCost::recompute(*shop.dm, kGoods);
    QCOMPARE(averageText(shop.value(QStringLiteral("select AvgPrice from spinfo"))), QStringLiteral("2.2500"));
    QVERIFY(!AverageCost::replay(*shop.dm, QStringLiteral("CP999999")));
}

// The deletion, the stock and the new average are one transaction.
void TestAverageCost::failedRecomputeKeepsTheLine()
{
    HistoryShop shop;
    const qint64 line = shop.play({"buy 2008-03-01 10 1.50", "buy! 2008-03-02 10 150"}, true);
    const QString before = averageText(shop.average());
    shop.exec(QStringLiteral("create trigger average_locked before update of AvgPrice on spinfo"
                             " begin select raise(abort, '平均价被锁定'); end"));
    shop.dialogs.shown.clear();
    shop.dialogs.answers.enqueue(true);
    QCOMPARE(PurchaseLists(*shop.dm, MovementKind::Purchase).deleteLine(line), PurchaseLists::Deletion::Failed);
    QCOMPARE(shop.dialogs.texts_shown().last(), QStringLiteral("发生错误: 平均价被锁定"));
    QCOMPARE(shop.count(QStringLiteral("InOut"), QStringLiteral("ID = :id"), {{QStringLiteral("id"), line}}), 1);
    QCOMPARE(shop.stock(), 20.0);
    QCOMPARE(averageText(shop.average()), before);
    QCOMPARE(shop.dm->transactionDepth(), 0);
}

QTEST_GUILESS_MAIN(TestAverageCost)
#include "tst_averagecost.moc"
