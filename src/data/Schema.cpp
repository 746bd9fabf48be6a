/*
 * Holds the database layout as SQL text and applies it to a SQLite connection. createIfMissing
 * builds the base tables, indexes and totals on an empty file. The totals are five tables kept by
 * triggers that add and subtract each XF and InOut line's share; their statements are generated
 * from the Sum and CodeTotal arrays, whose expressions name the row as R. totalsRebuild drops,
 * recreates and refills them with GROUP BY, and ensureTotals runs it when sqlite_master lacks any
 * expected object. Both run under BEGIN IMMEDIATE and recheck there, so a second process starting
 * at the same time does nothing.
 */
#include "data/Schema.h"

#include "data/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Codes, names and barcodes are compared with `=` by the screens and were
// case-insensitive on the old engine: they are declared NOCASE.
#define NC " TEXT COLLATE NOCASE"

// tableNames and tableDefinition index this array in parallel, and each entry must start "CREATE
// TABLE name " with a single space so the name can be cut out.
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

// indexes() splits each entry on spaces and takes words 2 and 4, so every entry must keep the form
// "CREATE INDEX name ON table(columns)" with the parenthesis directly after the table.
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

// Running totals of the sales and stock lines, kept by triggers, so that
// summaries and lists over years of data read thousands of rows instead of
// millions. They hold nothing of their own: rebuildTotals() makes them again
// from the lines at any time.
//
// xf_doc_total: one row per document as its lines store it (number, day,
// customer, staff, amount received, repair fee); "pos" lines have a quantity
// above zero, "goods" lines are those with a goods code as well, "ret" lines
// are returns (below zero). Amounts are unit price times quantity.
const char *const kTotalTables[] = {
    "CREATE TABLE xf_doc_total (luishuihao" NC ", riqi TEXT, kehubianhao" NC ", zhiyuanbianhao" NC ","
    " bdss REAL, weixiufei INTEGER, lines INTEGER NOT NULL DEFAULT 0, qty REAL NOT NULL DEFAULT 0,"
    " amount REAL NOT NULL DEFAULT 0, pos_lines INTEGER NOT NULL DEFAULT 0, pos_qty REAL NOT NULL DEFAULT 0,"
    " goods_lines INTEGER NOT NULL DEFAULT 0, goods_qty REAL NOT NULL DEFAULT 0,"
    " goods_amount REAL NOT NULL DEFAULT 0, ret_lines INTEGER NOT NULL DEFAULT 0,"
    " ret_qty REAL NOT NULL DEFAULT 0, ret_amount REAL NOT NULL DEFAULT 0)",
    "CREATE INDEX ix_xf_doc_total_key ON xf_doc_total(luishuihao, riqi, kehubianhao, zhiyuanbianhao, bdss,"
    " weixiufei)",
    "CREATE INDEX ix_xf_doc_total_day ON xf_doc_total(riqi, luishuihao)",
    // Per customer: the quantities of its documents, the amount received once
    // per document with goods sold, its returns.
    "CREATE TABLE xf_kehu_total (code" NC " NOT NULL, lines INTEGER NOT NULL DEFAULT 0,"
    " pos_lines INTEGER NOT NULL DEFAULT 0, pos_qty REAL NOT NULL DEFAULT 0, received REAL NOT NULL DEFAULT 0,"
    " ret_lines INTEGER NOT NULL DEFAULT 0, ret_qty REAL NOT NULL DEFAULT 0, ret_amount REAL NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX ix_xf_kehu_total_code ON xf_kehu_total(code)",
    "CREATE TABLE xf_zhiyuan_total (code" NC " NOT NULL, lines INTEGER NOT NULL DEFAULT 0,"
    " pos_lines INTEGER NOT NULL DEFAULT 0, pos_qty REAL NOT NULL DEFAULT 0, received REAL NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX ix_xf_zhiyuan_total_code ON xf_zhiyuan_total(code)",
    // Per goods code: sold (quantity above zero) and returned by customers.
    "CREATE TABLE xf_chanpin_total (code" NC " NOT NULL, lines INTEGER NOT NULL DEFAULT 0,"
    " sold_lines INTEGER NOT NULL DEFAULT 0, sold_qty REAL NOT NULL DEFAULT 0, sold_amount REAL NOT NULL DEFAULT 0,"
    " ret_lines INTEGER NOT NULL DEFAULT 0, ret_qty REAL NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX ix_xf_chanpin_total_code ON xf_chanpin_total(code)",
    // Per goods code: bought from and returned to suppliers ("进货", "退货").
    "CREATE TABLE inout_chanpin_total (code" NC " NOT NULL, lines INTEGER NOT NULL DEFAULT 0,"
    " bought_lines INTEGER NOT NULL DEFAULT 0, bought_qty REAL NOT NULL DEFAULT 0,"
    " returned_lines INTEGER NOT NULL DEFAULT 0, returned_qty REAL NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX ix_inout_chanpin_total_code ON inout_chanpin_total(code)",
};

// IF NOT EXISTS lets createWorkTables run on the same connection more than once; TEMP tables
// belong to that connection only.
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

// One kept sum: its column and what one source row adds to it, written over
// the row name R (NEW, OLD, or the table in a rebuild).
struct Sum
{
    // A column of the total table.
    const char *column;
    // An SQL expression over R, which over() replaces with the real row name.
    const char *perRow;
    // Marks whole-number counts: fills aggregate them with SUM, which keeps integers, and the
    // others with TOTAL, which always gives a floating value, 0.0 for no input.
    bool count;
};

const Sum kDocSums[] = {
    {"lines", "1", true},
    {"qty", "coalesce(R.xiaoshoushuliang, 0)", false},
    {"amount", "coalesce(R.xiaoshoudanjia * R.xiaoshoushuliang, 0)", false},
    {"pos_lines", "CASE WHEN R.xiaoshoushuliang > 0 THEN 1 ELSE 0 END", true},
    {"pos_qty", "CASE WHEN R.xiaoshoushuliang > 0 THEN R.xiaoshoushuliang ELSE 0 END", false},
    {"goods_lines", "CASE WHEN R.xiaoshoushuliang > 0 AND R.chanpinbianhao IS NOT NULL THEN 1 ELSE 0 END", true},
    {"goods_qty",
     "CASE WHEN R.xiaoshoushuliang > 0 AND R.chanpinbianhao IS NOT NULL THEN R.xiaoshoushuliang ELSE 0 END", false},
    {"goods_amount",
     "CASE WHEN R.xiaoshoushuliang > 0 AND R.chanpinbianhao IS NOT NULL"
     " THEN coalesce(R.xiaoshoudanjia * R.xiaoshoushuliang, 0) ELSE 0 END",
     false},
    {"ret_lines", "CASE WHEN R.xiaoshoushuliang < 0 THEN 1 ELSE 0 END", true},
    {"ret_qty", "CASE WHEN R.xiaoshoushuliang < 0 THEN R.xiaoshoushuliang ELSE 0 END", false},
    {"ret_amount",
     "CASE WHEN R.xiaoshoushuliang < 0 THEN coalesce(R.xiaoshoudanjia * R.xiaoshoushuliang, 0) ELSE 0 END", false},
};
// These six columns identify a row of xf_doc_total, so a line whose bdss differs from the other
// lines of its document starts a separate row.
const char *const kDocKey[] = {"luishuihao", "riqi", "kehubianhao", "zhiyuanbianhao", "bdss", "weixiufei"};

// Per customer and per staff member, summed over their document rows.
const char *const kReceived = "CASE WHEN R.pos_lines > 0 THEN coalesce(R.bdss, 0) ELSE 0 END";
// R here is a row of xf_doc_total, so received adds a document's bdss once per document and only
// when it has a line with quantity above zero.
const Sum kCustomerSums[] = {
    {"lines", "R.lines", true},
    {"pos_lines", "R.pos_lines", true},
    {"pos_qty", "R.pos_qty", false},
    {"received", kReceived, false},
    {"ret_lines", "R.ret_lines", true},
    {"ret_qty", "R.ret_qty", false},
    {"ret_amount", "R.ret_amount", false},
};
// The customer sums without the returns.
const Sum kStaffSums[] = {
    {"lines", "R.lines", true},
    {"pos_lines", "R.pos_lines", true},
    {"pos_qty", "R.pos_qty", false},
    {"received", kReceived, false},
};
// R is an XF line; lines counts every line with a goods code, zero quantities included.
const Sum kGoodsSums[] = {
    {"lines", "1", true},
    {"sold_lines", "CASE WHEN R.xiaoshoushuliang > 0 THEN 1 ELSE 0 END", true},
    {"sold_qty", "CASE WHEN R.xiaoshoushuliang > 0 THEN R.xiaoshoushuliang ELSE 0 END", false},
    {"sold_amount",
     "CASE WHEN R.xiaoshoushuliang > 0 THEN coalesce(R.xiaoshoudanjia * R.xiaoshoushuliang, 0) ELSE 0 END", false},
    {"ret_lines", "CASE WHEN R.xiaoshoushuliang < 0 THEN 1 ELSE 0 END", true},
    {"ret_qty", "CASE WHEN R.xiaoshoushuliang < 0 THEN R.xiaoshoushuliang ELSE 0 END", false},
};
// leibei is compared exactly; lines of any other kind count only in lines.
const Sum kStockSums[] = {
    {"lines", "1", true},
    {"bought_lines", "CASE WHEN R.leibei = '进货' THEN 1 ELSE 0 END", true},
    {"bought_qty", "CASE WHEN R.leibei = '进货' THEN coalesce(R.shuliang, 0) ELSE 0 END", false},
    {"returned_lines", "CASE WHEN R.leibei = '退货' THEN 1 ELSE 0 END", true},
    {"returned_qty", "CASE WHEN R.leibei = '退货' THEN coalesce(R.shuliang, 0) ELSE 0 END", false},
};

// A total kept per single code: its table, the source and the source's code.
struct CodeTotal
{
    // The target table, which has a unique index on code that codeAdd's upsert needs.
    const char *table;
    // The table whose triggers keep the total and that the fill reads.
    const char *source;
    // The source column giving the key; rows where it is null are kept out by the triggers' WHEN
    // and the fill's WHERE.
    const char *code;
    // Points at one of the Sum arrays; count must be its std::size.
    const Sum *sums;
    size_t count;
    // Source columns whose change moves the sums (an UPDATE OF list).
    const char *watched;
};

// The first two read xf_doc_total, so they change when the XF triggers write that table, through
// nested triggers. With no watched list, the update trigger fires on any column and applies the
// new share less the old.
const CodeTotal kCodeTotals[] = {
    {"xf_kehu_total", "xf_doc_total", "kehubianhao", kCustomerSums, std::size(kCustomerSums), nullptr},
    {"xf_zhiyuan_total", "xf_doc_total", "zhiyuanbianhao", kStaffSums, std::size(kStaffSums), nullptr},
    {"xf_chanpin_total", "XF", "chanpinbianhao", kGoodsSums, std::size(kGoodsSums),
     "chanpinbianhao, xiaoshoushuliang, xiaoshoudanjia"},
    {"inout_chanpin_total", "InOut", "cpbh", kStockSums, std::size(kStockSums), "cpbh, leibei, shuliang"},
};

QString over(const char *perRow, const char *row)
{
    // Every "R." is replaced, so "R.lines" over "NEW" becomes "NEW.lines".
    return QString::fromUtf8(perRow).replace(QStringLiteral("R."), QString::fromLatin1(row) + QLatin1Char('.'));
}

template<size_t N>
QString sumsOver(const Sum (&sums)[N], const char *row, const QString &sign)
{
    // For example qty with "-" over OLD gives "qty = qty - (coalesce(OLD.xiaoshoushuliang, 0))".
    QStringList set;
    for (const Sum &s : sums)
        set << QStringLiteral("%1 = %1 %2 (%3)").arg(QLatin1String(s.column), sign, over(s.perRow, row));
    return set.join(QStringLiteral(", "));
}

QString docKeyIs(const char *row)
{
    // IS instead of = so a key part that is null matches the stored null.
    QStringList parts;
    for (const char *k : kDocKey)
        parts << QStringLiteral("%1 IS %2.%1").arg(QLatin1String(k), QLatin1String(row));
    return parts.join(QStringLiteral(" AND "));
}

QString docKeyList(const char *row)
{
    // Without a row name the bare columns form an INSERT column list; with one they are qualified
    // for a SELECT.
    QStringList parts;
    for (const char *k : kDocKey)
        parts << (row ? QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(k)) : QLatin1String(k));
    return parts.join(QStringLiteral(", "));
}

// Statements that move a document's sums by one line of XF.
QString docAdd()
{
    // xf_doc_total has no unique key to conflict on, so a row of zeros from the column defaults is
    // inserted only when none matches, and the UPDATE then adds the line's share.
    return QStringLiteral("INSERT INTO xf_doc_total (%1) SELECT %2 WHERE NOT EXISTS"
                          " (SELECT 1 FROM xf_doc_total WHERE %3);"
                          " UPDATE xf_doc_total SET %4 WHERE %3;")
        .arg(docKeyList(nullptr), docKeyList("NEW"), docKeyIs("NEW"), sumsOver(kDocSums, "NEW", QStringLiteral("+")));
}

QString docSubtract()
{
    // The row goes once lines reaches 0, when the document's last line is gone.
    return QStringLiteral("UPDATE xf_doc_total SET %1 WHERE %2; DELETE FROM xf_doc_total WHERE %2 AND lines = 0;")
        .arg(sumsOver(kDocSums, "OLD", QStringLiteral("-")), docKeyIs("OLD"));
}

QString codeColumns(const CodeTotal &t)
{
    // code comes first, matching the value order of codeAdd and the SELECT order of totalFills.
    QStringList columns{QStringLiteral("code")};
    for (size_t i = 0; i < t.count; ++i)
        columns << QLatin1String(t.sums[i].column);
    return columns.join(QStringLiteral(", "));
}

// Adds the row's share (less the old row's share, when given) to its code.
QString codeAdd(const CodeTotal &t, const char *row, const char *minus = nullptr)
{
    // Upsert on the unique code: excluded holds the inserted values, so a new code starts at the
    // row's share and an existing one adds it. With minus the share is the difference, so pos_qty
    // updated from 3 to 5 adds (5) - (3) = 2.
    QStringList values{QStringLiteral("%1.%2").arg(QLatin1String(row), QLatin1String(t.code))};
    QStringList set;
    for (size_t i = 0; i < t.count; ++i) {
        QString v = over(t.sums[i].perRow, row);
        if (minus)
            v = QStringLiteral("(%1) - (%2)").arg(v, over(t.sums[i].perRow, minus));
        values << v;
        set << QStringLiteral("%1 = %1 + excluded.%1").arg(QLatin1String(t.sums[i].column));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(code) DO UPDATE SET %4;")
        .arg(QLatin1String(t.table), codeColumns(t), values.join(QStringLiteral(", ")), set.join(QStringLiteral(", ")));
}

QString codeSubtract(const CodeTotal &t, const char *row)
{
    // The code's row goes once lines reaches 0; the triggers' WHEN keeps null codes out.
    QStringList set;
    for (size_t i = 0; i < t.count; ++i)
        set << QStringLiteral("%1 = %1 - (%2)").arg(QLatin1String(t.sums[i].column), over(t.sums[i].perRow, row));
    return QStringLiteral("UPDATE %1 SET %2 WHERE code = %3.%4; DELETE FROM %1 WHERE code = %3.%4 AND lines = 0;")
        .arg(QLatin1String(t.table), set.join(QStringLiteral(", ")), QLatin1String(row), QLatin1String(t.code));
}

QString trigger(const QString &name, const QString &event, const QString &when, const QString &body)
{
    // The name must stay the third word, since totalsDrop and totalsComplete read it back with
    // section(' ', 2, 2).
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2%3 BEGIN %4 END")
        .arg(name, event, when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when, body);
}

QStringList totalTriggers()
{
    // The key columns plus every column kDocSums reads; updating any other XF column does not fire
    // the trigger.
    const QString docWatched = QStringLiteral(
        "luishuihao, riqi, kehubianhao, zhiyuanbianhao, bdss, weixiufei, chanpinbianhao, xiaoshoushuliang,"
        " xiaoshoudanjia");
    QStringList list{
        trigger(QStringLiteral("tr_xf_doc_total_insert"), QStringLiteral("INSERT ON XF"), {}, docAdd()),
        trigger(QStringLiteral("tr_xf_doc_total_delete"), QStringLiteral("DELETE ON XF"), {}, docSubtract()),
        trigger(QStringLiteral("tr_xf_doc_total_update"), QStringLiteral("UPDATE OF %1 ON XF").arg(docWatched), {},
                docSubtract() + QLatin1Char(' ') + docAdd()),
    };
    // docAdd's INSERT of a zero row fires the customer and staff insert triggers with all-zero
    // shares, which creates the code's row if needed; its UPDATE then fires the update trigger
    // with the difference. For the XF and InOut totals the update is split so a line moved from
    // code A to B leaves A and reaches B, and a line moved from a null code is only added.
    for (const CodeTotal &t : kCodeTotals) {
        const QString name = QStringLiteral("tr_%1_").arg(QLatin1String(t.table));
        const QString code = QLatin1String(t.code);
        list << trigger(name + QStringLiteral("insert"), QStringLiteral("INSERT ON %1").arg(QLatin1String(t.source)),
                        QStringLiteral("NEW.%1 IS NOT NULL").arg(code), codeAdd(t, "NEW"));
        list << trigger(name + QStringLiteral("delete"), QStringLiteral("DELETE ON %1").arg(QLatin1String(t.source)),
                        QStringLiteral("OLD.%1 IS NOT NULL").arg(code), codeSubtract(t, "OLD"));
        if (t.watched) {
            const QString event =
                QStringLiteral("UPDATE OF %1 ON %2").arg(QLatin1String(t.watched), QLatin1String(t.source));
            list << trigger(name + QStringLiteral("update_old"), event, QStringLiteral("OLD.%1 IS NOT NULL").arg(code),
                            codeSubtract(t, "OLD"));
            list << trigger(name + QStringLiteral("update_new"), event, QStringLiteral("NEW.%1 IS NOT NULL").arg(code),
                            codeAdd(t, "NEW"));
        } else {
            // A document row keeps its key: only its sums change.
            list << trigger(name + QStringLiteral("update"),
                            QStringLiteral("UPDATE ON %1").arg(QLatin1String(t.source)),
                            QStringLiteral("NEW.%1 IS NOT NULL").arg(code), codeAdd(t, "NEW", "OLD"));
        }
    }
    return list;
}

template<size_t N>
QString aggregated(const Sum (&sums)[N], const char *row)
{
    // Counts are aggregated with SUM and the rest with TOTAL, as in Sum::count.
    QStringList parts;
    for (const Sum &s : sums)
        parts << QStringLiteral("%1(%2)").arg(s.count ? QStringLiteral("SUM") : QStringLiteral("TOTAL"),
                                              over(s.perRow, row));
    return parts.join(QStringLiteral(", "));
}

QStringList totalFills()
{
    QStringList docColumns;
    for (const Sum &s : kDocSums)
        docColumns << QLatin1String(s.column);
    // GROUP BY over the six key columns puts nulls into one group, as IS matches them, so the
    // filled rows are those the triggers would have built line by line.
    QStringList list{QStringLiteral("INSERT INTO xf_doc_total (%1, %2) SELECT %3, %4 FROM XF AS x GROUP BY %3")
                         .arg(docKeyList(nullptr), docColumns.join(QStringLiteral(", ")), docKeyList("x"),
                              aggregated(kDocSums, "x"))};
    // Customer and staff totals read xf_doc_total, so its fill must run first, as it does at the
    // head of the list.
    for (const CodeTotal &t : kCodeTotals) {
        QStringList parts;
        for (size_t i = 0; i < t.count; ++i)
            parts << QStringLiteral("%1(%2)").arg(t.sums[i].count ? QStringLiteral("SUM") : QStringLiteral("TOTAL"),
                                                  over(t.sums[i].perRow, "x"));
        list << QStringLiteral("INSERT INTO %1 (%2) SELECT x.%3, %4 FROM %5 AS x WHERE x.%3 IS NOT NULL GROUP BY x.%3")
                    .arg(QLatin1String(t.table), codeColumns(t), QLatin1String(t.code),
                         parts.join(QStringLiteral(", ")), QLatin1String(t.source));
    }
    return list;
}

// Every table of kTotalTables; totalsDrop and totalsComplete rely on this list.
const char *const kTotalNames[] = {"xf_doc_total", "xf_kehu_total", "xf_zhiyuan_total", "xf_chanpin_total",
                                   "inout_chanpin_total"};

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // The QSqlError goes into the DbError unchanged.
    if (!q.exec(sql))
        throw DbError(q.lastError());
}

// Runs the statements in one transaction if `needed` still holds once the
// write lock is taken. True when they ran.
bool runUnderWriteLock(QSqlDatabase &db, const std::function<bool()> &needed, const QStringList &statements)
{
    // IMMEDIATE takes the write lock at once, so no other connection can write between the
    // needed() check and the statements.
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (!needed()) {
            // Commits the empty transaction to release the lock.
            run(db, QStringLiteral("COMMIT"));
            return false;
        }
        for (const QString &sql : statements)
            run(db, sql);
        run(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // The result of ROLLBACK is ignored so that the first error is the one that propagates.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return true;
}

}

namespace Schema {

bool createIfMissing(QSqlDatabase &db)
{
    // A check without the lock, so a file that already has tables returns at once.
    if (hasUserTables(db))
        return false;
    // Two copies starting on one new file both get here: the one that takes
    // the write lock second finds the tables of the first and leaves them.
    QStringList statements;
    for (const char *sql : kTables)
        statements << QString::fromUtf8(sql);
    for (const char *sql : kIndexes)
        statements << QString::fromUtf8(sql);
    // The drops at the head of the rebuild use IF EXISTS and do nothing on an empty file.
    statements << totalsRebuild();
    // False when another copy made the tables while this one waited for the lock.
    return runUnderWriteLock(
        db, [&db] { return !hasUserTables(db); }, statements);
}

QStringList totalsDrop()
{
    QStringList list;
    // Triggers on XF and InOut are not dropped with the total tables, so each generated trigger is
    // dropped by name.
    for (const QString &t : totalTriggers())
        list << QStringLiteral("DROP TRIGGER IF EXISTS ") + t.section(QLatin1Char(' '), 2, 2);
    for (const char *name : kTotalNames)
        list << QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(name);
    return list;
}

QStringList totalsRebuild()
{
    // Drop, create, fill, then triggers last: with triggers present during the fill, the
    // xf_doc_total inserts would also feed the customer and staff totals, and their own fill would
    // then count everything twice.
    QStringList list = totalsDrop();
    for (const char *sql : kTotalTables)
        list << QString::fromUtf8(sql);
    list << totalFills() << totalTriggers();
    return list;
}

bool totalsComplete(QSqlDatabase &db)
{
    // Builds "type name" keys compared in lower case with sqlite_master, so any single missing
    // table, trigger or index makes the totals incomplete.
    QStringList wanted;
    for (const char *name : kTotalNames)
        wanted << QStringLiteral("table ") + QLatin1String(name);
    for (const QString &t : totalTriggers())
        wanted << QStringLiteral("trigger ") + t.section(QLatin1Char(' '), 2, 2);
    // An index added to them later makes an older file's totals incomplete.
    for (const char *sql : kTotalTables) {
        const QString text = QString::fromUtf8(sql);
        // Also matches "UNIQUE INDEX"; the word after " INDEX " is the name, so "CREATE UNIQUE
        // INDEX ix_xf_kehu_total_code ON ..." gives "index ix_xf_kehu_total_code".
        if (text.contains(QLatin1String(" INDEX ")))
            wanted << QStringLiteral("index ")
                    + text.section(QLatin1String(" INDEX "), 1).section(QLatin1Char(' '), 0, 0);
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT type || ' ' || lower(name) FROM sqlite_master WHERE type IN ('table', 'trigger', 'index')")))
        throw DbError(q.lastError());
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString());
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString &w) { return present.contains(w.toLower()); });
}

bool ensureTotals(QSqlDatabase &db)
{
    // A file of an older layout gets them from the upgrade, which makes its
    // lines tables whole first.
    const auto sourcesReady = [&db] {
        // The fill statements and triggers read these columns, so the rebuild waits until they all
        // exist.
        for (const char *column : {"luishuihao", "riqi", "kehubianhao", "zhiyuanbianhao", "bdss", "weixiufei",
                                   "chanpinbianhao", "xiaoshoushuliang", "xiaoshoudanjia"})
            if (!columnExists(db, QStringLiteral("XF"), QLatin1String(column)))
                return false;
        for (const char *column : {"cpbh", "leibei", "shuliang"})
            if (!columnExists(db, QStringLiteral("InOut"), QLatin1String(column)))
                return false;
        return true;
    };
    // False when there is nothing to do or the lines tables lack a column; true only when the
    // rebuild ran here.
    if (totalsComplete(db) || !sourcesReady())
        return false;
    // A file from before the totals, or one whose lines table was rebuilt:
    // made whole under the write lock, which a second copy waits for.
    return runUnderWriteLock(
        db, [&db] { return !totalsComplete(db); }, totalsRebuild());
}

void createWorkTables(QSqlDatabase &db)
{
    // Each statement throws DbError on failure, leaving the tables made before it in place.
    for (const char *sql : kWorkTables)
        run(db, QString::fromUtf8(sql));
}

QStringList tableNames()
{
    QStringList names;
    for (const char *sql : kTables) {
        // Cuts from after "CREATE TABLE " to the next space, so "spinfo (..." gives "spinfo"; the
        // names stay in kTables order.
        const QString s = QString::fromUtf8(sql).mid(int(strlen("CREATE TABLE ")));
        names << s.left(s.indexOf(QLatin1Char(' ')));
    }
    return names;
}

QString tableDefinition(const QString &table)
{
    // Case-insensitive; an unknown table gives an empty string. It relies on names and kTables
    // sharing indexes.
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
        // Word 4 is "table(columns" up to the first space, so cutting at '(' leaves the table; the
        // Index is filled with name, table and full statement in that order.
        const QString target = words.at(4);
        list.append({words.at(2), target.left(target.indexOf(QLatin1Char('('))), sql});
    }
    return list;
}

bool indexExists(QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    // Compared without case, as SQLite treats object names.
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
    // A table that does not exist gives an empty record, so the answer is false.
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasUserTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The escape makes '_' literal, so SQLite's internal tables such as sqlite_sequence do not
    // count as user tables.
    if (!q.exec(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        throw DbError(q.lastError());
    return q.next();
}

}
