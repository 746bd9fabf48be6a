/*
 * Builds the user-facing text of database errors from Qt SQL errors and shows it through Dialogs.
 */
#include "data/DbError.h"

#include "util/Dialogs.h"

#include <QSqlError>

namespace {

QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText();
    // Uses the driver's combined text when the engine gave no text of its own.
    return text.isEmpty() ? error.text() : text;
}

}

DbError::DbError(const QSqlError &error) : DbError(engineText(error)) {}

QString dbErrorText(const QString &message)
{
    return QStringLiteral("发生错误: ") + message;
}

void reportDbError(Dialogs &dialogs, const DbError &e)
{
    dialogs.error(dbErrorText(e));
}
