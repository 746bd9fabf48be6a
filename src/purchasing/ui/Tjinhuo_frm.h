/*
 * Declares the purchase entry dialog, which owns its StockInDocument by value as the grid's model,
 * keeps plain pointers to the child widgets it builds, and hands several of them out through
 * accessors.
 */
#pragma once

#include "purchasing/StockInDocument.h"
#include "widgets/GoodsChooser.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class StockInLineDelegate;
class Dialogs;
class TDM_frm;

// The purchase document screen "产品进货：": lines by barcode or from the
// goods chooser, saved as one document.
class Tjinhuo_frm : public QDialog
{
    Q_OBJECT

public:
    Tjinhuo_frm(TDM_frm &dm, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Tjinhuo_frm() override;

    // Without a chooser "新增一笔(&A)" asks for a goods code.
    void setGoodsChooser(GoodsChooser chooser) { m_chooser = std::move(chooser); }

    // The same object is the grid's model, so changes made through this reference show in the grid
    // at once.
    StockInDocument &document() { return m_doc; }
    QTableView *grid() const { return m_grid; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QDateEdit *dateEdit() const { return m_date; }
    QAction *addLineAction() const { return m_addAction; }
    QAction *deleteLineAction() const { return m_deleteAction; }
    QPushButton *okButton() const { return m_ok; }

public Q_SLOTS:
    void addLine();
    void deleteLine();
    void save();
    // reject() asks the document before closing; done() drops an open editor on every way out.
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void barcodeEntered();
    void commitEdit();
    void closeEditorUnsaved();
    // Returns false when the current line was refused and focus has been put back on it.
    bool postCurrentLine();
    void focusQuantity(int line);
    void focusCell(int line, int column);
    void currentLineLeft(int line);
    void updateFooter();
    void syncFooterWidths();

    StockInDocument m_doc;
    GoodsChooser m_chooser;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_barcode = nullptr;
    QTableView *m_grid = nullptr;
    QTableWidget *m_footer = nullptr;
    StockInLineDelegate *m_delegate = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    // True only around removeLine in deleteLine; while set, the row-change handler posts nothing.
    bool m_removing = false;
};
