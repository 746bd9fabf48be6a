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

SupplierRecords::SupplierRecords(TDM_frm &dm)
    : PartyRecords(dm, supplierTable())
{
}

PartySaveResult SupplierRecords::addSupplier(const PartyForm &typed) const
{
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText());
    PartySaveResult result;
    try {
        Transaction tx(dm());
        result.code = insertRow(form);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return {};
    }
    result.saved = true;
    dm().dialogs().information(addedText());
    return result;
}

PartySaveResult SupplierRecords::updateSupplier(const PartyForm &typed) const
{
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText());
    try {
        Transaction tx(dm());
        if (nameTaken(form.name, form.code))
            return refuse(duplicateNameText());
        if (updateRow(form) == 0)
            return refuse(rowGoneText(), PartyField::None);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return {};
    }
    dm().dialogs().information(changedText());
    PartySaveResult result;
    result.saved = true;
    result.code = form.code;
    return result;
}

bool SupplierRecords::hasBusiness(const QString &code) const
{
    return dm().scalar(QStringLiteral("select 1 from xf where ghsbianhao=:ghsbh"
                                      " union all select 1 from InOut where ghsbh=:inoutghsbh limit 1"),
                       {{QStringLiteral("ghsbh"), code}, {QStringLiteral("inoutghsbh"), code}})
        .isValid();
}

PartyDeleteResult SupplierRecords::deleteSupplier(const QString &code, const QString &name) const
{
    if (code.isEmpty()) {
        dm().dialogs().warning(nothingToDeleteText());
        return PartyDeleteResult::NothingToDelete;
    }
    try {
        if (hasBusiness(code)) {
            dm().dialogs().warning(inUseText());
            return PartyDeleteResult::InUse;
        }
        if (!confirmDeletion(code, name, deleteCaption()))
            return PartyDeleteResult::Declined;
        Transaction tx(dm());
        if (hasBusiness(code)) {
            dm().dialogs().warning(inUseText());
            return PartyDeleteResult::InUse;
        }
        deleteRow(code);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return PartyDeleteResult::Failed;
    }
    dm().dialogs().information(deleteSucceededText());
    return PartyDeleteResult::Deleted;
}
