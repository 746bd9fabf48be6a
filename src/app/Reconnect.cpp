/*
 * Points the data module at another file and sweeps it, or closes the module and reports the
 * DbError message.
 */
#include "app/Reconnect.h"

#include "app/Startup.h"
#include "data/DbError.h"
#include "data/TDM_frm.h"

bool reconnectDatabase(TDM_frm &dm, const QString &path, QString *error)
{
    try {
        dm.connectTo(path);
        startupSweep().run(dm);
        return true;
    } catch (const DbError &e) {
        dm.close();
        if (error)
            *error = e.message();
        return false;
    }
}
