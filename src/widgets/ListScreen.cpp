/*
 * Builds a list screen top to bottom in a single vertical layout: heading, toolbar row, optional
 * blocks, then the grid (possibly on a tab beside a chart) and a status line. Tool buttons must be
 * added before any block or grid, since those close the toolbar with a stretch and later buttons
 * would land right of it.
 */
#include "widgets/ListScreen.h"

#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

ListScreen::ListScreen(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_layout = new QVBoxLayout(this);
    // Zero margins let the heading's background run edge to edge; the rows below set their own
    // margins.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(ScreenParts::heading(title, this));
    m_tools = new QHBoxLayout;
    m_tools->setContentsMargins(6, 4, 6, 4);
    m_layout->addLayout(m_tools);
}

QPushButton *ListScreen::addToolButton(const QString &text)
{
    return ScreenParts::button(text, this, m_tools);
}

DateRangeBar *ListScreen::addRangeBar(const QDate &today)
{
    m_tools->addSpacing(24);
    auto *range = new DateRangeBar(today, this);
    // Stretch factor 1 gives the date bar the rest of the row, so no stretch is added after it.
    m_tools->addWidget(range, 1);
    m_toolsFinished = true;
    return range;
}

void ListScreen::finishToolBar()
{
    // Adds the stretch only once, keeping the buttons packed to the left however many times this
    // runs.
    if (!m_toolsFinished)
        m_tools->addStretch(1);
    m_toolsFinished = true;
}

void ListScreen::addBlock(QLayout *block)
{
    finishToolBar();
    m_layout->addLayout(block);
}

DataGrid *ListScreen::addGrid()
{
    finishToolBar();
    m_grid = new DataGrid(this);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->addWidget(m_grid, 1);
    m_layout->addLayout(body, 1);
    return m_grid;
}

DataGrid *ListScreen::addGridWithChart(const QString &chartTitle)
{
    finishToolBar();
    m_tabs = new QTabWidget(this);
    m_grid = new DataGrid(m_tabs);
    m_chart = new RankingChart(chartTitle, m_tabs);
    m_tabs->addTab(m_grid, tr("列表"));
    m_tabs->addTab(m_chart, tr("排名示意图"));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->addWidget(m_tabs, 1);
    m_layout->addLayout(body, 1);
    return m_grid;
}

QStatusBar *ListScreen::addStatusLine()
{
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_layout->addWidget(status);
    // A status line added before the grid stays unconnected to it.
    if (m_grid) {
        connect(m_grid, &DataGrid::statusTextChanged, status,
                [status](const QString &text) { status->showMessage(text); });
        // A hint set before the line was added is shown too.
        status->showMessage(m_grid->statusText());
    }
    return status;
}
