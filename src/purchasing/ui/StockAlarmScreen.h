#pragma once

#include "purchasing/StockAlarms.h"

#include <QDialog>

class DataGrid;
class TDM_frm;

// The two alarm lists; Ttop_kucun_frm and Tbottom_kucun_frm are this screen
// for one limit each. The list is read again every time it is shown.
class StockAlarmScreen : public QDialog
{
    Q_OBJECT

public:
    StockAlarmScreen(TDM_frm &dm, StockAlarms::Limit limit, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const StockAlarms &alarms() const { return m_alarms; }

public Q_SLOTS:
    void reload();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM_frm &m_dm;
    StockAlarms m_alarms;
    DataGrid *m_grid = nullptr;
};

// "上限库存预警"
class Ttop_kucun_frm : public StockAlarmScreen
{
    Q_OBJECT

public:
    explicit Ttop_kucun_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : StockAlarmScreen(dm, StockAlarms::Limit::Upper, parent)
    {}
};

// "下限库存预警"
class Tbottom_kucun_frm : public StockAlarmScreen
{
    Q_OBJECT

public:
    explicit Tbottom_kucun_frm(TDM_frm &dm, QWidget *parent = nullptr)
        : StockAlarmScreen(dm, StockAlarms::Limit::Lower, parent)
    {}
};
