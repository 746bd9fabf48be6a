#include "data/KeywordFilterModel.h"

void KeywordFilterModel::setSearchColumns(const QSet<int> &columns)
{
    m_columns = columns;
    invalidateFilter();
}

void KeywordFilterModel::setKeyword(const QString &keyword)
{
    QAbstractItemModel *src = sourceModel();
    if (!src)
        return;
    // A lazily fetched model searches what it has; fetch it all first.
    while (src->canFetchMore(QModelIndex()))
        src->fetchMore(QModelIndex());
    m_keyword = keyword.trimmed();
    invalidateFilter();
    if (!m_keyword.isEmpty() && rowCount() == 0) {
        m_keyword.clear();
        invalidateFilter();
    }
}

bool KeywordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_keyword.isEmpty())
        return true;
    const QAbstractItemModel *src = sourceModel();
    const int columns = src->columnCount(sourceParent);
    for (int c = 0; c < columns; ++c) {
        if (!m_columns.isEmpty() && !m_columns.contains(c))
            continue;
        const QVariant v = src->data(src->index(sourceRow, c, sourceParent), Qt::EditRole);
        if (v.typeId() != QMetaType::QString)
            continue;
        if (v.toString().contains(m_keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
