#pragma once

#include "sales/SalesList.h"

#include <QDialog>

class DataGrid;
class DateRangeBar;
class QAction;
class QLabel;
class QPushButton;
class SalesDocumentView;
class TDM_frm;

// "销售列表" (in repair mode "维修记录列表"): documents by period, their view
// and print, and their deletion with its effects reversed.
class Txfgl_frm : public QDialog
{
    Q_OBJECT

public:
    // The mode is the data module's SalesDocumentMode ("维修": repairs).
    explicit Txfgl_frm(TDM_frm &dm, QWidget *parent = nullptr);

    // The document view and "客户消费" run through these; tests replace them.
    using ViewRunner = std::function<void(SalesDocumentView &)>;
    void setViewRunner(ViewRunner runner) { m_runView = std::move(runner); }
    using NewDocumentRunner = std::function<void()>;
    void setNewDocumentRunner(NewDocumentRunner runner) { m_newDocument = std::move(runner); }

    void showView(SalesList::View view);
    void viewDocument();
    void deleteDocument();
    bool print();
    void newDocument();

    SalesList::View view() const { return m_view; }
    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QLabel *statusLabel() const { return m_status; }
    QAction *deleteAction() const { return m_deleteAction; }

private:
    TDM_frm &m_dm;
    SalesList m_list;
    SalesList::View m_view = SalesList::View::Opening;
    ViewRunner m_runView;
    NewDocumentRunner m_newDocument;
    DataGrid *m_grid;
    DateRangeBar *m_range;
    QLabel *m_status;
    QAction *m_deleteAction;
};
