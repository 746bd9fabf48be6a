#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

// Creates every table and index of a new shop database, in one transaction,
// unless the file already holds tables (looked at again under the write
// lock). True when it created them.
bool createIfMissing(QSqlDatabase &db);

// The running totals of the sales and stock lines (per document, customer,
// staff member and goods code), kept by triggers on XF and InOut. The
// statements that drop them and make them again from the lines, to run in
// one transaction.
QStringList totalsRebuild();
// The statements that drop them (a bulk load drops them, then rebuilds).
QStringList totalsDrop();
// True when every totals table and trigger is in the file.
bool totalsComplete(QSqlDatabase &db);
// Makes the totals when any part of them is missing, in its own transaction.
// True when it made them.
bool ensureTotals(QSqlDatabase &db);

// The statistic work tables are private to each connection.
void createWorkTables(QSqlDatabase &db);

// Names of the stored tables a new database holds.
QStringList tableNames();
// The CREATE TABLE statement of one of them (names compare without regard to
// case); empty for any other name.
QString tableDefinition(const QString &table);

struct Index
{
    QString name;
    QString table;
    QString sql;
};
// Every index a new database holds, with the statement that makes it.
QList<Index> indexes();
bool indexExists(QSqlDatabase &db, const QString &name);

bool tableExists(QSqlDatabase &db, const QString &table);
bool columnExists(QSqlDatabase &db, const QString &table, const QString &column);
bool hasUserTables(QSqlDatabase &db);

}
