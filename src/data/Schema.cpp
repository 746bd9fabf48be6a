#include "data/Schema.h"

#include "data/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Codes, names and barcodes are compared with `=` by the screens and were
// case-insensitive on the old engine: they are declared NOCASE.
#define NC " TEXT COLLATE NOCASE"

const char *const kTables[] = {
    // Goods and categories
    "CREATE TABLE spinfo ("
    " bianhao" NC ", pbianhao" NC ", mingcheng" NC ", pinyin" NC ", tiaoxingma" NC ","
    " xinghao TEXT, guige TEXT, miaoshu TEXT, jiliangdanwei TEXT,"
    " jinjia REAL DEFAULT 0, cankaoshoujia REAL DEFAULT 0, beizhu TEXT, kucun REAL DEFAULT 0,"
    " cptype TEXT, bottom2 INTEGER DEFAULT 0, top2 INTEGER DEFAULT 1000000,"
    " PosDiscount REAL, Discount REAL, AvgPrice REAL)",
    "CREATE TABLE sptype (CataID" NC ", ParentID" NC ", CataName" NC ")",
    "CREATE TABLE chanpinpic ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, bianhao" NC ", pic TEXT)",
    "CREATE TABLE SpJianGe (ID INTEGER PRIMARY KEY AUTOINCREMENT, GoodsID" NC ", price REAL, Notes TEXT)",
    // Parties
    "CREATE TABLE khinfo ([编号]" NC ", [客户名称]" NC ", [客户名称拼音间码]" NC ","
    " [联系电话] TEXT, [手机号码] TEXT, [其他联系方式] TEXT, [备注] TEXT)",
    "CREATE TABLE ghsinfo ([编号]" NC ", [供货商名称]" NC ", [名称拼音间码]" NC ","
    " [联系电话] TEXT, [手机号码] TEXT, [其他联系方式] TEXT, [备注] TEXT)",
    "CREATE TABLE zyinfo (ID INTEGER PRIMARY KEY AUTOINCREMENT, [编号]" NC ", [姓名]" NC ","
    " [姓名拼音间码]" NC ", [性别] TEXT, [身份证号码] TEXT, [联系电话] TEXT, [手机号码] TEXT,"
    " [其他联系方式] TEXT, [备注] TEXT)",
    "CREATE TABLE userunit (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserunitName TEXT,"
    " Address TEXT, Phone TEXT, Contact TEXT)",
    // Users and permissions
    "CREATE TABLE users (bianhao" NC ", mingc" NC ", pw TEXT, leibie TEXT)",
    "CREATE TABLE Promise (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER DEFAULT 0,"
    " PromiseName" NC ", Description TEXT)",
    "CREATE TABLE UserPromis (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER,"
    " PromiseID INTEGER, Enabled INTEGER)",
    // Purchasing side
    "CREATE TABLE InOut (ID INTEGER PRIMARY KEY AUTOINCREMENT, liushuihao" NC ", cpbh" NC ","
    " shuliang REAL, jtjg REAL, riqi TEXT, leibei TEXT, ghsbh" NC ", jbrbh" NC ", beizhu TEXT,"
    " OverDueDate TEXT)",
    // Sales side
    "CREATE TABLE XF (ID INTEGER PRIMARY KEY AUTOINCREMENT, luishuihao" NC ", chanpinbianhao" NC ","
    " xiaoshoudanjia REAL, xiaoshoushuliang REAL, xiaojijine REAL, AvgPrice REAL, riqi TEXT,"
    " kehubianhao" NC ", zhiyuanbianhao" NC ", beizhu TEXT, bdss REAL, weixiufei INTEGER DEFAULT 0,"
    " weixiuxiangmu TEXT, weixiubeizhu TEXT, posGroupID INTEGER, posDiscount REAL DEFAULT 0,"
    " ghsbianhao" NC ")",
    // Customer money
    "CREATE TABLE zhuangwu (unitbianhao" NC ", jieyujine REAL, quankuanjine REAL DEFAULT 0, leibie TEXT)",
    "CREATE TABLE khjiaofei_m (kehubianhao" NC ", riqi TEXT, shijijine REAL, zhaiyao TEXT,"
    " jingbanrenbianhao" NC ", pingzhenghao" NC ")",
    "CREATE TABLE tuixianjin (kehubianhao" NC ", riqi TEXT, shijijine REAL, zhaiyao TEXT,"
    " jingbanrenbianhao" NC ", pingzhenghao" NC ")",
    // Company money
    "CREATE TABLE zhanghao ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, bianhao" NC ", itemname" NC ")",
    "CREATE TABLE item (bianhao" NC ", itemname" NC ", py" NC ", leibie TEXT)",
    "CREATE TABLE gongshizijin (bianhao" NC ", itemnamebianhao" NC ", riqi TEXT, jine REAL,"
    " jingbanrenbianhao" NC ", zhaiyao TEXT, leibie TEXT, zhanghaobianhao" NC ")",
    // Point of sale
    "CREATE TABLE PosSetting (ID INTEGER PRIMARY KEY AUTOINCREMENT, CataType TEXT, ColIndex INTEGER,"
    " Title TEXT, Field TEXT, Width INTEGER, Align INTEGER)",
    "CREATE TABLE PosCustomer (ID INTEGER, Name TEXT, IsUsed INTEGER DEFAULT 0,"
    " InsDate TEXT DEFAULT (date('now','localtime')))",
    "CREATE TABLE PosDiscountSetting (ID INTEGER PRIMARY KEY AUTOINCREMENT, MinMoney REAL,"
    " MaxMoney REAL, Discount REAL, Notes TEXT)",
};

const char *const kIndexes[] = {
    "CREATE INDEX ix_spinfo_bianhao ON spinfo(bianhao)",
    "CREATE INDEX ix_spinfo_pbianhao ON spinfo(pbianhao)",
    "CREATE INDEX ix_spinfo_tiaoxingma ON spinfo(tiaoxingma)",
    "CREATE INDEX ix_spinfo_pinyin ON spinfo(pinyin)",
    "CREATE INDEX ix_spinfo_mingcheng ON spinfo(mingcheng)",
    "CREATE INDEX ix_sptype_cataid ON sptype(CataID)",
    "CREATE INDEX ix_sptype_parentid ON sptype(ParentID)",
    "CREATE INDEX ix_chanpinpic_bianhao ON chanpinpic(bianhao)",
    "CREATE INDEX ix_spjiange_goodsid ON SpJianGe(GoodsID)",
    "CREATE INDEX ix_khinfo_bianhao ON khinfo([编号])",
    "CREATE INDEX ix_khinfo_name ON khinfo([客户名称])",
    "CREATE INDEX ix_ghsinfo_bianhao ON ghsinfo([编号])",
    "CREATE INDEX ix_zyinfo_bianhao ON zyinfo([编号])",
    "CREATE INDEX ix_zyinfo_name ON zyinfo([姓名])",
    "CREATE INDEX ix_users_bianhao ON users(bianhao)",
    "CREATE INDEX ix_users_mingc ON users(mingc)",
    "CREATE INDEX ix_userpromis_user ON UserPromis(UserID)",
    "CREATE INDEX ix_inout_liushuihao ON InOut(liushuihao)",
    "CREATE INDEX ix_inout_cpbh ON InOut(cpbh, riqi)",
    "CREATE INDEX ix_inout_riqi ON InOut(riqi)",
    // Covers the purchase and return summaries and line totals: per kind, in
    // code order, with every value they read.
    "CREATE INDEX ix_inout_kind_goods ON InOut(leibei, cpbh, riqi, shuliang, jtjg)",
    "CREATE INDEX ix_xf_luishuihao ON XF(luishuihao)",
    "CREATE INDEX ix_xf_chanpin ON XF(chanpinbianhao, riqi)",
    "CREATE INDEX ix_xf_kehu ON XF(kehubianhao, riqi)",
    // Covers each customer's sums over a period ("实际销售").
    "CREATE INDEX ix_xf_kehu_qty ON XF(kehubianhao, riqi, xiaoshoushuliang)",
    "CREATE INDEX ix_xf_zhiyuan ON XF(zhiyuanbianhao)",
    "CREATE INDEX ix_xf_riqi ON XF(riqi)",
    // Covers the sales lists' per-document sums: a document's lines lie
    // together within its day, with every value the sums and footers read.
    "CREATE INDEX ix_xf_day_doc ON XF(riqi, luishuihao, xiaoshoushuliang, xiaoshoudanjia, chanpinbianhao,"
    " kehubianhao, zhiyuanbianhao, bdss, weixiufei)",
    "CREATE INDEX ix_zhuangwu_unit ON zhuangwu(unitbianhao)",
    "CREATE INDEX ix_khjiaofei_kehu ON khjiaofei_m(kehubianhao, riqi)",
    "CREATE INDEX ix_khjiaofei_pz ON khjiaofei_m(pingzhenghao)",
    "CREATE INDEX ix_khjiaofei_riqi ON khjiaofei_m(riqi)",
    "CREATE INDEX ix_tuixianjin_pz ON tuixianjin(pingzhenghao)",
    "CREATE INDEX ix_tuixianjin_kehu ON tuixianjin(kehubianhao)",
    "CREATE INDEX ix_zhanghao_bianhao ON zhanghao(bianhao)",
    "CREATE INDEX ix_item_bianhao ON item(bianhao)",
    "CREATE INDEX ix_gongshizijin_bianhao ON gongshizijin(bianhao)",
    "CREATE INDEX ix_gongshizijin_zh ON gongshizijin(zhanghaobianhao, riqi)",
    "CREATE INDEX ix_gongshizijin_riqi ON gongshizijin(riqi)",
    "CREATE INDEX ix_poscustomer_id ON PosCustomer(ID)",
};

const char *const kWorkTables[] = {
    "CREATE TEMP TABLE IF NOT EXISTS temp_xf (cpbh" NC ", khbh" NC ", xf_shijishuliang REAL,"
    " xf_xiaoliang REAL, xf_tuiliang REAL)",
    "CREATE TEMP TABLE IF NOT EXISTS temp_inout (cpbh" NC ", inout_shuliang REAL, in_shuliang REAL,"
    " out_shuliang REAL)",
    "CREATE TEMP TABLE IF NOT EXISTS temp_baobiao (cpbh" NC ", gssj REAL, gsjh REAL, gsth REAL,"
    " khsx REAL, khxf REAL, khth REAL)",
    "CREATE TEMP TABLE IF NOT EXISTS temp_Kh_ShouZhi (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " OpDate TEXT, YiFu REAL, ShiShou REAL)",
};

#undef NC

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(q.lastError());
}

}

namespace Schema {

bool createIfMissing(QSqlDatabase &db)
{
    if (hasUserTables(db))
        return false;
    // Two copies starting on one new file both get here: the one that takes
    // the write lock second finds the tables of the first and leaves them.
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (hasUserTables(db)) {
            run(db, QStringLiteral("COMMIT"));
            return false;
        }
        for (const char *sql : kTables)
            run(db, QString::fromUtf8(sql));
        for (const char *sql : kIndexes)
            run(db, QString::fromUtf8(sql));
        run(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return true;
}

void createWorkTables(QSqlDatabase &db)
{
    for (const char *sql : kWorkTables)
        run(db, QString::fromUtf8(sql));
}

QStringList tableNames()
{
    QStringList names;
    for (const char *sql : kTables) {
        const QString s = QString::fromUtf8(sql).mid(int(strlen("CREATE TABLE ")));
        names << s.left(s.indexOf(QLatin1Char(' ')));
    }
    return names;
}

QString tableDefinition(const QString &table)
{
    const QStringList names = tableNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(table, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(kTables[i]);
    return QString();
}

QList<Index> indexes()
{
    QList<Index> list;
    for (const char *text : kIndexes) {
        const QString sql = QString::fromUtf8(text);
        // "CREATE INDEX name ON table(columns)"
        const QStringList words = sql.split(QLatin1Char(' '));
        const QString target = words.at(4);
        list.append({words.at(2), target.left(target.indexOf(QLatin1Char('('))), sql});
    }
    return list;
}

bool indexExists(QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name = :n COLLATE NOCASE"));
    q.bindValue(QStringLiteral(":n"), name);
    if (!q.exec())
        throw DbError(q.lastError());
    return q.next();
}

bool tableExists(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = :t COLLATE NOCASE"));
    q.bindValue(QStringLiteral(":t"), table);
    if (!q.exec())
        throw DbError(q.lastError());
    return q.next();
}

bool columnExists(QSqlDatabase &db, const QString &table, const QString &column)
{
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasUserTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        throw DbError(q.lastError());
    return q.next();
}

}
