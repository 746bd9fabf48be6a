/*
 * Shows a per-goods business summary for a date range and goods category, with a ranking view of
 * customers' actual consumption. The range bar, the ranking button and the category tree all drive
 * BusinessSummary, which builds the queries. The grid takes ownership of each row model it is
 * given. m_showingTop records which of the two views is on screen, so that picking a category
 * reruns the same view. The destructor cuts signals and the status describer before the members
 * go, because the child widgets outlive the members.
 */
#include "statistics/ui/BusinessSummaryScreen.h"

#include "data/TDM_frm.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QVBoxLayout>

BusinessSummaryScreen::BusinessSummaryScreen(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_summary(dm)
{
    setWindowTitle(tr("营业汇总"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("营业汇总"), this));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *print = ScreenParts::button(tr("  打印  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    // reload, showTop and print each read this bar's range(), so all three use the same period.
    m_range = new DateRangeBar(dm.today(), this);
    m_top = m_range->addButton(tr("客户实际消费前10名"));
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new TzorDBTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("tvGoodsType"));
    m_grid = new DataGrid(splitter);
    m_grid->setColumns(BusinessSummary::columns());
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 900});
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addWidget(splitter, 1);
    layout->addLayout(body, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    // Describes a row by its "编号" cell through m_summary; the text reaches the status bar through
    // statusTextChanged below.
    m_grid->setRowStatus(
        [this](int row) { return m_summary.statusText(m_grid->value(row, QStringLiteral("编号")).toString()); });
    connect(m_grid, &DataGrid::statusTextChanged, status, [status](const QString &text) { status->showMessage(text); });

    connect(print, &QPushButton::clicked, this, &BusinessSummaryScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::rangeChanged, this, &BusinessSummaryScreen::reload);
    connect(m_top, &QPushButton::clicked, this, &BusinessSummaryScreen::showTop);
    connect(m_tree, &TzorDBTreeView::nodeChanged, this, &BusinessSummaryScreen::categoryChosen);

    // OpenTree is given a raw pointer to these rows, so m_categories keeps the model for the
    // screen's life. When opening fails, the tree is left unopened.
    m_categories = TzorDBTreeMan::openRowsOrReport(dm, QStringLiteral("Select * from spType"));
    if (m_categories)
        m_tree->OpenTree(m_categories.get(), QStringLiteral("CataID"), tr("所有"), true, QStringLiteral("CataName"),
                         QStringLiteral("ParentID"));
    resize(1150, 620);
    // Filled once here, after every connection is in place.
    reload();
}

BusinessSummaryScreen::~BusinessSummaryScreen()
{
    // The QDialog base deletes the children only after m_summary is gone, so signals from the tree
    // or grid during that teardown must not reach this screen's slots.
    disconnect(m_tree, nullptr, this, nullptr);
    disconnect(m_grid, nullptr, this, nullptr);
    // The status describer reads m_summary, which goes before the grid.
    m_grid->setRowStatus({});
    // Switched off while m_categories, the rows the tree was opened on, still exists.
    m_tree->DBTreeMan()->SetActive(false);
}

void BusinessSummaryScreen::categoryChosen(const QModelIndex &node)
{
    m_summary.setCategories(m_tree->DBTreeMan()->filterKeys(node));
    // Keeps whichever view is showing, so a ranking stays a ranking under the new category.
    if (m_showingTop)
        showTop();
    else
        reload();
}

void BusinessSummaryScreen::reload()
{
    m_showingTop = false;
    std::optional<ListRows> list = m_summary.openList(m_range->range());
    // On a failed open the grid keeps its previous rows.
    if (!list)
        return;
    m_grid->setSourceModel(std::move(list->rows));
    // Footer totals come with the list; the ranking has the grid compute them instead.
    m_grid->setFooterValues(list->footer);
}

void BusinessSummaryScreen::showTop()
{
    std::unique_ptr<QSqlQueryModel> top = m_summary.openTop(m_range->range());
    if (!top)
        return;
    m_grid->setSourceModel(std::move(top));
    m_grid->computeFooters();
    // Set only after the rows arrive, so a failed ranking query leaves the flag as it was.
    m_showingTop = true;
}

void BusinessSummaryScreen::print()
{
    printGrid(m_dm, *m_grid, m_summary.report(m_range->range()), this);
}
