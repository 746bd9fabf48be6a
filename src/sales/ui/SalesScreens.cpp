#include "sales/ui/SalesScreens.h"

#include "commands/ScreenRegistry.h"
#include "sales/ui/SalesDocumentScreen.h"
#include "widgets/ScreenParts.h"

void registerSalesScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    // The command sets the mode ("销售" or "维修") before the opener runs.
    registry.add(QStringList{QString::fromLatin1(Actions::salesDocument), QString::fromLatin1(Actions::repairDocument)},
                 [&dm, parent](const Command &c) {
                     SalesDocumentScreen screen(dm, parent);
                     execScreen(screen, c);
                 });
}
