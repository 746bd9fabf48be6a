#pragma once

#include "masterdata/PartyRecords.h"

// The supplier register (ghsinfo): the list `Tghs_frm` and the dialogs
// `Tnew_ghs_frm` and `Tedit_ghs_frm`.
//
// A new supplier may repeat an existing name; an edited one may not take the
// name of another supplier. A supplier is "in use" when a sales line
// (xf.ghsbianhao) or a purchase or return line (InOut.ghsbh) names it.
class SupplierRecords : public PartyRecords
{
public:
    explicit SupplierRecords(TDM_frm &dm);

    PartySaveResult addSupplier(const PartyForm &form) const;
    PartySaveResult updateSupplier(const PartyForm &form) const;
    PartyDeleteResult deleteSupplier(const QString &code, const QString &name) const;

    static QString nameRequiredText() { return QStringLiteral("供货商名称不能为空"); }
    static QString duplicateNameText() { return QStringLiteral("此供货商已经输入，请检查！"); }
    static QString inUseText() { return QStringLiteral("此供货商已经发生消费，不能删除！"); }
    static QString deleteCaption() { return QStringLiteral("询问：要删除此供货商吗？"); }

private:
    bool hasBusiness(const QString &code) const;
};
