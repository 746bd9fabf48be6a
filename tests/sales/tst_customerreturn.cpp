/*
 * Tests the customer return flow. CustomerReturn reserves a number with a placeholder row and
 * takes goods by code or by barcode. On confirm it writes one negative xf line and a journal row
 * in khjiaofei_m, raises stock and credits the customer's account. CustomerReturnList deletes a
 * return by number, undoing the stock change and taking back the credit given, and refuses numbers
 * that are stale or missing. Each test builds a fresh SalesShop whose dialogs record every message
 * shown and answer questions from a queue; accounts are read from SalesShop::account() as
 * "balance/debt" text.
 */
#include "SalesFixture.h"
#include "sales/CustomerReturn.h"
#include "sales/CustomerReturnList.h"

#include <QtTest>

namespace {

// Builds an entry that passes every check: the fixture's customer and staff codes with names, the
// fixture day, and price and quantity as raw text. Tests can then change one field to cause one
// refusal.
CustomerReturn::Entry entry(const QString &price, const QString &quantity)
{
    CustomerReturn::Entry e;
    e.customerCode = SalesShop::customer();
    e.customerName = QStringLiteral("李明");
    e.staffCode = SalesShop::staff();
    e.staffName = QStringLiteral("王芳");
    e.date = SalesShop::day();
    e.priceText = price;
    e.quantityText = quantity;
    return e;
}

// Runs reserve, chooseGoods of CP1 and confirm in that order and stops at the first failure. An
// empty string means some step refused, so callers test isEmpty instead of a flag.
QString confirmedReturn(SalesShop &shop, const QString &price, const QString &quantity)
{
    CustomerReturn r(*shop.dm, shop.dialogs);
    if (!r.reserve() || !r.chooseGoods(QStringLiteral("CP1")) || !r.confirm(entry(price, quantity)))
        return QString();
    return r.number();
}

// A POS return as the checkout writes it: negative lines under an SF
// number, no journal row, stock raised.
QString posReturn(SalesShop &shop)
{
    // Written by hand under the SF prefix, so it can never equal a KHTH number that a
    // CustomerReturn reserves.
    const QString number = QStringLiteral("SF261213000088");
    // Each pair is the goods and the quantity returned. xf stores the quantity negated while stock
    // rises by the positive amount, so CP1 goes from 10 to 11 and CP2 from 5 to 7.
    for (const auto &[goods, quantity] : {std::pair{QStringLiteral("CP1"), 1.0}, {QStringLiteral("CP2"), 2.0}}) {
        shop.exec(QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,riqi,"
                                 "kehubianhao,zhiyuanbianhao,beizhu) values (:n,:g,4,:q,'2026-12-13',:c,:s,'pos结算')"),
                  {{QStringLiteral("n"), number},
                   {QStringLiteral("g"), goods},
                   {QStringLiteral("q"), -quantity},
                   {QStringLiteral("c"), SalesShop::customer()},
                   {QStringLiteral("s"), SalesShop::staff()}});
        shop.exec(QStringLiteral("update spinfo set kucun = kucun + :q where bianhao=:g"),
                  {{QStringLiteral("q"), quantity}, {QStringLiteral("g"), goods}});
    }
    return number;
}

}

// Lets CustomerReturn::Entry serve as a QTest data column in refusedEntriesWriteNothing_data.
Q_DECLARE_METATYPE(CustomerReturn::Entry)

class tst_CustomerReturn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmWritesReturnJournalStockAndAccount();
    void creditPaysOffDebtFirst();
    void refusedEntriesWriteNothing_data();
    void refusedEntriesWriteNothing();
    void goodsByBarcodeOnlyCounted();
    void placeholderLifecycle();
    void deleteReversesTheCreditGiven_data();
    void deleteReversesTheCreditGiven();
    void deletingPosReturnRestoresEveryLineAndNoCredit();
    void staleReturnDeletionRefused();
};

void tst_CustomerReturn::confirmWritesReturnJournalStockAndAccount()
{
    SalesShop shop;
    // Sets CP1's average cost just before the return, so the row can be checked for the value
    // current at confirmation.
    shop.exec(QStringLiteral("update spinfo set AvgPrice = 3.25 where bianhao='CP1'"));
    const QString number = confirmedReturn(shop, QStringLiteral("15"), QStringLiteral("2"));
    // The failure text is the dialog log, so a refused confirmation shows why the number came back
    // empty.
    QVERIFY2(number.startsWith(QStringLiteral("KHTH261213")), qPrintable(shop.dialogs.shown.join(QLatin1Char('\n'))));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("退货完成！")});

    // Only one row remains under the number, so the placeholder does not survive beside the goods
    // line.
    QCOMPARE(shop.rowsOf(number), 1);
    QSqlQuery row = shop.dm->OpenQuery(
        QStringLiteral("select chanpinbianhao, riqi, kehubianhao, zhiyuanbianhao, beizhu, xiaoshoudanjia,"
                       " xiaoshoushuliang, AvgPrice, xiaojijine is null, bdss is null from xf where luishuihao=:n"),
        {{QStringLiteral("n"), number}});
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("CP1"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(row.value(2).toString(), SalesShop::customer());
    QCOMPARE(row.value(3).toString(), SalesShop::staff());
    QCOMPARE(row.value(4).toString(), QStringLiteral("客户退货"));
    QCOMPARE(row.value(5).toDouble(), 15.0);
    // The returned quantity 2 is stored as -2, while the price stays positive.
    QCOMPARE(row.value(6).toDouble(), -2.0);
    QCOMPARE(row.value(7).toDouble(), 3.25);
    // Both xiaojijine and bdss stay null on a return line.
    QVERIFY(row.value(8).toBool() && row.value(9).toBool());

    // The journal amount is the return's value negated, 15 × 2 = 30 stored as -30.0, and
    // pingzhenghao points back to the return number.
    QCOMPARE(shop.value(QStringLiteral("select kehubianhao||'|'||riqi||'|'||shijijine||'|'||zhaiyao||'|'||"
                                       "jingbanrenbianhao||'|'||pingzhenghao from khjiaofei_m"))
                 .toString(),
             QStringList({SalesShop::customer(), "2026-12-13", "-30.0", "客户退货", SalesShop::staff(), number})
                 .join(QLatin1Char('|')));
    // Stock rises from the fixture's 10 by the 2 returned.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 12.0);
    // With no debt on the account, the whole 30 becomes balance.
    QCOMPARE(shop.account(), QStringLiteral("30.00/0.00"));
}

void tst_CustomerReturn::creditPaysOffDebtFirst()
{
    SalesShop shop;
    // Debt of 50 and no balance: the 30 credit reduces the debt to 20 and adds nothing to the
    // balance.
    shop.setAccount(0, 50);
    QVERIFY(!confirmedReturn(shop, QStringLiteral("15"), QStringLiteral("2")).isEmpty());
    QCOMPARE(shop.account(), QStringLiteral("0.00/20.00"));
}

void tst_CustomerReturn::refusedEntriesWriteNothing_data()
{
    QTest::addColumn<CustomerReturn::Entry>("entry");
    QTest::addColumn<bool>("chooseGoods");
    QTest::addColumn<QString>("message");

    // Price and quantity that parse to zero share these "enter a value" messages, while negative
    // and unparseable text each get their own message.
    const QString noPrice = QStringLiteral("请输入退货的单价！");
    const QString noQuantity = QStringLiteral("请输入退货的数量！");
    CustomerReturn::Entry noCustomer = entry("15", "2");
    // A name made only of a space counts as empty.
    noCustomer.customerName = QStringLiteral(" ");
    CustomerReturn::Entry noStaff = entry("15", "2");
    noStaff.staffName.clear();
    QTest::newRow("no customer") << noCustomer << true << "客户名称不能为空！";
    QTest::newRow("no staff") << noStaff << true << "经办职员不能为空！";
    // Every field is valid here and only the goods were never chosen, which is why chooseGoods is
    // false for this row.
    QTest::newRow("no goods") << entry("15", "2") << false << "请选择要退货的产品！";
    QTest::newRow("price 0") << entry("0", "2") << true << noPrice;
    QTest::newRow("price 0.0") << entry("0.0", "2") << true << noPrice;
    // Surrounding spaces are ignored: " 00 " reads as zero, not as invalid text.
    QTest::newRow("price 00 spaced") << entry(" 00 ", "2") << true << noPrice;
    QTest::newRow("quantity 0.00") << entry("15", "0.00") << true << noQuantity;
    QTest::newRow("quantity negative") << entry("15", "-2") << true << "退货的数量不能是负数，请重新输入。";
    QTest::newRow("price negative") << entry("-15", "2") << true << "退货的单价不能是负数，请重新输入。";
    QTest::newRow("price not a number") << entry("abc", "2") << true << "单价“abc”不是有效的数值，请重新输入。";
    // An empty quantity is reported as an invalid number, not as a missing one, unlike "0.00"
    // above.
    QTest::newRow("quantity empty") << entry("15", "") << true << "数量“”不是有效的数值，请重新输入。";
}

void tst_CustomerReturn::refusedEntriesWriteNothing()
{
    QFETCH(CustomerReturn::Entry, entry);
    QFETCH(bool, chooseGoods);
    QFETCH(QString, message);

    SalesShop shop;
    CustomerReturn r(*shop.dm, shop.dialogs);
    QVERIFY(r.reserve());
    if (chooseGoods)
        QVERIFY(r.chooseGoods(QStringLiteral("CP1")));
    // Each refused entry shows exactly one message, and none of the tables that confirmation
    // writes changes.
    QVERIFY(!r.confirm(entry));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 0);
    QCOMPARE(shop.count(QStringLiteral("zhuangwu")), 0);
    // CP1 stays at the fixture's 10.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    // The reservation stays for the corrected entry.
    QCOMPARE(shop.count(QStringLiteral("xf"), QStringLiteral("chanpinbianhao='产品编号'")), 1);
}

void tst_CustomerReturn::goodsByBarcodeOnlyCounted()
{
    SalesShop shop;
    // CP9 gets barcode 690009 and is then given cptype '不计库存产品', with xinghao, guige and miaoshu
    // filled for goodsLines.
    shop.addGoods(QStringLiteral("CP9"), QStringLiteral("服务卡"), 0, 0, QStringLiteral("690009"));
    shop.exec(QStringLiteral("update spinfo set cptype='不计库存产品', xinghao='M', guige='G', miaoshu='D'"
                             " where bianhao='CP9'"));
    CustomerReturn r(*shop.dm, shop.dialogs);
    // The barcode lookup refuses goods of that kind with a warning and leaves the return without
    // goods.
    QVERIFY(!r.chooseByBarcode(QStringLiteral("690009")));
    QCOMPARE(shop.dialogs.last(),
             QStringLiteral("warning||对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。"));
    QVERIFY(!r.hasGoods());
    // The chooser does not ask about the kind.
    QVERIFY(r.chooseGoods(QStringLiteral("CP9")));
    // goodsLines joins name, xinghao, guige and miaoshu with newlines, and barcode() comes from
    // the chosen goods' row.
    QCOMPARE(r.goodsLines(), QStringLiteral("服务卡\nM\nG\nD"));
    QCOMPARE(r.barcode(), QStringLiteral("690009"));
}

void tst_CustomerReturn::placeholderLifecycle()
{
    SalesShop shop;
    QString kept;
    {
        // Destroying an unconfirmed return removes its placeholder, so xf is empty once the scope
        // ends.
        CustomerReturn unconfirmed(*shop.dm, shop.dialogs);
        QVERIFY(unconfirmed.reserve());
        QCOMPARE(shop.rowsOf(unconfirmed.number()), 1);
    }
    QCOMPARE(shop.count(QStringLiteral("xf")), 0);
    {
        CustomerReturn r(*shop.dm, shop.dialogs);
        QVERIFY(r.reserve());
        QVERIFY(r.chooseGoods(QStringLiteral("CP2")));
        // The reservation went (a start-up sweep, another till): a fresh
        // number, never a return without its row.
        shop.exec(QStringLiteral("delete from xf"));
        QVERIFY(r.confirm(entry(QStringLiteral("2"), QStringLiteral("1"))));
        kept = r.number();
    }
    // The confirmed number has exactly one row, and it is the number the journal row points to.
    QCOMPARE(shop.rowsOf(kept), 1);
    QCOMPARE(shop.value(QStringLiteral("select pingzhenghao from khjiaofei_m")).toString(), kept);
}

void tst_CustomerReturn::deleteReversesTheCreditGiven_data()
{
    QTest::addColumn<QString>("meanwhile");   // the account before deleting; "" none
    QTest::addColumn<QString>("after");
    // Each row sets the account after the return has credited 30, then expects deletion to take
    // those 30 back: from the balance first, with any shortfall added to debt. An empty "after"
    // means the account row is gone.
    QTest::newRow("balance spent") << ""
                                   << "0.00/30.00";
    QTest::newRow("balance covers it") << "50.00/0.00"
                                       << "20.00/0.00";
    QTest::newRow("balance as credited") << "30.00/0.00"
                                         << "";
    QTest::newRow("balance partly spent, debt added") << "10.00/5.00"
                                                      << "0.00/25.00";
}

void tst_CustomerReturn::deleteReversesTheCreditGiven()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, after);
    SalesShop shop;
    const QString number = confirmedReturn(shop, QStringLiteral("15"), QStringLiteral("2"));
    QVERIFY(!number.isEmpty());
    // Clearing zhuangwu drops the account the confirmation created, so each row starts from its
    // own meanwhile value or from no account at all.
    shop.exec(QStringLiteral("delete from zhuangwu"));
    if (!meanwhile.isEmpty())
        shop.setAccount(meanwhile.section(QLatin1Char('/'), 0, 0).toDouble(),
                        meanwhile.section(QLatin1Char('/'), 1, 1).toDouble());

    // Only the deletion's messages are compared, and the one queued yes answers its confirmation
    // question.
    shop.dialogs.shown.clear();
    shop.dialogs.answers.enqueue(true);
    QCOMPARE(CustomerReturnList(*shop.dm).deleteReturn(number), Deletion::Deleted);
    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList({QStringLiteral("真的要将这条张消费单据删除吗？"), QStringLiteral("删除成功！")}));
    QCOMPARE(shop.account(), after);
    // CP1 drops back from 12 to 10.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.rowsOf(number), 0);
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 0);
}

void tst_CustomerReturn::deletingPosReturnRestoresEveryLineAndNoCredit()
{
    SalesShop shop;
    shop.exec(QStringLiteral("insert into zyinfo ([编号],[姓名]) values (:s,'王芳')"),
              {{QStringLiteral("s"), SalesShop::staff()}});
    // This balance of 5 must survive the deletion, because a POS return gave no credit.
    shop.setAccount(5, 0);
    const QString number = posReturn(shop);
    // Stock of CP2 is 5 plus the 2 returned.
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 7.0);
    // The list shows one row per goods; deleting either deletes the number.
    CustomerReturnList list(*shop.dm);
    // Opened over all data, the list holds one row for each of the two goods lines under the
    // number.
    QCOMPARE(list.open({DateRange::allData(SalesShop::day()), QString()})->rows->rowCount(), 2);
    shop.dialogs.answers.enqueue(true);
    QCOMPARE(list.deleteReturn(number), Deletion::Deleted);
    // Deleting takes back each line's return, CP1 from 11 to 10 and CP2 from 7 to 5, while the
    // account keeps its 5.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 5.0);
    QCOMPARE(shop.account(), QStringLiteral("5.00/0.00"));
    QCOMPARE(shop.rowsOf(number), 0);
}

void tst_CustomerReturn::staleReturnDeletionRefused()
{
    SalesShop shop;
    const QString number = confirmedReturn(shop, QStringLiteral("15"), QStringLiteral("2"));
    CustomerReturnList list(*shop.dm);
    // Two yes answers are queued, one for each deletion call.
    shop.dialogs.answers << true << true;
    QCOMPARE(list.deleteReturn(number), Deletion::Deleted);
    shop.setAccount(40, 0);
    // The number no longer exists, so the result is Stale and the 30 credit is not taken back a
    // second time: stock and the newly set 40 balance stay as they are.
    QCOMPARE(list.deleteReturn(number), Deletion::Stale);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||该单据已经被删除，不能重复删除！"));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.account(), QStringLiteral("40.00/0.00"));
    // With no number at all, the list refuses with its own warning.
    QCOMPARE(list.deleteReturn(std::nullopt), Deletion::Refused);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||没有单据可供退货！"));
}

QTEST_GUILESS_MAIN(tst_CustomerReturn)
#include "tst_customerreturn.moc"
