#include "purchasing/ui/MovementLineListScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QVBoxLayout>

MovementLineListScreen::MovementLineListScreen(TDM_frm &dm, MovementKind kind, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_lists(dm, kind)
{
    const MovementTexts &t = m_lists.texts();
    setWindowTitle(t.lineListTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(t.lineListTitle, this));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *print = ScreenParts::button(tr("  打印  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    m_range = new DateRangeBar(dm.today(), this);
    m_range->allButton()->setText(tr("全部产品"));
    m_delete = m_range->addButton(tr("删除单据"));
    m_delete->setAutoDefault(false);
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    m_grid = new DataGrid(this);
    m_grid->setColumns(m_lists.lineColumns());
    m_grid->setRowStatus([this](int row) {
        try {
            return m_lists.goodsStatusText(m_grid->value(row, QStringLiteral("bianhao")).toString());
        } catch (const DbError &) {
            return QString();
        }
    });
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    connect(m_grid, &DataGrid::statusTextChanged, m_status, [this](const QString &text) { m_status->showMessage(text); });

    connect(print, &QPushButton::clicked, this, &MovementLineListScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::rangeChanged, this, &MovementLineListScreen::reload);
    connect(m_delete, &QPushButton::clicked, this, &MovementLineListScreen::deleteLine);

    resize(1000, 600);
    reload();
}

void MovementLineListScreen::reload()
{
    try {
        const DateRange range = m_range->range();
        const PurchaseLists::LineTotals totals = m_lists.lineTotals(range);
        m_grid->setSourceModel(m_lists.lines(range));
        m_grid->setFooterValues(m_lists.lineFooterValues(totals));
    } catch (const DbError &e) {
        m_dm.dialogs().error(ScreenParts::errorText(e.message()));
    }
}

void MovementLineListScreen::deleteLine()
{
    std::optional<qint64> line;
    if (m_grid->rowCount() > 0) {
        const int row = std::max(m_grid->currentRow(), 0);
        line = m_grid->value(row, PurchaseLists::lineIdField()).toLongLong();
    }
    const PurchaseLists::Deletion outcome = m_lists.deleteLine(line);
    if (outcome != PurchaseLists::Deletion::Deleted && outcome != PurchaseLists::Deletion::Failed)
        return;
    if (outcome == PurchaseLists::Deletion::Deleted) {
        m_deleted = true;
        Q_EMIT lineDeleted();
    }
    // As at opening: all lines, the days back on today.
    m_range->reset();
    reload();
}

void MovementLineListScreen::print()
{
    printGrid(m_dm, *m_grid, m_lists.lineListReport(m_range->range()), this);
}
