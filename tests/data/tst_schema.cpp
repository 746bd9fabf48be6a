/*
 * Checks the database layer that TestShop sets up through its dm member. A new database must get
 * every expected table and column. Each connection must get WAL journaling, FULL sync, a busy
 * timeout and an indexed lookup on xf. Reopening a file must keep its rows, and a file that is not
 * SQLite must be refused with DbError and left byte for byte as it was. Rows in the temp_ tables
 * must be seen only by the connection that wrote them, and each slot builds its own TestShop, so
 * no state passes between tests.
 */
#include "TestShop.h"
#include "data/DbError.h"
#include "data/Schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TestSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseHasEveryTable_data();
    void newDatabaseHasEveryTable();
    void connectionSettings();
    void existingFileIsOpenedNotRecreated();
    void notADatabaseIsRefusedUntouched();
    void workTablesArePerConnection();
};

// One row per table, holding the table name and the columns it must have; the row is named after
// the table, so a failure report names it. The Chinese names are the real column names and must
// match exactly.
void TestSchema::newDatabaseHasEveryTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("spinfo") << "spinfo"
                            << QStringList{"bianhao",       "pbianhao",    "mingcheng", "pinyin",        "tiaoxingma",
                                           "xinghao",       "guige",       "miaoshu",   "jiliangdanwei", "jinjia",
                                           "cankaoshoujia", "beizhu",      "kucun",     "cptype",        "bottom2",
                                           "top2",          "PosDiscount", "Discount",  "AvgPrice"};
    QTest::newRow("sptype") << "sptype" << QStringList{"CataID", "ParentID", "CataName"};
    QTest::newRow("chanpinpic") << "chanpinpic" << QStringList{"编号", "bianhao", "pic"};
    QTest::newRow("SpJianGe") << "SpJianGe" << QStringList{"ID", "GoodsID", "price", "Notes"};
    QTest::newRow("khinfo") << "khinfo"
                            << QStringList{"编号",         "客户名称", "客户名称拼音间码", "联系电话", "手机号码",
                                           "其他联系方式", "备注"};
    QTest::newRow("ghsinfo") << "ghsinfo" << QStringList{"编号",     "供货商名称",   "名称拼音间码", "联系电话",
                                                         "手机号码", "其他联系方式", "备注"};
    QTest::newRow("zyinfo") << "zyinfo" << QStringList{"ID",         "编号",     "姓名",     "姓名拼音间码", "性别",
                                                       "身份证号码", "联系电话", "手机号码", "其他联系方式", "备注"};
    QTest::newRow("userunit") << "userunit" << QStringList{"ID", "UserunitName", "Address", "Phone", "Contact"};
    QTest::newRow("users") << "users" << QStringList{"bianhao", "mingc", "pw", "leibie"};
    QTest::newRow("Promise") << "Promise" << QStringList{"ID", "ParentID", "PromiseName", "Description"};
    QTest::newRow("UserPromis") << "UserPromis" << QStringList{"ID", "UserID", "PromiseID", "Enabled"};
    QTest::newRow("InOut") << "InOut" << QStringList{"ID",     "liushuihao", "cpbh",  "shuliang", "jtjg",       "riqi",
                                                     "leibei", "ghsbh",      "jbrbh", "beizhu",   "OverDueDate"};
    QTest::newRow("XF") << "XF" << QStringList{"luishuihao",     "chanpinbianhao", "xiaoshoudanjia", "xiaoshoushuliang",
                                               "xiaojijine",     "AvgPrice",       "riqi",           "kehubianhao",
                                               "zhiyuanbianhao", "beizhu",         "bdss",           "weixiufei",
                                               "weixiuxiangmu",  "weixiubeizhu",   "posGroupID",     "posDiscount",
                                               "ghsbianhao"};
    QTest::newRow("zhuangwu") << "zhuangwu" << QStringList{"unitbianhao", "jieyujine", "quankuanjine", "leibie"};
    QTest::newRow("khjiaofei_m") << "khjiaofei_m"
                                 << QStringList{"kehubianhao",       "riqi",        "shijijine", "zhaiyao",
                                                "jingbanrenbianhao", "pingzhenghao"};
    QTest::newRow("tuixianjin") << "tuixianjin"
                                << QStringList{"kehubianhao",       "riqi",        "shijijine", "zhaiyao",
                                               "jingbanrenbianhao", "pingzhenghao"};
    QTest::newRow("zhanghao") << "zhanghao" << QStringList{"编号", "bianhao", "itemname"};
    QTest::newRow("item") << "item" << QStringList{"bianhao", "itemname", "py", "leibie"};
    QTest::newRow("gongshizijin") << "gongshizijin"
                                  << QStringList{"bianhao",           "itemnamebianhao", "riqi",   "jine",
                                                 "jingbanrenbianhao", "zhaiyao",         "leibie", "zhanghaobianhao"};
    QTest::newRow("PosSetting") << "PosSetting"
                                << QStringList{"ID", "CataType", "ColIndex", "Title", "Field", "Width", "Align"};
    QTest::newRow("PosCustomer") << "PosCustomer" << QStringList{"ID", "Name", "IsUsed", "InsDate"};
    QTest::newRow("PosDiscountSetting") << "PosDiscountSetting"
                                        << QStringList{"ID", "MinMoney", "MaxMoney", "Discount", "Notes"};
    QTest::newRow("temp_xf") << "temp_xf"
                             << QStringList{"cpbh", "khbh", "xf_shijishuliang", "xf_xiaoliang", "xf_tuiliang"};
    QTest::newRow("temp_inout") << "temp_inout" << QStringList{"cpbh", "inout_shuliang", "in_shuliang", "out_shuliang"};
    QTest::newRow("temp_baobiao") << "temp_baobiao"
                                  << QStringList{"cpbh", "gssj", "gsjh", "gsth", "khsx", "khxf", "khth"};
    QTest::newRow("temp_Kh_ShouZhi") << "temp_Kh_ShouZhi" << QStringList{"ID", "OpDate", "YiFu", "ShiShou"};
}

// Runs once per _data row against a freshly built shop. QVERIFY2 stops at the first missing column
// and reports it as table.column, so the report names the column rather than a bare false.
void TestSchema::newDatabaseHasEveryTable()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestShop shop;
    QSqlDatabase db = shop.dm->db();
    for (const QString &c : columns)
        QVERIFY2(Schema::columnExists(db, table, c), qPrintable(table + "." + c));
}

void TestSchema::connectionSettings()
{
    TestShop shop;
    QCOMPARE(shop.value("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(shop.value("PRAGMA synchronous").toInt(), 2);   // FULL
    // Only a positive wait is required, not a particular number of milliseconds.
    QVERIFY(shop.value("PRAGMA busy_timeout").toInt() > 0);
    // Lookups of the screens use indexes, not scans.
    QSqlQuery plan = shop.dm->OpenQuery("EXPLAIN QUERY PLAN select * from xf where luishuihao = 'SF'");
    // EXPLAIN QUERY PLAN returns at least one row for this select; if there were none, the test
    // would fail here before value(3) is read.
    QVERIFY(plan.next());
    // Column 3 of the plan row holds the detail text. An indexed lookup on luishuihao mentions
    // INDEX there; a full scan of xf does not, and that text is shown on failure.
    QVERIFY2(plan.value(3).toString().contains("INDEX"), qPrintable(plan.value(3).toString()));
}

void TestSchema::existingFileIsOpenedNotRecreated()
{
    TestShop shop;
    // One row is written, the connection closed and the same path reopened. A count of 1
    // afterwards shows that connectTo opened the existing file and kept its contents.
    shop.exec("insert into khinfo ([编号], [客户名称]) values ('KH000001', '普通客户')");
    // The path is taken before close() and reused, so the reopen targets exactly the file that was
    // written.
    const QString path = shop.dm->userDatabasePath();
    shop.dm->close();
    shop.dm->connectTo(path);
    QCOMPARE(shop.count("khinfo"), 1);
}

void TestSchema::notADatabaseIsRefusedUntouched()
{
    TestShop shop;
    // A plain text file in the shop's Data folder, where a database file could sit.
    const QString path = shop.home() + "/Data/other.db";
    {
        // The inner scope destroys the QFile, so the text is flushed and the file closed before
        // connectTo reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is the shop's note, not a database\n");
    }
    // connectTo must throw DbError. The file is then read back and compared with the original
    // text, so any byte written into it during the failed attempt fails the test.
    QVERIFY_THROWS_EXCEPTION(DbError, shop.dm->connectTo(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("this is the shop's note, not a database\n"));
}

void TestSchema::workTablesArePerConnection()
{
    TestShop shop;
    // A row goes into temp_xf on the shop's connection. A second TDM_frm, with its own
    // ScriptedDialogs, then opens the same file. It sees zero rows while the first still sees one,
    // so temp_xf holds rows per connection.
    shop.exec("insert into temp_xf (cpbh) values ('CP000001')");
    ScriptedDialogs dialogs;
    TDM_frm other(shop.home(), dialogs);
    other.connectTo(shop.dm->userDatabasePath());
    QCOMPARE(other.scalar("select count(*) from temp_xf").toInt(), 0);
    QCOMPARE(shop.count("temp_xf"), 1);
}

// Runs the slots with a non-GUI application object, in declaration order.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
