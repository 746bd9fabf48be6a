/*
 * Registers the purchasing screens with the screen registry and gives the two document screens
 * their goods chooser. Each handler builds its screen on the stack with the shared data module and
 * parent, runs it for the command through execScreen, and returns once the dialog closes. The
 * choosers wrap Tchanpin_frm::chooseGoods, with GoodsPurpose deciding which goods it accepts, and
 * return only the chosen goods code.
 */
#include "purchasing/ui/PurchasingScreens.h"

#include "commands/ScreenRegistry.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "purchasing/ui/MovementLineListScreen.h"
#include "purchasing/ui/MovementSummaryScreen.h"
#include "purchasing/ui/StockAlarmScreen.h"
#include "purchasing/ui/TfrmGoodsOverDueRpt.h"
#include "purchasing/ui/Tjinhuo_shiji_frm.h"
#include "purchasing/ui/Tkucun_frm.h"
#include "widgets/ScreenParts.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"

static GoodsChooser chooserFor(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose)
{
    // dm and dialogs are captured by reference and purpose by value, so both objects must outlive
    // every chooser returned.
    return [&dm, &dialogs, purpose](QWidget *parent) -> std::optional<QString> {
        const std::optional<GoodsRecord> goods = Tchanpin_frm::chooseGoods(dm, dialogs, purpose, parent);
        // A cancelled choice gives nullopt, which the document screen sees as no goods chosen.
        if (!goods)
            return std::nullopt;
        return goods->code;
    };
}

GoodsChooser purchaseGoodsChooser(TDM_frm &dm, Dialogs &dialogs)
{
    return chooserFor(dm, dialogs, GoodsPurpose::Purchase);
}

GoodsChooser supplierReturnGoodsChooser(TDM_frm &dm, Dialogs &dialogs)
{
    return chooserFor(dm, dialogs, GoodsPurpose::SupplierReturn);
}

void connectGoodsChooser(Tjinhuo_frm &screen, TDM_frm &dm, Dialogs &dialogs)
{
    screen.setGoodsChooser(purchaseGoodsChooser(dm, dialogs));
}

void connectGoodsChooser(Ttuihuo_frm &screen, TDM_frm &dm, Dialogs &dialogs)
{
    screen.setGoodsChooser(supplierReturnGoodsChooser(dm, dialogs));
}

void registerPurchasingScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    // The handlers capture these references and the parent pointer, so the objects the context
    // refers to must outlive the registry's handlers.
    TDM_frm &dm = context.dm;
    Dialogs &dialogs = context.dialogs;
    QWidget *parent = context.parent;

    // Purchasing documents
    registry.add(Actions::stockIn, [&dm, &dialogs, parent](const Command &c) {
        Tjinhuo_frm screen(dm, dialogs, parent);
        // The chooser is set before execScreen, so it is in place when the screen is shown.
        connectGoodsChooser(screen, dm, dialogs);
        execScreen(screen, c);
    });
    registry.add(Actions::supplierReturn, [&dm, &dialogs, parent](const Command &c) {
        Ttuihuo_frm screen(dm, dialogs, parent);
        connectGoodsChooser(screen, dm, dialogs);
        execScreen(screen, c);
    });

    // Stock, stock alarms, purchase lists and shelf life
    registry.add(QStringList{Actions::stock, Actions::actualStock}, [&dm, parent](const Command &c) {
        Tkucun_frm screen(dm, c.hiddenButtons, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::upperStockAlarm, [&dm, parent](const Command &c) {
        Ttop_kucun_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::lowerStockAlarm, [&dm, parent](const Command &c) {
        Tbottom_kucun_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::stockInSummary, [&dm, parent](const Command &c) {
        Tjinhuo_all_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(Actions::supplierReturnSummary, [&dm, parent](const Command &c) {
        Ttuihuo_all_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringList{Actions::stockInList, Actions::stockInLines}, [&dm, parent](const Command &c) {
        Tjinhuo_m_all_frm screen(dm, parent);
        // The line lists hide the command's buttons after construction and before execScreen.
        ScreenParts::hideButtons(&screen, c.hiddenButtons);
        execScreen(screen, c);
    });
    registry.add(QStringList{Actions::supplierReturnList, Actions::supplierReturnLines},
                 [&dm, parent](const Command &c) {
                     Ttuihuo_m_all_frm screen(dm, parent);
                     ScreenParts::hideButtons(&screen, c.hiddenButtons);
                     execScreen(screen, c);
                 });
    // Both actions open the same screen.
    registry.add(QStringList{Actions::actualPurchases, Actions::actualPurchaseStatistics},
                 [&dm, parent](const Command &c) {
                     Tjinhuo_shiji_frm screen(dm, parent);
                     execScreen(screen, c);
                 });
    registry.add(Actions::shelfLife, [&dm, parent](const Command &c) {
        TfrmGoodsOverDueRpt screen(dm, parent);
        execScreen(screen, c);
    });
}
