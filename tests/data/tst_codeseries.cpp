/*
 * Tests that a register never gives out a code a second time. This holds after its row is deleted,
 * after the file is reopened, and when a file without the IssuedCodes record is opened. Register
 * bundles a table, its code column and prefix with add and remove callbacks that go through the
 * same classes the screens use, so four kinds share one test body. Codes are the prefix and six
 * digits. NextCode gives the next code, and forgetIssuedCodes drops the IssuedCodes table and its
 * triggers to reproduce an older file.
 */
#include "TestShop.h"
#include "data/Transaction.h"
#include "masterdata/CustomerRecords.h"
#include "masterdata/GoodsCatalog.h"
#include "masterdata/GoodsEditor.h"
#include "masterdata/StaffRecords.h"
#include "masterdata/SupplierRecords.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/StockInDocument.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

namespace {

// A fixed day, so the stock-in document does not depend on the clock.
const QDate kToday(2008, 3, 15);

// One register of coded rows as its own screens add and delete them.
struct Register
{
    QString table;
    QString column;
    QString prefix;
    // Adds a row through the register's own class and returns its code; the goods version returns
    // empty if saving fails.
    std::function<QString(TestShop &, const QString &name)> add;
    // Deletes by code and name with the confirmation answered yes; true only when the row really
    // went.
    std::function<bool(TestShop &, const QString &code, const QString &name)> remove;
};

// The three party registers share PartyForm, the 编号 column and PartyDeleteResult; add and remove
// are member pointers called on a Records object built fresh for each call.
template<typename Records, typename Add, typename Remove>
Register party(const char *table, const char *prefix, Add add, Remove remove)
{
    return {QString::fromLatin1(table), QStringLiteral("编号"), QString::fromLatin1(prefix),
            [add](TestShop &shop, const QString &name) {
                PartyForm form;
                form.name = name;
                return (Records(*shop.dm).*add)(form).code;
            },
            [remove](TestShop &shop, const QString &code, const QString &name) {
                // Queued before the call so the delete confirmation gets yes.
                shop.dialogs.answers.enqueue(true);
                return (Records(*shop.dm).*remove)(code, name) == PartyDeleteResult::Deleted;
            }};
}

// Any kind other than supplier, customer or staff gives the goods register.
Register registerOf(const QString &kind)
{
    if (kind == "supplier")
        return party<SupplierRecords>("ghsinfo", "GHS", &SupplierRecords::addSupplier,
                                      &SupplierRecords::deleteSupplier);
    if (kind == "customer")
        return party<CustomerRecords>("khinfo", "KH", &CustomerRecords::addCustomer, &CustomerRecords::deleteCustomer);
    if (kind == "staff")
        return party<StaffRecords>("zyinfo", "ZY", &StaffRecords::addStaff, &StaffRecords::deleteStaff);
    return {QStringLiteral("spinfo"), QStringLiteral("bianhao"), QStringLiteral("CP"),
            [](TestShop &shop, const QString &name) {
                // New goods go in category T000001, which the tests insert beforehand.
                auto editor = GoodsEditor::forNew(*shop.dm, shop.dialogs, QStringLiteral("T000001"));
                GoodsForm form = editor->initialForm();
                form.name = name;
                return editor->save(form).saved ? editor->code() : QString();
            },
            [](TestShop &shop, const QString &code, const QString &) {
                GoodsCatalog catalog(*shop.dm, shop.dialogs);
                catalog.refresh();
                shop.dialogs.answers.enqueue(true);
                // Refreshed first so the list holds the code and rowOfCode finds its row.
                return catalog.deleteGoods(catalog.list().rowOfCode(code));
            }};
}

// A shop as an older build left it: no record of the codes issued.
void forgetIssuedCodes(TestShop &shop)
{
    QStringList triggers;
    QSqlQuery q = shop.dm->OpenQuery(
        QStringLiteral("select name from sqlite_master where type = 'trigger' and name like 'IssuedCodes%'"));
    while (q.next())
        triggers << q.value(0).toString();
    // The read is finished before the drops run.
    q.finish();
    // The record must exist, or removing it would prove nothing.
    QVERIFY(!triggers.isEmpty());
    for (const QString &t : triggers)
        shop.exec(QStringLiteral("drop trigger \"%1\"").arg(t));
    shop.exec(QStringLiteral("drop table IssuedCodes"));
}

}

class TestCodeSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedCodeIsNotGivenAgain_data();
    void deletedCodeIsNotGivenAgain();
    void newGoodsDoesNotInheritPurchases();
    void olderDatabaseIsSeededFromEveryReference_data();
    void olderDatabaseIsSeededFromEveryReference();
    void rolledBackInsertIssuesNothing();
};

// The newest row of a register goes; rows elsewhere still carry its code.
void TestCodeSeries::deletedCodeIsNotGivenAgain_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reference");   // a row that keeps the deleted code
    // Each reference row keeps the second code in use elsewhere after its own row is deleted.
    QTest::newRow("goods") << "goods"
                           << "insert into InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                              " values ('GSJH080315000001', :code, 7, 1, '2008-03-15', '进货')";
    QTest::newRow("supplier") << "supplier"
                              << "insert into zhuangwu (unitbianhao, jieyujine) values (:code, 5)";
    QTest::newRow("customer")
        << "customer"
        << "insert into khjiaofei_m (kehubianhao, riqi, shijijine) values (:code, '2008-03-15', 50)";
    QTest::newRow("staff") << "staff"
                           << "insert into InOut (liushuihao, cpbh, jbrbh, shuliang, riqi, leibei)"
                              " values ('GSJH080315000001', 'CP000001', :code, 7, '2008-03-15', '进货')";
}

void TestCodeSeries::deletedCodeIsNotGivenAgain()
{
    QFETCH(QString, kind);
    QFETCH(QString, reference);
    TestShop shop;
    // Needed by the goods register; the party registers do not use it.
    shop.exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values ('T000001', null, '文具')"));
    const Register r = registerOf(kind);
    const QString first = r.add(shop, QStringLiteral("甲"));
    const QString second = r.add(shop, QStringLiteral("乙"));
    // A fresh shop counts from 000001.
    QCOMPARE(first, r.prefix + QStringLiteral("000001"));
    QCOMPARE(second, r.prefix + QStringLiteral("000002"));
    shop.exec(reference, {{QStringLiteral("code"), second}});
    QVERIFY(r.remove(shop, second, QStringLiteral("乙")));
    QCOMPARE(shop.count(r.table, QStringLiteral("\"%1\" = :c").arg(r.column), {{QStringLiteral("c"), second}}), 0);
    // Opening the file again keeps what was issued.
    shop.dm->connectTo(shop.dm->userDatabasePath());
    // Example: 000001 remains and 000002 is deleted; counting surviving rows would give 000002
    // again, but the record gives 000003.
    QCOMPARE(shop.dm->NextCode(r.column, r.table, r.prefix), r.prefix + QStringLiteral("000003"));
    QCOMPARE(r.add(shop, QStringLiteral("丙")), r.prefix + QStringLiteral("000003"));
}

// Eraser is bought but never sold, so it may be deleted; its purchase stays
// on file under its code. Stapler, added next, has bought nothing.
void TestCodeSeries::newGoodsDoesNotInheritPurchases()
{
    TestShop shop;
    shop.dm->setToday(kToday);
    shop.exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values ('T000001', null, '文具')"));
    // Four goods take CP000001 to CP000004, so Eraser gets CP000005.
    for (int i = 1; i <= 4; ++i)
        shop.addGoods(QStringLiteral("CP00000%1").arg(i), QStringLiteral("货品%1").arg(i), 0, 0, QString(),
                      QStringLiteral("T000001"));
    const Register goods = registerOf(QStringLiteral("goods"));
    const QString eraser = goods.add(shop, QStringLiteral("Eraser"));
    QCOMPARE(eraser, QStringLiteral("CP000005"));
    StockInDocument doc(*shop.dm, shop.dialogs);
    // Eraser is the document's first line, index 0.
    QCOMPARE(doc.addGoods(eraser), 0);
    QVERIFY(doc.setQuantity(0, QStringLiteral("7")));
    QVERIFY(doc.save(kToday));
    QVERIFY(goods.remove(shop, eraser, QStringLiteral("Eraser")));
    const QString stapler = goods.add(shop, QStringLiteral("Stapler"));
    // Stapler gets 000006, not the freed 000005, so no purchase line can match it.
    QCOMPARE(stapler, QStringLiteral("CP000006"));
    PurchaseLists lists(*shop.dm, MovementKind::Purchase);
    auto lines = lists.goodsLines(stapler, DateRange{});
    QCOMPARE(lines->rowCount(), 0);
    // The purchase stays on file under CP000005 after the delete.
    QCOMPARE(shop.count(QStringLiteral("InOut"), QStringLiteral("cpbh = 'CP000005' and shuliang = 7")), 1);
}

// A file from before codes were recorded: its deleted rows live on only in
// the tables that refer to them, and their codes are not given either.
void TestCodeSeries::olderDatabaseIsSeededFromEveryReference_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("codeColumn");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Tables and columns that carry each register's codes; one test row per reference.
    const QList<std::pair<const char *, const char *>> goods{
        {"InOut", "cpbh"}, {"XF", "chanpinbianhao"}, {"chanpinpic", "bianhao"}, {"SpJianGe", "GoodsID"}};
    const QList<std::pair<const char *, const char *>> suppliers{
        {"InOut", "ghsbh"}, {"XF", "ghsbianhao"}, {"zhuangwu", "unitbianhao"}};
    const QList<std::pair<const char *, const char *>> customers{{"XF", "kehubianhao"},
                                                                 {"zhuangwu", "unitbianhao"},
                                                                 {"khjiaofei_m", "kehubianhao"},
                                                                 {"tuixianjin", "kehubianhao"}};
    const QList<std::pair<const char *, const char *>> staff{{"InOut", "jbrbh"},
                                                             {"XF", "zhiyuanbianhao"},
                                                             {"khjiaofei_m", "jingbanrenbianhao"},
                                                             {"tuixianjin", "jingbanrenbianhao"},
                                                             {"gongshizijin", "jingbanrenbianhao"},
                                                             {"users", "bianhao"}};
    auto rows = [](const char *master, const char *codeColumn, const char *prefix,
                   const QList<std::pair<const char *, const char *>> &refs) {
        // Row names read like "CP from InOut.cpbh".
        for (const auto &[table, column] : refs)
            QTest::addRow("%s from %s.%s", prefix, table, column)
                << QString::fromUtf8(master) << QString::fromUtf8(codeColumn) << QString::fromUtf8(prefix)
                << QString::fromUtf8(table) << QString::fromUtf8(column);
    };
    rows("spinfo", "bianhao", "CP", goods);
    rows("ghsinfo", "编号", "GHS", suppliers);
    rows("khinfo", "编号", "KH", customers);
    rows("zyinfo", "编号", "ZY", staff);
}

void TestCodeSeries::olderDatabaseIsSeededFromEveryReference()
{
    QFETCH(QString, master);
    QFETCH(QString, codeColumn);
    QFETCH(QString, prefix);
    QFETCH(QString, table);
    QFETCH(QString, column);
    TestShop shop;
    forgetIssuedCodes(shop);
    shop.exec(QStringLiteral("insert into %1 (\"%2\") values (:c)").arg(master, codeColumn),
              {{QStringLiteral("c"), prefix + QStringLiteral("000002")}});
    // Example for KH: the master holds KH000002, and a reference holds kh000009 in lower case.
    shop.exec(QStringLiteral("insert into %1 (\"%2\") values (:c)").arg(table, column),
              {{QStringLiteral("c"), prefix.toLower() + QStringLiteral("000009")}});
    // highestNumber looks at the master table alone, giving 2.
    QCOMPARE(shop.dm->highestNumber(codeColumn, master, prefix), 2);
    // Reopening seeds the record from every reference regardless of prefix case, so 9 is the
    // highest and the next code is 000010.
    shop.dm->connectTo(shop.dm->userDatabasePath());
    QCOMPARE(shop.dm->NextCode(codeColumn, master, prefix), prefix + QStringLiteral("000010"));
    // Seeded once: from now on the inserts keep the record.
    shop.exec(QStringLiteral("insert into %1 (\"%2\") values (:c)").arg(master, codeColumn),
              {{QStringLiteral("c"), prefix + QStringLiteral("000010")}});
    // Emptying the master leaves 000010 recorded, so the next code is 000011.
    shop.exec(QStringLiteral("delete from %1").arg(master));
    QCOMPARE(shop.dm->NextCode(codeColumn, master, prefix), prefix + QStringLiteral("000011"));
}

// The record moves with the insert's transaction: a code drawn for a row
// that was never stored is given to the next row.
void TestCodeSeries::rolledBackInsertIssuesNothing()
{
    TestShop shop;
    const QString code = shop.dm->NextCode(QStringLiteral("编号"), QStringLiteral("khinfo"), QStringLiteral("KH"));
    {
        Transaction tx(*shop.dm);
        // Inside the transaction the insert records the first code, so after the delete the next
        // is KH000002.
        shop.exec(QStringLiteral("insert into khinfo (\"编号\") values (:c)"), {{QStringLiteral("c"), code}});
        shop.exec(QStringLiteral("delete from khinfo"));
        QCOMPARE(shop.dm->NextCode(QStringLiteral("编号"), QStringLiteral("khinfo"), QStringLiteral("KH")),
                 QStringLiteral("KH000002"));
    }
    // The transaction ended with the block and took the record with it, so the first code is given
    // again.
    QCOMPARE(shop.dm->transactionDepth(), 0);
    QCOMPARE(shop.dm->NextCode(QStringLiteral("编号"), QStringLiteral("khinfo"), QStringLiteral("KH")), code);
}

QTEST_GUILESS_MAIN(TestCodeSeries)
#include "tst_codeseries.moc"
