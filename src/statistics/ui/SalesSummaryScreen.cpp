/*
 * Shows one kind of sales summary over a date range, with a top ranking drawn as a bar chart and a
 * drill-down into the lines behind a row. SalesStatistics supplies the texts, columns and queries
 * for the kind. Goods kinds add a category tree and put the grid and chart on tabs; other kinds
 * set them side by side. The range bar reloads the list, the ranking button fills the grid and
 * chart together, and a tree node reruns whichever of the two is showing. Activating a row, and
 * for every kind but GoodsActual a context menu, opens SalesLinesScreen for the current row in the
 * bar's period.
 */
#include "statistics/ui/SalesSummaryScreen.h"

#include "data/TDM_frm.h"
#include "data/TopRanking.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "statistics/ui/SalesLinesScreen.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

SalesLineKind linesOf(SalesSummaryKind kind)
{
    // Customer, staff and return summaries map to their own line kinds. Any other kind, Goods and
    // GoodsActual among them, shows goods lines.
    switch (kind) {
    case SalesSummaryKind::Customers:
        return SalesLineKind::CustomerSales;
    case SalesSummaryKind::Staff:
        return SalesLineKind::StaffSales;
    case SalesSummaryKind::CustomerReturns:
        return SalesLineKind::CustomerReturns;
    default:
        return SalesLineKind::GoodsSales;
    }
}

}

SalesSummaryScreen::SalesSummaryScreen(TDM_frm &dm, SalesSummaryKind kind, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_statistics(dm, kind)
{
    const SalesSummaryTexts &t = m_statistics.texts();
    setWindowTitle(t.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(t.title, this));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *print = ScreenParts::button(tr("  打印  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    m_range = new DateRangeBar(dm.today(), this);
    m_top = m_range->addButton(t.topButton);
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // t.goods decides the layout and whether m_tree and m_tabs exist; for other kinds both stay
    // null.
    if (t.goods) {
        m_tree = new TzorDBTreeView(splitter);
        m_tree->setObjectName(QStringLiteral("tvGoodsType"));
        m_tabs = new QTabWidget(splitter);
        m_grid = new DataGrid(m_tabs);
        m_chart = new RankingChart(t.chartTitle, m_tabs);
        m_tabs->addTab(m_grid, tr("列表"));
        m_tabs->addTab(m_chart, tr("排名示意图"));
        splitter->addWidget(m_tree);
        splitter->addWidget(m_tabs);
        // The tree is narrow and the tabs wide; the grid-and-chart split below is closer to even.
        splitter->setSizes({200, 900});
    } else {
        m_grid = new DataGrid(splitter);
        m_chart = new RankingChart(t.chartTitle, splitter);
        splitter->addWidget(m_grid);
        splitter->addWidget(m_chart);
        splitter->setSizes({550, 450});
    }
    splitter->setStretchFactor(1, 1);
    m_grid->setColumns(m_statistics.columns());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addWidget(splitter, 1);
    layout->addLayout(body, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->showMessage(tr("提示：鼠标双击表格里面的记录，可以查看具体明细。"));
    // For the goods summary, this second message replaces the double-click hint.
    if (kind == SalesSummaryKind::Goods)
        status->showMessage(tr("提示：本系统采用整张单据优惠的方案，所以本窗口显示的某种产品的“销售金额”是某段日期的单"
                               "据中的开票数量乘以开票单价的累加。"));
    layout->addWidget(status);

    // The actual sales screen drills down by double-click only.
    if (kind != SalesSummaryKind::GoodsActual) {
        auto *menu = new QMenu(this);
        menu->addAction(t.linesCommand, this, &SalesSummaryScreen::showLines);
        QTableView *view = m_grid->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right-click first makes the row under the pointer current, so the menu command acts on
        // it. Outside any row, the menu still opens, for the row that is already current.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view, menu](const QPoint &pos) {
            const QModelIndex at = view->indexAt(pos);
            if (at.isValid())
                m_grid->setCurrentRow(at.row());
            // The signal gives pos in viewport coordinates, hence the mapping from the viewport.
            menu->popup(view->viewport()->mapToGlobal(pos));
        });
    }
    // Activation opens the lines for every kind, GoodsActual included.
    connect(m_grid, &DataGrid::rowActivated, this, &SalesSummaryScreen::showLines);
    connect(print, &QPushButton::clicked, this, &SalesSummaryScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::rangeChanged, this, &SalesSummaryScreen::reload);
    connect(m_top, &QPushButton::clicked, this, &SalesSummaryScreen::showTop);

    // Only goods summaries have a tree to fill and listen to.
    if (m_tree) {
        connect(m_tree, &TzorDBTreeView::nodeChanged, this, &SalesSummaryScreen::categoryChosen);
        m_categories = TzorDBTreeMan::openRowsOrReport(dm, QStringLiteral("Select * from spType"));
        // OpenTree keeps a raw pointer to these rows, so m_categories holds the model for the
        // screen's life.
        if (m_categories)
            m_tree->OpenTree(m_categories.get(), QStringLiteral("CataID"), tr("所有"), true, QStringLiteral("CataName"),
                             QStringLiteral("ParentID"));
    }
    resize(1100, 620);
    reload();
}

SalesSummaryScreen::~SalesSummaryScreen()
{
    // Non-goods screens have no tree to detach.
    if (m_tree) {
        // The base deletes the children after m_statistics is gone, so tree signals must stop
        // reaching categoryChosen first.
        disconnect(m_tree, nullptr, this, nullptr);
        m_tree->DBTreeMan()->SetActive(false);
    }
}

void SalesSummaryScreen::categoryChosen(const QModelIndex &node)
{
    m_statistics.setCategories(m_tree->DBTreeMan()->filterKeys(node));
    // Reruns the view being shown, now narrowed to the chosen category's keys.
    if (m_showingTop)
        showTop();
    else
        reload();
}

void SalesSummaryScreen::reload()
{
    m_showingTop = false;
    std::optional<ListRows> list = m_statistics.openList(m_range->range());
    // A failed open keeps the previous rows; reload never touches the chart.
    if (!list)
        return;
    m_grid->setSourceModel(std::move(list->rows));
    m_grid->setFooterValues(list->footer);
}

void SalesSummaryScreen::showTop()
{
    std::unique_ptr<QSqlQueryModel> top = m_statistics.openTop(m_range->range());
    if (!top)
        return;
    m_grid->setSourceModel(std::move(top));
    // Ranking footers are computed by the grid from its rows.
    m_grid->computeFooters();
    m_showingTop = true;
    const SalesSummaryTexts &t = m_statistics.texts();
    // The chart is redrawn only here, from the rows the grid now holds, using the kind's name and
    // value fields and the shared code field.
    m_chart->setBars(TopRanking::bars(*m_grid->sourceModel(), t.nameField, t.valueField, SalesStatistics::codeField()));
}

void SalesSummaryScreen::print()
{
    printGrid(m_dm, *m_grid, m_statistics.report(m_range->range()), this);
}

void SalesSummaryScreen::showLines()
{
    // Guards against an empty grid or no current row.
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0)
        return;
    const QString code = m_grid->currentValue(SalesStatistics::codeField()).toString();
    const QString name = m_grid->currentValue(m_statistics.texts().nameField).toString();
    // Opened with the bar's range, so the lines cover the same period as the summary or ranking
    // shown.
    SalesLinesScreen lines(m_dm, linesOf(m_statistics.kind()), code, name, m_range->range(), this);
    lines.exec();
}
