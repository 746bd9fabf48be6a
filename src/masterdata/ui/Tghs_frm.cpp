/*
 * Builds the supplier list on PartyListScreen and routes its toolbar buttons and row activation to
 * SupplierRecords. Adding and editing run a modal dialog and then requery with the code of the
 * saved or edited row, so that row becomes current again. Deleting requeries without a code.
 */
#include "masterdata/ui/Tghs_frm.h"

#include "masterdata/ui/SupplierDialogs.h"
#include "widgets/DataGrid.h"

#include <QPushButton>

Tghs_frm::Tghs_frm(TDM_frm &dm, QWidget *parent)
    : PartyListScreen(tr("供货商"), tr("供货商资料管理"), parent)
    , m_suppliers(dm)
{
    connect(addToolButton(tr("  新增  ")), &QPushButton::clicked, this, &Tghs_frm::addSupplier);
    QPushButton *edit = addToolButton(tr("  修改  "));
    edit->setToolTip(tr("点击鼠标右键操作其他"));
    connect(edit, &QPushButton::clicked, this, &Tghs_frm::editSupplier);
    connect(addToolButton(tr("  删除  ")), &QPushButton::clicked, this, &Tghs_frm::deleteSupplier);
    connect(addToolButton(tr("退出")), &QPushButton::clicked, this, &QDialog::reject);
    finishToolBar();
    addFilterBarActions();

    // The count goes under 编号 and the 合计： label under the name column; here 备注 stays visible.
    setGridColumns({GridColumn(QStringLiteral("编号")).count(),
                    GridColumn(QStringLiteral("供货商名称")).footerLabel(tr("合计：")),
                    GridColumn(QStringLiteral("名称拼音间码")), GridColumn(QStringLiteral("联系电话")),
                    GridColumn(QStringLiteral("手机号码")), GridColumn(QStringLiteral("其他联系方式")),
                    GridColumn(QStringLiteral("备注"))});
    setStatusText(tr("提示：按回车键执行全文检索。"));
    openMaximised();
    requery();
}

Tghs_frm::~Tghs_frm() = default;

void Tghs_frm::rowActivated()
{
    editSupplier();
}

void Tghs_frm::addSupplier()
{
    Tnew_ghs_frm dialog(m_suppliers, this);
    if (dialog.exec() == QDialog::Accepted)
        requery(dialog.savedCode());
}

void Tghs_frm::editSupplier()
{
    // When openEdit yields no row, nothing opens and the list is left as it is.
    const std::optional<PartyForm> row = m_suppliers.openEdit(currentCode());
    if (!row)
        return;
    Tedit_ghs_frm dialog(m_suppliers, *row, this);
    // The dialog's result is ignored: the list is requeried on the edited code whether the user
    // saved or cancelled.
    dialog.exec();
    requery(row->code);
}

void Tghs_frm::deleteSupplier()
{
    // The outcome of deleteSupplier is not checked; the list is requeried in every case.
    m_suppliers.deleteSupplier(currentCode(), currentName());
    requery();
}
