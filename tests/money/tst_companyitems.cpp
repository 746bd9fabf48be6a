/*
 * Exercises the income and expense item list through a fresh MoneyShop whose item table starts
 * with three rows: SZ000001, the item transfers between company accounts are booked on, SZ000002
 * for sales and SZ000003 for rent, so a new item takes SZ000004. Saving trims the name and the
 * initials, and refuses blanks, a missing kind and any name already taken, the transfer item's
 * name included. The transfer item's stored name protects it from editing and deletion, and when a
 * transfer finds that item missing the ledger writes it back once. Deletion refuses items that
 * ledger rows use and rechecks that use after its question.
 */
#include "MoneyFixture.h"

#include <QtTest>

class tst_CompanyItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newItemRefusals_data();
    void newItemRefusals();
    void transferItemNeitherRenamedNorDeleted();
    void transferItemRecreatedOnceWhenMissing();
    void itemInUseNotDeleted();
    void deleteRechecksUseInsideItsTransaction();
    void listsByKind();
};

void tst_CompanyItems::newItemRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The name and the initials are both trimmed before storing, so the saved row reads
    // "利息/LX/收入".
    QTest::newRow("saved") << " 利息 "
                           << " LX "
                           << "收入"
                           << "新增成功！";
    QTest::newRow("blank name") << "  "
                                << "LX"
                                << "收入"
                                << "收入支出项目名称不能为空";
    // The initials are also checked for blankness after trimming.
    QTest::newRow("blank initials") << "利息"
                                    << " "
                                    << "收入"
                                    << "名称拼音简码不能为空";
    QTest::newRow("no kind") << "利息"
                             << "LX"
                             << ""
                             << "类别不能为空";
    // "房租 " trims to the rent item's name and is refused as taken.
    QTest::newRow("taken") << "房租 "
                           << "FZ"
                           << "支出"
                           << "此\"收入支出项目\"已经输入，请检查！";
    // SZ000001 already holds the transfer item's name, so no second item may use it.
    QTest::newRow("transfer name") << "公司帐号之间划转"
                                   << "GS"
                                   << "收入"
                                   << "此\"收入支出项目\"已经输入，请检查！";
}

void tst_CompanyItems::newItemRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    MoneyShop shop;
    // The previewed code goes into the form, so the saved row is the one checked at SZ000004
    // below.
    const std::optional<QString> code = shop.items.saveNew({shop.items.previewCode(), name, pinyin, kind});
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(code.has_value(), message == "新增成功！");
    // The three fixture items, plus one after a save.
    QCOMPARE(shop.count("item"), code ? 4 : 3);
    if (code)
        QCOMPARE(shop.value("select itemname||'/'||py||'/'||leibie from item where bianhao='SZ000004'").toString(),
                 "利息/LX/收入");
}

void tst_CompanyItems::transferItemNeitherRenamedNorDeleted()
{
    MoneyShop shop;
    // Refused whatever the new values are, with the cannot-edit message that comes first in the
    // list below.
    QVERIFY(!shop.items.saveEdit({"SZ000001", "内部转账", "NBZZ", "收入"}));
    // Whatever name the list shows, the stored one decides.
    QCOMPARE(shop.items.remove("SZ000001", "公司帐号之间划转"), MoneyDeleteResult::Protected);
    QCOMPARE(shop.items.remove("SZ000001", "别名"), MoneyDeleteResult::Protected);
    QCOMPARE(shop.dialogs.texts_shown(),
             (QStringList{"公司帐号之间划转不能修改！", "公司帐号之间划转不能删除！", "公司帐号之间划转不能删除！"}));
    QCOMPARE(shop.value("select itemname from item where bianhao='SZ000001'").toString(), "公司帐号之间划转");
    // Other items are renamed as usual; the unchanged name is refused.
    QVERIFY(!shop.items.saveEdit({"SZ000003", "房租", "FZ", "支出"}));
    QVERIFY(shop.items.saveEdit({"SZ000003", "店面租金", "DMZJ", "支出"}));
    // mid(3) skips the three protection messages above.
    QCOMPARE(shop.dialogs.texts_shown().mid(3), (QStringList{"此\"收入支出项目\"已经输入，请检查！", "修改成功！"}));
}

void tst_CompanyItems::transferItemRecreatedOnceWhenMissing()
{
    MoneyShop shop;
    // Removes the transfer item directly in the database, without going through the item list.
    shop.exec("delete from item where itemname='公司帐号之间划转'");
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::cash(), MoneyShop::bank(), "20")));
    QVERIFY(shop.ledger.saveTransfer(shop.transfer(MoneyShop::bank(), MoneyShop::cash(), "5")));
    // There are two transfers, yet the item is written back only once: the second transfer finds
    // the recreated row.
    QCOMPARE(shop.count("item", "itemname='公司帐号之间划转'"), 1);
    // Every transfer row books against the recreated item, so the lists keep them.
    QCOMPARE(shop.count("gongshizijin", "itemnamebianhao='SZ000004'"), 4);
    std::unique_ptr<QSqlQueryModel> rows =
        shop.ledger.openDetails(LedgerFilter::item("SZ000004"), DateRange::allData(MoneyShop::day()));
    // The detail list filtered by the recreated code shows all four halves.
    QCOMPARE(rows->rowCount(), 4);
}

void tst_CompanyItems::itemInUseNotDeleted()
{
    MoneyShop shop;
    QVERIFY(shop.ledger.saveEntry(CompanyLedger::EntryKind::Expense,
                                  shop.entry(MoneyShop::rent(), MoneyShop::cash(), "80")));
    shop.dialogs.shown.clear();
    // Refused without a question: the list below has no question before this warning.
    QCOMPARE(shop.items.remove(MoneyShop::rent(), "房租"), MoneyDeleteResult::InUse);
    // An empty code gets a warning and no question.
    QCOMPARE(shop.items.remove(QString(), QString()), MoneyDeleteResult::NothingToDelete);
    shop.dialogs.answers.enqueue(true);
    // The sales item has no rows, so the question is asked and the queued yes deletes it.
    QCOMPARE(shop.items.remove(MoneyShop::sales(), "零星收入"), MoneyDeleteResult::Deleted);
    QCOMPARE(
        shop.dialogs.shown,
        (QStringList{"warning||此\"收支项目名称\"已经发生过操作，不能删除！", "warning||没有记录可供删除！",
                     "question|询问：要删除此\"收支项目名称\"吗？|SZ000002\n零星收入", "information||删除成功！"}));
    // The three fixture items, less the deleted sales item.
    QCOMPARE(shop.count("item"), 2);
}

void tst_CompanyItems::deleteRechecksUseInsideItsTransaction()
{
    MoneyShop shop;
    InterruptingDialogs person;
    TDM_frm till(shop.home(), person);
    till.connectTo(shop.dm->databasePath());
    person.answers.enqueue(true);
    // Books income on the sales item while the question is open, so the recheck finds the item in
    // use.
    person.meanwhile = [&shop] {
        QVERIFY(shop.ledger.saveEntry(CompanyLedger::EntryKind::Income,
                                      shop.entry(MoneyShop::sales(), MoneyShop::cash(), "3")));
    };
    CompanyItems items(till);
    QCOMPARE(items.remove(MoneyShop::sales(), "零星收入"), MoneyDeleteResult::InUse);
    QCOMPARE(person.texts_shown().last(), "此\"收支项目名称\"已经发生过操作，不能删除！");
    // The item survives because the recheck refused the deletion.
    QCOMPARE(shop.count("item", "bianhao='SZ000002'"), 1);
}

void tst_CompanyItems::listsByKind()
{
    MoneyShop shop;
    // The empty string comes first and stands for items without a kind.
    QCOMPARE(shop.items.kinds(), (QStringList{"", "支出", "收入"}));
    std::unique_ptr<QSqlQueryModel> expense = shop.items.openList(QStringLiteral("支出"));
    QCOMPARE(column(expense.get(), "收支项目名称"), QStringList{"房租"});
    // The transfer item has no kind: it shows under the empty node only.
    std::unique_ptr<QSqlQueryModel> none = shop.items.openList(QString());
    QCOMPARE(column(none.get(), "收支项目名称"), QStringList{"公司帐号之间划转"});
    std::unique_ptr<QSqlQueryModel> all = shop.items.openList();
    // Without an argument every item is listed, here in code order.
    QCOMPARE(column(all.get(), "编号"), (QStringList{"SZ000001", "SZ000002", "SZ000003"}));
}

QTEST_GUILESS_MAIN(tst_CompanyItems)
#include "tst_companyitems.moc"
