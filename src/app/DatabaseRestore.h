#pragma once

#include "app/DatabaseBackup.h"

#include <QString>

class TDM_frm;

// Putting a backup back in place of the user database.
namespace DatabaseRestore {

enum class Outcome {
    Cancelled,   // no file chosen, the question answered No, or the copy stopped
    Refused,     // the file is not a good backup of this shop, or another copy holds the database
    Failed,      // the swap failed; the database in use before is open again
    Restored,    // the backup is the user database, open and swept: a new login follows
};

// Why `file` cannot be restored ("" when it can): not an SQLite database,
// damaged (integrity_check), or not this program's database.
QString problemWith(const QString &file);

// Checks the file, asks, copies it beside the user database, keeps the user
// database as a safety copy in the same folder, puts the backup in its place
// and reconnects with the start-up sweep. Every outcome but Cancelled after a
// question shows one message. The program's database is open again whatever
// the outcome, the restored one after Restored.
Outcome restore(TDM_frm &dm, const QString &file, const DatabaseBackup::Progress &progress = {});

// Asks for the file (starting in the daily snapshots' folder), then restore().
Outcome restoreInteractively(TDM_frm &dm, const DatabaseBackup::Progress &progress = {});

// "data-before-restore-20260314-093000.db" beside the user database.
QString safetyCopyPath(const TDM_frm &dm, const QDateTime &now);

}
