/*
 * Tests SalesList::deleteDocument, which removes a settled or POS sale by number, restores the
 * stock its lines took and reverses what the settlement recorded in the journal and the customer's
 * account. Helpers either settle a document through SalesDocument or write POS rows directly, and
 * setAccountTo replaces the account with "balance/debt" text. The data-driven test varies the
 * mode, settlement kind, method and the account in between. Other tests check that a repeated
 * deletion is reported Stale, and that refusals, a declined question and too low a role leave the
 * document, its stock and its journal row in place.
 */
#include "SalesFixture.h"
#include "sales/SalesList.h"

#include <QtTest>

// Registers both enums so they can serve as QTest data columns.
Q_DECLARE_METATYPE(SettlementKind)
Q_DECLARE_METATYPE(SettlementMethod)

namespace {

// An account as SalesShop::account() writes it; "" for no row.
using Account = QString;

// Two of CP1 at `price`; a repair adds a fee of 20.
QString settleDocument(SalesShop &shop, SalesDocument::Mode mode, SettlementKind kind, SettlementMethod method,
                       const QString &price, const QString &amount)
{
    // Opens a document, adds one line of 2 × CP1 and settles it with full, discounted and paid-now
    // amounts all equal to amount. A failure at any step returns an empty number, and the reason
    // stays in the dialog log.
    SalesDocument doc(*shop.dm, shop.dialogs, mode);
    if (!doc.open())
        return QString();
    SalesHeader header = SalesShop::header();
    // A repair carries a fee of 20 on top of the goods, so 2 × 15 + 20 = 50 in the repair row.
    if (mode == SalesDocument::Mode::Repair)
        header.repairFeeText = QStringLiteral("20");
    if (!doc.addLine(QStringLiteral("CP1"), price, QStringLiteral("2")))
        return QString();
    SettlementAmounts a;
    a.full = amount;
    a.discounted = amount;
    a.paidNow = amount;
    if (!doc.settle(header, kind, method, a))
        return QString();
    return doc.number();
}

// A POS sale as the checkout writes it: two lines under one SF number, the
// walk-in remark, stock lowered, no journal row.
QString posSale(SalesShop &shop)
{
    // Both lines are priced at 4, so xiaojijine is 4 × quantity and bdss holds 16, the sum of the
    // line amounts 4 and 12. Stock falls to 9 for CP1 and to 2 for CP2.
    const QString number = QStringLiteral("SF261213000077");
    for (const auto &[goods, quantity] : {std::pair{QStringLiteral("CP1"), 1.0}, {QStringLiteral("CP2"), 3.0}}) {
        shop.exec(QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,xiaojijine,"
                                 "riqi,kehubianhao,zhiyuanbianhao,beizhu,bdss) values (:n,:g,4,:q,:x,'2026-12-13',:c,"
                                 ":s,'pos结算',16)"),
                  {{QStringLiteral("n"), number},
                   {QStringLiteral("g"), goods},
                   {QStringLiteral("q"), quantity},
                   {QStringLiteral("x"), 4 * quantity},
                   {QStringLiteral("c"), SalesShop::customer()},
                   {QStringLiteral("s"), SalesShop::staff()}});
        shop.exec(QStringLiteral("update spinfo set kucun = kucun - :q where bianhao=:g"),
                  {{QStringLiteral("q"), quantity}, {QStringLiteral("g"), goods}});
    }
    return number;
}

// Clears zhuangwu first, so "" leaves the customer with no account row; any other text is split at
// '/' and both figures are written.
void setAccountTo(const SalesShop &shop, const Account &account)
{
    shop.exec(QStringLiteral("delete from zhuangwu"));
    if (account.isEmpty())
        return;
    const QStringList parts = account.split(QLatin1Char('/'));
    shop.setAccount(parts.at(0).toDouble(), parts.at(1).toDouble());
}

// Counts journal rows whose zhaiyao begins with this document's own text. A longer number does not
// match, because the LIKE pattern needs 第一次交费 right after the number.
int journalRowsOf(const SalesShop &shop, const QString &number)
{
    return shop.count(QStringLiteral("khjiaofei_m"), QStringLiteral("zhaiyao like :z"),
                      {{QStringLiteral("z"), QStringLiteral("单据号") + number + QStringLiteral("第一次交费%")}});
}

}

class tst_DocumentDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reversesWhatSettlementRecorded_data();
    void reversesWhatSettlementRecorded();
    void staleDeletionIsRefused();
    void refusalsChangeNothing();
};

void tst_DocumentDeletion::reversesWhatSettlementRecorded_data()
{
    QTest::addColumn<bool>("pos");
    QTest::addColumn<SalesDocument::Mode>("mode");
    QTest::addColumn<SettlementKind>("kind");
    QTest::addColumn<SettlementMethod>("method");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<Account>("before");      // before settling; "" no account
    QTest::addColumn<Account>("meanwhile");   // set after settling ("-": left as settled)
    QTest::addColumn<Account>("after");

    const auto sales = SalesDocument::Mode::Sales;
    const auto full = SettlementKind::Full;
    const auto direct = SettlementMethod::Direct;
    const QString asSettled = QStringLiteral("-");
    // A full payment of 2 × 25 = 50 touches no account, so there is none before or after.
    QTest::newRow("cash in full, no account") << false << sales << full << direct << "25"
                                              << "50"
                                              << "" << asSettled << "";
    // Payment in cash leaves the existing balance of 10 out of it, and it stays 10 after deletion.
    QTest::newRow("cash in full, balance kept") << false << sales << full << SettlementMethod::Cash << "25"
                                                << "50"
                                                << "10.00/0.00" << asSettled << "10.00/0.00";
    // The 40 is taken from a balance of 50, and deletion gives it back, returning to 50.
    QTest::newRow("from the balance") << false << sales << full << SettlementMethod::Balance << "20"
                                      << "40"
                                      << "50.00/0.00" << asSettled << "50.00/0.00";
    // The 40 uses up a balance of 40, and deletion puts the 40 back on the account.
    QTest::newRow("from the balance, account since removed")
        << false << sales << full << SettlementMethod::Balance << "20"
        << "40"
        << "40.00/0.00" << asSettled << "40.00/0.00";
    // On credit, 100 of goods with 30 paid leaves 70 of debt, which deletion removes, leaving no
    // account row.
    QTest::newRow("credit, debt open") << false << sales << SettlementKind::Credit << direct << "50"
                                       << "30"
                                       << "" << asSettled << "";
    // The 70 debt was later paid from a prepayment of 200, leaving 130. Removing the document
    // turns the paid 70 back into balance, giving 200.
    QTest::newRow("credit, debt since paid by a prepayment of 200")
        << false << sales << SettlementKind::Credit << direct << "50"
        << "30"
        << ""
        << "130.00/0.00"
        << "200.00/0.00";
    // A balance of -20 with the 70 debt: deletion removes the 70 and the negative balance becomes
    // 20 of debt.
    QTest::newRow("credit, negative balance from a deleted payment")
        << false << sales << SettlementKind::Credit << direct << "50"
        << "30"
        << ""
        << "-20.00/70.00"
        << "0.00/20.00";
    // 100 of goods settled with 80 paid leaves no account.
    QTest::newRow("discounted cash") << false << sales << SettlementKind::Discounted << direct << "50"
                                     << "80"
                                     << "" << asSettled << "";
    // 2 × 15 plus the repair fee of 20 equals the 50 paid.
    QTest::newRow("repair paid in full") << false << SalesDocument::Mode::Repair << full << direct << "15"
                                         << "50"
                                         << "" << asSettled << "";
    // POS rows have no journal entry, so the walk-in account of 5 stays as it is; price and amount
    // go unused for this row.
    QTest::newRow("POS sale, walk-in account") << true << sales << full << direct << ""
                                               << ""
                                               << "5.00/0.00" << asSettled << "5.00/0.00";
}

void tst_DocumentDeletion::reversesWhatSettlementRecorded()
{
    QFETCH(bool, pos);
    QFETCH(SalesDocument::Mode, mode);
    QFETCH(SettlementKind, kind);
    QFETCH(SettlementMethod, method);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(Account, before);
    QFETCH(Account, meanwhile);
    QFETCH(Account, after);

    SalesShop shop;
    setAccountTo(shop, before);
    // POS numbers come from posSale, and all others come from a real settlement.
    const QString number = pos ? posSale(shop) : settleDocument(shop, mode, kind, method, price, amount);
    QVERIFY2(!number.isEmpty(), qPrintable(shop.dialogs.shown.join(QLatin1Char('\n'))));
    // Confirms the sale lowered CP1 before it is deleted.
    QVERIFY(shop.stock(QStringLiteral("CP1")) < 10);
    // "-" keeps the account exactly as the settlement left it.
    if (meanwhile != QStringLiteral("-"))
        setAccountTo(shop, meanwhile);
    // A later document whose number starts with this one's keeps its payment.
    shop.exec(
        QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao) values (:c,'2026-12-13',7,:z)"),
        {{QStringLiteral("c"), SalesShop::customer()},
         {QStringLiteral("z"), QStringLiteral("单据号") + number + QStringLiteral("1第一次交费::全款结算方式")}});

    // Only the deletion's question and success message are compared, and the one queued yes
    // answers the question.
    shop.dialogs.shown.clear();
    shop.dialogs.answers.enqueue(true);
    const SalesList list(*shop.dm, SalesList::Mode::Sales);
    QCOMPARE(list.deleteDocument(number), Deletion::Deleted);

    QCOMPARE(shop.dialogs.texts_shown(),
             QStringList({QStringLiteral("真的要将这条张消费单据删除吗？"), QStringLiteral("删除成功！")}));
    QCOMPARE(shop.rowsOf(number), 0);
    // Both stocks return to the fixture's 10 and 5; CP2 is moved only by the POS sale.
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.stock(QStringLiteral("CP2")), 5.0);
    QCOMPARE(journalRowsOf(shop, number), 0);
    // The one journal row left is the one written for the longer number.
    QCOMPARE(shop.count(QStringLiteral("khjiaofei_m")), 1);
    QCOMPARE(shop.account(), after);
}

void tst_DocumentDeletion::staleDeletionIsRefused()
{
    SalesShop shop;
    // 100 of goods on credit with 30 paid leaves debt of 70.
    const QString number =
        settleDocument(shop, SalesDocument::Mode::Sales, SettlementKind::Credit, SettlementMethod::Direct, "50", "30");
    QCOMPARE(shop.account(), QStringLiteral("0.00/70.00"));
    const SalesList list(*shop.dm, SalesList::Mode::Sales);
    // Two screens show the same row; both delete it.
    shop.dialogs.answers << true << true;
    QCOMPARE(list.deleteDocument(number), Deletion::Deleted);
    // This account of 15, set after the first deletion, must not be changed by the second.
    shop.setAccount(15, 0);
    QCOMPARE(list.deleteDocument(number), Deletion::Stale);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||该单据已经被删除，不能重复删除！"));
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 10.0);
    QCOMPARE(shop.account(), QStringLiteral("15.00/0.00"));
}

void tst_DocumentDeletion::refusalsChangeNothing()
{
    SalesShop shop;
    const QString number =
        settleDocument(shop, SalesDocument::Mode::Sales, SettlementKind::Full, SettlementMethod::Direct, "25", "50");
    const SalesList list(*shop.dm, SalesList::Mode::Sales);
    shop.dialogs.shown.clear();

    // A missing number is refused with its own warning.
    QCOMPARE(list.deleteDocument(std::nullopt), Deletion::Refused);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("warning||没有单据可供退货！"));
    shop.dialogs.answers.enqueue(false);
    // Declining the question gives Cancelled and writes nothing.
    QCOMPARE(list.deleteDocument(number), Deletion::Cancelled);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("question|询问：要删除吗？|真的要将这条张消费单据删除吗？"));
    // With the role set to 普通职员, deletion is refused with the permission message.
    shop.dm->CurrentUserRole = QStringLiteral("普通职员");
    QCOMPARE(list.deleteDocument(number), Deletion::Refused);
    QCOMPARE(shop.dialogs.texts_shown().constLast(), QStringLiteral("您的权限不够，不能操作此项！"));

    // After all three refusals, the document keeps its row, the 2 taken from CP1 stay taken and
    // its payment stays in the journal.
    QCOMPARE(shop.rowsOf(number), 1);
    QCOMPARE(shop.stock(QStringLiteral("CP1")), 8.0);
    QCOMPARE(journalRowsOf(shop, number), 1);
}

QTEST_GUILESS_MAIN(tst_DocumentDeletion)
#include "tst_documentdeletion.moc"
