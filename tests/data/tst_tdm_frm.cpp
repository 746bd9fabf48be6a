/*
 * Unit tests for TDM_frm covering code and document numbering, amounts written in capital
 * characters, customer account offsetting and cleanup, average cost, POS customer groups, barcode
 * lookups, column value lists, lazily filled models, keyword filtering, SQL errors, transactions
 * and table name case. Each test builds its own TestShop, seeds rows through shop.exec with bound
 * parameters, calls one TDM_frm method and reads the outcome back with count or value. Data-driven
 * tests pair a _data function, which declares columns and rows, with a test that fetches one row
 * per run.
 */
#include "TestShop.h"
#include "data/DbError.h"
#include "data/KeywordFilterModel.h"
#include "data/Transaction.h"

#include <QSqlQuery>
#include <QStandardItemModel>
#include <QtTest>
#include <atomic>
#include <thread>

class TestTDM_frm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextCode_data();
    void nextCode();
    void nextDocumentNumber_data();
    void nextDocumentNumber();
    void nextDocumentNumberConcurrent();
    void capitalAmount_data();
    void capitalAmount();
    void offsetCustomerAccount_data();
    void offsetCustomerAccount();
    void removeSettledAccountOnePerCall();
    void removeSettledAccountKeepsDebts();
    void ensureDefaultCustomerOnce();
    void updateAvgPrice_data();
    void updateAvgPrice();
    void updateAvgPriceZeroDenominatorWritesNothing();
    void initAvgPriceFromLastPurchase();
    void addPosCustomerGroups();
    void barcodeServices();
    void columnValueList();
    void openDataSet();
    void isNumeric_data();
    void isNumeric();
    void todayText();
    void filterByKeyword();
    void executeSqlErrors();
    void transactionRollsBackAndNests();
    void tableNamesIgnoreCase();
};

void TestTDM_frm::nextCode_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    // With no stored code the series starts at 1, padded to six digits.
    QTest::newRow("empty table") << QStringList{} << "KH"
                                 << "KH000001";
    // The highest counter, 9, plus one gives 10, padded again to six digits.
    QTest::newRow("after 9") << QStringList{"KH000001", "KH000009"} << "KH"
                             << "KH000010";
    // GHS000020 has another prefix, so only KH000003 counts and the result is KH000004.
    QTest::newRow("other prefixes ignored") << QStringList{"KH000003", "GHS000020"} << "KH"
                                            << "KH000004";
    // The stored kh000005 still counts, so the prefix matches regardless of case, and the result
    // takes the requested upper-case prefix.
    QTest::newRow("lower-case stored code") << QStringList{"kh000005"} << "KH"
                                            << "KH000006";
    // The counter is compared as a number: a series past six digits still grows.
    QTest::newRow("past 999999") << QStringList{"KH999999", "KH1000000"} << "KH"
                                 << "KH1000001";
    // Codes whose tail is not all digits, such as KH00000X and KHABC, are skipped, so KH000002 is
    // the highest and the result is KH000003.
    QTest::newRow("stray non-numeric code") << QStringList{"KH000002", "KH00000X", "KHABC"} << "KH"
                                            << "KH000003";
    // An empty prefix takes every numbered value of the column.
    QTest::newRow("empty prefix") << QStringList{"000004", "ZY000009"} << ""
                                  << "000005";
}

void TestTDM_frm::nextCode()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    TestShop shop;
    // The Chinese column name is quoted in brackets, which SQLite accepts as identifier quotes.
    for (const QString &code : stored)
        shop.exec("insert into khinfo ([编号]) values (:c)", {{"c", code}});
    QCOMPARE(shop.dm->NextCode("编号", "khinfo", prefix), expected);
}

void TestTDM_frm::nextDocumentNumber_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    // A number is the prefix, two digits each for year, month and day, and a six-digit counter;
    // today is 080315, so SF080315000003 is followed by 000004.
    QTest::newRow("continues today") << QStringList{"SF080314000007", "SF080315000003"} << "SF080315000004";
    // Yesterday's SF080314000007 does not carry over, and today's series starts at 000001.
    QTest::newRow("restarts each day") << QStringList{"SF080314000007"} << "SF080315000001";
    // A number with another prefix, here KHTH, is ignored even when it carries today's date.
    QTest::newRow("other series") << QStringList{"KHTH080315000009"} << "SF080315000001";
}

void TestTDM_frm::nextDocumentNumber()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    TestShop shop;
    // A fixed date keeps the expected numbers independent of the clock.
    shop.dm->setToday(QDate(2008, 3, 15));
    for (const QString &n : stored)
        shop.exec("insert into xf (luishuihao) values (:n)", {{"n", n}});
    QCOMPARE(shop.dm->NextDocumentNumber("luishuihao", "xf", "SF"), expected);
}

// Two copies of the program on one file: numbers drawn inside the write
// transaction that stores them never collide.
void TestTDM_frm::nextDocumentNumberConcurrent()
{
    TestShop shop;
    const QString path = shop.dm->userDatabasePath();
    constexpr int perThread = 60;
    std::atomic<int> failures{0};
    // Each worker opens its own TDM_frm, with its own dialogs, on a separate connection to the
    // same file, just as a second running copy of the program would.
    auto worker = [&] {
        ScriptedDialogs dialogs;
        TDM_frm dm(shop.home(), dialogs);
        dm.connectTo(path);
        for (int i = 0; i < perThread; ++i) {
            try {
                Transaction tx(dm);
                const QString n = dm.NextDocumentNumber("luishuihao", "xf", "SF");
                dm.ExecuteSQL("insert into xf (luishuihao) values (:n)", {{"n", n}});
                tx.commit();
            } catch (const DbError &) {
                ++failures;
            }
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    QCOMPARE(failures.load(), 0);
    // 120 rows holding 120 distinct numbers means no number was stored twice.
    QCOMPARE(shop.count("xf"), 2 * perThread);
    QCOMPARE(shop.value("select count(distinct luishuihao) from xf").toInt(), 2 * perThread);
}

void TestTDM_frm::capitalAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // Every digit from the highest down is written with its unit, zeros included, and the yuan,
    // jiao and fen parts are always present, as 100 and 0 show.
    QTest::newRow("1234.5") << "1234.5"
                            << "壹千贰佰叁拾肆元伍角零分";
    QTest::newRow("100") << "100"
                         << "壹佰零拾零元零角零分";
    QTest::newRow("0") << "0"
                       << "零元零角零分";
    QTest::newRow("0.5") << "0.5"
                         << "零元伍角零分";
    QTest::newRow("1000000") << "1000000"
                             << "壹佰零拾零万零千零佰零拾零元零角零分";
    // An amount of 0.125 comes out as 0.13, written as one jiao and three fen.
    QTest::newRow("rounded to cents") << "0.125"
                                      << "零元壹角叁分";
    QTest::newRow("position 9 is 十") << "1000000000"
                                      << "壹十零亿零千零佰零拾零万零千零佰零拾零元零角零分";
    // A negative amount, or one with more digits than there are units, gives an empty string.
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("beyond the table") << "1000000000000"
                                      << "";
}

void TestTDM_frm::capitalAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    Money m;
    // Every row must parse as money before the conversion is tested.
    QVERIFY(Money::parse(amount, &m));
    QCOMPARE(TDM_frm::CapitalAmount(m), expected);
}

void TestTDM_frm::offsetCustomerAccount_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("debt");
    QTest::addColumn<double>("newBalance");
    QTest::addColumn<double>("newDebt");
    // Offsetting takes the smaller of balance and debt away from both: 30 against 50 leaves 0 and
    // 20.
    QTest::newRow("debt larger") << 30.0 << 50.0 << 0.0 << 20.0;
    QTest::newRow("balance larger") << 80.0 << 50.0 << 30.0 << 0.0;
    QTest::newRow("equal") << 50.0 << 50.0 << 0.0 << 0.0;
    QTest::newRow("no balance") << 0.0 << 50.0 << 0.0 << 50.0;
    // A balance of zero or below leaves both values as they were.
    QTest::newRow("negative balance") << -10.0 << 50.0 << -10.0 << 50.0;
    // 0.3 minus 0.1 must give exactly 0.2, which is why both results are compared as Money rather
    // than as double.
    QTest::newRow("cents exact") << 0.3 << 0.1 << 0.2 << 0.0;
}

void TestTDM_frm::offsetCustomerAccount()
{
    QFETCH(double, balance);
    QFETCH(double, debt);
    QFETCH(double, newBalance);
    QFETCH(double, newDebt);
    TestShop shop;
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine, leibie) values ('KH000002', :a, :b, '客户')",
              {{"a", balance}, {"b", debt}});
    // A second account with a balance and a debt, used to check that the offset touches only the
    // requested customer.
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000003', 30, 50)");
    shop.dm->OffsetCustomerAccount("KH000002");
    QCOMPARE(Money::fromVariant(shop.value("select jieyujine from zhuangwu where unitbianhao='KH000002'")),
             Money::fromDouble(newBalance));
    QCOMPARE(Money::fromVariant(shop.value("select quankuanjine from zhuangwu where unitbianhao='KH000002'")),
             Money::fromDouble(newDebt));
    // Other customers are untouched.
    QCOMPARE(shop.value("select quankuanjine from zhuangwu where unitbianhao='KH000003'").toDouble(), 50.0);
    shop.dm->OffsetCustomerAccount("KH999999");   // no row: nothing happens
}

void TestTDM_frm::removeSettledAccountOnePerCall()
{
    TestShop shop;
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000002', 0, 0)");
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000003', 0, 0)");
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000004', 5, 0)");
    // Each call removes at most one account whose balance and debt are both 0: three rows drop to
    // two, then to one, and then stay at one because KH000004 still holds 5.
    shop.dm->RemoveSettledAccount();
    QCOMPARE(shop.count("zhuangwu"), 2);
    shop.dm->RemoveSettledAccount();
    QCOMPARE(shop.count("zhuangwu"), 1);
    shop.dm->RemoveSettledAccount();
    QCOMPARE(shop.count("zhuangwu"), 1);
    QCOMPARE(shop.value("select unitbianhao from zhuangwu").toString(), QString("KH000004"));
}

// Runs at every start: an account whose balance is 0 but whose debt is not
// must survive, or the customer's debt silently vanishes.
void TestTDM_frm::removeSettledAccountKeepsDebts()
{
    TestShop shop;
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000002', 0, 12.5)");
    shop.exec("insert into zhuangwu (unitbianhao, jieyujine, quankuanjine) values ('KH000003', 0, 0)");
    // Two calls remove only KH000003; the 12.5 debt keeps KH000002.
    shop.dm->RemoveSettledAccount();
    shop.dm->RemoveSettledAccount();
    QCOMPARE(shop.count("zhuangwu"), 1);
    QCOMPARE(shop.value("select unitbianhao from zhuangwu").toString(), QString("KH000002"));
    QCOMPARE(shop.value("select quankuanjine from zhuangwu").toDouble(), 12.5);
}

void TestTDM_frm::ensureDefaultCustomerOnce()
{
    TestShop shop;
    // A second call must not add a second default customer.
    shop.dm->EnsureDefaultCustomer();
    shop.dm->EnsureDefaultCustomer();
    QCOMPARE(shop.count("khinfo"), 1);
    QSqlQuery q = shop.dm->OpenQuery("select [编号], [客户名称], [客户名称拼音间码], [联系电话] from khinfo");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("KH000001"));
    QCOMPARE(q.value(1).toString(), QString("普通客户"));
    // The third column holds the short code ptkh, and the phone number is stored as an empty
    // string.
    QCOMPARE(q.value(2).toString(), QString("ptkh"));
    QCOMPARE(q.value(3).toString(), QString(""));
}

void TestTDM_frm::updateAvgPrice_data()
{
    QTest::addColumn<QVariant>("average");
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("expected");
    // The new average is (average × stock + price × quantity) / (stock + quantity): (4×10 + 5×10)
    // / 20 = 4.5.
    QTest::newRow("moves the average") << QVariant(4.0) << 10.0 << 10.0 << "5.00"
                                       << "4.5";
    // An average of 0 is not weighed in; the price becomes the average, 5 rather than 2.5.
    QTest::newRow("no average yet") << QVariant(0.0) << 10.0 << 10.0 << "5.00"
                                    << "5";
    // A null average counts as 0, so the price, 7.25, is taken.
    QTest::newRow("null average is 0") << QVariant() << 3.0 << 2.0 << "7.25"
                                       << "7.25";
    // (10×20 + 12.50×5) / 25 = 10.5.
    QTest::newRow("stock 20, +5 at 12.50") << QVariant(10.0) << 20.0 << 5.0 << "12.50"
                                           << "10.5";
    // Stock counts by its size: (10×3 + 12×5) / (3 + 5) = 11.25.
    QTest::newRow("negative stock counts by size") << QVariant(10.0) << -3.0 << 5.0 << "12"
                                                   << "11.25";
    // A price of 0.125 is stored as 0.13, so the result is kept to the cent.
    QTest::newRow("price to cents") << QVariant(0.0) << 0.0 << 1.0 << "0.125"
                                    << "0.13";
}

void TestTDM_frm::updateAvgPrice()
{
    QFETCH(QVariant, average);
    QFETCH(double, stock);
    QFETCH(double, quantity);
    QFETCH(QString, price);
    QFETCH(QString, expected);
    TestShop shop;
    shop.addGoods("CP000001", "铅笔", stock);
    // The variant is bound as it stands, so an empty QVariant writes null.
    shop.exec("update spinfo set AvgPrice = :a", {{"a", average}});
    Money p, e;
    QVERIFY(Money::parse(price, &p));
    QVERIFY(Money::parse(expected, &e));
    shop.dm->UpdateAvgPrice("CP000001", quantity, p);
    QCOMPARE(Money::fromVariant(shop.value("select AvgPrice from spinfo")), e);
}

void TestTDM_frm::updateAvgPriceZeroDenominatorWritesNothing()
{
    TestShop shop;
    shop.addGoods("CP000001", "铅笔", 0, 4.0);
    // Stock 0 plus quantity 0 leaves nothing to divide by, so the call throws and the stored 4.0
    // is kept.
    QVERIFY_THROWS_EXCEPTION(DbError, shop.dm->UpdateAvgPrice("CP000001", 0, Money::fromDouble(5)));
    QCOMPARE(shop.value("select AvgPrice from spinfo").toDouble(), 4.0);
}

void TestTDM_frm::initAvgPriceFromLastPurchase()
{
    TestShop shop;
    shop.addGoods("CP000001", "有进货", 0, 0);
    shop.addGoods("CP000002", "无进货", 0, 0);
    shop.addGoods("CP000003", "已有均价", 0, 3.0);
    shop.exec("update spinfo set AvgPrice = null where bianhao = 'CP000002'");
    shop.exec("insert into inout (cpbh, jtjg, riqi, leibei) values ('CP000001', 2.0, '2024-01-01', '进货')");
    shop.exec("insert into inout (cpbh, jtjg, riqi, leibei) values ('CP000001', 2.5, '2024-02-01', '退货')");
    shop.exec("insert into inout (cpbh, jtjg, riqi, leibei) values ('CP000003', 9.0, '2024-02-01', '进货')");
    shop.dm->InitAvgPriceFromLastPurchase();
    // The row with the latest date wins whatever its leibei, so CP000001 gets 2.5 rather than 2.0.
    QCOMPARE(shop.value("select AvgPrice from spinfo where bianhao='CP000001'").toDouble(), 2.5);
    // Goods with no movements keep a null average, and CP000003 keeps its 3.0 despite its 9.0 row.
    QVERIFY(shop.value("select AvgPrice from spinfo where bianhao='CP000002'").isNull());
    QCOMPARE(shop.value("select AvgPrice from spinfo where bianhao='CP000003'").toDouble(), 3.0);
}

void TestTDM_frm::addPosCustomerGroups()
{
    TestShop shop;
    shop.dm->AddPosCustomerGroups();
    // One call adds 101 unused groups with IDs 1 to 101.
    QCOMPARE(shop.count("PosCustomer"), 101);
    QCOMPARE(shop.value("select min(ID) || '-' || max(ID) from PosCustomer").toString(), QString("1-101"));
    QCOMPARE(shop.value("select Name from PosCustomer where ID = 1").toString(), QString("第1组"));
    QCOMPARE(shop.value("select Name from PosCustomer where ID = 101").toString(), QString("第101组"));
    QCOMPARE(shop.count("PosCustomer", "IsUsed <> 0"), 0);
    shop.dm->AddPosCustomerGroups();
    // A second call does not check for existing groups; it adds another set, and the highest ID
    // becomes 202.
    QCOMPARE(shop.value("select max(ID) from PosCustomer").toInt(), 202);
}

void TestTDM_frm::barcodeServices()
{
    TestShop shop;
    shop.addGoods("CP000001", "本子", 0, 0, "6901234567890");
    shop.addGoods("CP000002", "无码", 0, 0, "");
    QVERIFY(shop.dm->BarcodeExists("6901234567890"));
    // Spaces around the code are trimmed, and only a whole barcode matches, not a prefix such as
    // 690.
    QVERIFY(shop.dm->BarcodeExists(" 6901234567890 "));
    QVERIFY(!shop.dm->BarcodeExists("690"));
    // A blank barcode is "no barcode", never a duplicate.
    QVERIFY(!shop.dm->BarcodeExists(""));
    QVERIFY(!shop.dm->BarcodeExists("   "));
    QCOMPARE(shop.dm->GoodsCodeByBarcode("6901234567890"), QString("CP000001"));
    // The barcode is bound as a value, so a quoted condition finds nothing.
    QCOMPARE(shop.dm->GoodsCodeByBarcode("x' or '1'='1"), QString());
}

void TestTDM_frm::columnValueList()
{
    TestShop shop;
    for (const char *v : {"换屏", "", "换电池", "换屏"})
        shop.exec("insert into xf (weixiuxiangmu) values (:v)", {{"v", QString::fromUtf8(v)}});
    // The third argument is appended to the query as a clause: order by ID keeps insert order,
    // empty values are left out, and duplicates stay.
    QCOMPARE(shop.dm->ColumnValueList("weixiuxiangmu", "xf", "order by ID", false), QString("换屏\n换电池\n换屏"));
    // Distinct values come back in no set order, so both lists are sorted before they are
    // compared.
    QStringList distinct = shop.dm->ColumnValueList("weixiuxiangmu", "xf", "", true).split('\n');
    distinct.sort();
    QStringList expected{"换屏", "换电池"};
    expected.sort();
    QCOMPARE(distinct, expected);
    QCOMPARE(shop.dm->ColumnValueList("weixiuxiangmu", "xf", "where 0", false), QString());
}

void TestTDM_frm::openDataSet()
{
    TestShop shop;
    // 300 rows are enough for the model to fill itself in more than one batch.
    for (int i = 1; i <= 300; ++i)
        shop.addGoods(QString("CP%1").arg(i, 6, 10, QChar('0')), "笔");
    auto model = shop.dm->OpenDataSet("select bianhao, mingcheng from spinfo where mingcheng = :m order by bianhao",
                                      {{"m", "笔"}});
    // rowCount is complete only after fetching until canFetchMore reports false.
    while (model->canFetchMore())
        model->fetchMore();
    QCOMPARE(model->rowCount(), 300);
    QCOMPARE(model->index(299, 0).data().toString(), QString("CP000300"));
    // Bad SQL throws DbError when the model is opened.
    QVERIFY_THROWS_EXCEPTION(DbError, shop.dm->OpenDataSet("select nothing from nowhere"));
}

void TestTDM_frm::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("decimal") << "12.50" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "12a" << false;
    // Only a point counts as the decimal sign.
    QTest::newRow("comma decimal") << "1,5" << false;
}

void TestTDM_frm::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(TDM_frm::IsNumeric(text), expected);
}

void TestTDM_frm::todayText()
{
    // Month and day are written without leading zeros.
    QCOMPARE(TDM_frm::TodayText(QDate(2008, 3, 5)), QString("2008年3月5日"));
    QCOMPARE(TDM_frm::TodayText(QDate(2026, 12, 12)), QString("2026年12月12日"));
}

void TestTDM_frm::filterByKeyword()
{
    QStandardItemModel source;
    // The first name holds a quote, a percent sign and a bracket; the third, ab%本, must not match
    // the keyword a'b%].
    const QList<QStringList> rows = {{"CP000001", "a'b%]笔"}, {"CP000002", "圆珠笔"}, {"CP000003", "ab%本"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &s : r)
            items << new QStandardItem(s);
        items << new QStandardItem;
        items.last()->setData(42.0, Qt::EditRole);   // a number column is never searched
        source.appendRow(items);
    }
    KeywordFilterModel model;
    model.setSourceModel(&source);

    TDM_frm::FilterByKeyword(model, "a'b%]");   // literal text, not a pattern
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QString("CP000001"));
    // Spaces around the keyword are trimmed, and both names that contain 笔 match.
    TDM_frm::FilterByKeyword(model, " 笔 ");
    QCOMPARE(model.rowCount(), 2);
    TDM_frm::FilterByKeyword(model, "cp000003");   // case does not count
    QCOMPARE(model.rowCount(), 1);
    // 42 appears only in the number column, so it matches nothing and every row stays.
    TDM_frm::FilterByKeyword(model, "42");   // only text columns
    QCOMPARE(model.rowCount(), 3);
    TDM_frm::FilterByKeyword(model, "没有");   // no match: every row stays
    QCOMPARE(model.rowCount(), 3);
    // With no match the filter is not applied at all, so the view shows every row instead of an
    // empty list.
    QVERIFY(!model.isFiltering());
    TDM_frm::FilterByKeyword(model, "圆珠");
    TDM_frm::FilterByKeyword(model, "  ");   // blank removes the filter
    QCOMPARE(model.rowCount(), 3);
}

void TestTDM_frm::executeSqlErrors()
{
    TestShop shop;
    // A blank statement returns 0 rather than throwing.
    QCOMPARE(shop.dm->ExecuteSQL("   "), 0);
    try {
        shop.dm->ExecuteSQL("insert into no_such_table values (1)");
        QFAIL("no error");
    } catch (const DbError &e) {
        // The error message carries the database's own text, which names the missing table.
        QVERIFY(e.message().contains("no_such_table"));
    }
    // A value is never spliced into the statement.
    const QString hostile = "x'); delete from khinfo; --";
    shop.exec("insert into khinfo ([编号], [客户名称]) values ('KH000009', :n)", {{"n", hostile}});
    // The hostile text is stored and read back unchanged, and the khinfo table keeps its rows.
    QCOMPARE(shop.value("select [客户名称] from khinfo where [编号]='KH000009'").toString(), hostile);
}

void TestTDM_frm::transactionRollsBackAndNests()
{
    TestShop shop;
    {
        // A Transaction that goes out of scope without commit rolls its work back.
        Transaction tx(*shop.dm);
        shop.exec("insert into khinfo ([编号]) values ('KH000001')");
    }   // no commit
    QCOMPARE(shop.count("khinfo"), 0);
    {
        Transaction outer(*shop.dm);
        shop.exec("insert into khinfo ([编号]) values ('KH000001')");
        {
            Transaction inner(*shop.dm);
            shop.exec("insert into khinfo ([编号]) values ('KH000002')");
            // The inner commit only closes its own level; both rows are kept once the outer level
            // commits.
            inner.commit();
        }
        outer.commit();
    }
    QCOMPARE(shop.count("khinfo"), 2);
    {
        Transaction outer(*shop.dm);
        shop.exec("insert into khinfo ([编号]) values ('KH000003')");
        {
            Transaction inner(*shop.dm);   // left without commit: the whole action fails
        }
        // A nested level left without commit makes the outer commit throw, and KH000003 is rolled
        // back along with everything else.
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
    }
    QCOMPARE(shop.count("khinfo"), 2);
    // After every block has ended, no transaction level is left open.
    QCOMPARE(shop.dm->transactionDepth(), 0);
}

void TestTDM_frm::tableNamesIgnoreCase()
{
    TestShop shop;
    // Table names written in any case reach the same tables.
    shop.exec("insert into SpInfo (bianhao) values ('CP000001')");
    shop.exec("insert into INOUT (cpbh) values ('CP000001')");
    shop.exec("insert into Xf (luishuihao) values ('SF000001')");
    QCOMPARE(shop.count("spinfo"), 1);
    QCOMPARE(shop.count("InOut"), 1);
    QCOMPARE(shop.count("XF"), 1);
    // Codes compare without regard to case, as the screens expect.
    QCOMPARE(shop.count("spinfo", "bianhao = 'cp000001'"), 1);
}

QTEST_GUILESS_MAIN(TestTDM_frm)
#include "tst_tdm_frm.moc"
