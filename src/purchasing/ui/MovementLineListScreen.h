#pragma once

#include "purchasing/PurchaseLists.h"

#include "widgets/ListScreen.h"

class DataGrid;
class DateRangeBar;
class QPushButton;
class QStatusBar;
class TDM_frm;

// Every purchase or return line, with "删除单据"; Tjinhuo_m_all_frm and
// Ttuihuo_m_all_frm are this screen for one kind each. Prices and amounts
// are hidden from ordinary staff.
class MovementLineListScreen : public ListScreen
{
    Q_OBJECT

public:
    MovementLineListScreen(TDM_frm &dm, MovementKind kind, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QPushButton *deleteButton() const { return m_delete; }
    QStatusBar *statusBar() const { return m_status; }
    // Whether a line was deleted while the screen was open: stock lists
    // shown under it are out of date.
    bool linesDeleted() const { return m_deleted; }

public Q_SLOTS:
    void reload();
    void deleteLine();
    void print();

Q_SIGNALS:
    void lineDeleted();

private:
    TDM_frm &m_dm;
    PurchaseLists m_lists;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    QPushButton *m_delete = nullptr;
    QStatusBar *m_status = nullptr;
    bool m_deleted = false;
};

class Tjinhuo_m_all_frm : public MovementLineListScreen
{
    Q_OBJECT

public:
    explicit Tjinhuo_m_all_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : MovementLineListScreen(dm, MovementKind::Purchase, parent)
    {}
};

class Ttuihuo_m_all_frm : public MovementLineListScreen
{
    Q_OBJECT

public:
    explicit Ttuihuo_m_all_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : MovementLineListScreen(dm, MovementKind::Return, parent)
    {}
};
