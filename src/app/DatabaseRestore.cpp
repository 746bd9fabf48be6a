#include "app/DatabaseRestore.h"

#include "app/SqliteFile.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDBUPdate.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>

namespace DatabaseRestore {

namespace {

const QString kCaption = QStringLiteral("恢复数据");
const QString kMissing = QStringLiteral("找不到文件 %1");
const QString kNotDatabase = QStringLiteral("%1 不是数据库文件，不能恢复。");
const QString kDamaged = QStringLiteral("%1 已损坏，不能恢复。\n完整性检查：%2");
const QString kForeign = QStringLiteral("%1 不是本程序的数据，不能恢复（缺少数据表：%2）。");
const QString kSelf = QStringLiteral("这个文件就是正在使用的数据库，不能用它恢复。");
const QString kConfirm =
    QStringLiteral("恢复后，当前的数据将换成 %1 中的数据，当前的数据库另存为 %2。\n确定要恢复吗？");
const QString kInUse =
    QStringLiteral("数据库正被另一个运行中的本程序使用，不能恢复。\n请先退出其他所有正在运行的本程序，再恢复数据。");
const QString kConfirmUpgrade = QStringLiteral(
    "%1 是旧版本程序的数据库，恢复后要升级到现在的版本才能使用。\n恢复并升级后，当前的数据将换成其中的数据，"
    "当前的数据库另存为 %2。\n确定要恢复并升级吗？");
const QString kRestored = QStringLiteral("数据已恢复。原来的数据保存在 %1。\n请重新登录。");
const QString kFailed = QStringLiteral("恢复失败：%1\n原来的数据没有改变。");
const QString kCannotReopen = QStringLiteral("发生错误: \"%1\" 程序将关闭,请重新启动程序!");

constexpr int kBusyTimeoutMs = 10000;

// Tables an earlier edition's database lacks until it is upgraded; a file
// that lacks any other of the shop's tables is not the shop's database.
const QStringList kAddedByUpgrade{QStringLiteral("chanpinpic"),  QStringLiteral("zhanghao"),
                                  QStringLiteral("SpJianGe"),    QStringLiteral("PosSetting"),
                                  QStringLiteral("PosCustomer"), QStringLiteral("PosDiscountSetting"),
                                  QStringLiteral("Promise"),     QStringLiteral("UserPromis")};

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

namespace {

struct Examination
{
    QString problem;   // "" when the file can be restored
    bool older = false;
};

QStringList columnsOf(SqliteFile &db, const QString &table)
{
    // The table names are the program's own, never the user's.
    const auto names = db.column(QStringLiteral("SELECT lower(name) FROM pragma_table_info('%1')").arg(table));
    return names.value_or(QStringList());
}

// Each table's columns in the current layout, as a new database holds them.
const QHash<QString, QStringList> &currentColumns()
{
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> all;
        SqliteFile fresh;
        if (!fresh.open(QStringLiteral(":memory:"), SqliteFile::Mode::Create, 0))
            return all;
        for (const QString &table : Schema::tableNames()) {
            if (fresh.exec(Schema::tableDefinition(table)))
                all.insert(table, columnsOf(fresh, table));
        }
        return all;
    }();
    return columns;
}

Examination examine(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {kMissing.arg(native(file))};
    if (!SqliteFile::looksLikeDatabase(file))
        return {kNotDatabase.arg(native(file))};
    SqliteFile db;
    if (!db.open(file, SqliteFile::Mode::ReadOnly, kBusyTimeoutMs))
        return {kNotDatabase.arg(native(file))};
    const QString problems = db.integrityProblems();
    if (problems != QLatin1String("ok"))
        return {kDamaged.arg(native(file), problems)};
    const QStringList present = db.tableNames();
    QStringList missing;
    for (const QString &table : Schema::tableNames()) {
        if (!present.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    const bool foreign = std::any_of(missing.cbegin(), missing.cend(), [](const QString &table) {
        return !kAddedByUpgrade.contains(table, Qt::CaseInsensitive);
    });
    if (foreign)
        return {kForeign.arg(native(file), missing.join(QStringLiteral("、")))};
    if (!missing.isEmpty())
        return {QString(), true};
    const QHash<QString, QStringList> &current = currentColumns();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const QStringList has = columnsOf(db, it.key());
        for (const QString &column : it.value()) {
            if (!has.contains(column))
                return {QString(), true};
        }
    }
    return {};
}

}

QString problemWith(const QString &file)
{
    return examine(file).problem;
}

bool needsUpgrade(const QString &file)
{
    const Examination e = examine(file);
    return e.problem.isEmpty() && e.older;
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

Outcome restore(TDM_frm &dm, const QString &file, const Reopen &reopen, const DatabaseBackup::Progress &progress)
{
    Dialogs &dialogs = dm.dialogs();
    const QString userDb = dm.userDatabasePath();
    if (sameFile(file, userDb)) {
        dialogs.warning(kSelf, kCaption);
        return Outcome::Refused;
    }
    const Examination examination = examine(file);
    if (!examination.problem.isEmpty()) {
        dialogs.error(examination.problem, kCaption);
        return Outcome::Refused;
    }
    const QString safety = safetyCopyPath(dm, QDateTime::currentDateTime());
    const QString &question = examination.older ? kConfirmUpgrade : kConfirm;
    if (!dialogs.question(question.arg(native(file), native(safety)), kCaption))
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
    // Puts the copy in place of the user database and opens it. Any other
    // outcome leaves the database in use before open again, if it can be.
    const auto swapIn = [&]() -> Outcome {
        dm.close();
        auto giveUp = [&](const QString &message, Outcome outcome) {
            QFile::remove(staging);
            dialogs.error(message, kCaption);
            if (!previous.isEmpty()) {
                try {
                    dm.connectTo(previous);
                } catch (const DbError &e) {
                    dialogs.error(kCannotReopen.arg(e.message()), kCaption);
                }
            }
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

        try {
            dm.connectTo(userDb);
            if (examination.older)
                TDBUPdate(dm).run();
        } catch (const DbError &e) {
            // The backup passed its checks, so this is a full disk or the like:
            // the data of before goes back in place, never a half-upgraded file.
            dm.close();
            QFile::remove(userDb);
            removeJournals(userDb);
            if (hadDatabase)
                renameFile(safety, userDb);
            return giveUp(kFailed.arg(e.message()), Outcome::Failed);
        }
        const QString restored = kRestored.arg(native(safety));
        dialogs.information(examination.older ? TDBUPdate::successText() + QLatin1Char('\n') + restored : restored,
                            kCaption);
        return Outcome::Restored;
    };

    Outcome outcome = Outcome::Failed;
    reopen([&] {
        outcome = swapIn();
        return outcome == Outcome::Restored;
    });
    // Whatever the reopen did, no half-made copy stays behind.
    QFile::remove(staging);
    return outcome;
}

Outcome restoreInteractively(TDM_frm &dm, const Reopen &reopen, const DatabaseBackup::Progress &progress)
{
    const QString file =
        dm.dialogs().openFileName(kCaption, DatabaseBackup::dailyFolder(dm.homeDir()),
                                  {QStringLiteral("数据库备份 (*.db)"), QStringLiteral("所有文件 (*)")});
    if (file.isEmpty())
        return Outcome::Cancelled;
    return restore(dm, file, reopen, progress);
}

}
