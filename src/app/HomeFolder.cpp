/*
 * Locates the home folder and the shipped defaults, and builds a new home folder on first start.
 * prepare() leaves an existing path alone. Otherwise it fills a staging sibling with the standard
 * subfolders, a copy of the defaults tree and the demonstration shop, then renames the sibling to
 * the home path. Any failure removes the staging folder and reports one message through *error.
 */
#include "app/HomeFolder.h"

#include "data/DbError.h"
#include "data/ShopGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace HomeFolder {

QString defaultPath()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty XDG_DATA_HOME falls back to the home directory, so the result is
    // <home>/.local/share/stationer.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/stationer");
}

QString shippedDefaultsPath()
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/stationer");
    // The installed layout counts only when its branding/oeminfo.txt is present; otherwise the
    // compile-time source resources path is used.
    if (QFileInfo::exists(installed + QStringLiteral("/branding/oeminfo.txt")))
        return QDir::cleanPath(installed);
    return QStringLiteral(STATIONER_SOURCE_RESOURCES);
}

static bool copyTree(const QString &from, const QString &to, QString *error)
{
    // Walks every file in all subfolders, hidden ones included. Folders are created only from each
    // file's path, so empty folders of the defaults are not reproduced.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // The Qt resource list stays out of the home folder.
        if (rel == QLatin1String("stationer.qrc"))
            continue;
        const QString dst = to + QLatin1Char('/') + rel;
        if (!QDir().mkpath(QFileInfo(dst).absolutePath())) {
            *error = QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(dst).absolutePath());
            return false;
        }
        // QFile::copy does not overwrite an existing file, which is one reason prepare() empties
        // the staging folder before calling this.
        if (!QFile::copy(src, dst)) {
            *error = QStringLiteral("无法复制 %1 到 %2").arg(src, dst);
            return false;
        }
        // A copy keeps the source's permissions. Owner write is added so files from a read-only
        // installation can be edited in the home folder.
        QFile::setPermissions(dst, QFile::permissions(dst) | QFileDevice::WriteOwner);
    }
    return true;
}

// A shop to practise on, written by the program itself. Without it the
// program still starts; the switch to it then says the file is missing.
static void writeDemonstrationShop(const QString &home)
{
    const QString path = home + QStringLiteral("/Data/SampleData.db");
    if (QFileInfo::exists(path))
        return;
    try {
        ShopGenerator::generateDemonstrationShop(path);
    } catch (const DbError &e) {
        qWarning("demonstration shop not written: %s", qPrintable(e.message()));
    }
}

bool prepare(const QString &home, const QString &defaults, QString *error)
{
    QString ignored;
    // A null error pointer is allowed: messages then go to a local and are discarded.
    if (!error)
        error = &ignored;
    // Any existing path ends the work. A directory is accepted without checking its contents; a
    // plain file at that path is an error.
    if (QFileInfo::exists(home)) {
        if (!QFileInfo(home).isDir()) {
            *error = QStringLiteral("%1 不是文件夹").arg(home);
            return false;
        }
        return true;
    }
    // Fill a sibling first and rename it into place, so an interrupted first
    // start never leaves a half-filled home folder behind.
    const QString staging = home + QStringLiteral(".new");
    // Clears leftovers of an earlier interrupted attempt.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(home);
        return false;
    }
    for (const char *sub : {"Data", "chanpin", "txt", "rm"})
        QDir().mkpath(staging + QLatin1Char('/') + QLatin1String(sub));
    if (!copyTree(defaults, staging, error)) {
        QDir(staging).removeRecursively();
        return false;
    }
    writeDemonstrationShop(staging);
    // On a failed rename the staging tree is removed. The message names the home path, not the
    // staging one.
    if (!QDir().rename(staging, home)) {
        QDir(staging).removeRecursively();
        *error = QStringLiteral("无法创建文件夹 %1").arg(home);
        return false;
    }
    return true;
}

}
