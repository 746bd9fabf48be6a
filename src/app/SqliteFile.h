#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

// A database file reached through the SQLite library itself, for what Qt's
// driver does not offer: the online backup, a read-only look at a file that
// must not be changed, a lock test without waiting.
class SqliteFile
{
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // False with error() set when the file cannot be opened.
    bool open(const QString &path, Mode mode, int busyTimeoutMs);
    void close();
    sqlite3 *handle() const { return m_db; }
    QString error() const { return m_error; }

    // Runs statements; false with error() set.
    bool exec(const QString &sql);
    // The first column of every row; nullopt with error() set.
    std::optional<QStringList> column(const QString &sql);
    // "ok", or what integrity_check found (its first lines).
    QString integrityProblems();
    QStringList tableNames();

    // The engine's connection under a Qt one; nullptr when it is not SQLite.
    static sqlite3 *handleOf(const QSqlDatabase &db);
    // The engine's text of the latest failure on a connection.
    static QString lastError(sqlite3 *db);
    // True when the first bytes are those of an SQLite database file.
    static bool looksLikeDatabase(const QString &path);

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};
