/*
 * Runs each entry inside one Transaction, keeping each entry's removed-row count, and logs only
 * nonzero counts once the commit succeeds; a DbError from an entry or the commit returns false
 * with a warning.
 */
#include "data/StartupSweep.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"

#include <QtGlobal>

StartupSweep::StartupSweep(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

bool StartupSweep::run(const TDM_frm &dm) const
{
    // Filled in entry order, so removed[i] belongs to m_entries[i] in the loop below.
    std::vector<int> removed;
    try {
        Transaction tx(dm);
        for (const Entry &entry : m_entries)
            removed.push_back(entry.remove(dm));
        tx.commit();
    } catch (const DbError &e) {
        // Leftovers only cost a number or a row; the shop can still work.
        qWarning("start-up sweep failed, nothing removed: %s", qUtf8Printable(e.message()));
        return false;
    }
    // Logging waits until after the commit, so a failed run reports no removals.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (removed[i] > 0)
            qInfo("start-up sweep: removed %d %s", removed[i], qUtf8Printable(m_entries[i].what));
    }
    return true;
}
