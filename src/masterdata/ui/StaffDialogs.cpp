/*
 * Binds the shared party entry dialog to the staff register. Both dialogs use the staff labels,
 * which include sex and ID number, and save through a callback that calls addStaff or updateStaff.
 */
#include "masterdata/ui/StaffDialogs.h"

#include "masterdata/StaffRecords.h"

#include <QLineEdit>

namespace {

PartyEntryDialog::Labels staffLabels()
{
    return {QObject::tr("姓名："), QObject::tr("姓名拼音间码："), QObject::tr("性别："), QObject::tr("身份证号码：")};
}

}

Tnew_zy_frm::Tnew_zy_frm(const StaffRecords &records, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::New, tr("新增职员资料"), tr("职员资料"), staffLabels(),
        [&records](const PartyForm &f) { return records.addStaff(f); }, parent)
{
    codeEdit()->setText(records.previewCode());
}

Tedit_zy_frm::Tedit_zy_frm(const StaffRecords &records, const PartyForm &row, QWidget *parent)
    : PartyEntryDialog(
        records, Mode::Edit, tr("修改"), tr("职员资料"), staffLabels(),
        [&records](const PartyForm &f) { return records.updateStaff(f); }, parent)
{
    setForm(row);
}
