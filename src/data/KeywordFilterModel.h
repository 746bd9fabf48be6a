#pragma once

#include <QSortFilterProxyModel>
#include <QList>
#include <QSet>
#include <QStringList>

// The search box of the list screens: a row passes when one of its text
// columns contains the keyword (as literal text, ignoring case). A keyword
// that matches no row leaves every row visible.
//
// A screen may name columns whose text also matches by the initials of other
// readings of its polyphonic characters (PolyphoneCodes): rows found that way
// come after the rows that hold the keyword, whatever column orders them.
class KeywordFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Columns to search; when empty, every column whose value is text.
    void setSearchColumns(const QSet<int> &columns);
    void setKeyword(const QString &keyword);
    // Columns (source header titles) also matched through other readings.
    void setReadingFields(const QStringList &fields);
    QString keyword() const { return m_keyword; }
    // True while the keyword actually narrows the rows.
    bool isFiltering() const { return !m_keyword.isEmpty(); }
    // True while rows found only through other readings are listed (last).
    bool listsOtherReadings() const { return m_ranked; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool holdsKeyword(int sourceRow, const QModelIndex &sourceParent) const;
    bool matchesReading(int sourceRow, const QModelIndex &sourceParent) const;
    void applyOrder();

    QString m_keyword;
    QSet<int> m_columns;
    QStringList m_readingFields;
    QList<int> m_readingColumns;
    // The order the view asked for; while rows found through other readings
    // are listed, the proxy sorts even without a column, to put them last.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_ranked = false;
};
