/*
 * Keeps generated shop databases in a cache folder, named by scale and generator version, and
 * builds one only when it is missing. cachedShop builds into a private partial file and renames it
 * into place; a file already there only gets its running totals added if they are missing.
 * cachedShopCopy goes through cachedShop and copies the result into the caller's folder, so
 * benchmarks that write leave the cached file alone. Every failure is thrown as DbError.
 */
#include "ShopCache.h"

#include "data/DbError.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include <cstdio>

namespace ShopCache {

QString cacheFolder()
{
    const QString env = qEnvironmentVariable("STATIONER_BENCH_CACHE");
    // A variable set but empty counts as unset, so the built-in folder or the temp path applies.
    if (!env.isEmpty())
        return QDir::cleanPath(env);
#ifdef STATIONER_BENCH_CACHE_DIR
    return QStringLiteral(STATIONER_BENCH_CACHE_DIR);
#else
    return QDir::tempPath() + QStringLiteral("/stationer-bench-cache");
#endif
}

namespace {

// A shop cached before the running totals existed gets them once, in place,
// as the program would on opening it.
void ensureTotals(const QString &path)
{
    const QString name = QStringLiteral("shopcache-totals");
    {
        // The braces end the db handle before removeDatabase, which Qt wants with no handle to the
        // connection alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError(db.lastError().text());
        if (!Schema::totalsComplete(db)) {
            std::fprintf(stderr, "adding the running totals to %s ...\n", qPrintable(path));
            Schema::ensureTotals(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}

QString cachedShop(const ShopGenerator::Scale &scale)
{
    const QString folder = cacheFolder();
    // Because the generator version is in the name, a new generator builds a new file instead of
    // reusing an older shop.
    const QString path = folder + QStringLiteral("/shop-%1-gen%2.db").arg(scale.key()).arg(ShopGenerator::version);
    if (QFileInfo::exists(path)) {
        ensureTotals(path);
        return path;
    }
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("cannot create %1").arg(folder));
    // Built under a private name and renamed when complete, so a crash or a
    // second process never sees half a shop.
    const QString partial =
        path + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    std::fprintf(stderr, "generating the %s shop into %s ...\n", qPrintable(scale.name), qPrintable(path));
    ShopGenerator::Options options;
    options.progress = [](const QString &s) { std::fprintf(stderr, "  %s\n", qPrintable(s)); };
    const ShopGenerator::Result r = ShopGenerator::generateShop(partial, scale, options);
    std::fprintf(stderr, "  %lld rows in %.1f s (%.0f rows/s)\n", r.totalRows, r.seconds, r.rowsPerSecond());
    // If the rename fails but the path now exists, another process finished first: its shop is
    // used and this partial file is deleted.
    if (!QFile::rename(partial, path)) {
        ShopGenerator::removeDatabaseFiles(partial);
        if (!QFileInfo::exists(path))
            throw DbError(QStringLiteral("cannot move %1 to %2").arg(partial, path));
    }
    return path;
}

QString cachedShopCopy(const ShopGenerator::Scale &scale, const QString &folder)
{
    const QString source = cachedShop(scale);
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    // QFile::copy does not overwrite, so any earlier copy at the target is removed first.
    ShopGenerator::removeDatabaseFiles(target);
    if (!QFile::copy(source, target))
        throw DbError(QStringLiteral("cannot copy %1 to %2").arg(source, target));
    // Owner write access is set so a benchmark can change its copy.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

}
