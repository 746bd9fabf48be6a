/*
 * Declares the customer-return list dialog, which owns a CustomerReturnList with the current
 * filter and runs CustomerReturnScreen for new returns, through a replaceable runner when one is
 * set.
 */
#pragma once

#include "sales/CustomerReturnList.h"

#include <QDialog>

class DataGrid;
class DateRangeBar;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM_frm;
class CustomerReturnScreen;

// "客户退货列表": the returns, by customer or period; new returns, their
// print and their deletion.
class CustomerReturnListScreen : public QDialog
{
    Q_OBJECT

public:
    explicit CustomerReturnListScreen(TDM_frm &dm, QWidget *parent = nullptr);

    // "客户退货" runs the return screen through this; tests replace it.
    using ReturnRunner = std::function<void(CustomerReturnScreen &)>;
    // With no runner set, newReturn opens the return screen with exec.
    void setReturnRunner(ReturnRunner runner) { m_runReturn = std::move(runner); }

    void reload();
    void newReturn();
    void deleteReturn();
    bool printList();
    bool printDocument();

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QTreeWidget *tree() const { return m_tree; }
    QAction *deleteAction() const { return m_deleteAction; }
    QAction *printDocumentAction() const { return m_printDocumentAction; }
    QPushButton *newReturnButton() const { return m_new; }

private:
    void customerChosen(QTreeWidgetItem *item);
    // Gives the 流水号 of the current row, or of row 0 when none is current; nullopt only for an
    // empty grid.
    std::optional<QString> currentNumber() const;

    TDM_frm &m_dm;
    CustomerReturnList m_list;
    // reload reads only this, so each caller sets it first.
    CustomerReturnList::Filter m_filter;
    ReturnRunner m_runReturn;
    DataGrid *m_grid;
    DateRangeBar *m_range;
    QTreeWidget *m_tree;
    QAction *m_deleteAction;
    QAction *m_printDocumentAction;
    QPushButton *m_new;
};
