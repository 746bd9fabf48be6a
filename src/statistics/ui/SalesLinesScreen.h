#pragma once

#include "statistics/SalesLines.h"

#include "widgets/ListScreen.h"

class DataGrid;
class DateRangeBar;
class QLabel;
class QPushButton;
class TDM_frm;

// The single lines behind a total: of one customer, staff member or goods,
// or a customer's returns, in the period of the screen that opened it; and
// the lists of all sales lines and all return lines with their own period
// bar. Clicking a line shows its goods in the status line.
class SalesLinesScreen : public ListScreen
{
    Q_OBJECT

public:
    // A detail: `code` and `name` from the opener's current row.
    SalesLinesScreen(TDM_frm &dm, SalesLineKind kind, const QString &code, const QString &name, const DateRange &range,
                     QWidget *parent = nullptr);
    // A list of all lines (AllSales, AllReturns): all data on opening.
    SalesLinesScreen(TDM_frm &dm, SalesLineKind kind, QWidget *parent = nullptr);
    ~SalesLinesScreen() override;

    // "查看销售明细" of the customer list: every line of the customer, titled
    // "仅显示数量", printed with the customer's name.
    static void openFromCustomerList(TDM_frm &dm, const QString &code, const QString &name, QWidget *parent);

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }   // lists only
    QPushButton *exportButton() const { return m_export; }

public Q_SLOTS:
    void reload();
    void print();
    void exportLines();

private:
    SalesLinesScreen(TDM_frm &dm, SalesLines lines, const QString &name, const DateRange &range, QWidget *parent);
    void build(const QString &name);

    TDM_frm &m_dm;
    SalesLines m_lines;
    DateRange m_fixedRange;
    DataGrid *m_grid = nullptr;
    DateRangeBar *m_range = nullptr;
    QPushButton *m_export = nullptr;
};
