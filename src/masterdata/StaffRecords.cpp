/*
 * Describes the staff register over zyinfo and plugs its rules into the shared PartyRecords steps.
 * A new staff member is refused when any stored row already carries the name, while an edit is
 * saved without that check. Deletion is refused once a sales line in xf names the staff code;
 * otherwise his grants and his login rows are removed in the same transaction as his row.
 */
#include "masterdata/StaffRecords.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

namespace {

PartyTable staffTable()
{
    // Column order matters: the code comes first and nameColumn reads the second entry, so 姓名 must
    // stay there; sex and ID number have columns only in this register.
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

StaffRecords::StaffRecords(TDM_frm &dm) : PartyRecords(dm, staffTable()) {}

PartySaveResult StaffRecords::addStaff(const PartyForm &typed) const
{
    return saveNew(typed, nameRequiredText(), [this](const PartyForm &form) -> std::optional<PartyRefusal> {
        if (nameTaken(form.name))
            return PartyRefusal{duplicateNameText()};
        return std::nullopt;
    });
}

PartySaveResult StaffRecords::updateStaff(const PartyForm &typed) const
{
    return saveEdit(typed, nameRequiredText());
}

ReportRequest StaffRecords::printRequest() const
{
    return ReportRequest(QStringLiteral("zy_list.rmf"), QStringLiteral("职员资料"))
        .company(dm(), QStringLiteral("Memo16"))
        .printDate(dm(), QStringLiteral("Memo17"));
}

bool StaffRecords::hasHandledSales(const QString &code) const
{
    // True when xf holds at least one line with this staff code; limit 1 stops at the first match.
    return dm()
        .scalar(QStringLiteral("select 1 from xf where zhiyuanbianhao=:zybh limit 1"), {{QStringLiteral("zybh"), code}})
        .isValid();
}

PartyDeleteResult StaffRecords::deleteStaff(const QString &code, const QString &name) const
{
    return deleteChecked(
        code, name, deleteCaption(), inUseText(), [this](const QString &c) { return hasHandledSales(c); },
        [this](const QString &c) {
            // One map binds the same code into both deletions.
            const QVariantMap bh{{QStringLiteral("bh"), c}};
            // Grants first: they are found through the staff row's ID.
            dm().ExecuteSQL(
                QStringLiteral("delete from UserPromis where UserID in (select ID from zyinfo where [编号]=:bh)"), bh);
            // The administrator's row is never a staff member's login.
            dm().ExecuteSQL(QStringLiteral("delete from users where bianhao=:bh and coalesce(mingc,'')<>'系统管理员'"),
                            bh);
        });
}
