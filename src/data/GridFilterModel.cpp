/*
 * Narrows the rows that the keyword test of KeywordFilterModel lets through. A row stays only if
 * the screen's row filter, when set, accepts it and every column condition matches that row's
 * stored value. Setting a condition or a row filter first fetches every row of a lazy source and
 * then runs the filter again.
 */
#include "data/GridFilterModel.h"

#include "util/Money.h"

void GridFilterModel::setColumnFilter(int sourceColumn, const QString &condition)
{
    // Trimmed, so a condition of only spaces removes the column's filter instead of searching for
    // spaces.
    const QString c = condition.trimmed();
    if (c.isEmpty())
        m_conditions.remove(sourceColumn);
    else
        m_conditions.insert(sourceColumn, c);
    // The conditions are literal: every row must be there to be judged.
    if (QAbstractItemModel *src = sourceModel()) {
        // The loop stops at once when no condition is left, so clearing a filter never forces a
        // full fetch.
        while (!m_conditions.isEmpty() && src->canFetchMore(QModelIndex()))
            src->fetchMore(QModelIndex());
    }
    invalidateFilter();
}

void GridFilterModel::setRowFilter(RowFilter filter)
{
    m_rowFilter = std::move(filter);
    if (QAbstractItemModel *src = sourceModel()) {
        // An empty function fetches nothing and only runs the filter again.
        while (m_rowFilter && src->canFetchMore(QModelIndex()))
            src->fetchMore(QModelIndex());
    }
    invalidateFilter();
}

void GridFilterModel::clearColumnFilters()
{
    if (m_conditions.isEmpty())
        return;
    m_conditions.clear();
    invalidateFilter();
}

bool GridFilterModel::matches(const QVariant &value, const QString &condition)
{
    // Two-character operators must come first: ">=5" also starts with ">", and "=5" would then
    // fail to parse, so the condition would be searched as text.
    static const QStringList operators = {QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                          QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral("=")};
    for (const QString &op : operators) {
        if (!condition.startsWith(op))
            continue;
        Money wanted;
        // For example ">abc" leaves the loop here, and the whole ">abc" is then searched for as
        // text in the value.
        if (!Money::parse(condition.mid(op.size()), &wanted))
            break;   // not a number: taken as text below
        Money have;
        // A null or non-numeric cell never passes a numeric comparison, not even "<>0".
        if (value.isNull() || !Money::parse(value.toString(), &have))
            return false;
        if (op == QLatin1String(">="))
            return have >= wanted;
        if (op == QLatin1String("<="))
            return have <= wanted;
        if (op == QLatin1String("<>"))
            return have != wanted;
        if (op == QLatin1String(">"))
            return have > wanted;
        if (op == QLatin1String("<"))
            return have < wanted;
        return have == wanted;
    }
    return value.toString().contains(condition, Qt::CaseInsensitive);
}

bool GridFilterModel::passesEveryRow() const
{
    // A negative sortColumn() means no order of this model's own.
    return !isFiltering() && !m_rowFilter && m_conditions.isEmpty() && sortColumn() < 0;
}

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!KeywordFilterModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    const QAbstractItemModel *src = sourceModel();
    if (m_rowFilter && !m_rowFilter(*src, sourceRow))
        return false;
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it) {
        const QVariant v = src->data(src->index(sourceRow, it.key(), sourceParent), Qt::EditRole);
        if (!matches(v, it.value()))
            return false;
    }
    return true;
}
