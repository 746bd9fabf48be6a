/*
 * Exercises the company account list through a fresh MoneyShop per test, whose accounts table
 * zhanghao starts with two rows (ZH000001 and ZH000002), so a new account previews and takes
 * ZH000003. Each test acts through shop.accounts, or through a CompanyAccounts built on a second
 * connection, then checks the dialog texts the fixture recorded and the rows left in zhanghao. A
 * name is trimmed before it is checked for blankness or duplication. Deletion refuses an account
 * that a ledger row uses, asks before deleting, and repeats the use check after the question
 * inside its own transaction.
 */
#include "MoneyFixture.h"

#include <QtTest>

class tst_CompanyAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAccountsNumberedAndRefused_data();
    void newAccountsNumberedAndRefused();
    void editRefusesBlankDuplicateAndUnchangedNames();
    void accountWithoutRowsHasNoBalanceLine();
    void deleteAccountInUseRefused();
    void deleteRechecksUseInsideItsTransaction();
    void deleteAsksAndCancelKeepsAccount();
};

void tst_CompanyAccounts::newAccountsNumberedAndRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");   // name of the new row, empty when refused
    // Leading and trailing spaces are dropped before storing, so "  零用金 " is saved as "零用金".
    QTest::newRow("trimmed") << "  零用金 "
                             << "新增成功！"
                             << "零用金";
    QTest::newRow("empty") << ""
                           << "收入支出帐号名称不能为空"
                           << "";
    // Input made only of spaces trims to empty and gets the same message as an empty name.
    QTest::newRow("blanks") << "   "
                            << "收入支出帐号名称不能为空"
                            << "";
    // The name is trimmed before the duplicate check, so " 现金" collides with the fixture's cash
    // account.
    QTest::newRow("taken") << " 现金"
                           << "此\"收入支出帐号\"已经输入，请检查！"
                           << "";
}

void tst_CompanyAccounts::newAccountsNumberedAndRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    MoneyShop shop;
    // The preview comes before the save, and a successful save must return this same code (checked
    // below).
    QCOMPARE(shop.accounts.previewCode(), "ZH000003");
    const std::optional<QString> code = shop.accounts.saveNew(name);
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    // A code comes back exactly when the row expects a stored name; refused rows expect
    // std::nullopt.
    QCOMPARE(code.has_value(), !stored.isEmpty());
    // The two fixture accounts, plus one when the save succeeded.
    QCOMPARE(shop.count("zhanghao"), stored.isEmpty() ? 2 : 3);
    if (code) {
        QCOMPARE(*code, "ZH000003");
        QCOMPARE(shop.accounts.nameOf(*code), stored);
    }
}

void tst_CompanyAccounts::editRefusesBlankDuplicateAndUnchangedNames()
{
    MoneyShop shop;
    // Blank after trimming; the edit path shows its own wording of the blank-name message, which
    // differs from the one for new accounts.
    QVERIFY(!shop.accounts.saveEdit(MoneyShop::bank(), "  "));
    QVERIFY(!shop.accounts.saveEdit(MoneyShop::bank(), "现金"));
    // Keeping the current name is refused with the duplicate message, as if another account had
    // taken it.
    QVERIFY(!shop.accounts.saveEdit(MoneyShop::bank(), "银行"));
    // Trimmed like a new name and stored as "工商银行".
    QVERIFY(shop.accounts.saveEdit(MoneyShop::bank(), " 工商银行 "));
    QCOMPARE(shop.dialogs.texts_shown(),
             (QStringList{"收支帐号名称不能为空", "此\"收入支出帐号\"已经输入，请检查！",
                          "此\"收入支出帐号\"已经输入，请检查！", "修改成功！"}));
    QCOMPARE(shop.accounts.nameOf(MoneyShop::bank()), "工商银行");
    // The refused edits leave the cash account's name as it was.
    QCOMPARE(shop.accounts.nameOf(MoneyShop::cash()), "现金");
}

void tst_CompanyAccounts::accountWithoutRowsHasNoBalanceLine()
{
    MoneyShop shop;
    QVERIFY(shop.accounts.saveNew("零用金"));
    QVERIFY(shop.ledger.saveEntry(CompanyLedger::EntryKind::Income, shop.entry(MoneyShop::sales(), "ZH000003", "5")));
    // Only the new account has rows, so the fixture's two unused accounts give no balance line;
    // the 5 is shown with two decimals.
    QCOMPARE(shop.balances(), QStringList{"ZH000003=5.00"});
}

void tst_CompanyAccounts::deleteAccountInUseRefused()
{
    MoneyShop shop;
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "10")));
    // Forget the save message so only the deletion messages are compared.
    shop.dialogs.shown.clear();
    // Either half of a transfer is a use of its account.
    for (const QString &code : {MoneyShop::cash(), MoneyShop::bank()})
        QCOMPARE(shop.accounts.remove(code, "x"), MoneyDeleteResult::InUse);
    // An empty code is refused with its own message, not the in-use one.
    QCOMPARE(shop.accounts.remove(QString(), QString()), MoneyDeleteResult::NothingToDelete);
    QCOMPARE(shop.dialogs.texts_shown(),
             (QStringList{"此\"收支帐号名称\"已经发生过操作，不能删除！",
                          "此\"收支帐号名称\"已经发生过操作，不能删除！", "没有记录可供删除！"}));
    QCOMPARE(shop.count("zhanghao"), 2);
}

void tst_CompanyAccounts::deleteRechecksUseInsideItsTransaction()
{
    MoneyShop shop;
    // This till asks; another till books on the account meanwhile.
    InterruptingDialogs person;
    // A second connection to the same database acts as the other till; its dialogs are the
    // interrupting person.
    TDM_frm till(shop.home(), person);
    till.connectTo(shop.dm->databasePath());
    // Answer yes to the deletion question, so the deletion goes on to its recheck.
    person.answers.enqueue(true);
    // Runs while the question is open, on the shop's own connection, booking 3 on the bank
    // account.
    person.meanwhile = [&shop] {
        QVERIFY(shop.ledger.saveEntry(CompanyLedger::EntryKind::Income,
                                      shop.entry(MoneyShop::sales(), MoneyShop::bank(), "3")));
    };
    CompanyAccounts accounts(till);
    // The question was asked, so the first check found no use; the recheck after it sees the
    // booking made meanwhile and refuses.
    QCOMPARE(accounts.remove(MoneyShop::bank(), "银行"), MoneyDeleteResult::InUse);
    // Each entry reads kind|title|text; the question text carries the code and the name on two
    // lines.
    QCOMPARE(person.shown,
             (QStringList{"question|询问：要删除此\"收支帐号名称\"吗？|ZH000002\n银行",
                          "warning||此\"收支帐号名称\"已经发生过操作，不能删除！"}));
    QCOMPARE(shop.count("zhanghao", "bianhao='ZH000002'"), 1);
    // The booking made meanwhile committed and stays: 3.00 on ZH000002.
    QCOMPARE(shop.balances(), QStringList{"ZH000002=3.00"});
}

void tst_CompanyAccounts::deleteAsksAndCancelKeepsAccount()
{
    MoneyShop shop;
    // No answer is queued, so the question is answered no and nothing is deleted.
    QCOMPARE(shop.accounts.remove(MoneyShop::bank(), "银行"), MoneyDeleteResult::Declined);
    QCOMPARE(shop.count("zhanghao"), 2);
    shop.dialogs.answers.enqueue(true);
    QCOMPARE(shop.accounts.remove(MoneyShop::bank(), "银行"), MoneyDeleteResult::Deleted);
    // Both attempts asked the same question; only the second, answered yes, ends with the
    // information message.
    QCOMPARE(shop.dialogs.shown,
             (QStringList{"question|询问：要删除此\"收支帐号名称\"吗？|ZH000002\n银行",
                          "question|询问：要删除此\"收支帐号名称\"吗？|ZH000002\n银行", "information||删除成功！"}));
    QCOMPARE(shop.count("zhanghao", "bianhao='ZH000002'"), 0);
}

QTEST_GUILESS_MAIN(tst_CompanyAccounts)
#include "tst_companyaccounts.moc"
