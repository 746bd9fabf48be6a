#pragma once

#include <QString>
#include <functional>
#include <vector>

class TDM_frm;

// Clears, once when the program opens the user database, what a copy killed
// while a screen was open left in the file (a reserved number, a half-built
// document). Each kind of leftover is one entry; all entries run in one
// write transaction, so a failure removes nothing and the program starts
// all the same.
class StartupSweep
{
public:
    struct Entry
    {
        // What the entry removes, for the log.
        QString what;
        // Removes the leftovers of days before dm.today() (another till may
        // still hold today's open) and returns how many rows went. Throws
        // DbError.
        std::function<int(const TDM_frm &dm)> remove;
    };

    explicit StartupSweep(std::vector<Entry> entries);

    // Runs every entry and logs (qInfo) what each removed. False, with a
    // warning in the log and nothing removed, when one of them failed.
    bool run(const TDM_frm &dm) const;

private:
    std::vector<Entry> m_entries;
};
