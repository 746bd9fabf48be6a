#pragma once

#include "app/DatabaseBackup.h"

#include <QString>
#include <functional>

class TDM_frm;

// Putting a backup back in place of the user database.
namespace DatabaseRestore {

enum class Outcome {
    Cancelled,   // no file chosen, the question answered No, or the copy stopped
    Refused,     // the file is not a good backup of this shop, or another copy holds the database
    Failed,      // the swap failed; the database in use before is open again
    Restored,    // the backup (upgraded when it was older) is the user database
};

// The main window's reopen of the shop database: runs `reconnect` and, when it
// returns true, the start-up sweep and the start-up sequence with a new login.
using Reopen = std::function<void(const std::function<bool()> &reconnect)>;

// Why `file` cannot be restored ("" when it can): not an SQLite database,
// damaged (integrity_check), or not this program's database.
QString problemWith(const QString &file);
// True when `file` is this program's database in an earlier edition's layout
// (tables or columns missing that the upgrade adds).
bool needsUpgrade(const QString &file);

// Checks the file, asks (offering the upgrade for an older layout), copies it
// beside the user database, then reopens through `reopen`: the connection is
// closed, the user database kept as a safety copy in the same folder, the
// copy put in its place, opened and, when older, upgraded; the login follows.
// Every outcome but Cancelled after a question shows a message. The
// program's database is open again unless even the previous file cannot be
// reopened, the restored one after Restored.
Outcome restore(TDM_frm &dm, const QString &file, const Reopen &reopen, const DatabaseBackup::Progress &progress = {});

// Asks for the file (starting in the daily snapshots' folder), then restore().
Outcome restoreInteractively(TDM_frm &dm, const Reopen &reopen, const DatabaseBackup::Progress &progress = {});

// "data-before-restore-20260314-093000.db" beside the user database.
QString safetyCopyPath(const TDM_frm &dm, const QDateTime &now);

}
