/*
 * Dialog showing the stock alarm list for the limit it was built with, taking its title, heading,
 * columns, rows and report from StockAlarms. The grid stays empty until the dialog is shown:
 * showEvent reloads it each time the dialog appears. print builds its report from the same
 * StockAlarms.
 */
#include "purchasing/ui/StockAlarmScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

StockAlarmScreen::StockAlarmScreen(TDM_frm &dm, StockAlarms::Limit limit, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_alarms(dm, limit)
{
    setWindowTitle(m_alarms.windowTitle());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(m_alarms.heading(), this));

    m_grid = new DataGrid(this);
    m_grid->setColumns(m_alarms.columns());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 6);
    buttons->addStretch(1);
    QPushButton *print = ScreenParts::button(tr("打印"), this, buttons);
    QPushButton *back = ScreenParts::button(tr("返回"), this, buttons);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &StockAlarmScreen::print);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

void StockAlarmScreen::showEvent(QShowEvent *event)
{
    // The base handler runs first, then reload, so the rows are read again each time the dialog is
    // shown.
    QDialog::showEvent(event);
    reload();
}

void StockAlarmScreen::reload()
{
    try {
        m_grid->setSourceModel(m_alarms.open());
    } catch (const DbError &e) {
        // On failure the grid keeps the model it had.
        reportDbError(m_dm.dialogs(), e);
    }
}

void StockAlarmScreen::print()
{
    printGrid(m_dm, *m_grid, m_alarms.report(), this);
}
