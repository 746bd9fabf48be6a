/*
 * Exercises the company ledger kept in gongshizijin through a fresh MoneyShop whose fixture day is
 * 2026-12-13. An income or expense entry is one row, positive for income and negative for expense.
 * A transfer is two rows under one number: a negative paying half and a positive receiving half,
 * both booked on item SZ000001. Numbers are "sz", then the day as 261213, then a six-digit
 * sequence that entries and transfers share. The tests check balances per account, refusal
 * messages, that a failed transfer leaves nothing behind, inclusive date ranges in the detail
 * lists, deletion by role and confirmation, per-item totals by view and the texts of print
 * requests.
 */
#include "MoneyFixture.h"

#include <QtTest>

using Kind = CompanyLedger::EntryKind;

class tst_CompanyLedger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void balancesEqualBookingsAndTransfers();
    void rowsOfEntriesAndTransfers();
    void transferWrittenWholeOrNotAtAll();
    void refusedTransfers_data();
    void refusedTransfers();
    void refusedEntries_data();
    void refusedEntries();
    void detailListsWithInclusiveDates_data();
    void detailListsWithInclusiveDates();
    void deletingAnEntry();
    void totalsByItem();
    void printRequests();
};

void tst_CompanyLedger::balancesEqualBookingsAndTransfers()
{
    MoneyShop shop;
    QVERIFY(shop.accounts.saveNew("零用金"));
    // The account just saved takes the third code.
    const QString petty = "ZH000003";
    QVERIFY(shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::cash(), "500")));
    QVERIFY(shop.ledger.saveEntry(Kind::Expense, shop.entry(MoneyShop::rent(), MoneyShop::cash(), "80")));
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100")));
    // Cents survive the transfer: 30.55 leaves the bank and reaches petty cash.
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::bank(), petty, "30.55")));
    QVERIFY(shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), petty, "0.1")));
    // Kept so it can be deleted below; once deleted, its 12.3 must not count in the bank's
    // balance.
    const std::optional<QString> gone =
        shop.ledger.saveEntry(Kind::Expense, shop.entry(MoneyShop::rent(), MoneyShop::bank(), "12.3"));
    QVERIFY(gone);
    // A transfer the other way, undone again: both halves go.
    const std::optional<QString> undone = shop.ledger.saveTransfer(shop.transfer(petty, MoneyShop::cash(), "7"));
    QVERIFY(undone);
    // Two yes answers, one for each of the two deletion questions.
    shop.dialogs.answers << true << true;
    QCOMPARE(shop.ledger.removeEntry(*gone), MoneyDeleteResult::Deleted);
    // Deleting a transfer's number removes both of its halves.
    QCOMPARE(shop.ledger.removeEntry(*undone), MoneyDeleteResult::Deleted);

    // Cash 500 − 80 − 100 = 320; bank 100 − 30.55 = 69.45, because the 12.3 expense was deleted;
    // petty 30.55 + 0.1 = 30.65.
    QCOMPARE(shop.balances(), (QStringList{"ZH000001=320.00", "ZH000002=69.45", "ZH000003=30.65"}));
    // Transfers move money between accounts and never change the total.
    QCOMPARE(shop.value("select round(sum(jine),4) from gongshizijin").toDouble(), 420.1);
    // Three entries plus two transfers of two rows each; the deleted entry and the undone transfer
    // left no rows.
    QCOMPARE(shop.count("gongshizijin"), 7);
}

void tst_CompanyLedger::rowsOfEntriesAndTransfers()
{
    MoneyShop shop;
    // The preview does not use up the number: the first save below still gets 000001.
    QCOMPARE(shop.ledger.previewNumber(), "sz261213000001");
    QCOMPARE(*shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::cash(), "500")),
             "sz261213000001");
    QCOMPARE(*shop.ledger.saveEntry(Kind::Expense, shop.entry(MoneyShop::rent(), MoneyShop::bank(), "80")),
             "sz261213000002");
    // A transfer takes one number for both of its halves.
    QCOMPARE(*shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100")), "sz261213000003");
    QCOMPARE(shop.ledger.previewNumber(), "sz261213000004");
    // Each string is number|item|date|amount|kind|account|remark. The paying half is negative with
    // kind 支出 on the paying account; the receiving half is positive with kind 收入 on the receiving
    // account.
    QCOMPARE(shop.ledgerRows(),
             (QStringList{"sz261213000001|SZ000002|2026-12-13|500.00|收入|ZH000001|备注",
                          "sz261213000002|SZ000003|2026-12-13|-80.00|支出|ZH000002|备注",
                          "sz261213000003|SZ000001|2026-12-13|-100.00|支出|ZH000001|收款帐号：银行存款",
                          "sz261213000003|SZ000001|2026-12-13|100.00|收入|ZH000002|付款帐号：现金存款"}));
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"保存成功！", "保存成功！", "保存成功！"}));
}

void tst_CompanyLedger::transferWrittenWholeOrNotAtAll()
{
    MoneyShop shop;
    // The receiving half fails after the paying half was written.
    shop.exec("create trigger receiving_fails before insert on gongshizijin when new.jine > 0"
              " begin select raise(abort, '磁盘已满'); end");
    QVERIFY(!shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100")));
    // The database's error text is shown after a fixed prefix.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"发生错误: 磁盘已满"});
    // The paying half was rolled back together with the rest.
    QCOMPARE(shop.count("gongshizijin"), 0);
    // No transaction is left open on the connection.
    QCOMPARE(shop.dm->transactionDepth(), 0);
    shop.exec("drop trigger receiving_fails");
    // Nothing of the failed attempt is left, not even its number.
    QCOMPARE(*shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100")), "sz261213000001");
    QCOMPARE(shop.balances(), (QStringList{"ZH000001=-100.00", "ZH000002=100.00"}));
}

void tst_CompanyLedger::refusedTransfers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<QString>("message");
    const QString cash = MoneyShop::cash(), bank = MoneyShop::bank();
    // Zero is refused however it is written; "0.00" parses to the same zero.
    QTest::newRow("zero") << cash << bank << "0" << true << "金额必须大于零！";
    QTest::newRow("zero with decimals") << cash << bank << "0.00" << true << "金额必须大于零！";
    QTest::newRow("negative") << cash << bank << "-100" << true << "金额必须大于零！";
    QTest::newRow("same account") << cash << cash << "100" << true << "转出帐号和转入帐号不能相同！";
    QTest::newRow("not a number") << cash << bank << "abc" << true << "'abc' is not a valid floating point value";
    QTest::newRow("blank amount") << cash << bank << "" << true << "'' is not a valid floating point value";
    // Exponent notation is not accepted as an amount.
    QTest::newRow("exponent") << cash << bank << "1e3" << true << "'1e3' is not a valid floating point value";
    // The expected text comes from Money for the amount rule, so this row follows Money's wording
    // and limit.
    QTest::newRow("too large") << cash << bank << "1000000000" << true
                               << Money::tooLargeText(Money::TypedRule::amount());
    QTest::newRow("no paying account") << "" << bank << "100" << true << "请选择转出帐号！";
    QTest::newRow("no staff") << cash << bank << "100" << false << "请选择经办职员！";
    QTest::newRow("no receiving account") << cash << ""
                                          << "100" << true << "请选择转入帐号！";
}

void tst_CompanyLedger::refusedTransfers()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, amount);
    QFETCH(bool, staff);
    QFETCH(QString, message);
    MoneyShop shop;
    TransferForm form = shop.transfer(from, to, amount);
    if (!staff) {
        // Both the code and the name are cleared, so no staff member is chosen.
        form.staffCode.clear();
        form.staffName.clear();
    }
    QVERIFY(!shop.ledger.saveTransfer(form));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(shop.count("gongshizijin"), 0);
}

void tst_CompanyLedger::refusedEntries_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no account") << MoneyShop::rent() << ""
                                << "80"
                                << "请选择收入或者支出的帐号！";
    QTest::newRow("no item") << "" << MoneyShop::cash() << "80"
                             << "请收入或支出项目！";
    QTest::newRow("zero") << MoneyShop::rent() << MoneyShop::cash() << "0"
                          << "金额必须大于零！";
    QTest::newRow("negative") << MoneyShop::rent() << MoneyShop::cash() << "-80"
                              << "金额必须大于零！";
    // The message is taken from Money's own refusal of this text, so five decimals are refused by
    // the same rule that parses amounts.
    QTest::newRow("five decimals") << MoneyShop::rent() << MoneyShop::cash() << "1.00001"
                                   << Money::parseTyped("1.00001").refusal(QString());
    // ZH000009 is not in the fixture; the form still carries a name for it, set below.
    QTest::newRow("account gone") << MoneyShop::rent() << "ZH000009"
                                  << "80"
                                  << "所选帐号已经不存在，请重新选择！";
    QTest::newRow("item gone") << "SZ000009" << MoneyShop::cash() << "80"
                               << "所选收支项目已经不存在，请重新选择！";
}

void tst_CompanyLedger::refusedEntries()
{
    QFETCH(QString, item);
    QFETCH(QString, account);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    MoneyShop shop;
    EntryForm form = shop.entry(item, account, amount);
    if (account == "ZH000009")
        form.accountName = "旧帐号";
    // Every row goes through the expense path.
    QVERIFY(!shop.ledger.saveEntry(Kind::Expense, form));
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(shop.count("gongshizijin"), 0);
}

void tst_CompanyLedger::detailListsWithInclusiveDates_data()
{
    QTest::addColumn<int>("filter");   // LedgerFilter::By
    QTest::addColumn<bool>("ranged");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("sum");
    using By = LedgerFilter::By;
    // Income over all data: 500, 30, the 20 receiving half of the transfer, 2.5 and tomorrow's 9
    // sum to 561.50.
    QTest::newRow("income, all") << int(By::Income) << false << QStringList{"500", "30", "2.5", "20", "9"} << "561.50";
    // From yesterday to today: 30, 2.5 and 20 sum to 52.50; the 500 from two days ago and
    // tomorrow's 9 fall outside.
    QTest::newRow("income, two days") << int(By::Income) << true << QStringList{"30", "2.5", "20"} << "52.50";
    // Yesterday's −80 and the transfer's −20 paying half sum to −100.00.
    QTest::newRow("expense, two days") << int(By::Expense) << true << QStringList{"-80", "-20"} << "-100.00";
    // Cash: 500, −80 and the −20 paying half sum to 400.00.
    QTest::newRow("cash, all") << int(By::Account) << false << QStringList{"500", "-80", "-20"} << "400.00";
    QTest::newRow("bank, two days") << int(By::Account) << true << QStringList{"30", "2.5", "20"} << "52.50";
    // The transfer item holds both halves, which cancel to 0.00.
    QTest::newRow("transfer item, two days") << int(By::Item) << true << QStringList{"-20", "20"} << "0.00";
}

void tst_CompanyLedger::detailListsWithInclusiveDates()
{
    QFETCH(int, filter);
    QFETCH(bool, ranged);
    QFETCH(QStringList, amounts);
    QFETCH(QString, sum);
    MoneyShop shop;
    const QDate day = MoneyShop::day();
    QVERIFY(
        shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::cash(), "500", day.addDays(-2))));
    QVERIFY(
        shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::bank(), "30", day.addDays(-1))));
    QVERIFY(
        shop.ledger.saveEntry(Kind::Expense, shop.entry(MoneyShop::rent(), MoneyShop::cash(), "80", day.addDays(-1))));
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "20")));
    // A row written with a time of day still belongs to its day.
    shop.exec("insert into gongshizijin (bianhao,itemnamebianhao,riqi,jine,jingbanrenbianhao,leibie,zhanghaobianhao)"
              " values ('sz261213000099','SZ000002','2026-12-13 18:30:00',2.5,'ZY000001','收入','ZH000002')");
    // Rows of tomorrow stay out of a range that ends today.
    QVERIFY(
        shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::bank(), "9", day.addDays(1))));

    // The filter travels as an int through the data row and is cast back here.
    const auto by = LedgerFilter::By(filter);
    // Account rows use the bank account when ranged and the cash account otherwise, to match their
    // data rows; item rows use the transfer item.
    const LedgerFilter f = by == LedgerFilter::By::Account
        ? LedgerFilter::account(ranged ? MoneyShop::bank() : MoneyShop::cash())
        : by == LedgerFilter::By::Item ? LedgerFilter::item("SZ000001")
                                       : LedgerFilter{by, {}};
    // allData is built from the fixture day yet still includes tomorrow's row, as the "all" rows
    // show.
    const DateRange range = ranged ? DateRange::between(day.addDays(-1), day) : DateRange::allData(day);
    std::unique_ptr<QSqlQueryModel> rows = shop.ledger.openDetails(f, range);
    QVERIFY(rows);
    QStringList shownAmounts;
    // Both sides are normalised through Money to two decimals and then sorted, so row order and
    // number format do not matter.
    for (const QString &a : column(rows.get(), "发生金额"))
        shownAmounts << Money::fromDouble(a.toDouble()).toString(2);
    QStringList expected;
    for (const QString &a : amounts)
        expected << Money::fromDouble(a.toDouble()).toString(2);
    expected.sort();
    shownAmounts.sort();
    QCOMPARE(shownAmounts, expected);
    Money total;
    for (const QString &a : amounts)
        total += Money::fromDouble(a.toDouble());
    // The model's column sum must equal the same Money total as the expected amounts.
    QCOMPARE(columnSum(rows.get(), "发生金额").toString(2), total.toString(2));
    QCOMPARE(total.toString(2), sum);
    // The staff column shows a name, not the staff code stored in the row.
    QCOMPARE(column(rows.get(), "经办职员").first(), "王芳");
}

void tst_CompanyLedger::deletingAnEntry()
{
    MoneyShop shop;
    const QString number = *shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100"));
    shop.dialogs.shown.clear();
    // Ordinary staff may not delete; a No deletes nothing and says nothing more.
    shop.dm->CurrentUserRole = "普通职员";
    // The role check comes first: only a permission warning is shown, with no question.
    QCOMPARE(shop.ledger.removeEntry(number), MoneyDeleteResult::Refused);
    shop.dm->CurrentUserRole = "系统管理员";
    // No answer is queued, so the question is answered no.
    QCOMPARE(shop.ledger.removeEntry(number), MoneyDeleteResult::Declined);
    // An empty number gets a warning without a question.
    QCOMPARE(shop.ledger.removeEntry(QString()), MoneyDeleteResult::NothingToDelete);
    // Both halves of the transfer survive the refused attempts.
    QCOMPARE(shop.count("gongshizijin"), 2);
    shop.dialogs.answers.enqueue(true);
    QCOMPARE(shop.ledger.removeEntry(number), MoneyDeleteResult::Deleted);
    QCOMPARE(shop.dialogs.shown,
             (QStringList{
                 "warning||您的权限不够，不能操作此项！",
                 "question|询问：要删除此条收支明细吗？|真的要删除这条条收支明细吗？", "warning||没有记录可供删除！",
                 "question|询问：要删除此条收支明细吗？|真的要删除这条条收支明细吗？", "information||删除成功！"}));
    // The yes answer deletes both halves.
    QCOMPARE(shop.count("gongshizijin"), 0);
}

void tst_CompanyLedger::totalsByItem()
{
    MoneyShop shop;
    const QDate day = MoneyShop::day();
    QVERIFY(
        shop.ledger.saveEntry(Kind::Income, shop.entry(MoneyShop::sales(), MoneyShop::cash(), "500", day.addDays(-3))));
    QVERIFY(shop.ledger.saveEntry(Kind::Expense, shop.entry(MoneyShop::rent(), MoneyShop::cash(), "80")));
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "100")));
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::bank(), MoneyShop::cash(), "30")));
    // A row of a staff member who is gone: only the opening view counts it.
    shop.exec("insert into gongshizijin (bianhao,itemnamebianhao,riqi,jine,jingbanrenbianhao,leibie,zhanghaobianhao)"
              " values ('sz261213000099','SZ000002','2026-12-13',7,'ZY000099','收入','ZH000001')");
    // Column 1 of the totals model is the item name and column 2 its total, read through Money
    // with two decimals.
    const auto totals = [&shop](CompanyLedger::TotalsView view, const QString &kind, const DateRange &range) {
        std::unique_ptr<QSqlQueryModel> m = shop.ledger.openTotals(view, kind, range);
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString() + QLatin1Char('=')
                    + Money::fromVariant(m->index(r, 2).data()).toString(2);
        return out;
    };
    using View = CompanyLedger::TotalsView;
    const DateRange all = DateRange::allData(day);
    const DateRange today = DateRange::between(day, day);
    // Unlike the item kinds, this list has no empty entry.
    QCOMPARE(shop.ledger.ledgerKinds(), (QStringList{"支出", "收入"}));
    // The opening view counts the 7 row, so 500 + 7 = 507; the transfer item is not listed.
    QCOMPARE(totals(View::Opening, {}, all), (QStringList{"零星收入=507.00", "房租=-80.00"}));
    // This view drops the row whose staff code is missing, so sales shows 500.
    QCOMPARE(totals(View::All, {}, all), (QStringList{"零星收入=500.00", "房租=-80.00"}));
    // The receiving halves of both transfers give 100 + 30 = 130, next to the 500 sale; the 7 row
    // is dropped here as well.
    QCOMPARE(totals(View::Kind, "收入", all), (QStringList{"公司帐号之间划转=130.00", "零星收入=500.00"}));
    // Today only: the paying halves give −100 − 30 = −130, next to rent's −80.
    QCOMPARE(totals(View::Kind, "支出", today), (QStringList{"公司帐号之间划转=-130.00", "房租=-80.00"}));
    // Today's halves cancel, −130 + 130 = 0.00; the 500 from three days ago falls outside.
    QCOMPARE(totals(View::All, {}, today), (QStringList{"公司帐号之间划转=0.00", "房租=-80.00"}));
}

void tst_CompanyLedger::printRequests()
{
    MoneyShop shop;
    // The unit name is carried into the report's Memo16.
    shop.dm->UserUnitName = "文具店";
    const QDate from(2026, 12, 1), to(2026, 12, 13);
    const QLocale locale;
    const ReportRequest income = shop.ledger.detailReport(LedgerFilter::income(), from, to);
    // Income details use the _s_ template; expense and account details use the _z_ one.
    QCOMPARE(income.templateName, "gongshi_sz_s_m.rmf");
    QCOMPARE(income.title, "本公司收入明细");
    QCOMPARE(income.texts.value("Memo16"), "文具店");
    // Both ends of the range use the current locale's short date format.
    QCOMPARE(income.texts.value("Memo14"),
             "(从" + locale.toString(from, QLocale::ShortFormat) + "到" + locale.toString(to, QLocale::ShortFormat)
                 + ")");
    QCOMPARE(income.texts.value("Memo17"), "打印日期：" + shop.dm->TodayText());
    QVERIFY(!income.texts.contains("Memo13"));
    const ReportRequest expense = shop.ledger.detailReport(LedgerFilter::expense(), from, to);
    QCOMPARE(expense.templateName, "gongshi_sz_z_m.rmf");
    QCOMPARE(expense.title, "本公司支出明细");
    QVERIFY(!expense.texts.contains("Memo13"));
    // An account filter covers both kinds, so it uses the _z_ template and is the only one here
    // that sets Memo13.
    const ReportRequest both = shop.ledger.detailReport(LedgerFilter::account(MoneyShop::cash()), from, to);
    QCOMPARE(both.templateName, "gongshi_sz_z_m.rmf");
    QCOMPARE(both.texts.value("Memo13"), "本公司收入支出明细");
}

QTEST_GUILESS_MAIN(tst_CompanyLedger)
#include "tst_companyledger.moc"
