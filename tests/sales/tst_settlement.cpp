/*
 * Tests SalesDocument settlement without any screens. documentWorth opens a document and adds one
 * CP1 line of two at half the due amount. The tests then call settle, prepareSettlement,
 * needsMethodChoice or checkBeforeSettlement and read back the xf rows, the khjiaofei_m journal
 * and the customer account through the SalesShop fixture. Data rows pair each kind and method with
 * the expected beizhu and zhaiyao texts, the amount received and the account after. The refused
 * cases check that a rejected settle leaves rows, journal and account as they were and no
 * transaction open.
 */
#include "SalesFixture.h"

#include <QtTest>

// Registers these types so QTest::addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(SettlementKind)
Q_DECLARE_METATYPE(SettlementMethod)
Q_DECLARE_METATYPE(SettlementAmounts)

namespace {

// A document of goods CP1 worth `due` (two at half the price).
std::unique_ptr<SalesDocument> documentWorth(SalesShop &shop, const QString &due,
                                             SalesDocument::Mode mode = SalesDocument::Mode::Sales)
{
    // Returns nullptr if opening or adding the line fails, so each caller checks the pointer with
    // QVERIFY before using it.
    auto doc = std::make_unique<SalesDocument>(*shop.dm, shop.dialogs, mode);
    if (!doc->open())
        return nullptr;
    // Worked example: a due of "80" gives 40.0000 at four decimals, and two of them make 80. A due
    // of "0.3" gives 0.15 each.
    const Money half = Money::fromDouble(due.toDouble() / 2);
    if (!doc->addLine(QStringLiteral("CP1"), half.toString(4), QStringLiteral("2")))
        return nullptr;
    return doc;
}

// Builds one line per journal row: customer, date, amount with two decimals, zhaiyao, staff and
// voucher number, joined by "|". The query has no order, so the callers here compare it where a
// single row is expected.
QString journal(const SalesShop &shop)
{
    QSqlQuery q = shop.dm->OpenQuery(QStringLiteral("select kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao,"
                                                    " pingzhenghao from khjiaofei_m"));
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), Money::fromVariant(q.value(2)).toString(2),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                    .join(QLatin1Char('|'));
    return rows.join(QLatin1Char('\n'));
}

// Every row of the document as "goods|date|customer|staff|beizhu|bdss".
QStringList documentRows(const SalesShop &shop, const QString &number)
{
    // coalesce prints a null goods code as "-", which marks the placeholder row. Ordering by ID
    // keeps the rows in the order they were inserted. bdss and weixiufei are formatted with two
    // decimals.
    QSqlQuery q =
        shop.dm->OpenQuery(QStringLiteral("select coalesce(chanpinbianhao,'-'), riqi, kehubianhao, zhiyuanbianhao,"
                                          " beizhu, bdss, weixiufei, weixiuxiangmu, weixiubeizhu"
                                          " from xf where luishuihao=:n order by ID"),
                           {{QStringLiteral("n"), number}});
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(),
                            q.value(1).toString(),
                            q.value(2).toString(),
                            q.value(3).toString(),
                            q.value(4).toString(),
                            Money::fromVariant(q.value(5)).toString(2),
                            Money::fromVariant(q.value(6)).toString(2),
                            q.value(7).toString(),
                            q.value(8).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// Discounted and paid-now default to "0". Every text, including empty or badly formed text, is
// passed on unchanged, so the refused cases can feed invalid input.
SettlementAmounts amounts(const QString &full, const QString &discounted = QStringLiteral("0"),
                          const QString &paidNow = QStringLiteral("0"))
{
    SettlementAmounts a;
    a.full = full;
    a.discounted = discounted;
    a.paidNow = paidNow;
    return a;
}

}

class tst_Settlement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settle_data();
    void settle();
    void prepare_netsBeforeOfferingCredit_data();
    void prepare_netsBeforeOfferingCredit();
    void refused_data();
    void refused();
    void secondConfirmSettlesOnce();
    void failedStatementLeavesNothing();
    void repair_feeOnly();
    void repair_feeAndParts();
    void vouchersAreConsecutive();
};

// Each row gives the account before ("balance/debt", empty for none), the due, the kind and method
// chosen, the typed amounts, the amount received, and the expected beizhu, zhaiyao and account
// after.
void tst_Settlement::settle_data()
{
    QTest::addColumn<QString>("accountBefore");   // "" none, else "balance/debt"
    QTest::addColumn<QString>("due");
    QTest::addColumn<SettlementKind>("kind");
    QTest::addColumn<SettlementMethod>("method");
    QTest::addColumn<SettlementAmounts>("typed");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("beizhu");
    QTest::addColumn<QString>("zhaiyao");
    QTest::addColumn<QString>("accountAfter");

    // The first document number issued in the fixture. first is the zhaiyao prefix built from it.
    const QString n = QStringLiteral("SF261213000001");
    const QString first = QStringLiteral("单据号") + n + QStringLiteral("第一次交费");
    QTest::newRow("full, no account") << ""
                                      << "80" << SettlementKind::Full << SettlementMethod::Direct << amounts("80")
                                      << "80.00"
                                      << "全款结算::备注" << first + "::全款结算方式"
                                      << "";
    // The full field is editable: less than due is recorded as paid in full.
    QTest::newRow("full, less typed") << ""
                                      << "80" << SettlementKind::Full << SettlementMethod::Direct << amounts("60")
                                      << "60.00"
                                      << "全款结算::备注" << first + "::全款结算方式"
                                      << "";
    // Paying 70 of 80 as a discount leaves the existing debt of 20 as it was; a discount adds no
    // debt.
    QTest::newRow("discounted") << "0.00/20.00"
                                << "80" << SettlementKind::Discounted << SettlementMethod::Direct << amounts("80", "70")
                                << "70.00"
                                << "优惠结算::备注" << first + "::优惠结算方式"
                                << "0.00/20.00";
    // Worked example: 100 due, 30 paid now, so the new debt is 100 − 30 = 70.
    QTest::newRow("credit, no account") << ""
                                        << "100" << SettlementKind::Credit << SettlementMethod::Direct
                                        << amounts("100", "0", "30") << "30.00"
                                        << "欠款结算::备注" << first + "::欠款结算方式"
                                        << "0.00/70.00";
    // Worked example: an existing debt of 50 plus 20 − 0 = 70.
    QTest::newRow("credit onto a debt") << "0.00/50.00"
                                        << "20" << SettlementKind::Credit << SettlementMethod::Direct
                                        << amounts("20", "0", "0") << "0.00"
                                        << "欠款结算::备注" << first + "::欠款结算方式"
                                        << "0.00/70.00";
    // Worked example: a balance of 30 is netted against a debt of 50 first, giving 0/20. Then 20
    // due with 5 paid adds 15, for a debt of 35.
    QTest::newRow("credit after netting")
        << "30.00/50.00"
        << "20" << SettlementKind::Credit << SettlementMethod::Direct << amounts("20", "0", "5") << "5.00"
        << "欠款结算::备注" << first + "::欠款结算方式"
        << "0.00/35.00";
    // Cash leaves the balance of 50 untouched, and the cash marker goes into beizhu.
    QTest::newRow("full, cash") << "50.00/0.00"
                                << "80" << SettlementKind::Full << SettlementMethod::Cash << amounts("80") << "80.00"
                                << "全款结算::现金结算备注" << first + "::全款结算方式"
                                << "50.00/0.00";
    // The typed " 70 " is trimmed, both for the amount received and in the beizhu text.
    QTest::newRow("discounted, cash") << "50.00/0.00"
                                      << "80" << SettlementKind::Discounted << SettlementMethod::Cash
                                      << amounts("80", " 70 ") << "70.00"
                                      << "优惠结算::现金结算  实收：70,备注" << first + "::优惠结算方式"
                                      << "50.00/0.00";
    // Paying from the balance takes 100 − 80 = 20. Here the zhaiyao joins with "," and ";;"
    // instead of "::".
    QTest::newRow("full, from balance") << "100.00/0.00"
                                        << "80" << SettlementKind::Full << SettlementMethod::Balance << amounts("80")
                                        << "80.00"
                                        << "全款结算;;冲减结余金额备注" << first + ",全款结算方式;;冲减结余金额"
                                        << "20.00/0.00";
    // Only the discounted 70 is deducted, so the balance ends at 100 − 70 = 30.
    QTest::newRow("discounted, from balance")
        << "100.00/0.00"
        << "80" << SettlementKind::Discounted << SettlementMethod::Balance << amounts("80", "70") << "70.00"
        << "优惠结算;;冲减结余金额  实收：70,备注" << first + ",优惠结算方式;;冲减结余金额"
        << "30.00/0.00";
    // 0.1 + 0.2 stored as a double still covers 0.3.
    QTest::newRow("balance exactly covers")
        << "0.30/0.00"
        << "0.3" << SettlementKind::Full << SettlementMethod::Balance << amounts("0.3") << "0.30"
        << "全款结算;;冲减结余金额备注" << first + ",全款结算方式;;冲减结余金额"
        << "0.00/0.00";
}

void tst_Settlement::settle()
{
    QFETCH(QString, accountBefore);
    QFETCH(QString, due);
    QFETCH(SettlementKind, kind);
    QFETCH(SettlementMethod, method);
    QFETCH(SettlementAmounts, typed);
    QFETCH(QString, received);
    QFETCH(QString, beizhu);
    QFETCH(QString, zhaiyao);
    QFETCH(QString, accountAfter);

    SalesShop shop;
    if (!accountBefore.isEmpty()) {
        const QStringList parts = accountBefore.split(QLatin1Char('/'));
        // Only the "0.30" row builds its balance as 0.1 + 0.2 in double arithmetic. Every other
        // row parses the text directly.
        const double balance = parts[0] == QLatin1String("0.30") ? 0.1 + 0.2 : parts[0].toDouble();
        shop.setAccount(balance, parts[1].toDouble());
    }
    auto doc = documentWorth(shop, due);
    QVERIFY(doc);
    // Confirms that documentWorth's half × 2 reproduces the due amount.
    QCOMPARE(doc->amountDue(SalesShop::header()), Money::fromDouble(due.toDouble()));
    QVERIFY(doc->settle(SalesShop::header(), kind, method, typed));
    QCOMPARE(shop.dialogs.shown, QStringList());

    const QString n = doc->number();
    const QString date = QStringLiteral("2026-12-13");
    // The placeholder is gone; every goods row carries the header values.
    const QStringList row{"CP1", date, SalesShop::customer(), SalesShop::staff(), beizhu, received, "0.00", "", ""};
    QCOMPARE(documentRows(shop, n), QStringList{row.join(QLatin1Char('|'))});
    QCOMPARE(journal(shop),
             QStringList(
                 {SalesShop::customer(), date, received, zhaiyao, SalesShop::staff(), QStringLiteral("PZ261213000001")})
                 .join(QLatin1Char('|')));
    QCOMPARE(shop.account(), accountAfter);
    // LastAmountReceived on dm holds the amount received, formatted the same way.
    QCOMPARE(shop.dm->LastAmountReceived.toString(2), received);
    QVERIFY(doc->isSettled());
}

void tst_Settlement::prepare_netsBeforeOfferingCredit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("askMethod");
    QTest::addColumn<QString>("after");

    // Each row gives the account before, whether credit is offered, whether a Full settlement asks
    // for a method, and the account after preparing.
    QTest::newRow("no account") << "" << true << false << "";
    QTest::newRow("balance") << "50/0" << false << true << "50.00/0.00";
    // Netting 30 against 50 gives 0.00/20.00. No balance is left, so credit is offered and no
    // method is asked.
    QTest::newRow("balance below debt") << "30/50" << true << false << "0.00/20.00";
    // Netting 50 against 30 gives 20.00/0.00. A balance remains, so credit is withheld and the
    // method must be chosen.
    QTest::newRow("balance above debt") << "50/30" << false << true << "20.00/0.00";
    // A residue of floating point is no balance.
    QTest::newRow("residue") << "0.00000001/0" << true << false << "0.00/0.00";
}

void tst_Settlement::prepare_netsBeforeOfferingCredit()
{
    QFETCH(QString, before);
    QFETCH(bool, credit);
    QFETCH(bool, askMethod);
    QFETCH(QString, after);

    SalesShop shop;
    if (!before.isEmpty())
        shop.setAccount(before.section(QLatin1Char('/'), 0, 0).toDouble(),
                        before.section(QLatin1Char('/'), 1).toDouble());
    auto doc = documentWorth(shop, QStringLiteral("10"));
    QVERIFY(doc);
    // prepareSettlement writes the netted account back and returns it. The check two lines on
    // holds for every row: Credit never asks for a method.
    const std::optional<CustomerAccount> account = doc->prepareSettlement(SalesShop::customer());
    QVERIFY(account);
    QCOMPARE(SalesDocument::creditOffered(*account), credit);
    QCOMPARE(doc->needsMethodChoice(SalesShop::customer(), SettlementKind::Full), askMethod);
    QVERIFY(!doc->needsMethodChoice(SalesShop::customer(), SettlementKind::Credit));
    QCOMPARE(shop.account(), after);
}

void tst_Settlement::refused_data()
{
    QTest::addColumn<QString>("accountBefore");
    QTest::addColumn<SettlementKind>("kind");
    QTest::addColumn<SettlementMethod>("method");
    QTest::addColumn<SettlementAmounts>("typed");
    QTest::addColumn<QString>("message");

    // The discounted field at "0" does not let a balance of 50 pay for 80.
    QTest::newRow("short balance") << "50/0" << SettlementKind::Full << SettlementMethod::Balance << amounts("80")
                                   << "结余金额不足，不能冲减！";
    // The discounted 60 is still above the balance of 50, so this is refused as well.
    QTest::newRow("short balance, discounted") << "50/0" << SettlementKind::Discounted << SettlementMethod::Balance
                                               << amounts("80", "60") << "结余金额不足，不能冲减！";
    QTest::newRow("no account to deduct from")
        << "" << SettlementKind::Full << SettlementMethod::Balance << amounts("80") << "结余金额不足，不能冲减！";
    // Paying 80.01 now is more than the 80 due.
    QTest::newRow("paying more than due on credit") << "" << SettlementKind::Credit << SettlementMethod::Direct
                                                    << amounts("80", "0", "80.01") << "本次付款金额不能大于应收金额！";
    QTest::newRow("credit with a balance") << "50/0" << SettlementKind::Credit << SettlementMethod::Direct
                                           << amounts("80", "0", "10") << "该客户有结余金额，不能欠款结算！";
    // The message quotes the kind and the exact text typed: the empty text, a letter o where a
    // digit belongs, and a negative number.
    QTest::newRow("emptied field") << "" << SettlementKind::Full << SettlementMethod::Direct << amounts("")
                                   << "全款结算“”不是有效的数值，请重新输入。";
    QTest::newRow("letters") << "" << SettlementKind::Discounted << SettlementMethod::Direct << amounts("80", "7o")
                             << "优惠结算“7o”不是有效的数值，请重新输入。";
    QTest::newRow("negative") << "" << SettlementKind::Credit << SettlementMethod::Direct << amounts("80", "0", "-5")
                              << "欠款结算“-5”不是有效的数值，请重新输入。";
}

void tst_Settlement::refused()
{
    QFETCH(QString, accountBefore);
    QFETCH(SettlementKind, kind);
    QFETCH(SettlementMethod, method);
    QFETCH(SettlementAmounts, typed);
    QFETCH(QString, message);

    SalesShop shop;
    if (!accountBefore.isEmpty())
        shop.setAccount(accountBefore.section(QLatin1Char('/'), 0, 0).toDouble(),
                        accountBefore.section(QLatin1Char('/'), 1).toDouble());
    // The account as it was before, kept as text for the comparison after the refusal.
    const QString account = shop.account();
    auto doc = documentWorth(shop, QStringLiteral("80"));
    QVERIFY(doc);
    QVERIFY(!doc->settle(SalesShop::header(), kind, method, typed));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    // Two undated xf rows remain, the placeholder and the CP1 line, so nothing was settled.
    QCOMPARE(shop.count(QStringLiteral("xf"), QStringLiteral("riqi is null")), 2);
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 0);
    QCOMPARE(shop.account(), account);
    QVERIFY(!doc->isSettled());
    // A depth of 0 means the refused settle left no transaction open.
    QCOMPARE(shop.dm->transactionDepth(), 0);
}

void tst_Settlement::secondConfirmSettlesOnce()
{
    SalesShop shop;
    auto doc = documentWorth(shop, QStringLiteral("100"));
    QVERIFY(doc);
    QVERIFY(
        doc->settle(SalesShop::header(), SettlementKind::Credit, SettlementMethod::Direct, amounts("100", "0", "30")));
    QVERIFY(
        !doc->settle(SalesShop::header(), SettlementKind::Credit, SettlementMethod::Direct, amounts("100", "0", "30")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("本单据已经结算过了，不能重复结算！")});
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
    QCOMPARE(shop.account(), QStringLiteral("0.00/70.00"));

    // Settled on another till meanwhile: the rows carry a date now.
    auto other = documentWorth(shop, QStringLiteral("10"));
    QVERIFY(other);
    // A date on the rows is what marks them as settled, so the next settle is refused before it
    // writes anything.
    shop.exec(QStringLiteral("update xf set riqi='2026-12-13' where luishuihao=:n"),
              {{QStringLiteral("n"), other->number()}});
    QVERIFY(!other->settle(SalesShop::header(), SettlementKind::Full, SettlementMethod::Direct, amounts("10")));
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||本单据已经结算过了，不能重复结算！"));
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
}

// A trigger makes the final debt update abort. Everything settle wrote before that point must be
// rolled back, and an error message must be shown.
void tst_Settlement::failedStatementLeavesNothing()
{
    SalesShop shop;
    shop.setAccount(0, 20);
    auto doc = documentWorth(shop, QStringLiteral("100"));
    QVERIFY(doc);
    // The debt is the last write: journal and header are already issued.
    shop.exec(QStringLiteral("create trigger fail_debt before update of quankuanjine on zhuangwu"
                             " begin select raise(abort, 'disk I/O error'); end"));
    QVERIFY(
        !doc->settle(SalesShop::header(), SettlementKind::Credit, SettlementMethod::Direct, amounts("100", "0", "30")));
    // The message is the error prefix followed by the text raised by the trigger.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("发生错误: disk I/O error")});
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 0);
    QCOMPARE(shop.count(QStringLiteral("xf"), QStringLiteral("riqi is null")), 2);
    // The debt stays at 20, and no journal row or dated xf row survives.
    QCOMPARE(shop.account(), QStringLiteral("0.00/20.00"));
    QCOMPARE(shop.dm->transactionDepth(), 0);
    QVERIFY(!doc->isSettled());

    // With the trigger dropped, the same document settles: 20 + 100 − 30 = 90 of debt.
    shop.exec(QStringLiteral("drop trigger fail_debt"));
    QVERIFY(
        doc->settle(SalesShop::header(), SettlementKind::Credit, SettlementMethod::Direct, amounts("100", "0", "30")));
    QCOMPARE(shop.account(), QStringLiteral("0.00/90.00"));
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
}

void tst_Settlement::repair_feeOnly()
{
    SalesShop shop;
    shop.setAccount(100, 0);
    SalesDocument doc(*shop.dm, shop.dialogs, SalesDocument::Mode::Repair);
    QVERIFY(doc.open());
    SalesHeader h = SalesShop::header();
    h.repairFeeText = QStringLiteral("0");
    // Nothing to settle yet.
    QVERIFY(!doc.checkBeforeSettlement(h));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("本单据还没有消费名目，不能结算！")});
    // The letter O in "2O" makes the fee invalid, and the message quotes that text.
    h.repairFeeText = QStringLiteral("2O");
    QVERIFY(!doc.checkBeforeSettlement(h));
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||维修工时费“2O”不是有效的数值，请重新输入。"));
    shop.dialogs.shown.clear();

    // The item and remark are trimmed before they are stored, as the row checked below shows.
    h.repairFeeText = QStringLiteral("20");
    h.repairItem = QStringLiteral(" 换笔尖 ");
    h.repairRemark = QStringLiteral(" 加急 ");
    // With no goods, the amount due equals the fee alone.
    QCOMPARE(doc.amountDue(h), Money::fromDouble(20));
    QVERIFY(doc.settle(h, SettlementKind::Full, SettlementMethod::Balance, amounts("20")));
    QCOMPARE(shop.dialogs.shown, QStringList());
    // The placeholder became the repair row and keeps the amount received.
    QCOMPARE(documentRows(shop, doc.number()),
             QStringList{QStringLiteral("-|2026-12-13|KH000007|ZY000003|维修::备注|20.00|20.00|换笔尖|加急")});
    // The fee of 20 is deducted from the balance: 100 − 20 = 80.
    QCOMPARE(shop.account(), QStringLiteral("80.00/0.00"));
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m"), QStringLiteral("shijijine=20")), 1);
}

// Worked total: the CP1 line of 30, plus CP2 at 0 × 1, plus a fee of 12.5, gives 42.5.
void tst_Settlement::repair_feeAndParts()
{
    SalesShop shop;
    auto doc = documentWorth(shop, QStringLiteral("30"), SalesDocument::Mode::Repair);
    QVERIFY(doc);
    QVERIFY(doc->addLine(QStringLiteral("CP2"), QStringLiteral("0"), QStringLiteral("1")));
    SalesHeader h = SalesShop::header();
    h.repairFeeText = QStringLiteral("12.5");
    h.repairItem = QStringLiteral("修理");
    QCOMPARE(doc->amountDue(h), Money::fromDouble(42.5));
    QVERIFY(doc->settle(h, SettlementKind::Full, SettlementMethod::Direct, amounts("42.5")));
    // Each goods row carries the amount received of 42.50, the fee of 12.50 and the item. Only two
    // rows remain, so the placeholder is removed when there are goods.
    const QString common = QStringLiteral("|2026-12-13|KH000007|ZY000003|维修::备注|42.50|12.50|修理|");
    QCOMPARE(documentRows(shop, doc->number()),
             (QStringList{QStringLiteral("CP1") + common, QStringLiteral("CP2") + common}));
    // Sections 2 to 3 of the journal line are the amount and the zhaiyao.
    QCOMPARE(journal(shop).section(QLatin1Char('|'), 2, 3),
             QStringLiteral("42.50|单据号") + doc->number() + QStringLiteral("第一次交费::全款结算方式"));
}

void tst_Settlement::vouchersAreConsecutive()
{
    SalesShop shop;
    // Two documents settled one after the other within one shop.
    for (int i = 0; i < 2; ++i) {
        auto doc = documentWorth(shop, QStringLiteral("10"));
        QVERIFY(doc);
        QVERIFY(doc->settle(SalesShop::header(), SettlementKind::Full, SettlementMethod::Direct, amounts("10")));
    }
    // The inner query orders by voucher number, so group_concat lists the two vouchers in
    // ascending order; their numbers must follow on directly.
    QCOMPARE(
        shop.value(QStringLiteral("select group_concat(pingzhenghao, ',') from (select pingzhenghao from khjiaofei_m"
                                  " order by pingzhenghao)"))
            .toString(),
        QStringLiteral("PZ261213000001,PZ261213000002"));
}

QTEST_GUILESS_MAIN(tst_Settlement)
#include "tst_settlement.moc"
