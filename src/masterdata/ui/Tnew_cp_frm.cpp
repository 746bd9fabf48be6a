#include "masterdata/ui/Tnew_cp_frm.h"

Tnew_cp_frm::Tnew_cp_frm(TDM_frm &dm, Dialogs &dialogs, const QString &category, QWidget *parent)
    : GoodsDialog(dm, dialogs, GoodsEditor::Mode::New, category, parent)
{
    setWindowTitle(tr("新增产品资料"));
}
