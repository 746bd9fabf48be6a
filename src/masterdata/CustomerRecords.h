#pragma once

#include "data/ListReport.h"
#include "masterdata/PartyRecords.h"

// The customer register (khinfo): the customer list "客户", the chooser
// "选择客户" and the dialogs "新增" and "修改".
//
// The walk-in customer "普通客户" is the default customer of every sales and
// return document: it is left out of the list, offered by the chooser, never
// deleted, never renamed, and no other customer may take its name.
class CustomerRecords : public PartyRecords
{
public:
    explicit CustomerRecords(TDM_frm &dm);

    static QString walkInName() { return QStringLiteral("普通客户"); }

    // The list: every customer but the walk-in one.
    QString listSql() const override;
    // The chooser: every customer, the walk-in one included (made first when
    // missing). Throws DbError.
    std::unique_ptr<QSqlQueryModel> openChooserList() const;
    // The same for the chooser screen: null after "发生错误: …" was shown.
    std::unique_ptr<QSqlQueryModel> openChooserListOrReport() const;
    static QString chooserSql();

    // "新增" opens: the walk-in customer is made when missing, then the code
    // of the new customer is shown.
    QString openNewEntry() const;

    // "保存" of "新增": checks, then the insert with a code drawn in the same
    // transaction; "新增成功！".
    PartySaveResult addCustomer(const PartyForm &form) const;
    // "保存" of "修改".
    PartySaveResult updateCustomer(const PartyForm &form) const;
    // "  删除  " on the list's current row (empty code: the list is empty).
    PartyDeleteResult deleteCustomer(const QString &code, const QString &name) const;

    // "打印": rm/kh_list.rmf titled "客户资料", the company in Memo4 and the
    // print date in Memo9.
    ReportRequest printRequest() const;

    static QString nameRequiredText() { return QStringLiteral("客户名称不能为空"); }
    static QString duplicateNameText() { return QStringLiteral("此客户已经输入，请检查！"); }
    static QString walkInProtectedText() { return QStringLiteral("系统自定义的“普通客户”不能删除。"); }
    static QString walkInRenameText() { return QStringLiteral("系统自定义的“普通客户”不能改名。"); }
    static QString walkInNameReservedText() { return QStringLiteral("“普通客户”是系统自定义的客户名称，不能使用。"); }
    static QString inUseText() { return QStringLiteral("此客户已经发生消费，不能删除！"); }
    static QString deleteCaption() { return QStringLiteral("询问：要删除此客户吗？"); }

private:
    bool hasSales(const QString &code) const;
};
