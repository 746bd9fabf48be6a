/*
 * Builds the customer-return list dialog. A range bar and buttons sit on top, and a splitter holds
 * the customer tree on the left and the returns grid on the right, whose context menu prints or
 * deletes one return. Every listing goes through m_filter, a range plus customer code, which each
 * trigger overwrites before calling reload. The range bar sets its range with no customer, a tree
 * node sets all data with its code, and a new or deleted return sets all data as well. Printing
 * the list uses the filter's range, and printing one return builds a ReturnRow from the current
 * grid row.
 */
#include "sales/ui/CustomerReturnListScreen.h"

#include "data/TDM_frm.h"
#include "sales/ui/CustomerReturnScreen.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

CustomerReturnListScreen::CustomerReturnListScreen(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_list(dm)
{
    setWindowTitle(tr("客户退货列表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *tools = new QHBoxLayout;
    m_range = new DateRangeBar(dm.today(), this);
    m_range->setLabels(tr("从："), tr("到"));
    tools->addWidget(m_range, 1);
    QPushButton *print = ScreenParts::button(tr("打印"), this, tools);
    m_new = ScreenParts::button(tr("客户退货"), this, tools);
    QPushButton *remove = ScreenParts::button(tr("删除单据"), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setHeaderHidden(true);
    m_grid = new DataGrid(splitter);
    m_grid->setColumns(CustomerReturnList::columns());
    m_grid->view()->setTabKeyNavigation(false);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    // Stretch factor 1 on the grid gives it all extra width when the dialog grows, while the tree
    // keeps its 200.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 900});

    m_printDocumentAction = new QAction(tr("打印单据"), this);
    m_deleteAction = new QAction(tr("删除单据"), this);
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // The action is added to the grid view, so Delete fires only while focus is in the grid.
    m_deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(m_printDocumentAction);
    m_grid->view()->addAction(m_deleteAction);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("客户退货列表"), this));
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);

    // The root carries no code under Qt::UserRole, so choosing it gives an empty customer code,
    // the same as the range bar's filter.
    auto *root = new QTreeWidgetItem(m_tree, QStringList{tr("有消费记录的客户")});
    // If the customer query fails, the tree holds only the root.
    if (const std::optional<QList<CustomerNode>> customers = m_list.openCustomers()) {
        for (const CustomerNode &c : *customers) {
            auto *item = new QTreeWidgetItem(root, QStringList{c.name});
            // customerChosen reads the code back from here.
            item->setData(0, Qt::UserRole, c.code);
            item->setToolTip(0, c.code);
        }
    }
    root->setExpanded(true);

    connect(m_range, &DateRangeBar::rangeChanged, this, [this](const DateRange &range) {
        // A range change drops any customer chosen in the tree.
        m_filter = {range, QString()};
        reload();
    });
    // currentItemChanged can pass null, for example when the tree is cleared, and customerChosen
    // ignores that case.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { customerChosen(item); });
    connect(print, &QPushButton::clicked, this, &CustomerReturnListScreen::printList);
    connect(m_new, &QPushButton::clicked, this, &CustomerReturnListScreen::newReturn);
    connect(remove, &QPushButton::clicked, this, &CustomerReturnListScreen::deleteReturn);
    connect(m_deleteAction, &QAction::triggered, this, &CustomerReturnListScreen::deleteReturn);
    connect(m_printDocumentAction, &QAction::triggered, this, &CustomerReturnListScreen::printDocument);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(1100, 620);
    // The first listing covers all data even though the pickers show today.
    m_filter = {DateRange::allData(dm.today()), QString()};
    reload();
    m_grid->view()->setFocus();
}

void CustomerReturnListScreen::reload()
{
    std::optional<ListRows> rows = m_list.open(m_filter);
    if (!rows)
        return;
    m_grid->setSourceModel(std::move(rows->rows));
    m_grid->setFooterValues(rows->footer);
    // Selecting row 0 gives currentNumber and printDocument a row to work on right after each
    // reload.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void CustomerReturnListScreen::customerChosen(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The root lists every customer; a customer node filters by its code.
    m_filter = {DateRange::allData(m_dm.today()), item->data(0, Qt::UserRole).toString()};
    reload();
}

std::optional<QString> CustomerReturnListScreen::currentNumber() const
{
    if (m_grid->rowCount() == 0)
        return std::nullopt;
    // With no current row the first row is used. nullopt comes back only for an empty grid, and
    // deleteReturn passes it on as is.
    return m_grid->value(std::max(m_grid->currentRow(), 0), QStringLiteral("流水号")).toString();
}

void CustomerReturnListScreen::newReturn()
{
    // The return screen lives only for this call, so its outcome must be read before it goes out
    // of scope. A set runner replaces the modal exec.
    CustomerReturnScreen screen(m_dm, this);
    if (m_runReturn)
        m_runReturn(screen);
    else
        screen.exec();
    // A cancelled return leaves the list and filter untouched.
    if (screen.document().isConfirmed()) {
        // The new return among the other returns of its customer.
        m_filter = {DateRange::allData(m_dm.today()), screen.customerCode()};
        reload();
    }
}

void CustomerReturnListScreen::deleteReturn()
{
    const Deletion outcome = m_list.deleteReturn(currentNumber());
    // Both outcomes clear the range bar and the customer filter and reload; every other outcome
    // leaves the list as it is.
    if (outcome == Deletion::Deleted || outcome == Deletion::Stale) {
        m_range->reset();
        m_filter = {DateRange::allData(m_dm.today()), QString()};
        reload();
    }
}

bool CustomerReturnListScreen::printList()
{
    // Only the range part of the filter goes to listReport, and the grid supplies the rows.
    return printGrid(m_dm, *m_grid, m_list.listReport(m_filter.range), this);
}

bool CustomerReturnListScreen::printDocument()
{
    if (m_grid->rowCount() == 0) {
        m_dm.dialogs().warning(tr("没有单据可查看！"));
        return false;
    }
    // Uses the same fallback to row 0 as currentNumber.
    const int row = std::max(m_grid->currentRow(), 0);
    auto text = [this, row](const char *field) { return m_grid->value(row, QString::fromUtf8(field)).toString(); };
    auto value = [this, row](const char *field) { return m_grid->value(row, QString::fromUtf8(field)); };
    // The values are read by column name from the chosen row and go into ReturnRow in its member
    // order. The first nine are strings and the last three are passed as raw values.
    const ReturnRow r{text("流水号"), text("日期"),      text("客户名称"),  text("经办职员"),
                      text("备注"),   text("产品名称"),  text("型号"),      text("规格"),
                      text("描述"),   value("退货单价"), value("退货数量"), value("退货金额")};
    return printReport(m_dm, nullptr, m_list.documentReport(r), this);
}
