/*
 * Keeps the source rows in which some searched column holds the keyword as text, case ignored, or
 * in which the text of a reading field matches it through PolyphoneCodes. While a keyword is set
 * and some shown rows match only through their reading, rows that hold the keyword literally are
 * ranked first, within the view's order or the source order. setKeyword, sort and applyOrder share
 * m_ranked, m_sortColumn and m_sortOrder, and each ends by applying the order again.
 */
#include "data/KeywordFilterModel.h"

#include "util/PolyphoneCodes.h"

void KeywordFilterModel::setSearchColumns(const QSet<int> &columns)
{
    m_columns = columns;
    invalidateFilter();
}

void KeywordFilterModel::setReadingFields(const QStringList &fields)
{
    // The list is only stored. Its columns are looked up from the headers on the next setKeyword.
    m_readingFields = fields;
}

void KeywordFilterModel::setKeyword(const QString &keyword)
{
    QAbstractItemModel *src = sourceModel();
    if (!src)
        return;
    // A lazily fetched model searches what it has; fetch it all first.
    while (src->canFetchMore(QModelIndex()))
        src->fetchMore(QModelIndex());
    m_readingColumns.clear();
    for (int c = 0; c < src->columnCount(); ++c) {
        // Header names must match the fields exactly, case included.
        if (m_readingFields.contains(src->headerData(c, Qt::Horizontal).toString()))
            m_readingColumns.append(c);
    }
    m_keyword = keyword.trimmed();
    invalidateFilter();
    // A keyword that matches no row is dropped, so the list shows every row instead of none.
    if (!m_keyword.isEmpty() && rowCount() == 0) {
        m_keyword.clear();
        invalidateFilter();
    }
    applyOrder();
}

void KeywordFilterModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    applyOrder();
}

void KeywordFilterModel::applyOrder()
{
    bool ranked = false;
    if (!m_keyword.isEmpty() && !m_readingColumns.isEmpty()) {
        // Ranking is needed only if some shown row passes through its reading alone; if every row
        // holds the keyword literally, ranking would change nothing.
        for (int r = 0; r < rowCount() && !ranked; ++r)
            ranked = !holdsKeyword(mapToSource(index(r, 0)).row(), QModelIndex());
    }
    // When ranking switches on or off, the rows must be sorted again even if the column and order
    // stay the same.
    const bool changed = ranked != m_ranked;
    m_ranked = ranked;
    // Without a column of the view's any column will do: lessThan keeps the
    // source order within a rank.
    const bool ownSort = m_ranked && m_sortColumn < 0;
    const int column = ownSort ? 0 : m_sortColumn;
    const Qt::SortOrder order = ownSort ? Qt::AscendingOrder : m_sortOrder;
    // QSortFilterProxyModel::sort sorts again only when asked for another column or order.
    // Otherwise invalidate is what makes lessThan run again.
    if (column != sortColumn() || order != sortOrder())
        QSortFilterProxyModel::sort(column, order);
    else if (m_ranked || changed)
        invalidate();
}

bool KeywordFilterModel::holdsKeyword(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *src = sourceModel();
    const int columns = src->columnCount(sourceParent);
    for (int c = 0; c < columns; ++c) {
        // An empty set of search columns means every column is searched.
        if (!m_columns.isEmpty() && !m_columns.contains(c))
            continue;
        const QVariant v = src->data(src->index(sourceRow, c, sourceParent), Qt::EditRole);
        // Only string values are searched; numbers and dates never hold the keyword.
        if (v.typeId() != QMetaType::QString)
            continue;
        if (v.toString().contains(m_keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool KeywordFilterModel::matchesReading(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *src = sourceModel();
    for (int c : m_readingColumns) {
        const QString text = src->data(src->index(sourceRow, c, sourceParent), Qt::EditRole).toString();
        if (PolyphoneCodes::matchesOtherCode(text, m_keyword))
            return true;
    }
    return false;
}

bool KeywordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_keyword.isEmpty())
        return true;
    return holdsKeyword(sourceRow, sourceParent) || matchesReading(sourceRow, sourceParent);
}

bool KeywordFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_ranked) {
        const bool leftHolds = holdsKeyword(left.row(), left.parent());
        const bool rightHolds = holdsKeyword(right.row(), right.parent());
        if (leftHolds != rightHolds) {
            // A descending sort reverses this answer: the rank must survive it.
            return sortOrder() == Qt::AscendingOrder ? leftHolds : rightHolds;
        }
        if (m_sortColumn < 0)
            return left.row() < right.row();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
