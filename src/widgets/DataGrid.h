#pragma once

#include "data/GridColumn.h"

#include <QColor>
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class GridFilterModel;
class GridFooter;
class GridHeaderView;
class GridModel;
class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTableView;
class QTimer;

// The list of a screen: a read-only table over any Qt model, described by a
// list of GridColumn (titles, formats, hidden columns, two-level titles,
// footer sums/counts/texts, negatives in red on a light blue row), with
// sorting by a click on a title, an optional filter row, the search box
// binding and a status line for the current row.
//
//   m_grid->setColumns({GridColumn("编号").footerLabel("合计："),
//                       GridColumn("产品名称").count(),
//                       GridColumn("进价").money().hide(),
//                       GridColumn("参考销售价格").money()});
//   m_grid->setSourceModel(dm.OpenDataSet(sql));   // owned, fetched lazily
//   m_grid->bindSearchBox(ui.search);
//
// Rows are fetched as the table scrolls. Computed footers read every row, so
// a screen over a very large table supplies its totals from SQL instead
// (setFooterValues).
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;

    // The rows; the caller keeps ownership.
    void setSourceModel(QAbstractItemModel *model);
    // The rows, owned by the grid from now on (a data set from TDM_frm::OpenDataSet).
    void setSourceModel(std::unique_ptr<QAbstractItemModel> model);
    template<typename M>
    void setSourceModel(std::unique_ptr<M> model)
    {
        setSourceModel(std::unique_ptr<QAbstractItemModel>(std::move(model)));
    }
    QAbstractItemModel *sourceModel() const;

    // The rows as shown (filtered, sorted, with the columns): what export and
    // printing read.
    GridModel &model() const;
    GridFilterModel &filterModel() const;
    QTableView *view() const;
    GridHeaderView *header() const;

    // --- footer --------------------------------------------------------------
    // Totals from the caller (by field), shown as given; rows are not read.
    void setFooterValues(const QVariantMap &totalsByField);
    // Back to sums and counts over the rows shown.
    void computeFooters();
    QString footerText(const QString &field) const;
    // The footer row as drawn under the columns (empty while it is hidden).
    QStringList shownFooter() const;

    // --- search and filters ----------------------------------------------------
    // Typing in the edit filters the rows on every text column; a keyword
    // found nowhere leaves all rows shown.
    void bindSearchBox(QLineEdit *edit);
    void setKeyword(const QString &keyword);
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;

    // --- rows ----------------------------------------------------------------
    int rowCount() const;
    int currentRow() const;   // -1 when none
    void setCurrentRow(int row);
    QVariant value(int row, const QString &field) const;
    QVariant currentValue(const QString &field) const;

    // --- status line -----------------------------------------------------------
    // A fixed hint ("双击鼠标左键或者单击鼠标右键点[选定]进行选择"), shown when
    // no row text applies.
    void setStatusHint(const QString &text);
    // The text for the current row (an empty text shows the hint).
    void setRowStatus(std::function<QString(int row)> describe);
    QString statusText() const;
    // The grid's own status line under the footer; screens with a status
    // bar of their own connect statusTextChanged instead.
    void setStatusLineVisible(bool visible);

    // --- sorting ---------------------------------------------------------------
    // A click on a title sorts the rows shown. A screen whose list is too big
    // to sort in memory sorts in SQL instead: the handler gets the field and
    // order and queries again.
    void setSortHandler(std::function<void(const QString &field, Qt::SortOrder order)> handler);

    void setRowBackground(const QColor &color);
    // Widths from the titles and the rows in view (done after every new query).
    void fitColumns();

Q_SIGNALS:
    void currentRowChanged(int row);
    // Double click or Enter on a row.
    void rowActivated(int row);
    void statusTextChanged(const QString &text);

private:
    void applyColumnLayout();
    void updateStatus();
    void refreshFooter();
    void syncScrollBar();

    std::unique_ptr<QAbstractItemModel> m_owned;
    QAbstractItemModel *m_source = nullptr;
    GridFilterModel *m_filter = nullptr;
    GridModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    GridHeaderView *m_header = nullptr;
    GridFooter *m_footer = nullptr;
    QScrollBar *m_hbar = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_filterTimer = nullptr;
    QTimer *m_fitTimer = nullptr;
    QTimer *m_footerTimer = nullptr;
    QString m_hint;
    QString m_statusText;
    std::function<QString(int)> m_rowStatus;
    std::function<void(const QString &, Qt::SortOrder)> m_sortHandler;
    bool m_statusLineVisible = false;
};
