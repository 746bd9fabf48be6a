#include "masterdata/StaffRecords.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

namespace {

PartyTable staffTable()
{
    return {QStringLiteral("zyinfo"),
            QStringLiteral("ZY"),
            {{QStringLiteral("编号"), &PartyForm::code},
             {QStringLiteral("姓名"), &PartyForm::name},
             {QStringLiteral("姓名拼音间码"), &PartyForm::pinyin},
             {QStringLiteral("性别"), &PartyForm::sex},
             {QStringLiteral("身份证号码"), &PartyForm::idNumber},
             {QStringLiteral("联系电话"), &PartyForm::phone},
             {QStringLiteral("手机号码"), &PartyForm::mobile},
             {QStringLiteral("其他联系方式"), &PartyForm::otherContact},
             {QStringLiteral("备注"), &PartyForm::remark}}};
}

}

StaffRecords::StaffRecords(TDM_frm &dm)
    : PartyRecords(dm, staffTable())
{
}

PartySaveResult StaffRecords::addStaff(const PartyForm &typed) const
{
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText());
    PartySaveResult result;
    try {
        Transaction tx(dm());
        if (nameTaken(form.name))
            return refuse(duplicateNameText());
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

PartySaveResult StaffRecords::updateStaff(const PartyForm &typed) const
{
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText());
    try {
        Transaction tx(dm());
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

ReportRequest StaffRecords::printRequest() const
{
    return ReportRequest(QStringLiteral("zy_list.rmf"), QStringLiteral("职员资料"))
        .company(dm(), QStringLiteral("Memo16"))
        .printDate(dm(), QStringLiteral("Memo17"));
}

bool StaffRecords::hasHandledSales(const QString &code) const
{
    return dm().scalar(QStringLiteral("select 1 from xf where zhiyuanbianhao=:zybh limit 1"),
                       {{QStringLiteral("zybh"), code}})
        .isValid();
}

PartyDeleteResult StaffRecords::deleteStaff(const QString &code, const QString &name) const
{
    if (code.isEmpty()) {
        dm().dialogs().warning(nothingToDeleteText());
        return PartyDeleteResult::NothingToDelete;
    }
    try {
        if (hasHandledSales(code)) {
            dm().dialogs().warning(inUseText());
            return PartyDeleteResult::InUse;
        }
        if (!confirmDeletion(code, name, deleteCaption()))
            return PartyDeleteResult::Declined;
        Transaction tx(dm());
        if (hasHandledSales(code)) {
            dm().dialogs().warning(inUseText());
            return PartyDeleteResult::InUse;
        }
        const QVariantMap bh{{QStringLiteral("bh"), code}};
        // Grants first: they are found through the staff row's ID.
        dm().ExecuteSQL(QStringLiteral("delete from UserPromis where UserID in (select ID from zyinfo where [编号]=:bh)"), bh);
        // The administrator's row is never a staff member's login.
        dm().ExecuteSQL(QStringLiteral("delete from users where bianhao=:bh and coalesce(mingc,'')<>'系统管理员'"), bh);
        deleteRow(code);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return PartyDeleteResult::Failed;
    }
    dm().dialogs().information(deleteSucceededText());
    return PartyDeleteResult::Deleted;
}
