#include "app/Startup.h"

#include "app/HomeFolder.h"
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
