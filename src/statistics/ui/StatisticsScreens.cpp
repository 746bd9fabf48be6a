/*
 * Registers the statistics screens' commands with the screen registry. When run, each handler
 * builds its screen on the stack and hands it, with the command, to execScreen. The handlers hold
 * the TDM_frm by reference and the parent pointer by value, so both must outlive the registry's
 * handlers.
 */
#include "statistics/ui/StatisticsScreens.h"

#include "commands/ScreenRegistry.h"
#include "statistics/ui/BusinessSummaryScreen.h"
#include "statistics/ui/GrossProfitScreen.h"
#include "statistics/ui/SalesLinesScreen.h"
#include "statistics/ui/SalesSummaryScreen.h"
#include "widgets/ScreenParts.h"

namespace {

QString action(const char *name)
{
    // Action names are converted as Latin-1.
    return QString::fromLatin1(name);
}

}

void registerStatisticsScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    QWidget *parent = context.parent;
    // Binds one or more action names to one summary kind; staffSummary and staffStatistics, for
    // instance, both open the staff summary.
    auto summary = [&registry, &dm, parent](const QStringList &actions, SalesSummaryKind kind) {
        registry.add(actions, [&dm, parent, kind](const Command &c) {
            SalesSummaryScreen screen(dm, kind, parent);
            execScreen(screen, c);
        });
    };
    summary({action(Actions::customerSalesSummary)}, SalesSummaryKind::Customers);
    summary({action(Actions::staffSummary), action(Actions::staffStatistics)}, SalesSummaryKind::Staff);
    summary({action(Actions::goodsSalesSummary)}, SalesSummaryKind::Goods);
    summary({action(Actions::goodsActualSales), action(Actions::goodsActualSalesStatistics)},
            SalesSummaryKind::GoodsActual);
    summary({action(Actions::customerReturnSummary)}, SalesSummaryKind::CustomerReturns);

    // One action name per list kind; each opens a list screen with its own range bar.
    auto lines = [&registry, &dm, parent](const char *name, SalesLineKind kind) {
        registry.add(action(name), [&dm, parent, kind](const Command &c) {
            SalesLinesScreen screen(dm, kind, parent);
            execScreen(screen, c);
        });
    };
    lines(Actions::customerSalesLines, SalesLineKind::AllSales);
    lines(Actions::customerReturnLines, SalesLineKind::AllReturns);

    registry.add(action(Actions::businessSummary), [&dm, parent](const Command &c) {
        BusinessSummaryScreen screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(action(Actions::grossProfit), [&dm, parent](const Command &c) {
        GrossProfitScreen screen(dm, parent);
        execScreen(screen, c);
    });
}
