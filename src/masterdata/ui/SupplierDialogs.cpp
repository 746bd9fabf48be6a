/*
 * Binds the shared party entry dialog to the supplier register. The empty sex label gives a dialog
 * without a sex field, and the save callbacks call addSupplier or updateSupplier; each lambda
 * holds the records by reference, so the records must outlive the dialog.
 */
#include "masterdata/ui/SupplierDialogs.h"

#include "masterdata/SupplierRecords.h"

#include <QLineEdit>

namespace {

PartyEntryDialog::Labels supplierLabels()
{
    return {QObject::tr("供货商名称："), QObject::tr("名称拼音间码："), QString(), QString()};
}

}

Tnew_ghs_frm::Tnew_ghs_frm(const SupplierRecords &records, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::New, tr("新增"), tr("供货商资料"), supplierLabels(),
        [&records](const PartyForm &f) { return records.addSupplier(f); }, parent)
{
    codeEdit()->setText(records.previewCode());
    // Only the new-supplier dialog sets this hint; the edit dialog sets no status text.
    setStatusText(tr("提示：如果不是个人客户而是企业客户，可以在“其他联系方式”项输入该企业的联系人。"));
}

Tedit_ghs_frm::Tedit_ghs_frm(const SupplierRecords &records, const PartyForm &row, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::Edit, tr("修改"), tr("供货商资料"), supplierLabels(),
        [&records](const PartyForm &f) { return records.updateSupplier(f); }, parent)
{
    setForm(row);
}
