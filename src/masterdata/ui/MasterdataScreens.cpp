/*
 * Registers the customer, staff, supplier and goods screens with the screen registry. Each handler
 * builds its screen on the stack when its command runs and passes it to execScreen, so a screen
 * exists only for the length of one command.
 */
#include "masterdata/ui/MasterdataScreens.h"

#include "commands/ScreenRegistry.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tghs_frm.h"
#include "masterdata/ui/Tkehu_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "widgets/ScreenParts.h"

void registerMasterdataScreens(ScreenRegistry &registry, const ScreenContext &context,
                               const CustomerListLinks &customerLinks)
{
    // The lambdas capture dm by reference, so the data module must outlive the registry.
    // customerLinks is captured by value and copied into the customer handler.
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;

    registry.add(Actions::customers, [&dm, parent, customerLinks](const Command &c) {
        // A link without its screen shows its menu entry disabled.
        Tkehu_frm screen(dm, customerLinks, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::staff, [&dm, parent](const Command &c) {
        // Staff is opened in Manage mode.
        Tzhiyuan_frm screen(dm, Tzhiyuan_frm::Mode::Manage, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::suppliers, [&dm, parent](const Command &c) {
        Tghs_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::goods, [&dm, parent](const Command &c) {
        Tchanpin_frm screen(dm, parent);
        execScreen(screen, c);
    });
}
