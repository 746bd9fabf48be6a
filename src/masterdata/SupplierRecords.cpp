/*
 * Describes the supplier register over ghsinfo, with codes drawn under the GHS prefix. No column
 * holds sex or ID number, so those form fields are not written here. Names are checked only on
 * edit, and deletion removes nothing beside the supplier row.
 */
#include "masterdata/SupplierRecords.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

namespace {

PartyTable supplierTable()
{
    return {QStringLiteral("ghsinfo"),
            QStringLiteral("GHS"),
            {{QStringLiteral("编号"), &PartyForm::code},
             {QStringLiteral("供货商名称"), &PartyForm::name},
             {QStringLiteral("名称拼音间码"), &PartyForm::pinyin},
             {QStringLiteral("联系电话"), &PartyForm::phone},
             {QStringLiteral("手机号码"), &PartyForm::mobile},
             {QStringLiteral("其他联系方式"), &PartyForm::otherContact},
             {QStringLiteral("备注"), &PartyForm::remark}}};
}

}

SupplierRecords::SupplierRecords(TDM_frm &dm) : PartyRecords(dm, supplierTable()) {}

PartySaveResult SupplierRecords::addSupplier(const PartyForm &typed) const
{
    // Two suppliers may share a name when they are entered.
    return saveNew(typed, nameRequiredText());
}

PartySaveResult SupplierRecords::updateSupplier(const PartyForm &typed) const
{
    // The supplier's own code is excluded, so an edit that keeps its name passes, while taking
    // another supplier's name, letter case ignored, is refused.
    return saveEdit(typed, nameRequiredText(), [this](const PartyForm &form) -> std::optional<PartyRefusal> {
        if (nameTaken(form.name, form.code))
            return PartyRefusal{duplicateNameText()};
        return std::nullopt;
    });
}

bool SupplierRecords::hasBusiness(const QString &code) const
{
    // Both placeholders carry the same code; the limit ends the whole union, so the first matching
    // sales or InOut line answers.
    return dm()
        .scalar(QStringLiteral("select 1 from xf where ghsbianhao=:ghsbh"
                               " union all select 1 from InOut where ghsbh=:inoutghsbh limit 1"),
                {{QStringLiteral("ghsbh"), code}, {QStringLiteral("inoutghsbh"), code}})
        .isValid();
}

PartyDeleteResult SupplierRecords::deleteSupplier(const QString &code, const QString &name) const
{
    return deleteChecked(code, name, deleteCaption(), inUseText(), [this](const QString &c) { return hasBusiness(c); });
}
