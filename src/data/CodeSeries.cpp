/*
 * Keeps an IssuedCodes table with one row per code series (a master table plus a prefix) holding
 * the highest number used with that prefix. ensure creates the table, seeds missing rows from the
 * master column and every reference column, and adds insert and update triggers that raise the
 * number as codes are written. All of this runs inside one transaction, and ensure skips the work
 * when inPlace finds every object already present. highestIssued reads a row back, giving 0 when
 * there is none.
 */
#include "data/CodeSeries.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

struct Column
{
    QString table;
    QString column;
};

// master is the column codes are created in and the triggers watch. references are only read when
// a row is first seeded.
struct Series
{
    Column master;
    QString prefix;
    QList<Column> references;   // every column that holds codes of the series
};

const QList<Series> &allSeries()
{
    static const QList<Series> series = {
        {{QStringLiteral("spinfo"), QStringLiteral("bianhao")},
         QStringLiteral("CP"),
         {{QStringLiteral("InOut"), QStringLiteral("cpbh")},
          {QStringLiteral("XF"), QStringLiteral("chanpinbianhao")},
          {QStringLiteral("chanpinpic"), QStringLiteral("bianhao")},
          {QStringLiteral("SpJianGe"), QStringLiteral("GoodsID")}}},
        {{QStringLiteral("ghsinfo"), QStringLiteral("编号")},
         QStringLiteral("GHS"),
         {{QStringLiteral("InOut"), QStringLiteral("ghsbh")},
          {QStringLiteral("XF"), QStringLiteral("ghsbianhao")},
          {QStringLiteral("zhuangwu"), QStringLiteral("unitbianhao")}}},
        {{QStringLiteral("khinfo"), QStringLiteral("编号")},
         QStringLiteral("KH"),
         {{QStringLiteral("XF"), QStringLiteral("kehubianhao")},
          {QStringLiteral("zhuangwu"), QStringLiteral("unitbianhao")},
          {QStringLiteral("khjiaofei_m"), QStringLiteral("kehubianhao")},
          {QStringLiteral("tuixianjin"), QStringLiteral("kehubianhao")}}},
        {{QStringLiteral("zyinfo"), QStringLiteral("编号")},
         QStringLiteral("ZY"),
         {{QStringLiteral("InOut"), QStringLiteral("jbrbh")},
          {QStringLiteral("XF"), QStringLiteral("zhiyuanbianhao")},
          {QStringLiteral("khjiaofei_m"), QStringLiteral("jingbanrenbianhao")},
          {QStringLiteral("tuixianjin"), QStringLiteral("jingbanrenbianhao")},
          {QStringLiteral("gongshizijin"), QStringLiteral("jingbanrenbianhao")},
          {QStringLiteral("users"), QStringLiteral("bianhao")}}},
    };
    return series;
}

const QString kTable = QStringLiteral("IssuedCodes");

// For example, "spinfo" and "CP" give "spinfo:CP". The table is lowercased and the prefix is not,
// so highestIssued and the triggers agree whatever case the table is named in.
QString key(const QString &table, const QString &prefix)
{
    return table.toLower() + QLatin1Char(':') + prefix;
}

// Double-quotes an SQL identifier and doubles any embedded quote, so names like 编号 can be placed
// straight into the SQL.
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Single-quotes an SQL string literal and doubles any embedded apostrophe.
QString literal(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// For example, IssuedCodes_spinfo_CP_insert. inPlace and triggerSql must build the same names.
QString triggerName(const Series &s, const char *event)
{
    return QStringLiteral("IssuedCodes_%1_%2_%3").arg(s.master.table.toLower(), s.prefix, QLatin1String(event));
}

// Raises the series to the number of the row's code when that code is the
// prefix and digits (up to 18, so that it fits an integer).
QString triggerSql(const Series &s, const char *event)
{
    const QString col = QStringLiteral("NEW.") + quoted(s.master.column);
    const int n = int(s.prefix.size());
    // The insert trigger fires after every insert, the update trigger only when the master column
    // itself is updated.
    const QString on = QLatin1String(event) == QLatin1String("insert")
        ? QStringLiteral("AFTER INSERT ON %1").arg(quoted(s.master.table))
        : QStringLiteral("AFTER UPDATE OF %1 ON %2").arg(quoted(s.master.column), quoted(s.master.table));
    // For prefix "CP" (n = 2), the trigger fires when the first two characters uppercase to CP,
    // the length is 3 to 20, and the rest is all digits. "CP0042" then sets highest to
    // max(highest, 42), and "cp7" counts too. max means the stored number never goes down.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2"
                          " WHEN upper(substr(%3, 1, %4)) = %5 AND length(%3) BETWEEN %6 AND %7"
                          " AND substr(%3, %6) NOT GLOB '*[^0-9]*'"
                          " BEGIN UPDATE %8 SET highest = max(highest, CAST(substr(%3, %6) AS INTEGER))"
                          " WHERE series = %9; END")
        .arg(quoted(triggerName(s, event)), on, col, QString::number(n), literal(s.prefix), QString::number(n + 1),
             QString::number(n + 18), quoted(kTable), literal(key(s.master.table, s.prefix)));
}

// The names are passed as one JSON array bound to :names and expanded with json_each, so SQLite's
// JSON functions must be available.
bool inPlace(const TDM_frm &dm)
{
    QStringList names{kTable};
    for (const Series &s : allSeries())
        names << triggerName(s, "insert") << triggerName(s, "update");
    const qlonglong objects =
        dm.scalar(
              QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (SELECT value FROM json_each(:names))"),
              {{QStringLiteral("names"),
                QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact))}})
            .toLongLong();
    // Expects the table and both triggers of each series, with none missing.
    if (objects != names.size())
        return false;
    // Also needs one row per series before ensure may skip its work.
    return dm.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(kTable))).toLongLong() == allSeries().size();
}

}

namespace CodeSeries {

void ensure(const TDM_frm &dm)
{
    if (inPlace(dm))
        return;
    // Creating the table, seeding the rows and creating the triggers all commit together at
    // tx.commit().
    Transaction tx(dm);
    dm.ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (series TEXT PRIMARY KEY, highest INTEGER NOT NULL)")
                      .arg(quoted(kTable)));
    for (const Series &s : allSeries()) {
        const QString k = key(s.master.table, s.prefix);
        // Only a missing row is seeded. An existing row keeps its number, so running ensure again
        // never lowers it.
        if (!dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE series = :series").arg(quoted(kTable)),
                       {{QStringLiteral("series"), k}})
                 .isValid()) {
            // Seeded from every place the series' codes can be, under the
            // write lock, so no insert slips in between.
            qlonglong highest = dm.highestNumber(s.master.column, s.master.table, s.prefix);
            QSqlDatabase db = dm.db();
            for (const Column &c : s.references) {
                // A file of an older layout opens before the upgrade adds
                // these tables and columns; they hold no codes yet.
                if (!Schema::tableExists(db, c.table) || !Schema::columnExists(db, c.table, c.column))
                    continue;
                // Seeding takes the largest number found in any reachable column, because codes
                // can still sit in references after the master row is gone.
                highest = std::max(highest, dm.highestNumber(c.column, c.table, s.prefix));
            }
            dm.ExecuteSQL(
                QStringLiteral("INSERT INTO %1 (series, highest) VALUES (:series, :highest)").arg(quoted(kTable)),
                {{QStringLiteral("series"), k}, {QStringLiteral("highest"), highest}});
        }
        // Both triggers are created with IF NOT EXISTS on every pass past the fast path, including
        // for series whose row already existed.
        dm.ExecuteSQL(triggerSql(s, "insert"));
        dm.ExecuteSQL(triggerSql(s, "update"));
    }
    tx.commit();
}

qlonglong highestIssued(const TDM_frm &dm, const QString &table, const QString &prefix)
{
    const QVariant v = dm.scalar(QStringLiteral("SELECT highest FROM %1 WHERE series = :series").arg(quoted(kTable)),
                                 {{QStringLiteral("series"), key(table, prefix)}});
    // With no row for the key, for example before ensure has run, the result is 0.
    return v.isValid() ? v.toLongLong() : 0;
}

}
