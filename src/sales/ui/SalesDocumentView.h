#pragma once

#include <QDate>
#include <QDialog>

class DataGrid;
class QPushButton;
class QTabWidget;
class TDM_frm;

// What "查看客户消费" shows of one document besides its goods rows.
struct SalesDocumentFacts
{
    QString number;
    QDate date;
    QString customerName;
    QString staffName;
    QString remark;
    bool repair = false;
    QString repairFee;
    QString repairItem;
    QString repairRemark;
};

// "查看客户消费" (a repair: "查看维修记录"): one document, read-only, and
// its print on the template xf_mxn.rmf.
class SalesDocumentView : public QDialog
{
    Q_OBJECT

public:
    SalesDocumentView(TDM_frm &dm, const SalesDocumentFacts &facts, QWidget *parent = nullptr);

    // "打印": false when only a message was shown.
    bool print();

    DataGrid *grid() const { return m_grid; }
    QTabWidget *repairTabs() const { return m_tabs; }
    QPushButton *printButton() const { return m_print; }

private:
    TDM_frm &m_dm;
    SalesDocumentFacts m_facts;
    DataGrid *m_grid;
    QTabWidget *m_tabs;
    QPushButton *m_print;
};
