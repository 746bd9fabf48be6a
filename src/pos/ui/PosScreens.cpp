/*
 * Registers the POS command: each run builds a new Tpos_frm with the parent's "company" property
 * as its seller line, and runs it only when start() succeeds.
 */
#include "pos/ui/PosScreens.h"

#include "commands/ScreenRegistry.h"
#include "pos/ui/Tpos_frm.h"
#include "widgets/ScreenParts.h"

void registerPosScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    registry.add(CommandTable::posAction(), [&dm, parent](const Command &c) {
        // The main window holds the branding's seller line.
        const QString company = parent ? parent->property("company").toString() : QString();
        Tpos_frm screen(dm, company, parent);
        if (screen.start())
            execScreen(screen, c);
    });
}
