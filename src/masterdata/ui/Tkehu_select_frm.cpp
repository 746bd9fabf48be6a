/*
 * Turns PartyListScreen into a modal customer chooser that reads its rows through CustomerRecords'
 * chooser list. A choice is kept in m_chosen before the dialog accepts. chooseCustomer runs the
 * dialog and returns m_chosen only on Accepted, so 取消 or closing the window gives nullopt. 新增客户
 * requeries on the new code and puts focus in the grid, so Enter picks the new customer.
 */
#include "masterdata/ui/Tkehu_select_frm.h"

#include "data/GridFilterModel.h"
#include "masterdata/ui/CustomerDialogs.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>

Tkehu_select_frm::Tkehu_select_frm(TDM_frm &dm, QWidget *parent)
    : PartyListScreen(tr("选择客户"), tr("选择客户"), parent)
    , m_customers(dm)
{
    heading()->setAlignment(Qt::AlignCenter);
    connect(addToolButton(tr("选定")), &QPushButton::clicked, this, &Tkehu_select_frm::chooseCurrent);
    connect(addToolButton(tr("新增客户")), &QPushButton::clicked, this, &Tkehu_select_frm::addCustomer);
    connect(addToolButton(tr("取消")), &QPushButton::clicked, this, &QDialog::reject);
    finishToolBar();

    // Added before the separator and the filter actions, so 选定 is the first entry of the grid
    // menu.
    gridMenu()->addAction(tr("选定"), this, &Tkehu_select_frm::chooseCurrent);
    gridMenu()->addSeparator();
    addFilterBarActions();

    setGridColumns({GridColumn(QStringLiteral("编号")).count(),
                    GridColumn(QStringLiteral("客户名称")).footerLabel(tr("合计：")),
                    GridColumn(QStringLiteral("客户名称拼音间码")), GridColumn(QStringLiteral("联系电话")),
                    GridColumn(QStringLiteral("手机号码")), GridColumn(QStringLiteral("其他联系方式")),
                    GridColumn(QStringLiteral("备注")).hide()});
    // A cashier types the initials of the name as they say it.
    grid()->filterModel().setReadingFields({QStringLiteral("客户名称")});
    setStatusText(tr("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
    resize(820, 520);
    requery();
}

Tkehu_select_frm::~Tkehu_select_frm() = default;

std::optional<ChosenParty> Tkehu_select_frm::chooseCustomer(TDM_frm &dm, QWidget *parent)
{
    Tkehu_select_frm chooser(dm, parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    // In this file accept is called only by chooseCurrent, and that sets m_chosen first.
    return chooser.chosen();
}

std::unique_ptr<QSqlQueryModel> Tkehu_select_frm::openRows()
{
    // Overrides the base class's row source, so the chooser lists what CustomerRecords' chooser
    // query returns.
    return m_customers.openChooserListOrReport();
}

void Tkehu_select_frm::rowActivated()
{
    chooseCurrent();
}

void Tkehu_select_frm::chooseCurrent()
{
    // If requireRow refuses the current code, nothing is kept and the chooser stays open.
    if (!m_customers.requireRow(currentCode()))
        return;
    // Stored before accept so that chooseCustomer can read it once exec returns.
    m_chosen = ChosenParty{currentCode(), currentName()};
    accept();
}

void Tkehu_select_frm::addCustomer()
{
    Tnew_kh_frm dialog(m_customers, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    requery(dialog.savedCode());
    // The new customer is the current row: Enter chooses it.
    grid()->view()->setFocus();
}
