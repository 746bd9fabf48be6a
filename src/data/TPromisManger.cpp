/*
 * Keeps the logged-in user's grants sorted by name without regard to case, so each lookup is a
 * binary search. LoadFromDataSet reads the name and flag columns by name from a query and passes
 * them to load, which sorts them.
 */
#include "data/TPromisManger.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

bool lessByName(const TPromisManger::Entry &a, const TPromisManger::Entry &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

}

void TPromisManger::LoadFromDataSet(QSqlQuery &query)
{
    // Columns are found by name, so their order in the query does not matter.
    const int nameColumn = query.record().indexOf(QStringLiteral("PromiseName"));
    const int enabledColumn = query.record().indexOf(QStringLiteral("Enabled"));
    QList<Entry> entries;
    while (query.next()) {
        // Yes/no columns hold -1 or 0; any non-zero value is a grant.
        entries.append({query.value(nameColumn).toString(), query.value(enabledColumn).toInt() != 0});
    }
    load(entries);
}

void TPromisManger::load(const QList<Entry> &entries)
{
    m_entries = entries;
    // A stable sort keeps duplicate names in query order.
    std::stable_sort(m_entries.begin(), m_entries.end(), lessByName);
}

bool TPromisManger::HasPermission(const QString &name) const
{
    // lower_bound finds the first entry with the same name ignoring case; the loop then checks
    // each duplicate.
    auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), Entry{name, false}, lessByName);
    for (; it != m_entries.cend() && it->name.compare(name, Qt::CaseInsensitive) == 0; ++it) {
        if (it->enabled)
            return true;
    }
    return false;
}
