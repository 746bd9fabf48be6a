/*
 * Defines the new-customer and edit-customer dialogs as PartyEntryDialog setups over
 * CustomerRecords. They share the customer labels and differ in their save callback (add or
 * update) and in how the fields are first filled: a fresh code or a given row.
 */
#include "masterdata/ui/CustomerDialogs.h"

#include "masterdata/CustomerRecords.h"

#include <QLineEdit>

namespace {

PartyEntryDialog::Labels customerLabels()
{
    // Empty sex and ID labels make PartyEntryDialog leave out those two rows.
    return {QObject::tr("客户名称："), QObject::tr("客户名称拼音间码："), QString(), QString()};
}

}

Tnew_kh_frm::Tnew_kh_frm(const CustomerRecords &records, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::New, tr("新增"), tr("客户资料"), customerLabels(),
        [&records](const PartyForm &f) { return records.addCustomer(f); }, parent)
{
    // The code shown comes from openNewEntry.
    codeEdit()->setText(records.openNewEntry());
    setStatusText(tr("提示：如果不是个人客户而是企业客户，可以在“其他联系方式”项输入该企业的联系人。"));
}

Tedit_kh_frm::Tedit_kh_frm(const CustomerRecords &records, const PartyForm &row, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::Edit, tr("修改"), tr("客户资料"), customerLabels(),
        [&records](const PartyForm &f) { return records.updateCustomer(f); }, parent)
{
    setForm(row);
}
