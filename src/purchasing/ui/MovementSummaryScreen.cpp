/*
 * Summarises purchases or returns per goods for the range bar's period, with a footer, a 前10名
 * ranking drawn in the chart and a drill-down to one goods' lines. reload and showTop each replace
 * the grid's model. showLines opens a modal MovementDetailScreen for the current row's 编号 in the
 * same period, from the context menu or from row activation.
 */
#include "purchasing/ui/MovementSummaryScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/TopRanking.h"
#include "purchasing/ui/MovementDetailScreen.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

MovementSummaryScreen::MovementSummaryScreen(TDM_frm &dm, MovementKind kind, QWidget *parent)
    : ListScreen(MovementTexts::of(kind).summaryTitle, parent)
    , m_dm(dm)
    , m_lists(dm, kind)
{
    const MovementTexts &t = m_lists.texts();
    QPushButton *print = addToolButton(tr("  打印  "));
    QPushButton *close = addToolButton(tr("退出"));
    m_range = addRangeBar(dm.today());
    m_top = m_range->addButton(tr("前10名"));
    m_grid = addGridWithChart(t.chartTitle);
    m_grid->setColumns(m_lists.summaryColumns());

    auto *menu = new QMenu(this);
    menu->addAction(t.viewLinesCommand, this, &MovementSummaryScreen::showLines);
    QTableView *view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a row first makes it the current row, so the menu command acts on it; a
    // click on empty space keeps the current row.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, menu](const QPoint &pos) {
        const QModelIndex at = view->indexAt(pos);
        if (at.isValid())
            m_grid->setCurrentRow(at.row());
        menu->popup(view->viewport()->mapToGlobal(pos));
    });
    connect(m_grid, &DataGrid::rowActivated, this, &MovementSummaryScreen::showLines);

    connect(print, &QPushButton::clicked, this, &MovementSummaryScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::rangeChanged, this, &MovementSummaryScreen::reload);
    connect(m_top, &QPushButton::clicked, this, &MovementSummaryScreen::showTop);

    resize(1000, 600);
    reload();
}

void MovementSummaryScreen::reload()
{
    try {
        std::unique_ptr<QSqlQueryModel> rows = m_lists.summary(m_range->range());
        // The footer is computed from the model before ownership moves into the grid, since rows
        // is empty after the move.
        const QVariantMap footer = m_lists.summaryFooterValues(*rows);
        m_grid->setSourceModel(std::move(rows));
        m_grid->setFooterValues(footer);
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void MovementSummaryScreen::showTop()
{
    try {
        m_grid->setSourceModel(m_lists.summaryTop(m_range->range()));
        // Here the grid works out the footers from the top rows itself instead of taking them from
        // PurchaseLists.
        m_grid->computeFooters();
        // The bars read 产品名称, the kind's quantity column and 编号 from the grid's current model;
        // reload does not touch the chart, so only showTop updates it.
        chart()->setBars(TopRanking::bars(*m_grid->sourceModel(), QStringLiteral("产品名称"),
                                          m_lists.texts().quantityField, QStringLiteral("编号")));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void MovementSummaryScreen::print()
{
    printGrid(m_dm, *m_grid, m_lists.summaryReport(m_range->range()), this);
}

void MovementSummaryScreen::showLines()
{
    // Nothing opens without a current row.
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0)
        return;
    const QString code = m_grid->currentValue(QStringLiteral("编号")).toString();
    // Built on the stack and run with exec, so it is modal and destroyed when it closes.
    MovementDetailScreen lines(m_dm, m_lists.kind(), code, m_range->range(), this);
    lines.exec();
}
