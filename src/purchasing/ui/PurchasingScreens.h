#pragma once

#include "widgets/GoodsChooser.h"

class ScreenRegistry;
struct ScreenContext;
class TDM_frm;
class Dialogs;
class Tjinhuo_frm;
class Ttuihuo_frm;

// The goods catalogue as the chooser of the purchasing documents: stock-in
// refuses goods whose stock is not counted as a purchase, a return as a return.
GoodsChooser purchaseGoodsChooser(TDM_frm &dm, Dialogs &dialogs);
GoodsChooser supplierReturnGoodsChooser(TDM_frm &dm, Dialogs &dialogs);

// Documents ready to open from the main window or from the stock screen.
void connectGoodsChooser(Tjinhuo_frm &screen, TDM_frm &dm, Dialogs &dialogs);
void connectGoodsChooser(Ttuihuo_frm &screen, TDM_frm &dm, Dialogs &dialogs);

// Stock-in, returns to suppliers, stock, alarms, purchase lists and shelf life.
void registerPurchasingScreens(ScreenRegistry &registry, const ScreenContext &context);
