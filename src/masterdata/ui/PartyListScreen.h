#pragma once

#include "data/GridColumn.h"
#include "masterdata/PartyRecords.h"

#include <QDialog>
#include <optional>

class DataGrid;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

// The frame the customer, staff and supplier lists share: heading, tool bar,
// the "全文检索：" box (Enter applies it), the grid and the status line.
class PartyListScreen : public QDialog
{
    Q_OBJECT

public:
    PartyListScreen(const QString &title, const QString &heading, QWidget *parent);
    ~PartyListScreen() override;

    DataGrid *grid() const { return m_grid; }
    QLabel *heading() const { return m_heading; }
    QWidget *toolBar() const { return m_toolBar; }
    QLineEdit *searchEdit() const { return m_search; }
    QMenu *gridMenu() const { return m_menu; }
    QString statusText() const;
    // Code and name of the current row; empty when the list is empty.
    QString currentCode() const;
    QString currentName() const;

    // Runs the list query again, keeping the current row where it can.
    void requery(const QString &keepCode = QString());
    // The search box as Enter applies it.
    void applySearch();

protected:
    // The register the list shows (a member of the screen).
    virtual const PartyRecords &records() const = 0;
    QPushButton *addToolButton(const QString &text);
    void finishToolBar();
    void setStatusText(const QString &text);
    // Opens maximised; sized to the work area too, for desktops that do not
    // maximise dialogs.
    void openMaximised();
    void setGridColumns(const QList<GridColumn> &columns);
    // The list model, or null after the error was shown; the base opens
    // PartyRecords::openListOrReport().
    virtual std::unique_ptr<QSqlQueryModel> openRows();
    // A double-click or Enter on a row, and a double-click on an empty list.
    virtual void rowActivated() = 0;
    // The grid's pop-up menu; empty menus are not shown.
    void addFilterBarActions();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter in the search field filters; Enter again on the same text acts on
    // the current row, as Enter in the grid does.
    void searchEntered();

    QLabel *m_heading = nullptr;
    QWidget *m_toolBar = nullptr;
    QHBoxLayout *m_toolLayout = nullptr;
    QLineEdit *m_search = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_status = nullptr;
    QMenu *m_menu = nullptr;
    std::optional<QString> m_appliedSearch;
};
