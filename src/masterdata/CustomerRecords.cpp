/*
 * Gives PartyRecords the khinfo table and adds the rules of the walk-in customer "普通客户" on top of
 * it. The list query filters that row out. The chooser and the "新增" dialog first call
 * EnsureDefaultCustomer so the row exists. Edits may neither rename it nor give its name to
 * another customer. Deletion refuses it before handing over to deleteChecked, with a sales lookup
 * in xf as the in-use test.
 */
#include "masterdata/CustomerRecords.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

#include <QSqlQueryModel>

namespace {

// Pairs each khinfo column with a PartyForm member, under the table name and "KH" that
// PartyRecords is built with.
PartyTable customerTable()
{
    return {QStringLiteral("khinfo"),
            QStringLiteral("KH"),
            {{QStringLiteral("编号"), &PartyForm::code},
             {QStringLiteral("客户名称"), &PartyForm::name},
             {QStringLiteral("客户名称拼音间码"), &PartyForm::pinyin},
             {QStringLiteral("联系电话"), &PartyForm::phone},
             {QStringLiteral("手机号码"), &PartyForm::mobile},
             {QStringLiteral("其他联系方式"), &PartyForm::otherContact},
             {QStringLiteral("备注"), &PartyForm::remark}}};
}

}

CustomerRecords::CustomerRecords(TDM_frm &dm) : PartyRecords(dm, customerTable()) {}

// The clause is appended as a bare " where", so this relies on the base query having no where
// clause of its own.
QString CustomerRecords::listSql() const
{
    // The walk-in name is a constant of the program, not user text.
    return PartyRecords::listSql() + QStringLiteral(" where [客户名称]<>'普通客户'");
}

// The same columns with no filter, so the walk-in row appears here, unlike in listSql.
QString CustomerRecords::chooserSql()
{
    return QStringLiteral("select 编号,客户名称,客户名称拼音间码,联系电话,手机号码,其他联系方式,备注 from khinfo");
}

std::unique_ptr<QSqlQueryModel> CustomerRecords::openChooserList() const
{
    // Runs before the query so that the walk-in row is part of the result; a DbError from either
    // call reaches the caller.
    dm().EnsureDefaultCustomer();
    return dm().OpenDataSet(chooserSql());
}

QString CustomerRecords::openNewEntry() const
{
    // Unlike openChooserList, a failure here is shown and an empty string comes back instead of a
    // code.
    try {
        dm().EnsureDefaultCustomer();
    } catch (const DbError &e) {
        showError(e.message());
        return QString();
    }
    return previewCode();
}

PartySaveResult CustomerRecords::addCustomer(const PartyForm &typed) const
{
    // The walk-in customer always exists, so its name is refused here too.
    return saveNew(typed, nameRequiredText(), [this](const PartyForm &form) -> std::optional<PartyRefusal> {
        // Runs as the extra check of saveNew: a refusal stops the save, nullopt lets it go on.
        if (nameTaken(form.name))
            return PartyRefusal{duplicateNameText()};
        return std::nullopt;
    });
}

PartySaveResult CustomerRecords::updateCustomer(const PartyForm &typed) const
{
    return saveEdit(typed, nameRequiredText(), [this](const PartyForm &form) -> std::optional<PartyRefusal> {
        // The stored row decides, not the typed form, so a row deleted elsewhere is refused with
        // rowGoneText.
        const std::optional<PartyForm> stored = load(form.code);
        if (!stored)
            return PartyRefusal{rowGoneText(), PartyField::None};
        const bool isWalkIn = stored->name.compare(walkInName(), Qt::CaseInsensitive) == 0;
        const bool toWalkIn = form.name.compare(walkInName(), Qt::CaseInsensitive) == 0;
        // Only a change across the walk-in name is refused: walk-in to walk-in and other to other
        // both pass.
        if (isWalkIn && !toWalkIn)
            return PartyRefusal{walkInRenameText()};
        if (!isWalkIn && toWalkIn)
            return PartyRefusal{walkInNameReservedText()};
        return std::nullopt;
    });
}

ReportRequest CustomerRecords::printRequest() const
{
    return ReportRequest(QStringLiteral("kh_list.rmf"), QStringLiteral("客户资料"))
        .company(dm(), QStringLiteral("Memo4"))
        .printDate(dm(), QStringLiteral("Memo9"));
}

bool CustomerRecords::hasSales(const QString &code) const
{
    // scalar gives a valid value only when some xf line names this customer; "limit 1" stops at
    // the first one.
    return dm()
        .scalar(QStringLiteral("select 1 from xf where kehubianhao=:khbh limit 1"), {{QStringLiteral("khbh"), code}})
        .isValid();
}

PartyDeleteResult CustomerRecords::deleteCustomer(const QString &code, const QString &name) const
{
    // An empty code (an empty list) skips the walk-in test and goes straight to deleteChecked.
    if (!code.isEmpty()) {
        try {
            const std::optional<PartyForm> stored = load(code);
            // When the row is already gone, the name shown in the list is used. Both names are
            // tested, so either one being the walk-in name blocks the deletion.
            const QString storedName = stored ? stored->name : name;
            if (storedName.compare(walkInName(), Qt::CaseInsensitive) == 0
                || name.compare(walkInName(), Qt::CaseInsensitive) == 0) {
                dm().dialogs().warning(walkInProtectedText());
                return PartyDeleteResult::Protected;
            }
        } catch (const DbError &e) {
            showError(e.message());
            return PartyDeleteResult::Failed;
        }
    }
    return deleteChecked(code, name, deleteCaption(), inUseText(), [this](const QString &c) { return hasSales(c); });
}
