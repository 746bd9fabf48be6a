/*
 * Opens the goods editor in Edit mode for the goods with the given code.
 */
#include "masterdata/ui/Tedit_cp_frm.h"

Tedit_cp_frm::Tedit_cp_frm(TDM_frm &dm, const QString &code, QWidget *parent)
    : GoodsDialog(dm, GoodsEditor::Mode::Edit, code, parent)
{
    setWindowTitle(tr("修改产品资料"));
}
