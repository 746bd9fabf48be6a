#pragma once

#include "purchasing/StockQuery.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class DataGrid;
class QLineEdit;
class QMenu;
class QPushButton;
class QSqlQueryModel;
class QStatusBar;
class TDM_frm;
class TzorDBTreeView;

// "库存管理" (also "实际库存", without the purchase and return buttons):
// the stock of every goods whose stock is counted, by category, with the
// way into purchases, returns and their lines.
class Tkucun_frm : public QDialog
{
    Q_OBJECT

public:
    // `hiddenButtons`: texts of buttons the opening command hides.
    Tkucun_frm(TDM_frm &dm, const QStringList &hiddenButtons = {}, QWidget *parent = nullptr);
    ~Tkucun_frm() override;

    StockQuery &query() { return m_query; }
    DataGrid *grid() const { return m_grid; }
    TzorDBTreeView *tree() const { return m_tree; }
    QLineEdit *searchEdit() const { return m_search; }
    QPushButton *purchaseButton() const { return m_purchase; }
    QPushButton *returnButton() const { return m_return; }
    QStatusBar *statusBar() const { return m_status; }

public Q_SLOTS:
    // "刷新": the list's statement again, as it stands.
    void refresh();
    // "去除零库存商品"
    void leaveOutZeroStock();
    void purchase();
    void returnGoods();
    void print();
    void search();
    void allPurchaseLines();
    void allReturnLines();
    void purchaseLinesOfGoods();
    void returnLinesOfGoods();

private:
    void categoryChosen(const QModelIndex &node);
    void sortBy(const QString &field, Qt::SortOrder order);
    void updateFooter();
    QString currentGoods() const;

    TDM_frm &m_dm;
    StockQuery m_query;
    StockQuery::Totals m_totals;
    std::unique_ptr<QSqlQueryModel> m_categories;
    QString m_keyword;
    TzorDBTreeView *m_tree = nullptr;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_purchase = nullptr;
    QPushButton *m_return = nullptr;
    QMenu *m_gridMenu = nullptr;
    QStatusBar *m_status = nullptr;
};
