/*
 * Builds two fixed tables of Command records, one for the navigation panel and one for menu
 * entries. Each record comes from cmd, and small helpers wrap it to set optional fields. Lookups
 * walk the tables linearly and return pointers into them. A command's group is derived from its
 * action's prefix, and groups and groupTitle give the panel's order and headings.
 */
#include "commands/CommandTable.h"

namespace {

// Sets only the four core fields from UTF-8 literals; the mode, hidden buttons, heading texts and
// coverWorkArea keep their defaults.
Command cmd(const char *name, const char *action, const char *permission, const char *title)
{
    Command c;
    c.name = QString::fromUtf8(name);
    c.action = QString::fromUtf8(action);
    c.permission = QString::fromUtf8(permission);
    c.screenTitle = QString::fromUtf8(title);
    return c;
}

// Each helper takes a Command by value and returns the changed copy, so helpers nest around
// cmd(...) in the table.
Command withMode(Command c, const char *mode)
{
    c.salesDocumentMode = QString::fromUtf8(mode);
    return c;
}

Command hiding(Command c, QStringList buttons)
{
    c.hiddenButtons = std::move(buttons);
    return c;
}

// An empty argument leaves that text empty. For example, "公司支出" gets no add button text, and the
// detail screens get no item label.
Command incomeVariant(Command c, const char *heading, const char *itemLabel, const char *addButton)
{
    c.heading = QString::fromUtf8(heading);
    c.itemLabel = QString::fromUtf8(itemLabel);
    c.addButtonText = QString::fromUtf8(addButton);
    return c;
}

// Marks the command whose window is placed over the screen's work area; in the table only the pos
// entry uses it.
Command fullScreen(Command c)
{
    c.coverWorkArea = true;
    return c;
}

}

// Matching is by case-sensitive prefix. For example, "caig_jhmx" gives Purchasing, while "qit_"
// and "menu_" actions fall through to Other.
CommandGroup Command::group() const
{
    if (action.startsWith(QLatin1String("jib_")))
        return CommandGroup::BasicData;
    if (action.startsWith(QLatin1String("xiaos_")))
        return CommandGroup::Sales;
    if (action.startsWith(QLatin1String("caig_")))
        return CommandGroup::Purchasing;
    if (action.startsWith(QLatin1String("tongj_")))
        return CommandGroup::Statistics;
    if (action.startsWith(QLatin1String("ric_")))
        return CommandGroup::DailyMoney;
    if (action.startsWith(QLatin1String("jingl_")))
        return CommandGroup::ManagerView;
    return CommandGroup::Other;
}

namespace CommandTable {

const QList<Command> &commands()
{
    // A function-local static: built once on the first call, and it lives until program exit. This
    // is why find and findAction can return pointers into it.
    static const QList<Command> table = {
        cmd("职员资料", Actions::staff, "职员资料", "职员"),
        cmd("产品资料", Actions::goods, "产品资料", "产品"),
        cmd("客户资料", Actions::customers, "客户资料", "客户"),
        cmd("公司收支项目设置", Actions::incomeExpenseItems, "公司收支项目设置", "本公司收支项目设置"),
        cmd("公司收支帐号设置", Actions::companyAccountSetup, "公司收支帐号设置", "本公司收支帐号管理"),
        withMode(cmd("客户销售单据", Actions::salesDocument, "客户销售单据", "销售单据"), "销售"),
        withMode(cmd("客户销售列表", Actions::salesList, "客户销售列表", "销售列表"), "销售"),
        cmd("客户退货列表", Actions::customerReturnList, "客户退货列表", "客户退货列表"),
        cmd("客户退货单据", Actions::customerReturn, "客户退货单据", "客户退货"),
        cmd("客户资金往来", Actions::customerMoneyJournal, "客户资金往来", "客户资金往来"),
        cmd("客户资金管理", Actions::customerMoney, "客户资金管理", "客户资金状况"),
        cmd("实际销售", Actions::actualSales, "实际销售", "实际销售"),
        withMode(cmd("维修单据", Actions::repairDocument, "维修单据", "销售单据"), "维修"),
        withMode(cmd("维修列表", Actions::repairList, "维修列表", "销售列表"), "维修"),
        cmd("公司进货单据", Actions::stockIn, "公司进货单据", "产品进货："),
        cmd("公司进货列表", Actions::stockInList, "公司进货列表", "进货列表"),
        cmd("公司退货列表", Actions::supplierReturnList, "公司退货列表", "退货列表"),
        cmd("公司退货单据", Actions::supplierReturn, "公司退货单据", "产品退货："),
        cmd("库存管理", Actions::stock, "库存管理", "库存管理"),
        hiding(cmd("进货明细", Actions::stockInLines, "进货明细", "进货列表"), {QStringLiteral("删除单据")}),
        cmd("进货汇总", Actions::stockInSummary, "进货汇总[排行]", "进货汇总"),
        cmd("实际进货", Actions::actualPurchases, "实际进货", "实际进货"),
        cmd("退货汇总", Actions::supplierReturnSummary, "退货汇总[排行]", "退货汇总"),
        hiding(cmd("退货明细", Actions::supplierReturnLines, "退货明细", "退货列表"), {QStringLiteral("删除单据")}),
        cmd("保质期", Actions::shelfLife, "保质期", "保质期管理"),
        cmd("客户实际销售", Actions::customerActualSales, "客户实际销售", "实际销售"),
        hiding(cmd("实际库存", Actions::actualStock, "实际库存", "库存管理"),
               {QStringLiteral("  进货  "), QStringLiteral("退货")}),
        cmd("产品实际销售", Actions::goodsActualSales, "产品实际销售", "产品实际销售"),
        cmd("营业汇总", Actions::businessSummary, "营业汇总", "营业汇总"),
        cmd("客户销售明细", Actions::customerSalesLines, "客户销售明细", "销售明细"),
        cmd("客户销售汇总", Actions::customerSalesSummary, "客户销售汇总[排行]", "销售汇总"),
        cmd("职员经办汇总", Actions::staffSummary, "职员经办汇总[排行]", "职员经办汇总"),
        cmd("产品销售汇总", Actions::goodsSalesSummary, "产品销售汇总[排行]", "产品销售汇总"),
        cmd("客户退货汇总", Actions::customerReturnSummary, "客户退货汇总[排行]", "客户退货汇总"),
        cmd("客户退货明细", Actions::customerReturnLines, "客户退货明细", "客户退货明细"),
        cmd("公司收入", Actions::companyIncome, "公司收入", "公司收入"),
        cmd("公司收支管理", Actions::companyMoney, "公司收支管理", "本公司资金状况"),
        cmd("公司帐号管理", Actions::companyAccounts, "公司帐号管理", "本公司帐号管理"),
        incomeVariant(cmd("公司支出", Actions::companyExpense, "公司支出", "公司支出"), "公司支出", "支出项目", ""),
        incomeVariant(cmd("收入明细", Actions::incomeLines, "收入明细", "本公司收入明细"), "本公司收入明细", "",
                      "新增收入"),
        incomeVariant(cmd("支出明细", Actions::expenseLines, "支出明细", "本公司支出明细"), "本公司支出明细", "",
                      "新增支出"),
        cmd("实际销售统计", Actions::actualSalesStatistics, "实际销售统计", "实际销售"),
        cmd("职员经办统计", Actions::staffStatistics, "职员经办统计", "职员经办汇总"),
        cmd("实际进货统计", Actions::actualPurchaseStatistics, "实际进货统计", "实际进货"),
        cmd("上限库存预警", Actions::upperStockAlarm, "上限库存预警", "查看：  上限库存预警     "),
        cmd("毛利统计", Actions::grossProfit, "毛利统计", "毛利统计"),
        cmd("下限库存预警", Actions::lowerStockAlarm, "下限库存预警", "查看：  下限库存预警     "),
        cmd("产品实际销售统计", Actions::goodsActualSalesStatistics, "产品实际销售统计", "产品实际销售"),
        cmd("公司日常收支", Actions::companyDailyMoney, "公司日常收支", "本公司资金状况"),
        fullScreen(cmd("pos", Actions::pos, "pos销售", "pos方式")),
        cmd("换班", Actions::shiftChange, "", "密码验证"),
        cmd("便签", Actions::notes, "", "便签"),
        cmd("说明", Actions::help, "", ""),
        cmd("退出", Actions::exit, "", ""),
    };
    return table;
}

const QList<Command> &menuCommands()
{
    // Kept apart from commands(): find never sees these entries, and only findAction reaches them.
    static const QList<Command> table = {
        cmd("修改公司名称", Actions::companyName, "修改公司名称", "请输入本软件使用单位的名称"),
        cmd("分配职员密码", Actions::assignPasswords, "分配职员权限密码", "分配职员密码"),
        cmd("修改本人密码", Actions::ownPassword, "", "修改密码"),
        cmd("升级数据库", Actions::upgradeDatabase, "升级数据库", "升级数据库"),
        // Suppliers have no catalogue entry of their own: whoever may keep the goods may keep them.
        cmd("供货商资料", Actions::suppliers, "产品资料", "供货商资料管理"),
        cmd("备份数据", Actions::backupData, "备份恢复", "备份数据"),
        cmd("恢复数据", Actions::restoreData, "备份恢复", "恢复数据"),
    };
    return table;
}

// Searches only the navigation table. The first name equal to the argument, ignoring case, wins.
const Command *find(const QString &name)
{
    for (const Command &c : commands()) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const Command *findAction(const QString &action)
{
    // The navigation table is searched before the menu table, and action names are compared
    // exactly, case included.
    for (const QList<Command> *table : {&commands(), &menuCommands()}) {
        for (const Command &c : *table) {
            if (c.action == action)
                return &c;
        }
    }
    return nullptr;
}

// The display order, the same as the enum's declaration order.
QList<CommandGroup> groups()
{
    return {CommandGroup::BasicData,  CommandGroup::Sales,       CommandGroup::Purchasing, CommandGroup::Statistics,
            CommandGroup::DailyMoney, CommandGroup::ManagerView, CommandGroup::Other};
}

QString groupTitle(CommandGroup group)
{
    switch (group) {
    case CommandGroup::BasicData:
        return QStringLiteral("基本数据");
    case CommandGroup::Sales:
        return QStringLiteral("销售管理");
    case CommandGroup::Purchasing:
        return QStringLiteral("采购进货");
    case CommandGroup::Statistics:
        return QStringLiteral("统计查询");
    case CommandGroup::DailyMoney:
        return QStringLiteral("日常收支");
    case CommandGroup::ManagerView:
        return QStringLiteral("经理查看");
    case CommandGroup::Other:
        return QStringLiteral("其他");
    }
    // Reached only for a value outside the enum's cases, which gets an empty title.
    return QString();
}

}
