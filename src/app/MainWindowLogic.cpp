/*
 * Implements the main window's decisions on the shared data module. The start-up sequence prepares
 * default rows and ends in the login, and the reopen after a database switch repeats that
 * sequence. Command dispatch hands screens to the registry. Database errors during the sequence
 * are caught in one place and shown once. Before repeating the sequence, reopenShopDatabase()
 * clears the session and runs the start-up sweep. Commands pass the permission check and the POS
 * rule before openScreen() sets the sales mode and asks the registry.
 */
#include "app/MainWindowLogic.h"

#include "app/Startup.h"
#include "commands/ScreenRegistry.h"
#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "data/UserRoles.h"
#include "security/PasswordHasher.h"
#include "util/Dialogs.h"

#include <QFileInfo>
#include <QSqlQuery>

MainWindowLogic::MainWindowLogic(TDM_frm &dm, const ScreenRegistry &screens) : m_dm(dm), m_screens(screens) {}

MainWindowLogic::StartupResult MainWindowLogic::runStartupSequence(const StartupSteps &steps, bool atProgramStart)
{
    try {
        prepareDatabase();
        // The company dialog runs only when userunit has no row and a dialog step was supplied.
        // The name it enters is not read back here.
        if (!readCompanyName() && steps.askCompanyName)
            steps.askCompanyName();
        ensureAdministrator();
        ensureTransferItem();
    } catch (const DbError &e) {
        m_dm.dialogs().error(e.message());
        return atProgramStart ? StartupResult::EndProgram : StartupResult::Stopped;
    }
    // Without a login step the sequence counts as successful and returns Ready.
    if (steps.login && !steps.login())
        return StartupResult::EndProgram;
    return StartupResult::Ready;
}

MainWindowLogic::StartupResult MainWindowLogic::reopenShopDatabase(const std::function<bool()> &reconnect,
                                                                   const StartupSteps &steps)
{
    // A failed reconnect leaves the session untouched. Whether the data module still has a
    // database open decides between Unchanged and EndProgram.
    if (!reconnect())
        return m_dm.isOpen() ? StartupResult::Unchanged : StartupResult::EndProgram;
    // The previous user is nobody on this file, even when the sequence stops
    // before its login.
    m_dm.clearSession();
    // The sweep runs on the new file before the sequence, as at program start.
    startupSweep().run(m_dm);
    return runStartupSequence(steps, false);
}

void MainWindowLogic::prepareDatabase()
{
    m_dm.RemoveSettledAccount();
    // The walk-in customer is ensured before it is looked up by name.
    m_dm.EnsureDefaultCustomer();
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select [编号], [客户名称] from khinfo where [客户名称] = :mc"),
                                 {{QStringLiteral("mc"), walkInCustomerName()}});
    // When no row matches, DefaultCustomerCode and DefaultCustomerName keep their earlier values.
    if (q.next()) {
        m_dm.DefaultCustomerCode = q.value(0).toString();
        m_dm.DefaultCustomerName = q.value(1).toString();
    }
}

bool MainWindowLogic::readCompanyName()
{
    // Only the row with the lowest ID counts as the company.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select UserunitName from userunit order by ID limit 1"));
    if (!q.next()) {
        // After a switch to a database without a company, reports must not
        // carry the other database's name.
        m_dm.UserUnitName.clear();
        return false;
    }
    m_dm.UserUnitName = q.value(0).toString();
    return true;
}

void MainWindowLogic::ensureAdministrator()
{
    // The check and the insert share one transaction; the early return when the administrator
    // exists does not commit.
    Transaction tx(m_dm);
    // isValid() tells whether the query gave a value, i.e. whether an administrator row exists.
    if (m_dm.scalar(QStringLiteral("select 1 from users where mingc = :mingc"),
                    {{QStringLiteral("mingc"), UserRoles::administrator()}})
            .isValid())
        return;
    // The first login is the administrator with an empty password; even that
    // is stored hashed.
    m_dm.ExecuteSQL(
        QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values (:bianhao, :mingc, :pw, :leibie)"),
        {{QStringLiteral("bianhao"), m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("users"), QString())},
         {QStringLiteral("mingc"), UserRoles::administrator()},
         {QStringLiteral("pw"), PasswordHasher::hash(QString())},
         {QStringLiteral("leibie"), QStringLiteral("")}});
    tx.commit();
}

void MainWindowLogic::ensureTransferItem()
{
    Transaction tx(m_dm);
    CompanyItems::ensureTransferItem(m_dm);
    tx.commit();
}

MainWindowLogic::RunResult MainWindowLogic::runCommand(const QString &name)
{
    const Command *command = CommandTable::find(name);
    // An unknown name returns without any message.
    if (!command)
        return RunResult::Unknown;
    return run(*command);
}

MainWindowLogic::RunResult MainWindowLogic::run(const Command &command)
{
    // An empty permission opens the command to every user. A refusal returns before the POS rule
    // or the screen is reached.
    if (!command.permission.isEmpty() && !m_dm.CheckPermission(command.permission, true))
        return RunResult::Refused;
    // POS sales are booked to the logged-in staff member: the administrator
    // has none, whichever route he takes.
    if (command.action == CommandTable::posAction() && m_dm.IsAdministratorLogin()) {
        m_dm.dialogs().information(posRefusalText());
        return RunResult::Refused;
    }
    return openScreen(command);
}

MainWindowLogic::RunResult MainWindowLogic::openPosByKey()
{
    if (m_dm.IsAdministratorLogin()) {
        m_dm.dialogs().information(posRefusalText());
        return RunResult::Refused;
    }
    const Command *pos = CommandTable::findAction(CommandTable::posAction());
    return openScreen(*pos);
}

MainWindowLogic::RunResult MainWindowLogic::openScreen(const Command &command)
{
    // An empty mode leaves the previous SalesDocumentMode in place. A command without one
    // therefore runs with whatever mode the last command set.
    if (!command.salesDocumentMode.isEmpty())
        m_dm.SalesDocumentMode = command.salesDocumentMode;
    // NotAvailable when the registry has no screen for the command.
    return m_screens.open(command) ? RunResult::Opened : RunResult::NotAvailable;
}

bool MainWindowLogic::confirmClose() const
{
    return m_dm.dialogs().question(closeQuestion(), closeCaption());
}

QString MainWindowLogic::helpFile() const
{
    const QString path = m_dm.homeDir() + QStringLiteral("/help.htm");
    // Anything other than a regular file, a folder for example, counts as missing.
    if (!QFileInfo(path).isFile()) {
        m_dm.dialogs().warning(QStringLiteral("找不到使用说明文件 %1").arg(path));
        return QString();
    }
    return path;
}
