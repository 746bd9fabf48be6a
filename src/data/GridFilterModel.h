#pragma once

#include "data/KeywordFilterModel.h"

#include <QHash>
#include <functional>

// The rows under a grid: the search box's keyword (KeywordFilterModel) plus
// the filter row, one condition per column. A condition is text the value
// contains (case ignored), or a comparison with a number: ">100", "<=0",
// "=5", "<>0". A screen may add a condition of its own (setRowFilter).
class GridFilterModel : public KeywordFilterModel
{
    Q_OBJECT

public:
    using KeywordFilterModel::KeywordFilterModel;

    void setColumnFilter(int sourceColumn, const QString &condition);
    QString columnFilter(int sourceColumn) const { return m_conditions.value(sourceColumn); }
    void clearColumnFilters();
    bool hasColumnFilters() const { return !m_conditions.isEmpty(); }

    static bool matches(const QVariant &value, const QString &condition);

    // A condition of the screen's own on the rows held (the goods of the
    // category chosen in a tree); an empty function removes it.
    using RowFilter = std::function<bool(const QAbstractItemModel &source, int sourceRow)>;
    void setRowFilter(RowFilter filter);

    // True while the rows are the source's rows as they are: no keyword,
    // condition, row filter or order of its own.
    bool passesEveryRow() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QHash<int, QString> m_conditions;
    RowFilter m_rowFilter;
};
