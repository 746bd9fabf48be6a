#pragma once

#include "statistics/GrossProfit.h"

#include <QDialog>

class DataGrid;
class QButtonGroup;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDM_frm;

// "毛利统计": sales value and gross profit of a period by customer, goods,
// category or day ("统计"), or by month of a year ("年度统计"). The last
// 31 days by customer are shown on opening.
class GrossProfitScreen : public QDialog
{
    Q_OBJECT

public:
    explicit GrossProfitScreen(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QButtonGroup *groupings() const { return m_groupings; }
    QPushButton *computeButton() const { return m_compute; }
    QToolButton *yearButton() const { return m_year; }
    QMenu *yearMenu() const { return m_yearMenu; }

public Q_SLOTS:
    // "统计" with the chosen grouping and period.
    void compute();
    void computeYear(int year);

private:
    void showRows(std::unique_ptr<QSqlQueryModel> rows, const QString &nameTitle);

    TDM_frm &m_dm;
    GrossProfit m_profit;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QButtonGroup *m_groupings = nullptr;
    QPushButton *m_compute = nullptr;
    QToolButton *m_year = nullptr;
    QMenu *m_yearMenu = nullptr;
    DataGrid *m_grid = nullptr;
};
