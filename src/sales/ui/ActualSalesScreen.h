/*
 * Declares the actual-sales dialog, which owns an ActualSales query object built on the shared
 * TDM_frm and hands out its child widgets through accessors so outside code can drive and read it.
 */
#pragma once

#include "sales/ActualSales.h"

#include <QDialog>

class DataGrid;
class DateRangeBar;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class RankingChart;
class TDM_frm;

// "实际销售": sales less returns per customer, the top ten customers and the
// shop's money position.
class ActualSalesScreen : public QDialog
{
    Q_OBJECT

public:
    explicit ActualSalesScreen(TDM_frm &dm, QWidget *parent = nullptr);

    // Refreshes the grid from the range bar's current range.
    void reload();
    void showTop();
    // Returns the result of printGrid.
    bool print();
    void showMoneyPosition();

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    RankingChart *chart() const { return m_chart; }
    QPushButton *topButton() const { return m_top; }
    QPushButton *moneyButton() const { return m_money; }
    QDateEdit *moneyFrom() const { return m_moneyFrom; }
    QDateEdit *moneyTo() const { return m_moneyTo; }
    // "应收金额：" … "退货金额：" values, in that order.
    QList<QLabel *> moneyLabels() const { return m_moneyValues; }

private:
    // Held by reference: the TDM_frm passed in must outlive the dialog.
    TDM_frm &m_dm;
    ActualSales m_actual;
    DataGrid *m_grid;
    DateRangeBar *m_range;
    RankingChart *m_chart;
    QTabWidget *m_tabs;
    QPushButton *m_top;
    QPushButton *m_money;
    QDateEdit *m_moneyFrom;
    QDateEdit *m_moneyTo;
    QList<QLabel *> m_moneyValues;
};
