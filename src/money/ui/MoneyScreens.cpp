/*
 * Registers each money screen with the registry under its command action. Each handler builds its
 * dialog on the stack when the command runs and hands it to execScreen with the command. The
 * handlers keep referring to the data module that `dm` is bound to, so that object must outlive
 * the registry. Income and expense share one booking screen and one list screen, which differ only
 * in the entry kind or ledger filter they are given.
 */
#include "money/ui/MoneyScreens.h"

#include "commands/ScreenRegistry.h"
#include "money/ui/AccountScreens.h"
#include "money/ui/CustomerMoneyScreens.h"
#include "money/ui/IncomeExpenseScreens.h"
#include "widgets/ScreenParts.h"

namespace {

QString action(const char *name)
{
    // Action names are read as Latin-1 bytes, so they must not hold other characters.
    return QString::fromLatin1(name);
}

}

void registerMoneyScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    // `parent` is captured by value and `dm` by reference, so the handler still works after this
    // function returns.
    registry.add(action(Actions::companyAccountSetup), [&dm, parent](const Command &c) {
        Tzhanghao_list_frm screen(dm, Tzhanghao_list_frm::Mode::Manage, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::companyAccounts), [&dm, parent](const Command &c) {
        Tzhanghao_now_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::incomeExpenseItems), [&dm, parent](const Command &c) {
        // With no pick kind the items screen manages every item instead of acting as a picker.
        Tgongshi_inout_set_frm screen(dm, std::nullopt, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::companyIncome), [&dm, parent](const Command &c) {
        Tgongshi_in_frm screen(dm, CompanyLedger::EntryKind::Income, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::companyExpense), [&dm, parent](const Command &c) {
        Tgongshi_in_frm screen(dm, CompanyLedger::EntryKind::Expense, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::incomeLines), [&dm, parent](const Command &c) {
        // The same list screen serves both income and expense; only the filter passed in decides
        // which rows it shows.
        Tgongshi_sz_m_frm screen(dm, LedgerFilter::income(), parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::expenseLines), [&dm, parent](const Command &c) {
        Tgongshi_sz_m_frm screen(dm, LedgerFilter::expense(), parent);
        execScreen(screen, c);
    });
    // One handler is registered under both actions, so both commands open the same company money
    // screen.
    registry.add(QStringList{action(Actions::companyMoney), action(Actions::companyDailyMoney)},
                 [&dm, parent](const Command &c) {
                     Tgongshi_zijin_frm screen(dm, parent);
                     execScreen(screen, c);
                 });
    registry.add(action(Actions::customerMoney), [&dm, parent](const Command &c) {
        Tkehu_zijin_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::customerMoneyJournal), [&dm, parent](const Command &c) {
        Tkehu_zijin_wanglai_frm screen(dm, QString(), parent);
        execScreen(screen, c);
    });
}
