#pragma once

#include "pos/PosSalesQuery.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QDateEdit;
class QPushButton;
class TDM_frm;

// "销售查询" (F7 at the till): one day's sales per goods or per POS group,
// printed on the receipt printer. F5, F6 and F7 work anywhere in the
// dialog; Esc closes it.
class PosSalesQueryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PosSalesQueryDialog(TDM_frm &dm, QWidget *parent = nullptr);
    ~PosSalesQueryDialog() override;

    void query(PosSalesQuery::Kind kind);
    void print();
    // Pinned by tests; the clock otherwise.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    PosSalesQuery::Kind kind() const { return m_kind; }
    QDateEdit *dateEdit() const { return m_date; }
    DataGrid *grid() const { return m_grid; }
    QPushButton *goodsButton() const { return m_goods; }
    QPushButton *groupButton() const { return m_group; }
    QPushButton *printButton() const { return m_print; }

private:
    TDM_frm &m_dm;
    PosSalesQuery::Kind m_kind = PosSalesQuery::Kind::Group;
    QList<PosSalesQuery::Row> m_rows;
    std::function<QDateTime()> m_clock;
    QDateEdit *m_date;
    DataGrid *m_grid;
    QPushButton *m_goods;
    QPushButton *m_group;
    QPushButton *m_print;
};
