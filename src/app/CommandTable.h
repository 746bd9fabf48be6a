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
    QString name;                // what the navigation panel reports
    QString action;              // jib_zyzl, xiaos_khthdj, …; screens are registered under it
    QString permission;          // checked with CheckPermission; empty: no check
    QString screenTitle;         // the title of the screen it opens
    QString salesDocumentMode;   // set as SalesDocumentMode before opening ("销售" / "维修")
    QStringList hiddenButtons;   // buttons of the screen to hide
    QString heading;             // a heading other than the screen's own
    QString itemLabel;           // the income/expense screen's item label
    QString addButtonText;       // the income/expense details' add button
    bool coverWorkArea = false;  // place and size the window over the screen's work area

    CommandGroup group() const;
};

namespace CommandTable {

// Actions the main window itself serves.
inline QString posAction() { return QStringLiteral("qit_pos"); }
inline QString shiftChangeAction() { return QStringLiteral("qit_huanban"); }
inline QString notesAction() { return QStringLiteral("qit_bianqian"); }
inline QString helpAction() { return QStringLiteral("qit_shuoming"); }
inline QString exitAction() { return QStringLiteral("qit_tuichu"); }

// Sales documents ("销售" and "维修" mode of one screen).
inline QString salesDocumentAction() { return QStringLiteral("xiaos_khthdj"); }
inline QString repairDocumentAction() { return QStringLiteral("xiaos_wxdj"); }

// The menu entries that open screens, as commands of their own (not reachable
// from the navigation panel).
inline QString companyNameAction() { return QStringLiteral("menu_company"); }
inline QString assignPasswordsAction() { return QStringLiteral("menu_assign_passwords"); }
inline QString ownPasswordAction() { return QStringLiteral("menu_own_password"); }
inline QString upgradeDatabaseAction() { return QStringLiteral("menu_upgrade_database"); }
// No navigation button opens the supplier list; the menu "基本数据" does.
inline QString suppliersAction() { return QStringLiteral("menu_suppliers"); }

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
