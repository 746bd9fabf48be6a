/*
 * Builds the customer list on PartyListScreen, wiring its toolbar to CustomerRecords and its grid
 * menu to the optional screens in CustomerListLinks. Each link's menu entry is enabled only when
 * its function is set, and its slot checks the link again before calling it. Add and edit requery
 * on the saved row's code, while delete requeries plainly. Print and export pass the grid to the
 * shared grid helpers.
 */
#include "masterdata/ui/Tkehu_frm.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/CustomerDialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

// Shown on a link whose screen is not part of this build yet.
QString notAvailableHint()
{
    // Used only as the tooltip of menu entries left disabled because their link is empty.
    return QObject::tr("此功能暂未提供");
}

}

Tkehu_frm::Tkehu_frm(TDM_frm &dm, const CustomerListLinks &links, QWidget *parent)
    : PartyListScreen(tr("客户"), tr("客户资料管理"), parent)
    , m_customers(dm)
    , m_links(links)
{
    connect(addToolButton(tr("  新增  ")), &QPushButton::clicked, this, &Tkehu_frm::addCustomer);
    connect(addToolButton(tr("  修改  ")), &QPushButton::clicked, this, &Tkehu_frm::editCustomer);
    connect(addToolButton(tr("  删除  ")), &QPushButton::clicked, this, &Tkehu_frm::deleteCustomer);
    connect(addToolButton(tr("打印")), &QPushButton::clicked, this, &Tkehu_frm::printList);
    connect(addToolButton(tr("导出")), &QPushButton::clicked, this, &Tkehu_frm::exportList);
    connect(addToolButton(tr("退出")), &QPushButton::clicked, this, &QDialog::reject);
    finishToolBar();

    addFilterBarActions();
    // Separates the filter-bar actions from the two entries that lead to other screens.
    gridMenu()->addSeparator();
    m_salesDetails = gridMenu()->addAction(tr("查看销售明细"), this, &Tkehu_frm::showSalesDetails);
    m_statement = gridMenu()->addAction(tr("客户收支情况"), this, &Tkehu_frm::showCustomerStatement);
    // A std::function converts to true only when it holds a target, so an unset link leaves its
    // entry disabled.
    m_salesDetails->setEnabled(bool(m_links.salesDetails));
    m_statement->setEnabled(bool(m_links.customerStatement));
    for (QAction *a : {m_salesDetails, m_statement}) {
        if (!a->isEnabled())
            a->setToolTip(notAvailableHint());
    }

    // The count goes under 编号 and the 合计： label under 客户名称; 备注 is hidden.
    setGridColumns({GridColumn(QStringLiteral("编号")).count(),
                    GridColumn(QStringLiteral("客户名称")).footerLabel(tr("合计：")),
                    GridColumn(QStringLiteral("客户名称拼音间码")), GridColumn(QStringLiteral("联系电话")),
                    GridColumn(QStringLiteral("手机号码")), GridColumn(QStringLiteral("其他联系方式")),
                    GridColumn(QStringLiteral("备注")).hide()});
    setStatusText(tr("提示：按回车键执行全文检索。"));
    openMaximised();
    requery();
}

Tkehu_frm::~Tkehu_frm() = default;

void Tkehu_frm::rowActivated()
{
    editCustomer();
}

void Tkehu_frm::addCustomer()
{
    Tnew_kh_frm dialog(m_customers, this);
    if (dialog.exec() == QDialog::Accepted)
        requery(dialog.savedCode());
}

void Tkehu_frm::editCustomer()
{
    // When openEdit yields no row, nothing opens.
    const std::optional<PartyForm> row = m_customers.openEdit(currentCode());
    if (!row)
        return;
    Tedit_kh_frm dialog(m_customers, *row, this);
    // The dialog's result is ignored; the list is requeried on the edited code either way.
    dialog.exec();
    requery(row->code);
}

void Tkehu_frm::deleteCustomer()
{
    m_customers.deleteCustomer(currentCode(), currentName());
    requery();
}

void Tkehu_frm::printList()
{
    // The print request comes from CustomerRecords, and the rows printed are those of the grid as
    // shown.
    printGrid(m_customers.dm(), *grid(), m_customers.printRequest(), this);
}

void Tkehu_frm::exportList()
{
    // Exports the grid through the dialogs of the customers' TDM_frm, titled 客户资料.
    exportGrid(m_customers.dm().dialogs(), *grid(), tr("客户资料"));
}

void Tkehu_frm::showSalesDetails()
{
    // These slots are public, so the empty-link check is repeated here and not left to the
    // disabled menu entry. requireRow must accept the current code, so an empty grid does nothing.
    if (!m_links.salesDetails || !m_customers.requireRow(currentCode()))
        return;
    m_links.salesDetails(currentCode(), currentName(), this);
}

void Tkehu_frm::showCustomerStatement()
{
    if (!m_links.customerStatement || !m_customers.requireRow(currentCode()))
        return;
    m_links.customerStatement(currentCode(), this);
}
