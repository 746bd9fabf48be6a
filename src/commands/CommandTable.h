#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The seven function groups of the navigation panel; an action name's prefix
// tells its group.
enum class CommandGroup { BasicData, Sales, Purchasing, Statistics, DailyMoney, ManagerView, Other };

// One function of the main window: the name the navigation panel reports,
// the action, the permission it is guarded by and what the screen needs to
// know before it opens.
struct Command
{
    QString name;                 // what the navigation panel reports
    QString action;               // jib_zyzl, xiaos_khthdj, …; screens are registered under it
    QString permission;           // checked with CheckPermission; empty: no check
    QString screenTitle;          // the title of the screen it opens
    QString salesDocumentMode;    // set as SalesDocumentMode before opening ("销售" / "维修")
    QStringList hiddenButtons;    // buttons of the screen to hide
    QString heading;              // a heading other than the screen's own
    QString itemLabel;            // the income/expense screen's item label
    QString addButtonText;        // the income/expense details' add button
    bool coverWorkArea = false;   // place and size the window over the screen's work area

    CommandGroup group() const;
};

// The action name of every command: screens register under these, and the
// tables below use them, so a name is written once.
namespace Actions {
inline constexpr char staff[] = "jib_zyzl";
inline constexpr char goods[] = "jib_cpzl";
inline constexpr char customers[] = "jib_khzl";
inline constexpr char incomeExpenseItems[] = "jib_gsszxmsz";
inline constexpr char companyAccountSetup[] = "jib_gsszzhsz";
inline constexpr char salesDocument[] = "xiaos_khthdj";
inline constexpr char salesList[] = "xiaos_khxslb";
inline constexpr char customerReturnList[] = "xiaos_khthlb";
inline constexpr char customerReturn[] = "xiaos_khthjj";
inline constexpr char customerMoneyJournal[] = "xiaos_khzjwl";
inline constexpr char customerMoney[] = "xiaos_khzjgl";
inline constexpr char actualSales[] = "xiaos_khsjxs";
inline constexpr char repairDocument[] = "xiaos_wxdj";
inline constexpr char repairList[] = "xiaos_wxlb";
inline constexpr char stockIn[] = "caig_gsjhdj";
inline constexpr char stockInList[] = "caig_gsjhlb";
inline constexpr char supplierReturnList[] = "caig_gsthlb";
inline constexpr char supplierReturn[] = "caig_gsthdj";
inline constexpr char stock[] = "caig_kcgl";
inline constexpr char stockInLines[] = "caig_jhmx";
inline constexpr char stockInSummary[] = "caig_jhhz";
inline constexpr char actualPurchases[] = "caig_sjjh";
inline constexpr char supplierReturnSummary[] = "caig_thhz";
inline constexpr char supplierReturnLines[] = "caig_thmx";
inline constexpr char shelfLife[] = "caig_bzq";
inline constexpr char customerActualSales[] = "tongj_khsjxs";
inline constexpr char actualStock[] = "tongj_sjkc";
inline constexpr char goodsActualSales[] = "tongj_cpsjxs";
inline constexpr char businessSummary[] = "tongj_yyhz";
inline constexpr char customerSalesLines[] = "tongj_khxsmx";
inline constexpr char customerSalesSummary[] = "tongj_khxshz";
inline constexpr char staffSummary[] = "tongj_zyjbhz";
inline constexpr char goodsSalesSummary[] = "tongj_cpxshz";
inline constexpr char customerReturnSummary[] = "tongj_khthhz";
inline constexpr char customerReturnLines[] = "tongj_khthmx";
inline constexpr char companyIncome[] = "ric_gssr";
inline constexpr char companyMoney[] = "ric_gsszgl";
inline constexpr char companyAccounts[] = "ric_gszhgl";
inline constexpr char companyExpense[] = "ric_gszc";
inline constexpr char incomeLines[] = "ric_srmx";
inline constexpr char expenseLines[] = "ric_zcmx";
inline constexpr char actualSalesStatistics[] = "jingl_sjxstj";
inline constexpr char staffStatistics[] = "jingl_zyjbtj";
inline constexpr char actualPurchaseStatistics[] = "jingl_sjjhtj";
inline constexpr char upperStockAlarm[] = "jingl_sxkcyj";
inline constexpr char grossProfit[] = "jingl_mltj";
inline constexpr char lowerStockAlarm[] = "jingl_xxkcyj";
inline constexpr char goodsActualSalesStatistics[] = "jingl_cpsjxstj";
inline constexpr char companyDailyMoney[] = "jingl_gsrcsz";
inline constexpr char pos[] = "qit_pos";
inline constexpr char shiftChange[] = "qit_huanban";
inline constexpr char notes[] = "qit_bianqian";
inline constexpr char help[] = "qit_shuoming";
inline constexpr char exit[] = "qit_tuichu";
inline constexpr char companyName[] = "menu_company";
inline constexpr char assignPasswords[] = "menu_assign_passwords";
inline constexpr char ownPassword[] = "menu_own_password";
inline constexpr char upgradeDatabase[] = "menu_upgrade_database";
inline constexpr char suppliers[] = "menu_suppliers";
inline constexpr char backupData[] = "menu_backup_data";
inline constexpr char restoreData[] = "menu_restore_data";
}

namespace CommandTable {

// Actions the main window itself serves.
inline QString posAction()
{
    return QString::fromLatin1(Actions::pos);
}
inline QString shiftChangeAction()
{
    return QString::fromLatin1(Actions::shiftChange);
}
inline QString notesAction()
{
    return QString::fromLatin1(Actions::notes);
}
inline QString helpAction()
{
    return QString::fromLatin1(Actions::help);
}
inline QString exitAction()
{
    return QString::fromLatin1(Actions::exit);
}

// The menu entries that open screens, as commands of their own (not reachable
// from the navigation panel).
inline QString companyNameAction()
{
    return QString::fromLatin1(Actions::companyName);
}
inline QString assignPasswordsAction()
{
    return QString::fromLatin1(Actions::assignPasswords);
}
inline QString ownPasswordAction()
{
    return QString::fromLatin1(Actions::ownPassword);
}
inline QString upgradeDatabaseAction()
{
    return QString::fromLatin1(Actions::upgradeDatabase);
}
// No navigation button opens the supplier list; the menu "基本数据" does.
inline QString suppliersAction()
{
    return QString::fromLatin1(Actions::suppliers);
}

inline QString backupDataAction()
{
    return QString::fromLatin1(Actions::backupData);
}
inline QString restoreDataAction()
{
    return QString::fromLatin1(Actions::restoreData);
}

// The 54 commands of the navigation panel, in table order.
const QList<Command> &commands();
const QList<Command> &menuCommands();

// First command whose name matches, ignoring letter case; nullptr if none.
const Command *find(const QString &name);
// The command (navigation or menu) with the given action; nullptr if none.
const Command *findAction(const QString &action);

QList<CommandGroup> groups();
QString groupTitle(CommandGroup group);

}
