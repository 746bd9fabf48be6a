#pragma once

#include "statistics/SalesStatistics.h"

#include <QDialog>
#include <memory>

class DataGrid;
class DateRangeBar;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class RankingChart;
class TDM_frm;
class TzorDBTreeView;

// A sales summary with its ranking and bar chart: by customer, staff member,
// goods, goods actual sales or customer returns. Opening and "全部" list all
// data, "查询" the chosen days; the ranking, the drill-down and the printed
// period follow what is shown. The goods summaries have a category tree and
// show the chart on its own tab; the others show grid and chart together.
class SalesSummaryScreen : public QDialog
{
    Q_OBJECT

public:
    SalesSummaryScreen(TDM_frm &dm, SalesSummaryKind kind, QWidget *parent = nullptr);
    ~SalesSummaryScreen() override;

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    RankingChart *chart() const { return m_chart; }
    QPushButton *topButton() const { return m_top; }
    QTabWidget *tabs() const { return m_tabs; }       // goods summaries only
    TzorDBTreeView *tree() const { return m_tree; }   // goods summaries only

public Q_SLOTS:
    void reload();
    void showTop();
    void print();
    // The lines of the current row, in the period the list shows; nothing
    // when the list is empty.
    void showLines();

private:
    void categoryChosen(const QModelIndex &node);

    TDM_frm &m_dm;
    SalesStatistics m_statistics;
    std::unique_ptr<QSqlQueryModel> m_categories;
    bool m_showingTop = false;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    RankingChart *m_chart = nullptr;
    QPushButton *m_top = nullptr;
    QTabWidget *m_tabs = nullptr;
    TzorDBTreeView *m_tree = nullptr;
};
