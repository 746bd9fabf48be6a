/*
 * Runs the parts of program start that can fail and defines the start-up sweep. prepareStartup()
 * stops after a home-folder failure with exit code 2. A branding error gives exit code 34 and
 * leaves branding empty. openUserDatabaseAtStart() sweeps the freshly opened database before
 * taking the daily snapshot.
 */
#include "app/Startup.h"

#include "app/DatabaseBackup.h"
#include "app/HomeFolder.h"
#include "data/TDM_frm.h"
#include "purchasing/SupplierReturn.h"
#include "sales/SalesDocument.h"
#include "util/Dialogs.h"

StartupResult prepareStartup(const QString &home, const QString &shippedDefaults, Dialogs &dialogs)
{
    StartupResult result;
    QString error;
    if (!HomeFolder::prepare(home, shippedDefaults, &error)) {
        dialogs.error(error);
        result.exitCode = 2;
        return result;
    }
    try {
        result.branding = LoadBranding(home);
    } catch (const BrandingError &e) {
        dialogs.error(fatalBrandingMessage(e.text()));
        result.exitCode = 34;
    }
    return result;
}

StartupSweep startupSweep()
{
    return StartupSweep({
        {QStringLiteral("unsaved supplier-return reservations"), &SupplierReturn::removeAbandonedReservations},
        {QStringLiteral("abandoned sales documents"), &SalesDocument::removeAbandoned},
    });
}

bool openUserDatabaseAtStart(TDM_frm &dm)
{
    if (!dm.openUserDatabase())
        return false;
    startupSweep().run(dm);
    DatabaseBackup::takeDailySnapshot(dm);
    return true;
}
