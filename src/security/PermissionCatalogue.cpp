/*
 * Holds the fixed permission catalogue and makes sure each database holds it.
 * EnsurePermissionTables first checks the tables with read-only queries. Only when the catalogue
 * is missing does it open a transaction, create the two tables and insert every entry under its
 * fixed ID. refusalText builds the message that a permission check shows.
 */
#include "security/PermissionCatalogue.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

namespace PermissionCatalogue {

// The list is built once, on the first call. It has seven groups (parentId 0) and their items.
// Some names occur under two groups, for example "营业汇总" under 17 and 34 under 27, so only the ID
// identifies an entry. Items 65 and 66 belong to group 49 although they come last.
const QList<Entry> &entries()
{
    static const QList<Entry> catalogue = {
        {1, 0, QStringLiteral("基本数据")},
        {5, 1, QStringLiteral("公司收支帐号设置")},
        {6, 1, QStringLiteral("公司收支项目设置")},
        {7, 1, QStringLiteral("客户资料")},
        {8, 1, QStringLiteral("产品资料")},
        {9, 1, QStringLiteral("职员资料")},
        {10, 0, QStringLiteral("日常收支")},
        {11, 10, QStringLiteral("支出明细")},
        {12, 10, QStringLiteral("收入明细")},
        {13, 10, QStringLiteral("公司支出")},
        {14, 10, QStringLiteral("公司帐号管理")},
        {15, 10, QStringLiteral("公司收支管理")},
        {16, 10, QStringLiteral("公司收入")},
        {17, 0, QStringLiteral("经理查看")},
        {18, 17, QStringLiteral("公司日常收支")},
        {19, 17, QStringLiteral("客户资金管理")},
        {20, 17, QStringLiteral("实际进货统计")},
        {21, 17, QStringLiteral("下限库存预警")},
        {22, 17, QStringLiteral("毛利统计")},
        {23, 17, QStringLiteral("上限库存预警")},
        {24, 17, QStringLiteral("职员经办统计")},
        {25, 17, QStringLiteral("营业汇总")},
        {26, 17, QStringLiteral("产品实际销售统计")},
        {27, 0, QStringLiteral("统计查询")},
        {28, 27, QStringLiteral("客户退货明细")},
        {29, 27, QStringLiteral("客户退货汇总[排行]")},
        {30, 27, QStringLiteral("产品销售汇总[排行]")},
        {31, 27, QStringLiteral("职员经办汇总[排行]")},
        {32, 27, QStringLiteral("客户销售汇总[排行]")},
        {33, 27, QStringLiteral("客户销售明细")},
        {34, 27, QStringLiteral("营业汇总")},
        {35, 27, QStringLiteral("产品实际销售")},
        {36, 27, QStringLiteral("职员经办统计")},
        {37, 27, QStringLiteral("客户实际销售")},
        {38, 0, QStringLiteral("采购进货")},
        {39, 38, QStringLiteral("退货明细")},
        {40, 38, QStringLiteral("退货汇总[排行]")},
        {41, 38, QStringLiteral("实际进货")},
        {42, 38, QStringLiteral("进货汇总[排行]")},
        {43, 38, QStringLiteral("进货明细")},
        {44, 38, QStringLiteral("公司退货单据")},
        {45, 38, QStringLiteral("公司退货列表")},
        {46, 38, QStringLiteral("公司进货列表")},
        {47, 38, QStringLiteral("公司进货单据")},
        {48, 38, QStringLiteral("库存管理")},
        {49, 0, QStringLiteral("销售管理")},
        {50, 49, QStringLiteral("客户资金管理")},
        {51, 49, QStringLiteral("客户资金往来")},
        {52, 49, QStringLiteral("实际销售")},
        {53, 49, QStringLiteral("客户退货单据")},
        {54, 49, QStringLiteral("客户退货列表")},
        {55, 49, QStringLiteral("客户销售列表")},
        {56, 49, QStringLiteral("客户销售单据")},
        {57, 49, QStringLiteral("维修单据")},
        {58, 49, QStringLiteral("维修列表")},
        {59, 0, QStringLiteral("系统设置")},
        {60, 59, QStringLiteral("修改公司名称")},
        {61, 59, QStringLiteral("分配职员权限密码")},
        {62, 59, QStringLiteral("备份恢复")},
        {63, 59, QStringLiteral("清空数据")},
        {64, 59, QStringLiteral("升级数据库")},
        {65, 49, QStringLiteral("pos销售")},
        {66, 49, QStringLiteral("开票")},
    };
    return catalogue;
}

QString refusalText(const QString &functionName)
{
    // For "备份恢复" this gives: 您没有权限执行 "备份恢复" 功能!
    return QStringLiteral("您没有权限执行 \"") + functionName + QStringLiteral("\" 功能!");
}

}

namespace {

bool tableExists(const TDM_frm &dm, const QString &name)
{
    // scalar's value is valid only when a row comes back; the name is matched without regard to
    // case.
    return dm
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = :t COLLATE NOCASE"),
                {{QStringLiteral("t"), name}})
        .isValid();
}

bool isSeeded(const TDM_frm &dm)
{
    // A database counts as seeded when both tables exist and Promise holds at least one row;
    // UserPromis may still be empty.
    return tableExists(dm, QStringLiteral("Promise")) && tableExists(dm, QStringLiteral("UserPromis"))
        && dm.scalar(QStringLiteral("SELECT 1 FROM Promise LIMIT 1")).isValid();
}

void createAndSeed(const TDM_frm &dm)
{
    // The write lock is taken first, then everything is looked at again: a
    // second copy of the program may have seeded the file meanwhile.
    Transaction tx(dm);
    dm.ExecuteSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Promise (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER DEFAULT 0,"
        " PromiseName TEXT COLLATE NOCASE, Description TEXT)"));
    dm.ExecuteSQL(
        QStringLiteral("CREATE TABLE IF NOT EXISTS UserPromis (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER,"
                       " PromiseID INTEGER, Enabled INTEGER)"));
    // Seeding happens only when Promise is empty; a table that already holds some rows is not
    // completed or corrected.
    if (!dm.scalar(QStringLiteral("SELECT 1 FROM Promise LIMIT 1")).isValid()) {
        for (const PermissionCatalogue::Entry &e : PermissionCatalogue::entries()) {
            // The IDs are inserted explicitly, so the catalogue's numbers hold whatever the
            // autoincrement counter would give.
            dm.ExecuteSQL(QStringLiteral("INSERT INTO Promise (ID, ParentID, PromiseName, Description)"
                                         " VALUES (:id, :parent, :name, '')"),
                          {{QStringLiteral("id"), e.id},
                           {QStringLiteral("parent"), e.parentId},
                           {QStringLiteral("name"), e.name}});
        }
    }
    // An exception before this line leaves the transaction uncommitted.
    tx.commit();
}

}

bool EnsurePermissionTables(const TDM_frm &dm)
{
    try {
        // A seeded database returns without taking the write lock.
        if (isSeeded(dm))
            return true;
        createAndSeed(dm);
        return true;
    } catch (const DbError &) {
        // Failures in the check, the creation and the seeding all show this same message.
        dm.dialogs().error(QStringLiteral("更新权限表出错!"));
        return false;
    }
}
