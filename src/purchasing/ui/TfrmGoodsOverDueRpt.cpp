/*
 * Builds the shelf-life dialog, where two date fields bound a query whose lines fill the upper
 * grid, and the current line of that grid drives the lower grid of later movements for the same
 * goods. The constructor lays out the widgets, seeds both dates from ShelfLife defaults taken from
 * the data module's today, and runs the query once. run() and showLater() both go through m_shelf,
 * and both report any DbError through the data module's dialogs rather than letting it leave a
 * slot.
 */
#include "purchasing/ui/TfrmGoodsOverDueRpt.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

TfrmGoodsOverDueRpt::TfrmGoodsOverDueRpt(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_shelf(dm)
{
    setWindowTitle(tr("保质期管理"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);

    auto *panel = new QGroupBox(tr("过期货品查询>>>"), this);
    auto *find = new QHBoxLayout(panel);
    auto dateEdit = [panel] {
        auto *e = new QDateEdit(panel);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return e;
    };
    m_from = dateEdit();
    m_to = dateEdit();
    // Both defaults are computed from dm.today() and not the system clock, so the period follows
    // the data module's date.
    m_from->setDate(ShelfLife::defaultFrom(dm.today()));
    m_to->setDate(ShelfLife::defaultTo(dm.today()));
    find->addWidget(new QLabel(tr("查找在"), panel));
    find->addWidget(m_from);
    find->addWidget(new QLabel(tr("和"), panel));
    find->addWidget(m_to);
    find->addWidget(new QLabel(tr("时间段内到保质期的进货单"), panel));
    find->addStretch(1);
    QPushButton *runButton = ScreenParts::button(tr("执行"), panel, find);
    QPushButton *close = ScreenParts::button(tr("关闭"), panel, find);
    layout->addWidget(panel);

    layout->addWidget(new QLabel(tr("查询结果:"), this));
    m_result = new DataGrid(this);
    m_result->setColumns(ShelfLife::expiringColumns());
    layout->addWidget(m_result, 3);
    layout->addWidget(new QLabel(tr("此后的进货单据"), this));
    m_later = new DataGrid(this);
    m_later->setColumns(ShelfLife::laterColumns());
    layout->addWidget(m_later, 2);

    connect(runButton, &QPushButton::clicked, this, &TfrmGoodsOverDueRpt::run);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // This connection is what fills the lower grid; run() relies on it by moving to row 0 instead
    // of calling showLater itself.
    connect(m_result, &DataGrid::currentRowChanged, this, &TfrmGoodsOverDueRpt::showLater);

    resize(760, 600);
    // The query runs once here, so the screen opens with the results for the default period.
    run();
}

void TfrmGoodsOverDueRpt::run()
{
    try {
        // If expiring() throws, setSourceModel is never reached, so both grids keep their old rows
        // and the row selection below is skipped.
        m_result->setSourceModel(m_shelf.expiring(m_from->date(), m_to->date()));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
        return;
    }
    // The lower grid follows the current line, also the first one.
    if (m_result->rowCount() > 0)
        m_result->setCurrentRow(0);
    else
        showLater(-1);
}

void TfrmGoodsOverDueRpt::showLater(int row)
{
    try {
        // A negative row, as run() passes for an empty result, empties the lower grid instead of
        // querying without a key.
        if (row < 0) {
            m_later->setSourceModel(static_cast<QAbstractItemModel *>(nullptr));
            return;
        }
        // The key is the "bianhao" and "进货日期" values of the chosen line; if the query throws, the
        // lower grid keeps what it showed.
        m_later->setSourceModel(m_shelf.laterMovements(m_result->value(row, QStringLiteral("bianhao")).toString(),
                                                       m_result->value(row, QStringLiteral("进货日期"))));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}
