#include "masterdata/ui/MasterdataScreens.h"

#include "commands/ScreenRegistry.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tghs_frm.h"
#include "masterdata/ui/Tkehu_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "widgets/ScreenParts.h"

void registerMasterdataScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    Dialogs &dialogs = context.dialogs;
    QWidget *parent = context.parent;

    registry.add(Actions::customers, [&dm, parent](const Command &c) {
        // The sales details and the customer statement are linked here once
        // their screens exist; until then the list's menu shows them disabled.
        const CustomerListLinks links;
        Tkehu_frm screen(dm, links, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::staff, [&dm, parent](const Command &c) {
        Tzhiyuan_frm screen(dm, Tzhiyuan_frm::Mode::Manage, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::suppliers, [&dm, parent](const Command &c) {
        Tghs_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::goods, [&dm, &dialogs, parent](const Command &c) {
        Tchanpin_frm screen(dm, dialogs, parent);
        execScreen(screen, c);
    });
}
