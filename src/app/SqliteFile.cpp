/*
 * Wraps a raw sqlite3 connection owned by one object. open() closes any earlier handle first and
 * the destructor closes the current one. Each failing call stores the engine's message for
 * error(). column() underlies integrityProblems() and tableNames(). handleOf() and
 * looksLikeDatabase() are static and need no open connection.
 */
#include "app/SqliteFile.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

SqliteFile::~SqliteFile()
{
    close();
}

bool SqliteFile::open(const QString &path, Mode mode, int busyTimeoutMs)
{
    close();
    int flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::ReadWrite)
        flags = SQLITE_OPEN_READWRITE;
    else if (mode == Mode::Create)
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually returns a handle even on failure; its message is more specific
        // than the bare result-code text. The handle is then closed.
        m_error = m_db ? lastError(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        return false;
    }
    // Lock waits last at most busyTimeoutMs; 0 makes a locked database fail at once.
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    return true;
}

void SqliteFile::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteFile::exec(const QString &sql)
{
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    m_error = lastError(m_db);
    return false;
}

std::optional<QStringList> SqliteFile::column(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_error = lastError(m_db);
        return std::nullopt;
    }
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The message is read before the statement is finalized, then either the rows or nullopt is
    // returned.
    if (rc != SQLITE_DONE)
        m_error = lastError(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return values;
}

QString SqliteFile::integrityProblems()
{
    // Asks the engine for at most 20 problems and returns only the first three, joined by
    // newlines.
    const auto lines = column(QStringLiteral("PRAGMA integrity_check(20)"));
    if (!lines)
        return m_error;
    // Only a single "ok" row means a sound file.
    if (lines->size() == 1 && lines->first() == QLatin1String("ok"))
        return QStringLiteral("ok");
    return lines->mid(0, 3).join(QLatin1Char('\n'));
}

QStringList SqliteFile::tableNames()
{
    // A failed query gives an empty list, the same as a database with no tables.
    return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")).value_or(QStringList());
}

sqlite3 *SqliteFile::handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Only a handle of type sqlite3* is unwrapped; any other driver gives nullptr.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString SqliteFile::lastError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool SqliteFile::looksLikeDatabase(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Compares the 16-byte SQLite header including its terminating zero. A shorter file reads
    // fewer bytes and fails.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}
