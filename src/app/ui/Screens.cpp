/*
 * Fills a ScreenRegistry with the opener of each screen, keyed by its command's action name. The
 * notes, company name and database upgrade openers are registered here. The registration of every
 * other screen is handed to the subsystems' register functions. The openers capture the data
 * module by reference and the parent pointer by value, so neither the data module nor the parent
 * window may be destroyed while the registry can still run them.
 */
#include "app/ui/Screens.h"

#include "app/ui/Tnote_frm.h"
#include "app/ui/Tuser_unit_frm.h"
#include "commands/ScreenRegistry.h"
#include "data/TDM_frm.h"
#include "data/ui/TfrmUpdateDB.h"
#include "masterdata/ui/MasterdataScreens.h"
#include "money/ui/CustomerMoneyScreens.h"
#include "money/ui/MoneyScreens.h"
#include "pos/ui/PosScreens.h"
#include "purchasing/ui/PurchasingScreens.h"
#include "sales/ui/SalesScreens.h"
#include "security/ui/SecurityScreens.h"
#include "statistics/ui/SalesLinesScreen.h"
#include "statistics/ui/StatisticsScreens.h"
#include "widgets/ScreenParts.h"

void registerAllScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;

    // Each run builds a fresh dialog on the stack, runs it through execScreen and destroys it when
    // the opener returns.
    registry.add(CommandTable::notesAction(), [&dm, parent](const Command &c) {
        Tnote_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(CommandTable::companyNameAction(), [&dm, parent](const Command &c) {
        Tuser_unit_frm screen(dm, parent);
        execScreen(screen, c);
    });

    registry.add(CommandTable::upgradeDatabaseAction(), [&dm, parent](const Command &c) {
        TfrmUpdateDB screen(dm, parent);
        execScreen(screen, c);
    });

    // The customer list links below let the masterdata customer list open the customer statement
    // and the sales lines screens.
    registerSecurityScreens(registry, context);
    CustomerListLinks customerLinks;
    customerLinks.customerStatement = [&dm](const QString &customerCode, QWidget *listScreen) {
        // Parented to the list screen, so the statement opens over that list and not over the main
        // window.
        TForm1 statement(dm, customerCode, listScreen);
        statement.exec();
    };
    customerLinks.salesDetails = [&dm](const QString &code, const QString &name, QWidget *owner) {
        SalesLinesScreen::openFromCustomerList(dm, code, name, owner);
    };
    registerMasterdataScreens(registry, context, customerLinks);
    registerPurchasingScreens(registry, context);
    registerSalesScreens(registry, context);
    registerPosScreens(registry, context);
    registerMoneyScreens(registry, context);
    registerStatisticsScreens(registry, context);
}
