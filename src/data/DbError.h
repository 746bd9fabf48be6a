#pragma once

#include <QString>
#include <stdexcept>

class Dialogs;
class QSqlError;

// A failed statement or an unusable result. Carries the engine's text so the
// user sees what the database said.
//
// The rule for database errors: the logic method that carries out a user
// action catches DbError and reports it with reportDbError (or its own
// message where one is defined); screens never catch it.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    // The engine's own text of a failed statement, else the driver's.
    explicit DbError(const QSqlError &error);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// "发生错误: " and the engine's text: what the user reads when a statement fails.
QString dbErrorText(const QString &message);
inline QString dbErrorText(const DbError &e)
{
    return dbErrorText(e.message());
}

// Shows dbErrorText(e) as an error.
void reportDbError(Dialogs &dialogs, const DbError &e);
