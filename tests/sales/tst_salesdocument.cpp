/*
 * Tests SalesDocument. open() reserves the next number of the day with a placeholder xf row.
 * addLine checks price and quantity text, then writes a line and lowers stock, and a failed insert
 * leaves stock untouched. deleteLine, cancel() and the destructor give back what the stored rows
 * took. recoverAbandoned clears unsettled SF documents from earlier days, and two threads, each
 * with its own connection to the same database, check that concurrent tills draw distinct numbers.
 * Every test starts from a fresh SalesShop whose dialog log and answer queue drive and record each
 * question and message.
 */
#include "SalesFixture.h"

#include "data/TDM_frm.h"

#include <QtTest>
#include <thread>

class tst_SalesDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void open_reservesNumberWithPlaceholder();
    void addLine_data();
    void addLine();
    void addLine_duplicateRefusedUntilDeleted();
    void addLine_failedInsertLeavesStock();
    void addLine_stockChangedElsewhereStaysCounted();
    void deleteLine_restoresStoredQuantityOnce();
    void cancel_restoresEveryStoredRow();
    void cancel_declinedKeepsDocument();
    void destructor_givesBackOpenDocument();
    void recoverAbandoned();
    void twoTills_drawDistinctNumbers();
};

void tst_SalesDocument::open_reservesNumberWithPlaceholder()
{
    SalesShop shop;
    SalesDocument first(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    // The first number of the day ends in 000001, and its placeholder row has no goods code.
    QVERIFY(first.open());
    QCOMPARE(first.number(), QStringLiteral("SF261213000001"));
    QCOMPARE(shop.count(QStringLiteral("xf"), QStringLiteral("luishuihao='SF261213000001' and chanpinbianhao is null")),
             1);

    {
        SalesDocument second(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
        QVERIFY(second.open());
        QCOMPARE(second.number(), QStringLiteral("SF261213000002"));
        // Cancelling a document with no lines asks nothing (the log is still empty at the end) and
        // removes its placeholder.
        QVERIFY(second.cancel());
        QCOMPARE(shop.rowsOf(second.number()), 0);
    }
    // A cancelled last number is given again; a settled one never.
    SalesDocument third(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(third.open());
    QCOMPARE(third.number(), QStringLiteral("SF261213000002"));
    QVERIFY(third.addLine(QStringLiteral("CP1"), QStringLiteral("5"), QStringLiteral("1")));
    SettlementAmounts amounts;
    amounts.full = QStringLiteral("5");
    // Only full is set, for one CP1 at 5 settled in full.
    QVERIFY(third.settle(SalesShop::header(), SettlementKind::Full, SettlementMethod::Direct, amounts));
    SalesDocument fourth(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(fourth.open());
    // Once 000002 is settled, the next open moves on to 000003.
    QCOMPARE(fourth.number(), QStringLiteral("SF261213000003"));
    QVERIFY(shop.dialogs.shown.isEmpty());
}

void tst_SalesDocument::addLine_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");   // empty: accepted
    QTest::addColumn<double>("amount");

    QTest::newRow("plain") << "12.5"
                           << "2"
                           << "" << 25.0;
    // 3.33 × 0.5 = 1.665 is kept unrounded in xiaojijine.
    QTest::newRow("fraction stored as is") << "3.33"
                                           << "0.5"
                                           << "" << 1.665;
    // A zero price is accepted; only the quantity must be above zero.
    QTest::newRow("price zero") << "0"
                                << "1"
                                << "" << 0.0;
    QTest::newRow("quantity zero") << "3"
                                   << "0"
                                   << "数量必须大于0，请重新输入。" << 0.0;
    QTest::newRow("quantity 0.0") << "3"
                                  << "0.0"
                                  << "数量必须大于0，请重新输入。" << 0.0;
    // A negative quantity gets the invalid-number message, not the above-zero one.
    QTest::newRow("negative quantity") << "3"
                                       << "-1"
                                       << "数量“-1”不是有效的数值，请重新输入。" << 0.0;
    QTest::newRow("empty quantity") << "3"
                                    << ""
                                    << "数量“”不是有效的数值，请重新输入。" << 0.0;
    QTest::newRow("letters") << "abc"
                             << "1"
                             << "单价“abc”不是有效的数值，请重新输入。" << 0.0;
    // Only '.' separates decimals.
    QTest::newRow("comma is no separator") << "1,5"
                                           << "1"
                                           << "单价“1,5”不是有效的数值，请重新输入。" << 0.0;
    QTest::newRow("exponent") << "3"
                              << "1e3"
                              << "数量“1e3”不是有效的数值，请重新输入。" << 0.0;
    // Price text with five decimal places is refused.
    QTest::newRow("five decimals") << "1.23456"
                                   << "1"
                                   << "单价“1.23456”不是有效的数值，请重新输入。" << 0.0;
    // Thirteen digits are refused as invalid text.
    QTest::newRow("beyond the bound") << "1234567890123"
                                      << "1"
                                      << "单价“1234567890123”不是有效的数值，请重新输入。" << 0.0;
    // Each value parses on its own, but the line amount 99999999 × 99999999, about 1e16, is
    // refused with Money's too-large text for amounts.
    QTest::newRow("line amount out of range") << "99999999"
                                              << "99999999" << Money::tooLargeText(Money::TypedRule::amount()) << 0.0;
    QTest::newRow("infinity") << "inf"
                              << "1"
                              << "单价“inf”不是有效的数值，请重新输入。" << 0.0;
}

void tst_SalesDocument::addLine()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(double, amount);

    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    const bool added = doc.addLine(QStringLiteral("CP1"), price, quantity);
    // A line is accepted exactly for the rows that expect no message.
    QCOMPARE(added, message.isEmpty());
    if (!added) {
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
        // A refusal leaves only the placeholder, and CP1's stock stays at 10.
        QCOMPARE(shop.rowsOf(doc.number()), 1);
        QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
        return;
    }
    QVERIFY(shop.dialogs.shown.isEmpty());
    // Stock falls by the typed quantity, for example 10 − 2 = 8 for the plain row.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0 - quantity.toDouble());
    QSqlQuery q =
        shop.dm->OpenQuery(QStringLiteral("select xiaoshoudanjia, xiaoshoushuliang, xiaojijine, AvgPrice from xf"
                                          " where chanpinbianhao='CP1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), price.toDouble());
    QCOMPARE(q.value(1).toDouble(), quantity.toDouble());
    // xiaojijine read back as Money must equal price × quantity.
    QCOMPARE(Money::fromVariant(q.value(2)), Money::fromDouble(amount));
    // AvgPrice on the line is CP1's average cost in the fixture, 3.
    QCOMPARE(q.value(3).toDouble(), 3.0);
    QCOMPARE(doc.lineCount(), 1);
    // goodsTotal sums the document's lines, here just the one.
    QCOMPARE(doc.goodsTotal(), Money::fromDouble(amount));
}

void tst_SalesDocument::addLine_duplicateRefusedUntilDeleted()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    // Stock 0 still sells and goes negative.
    QVERIFY(doc.addLine(QStringLiteral("CP3"), QStringLiteral("1"), QStringLiteral("2")));
    QCOMPARE(shop.stock(QStringLiteral("CP3")), -2.0);
    // A second line for the same goods is refused while the first exists, and stock does not move.
    QVERIFY(!doc.addLine(QStringLiteral("CP3"), QStringLiteral("1"), QStringLiteral("1")));
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||此消费名目本次已经存在，请检查！"));
    QCOMPARE(shop.stock(QStringLiteral("CP3")), -2.0);

    shop.dialogs.answers.enqueue(true);
    QVERIFY(doc.deleteLine(QStringLiteral("CP3")));
    // Deleting the first line restores 2, back to 0, and the goods can then be added again: 0 − 1
    // = −1.
    QVERIFY(doc.addLine(QStringLiteral("CP3"), QStringLiteral("1"), QStringLiteral("1")));
    QCOMPARE(shop.stock(QStringLiteral("CP3")), -1.0);

    // The average cost is the one at the moment the line was added.
    shop.exec(QStringLiteral("update spinfo set AvgPrice=9 where bianhao='CP3'"));
    QCOMPARE(shop.value(QStringLiteral("select AvgPrice from xf where chanpinbianhao='CP3'")).toDouble(), 0.2);
    // Unknown goods codes are refused, with the code named in the warning.
    QVERIFY(!doc.addLine(QStringLiteral("NOPE"), QStringLiteral("1"), QStringLiteral("1")));
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||没有编号为“NOPE”的产品，请重新选择。"));
}

void tst_SalesDocument::addLine_failedInsertLeavesStock()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    // The trigger aborts only inserts of CP2 lines, so the failure comes after the input has
    // passed its checks.
    shop.exec(QStringLiteral("create trigger fail_line before insert on xf when new.chanpinbianhao='CP2'"
                             " begin select raise(abort, 'disk full'); end"));
    QVERIFY(!doc.addLine(QStringLiteral("CP2"), QStringLiteral("4"), QStringLiteral("3")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("发生错误: disk full")});
    // CP2 stays at 5 and no transaction is left open, so nothing of the failed attempt remains.
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 5.0);
    QCOMPARE(shop.dm->transactionDepth(), 0);
    shop.exec(QStringLiteral("drop trigger fail_line"));
    // With the trigger gone, the same line goes in and CP2 falls from 5 to 2.
    QVERIFY(doc.addLine(QStringLiteral("CP2"), QStringLiteral("4"), QStringLiteral("3")));
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 2.0);
}

void tst_SalesDocument::addLine_stockChangedElsewhereStaysCounted()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("3")));
    // Another till receives 6 meanwhile.
    TDM_frm other(shop.home(), shop.dialogs);
    other.connectTo(shop.dm->userDatabasePath());
    other.ExecuteSQL(QStringLiteral("update spinfo set kucun = kucun + 6 where bianhao='CP1'"));
    shop.dialogs.answers.enqueue(true);
    // Deleting adds the stored 3 to the current stock: 10 − 3 + 6 + 3 = 16, so the other till's 6
    // is kept.
    QVERIFY(doc.deleteLine(QStringLiteral("CP1")));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 16.0);
}

void tst_SalesDocument::deleteLine_restoresStoredQuantityOnce()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    // With no goods code there is nothing to delete, and no question is asked.
    QVERIFY(!doc.deleteLine(QString()));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有商品可供删除！")});
    shop.dialogs.shown.clear();

    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("2.5")));
    // Declined: nothing happens.
    shop.dialogs.answers.enqueue(false);
    // Declining leaves the 2.5 taken, so 7.5 remain in stock.
    QVERIFY(!doc.deleteLine(QStringLiteral("CP1")));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 7.5);

    shop.dialogs.answers.enqueue(true);
    QVERIFY(doc.deleteLine(QStringLiteral("CP1")));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    // The log holds both questions and a single success message.
    QCOMPARE(shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：要删除此条销售明细吗？|商品编号:CP1"),
                          QStringLiteral("question|询问：要删除此条销售明细吗？|商品编号:CP1"),
                          QStringLiteral("information||删除成功！")}));
    // A stale grid row deleted again raises nothing.
    shop.dialogs.answers.enqueue(true);
    // The line is already gone: stock does not change, and only the placeholder row is left.
    QVERIFY(!doc.deleteLine(QStringLiteral("CP1")));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.rowsOf(doc.number()), 1);
}

void tst_SalesDocument::cancel_restoresEveryStoredRow()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("3")));
    QVERIFY(doc.addLine(QStringLiteral("CP2"), QStringLiteral("2"), QStringLiteral("1.5")));
    QVERIFY(doc.addLine(QStringLiteral("CP3"), QStringLiteral("1"), QStringLiteral("4")));
    // A row the grid never showed (written under this number by another
    // till), and a purchase in between.
    shop.exec(QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang)"
                             " values (:n,'CP2',1,0.5)"),
              {{QStringLiteral("n"), doc.number()}});
    // The outside row's 0.5 is taken and 7 are received, so CP2 stands at 5 − 1.5 − 0.5 + 7 = 10
    // before the cancel.
    shop.exec(QStringLiteral("update spinfo set kucun = kucun - 0.5 + 7 where bianhao='CP2'"));

    shop.dialogs.answers.enqueue(true);
    // Cancel adds back every stored row under the number: CP2 gets 1.5 + 0.5 back for 12, and CP1
    // and CP3 return to 10 and 0.
    QVERIFY(doc.cancel());
    QCOMPARE(shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：要删除吗？|真的要取消这条张消费单据吗？"),
                          QStringLiteral("information||删除成功！")}));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 12.0);
    QCOMPARE(shop.stock(QStringLiteral("CP3")), 0.0);
    QCOMPARE(shop.rowsOf(doc.number()), 0);
    QVERIFY(!doc.isOpen());
}

void tst_SalesDocument::cancel_declinedKeepsDocument()
{
    SalesShop shop;
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
    QVERIFY(doc.open());
    QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("3")));
    shop.dialogs.answers.enqueue(false);
    // Declined: the placeholder and the line stay, CP1 keeps its 7 and the document remains open.
    QVERIFY(!doc.cancel());
    QCOMPARE(shop.rowsOf(doc.number()), 2);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 7.0);
    QVERIFY(doc.isOpen());
}

void tst_SalesDocument::destructor_givesBackOpenDocument()
{
    SalesShop shop;
    QString number;
    {
        // Leaving the scope without settling or cancelling gives the document back: its rows are
        // gone and the 3 go back to stock.
        SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Sales);
        QVERIFY(doc.open());
        number = doc.number();
        QVERIFY(doc.addLine(QStringLiteral("CP1"), QStringLiteral("4"), QStringLiteral("3")));
    }
    QCOMPARE(shop.rowsOf(number), 0);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
}

void tst_SalesDocument::recoverAbandoned()
{
    SalesShop shop;
    // Writes an xf row and, for a goods row, lowers stock by its quantity as a real line would; an
    // empty goods code makes a placeholder.
    auto line = [&](const QString &number, const QString &goods, double q, const QVariant &date) {
        shop.exec(
            QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoushuliang,riqi) values (:n,:g,:q,:d)"),
            {{QStringLiteral("n"), number},
             {QStringLiteral("g"), goods},
             {QStringLiteral("q"), q},
             {QStringLiteral("d"), date}});
        if (!goods.isEmpty())
            shop.exec(QStringLiteral("update spinfo set kucun = kucun - :q where bianhao=:g"),
                      {{QStringLiteral("q"), q}, {QStringLiteral("g"), goods}});
    };
    // A null QVariant binds riqi as SQL null.
    const QVariant open;   // no date: never settled
    // Abandoned three days ago: placeholder and two lines.
    line(QStringLiteral("SF261210000004"), QString(), 0, open);
    line(QStringLiteral("SF261210000004"), QStringLiteral("CP1"), 2, open);
    line(QStringLiteral("SF261210000004"), QStringLiteral("CP2"), 1, open);
    // Two days ago, a line only.
    line(QStringLiteral("SF261211000001"), QStringLiteral("CP1"), 3, open);
    // Yesterday's may still be open on a till; settled and POS rows stay.
    line(QStringLiteral("SF261212000001"), QStringLiteral("CP2"), 1, open);
    line(QStringLiteral("SF261201000001"), QStringLiteral("CP2"), 1, QStringLiteral("2026-12-01"));
    line(QStringLiteral("KHTH261201000001"), QString(), 0, open);

    // Two numbers are recovered, SF261210000004 and SF261211000001. CP1 gets 2 + 3 back for 10,
    // and CP2 gets 1 back while its two kept rows stay taken.
    QCOMPARE(SalesDocument::recoverAbandoned(*shop.dm), 2);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 5.0 - 1 - 1);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261210000004")), 0);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261211000001")), 0);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261212000001")), 1);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261201000001")), 1);
    QCOMPARE(shop.rowsOf(QStringLiteral("KHTH261201000001")), 1);
    // A second run finds nothing left to recover.
    QCOMPARE(SalesDocument::recoverAbandoned(*shop.dm), 0);

    // A failure leaves everything as it was.
    line(QStringLiteral("SF261209000001"), QStringLiteral("CP1"), 2, open);
    // Every delete on xf now aborts.
    shop.exec(QStringLiteral("create trigger fail_delete before delete on xf begin select raise(abort,'locked'); end"));
    // The run reports 0 with an error, CP1 keeps the 2 its new line took and the row stays, so
    // none of the recovery takes effect.
    QCOMPARE(SalesDocument::recoverAbandoned(*shop.dm), 0);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("error||发生错误: locked"));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 8.0);
    QCOMPARE(shop.rowsOf(QStringLiteral("SF261209000001")), 1);
}

void tst_SalesDocument::twoTills_drawDistinctNumbers()
{
    SalesShop shop;
    const QString path = shop.dm->userDatabasePath();
    // Each of two threads opens its own TDM_frm on the same file and sets the fixture day. It then
    // opens, fills and settles perTill documents, stopping at the first failure.
    constexpr int perTill = 12;
    QStringList numbers[2];
    QStringList failures[2];
    auto till = [&](int i) {
        ScriptedDialogs dialogs;
        TDM_frm dm(shop.home(), dialogs);
        dm.connectTo(path);
        dm.setToday(SalesShop::day());
        for (int n = 0; n < perTill; ++n) {
            SalesDocument doc(dm, dialogs, SalesDocument::Mode::Sales);
            if (!doc.open() || !doc.addLine(QStringLiteral("CP1"), QStringLiteral("1"), QStringLiteral("1")))
                break;
            SettlementAmounts amounts;
            amounts.full = QStringLiteral("1");
            if (!doc.settle(SalesShop::header(), SettlementKind::Full, SettlementMethod::Direct, amounts))
                break;
            numbers[i] << doc.number();
        }
        // Any dialog text shown in a till counts as a failure.
        failures[i] = dialogs.shown;
    };
    std::thread a(till, 0);
    std::thread b(till, 1);
    a.join();
    b.join();
    QCOMPARE(failures[0], QStringList());
    QCOMPARE(failures[1], QStringList());
    // All 24 documents settled, with 24 distinct numbers in xf and 24 distinct pingzhenghao in the
    // journal.
    QCOMPARE(numbers[0].size() + numbers[1].size(), 2 * perTill);
    QCOMPARE(shop.value(QStringLiteral("select count(distinct luishuihao) from xf")).toInt(), 2 * perTill);
    QCOMPARE(shop.value(QStringLiteral("select count(distinct pingzhenghao) from khjiaofei_m")).toInt(), 2 * perTill);
    // Every document kept its own header: one line, one payment.
    QCOMPARE(shop.value(QStringLiteral("select count(*) from xf where riqi is null")).toInt(), 0);
    // Each settled document took one CP1: 10 − 24 = −14.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0 - 2 * perTill);
}

QTEST_GUILESS_MAIN(tst_SalesDocument)
#include "tst_salesdocument.moc"
