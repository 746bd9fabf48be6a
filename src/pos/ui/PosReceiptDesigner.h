#pragma once

#include "pos/PosReceipt.h"

#include <QDialog>

class QTableWidget;
class QPushButton;
class TDM_frm;

// "小票设计器": the receipt's columns in an editable grid. Changes stay on
// the screen until "保存(&Y)" stores them all in one transaction and closes;
// "取消(&C)" or Esc leaves the stored layout as it was.
class PosReceiptDesigner : public QDialog
{
    Q_OBJECT

public:
    enum GridColumn { ColIndexColumn, TitleColumn, FieldColumn, WidthColumn, AlignColumn };

    explicit PosReceiptDesigner(TDM_frm &dm, QWidget *parent = nullptr);
    ~PosReceiptDesigner() override;

    // False after a message when the layout could not be read.
    bool load();
    void addColumn();
    void deleteColumn();
    void save();

    // The rows as the grid shows them.
    QList<PosLayoutRow> rows() const;
    QTableWidget *grid() const { return m_grid; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    // A click or Tab into a cell's editor makes its row the current one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appendRow(const PosLayoutRow &row);

    TDM_frm &m_dm;
    QTableWidget *m_grid;
    QList<qint64> m_ids;   // per grid row; 0 for a new one
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
