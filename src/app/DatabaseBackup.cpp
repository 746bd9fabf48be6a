/*
 * Makes consistent copies of the SQLite database with the online backup API. copyFrom holds one
 * read snapshot on the source, copies pages in chunks into a randomly named .part file beside the
 * target while progress may cancel, switches the copy to a rollback journal, checks its integrity
 * and renames it over the target. The public calls get the source either from the open data module
 * or by opening a file read-only; backupInteractively adds the file dialog and messages, and the
 * daily functions keep one dated copy per day in backup/.
 */
#include "app/DatabaseBackup.h"

#include "app/SqliteFile.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

namespace DatabaseBackup {

namespace {

const QString kCaption = QStringLiteral("备份数据");
const QString kFilter = QStringLiteral("数据库备份 (*.db)");
const QString kDone = QStringLiteral("数据已备份到 %1");
const QString kFailed = QStringLiteral("备份失败：%1");
const QString kCancelled = QStringLiteral("备份已取消，没有写入任何文件。");
const QString kSameFile = QStringLiteral("不能把备份写到正在使用的数据库文件上，请另选一个文件名。");
const QString kDailyFailed = QStringLiteral("今天的自动备份没有完成：%1");
const QString kNotOpen = QStringLiteral("数据库没有打开");

// 4 MB of 4 KB pages between two progress reports.
constexpr int kPagesPerStep = 1024;
// As long as the program's own connection waits for another copy.
constexpr int kBusyTimeoutMs = 10000;

// A staging database may leave journal, WAL and shared-memory files beside it; each is removed
// along with the main file.
void removeStaging(const QString &staging)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(staging + QLatin1String(suffix));
}

CopyResult failure(const QString &reason)
{
    CopyResult r;
    r.error = reason;
    return r;
}

// Copies page by page into a file beside the target, checks it and renames it
// into place.
CopyResult copyFrom(sqlite3 *src, const QString &target, const Progress &progress)
{
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists())
        return failure(QStringLiteral("文件夹 %1 不存在").arg(targetInfo.absolutePath()));
    if (targetInfo.exists() && !targetInfo.isFile())
        return failure(QStringLiteral("%1 不是文件").arg(target));
    // A random 32-bit number as eight hex digits, e.g. 0x1a2b gives "target.db.00001a2b.part",
    // makes a clash between two copies to the same target unlikely; the .part suffix is what the
    // daily cleanup looks for.
    const QString staging =
        target + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

    // One read snapshot for the whole copy: without it every commit of another
    // copy of the program between two steps starts the copy again, and a busy
    // shop would never see it end.
    const bool ownSnapshot = sqlite3_get_autocommit(src) != 0;
    // Only when the source is in autocommit is a transaction opened here; one the caller already
    // has open is used as is and never committed here. The SELECT makes the deferred BEGIN take
    // its read lock at once.
    if (ownSnapshot) {
        if (sqlite3_exec(src, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const QString error = SqliteFile::lastError(src);
            sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure(error);
        }
    }
    // Autocommit is checked again in case the transaction has already ended.
    auto endSnapshot = [&] {
        if (ownSnapshot && !sqlite3_get_autocommit(src))
            sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
    };

    CopyResult result;
    {
        SqliteFile dest;
        if (!dest.open(staging, SqliteFile::Mode::Create, kBusyTimeoutMs)) {
            endSnapshot();
            removeStaging(staging);
            return failure(QStringLiteral("无法写入 %1：%2").arg(target, dest.error()));
        }
        sqlite3_backup *backup = sqlite3_backup_init(dest.handle(), "main", src, "main");
        if (!backup) {
            result.error = SqliteFile::lastError(dest.handle());
        } else {
            QElapsedTimer waited;
            waited.start();
            int rc;
            // BUSY or LOCKED retries every 20 ms until 10 s pass without progress; each successful
            // step restarts that clock, so a long copy that keeps moving is never cut off.
            for (;;) {
                rc = sqlite3_backup_step(backup, kPagesPerStep);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                    if (waited.elapsed() > kBusyTimeoutMs)
                        break;
                    QThread::msleep(20);
                    continue;
                }
                if (rc != SQLITE_OK && rc != SQLITE_DONE)
                    break;
                waited.restart();
                const qint64 total = sqlite3_backup_pagecount(backup);
                // Done is total minus remaining, e.g. 5000 pages with 2952 left reports 2048 of
                // 5000; a false answer cancels, even after the last step.
                if (progress && !progress(total - sqlite3_backup_remaining(backup), total)) {
                    result.cancelled = true;
                    break;
                }
                if (rc == SQLITE_DONE)
                    break;
            }
            // Finish runs on every path to release the backup object; when the loop failed, the
            // step's own code names the error, and a failing finish is reported only after the
            // copy reached DONE.
            const int finishRc = sqlite3_backup_finish(backup);
            if (!result.cancelled && rc != SQLITE_DONE)
                result.error = QString::fromUtf8(sqlite3_errstr(rc == SQLITE_OK ? finishRc : rc));
            else if (!result.cancelled && finishRc != SQLITE_OK)
                result.error = SqliteFile::lastError(dest.handle());
        }
        endSnapshot();
        // The checks run only on a complete copy and after the source snapshot has ended.
        if (!result.cancelled && result.error.isEmpty()) {
            // The copy stands alone as one file, whatever the journal of the source.
            if (!dest.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
                result.error = dest.error();
            } else {
                const QString problems = dest.integrityProblems();
                // Anything other than "ok" counts as damage and goes into the message.
                if (problems != QLatin1String("ok"))
                    result.error = QStringLiteral("写出的副本没有通过完整性检查：%1").arg(problems);
            }
        }
    }
    if (result.cancelled || !result.error.isEmpty()) {
        removeStaging(staging);
        return result;
    }
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) != 0) {
        removeStaging(staging);
        return failure(QStringLiteral("无法写入 %1").arg(target));
    }
    result.ok = true;
    return result;
}

}

CopyResult copyOpenDatabase(const TDM_frm &dm, const QString &target, const Progress &progress)
{
    sqlite3 *src = dm.isOpen() ? SqliteFile::handleOf(dm.db()) : nullptr;
    if (!src)
        return failure(kNotOpen);
    return copyFrom(src, target, progress);
}

CopyResult copyDatabaseFile(const QString &source, const QString &target, const Progress &progress)
{
    SqliteFile src;
    if (!src.open(source, SqliteFile::Mode::ReadOnly, kBusyTimeoutMs))
        return failure(QStringLiteral("无法打开 %1：%2").arg(source, src.error()));
    return copyFrom(src.handle(), target, progress);
}

QString suggestedFileName(const QDateTime &now)
{
    return QStringLiteral("stationer-%1.db").arg(now.toString(QStringLiteral("yyyyMMdd-HHmm")));
}

bool backupInteractively(const TDM_frm &dm, const QString &suggestedPath, const Progress &progress)
{
    Dialogs &dialogs = dm.dialogs();
    int filter = 0;
    QString file = dialogs.saveFileName(kCaption, suggestedPath, {kFilter}, &filter);
    if (file.isEmpty())
        return false;
    // A name without a suffix gets ".db", e.g. "shop" becomes "shop.db", while "shop.bak" is kept
    // as chosen.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".db");
    // canonicalFilePath is empty for a file that does not exist yet, so a new name never matches,
    // while the database reached through another spelling or a link still does.
    const QString current = QFileInfo(dm.databasePath()).canonicalFilePath();
    const QString chosen = QFileInfo(file).canonicalFilePath();
    if (!chosen.isEmpty() && chosen == current) {
        dialogs.warning(kSameFile, kCaption);
        return false;
    }
    const CopyResult result = copyOpenDatabase(dm, file, progress);
    if (result.ok)
        dialogs.information(kDone.arg(QDir::toNativeSeparators(file)), kCaption);
    else if (result.cancelled)
        dialogs.information(kCancelled, kCaption);
    else
        dialogs.error(kFailed.arg(result.error), kCaption);
    return result.ok;
}

QString dailyFolder(const QString &home)
{
    return home + QStringLiteral("/backup");
}

QString dailyFileName(const QDate &day)
{
    return QStringLiteral("data-%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

bool takeDailySnapshot(const TDM_frm &dm)
{
    // The demonstration database is practice, not the shop's data.
    if (!dm.isOpen() || dm.databasePath() != dm.userDatabasePath())
        return false;
    const QString folder = dailyFolder(dm.homeDir());
    const QString target = folder + QLatin1Char('/') + dailyFileName(dm.today());
    // A snapshot already present for today means this is not the day's first start, so nothing is
    // written or rotated.
    if (QFileInfo::exists(target))
        return false;
    if (!QDir().mkpath(folder)) {
        dm.dialogs().warning(kDailyFailed.arg(QStringLiteral("无法创建文件夹 %1").arg(folder)));
        return false;
    }
    // A copy cut short by a crash or power loss leaves its part file behind.
    const QFileInfoList parts = QDir(folder).entryInfoList({QStringLiteral("*.part")}, QDir::Files);
    for (const QFileInfo &part : parts) {
        // Part files older than an hour are taken as left over; younger ones may belong to a copy
        // still running in another copy of the program.
        if (part.lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
            QFile::remove(part.absoluteFilePath());
    }
    const CopyResult result = copyOpenDatabase(dm, target);
    if (!result.ok) {
        dm.dialogs().warning(kDailyFailed.arg(result.error));
        return false;
    }
    // Rotation runs only after a successful snapshot.
    rotateDailySnapshots(folder);
    return true;
}

QStringList rotateDailySnapshots(const QString &folder, int keep)
{
    // Only names of the exact form data-YYYY-MM-DD.db count, so a user's "data-old.db" is never
    // removed.
    static const QRegularExpression snapshot(QStringLiteral("^data-\\d{4}-\\d{2}-\\d{2}\\.db$"));
    QStringList names = QDir(folder).entryList({QStringLiteral("data-*.db")}, QDir::Files, QDir::Name);
    names.removeIf([](const QString &n) { return !snapshot.match(n).hasMatch(); });
    QStringList removed;
    // The date in the name sorts them: the oldest first.
    for (qsizetype i = 0; i + keep < names.size(); ++i) {
        if (QFile::remove(folder + QLatin1Char('/') + names[i]))
            removed << names[i];
    }
    return removed;
}

}
