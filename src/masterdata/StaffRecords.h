#pragma once

#include "data/ListReport.h"
#include "masterdata/PartyRecords.h"

// The staff register (zyinfo): the staff list "职员" (also the staff picker
// "选择职员" of the document and money screens) and the dialogs
// "新增职员资料" and "修改".
//
// A staff member is also the person behind a login: `users`.bianhao holds his
// code and his grants in `UserPromis` are keyed by his `zyinfo`.ID (never
// reused), so deleting him removes both in the same transaction.
class StaffRecords : public PartyRecords
{
public:
    explicit StaffRecords(TDM_frm &dm);

    static QStringList sexes() { return {QStringLiteral("男"), QStringLiteral("女")}; }

    PartySaveResult addStaff(const PartyForm &form) const;
    PartySaveResult updateStaff(const PartyForm &form) const;
    // "  删除  " on the list's current row (empty code: the list is empty).
    PartyDeleteResult deleteStaff(const QString &code, const QString &name) const;

    // "打印": rm/zy_list.rmf titled "职员资料", the company in Memo16 and the
    // print date in Memo17.
    ReportRequest printRequest() const;

    static QString nameRequiredText() { return QStringLiteral("职员姓名不能为空"); }
    static QString duplicateNameText() { return QStringLiteral("此职员已经输入，请检查！"); }
    static QString inUseText() { return QStringLiteral("此职员已经经办过客户的消费业务，不能删除！"); }
    static QString deleteCaption() { return QStringLiteral("询问：要删除此职员吗？"); }

private:
    bool hasHandledSales(const QString &code) const;
};
