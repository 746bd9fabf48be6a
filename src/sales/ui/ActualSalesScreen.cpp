/*
 * Builds the actual-sales dialog. The toolbar holds print, exit and a date-range bar that carries
 * an extra top-ten button. A tab widget holds the list grid and a ranking chart, and a
 * money-position box on the right has its own from/to dates. Range changes call reload, which
 * refills the grid from m_actual and switches to the list tab. The top-ten button swaps the grid's
 * model for the ranking and feeds the chart from that model, while the money box queries on its
 * own and fills its five value labels in caption order.
 */
#include "sales/ui/ActualSalesScreen.h"

#include "data/TDM_frm.h"
#include "sales/SalesDocument.h"
#include "data/TopRanking.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"
#include "widgets/RankingChart.h"
#include "widgets/ScreenParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

ActualSalesScreen::ActualSalesScreen(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_actual(dm)
{
    setWindowTitle(tr("实际销售"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *tools = new QHBoxLayout;
    QPushButton *print = ScreenParts::button(tr("  打印  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    m_range = new DateRangeBar(dm.today(), this);
    // The top-ten button sits inside the range bar, and its click goes to showTop rather than
    // through rangeChanged.
    m_top = m_range->addButton(tr("前10名"));
    tools->addWidget(m_range, 1);

    m_tabs = new QTabWidget(this);
    m_grid = new DataGrid(m_tabs);
    m_grid->setColumns(ActualSales::columns());
    m_grid->view()->setTabKeyNavigation(false);
    m_chart = new RankingChart(ActualSales::chartTitle(), m_tabs);
    m_tabs->addTab(m_grid, tr("列表"));
    m_tabs->addTab(m_chart, tr("排名示意图"));

    auto *moneyBox = new QGroupBox(tr("当前资金状况"), this);
    auto *money = new QGridLayout(moneyBox);
    m_moneyFrom = new QDateEdit(dm.today(), moneyBox);
    m_moneyTo = new QDateEdit(dm.today(), moneyBox);
    for (QDateEdit *e : {m_moneyFrom, m_moneyTo})
        e->setCalendarPopup(true);
    m_money = ScreenParts::button(tr("当前资金状况"), moneyBox);
    money->addWidget(new QLabel(tr("从："), moneyBox), 0, 0);
    money->addWidget(m_moneyFrom, 0, 1);
    money->addWidget(new QLabel(tr("到"), moneyBox), 1, 0);
    money->addWidget(m_moneyTo, 1, 1);
    money->addWidget(m_money, 2, 0, 1, 2);
    // Label i shows values.at(i) in showMoneyPosition, so this order must match the order of the
    // values list there. The five captions take rows 3 to 7, below the two pickers and the button.
    const QStringList captions{tr("应收金额："), tr("实收金额："), tr("客户欠款："), tr("客户结余："),
                               tr("退货金额：")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *value = new QLabel(moneyBox);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->addWidget(new QLabel(captions.at(i), moneyBox), 3 + i, 0);
        money->addWidget(value, 3 + i, 1);
        m_moneyValues << value;
    }
    // The stretch goes to row 8, the first row after the last caption (3 + 5), so the rows stay
    // packed at the top of the box.
    money->setRowStretch(3 + captions.size(), 1);

    auto *body = new QHBoxLayout;
    body->addWidget(m_tabs, 1);
    body->addWidget(moneyBox);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("实际销售"), this));
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    connect(m_range, &DateRangeBar::rangeChanged, this, &ActualSalesScreen::reload);
    connect(m_top, &QPushButton::clicked, this, &ActualSalesScreen::showTop);
    connect(print, &QPushButton::clicked, this, &ActualSalesScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_money, &QPushButton::clicked, this, &ActualSalesScreen::showMoneyPosition);

    resize(1100, 620);
    // Fills the grid before the dialog is first shown, so the list is never empty on opening if
    // the query succeeds.
    reload();
    m_grid->view()->setFocus();
}

void ActualSalesScreen::reload()
{
    // When openList gives nothing, the grid keeps its previous model and footers.
    std::optional<ListRows> rows = m_actual.openList(m_range->range());
    if (!rows)
        return;
    m_grid->setSourceModel(std::move(rows->rows));
    m_grid->setFooterValues(rows->footer);
    // The list tab is brought forward because the chart shows only what showTop last set.
    m_tabs->setCurrentWidget(m_grid);
}

void ActualSalesScreen::showTop()
{
    // After "全部" the ranking covers all data and the pickers go back to
    // today; after "查询" it covers the days picked now.
    DateRange range = m_range->range();
    // The all-data range stays in range for the query, and only the pickers are moved back.
    if (range.all)
        m_range->setDates(m_dm.today(), m_dm.today());
    else
        range = m_range->pickedRange();
    // A null model leaves the grid and the chart as they were.
    std::unique_ptr<QSqlQueryModel> top = m_actual.openTop(range);
    if (!top)
        return;
    m_grid->setSourceModel(std::move(top));
    // Unlike reload, the footers here are computed from the ranking model itself, since openTop
    // supplies no footer values. The list tab is not selected here.
    m_grid->computeFooters();
    // The bars are read by column name from the model just placed in the grid, so they always
    // match the rows it shows.
    m_chart->setBars(TopRanking::bars(*m_grid->sourceModel(), QStringLiteral("客户名称"),
                                      QStringLiteral("实际销售数量"), QStringLiteral("编号")));
}

bool ActualSalesScreen::print()
{
    // The grid is printed with whatever it holds (list or ranking), together with the report built
    // for the bar's current range.
    return printGrid(m_dm, *m_grid, m_actual.report(m_range->range()), this);
}

void ActualSalesScreen::showMoneyPosition()
{
    // When the query gives nothing, the labels keep their previous text.
    const std::optional<ActualSales::MoneyPosition> m =
        m_actual.openMoneyPosition(m_moneyFrom->date(), m_moneyTo->date());
    if (!m)
        return;
    // Five values for the five labels made in the constructor, so at(i) stays in range.
    const QList<Money> values{m->receivable, m->received, m->debt, m->balance, m->returned};
    for (int i = 0; i < values.size(); ++i)
        m_moneyValues.at(i)->setText(SalesDocument::plainText(values.at(i)));
}
