#pragma once

#include <QDate>
#include <QDialog>

class DataGrid;
class DateRangeBar;
class QHBoxLayout;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;
class RankingChart;

// The frame of a list screen: the heading, a toolbar of buttons (and the
// date bar, when the list has a period), the grid or the grid beside its
// ranking chart, and a status line. Summary, detail and line-list screens of
// every subsystem are built on it, so they look and behave alike:
//
//     ListScreen frame(tr("进货汇总"));
//     QPushButton *print = frame.addToolButton(tr("  打印  "));
//     DateRangeBar *range = frame.addRangeBar(dm.today());
//     DataGrid *grid = frame.addGrid();
class ListScreen : public QDialog
{
    Q_OBJECT

public:
    explicit ListScreen(const QString &title, QWidget *parent = nullptr);

    // A toolbar button that does not take Enter.
    QPushButton *addToolButton(const QString &text);
    // The date bar, after the toolbar's buttons, taking the rest of the row.
    DateRangeBar *addRangeBar(const QDate &today);
    // Fields between the toolbar and the grid (a goods' description).
    void addBlock(QLayout *block);
    DataGrid *addGrid();
    // The grid on a "列表" tab and a ranking chart on "排名示意图".
    DataGrid *addGridWithChart(const QString &chartTitle);
    // A status line under the grid that shows the grid's status text.
    QStatusBar *addStatusLine();

    QTabWidget *tabs() const { return m_tabs; }
    RankingChart *chart() const { return m_chart; }

private:
    void finishToolBar();
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_tools = nullptr;
    bool m_toolsFinished = false;
    DataGrid *m_grid = nullptr;
    QTabWidget *m_tabs = nullptr;
    RankingChart *m_chart = nullptr;
};
