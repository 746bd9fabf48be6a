#pragma once

#include "purchasing/PurchaseLists.h"

#include "widgets/ListScreen.h"

class DataGrid;
class DateRangeBar;
class QPushButton;
class QTabWidget;
class RankingChart;
class TDM_frm;

// The summary by goods of purchases or of returns, with its top 10 and bar
// chart; Tjinhuo_all_frm and Ttuihuo_all_frm are this screen for one kind
// each. Opening and "全部" list all data, "查询" the chosen days; "前10名"
// ranks within what is chosen.
class MovementSummaryScreen : public ListScreen
{
    Q_OBJECT

public:
    MovementSummaryScreen(TDM_frm &dm, MovementKind kind, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QPushButton *topButton() const { return m_top; }

public Q_SLOTS:
    // The list of the bar's current period (all data or the chosen days).
    void reload();
    // "前10名"
    void showTop();
    void print();
    // The lines of the current goods, in the period the list shows.
    void showLines();

private:
    TDM_frm &m_dm;
    PurchaseLists m_lists;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    QPushButton *m_top = nullptr;
};

class Tjinhuo_all_frm : public MovementSummaryScreen
{
    Q_OBJECT

public:
    explicit Tjinhuo_all_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : MovementSummaryScreen(dm, MovementKind::Purchase, parent)
    {}
};

class Ttuihuo_all_frm : public MovementSummaryScreen
{
    Q_OBJECT

public:
    explicit Ttuihuo_all_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : MovementSummaryScreen(dm, MovementKind::Return, parent)
    {}
};
