#pragma once

#include "masterdata/ui/GoodsDialog.h"

// "修改产品资料": the goods with the given code, read afresh (blank for an
// empty code).
class Tedit_cp_frm : public GoodsDialog
{
    Q_OBJECT

public:
    Tedit_cp_frm(TDM_frm &dm, const QString &code, QWidget *parent = nullptr);
};
