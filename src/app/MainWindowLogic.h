#pragma once

#include "money/CompanyItems.h"

#include "commands/CommandTable.h"

#include <QString>
#include <functional>

class Dialogs;
class ScreenRegistry;
class TDM_frm;

// What the main window decides: the start-up sequence, running a command
// (lookup, permission check, set-up, opening its screen), the F2 route to the
// point of sale and the close confirmation.
class MainWindowLogic
{
public:
    MainWindowLogic(TDM_frm &dm, const ScreenRegistry &screens);

    // --- start-up sequence ---------------------------------------------------
    struct StartupSteps
    {
        std::function<void()> askCompanyName;   // the company dialog, modal
        std::function<bool()> login;            // the login dialog; false: end the program
    };
    enum class StartupResult {
        Ready,        // a user is logged in
        EndProgram,   // the login ended the program, or a database error at program start
        Stopped,      // a database error after a database switch: the program goes on
        Unchanged,    // the reconnect failed and the previous file is still in use, its session untouched
    };
    // Default rows, walk-in customer, company name, administrator row,
    // transfer item, login — in that order.
    StartupResult runStartupSequence(const StartupSteps &steps, bool atProgramStart);

    // The database switch and a restore: `reconnect` points the data module
    // at another (or the same, renewed) file and says whether it did. When it
    // did, the login state is cleared, the start-up sweep and the start-up
    // sequence run on the file now open, and only the login of that sequence
    // makes a user current again. A failed reconnect that left no database
    // open gives EndProgram.
    StartupResult reopenShopDatabase(const std::function<bool()> &reconnect, const StartupSteps &steps);

    // --- commands ----------------------------------------------------------
    enum class RunResult {
        Unknown,        // no such command: nothing happens
        Refused,        // the permission check (or the POS rule) refused; the message was shown
        Opened,         // its screen ran
        NotAvailable,   // allowed, but no screen is registered for it
    };
    // A click on the navigation panel.
    RunResult runCommand(const QString &name);
    // A command of the table or a menu command.
    RunResult run(const Command &command);
    // F2: the point of sale without the permission check, refused to the
    // administrator.
    RunResult openPosByKey();

    // Every close request asks first.
    bool confirmClose() const;

    // help.htm in the home folder; empty (and a message shown) when missing.
    QString helpFile() const;

    static QString posRefusalText() { return QStringLiteral("只有职员登陆才能进行POS销售。"); }
    static QString closeQuestion() { return QStringLiteral("您真的要退出系统吗？"); }
    static QString closeCaption() { return QStringLiteral("「询问」"); }
    static QString transferItemName() { return CompanyItems::transferItemName(); }
    static QString walkInCustomerName() { return QStringLiteral("普通客户"); }

private:
    void prepareDatabase();
    bool readCompanyName();
    void ensureAdministrator();
    void ensureTransferItem();
    RunResult openScreen(const Command &command);

    TDM_frm &m_dm;
    const ScreenRegistry &m_screens;
};
