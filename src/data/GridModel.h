#pragma once

#include "data/GridColumn.h"

#include <QAbstractProxyModel>
#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QVariantMap>
#include <QVector>

// A list as a screen shows it: the columns of a result set chosen, ordered,
// titled and formatted by a list of GridColumn, with the footer row of the
// list. Rows are the source's rows one to one, so a lazily fetched source
// stays lazy. Column n of this model is columns()[n]; a column whose field
// the source does not have stays empty.
//
// Footers are either computed over all rows (which fetches every row of a
// lazy source: fine for small lists) or supplied by the screen, for example
// from a "select count(*), sum(...)" over a 300,000-row table.
class GridModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    enum Role {
        ValueRole = Qt::UserRole + 100,   // the stored value, signed
        TextRole,                         // formatted with the column's format, signed
        FieldRole,                        // header: the field name
        BandRole,                         // header: upper title
        NumberFormatRole,                 // header: spreadsheet format; "@" writes text
    };

    static QColor negativeRowColor() { return QColor(166, 202, 240); }
    static QColor negativeTextColor() { return QColor(Qt::red); }

    explicit GridModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;   // -1 when not listed
    int sourceColumn(int column) const;         // -1 when the source lacks the field
    QList<int> visibleColumns() const;          // list order, hidden ones left out
    bool hasBands() const;

    // Every row on one background (the refund list shows all rows light blue).
    void setRowBackground(const QColor &color);
    QColor rowBackground() const { return m_rowBackground; }

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;

    // --- footer -------------------------------------------------------------
    bool hasFooter() const;
    // Shown as given, by field; rows are not read. A sum or count column
    // without a value shows nothing.
    void setFooterValues(const QVariantMap &valuesByField);
    // Back to computing sums and counts over the rows.
    void computeFooters();
    bool footersSupplied() const { return m_supplied; }
    const QVariantMap &suppliedFooterValues() const { return m_suppliedValues; }
    QVariant footerValue(int column) const;   // Sum: a double; Count: an int; Text: the text
    QString footerText(int column) const;     // as shown

    // Reads every row of a lazy source.
    void fetchAll();

    // --- QAbstractItemModel -------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // The footer row needs to be read again.
    void footersChanged();

private:
    void rebuildMapping();
    void markFootersDirty();
    void computeNow() const;
    bool rowIsAlert(int row) const;

    QList<GridColumn> m_columns;
    QVector<int> m_sourceColumn;   // per column of this model
    QColor m_rowBackground;
    bool m_supplied = false;
    QVariantMap m_suppliedValues;
    mutable bool m_footersDirty = true;
    mutable bool m_footersSignalled = false;
    mutable QVector<QVariant> m_footerValues;
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QPersistentModelIndex> m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};
