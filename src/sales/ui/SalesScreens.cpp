#include "sales/ui/SalesScreens.h"

#include "app/ScreenRegistry.h"
#include "sales/ui/SalesDocumentScreen.h"

void registerSalesScreens(ScreenRegistry &registry, TDM_frm &dm, QWidget *parent, ScreenExec exec)
{
    // The mode ("销售" or "维修") is set by the command before the opener runs.
    registry.add(QStringList{CommandTable::salesDocumentAction(), CommandTable::repairDocumentAction()},
                 [&dm, parent, exec](const Command &c) {
                     SalesDocumentScreen screen(dm, parent);
                     exec(screen, c);
                 });
}
