/*
 * Shows actual purchases per goods for a category and a date range, as a grid and, for the top 10,
 * also as a bar chart. The ActualPurchases object keeps the category filter; the range bar feeds
 * reload(), the "前10名" button feeds showTop(), and m_showingTop remembers which of the two the
 * grid shows so that a new category keeps the same view. The category tree is filled from spType
 * when the dialog is built, and its manager is switched off in the destructor. A failed query is
 * reported and leaves the grid as it was.
 */
#include "purchasing/ui/Tjinhuo_shiji_frm.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "data/TopRanking.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QVBoxLayout>

Tjinhuo_shiji_frm::Tjinhuo_shiji_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_actual(dm)
{
    setWindowTitle(tr("实际进货"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("实际进货"), this));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *print = ScreenParts::button(tr("  打印  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    // The range starts from the data module's today, and the top button sits inside the range bar.
    m_range = new DateRangeBar(dm.today(), this);
    m_top = m_range->addButton(tr("前10名"));
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new TzorDBTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("tvGoodsType"));
    m_tabs = new QTabWidget(splitter);
    m_grid = new DataGrid(m_tabs);
    m_grid->setColumns(ActualPurchases::columns());
    m_chart = new RankingChart(ActualPurchases::chartTitle(), m_tabs);
    m_tabs->addTab(m_grid, tr("列表"));
    m_tabs->addTab(m_chart, tr("排名示意图"));
    splitter->addWidget(m_tree);
    splitter->addWidget(m_tabs);
    splitter->setStretchFactor(1, 1);
    // The tree starts at 200 against 900 for the tabs, and only the tabs grow on resize.
    splitter->setSizes({200, 900});
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->addWidget(splitter, 1);
    layout->addLayout(body, 1);

    connect(print, &QPushButton::clicked, this, &Tjinhuo_shiji_frm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::rangeChanged, this, &Tjinhuo_shiji_frm::reload);
    connect(m_top, &QPushButton::clicked, this, &Tjinhuo_shiji_frm::showTop);
    connect(m_tree, &TzorDBTreeView::nodeChanged, this, &Tjinhuo_shiji_frm::categoryChosen);

    try {
        // The tree is handed only a raw pointer, so m_categories keeps the rows alive for the
        // dialog's life.
        m_categories = TzorDBTreeMan::openRows(dm, QStringLiteral("Select * from spType"));
        // A failure here is reported and the constructor goes on, so the screen opens with an
        // empty tree and reload() still runs.
        m_tree->OpenTree(m_categories.get(), QStringLiteral("CataID"), tr("所有"), true, QStringLiteral("CataName"),
                         QStringLiteral("ParentID"));
    } catch (const DbError &e) {
        reportDbError(dm.dialogs(), e);
    }
    resize(1100, 620);
    reload();
}

Tjinhuo_shiji_frm::~Tjinhuo_shiji_frm()
{
    // The tree's manager is switched off before the members and child widgets are destroyed.
    m_tree->DBTreeMan()->SetActive(false);
}

void Tjinhuo_shiji_frm::categoryChosen(const QModelIndex &node)
{
    // The chosen node becomes the category keys of the query, and the view that was showing is
    // rebuilt with them.
    m_actual.setCategories(m_tree->DBTreeMan()->filterKeys(node));
    if (m_showingTop)
        showTop();
    else
        reload();
}

void Tjinhuo_shiji_frm::reload()
{
    // Cleared before the query, so even a failed reload sends later category changes to reload().
    m_showingTop = false;
    try {
        // Rows and footer values are both fetched before the grid is touched, so if either throws,
        // the grid keeps its old rows.
        std::unique_ptr<QSqlQueryModel> rows = m_actual.list(m_range->range());
        const QVariantMap footer = m_actual.footerValues();
        m_grid->setSourceModel(std::move(rows));
        m_grid->setFooterValues(footer);
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void Tjinhuo_shiji_frm::showTop()
{
    try {
        m_grid->setSourceModel(m_actual.top(m_range->range()));
        // The top-10 footers are summed from the grid's own rows rather than taken from the query.
        m_grid->computeFooters();
        // Set only after the grid change succeeds, so a failed top query does not send later
        // category changes to showTop().
        m_showingTop = true;
        // The bars are read back from the grid's model by the name, quantity and code columns.
        m_chart->setBars(TopRanking::bars(*m_grid->sourceModel(), QStringLiteral("产品名称"),
                                          QStringLiteral("实际进货数量"), QStringLiteral("编号")));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void Tjinhuo_shiji_frm::print()
{
    // Prints the grid together with the report built for the current range.
    printGrid(m_dm, *m_grid, m_actual.report(m_range->range()), this);
}
