/*
 * Opens the goods editor in New mode for the given category.
 */
#include "masterdata/ui/Tnew_cp_frm.h"

Tnew_cp_frm::Tnew_cp_frm(TDM_frm &dm, const QString &category, QWidget *parent)
    : GoodsDialog(dm, GoodsEditor::Mode::New, category, parent)
{
    setWindowTitle(tr("新增产品资料"));
}
