/*
 * Lists every purchase or return line of the range bar's period, with totals in the grid footer, a
 * status text for each row and deletion of the current line. The bar's rangeChanged and the delete
 * path both end in reload. A successful deletion sets m_deleted and emits lineDeleted, so screens
 * below know their stock lists are out of date.
 */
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
    : ListScreen(MovementTexts::of(kind).lineListTitle, parent)
    , m_dm(dm)
    , m_lists(dm, kind)
{
    QPushButton *print = addToolButton(tr("  打印  "));
    QPushButton *close = addToolButton(tr("退出"));
    m_range = addRangeBar(dm.today());
    m_range->allButton()->setText(tr("全部产品"));
    m_delete = m_range->addButton(tr("删除单据"));
    m_delete->setAutoDefault(false);

    m_grid = addGrid();
    m_grid->setColumns(m_lists.lineColumns());
    // Each row's status is looked up by its bianhao; a database error leaves that status empty and
    // shows no dialog.
    m_grid->setRowStatus([this](int row) {
        try {
            return m_lists.goodsStatusText(m_grid->value(row, QStringLiteral("bianhao")).toString());
        } catch (const DbError &) {
            return QString();
        }
    });
    m_status = addStatusLine();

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
        // The totals are read before the grid's model is replaced, so if either query throws the
        // grid keeps its previous rows and footer.
        const PurchaseLists::LineTotals totals = m_lists.lineTotals(range);
        m_grid->setSourceModel(m_lists.lines(range));
        m_grid->setFooterValues(m_lists.lineFooterValues(totals));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void MovementLineListScreen::deleteLine()
{
    // With no rows, line stays empty and deleteLine receives nullopt; with no current row the
    // first row is used.
    std::optional<qint64> line;
    if (m_grid->rowCount() > 0) {
        const int row = std::max(m_grid->currentRow(), 0);
        line = m_grid->value(row, PurchaseLists::lineIdField()).toLongLong();
    }
    const PurchaseLists::Deletion outcome = m_lists.deleteLine(line);
    // Any other outcome leaves the list and the range as they are; Failed still resets and
    // reloads, only Deleted sets the flag and emits.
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
