/*
 * Declares the actual-purchases dialog, which owns its ActualPurchases query and the category rows
 * behind its tree, and hands its widgets out through accessors.
 */
#pragma once

#include "purchasing/ActualPurchases.h"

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

// "实际进货": purchases minus returns per goods, by category and period,
// with the top 10 and its bar chart.
class Tjinhuo_shiji_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Tjinhuo_shiji_frm(TDM_frm &dm, QWidget *parent = nullptr);
    ~Tjinhuo_shiji_frm() override;

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    RankingChart *chart() const { return m_chart; }
    QTabWidget *tabs() const { return m_tabs; }
    TzorDBTreeView *tree() const { return m_tree; }
    QPushButton *topButton() const { return m_top; }

public Q_SLOTS:
    void reload();
    void showTop();
    void print();

private:
    void categoryChosen(const QModelIndex &node);

    TDM_frm &m_dm;
    ActualPurchases m_actual;
    // Owned here because the tree is handed only a raw pointer to these rows.
    std::unique_ptr<QSqlQueryModel> m_categories;
    // True while the grid holds the top-10 rows; it decides whether a category change calls
    // showTop() or reload().
    bool m_showingTop = false;
    TzorDBTreeView *m_tree = nullptr;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    QTabWidget *m_tabs = nullptr;
    RankingChart *m_chart = nullptr;
    QPushButton *m_top = nullptr;
};
