// Customer money: payments into an account, cash refunds out of it, their
// deletion, the lists and the statement, against a real database.

#include "CustomerMoneyFixture.h"

#include <QtTest>
#include <thread>

class tst_CustomerAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paymentThenDeletionRestoresAccount_data();
    void paymentThenDeletionRestoresAccount();
    void paymentWithoutAccountRow();
    void deletingSpentPaymentLeavesDebt();
    void refundUpToBalance_data();
    void refundUpToBalance();
    void refundWhenAccountRowIsGone();
    void refundUndoneForItsOwnCustomer();
    void deletionByKindMarker_data();
    void deletionByKindMarker();
    void failedStepLeavesNothingWritten();
    void paymentsFromTwoConnectionsStayExact();
    void paymentsFromTwoThreadsAtOnceStayExact();
    void statementKeepsEqualMovements();
    void listsAndFundsView();
};

void tst_CustomerAccounts::paymentThenDeletionRestoresAccount_data()
{
    // Each row gives the account before paying, as balance and debt, and the account shown
    // afterwards, as balance/debt with two decimals.
    QTest::addColumn<bool>("hasAccount");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("debt");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("afterPayment");

    // Without an account row the before state reads "none", and the payment creates the row with
    // 100.
    QTest::newRow("no account") << false << 0.0 << 0.0 << "100"
                                << "100.00/0.00";
    QTest::newRow("balance") << true << 50.3 << 0.0 << "100.1"
                             << "150.40/0.00";
    // The debt is netted first: 100 − 80 leaves a balance of 20 and no debt.
    QTest::newRow("debt netted") << true << 0.0 << 80.0 << "100"
                                 << "20.00/0.00";
    // 30.5 covers only part of the 80 debt, so 49.50 remains owed and there is no balance.
    QTest::newRow("debt larger") << true << 0.0 << 80.0 << "30.5"
                                 << "0.00/49.50";
    // The shown account nets a negative balance with the debt, −30 − 20 = −50, so a payment of 100
    // brings it to 50.
    QTest::newRow("negative balance") << true << -30.0 << 20.0 << "100"
                                      << "50.00/0.00";
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet adding 0.7 shows exactly 1.00.
    QTest::newRow("float sum") << true << 0.1 + 0.2 << 0.0 << "0.7"
                               << "1.00/0.00";
}

void tst_CustomerAccounts::paymentThenDeletionRestoresAccount()
{
    QFETCH(bool, hasAccount);
    QFETCH(double, balance);
    QFETCH(double, debt);
    QFETCH(QString, amount);
    QFETCH(QString, afterPayment);
    CustomerShop shop;
    if (hasAccount)
        shop.setAccount(CustomerShop::zhang(), balance, debt);
    // Remembered so the test can check that deletion restores exactly this state.
    const QString before = shop.account(CustomerShop::zhang());

    const std::optional<QString> voucher = shop.accounts.pay(shop.form(CustomerShop::zhang(), amount));
    QVERIFY(voucher);
    QCOMPARE(shop.account(CustomerShop::zhang()), afterPayment);
    // Deletion returns the paying customer's code.
    QCOMPARE(shop.accounts.removePayment(shop.movementRow(*voucher)), CustomerShop::zhang());

    // The payment's effect is fully undone, including removing the account row when the payment
    // created it.
    QCOMPARE(shop.account(CustomerShop::zhang()), before);
    QCOMPARE(shop.count("khjiaofei_m"), 0);
    // One message for the payment and one for its deletion, and no other.
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"本次打款完成。", "删除完毕。"}));
}

void tst_CustomerAccounts::paymentWithoutAccountRow()
{
    CustomerShop shop;
    // The voucher is PZ, then the fixture day as 261213, then a six-digit sequence.
    QCOMPARE(shop.accounts.previewPaymentNumber(), "PZ261213000001");
    QCOMPARE(*shop.accounts.pay(shop.form(CustomerShop::zhang(), "100")), "PZ261213000001");
    // stored() shows the raw row; a new row starts with the paid amount as its balance.
    QCOMPARE(shop.stored(CustomerShop::zhang()), "100.00/0.00");
    // The account row that a payment creates has kind 客户.
    QCOMPARE(shop.value("select leibie from zhuangwu").toString(), "客户");
    // The movement's remark is the form's remark after a fixed payment marker; the row also holds
    // the date, the amount and the staff code.
    QCOMPARE(shop.value("select zhaiyao || '|' || riqi || '|' || shijijine || '|' || jingbanrenbianhao"
                        " from khjiaofei_m")
                 .toString(),
             "销售外打款备注|2026-12-13|100.0|ZY000001");
    // The voucher sequence is shared with the first payments of sales.
    shop.addMovement(CustomerShop::li(), 5, "单据号XF1第一次交费::现金方式", "PZ261213000002");
    // The movement added as PZ261213000002 pushes the next payment to 000003.
    QCOMPARE(*shop.accounts.pay(shop.form(CustomerShop::li(), "1")), "PZ261213000003");

    // Refused before anything is written.
    CustomerMoneyForm noStaff = shop.form(CustomerShop::zhang(), "5");
    // A staff code made only of spaces counts as no staff.
    noStaff.staffCode = "  ";
    QVERIFY(!shop.accounts.pay(noStaff));
    QVERIFY(!shop.accounts.pay(shop.form(CustomerShop::zhang(), "-5")));
    QVERIFY(!shop.accounts.pay(shop.form(CustomerShop::zhang(), "0")));
    QVERIFY(!shop.accounts.pay(shop.form(CustomerShop::zhang(), "")));
    QVERIFY(!shop.accounts.pay(shop.form(CustomerShop::zhang(), "1e3")));
    // mid(2) skips the two success messages above.
    QCOMPARE(shop.dialogs.texts_shown().mid(2),
             (QStringList{"经办职员不能为空！", "金额必须大于零！", "金额必须大于零！",
                          "'' is not a valid floating point value", "'1e3' is not a valid floating point value"}));
    // Two payments and the added movement; the refused attempts wrote nothing.
    QCOMPARE(shop.count("khjiaofei_m"), 3);
    QCOMPARE(shop.stored(CustomerShop::zhang()), "100.00/0.00");
}

void tst_CustomerAccounts::deletingSpentPaymentLeavesDebt()
{
    CustomerShop shop;
    const std::optional<QString> voucher = shop.accounts.pay(shop.form(CustomerShop::zhang(), "100"));
    QVERIFY(voucher);
    // A sale paid 60 of it from the balance.
    shop.exec("update zhuangwu set jieyujine = jieyujine - 60");
    QVERIFY(shop.accounts.removePayment(shop.movementRow(*voucher)));
    // The full 100 is taken back even though 60 was spent: 100 − 60 − 100 = −60 stays in the row.
    QCOMPARE(shop.stored(CustomerShop::zhang()), "-60.00/0.00");
    // The shown account turns that negative balance into a debt of 60.
    QCOMPARE(shop.account(CustomerShop::zhang()), "0.00/60.00");
}

void tst_CustomerAccounts::refundUpToBalance_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("accountAfter");

    // Refunding the whole balance removes the account row, which then shows as "none".
    QTest::newRow("whole balance") << 100.0 << "100"
                                   << "本次退现金操作完成。"
                                   << "none";
    // 100 − 30.25 leaves 69.75.
    QTest::newRow("part") << 100.0 << "30.25"
                          << "本次退现金操作完成。"
                          << "69.75/0.00";
    // A balance stored as 0.1 + 0.2 counts as 0.3, so a refund of 0.3 empties the account instead
    // of being refused.
    QTest::newRow("float balance") << 0.1 + 0.2 << "0.3"
                                   << "本次退现金操作完成。"
                                   << "none";
    // One cent over the balance is refused and nothing changes.
    QTest::newRow("beyond") << 100.0 << "100.01"
                            << "请注意：退款金额已经超出该客户的结余金额了！"
                            << "100.00/0.00";
    // A negative balance allows no refund, and the account still shows the netted debt of 30.
    QTest::newRow("negative balance") << -30.0 << "1"
                                      << "请注意：退款金额已经超出该客户的结余金额了！"
                                      << "0.00/30.00";
    QTest::newRow("zero") << 100.0 << "0"
                          << "金额必须大于零！"
                          << "100.00/0.00";
    QTest::newRow("negative") << 100.0 << "-5"
                              << "金额必须大于零！"
                              << "100.00/0.00";
    QTest::newRow("blank") << 100.0 << ""
                           << "'' is not a valid floating point value"
                           << "100.00/0.00";
}

void tst_CustomerAccounts::refundUpToBalance()
{
    QFETCH(double, balance);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, accountAfter);
    CustomerShop shop;
    shop.setAccount(CustomerShop::zhang(), balance, 0);
    const bool accepted = shop.accounts.refund(shop.form(CustomerShop::zhang(), amount)).has_value();
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(shop.account(CustomerShop::zhang()), accountAfter);
    // An accepted refund writes one row in tuixianjin and one movement in khjiaofei_m, both under
    // the same TK voucher.
    QCOMPARE(shop.count("tuixianjin"), accepted ? 1 : 0);
    QCOMPARE(shop.count("khjiaofei_m"), accepted ? 1 : 0);
    if (accepted) {
        // tuixianjin keeps the form's remark as typed.
        QCOMPARE(shop.value("select pingzhenghao || '|' || zhaiyao from tuixianjin").toString(), "TK261213000001|备注");
        QCOMPARE(Money::fromVariant(shop.value("select shijijine from tuixianjin")),
                 Money::fromDouble(amount.toDouble()));
        // The movement puts the refund marker in front of the remark.
        QCOMPARE(shop.value("select pingzhenghao || '|' || zhaiyao from khjiaofei_m").toString(),
                 "TK261213000001|从该客户帐户退现金备注");
        // The movement's amount is negative, while the refund's own row holds it positive.
        QCOMPARE(Money::fromVariant(shop.value("select shijijine from khjiaofei_m")),
                 -Money::fromDouble(amount.toDouble()));
    }
}

void tst_CustomerAccounts::refundWhenAccountRowIsGone()
{
    CustomerShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    // The screen showed 100; another till refunded it all and the row went.
    shop.exec("delete from zhuangwu");
    // With the account row gone, the refund is refused before anything is written, and no row is
    // created for it.
    QVERIFY(!shop.accounts.refund(shop.form(CustomerShop::zhang(), "50")));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{CustomerAccounts::accountGoneText()});
    QCOMPARE(shop.count("tuixianjin"), 0);
    QCOMPARE(shop.count("khjiaofei_m"), 0);
    QCOMPARE(shop.count("zhuangwu"), 0);
}

void tst_CustomerAccounts::refundUndoneForItsOwnCustomer()
{
    CustomerShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    shop.setAccount(CustomerShop::li(), 40, 0);
    const std::optional<QString> zhangRefund = shop.accounts.refund(shop.form(CustomerShop::zhang(), "100"));
    const std::optional<QString> liRefund = shop.accounts.refund(shop.form(CustomerShop::li(), "15"));
    // Refund vouchers have their own TK sequence, which all customers share.
    QCOMPARE(*zhangRefund, "TK261213000001");
    QCOMPARE(*liRefund, "TK261213000002");
    QCOMPARE(shop.account(CustomerShop::zhang()), "none");

    // "全部" lists both; undoing 张三's restores 张三's account, whatever else is shown.
    std::unique_ptr<QSqlQueryModel> all = shop.accounts.openRefunds(QString(), DateRange::allData(CustomerShop::day()));
    QCOMPARE(columnTexts(all.get(), "客户名称"), (QStringList{"张三", "李四"}));
    // Undoing a refund returns the refunded customer's code.
    QCOMPARE(shop.accounts.undoRefund(shop.refundRow(*zhangRefund)), CustomerShop::zhang());
    // The account row is written back with the refunded 100.
    QCOMPARE(shop.account(CustomerShop::zhang()), "100.00/0.00");
    // The other customer's refund is left alone: 40 − 15 = 25.
    QCOMPARE(shop.account(CustomerShop::li()), "25.00/0.00");
    QCOMPARE(shop.count("tuixianjin"), 1);
    QCOMPARE(shop.count("khjiaofei_m"), 1);
    // Only the other customer's movement is left.
    QCOMPARE(shop.value("select pingzhenghao from khjiaofei_m").toString(), *liRefund);

    // A row undone meanwhile elsewhere is not undone twice.
    const QVariant row = shop.refundRow(*liRefund);
    QVERIFY(shop.accounts.undoRefund(row));
    // The second undo finds nothing and says so, and the balance stays as the first undo left it.
    QVERIFY(!shop.accounts.undoRefund(row));
    // A null row gets the nothing-to-delete message.
    QVERIFY(!shop.accounts.undoRefund(QVariant()));
    QCOMPARE(shop.dialogs.texts_shown().mid(2),
             (QStringList{"删除完毕。", "删除完毕。", "这条记录已经不存在（可能已在别处删除），请刷新后再试。",
                          "没有记录可以删除。"}));
    // 25 + 15 is back to 40.
    QCOMPARE(shop.account(CustomerShop::li()), "40.00/0.00");
}

void tst_CustomerAccounts::deletionByKindMarker_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("message");

    // In these rows the marker that a remark starts with decides its kind; a marker quoted later
    // in the remark does not.
    QTest::newRow("payment quoting the refund marker")
        << "销售外打款退回上月从该客户帐户退现金的钱" << 50.0 << "删除完毕。";
    // Refund movements are refused here, and the message points to the refund list.
    QTest::newRow("refund") << "从该客户帐户退现金" << -50.0
                            << "“从该客户帐户退现金”明细不能删除，请到“向客户退现金明细”窗体删除。";
    QTest::newRow("refund quoting the payment marker")
        << "从该客户帐户退现金销售外打款多了" << -50.0
        << "“从该客户帐户退现金”明细不能删除，请到“向客户退现金明细”窗体删除。";
    // First payments made with sales are refused here even though the remark contains the payment
    // marker.
    QTest::newRow("first payment quoting the payment marker")
        << "单据号XF1第一次交费::销售外打款方式" << 50.0
        << "随单据第一次交费或客户退货往来资金不能在这里删除，请到“客户消费列表”或“客户退货列表”窗体删除。";
    QTest::newRow("customer return") << "客户退货" << -50.0
                                     << "随单据第一次交费或客户退货往来资金不能在这里删除，请到“客户消费列表”或“"
                                        "客户退货列表”窗体删除。";
}

void tst_CustomerAccounts::deletionByKindMarker()
{
    QFETCH(QString, remark);
    QFETCH(double, amount);
    QFETCH(QString, message);
    CustomerShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    // Every row uses the same voucher, so movementRow finds this single row.
    shop.addMovement(CustomerShop::zhang(), amount, remark, "PZ261213000001");
    const bool deleted = shop.accounts.removePayment(shop.movementRow("PZ261213000001")).has_value();
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(shop.count("khjiaofei_m"), deleted ? 0 : 1);
    // Deleting the payment of 50 takes it off the stored 100; a refused deletion leaves the row as
    // it was set.
    QCOMPARE(shop.stored(CustomerShop::zhang()), deleted ? "50.00/0.00" : "100.00/0.00");
}

void tst_CustomerAccounts::failedStepLeavesNothingWritten()
{
    CustomerShop shop;
    shop.setAccount(CustomerShop::zhang(), 100, 0);
    // Every update of an account row aborts, so both the payment and the refund fail at that step.
    shop.exec("create trigger account_fails before update on zhuangwu begin select raise(abort, '磁盘已满'); end");
    QVERIFY(!shop.accounts.pay(shop.form(CustomerShop::zhang(), "10")));
    QVERIFY(!shop.accounts.refund(shop.form(CustomerShop::zhang(), "10")));
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"发生错误: 磁盘已满", "发生错误: 磁盘已满"}));
    // Neither failed action left a movement row or a refund row.
    QCOMPARE(shop.count("khjiaofei_m"), 0);
    QCOMPARE(shop.count("tuixianjin"), 0);
    QCOMPARE(shop.dm->transactionDepth(), 0);
    shop.exec("drop trigger account_fails");
    // The voucher a failed action drew is drawn again.
    QCOMPARE(shop.accounts.previewRefundNumber(), "TK261213000001");
}

void tst_CustomerAccounts::paymentsFromTwoConnectionsStayExact()
{
    CustomerShop shop;
    // A second connection to the same database; it shares the fixture's dialogs, so its messages
    // are recorded too.
    TDM_frm other(shop.home(), shop.dialogs);
    other.connectTo(shop.dm->userDatabasePath());
    // Both connections use the same day, so their vouchers come from one dated sequence.
    other.setToday(CustomerShop::day());
    CustomerAccounts otherAccounts(other);
    // Each till saw the account without a row; each payment still counts.
    QStringList vouchers;
    // Alternating tills: 20 × (0.1 + 0.2) must come out as exactly 6.
    for (int i = 0; i < 20; ++i) {
        vouchers << *shop.accounts.pay(shop.form(CustomerShop::zhang(), "0.1"));
        vouchers << *otherAccounts.pay(shop.form(CustomerShop::zhang(), "0.2"));
    }
    QCOMPARE(shop.stored(CustomerShop::zhang()), "6.00/0.00");
    QCOMPARE(Money::fromVariant(shop.value("select jieyujine from zhuangwu")), Money::fromDouble(6));
    vouchers.removeDuplicates();
    // 40 payments give 40 distinct vouchers, and the last one is 000040.
    QCOMPARE(vouchers.size(), 40);
    QCOMPARE(vouchers.last(), "PZ261213000040");
    // A refund checked on one till sees what the other paid out meanwhile.
    QVERIFY(otherAccounts.refund(shop.form(CustomerShop::zhang(), "5")));
    // This till sees the remaining 1 and refuses its own refund of 5.
    QVERIFY(!shop.accounts.refund(shop.form(CustomerShop::zhang(), "5")));
    QCOMPARE(shop.dialogs.texts_shown().last(), "请注意：退款金额已经超出该客户的结余金额了！");
    QCOMPARE(shop.stored(CustomerShop::zhang()), "1.00/0.00");
}

void tst_CustomerAccounts::paymentsFromTwoThreadsAtOnceStayExact()
{
    CustomerShop shop;
    // The account starts with 1.
    shop.setAccount(CustomerShop::zhang(), 1, 0);
    const QString path = shop.dm->userDatabasePath();
    // Two tills, each on its own connection, paying in at the same time.
    auto till = [&shop, &path](const QString &amount, QStringList *vouchers, QStringList *messages) {
        // Each thread builds its own dialogs and its own connection.
        ScriptedDialogs dialogs;
        TDM_frm dm(shop.home(), dialogs);
        dm.connectTo(path);
        dm.setToday(CustomerShop::day());
        const CustomerAccounts accounts(dm);
        // 25 payments per till; a voucher is kept only when its payment succeeded.
        for (int i = 0; i < 25; ++i)
            if (const std::optional<QString> v = accounts.pay(shop.form(CustomerShop::zhang(), amount)))
                vouchers->append(*v);
        *messages = dialogs.texts_shown();
    };
    QStringList first, second, firstMessages, secondMessages;
    std::thread a(till, QStringLiteral("0.1"), &first, &firstMessages);
    std::thread b(till, QStringLiteral("0.2"), &second, &secondMessages);
    a.join();
    b.join();
    // Every payment on both threads succeeded.
    QCOMPARE(firstMessages, QStringList(25, QStringLiteral("本次打款完成。")));
    QCOMPARE(secondMessages, QStringList(25, QStringLiteral("本次打款完成。")));
    // 1 + 25 × 0.1 + 25 × 0.2 = 8.50.
    QCOMPARE(shop.stored(CustomerShop::zhang()), "8.50/0.00");
    QStringList vouchers = first + second;
    vouchers.removeDuplicates();
    // 50 distinct vouchers, with one movement row each.
    QCOMPARE(vouchers.size(), 50);
    QCOMPARE(shop.count("khjiaofei_m"), 50);
}

void tst_CustomerAccounts::statementKeepsEqualMovements()
{
    CustomerShop shop;
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "50")));
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::zhang(), "50")));
    QVERIFY(shop.accounts.refund(shop.form(CustomerShop::zhang(), "20")));
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::li(), "7")));
    // Two repair documents of one day for the same fee, and a sale of two lines.
    shop.exec("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,riqi,kehubianhao,weixiufei)"
              " values ('R1',null,0,0,'2026-12-12','KH000001',30),('R2',null,0,0,'2026-12-12','KH000001',30),"
              " ('X1','CP1',2.5,4,'2026-12-11','KH000001',0),('X1','CP2',1,3,'2026-12-11','KH000001',0),"
              " ('X2','CP1',2.5,-1,'2026-12-11','KH000001',0)");
    std::unique_ptr<QSqlQueryModel> m = shop.accounts.openStatement(CustomerShop::zhang());
    QVERIFY(m);
    QStringList rows;
    // Each row reads date|first amount|second amount, with both amounts read through Money.
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QLatin1Char('|')
                + Money::fromVariant(m->index(r, 1).data()).toString(2) + QLatin1Char('|')
                + Money::fromVariant(m->index(r, 2).data()).toString(2);
    // The sale lines give 10.00 and 3.00, and the two equal repair fees and the two equal payments
    // of 50 stay two rows each. The refund of 20, the X2 line and the other customer's payment
    // give no row.
    QCOMPARE(rows,
             (QStringList{"2026-12-11|10.00|0.00", "2026-12-11|3.00|0.00", "2026-12-12|30.00|0.00",
                          "2026-12-12|30.00|0.00", "2026-12-13|0.00|50.00", "2026-12-13|0.00|50.00"}));
    // Both customers who paid are offered for statements; li() comes second.
    QCOMPARE(shop.accounts.statementCustomers().size(), 2);
    QCOMPARE(shop.accounts.statementCustomers().at(1).name, "李四");
}

void tst_CustomerAccounts::listsAndFundsView()
{
    CustomerShop shop;
    // A stored balance of −30 and a debt of 20 show as 0.00/50.00 below.
    shop.setAccount(CustomerShop::zhang(), -30, 20);
    // Paid three days ago, with a remark padded by spaces.
    QVERIFY(shop.accounts.pay(shop.form(CustomerShop::li(), "12", " 预付 ", CustomerShop::day().addDays(-3))));
    shop.exec("insert into khinfo ([编号],[客户名称]) values ('KH000003','王五')");
    // A third customer whose account row has kind 其他.
    shop.exec("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie) values ('KH000003',5,0,'其他')");
    QCOMPARE(shop.account(CustomerShop::zhang()), "0.00/50.00");
    // The opening filter leaves out KH000003; the all filter below includes it.
    QCOMPARE(columnTexts(shop.accounts.openFunds(FundsFilter::opening()).get(), "编号"),
             (QStringList{"KH000001", "KH000002"}));
    QCOMPARE(columnTexts(shop.accounts.openFunds(FundsFilter::all()).get(), "编号"),
             (QStringList{"KH000001", "KH000002", "KH000003"}));
    // Filtering by name shows that customer's balance of 12.
    QCOMPARE(columnTexts(shop.accounts.openFunds(FundsFilter::name("李四")).get(), "结余金额"), QStringList{"12"});
    QCOMPARE(shop.accounts.namesWithAccounts(), (QStringList{"张三", "李四", "王五"}));

    // A zero or null balance refuses a refund with a message; a balance of 0.01 allows it.
    QVERIFY(!shop.accounts.refundAllowed(QVariant(0.0)));
    QVERIFY(!shop.accounts.refundAllowed(QVariant()));
    QVERIFY(shop.accounts.refundAllowed(QVariant(0.01)));
    // An empty customer list is refused with its own message.
    QVERIFY(!shop.accounts.refundListAllowed(0));
    // mid(1) skips the payment message.
    QCOMPARE(shop.dialogs.texts_shown().mid(1),
             (QStringList{"该客户的帐户结余金额小于或等于0，无法向该客户退现金。",
                          "该客户的帐户结余金额小于或等于0，无法向该客户退现金。", "无客户可供查看退现金明细。"}));

    // Movements: by number, by name, by days (both ends included).
    shop.addMovement(CustomerShop::zhang(), 8, "客户退货", "XF1");
    // Listed by voucher: the payment first, then the return added above.
    QCOMPARE(columnTexts(shop.accounts.openMovements(MovementFilter::all()).get(), "收款凭证号"),
             (QStringList{"PZ261213000001", "XF1"}));
    // The stored remark is the payment marker followed by the trimmed remark.
    QCOMPARE(columnTexts(shop.accounts.openMovements(MovementFilter::code(CustomerShop::li())).get(), "摘要"),
             QStringList{"销售外打款预付"});
    QCOMPARE(columnTexts(shop.accounts.openMovements(MovementFilter::name("张三")).get(), "客户名称"),
             QStringList{"张三"});
    // Both ends are included: the range from three days ago to yesterday catches only the payment
    // made three days ago.
    QCOMPARE(columnTexts(shop.accounts
                             .openMovements(MovementFilter::between(
                                 DateRange::between(CustomerShop::day().addDays(-3), CustomerShop::day().addDays(-1))))
                             .get(),
                         "客户编号"),
             QStringList{"KH000002"});
    // Looked up by exact name, returning the customer's code.
    QCOMPARE(shop.accounts.customerNamed("李四")->code, CustomerShop::li());
    // An unknown name gives an empty result.
    QVERIFY(!shop.accounts.customerNamed("赵六"));
}

QTEST_GUILESS_MAIN(tst_CustomerAccounts)
#include "tst_customeraccounts.moc"
