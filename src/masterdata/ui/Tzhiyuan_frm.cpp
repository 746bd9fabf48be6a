/*
 * Shows staff in one of two modes. Manage is a maximised list with add, edit, delete, print and
 * export. Pick is a centred chooser with a hidden toolbar, which keeps the choice in m_chosen
 * before accepting. Both modes build the same columns and requery at the end of the constructor.
 * chooseStaff runs a Pick dialog and returns the choice only when it is accepted.
 */
#include "masterdata/ui/Tzhiyuan_frm.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/StaffDialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// The heading text depends on the mode: 职员资料管理 when managing, 选择职员 when picking.
Tzhiyuan_frm::Tzhiyuan_frm(TDM_frm &dm, Mode mode, QWidget *parent)
    : PartyListScreen(tr("职员"), mode == Mode::Manage ? tr("职员资料管理") : tr("选择职员"), parent)
    , m_staff(dm)
    , m_mode(mode)
{
    // The buttons are created in both modes; Pick mode hides the toolbar afterwards.
    connect(addToolButton(tr("  新增  ")), &QPushButton::clicked, this, &Tzhiyuan_frm::addStaff);
    connect(addToolButton(tr("  修改  ")), &QPushButton::clicked, this, &Tzhiyuan_frm::editStaff);
    connect(addToolButton(tr("  删除  ")), &QPushButton::clicked, this, &Tzhiyuan_frm::deleteStaff);
    connect(addToolButton(tr("打印")), &QPushButton::clicked, this, &Tzhiyuan_frm::printList);
    connect(addToolButton(tr("导出")), &QPushButton::clicked, this, &Tzhiyuan_frm::exportList);
    connect(addToolButton(tr("退出")), &QPushButton::clicked, this, &QDialog::reject);
    finishToolBar();

    // Unlike the other lists, the count goes under 姓名 and the 合计： label under the 拼音 column.
    setGridColumns({GridColumn(QStringLiteral("编号")), GridColumn(QStringLiteral("姓名")).count(),
                    GridColumn(QStringLiteral("姓名拼音间码")).footerLabel(tr("合计：")),
                    GridColumn(QStringLiteral("性别")), GridColumn(QStringLiteral("身份证号码")),
                    GridColumn(QStringLiteral("联系电话")), GridColumn(QStringLiteral("手机号码")),
                    GridColumn(QStringLiteral("其他联系方式")), GridColumn(QStringLiteral("备注")).hide()});

    if (mode == Mode::Manage) {
        setStatusText(tr("提示：按回车键执行全文检索。"));
        openMaximised();
    } else {
        heading()->setAlignment(Qt::AlignCenter);
        // With the toolbar hidden, a Pick dialog is chosen from only by double-click or the 选定
        // menu entry.
        toolBar()->hide();
        // The filter-bar actions and 选定 are added to the grid menu only in Pick mode.
        addFilterBarActions();
        gridMenu()->addSeparator();
        gridMenu()->addAction(tr("选定"), this, &Tzhiyuan_frm::chooseCurrent);
        setStatusText(tr("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
        resize(860, 520);
    }
    requery();
}

Tzhiyuan_frm::~Tzhiyuan_frm() = default;

std::optional<ChosenParty> Tzhiyuan_frm::chooseStaff(TDM_frm &dm, QWidget *parent)
{
    Tzhiyuan_frm picker(dm, Mode::Pick, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}

void Tzhiyuan_frm::rowActivated()
{
    // Activating a row chooses it in Pick mode and opens the edit dialog in Manage mode.
    if (m_mode == Mode::Pick)
        chooseCurrent();
    else
        editStaff();
}

void Tzhiyuan_frm::chooseCurrent()
{
    // If requireRow refuses the current code, nothing is kept and the picker stays open.
    if (!m_staff.requireRow(currentCode()))
        return;
    // Stored before accept so that chooseStaff can read it after exec returns Accepted.
    m_chosen = ChosenParty{currentCode(), currentName()};
    accept();
}

void Tzhiyuan_frm::addStaff()
{
    Tnew_zy_frm dialog(m_staff, this);
    if (dialog.exec() == QDialog::Accepted)
        requery(dialog.savedCode());
}

void Tzhiyuan_frm::editStaff()
{
    // When openEdit yields no row, nothing opens.
    const std::optional<PartyForm> row = m_staff.openEdit(currentCode());
    if (!row)
        return;
    Tedit_zy_frm dialog(m_staff, *row, this);
    // The dialog's result is ignored; the list is requeried on the edited code either way.
    dialog.exec();
    requery(row->code);
}

void Tzhiyuan_frm::deleteStaff()
{
    // The outcome of deleteStaff is not checked; the list is requeried in every case.
    m_staff.deleteStaff(currentCode(), currentName());
    requery();
}

void Tzhiyuan_frm::printList()
{
    printGrid(m_staff.dm(), *grid(), m_staff.printRequest(), this);
}

void Tzhiyuan_frm::exportList()
{
    // Exports the grid through the dialogs of the staff records' TDM_frm, titled 职员资料.
    exportGrid(m_staff.dm().dialogs(), *grid(), tr("职员资料"));
}
