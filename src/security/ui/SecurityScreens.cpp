/*
 * Registers the two password screens with the menu's screen registry; each command builds its
 * dialog on the stack with the shared data module and parent, and the dialog lives only for the
 * execScreen call.
 */
#include "security/ui/SecurityScreens.h"

#include "commands/ScreenRegistry.h"
#include "security/ui/Tpass_edit_frm.h"
#include "security/ui/Tpw_set_frm.h"
#include "widgets/ScreenParts.h"

void registerSecurityScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    // dm is captured by reference, so the data module must outlive these handlers.
    registry.add(CommandTable::assignPasswordsAction(), [&dm, parent](const Command &c) {
        Tpw_set_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(CommandTable::ownPasswordAction(), [&dm, parent](const Command &c) {
        Tpass_edit_frm screen(dm, parent);
        execScreen(screen, c);
    });
}
