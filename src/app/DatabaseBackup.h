#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Dialogs;
class TDM_frm;

// Copies of the shop's database made through SQLite's online backup: the
// copy is one consistent snapshot even while other copies of the program
// write, which a file copy of a database in use never is.
namespace DatabaseBackup {

// Called after each chunk with the pages copied and the pages in all; false
// stops the copy.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct CopyResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;   // the reason, when neither ok nor cancelled
};

// Copies the database open in `dm` to `target`. The copy is written beside the
// target under another name, checked with integrity_check and only then
// renamed into place: a failed or stopped copy leaves no target behind and
// an existing target untouched.
CopyResult copyOpenDatabase(const TDM_frm &dm, const QString &target, const Progress &progress = {});
// The same from a database file that is not open in this program.
CopyResult copyDatabaseFile(const QString &source, const QString &target, const Progress &progress = {});

// "stationer-20260314-0930.db": the name a backup is offered under.
QString suggestedFileName(const QDateTime &now);

// --- the menu's backup -------------------------------------------------------
// Asks for the file, copies with progress and says how it went. True when a
// checked copy was written.
bool backupInteractively(const TDM_frm &dm, const QString &suggestedPath, const Progress &progress);

// --- the daily snapshot --------------------------------------------------------
inline constexpr int kDailyKept = 14;
QString dailyFolder(const QString &home);
QString dailyFileName(const QDate &day);
// At the first start of a day the user database goes to backup/ in the home
// folder, and only the newest kDailyKept snapshots stay. A failure is shown
// as a warning and start-up goes on. True when a snapshot was written.
bool takeDailySnapshot(const TDM_frm &dm);
// Removes the oldest snapshots beyond `keep`; other files are left alone.
// Returns the names removed.
QStringList rotateDailySnapshots(const QString &folder, int keep = kDailyKept);

}
