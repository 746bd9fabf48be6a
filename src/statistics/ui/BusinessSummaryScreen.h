#pragma once

#include "statistics/BusinessSummary.h"

#include <QDialog>
#include <memory>

class DataGrid;
class DateRangeBar;
class QPushButton;
class QSqlQueryModel;
class TDM_frm;
class TzorDBTreeView;

// "营业汇总": per goods the company's purchases and supplier returns against
// the customers' purchases and returns, with the current stock, by category
// and period; "客户实际消费前10名" ranks the goods by customers' actual
// consumption.
class BusinessSummaryScreen : public QDialog
{
    Q_OBJECT

public:
    explicit BusinessSummaryScreen(TDM_frm &dm, QWidget *parent = nullptr);
    ~BusinessSummaryScreen() override;

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QPushButton *topButton() const { return m_top; }
    TzorDBTreeView *tree() const { return m_tree; }

public Q_SLOTS:
    void reload();
    void showTop();
    void print();

private:
    void categoryChosen(const QModelIndex &node);

    TDM_frm &m_dm;
    BusinessSummary m_summary;
    std::unique_ptr<QSqlQueryModel> m_categories;
    bool m_showingTop = false;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    QPushButton *m_top = nullptr;
    TzorDBTreeView *m_tree = nullptr;
};
