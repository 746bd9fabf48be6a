#pragma once

#include "purchasing/ShelfLife.h"

#include <QDialog>

class DataGrid;
class QDateEdit;
class QPushButton;
class TDM_frm;

// "保质期管理": purchase lines reaching the end of their shelf life in a
// period, and the later movements of the goods of the chosen line.
class TfrmGoodsOverDueRpt : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGoodsOverDueRpt(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *result() const { return m_result; }
    DataGrid *later() const { return m_later; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }

public Q_SLOTS:
    // "执行"
    void run();

private:
    void showLater(int row);

    TDM_frm &m_dm;
    ShelfLife m_shelf;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    DataGrid *m_result = nullptr;
    DataGrid *m_later = nullptr;
};
