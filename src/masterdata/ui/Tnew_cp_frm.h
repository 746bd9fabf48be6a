#pragma once

#include "masterdata/ui/GoodsDialog.h"

// "新增产品资料": a new goods in the category chosen in the goods list.
class Tnew_cp_frm : public GoodsDialog
{
    Q_OBJECT

public:
    Tnew_cp_frm(TDM_frm &dm, const QString &category, QWidget *parent = nullptr);
};
