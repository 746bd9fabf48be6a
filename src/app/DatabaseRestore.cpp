#include "app/DatabaseRestore.h"

#include "app/Reconnect.h"
#include "app/SqliteFile.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace DatabaseRestore {

namespace {

const QString kCaption = QStringLiteral("恢复数据");
const QString kMissing = QStringLiteral("找不到文件 %1");
const QString kNotDatabase = QStringLiteral("%1 不是数据库文件，不能恢复。");
const QString kDamaged = QStringLiteral("%1 已损坏，不能恢复。\n完整性检查：%2");
const QString kForeign = QStringLiteral("%1 不是本程序的数据，不能恢复（缺少数据表：%2）。");
const QString kOlder = QStringLiteral("%1 是旧版本程序的数据库（缺少数据表：%2），不能直接恢复。");
const QString kSelf = QStringLiteral("这个文件就是正在使用的数据库，不能用它恢复。");
const QString kConfirm =
    QStringLiteral("恢复后，当前的数据将换成 %1 中的数据，当前的数据库另存为 %2。\n确定要恢复吗？");
const QString kInUse =
    QStringLiteral("数据库正被另一个运行中的本程序使用，不能恢复。\n请先退出其他所有正在运行的本程序，再恢复数据。");
const QString kRestored = QStringLiteral("数据已恢复。原来的数据保存在 %1。\n请重新登录。");
const QString kFailed = QStringLiteral("恢复失败：%1\n原来的数据没有改变。");

constexpr int kBusyTimeoutMs = 10000;

// Tables an earlier edition's database lacks until it is upgraded; a file
// that lacks any other of the shop's tables is not the shop's database.
const QStringList kAddedByUpgrade{QStringLiteral("chanpinpic"),  QStringLiteral("zhanghao"),
                                  QStringLiteral("SpJianGe"),    QStringLiteral("PosSetting"),
                                  QStringLiteral("PosCustomer"), QStringLiteral("PosDiscountSetting")};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A journal left beside the database name belongs to the file that was
// moved away; the restored file must never be opened with it.
void removeJournals(const QString &db)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(db + QLatin1String(suffix));
}

}

QString problemWith(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return kMissing.arg(native(file));
    if (!SqliteFile::looksLikeDatabase(file))
        return kNotDatabase.arg(native(file));
    SqliteFile db;
    if (!db.open(file, SqliteFile::Mode::ReadOnly, kBusyTimeoutMs))
        return kNotDatabase.arg(native(file));
    const QString problems = db.integrityProblems();
    if (problems != QLatin1String("ok"))
        return kDamaged.arg(native(file), problems);
    const QStringList present = db.tableNames();
    QStringList missing;
    for (const QString &table : Schema::tableNames()) {
        if (!present.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    if (missing.isEmpty())
        return QString();
    const bool older = std::all_of(missing.cbegin(), missing.cend(), [](const QString &table) {
        return kAddedByUpgrade.contains(table, Qt::CaseInsensitive);
    });
    return (older ? kOlder : kForeign).arg(native(file), missing.join(QStringLiteral("、")));
}

QString safetyCopyPath(const TDM_frm &dm, const QDateTime &now)
{
    const QString stem = QFileInfo(dm.userDatabasePath()).absolutePath() + QStringLiteral("/data-before-restore-")
        + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second restore within the same second must not replace the first one's copy.
    QString path = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.db").arg(n);
    return path;
}

Outcome restore(TDM_frm &dm, const QString &file, const DatabaseBackup::Progress &progress)
{
    Dialogs &dialogs = dm.dialogs();
    const QString userDb = dm.userDatabasePath();
    if (sameFile(file, userDb)) {
        dialogs.warning(kSelf, kCaption);
        return Outcome::Refused;
    }
    if (const QString problem = problemWith(file); !problem.isEmpty()) {
        dialogs.error(problem, kCaption);
        return Outcome::Refused;
    }
    const QString safety = safetyCopyPath(dm, QDateTime::currentDateTime());
    if (!dialogs.question(kConfirm.arg(native(file), native(safety)), kCaption))
        return Outcome::Cancelled;

    // The copy is made and checked while the program still works on its data.
    const QString staging = userDb + QStringLiteral(".restoring");
    const DatabaseBackup::CopyResult copy = DatabaseBackup::copyDatabaseFile(file, staging, progress);
    if (copy.cancelled)
        return Outcome::Cancelled;
    if (!copy.ok) {
        dialogs.error(kFailed.arg(copy.error), kCaption);
        return Outcome::Failed;
    }

    const QString previous = dm.databasePath();
    dm.close();
    auto giveUp = [&](const QString &message, Outcome outcome) {
        QFile::remove(staging);
        QString error;
        if (!previous.isEmpty() && !reconnectDatabase(dm, previous, &error))
            dialogs.error(dbErrorText(error), kCaption);
        dialogs.error(message, kCaption);
        return outcome;
    };

    SqliteFile current;
    const bool hadDatabase = QFileInfo::exists(userDb);
    if (hadDatabase) {
        // Leaving WAL mode needs the file to itself, so it fails at once while
        // another copy of the program has it open; afterwards every committed
        // page is in the one file, which can then be moved. The exclusive lock
        // keeps a copy starting now out until the swap is done.
        std::optional<QStringList> mode;
        if (current.open(userDb, SqliteFile::Mode::ReadWrite, 0))
            mode = current.column(QStringLiteral("PRAGMA journal_mode=DELETE"));
        const bool alone = mode && mode->value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0
            && current.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        if (!alone) {
            current.close();
            return giveUp(kInUse, Outcome::Refused);
        }
        if (!renameFile(userDb, safety)) {
            current.close();
            return giveUp(kFailed.arg(QStringLiteral("无法把 %1 改名为 %2").arg(native(userDb), native(safety))),
                          Outcome::Failed);
        }
    }
    removeJournals(userDb);
    if (!renameFile(staging, userDb)) {
        if (hadDatabase)
            renameFile(safety, userDb);
        current.close();
        return giveUp(kFailed.arg(QStringLiteral("无法写入 %1").arg(native(userDb))), Outcome::Failed);
    }
    current.close();

    QString error;
    if (!reconnectDatabase(dm, userDb, &error)) {
        // The backup passed its checks, so this is a full disk or the like:
        // the data of before goes back in place.
        QFile::remove(userDb);
        removeJournals(userDb);
        if (hadDatabase)
            renameFile(safety, userDb);
        return giveUp(kFailed.arg(error), Outcome::Failed);
    }
    dialogs.information(kRestored.arg(native(safety)), kCaption);
    return Outcome::Restored;
}

Outcome restoreInteractively(TDM_frm &dm, const DatabaseBackup::Progress &progress)
{
    const QString file =
        dm.dialogs().openFileName(kCaption, DatabaseBackup::dailyFolder(dm.homeDir()),
                                  {QStringLiteral("数据库备份 (*.db)"), QStringLiteral("所有文件 (*)")});
    if (file.isEmpty())
        return Outcome::Cancelled;
    return restore(dm, file, progress);
}

}
