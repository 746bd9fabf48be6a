#include "TestShop.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/PermissionCatalogue.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

class tst_Schema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseHasEveryTable_data();
    void newDatabaseHasEveryTable();
    void connectionSettings();
    void existingFileIsOpenedNotRecreated();
    void notADatabaseIsRefusedUntouched();
    void workTablesArePerConnection();
    void simultaneousFirstStart();
};

void tst_Schema::newDatabaseHasEveryTable_data()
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

void tst_Schema::newDatabaseHasEveryTable()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestShop shop;
    QSqlDatabase db = shop.dm->db();
    for (const QString &c : columns)
        QVERIFY2(Schema::columnExists(db, table, c), qPrintable(table + "." + c));
}

void tst_Schema::connectionSettings()
{
    TestShop shop;
    QCOMPARE(shop.value("PRAGMA journal_mode").toString(), QString("wal"));
    QCOMPARE(shop.value("PRAGMA synchronous").toInt(), 2);   // FULL
    QVERIFY(shop.value("PRAGMA busy_timeout").toInt() > 0);
    // Lookups of the screens use indexes, not scans.
    QSqlQuery plan = shop.dm->OpenQuery("EXPLAIN QUERY PLAN select * from xf where luishuihao = 'SF'");
    QVERIFY(plan.next());
    QVERIFY2(plan.value(3).toString().contains("INDEX"), qPrintable(plan.value(3).toString()));
}

void tst_Schema::existingFileIsOpenedNotRecreated()
{
    TestShop shop;
    shop.exec("insert into khinfo ([编号], [客户名称]) values ('KH000001', '普通客户')");
    const QString path = shop.dm->userDatabasePath();
    shop.dm->close();
    shop.dm->connectTo(path);
    QCOMPARE(shop.count("khinfo"), 1);
}

void tst_Schema::notADatabaseIsRefusedUntouched()
{
    TestShop shop;
    const QString path = shop.home() + "/Data/other.db";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is the shop's note, not a database\n");
    }
    QVERIFY_THROWS_EXCEPTION(DbError, shop.dm->connectTo(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("this is the shop's note, not a database\n"));
}

void tst_Schema::workTablesArePerConnection()
{
    TestShop shop;
    shop.exec("insert into temp_xf (cpbh) values ('CP000001')");
    ScriptedDialogs dialogs;
    TDM_frm other(shop.home(), dialogs);
    other.connectTo(shop.dm->userDatabasePath());
    QCOMPARE(other.scalar("select count(*) from temp_xf").toInt(), 0);
    QCOMPARE(shop.count("temp_xf"), 1);
}

namespace {

// Every table, index and trigger of the file, by type and name.
QStringList storedObjects(const TDM_frm &dm)
{
    QSqlQuery q = dm.OpenQuery("select type || ' ' || name from sqlite_master"
                               " where name not like 'sqlite\\_%' escape '\\' order by type, name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

}

void tst_Schema::simultaneousFirstStart()
{
    QStringList alone;
    {
        TestShop shop;
        alone = storedObjects(*shop.dm);
    }
    QVERIFY(alone.contains("table spinfo"));
    // Two copies of the program start at the same moment on a file that does
    // not exist yet; a lost race shows as a failed start only now and then,
    // so the start is repeated.
    for (int round = 0; round < 8; ++round) {
        QTemporaryDir home;
        const QString path = home.path() + "/Data/data.db";
        std::atomic<int> waiting{2};
        std::mutex lock;
        QStringList failures;
        auto start = [&] {
            ScriptedDialogs dialogs;
            TDM_frm dm(home.path(), dialogs);
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            QString failure;
            try {
                dm.connectTo(path);
                if (!dialogs.shown.isEmpty())
                    failure = dialogs.shown.join('\n');
            } catch (const DbError &e) {
                failure = e.message();
            }
            if (!failure.isEmpty()) {
                const std::lock_guard<std::mutex> guard(lock);
                failures << failure;
            }
        };
        std::thread a(start), b(start);
        a.join();
        b.join();
        QVERIFY2(failures.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(failures.join(" / "))));

        ScriptedDialogs dialogs;
        TDM_frm dm(home.path(), dialogs);
        dm.connectTo(path);
        QCOMPARE(storedObjects(dm), alone);
        QCOMPARE(dm.scalar("select count(*) from Promise").toInt(), int(PermissionCatalogue::entries().size()));
        QCOMPARE(dm.scalar("PRAGMA journal_mode").toString(), QString("wal"));
    }
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
