#pragma once

#include "sales/SalesDocument.h"

#include <QDialog>

class DataGrid;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM_frm;

// "销售单据" (in repair mode "维修记录"): a document for a named customer.
// Its lines are written as they are added; it closes only through "取消" or
// a completed settlement, never by a stray key or the window frame.
class SalesDocumentScreen : public QDialog
{
    Q_OBJECT

public:
    // The mode is the data module's SalesDocumentMode ("维修": repair).
    explicit SalesDocumentScreen(TDM_frm &dm, QWidget *parent = nullptr);
    ~SalesDocumentScreen() override;

    SalesDocument &document() { return m_document; }
    SalesHeader header() const;

    // The settlement screen, run modally; tests replace it. True once the
    // document is settled.
    using SettlementRunner = std::function<bool(SalesDocumentScreen &, const SalesHeader &)>;
    void setSettlementRunner(SettlementRunner runner) { m_settle = std::move(runner); }
    // The document view after the print question; tests replace it.
    using ViewOpener = std::function<void(SalesDocumentScreen &)>;
    void setViewOpener(ViewOpener opener) { m_openView = std::move(opener); }

    // --- the user's actions -----------------------------------------------
    void chooseCustomer();
    void chooseStaff();
    void addItems();
    void deleteItem();
    void confirm();
    // "取消", Esc: true when the document is gone and the screen closed.
    bool cancelDocument();
    void reject() override;
    void refreshLines();

    // --- for tests -----------------------------------------------------------
    DataGrid *grid() const { return m_grid; }
    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *customerEdit() const { return m_customer; }
    QLineEdit *staffEdit() const { return m_staff; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *remarkEdit() const { return m_remark; }
    QLineEdit *feeEdit() const { return m_fee; }
    QComboBox *itemBox() const { return m_item; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QAction *addItemAction() const { return m_addAction; }
    QAction *deleteItemAction() const { return m_deleteAction; }
    void setCustomer(const QString &code, const QString &name);
    void setStaff(const QString &code, const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    TDM_frm &m_dm;
    SalesDocument m_document;
    SettlementRunner m_settle;
    ViewOpener m_openView;
    bool m_finished = false;
    QString m_customerCode;
    QString m_staffCode;
    QLineEdit *m_customer;
    QLineEdit *m_staff;
    QLineEdit *m_number;
    QDateEdit *m_date;
    QLineEdit *m_remark;
    QLineEdit *m_fee;
    QComboBox *m_item;
    QLineEdit *m_repairRemark;
    QTabWidget *m_tabs;
    DataGrid *m_grid;
    QAction *m_addAction;
    QAction *m_deleteAction;
    QPushButton *m_findStaff;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
