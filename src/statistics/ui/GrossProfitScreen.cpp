/*
 * Lets the user pick a period and a grouping (customer, goods, category or day) and shows
 * GrossProfit's rows for it. A year can instead be picked from a menu, which shows that year by
 * month. Both paths run their query through readOrReport and, on success, pass the model to
 * showRows. showRows resets the columns each time, because the title of the name column depends on
 * the grouping. The grid takes ownership of each model, and one computation runs on opening with
 * the default period and grouping.
 */
#include "statistics/ui/GrossProfitScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/ScreenParts.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QToolButton>
#include <QVBoxLayout>

GrossProfitScreen::GrossProfitScreen(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_profit(dm)
{
    setWindowTitle(tr("毛利统计"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("毛利统计"), this));

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(6, 4, 6, 4);
    auto *period = new QGroupBox(tr("选择汇总时间"), this);
    auto *periodLayout = new QHBoxLayout(period);
    const QDate today = dm.today();
    // The opening period runs from 30 days before today up to today.
    m_from = new QDateEdit(today.addDays(-30), period);
    m_to = new QDateEdit(today, period);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    periodLayout->addWidget(new QLabel(tr("起始时间："), period));
    periodLayout->addWidget(m_from);
    periodLayout->addWidget(new QLabel(tr("结束时间："), period));
    periodLayout->addWidget(m_to);
    controls->addWidget(period);

    auto *grouping = new QGroupBox(tr("分组类型"), this);
    auto *groupingLayout = new QHBoxLayout(grouping);
    m_groupings = new QButtonGroup(this);
    const QList<std::pair<QString, GrossProfit::Grouping>> choices{{tr("客户"), GrossProfit::Grouping::Customer},
                                                                   {tr("产品"), GrossProfit::Grouping::Goods},
                                                                   {tr("产品类别"), GrossProfit::Grouping::Category},
                                                                   {tr("日期"), GrossProfit::Grouping::Day}};
    for (const auto &[text, value] : choices) {
        auto *radio = new QRadioButton(text, grouping);
        // The button id is the enum value, so checkedId() converts straight back to a Grouping in
        // compute().
        m_groupings->addButton(radio, int(value));
        groupingLayout->addWidget(radio);
    }
    // A QButtonGroup is exclusive by default, so with this button checked, checkedId() never gives
    // -1.
    m_groupings->button(int(GrossProfit::Grouping::Customer))->setChecked(true);
    controls->addWidget(grouping);

    m_compute = ScreenParts::button(tr("统计"), this, controls);
    m_year = new QToolButton(this);
    m_year->setText(tr("年度统计"));
    m_year->setPopupMode(QToolButton::InstantPopup);
    m_year->setFocusPolicy(Qt::StrongFocus);
    m_year->setMinimumWidth(m_compute->sizeHint().width() + 24);
    m_year->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_yearMenu = new QMenu(m_year);
    auto *years = new QActionGroup(m_yearMenu);
    // Nine years are offered, from three before the current one to five after it. The current year
    // starts checked, and the action group keeps one check at a time.
    for (int y = today.year() - 3; y <= today.year() + 5; ++y) {
        QAction *a = m_yearMenu->addAction(QString::number(y) + tr("  年"));
        a->setCheckable(true);
        a->setChecked(y == today.year());
        years->addAction(a);
        // y is captured by value, so each action computes its own year.
        connect(a, &QAction::triggered, this, [this, y] { computeYear(y); });
    }
    m_year->setMenu(m_yearMenu);
    controls->addWidget(m_year);
    controls->addStretch(1);
    layout->addLayout(controls);

    m_grid = new DataGrid(this);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);

    connect(m_compute, &QPushButton::clicked, this, &GrossProfitScreen::compute);
    resize(760, 560);
    compute();
}

void GrossProfitScreen::compute()
{
    // A reversed period runs no query: the user is warned and sent back to the start date.
    if (m_from->date() > m_to->date()) {
        m_dm.dialogs().warning(tr("起始时间不能晚于结束时间。"));
        m_from->setFocus();
        return;
    }
    const auto grouping = GrossProfit::Grouping(m_groupings->checkedId());
    std::optional<std::unique_ptr<QSqlQueryModel>> rows =
        readOrReport(m_dm.dialogs(), [&] { return m_profit.compute(grouping, m_from->date(), m_to->date()); });
    // An empty optional leaves the grid showing its previous rows.
    if (rows)
        showRows(std::move(*rows), GrossProfit::nameTitle(grouping));
}

void GrossProfitScreen::computeYear(int year)
{
    std::optional<std::unique_ptr<QSqlQueryModel>> rows =
        readOrReport(m_dm.dialogs(), [&] { return m_profit.computeYear(year); });
    if (rows)
        showRows(std::move(*rows), GrossProfit::monthTitle());
}

void GrossProfitScreen::showRows(std::unique_ptr<QSqlQueryModel> rows, const QString &nameTitle)
{
    // Columns are replaced on every result, because the name column's title differs between the
    // groupings and the year view.
    m_grid->setColumns(GrossProfit::columns(nameTitle));
    m_grid->setSourceModel(std::move(rows));
    // Totals are computed by the grid from the rows just shown.
    m_grid->computeFooters();
}
