#pragma once

#include <QString>

class TDM_frm;

// The code series of master data (goods "CP", suppliers "GHS", customers
// "KH", staff "ZY") never give a code twice. A deleted row's code stays in
// documents, accounts and movements, so a new row that got it again would
// inherit them. The highest number ever issued per series is kept in the
// table "IssuedCodes"; triggers raise it in the transaction of every insert
// (whoever writes the row), and NextCode counts from the greater of it and
// the highest code on file.
//
// An older database without the table is seeded once from the master table
// and every table that refers to the series' codes, so codes already used by
// deleted rows are not given either.
namespace CodeSeries {

// Creates the table and triggers and seeds missing series, in one write
// transaction; does nothing (and takes no lock) when all are in place.
// Called when a database is opened. Throws DbError.
void ensure(const TDM_frm &dm);

// The highest number issued in the series of `table` and `prefix`, or 0 when
// the series is not kept (or has issued none). Throws DbError.
qlonglong highestIssued(const TDM_frm &dm, const QString &table, const QString &prefix);

}
