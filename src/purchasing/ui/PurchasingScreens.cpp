#include "purchasing/ui/PurchasingScreens.h"

#include "masterdata/ui/Tchanpin_frm.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"

static GoodsChooser chooserFor(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose)
{
    return [&dm, &dialogs, purpose](QWidget *parent) -> std::optional<QString> {
        const std::optional<GoodsRecord> goods = Tchanpin_frm::chooseGoods(dm, dialogs, purpose, parent);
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
