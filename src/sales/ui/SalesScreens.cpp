/*
 * Registers an opener with the screen registry for each sales, repair, return and actual-sales
 * action. Several action names share one opener, and the command then tells the screen which mode
 * it runs in. Each opener builds its screen on the stack and runs it through execScreen, so every
 * invocation gets a fresh screen that lives only while it is shown.
 */
#include "sales/ui/SalesScreens.h"

#include "commands/ScreenRegistry.h"
#include "sales/ui/ActualSalesScreen.h"
#include "sales/ui/CustomerReturnListScreen.h"
#include "sales/ui/CustomerReturnScreen.h"
#include "sales/ui/SalesDocumentScreen.h"
#include "sales/ui/Txfgl_frm.h"
#include "widgets/ScreenParts.h"

void registerSalesScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    // The openers keep a reference to the data module, so it must outlive the registry. The parent
    // pointer is copied by value.
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    // The command sets the mode ("销售" or "维修") before the opener runs.
    registry.add(QStringList{QString::fromLatin1(Actions::salesDocument), QString::fromLatin1(Actions::repairDocument)},
                 [&dm, parent](const Command &c) {
                     // A new screen is built for each command, so no document state carries over
                     // from one document to the next.
                     SalesDocumentScreen screen(dm, parent);
                     execScreen(screen, c);
                 });
    registry.add(QStringList{QString::fromLatin1(Actions::salesList), QString::fromLatin1(Actions::repairList)},
                 [&dm, parent](const Command &c) {
                     Txfgl_frm screen(dm, parent);
                     execScreen(screen, c);
                 });
    registry.add(Actions::customerReturn, [&dm, parent](const Command &c) {
        CustomerReturnScreen screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::customerReturnList, [&dm, parent](const Command &c) {
        CustomerReturnListScreen screen(dm, parent);
        execScreen(screen, c);
    });
    // Three action names share the actual-sales screen; the command passed to execScreen
    // distinguishes them.
    registry.add(QStringList{QString::fromLatin1(Actions::actualSales),
                             QString::fromLatin1(Actions::customerActualSales),
                             QString::fromLatin1(Actions::actualSalesStatistics)},
                 [&dm, parent](const Command &c) {
                     ActualSalesScreen screen(dm, parent);
                     execScreen(screen, c);
                 });
}
