#include "data/TDBUPdate.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <utility>

namespace {

// Codes are compared with `=` and were case-insensitive on the old engine.
const QString kCode = QStringLiteral("TEXT COLLATE NOCASE");

struct NewColumn
{
    QString table;
    QString column;
    QString type;
    // Fills the rows the table already holds, in the same transaction.
    QString fill;
};

// The columns later editions added, in the order they were added. Types are
// those of a new database, so an upgraded file and a new one are alike.
const QList<NewColumn> &newColumnsBeforeXf()
{
    static const QList<NewColumn> columns = {
        {QStringLiteral("gongshizijin"), QStringLiteral("zhanghaobianhao"), kCode, {}},
    };
    return columns;
}

const QList<NewColumn> &newColumns()
{
    static const QList<NewColumn> columns = {
        {QStringLiteral("xf"), QStringLiteral("weixiufei"), QStringLiteral("INTEGER DEFAULT 0"), {}},
        {QStringLiteral("xf"), QStringLiteral("weixiuxiangmu"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("xf"), QStringLiteral("weixiubeizhu"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("xf"), QStringLiteral("AvgPrice"), QStringLiteral("REAL"), {}},
        {QStringLiteral("xf"), QStringLiteral("posGroupID"), QStringLiteral("INTEGER"), {}},
        {QStringLiteral("xf"), QStringLiteral("posDiscount"), QStringLiteral("REAL DEFAULT 0"), {}},
        {QStringLiteral("spInfo"), QStringLiteral("Discount"), QStringLiteral("REAL"), {}},
        {QStringLiteral("spInfo"), QStringLiteral("PosDiscount"), QStringLiteral("REAL"), {}},
        {QStringLiteral("InOut"), QStringLiteral("OverDueDate"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("UserUnit"), QStringLiteral("Address"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("UserUnit"), QStringLiteral("Phone"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("UserUnit"), QStringLiteral("Contact"), QStringLiteral("TEXT"), {}},
        {QStringLiteral("spinfo"), QStringLiteral("bottom2"), QStringLiteral("INTEGER DEFAULT 0"),
         QStringLiteral("update spinfo set bottom2 = 0 where bottom2 is null")},
        {QStringLiteral("spinfo"), QStringLiteral("top2"), QStringLiteral("INTEGER DEFAULT 1000000"),
         QStringLiteral("update spinfo set top2 = 1000000 where top2 is null")},
        // The average cost starts from the purchase price.
        {QStringLiteral("spinfo"), QStringLiteral("AvgPrice"), QStringLiteral("REAL"),
         QStringLiteral("update spinfo set AvgPrice = round(coalesce(jinjia, 0), 4) where AvgPrice is null")},
    };
    return columns;
}

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}

TDBUPdate::TDBUPdate(const TDM_frm &dm) : m_dm(dm) {}

bool TDBUPdate::ColumnExists(const QString &table, const QString &column) const
{
    QSqlDatabase db = m_dm.db();
    return Schema::columnExists(db, table, column);
}

bool TDBUPdate::TableExists(const QString &table) const
{
    QSqlDatabase db = m_dm.db();
    return Schema::tableExists(db, table);
}

bool TDBUPdate::AddColumn(const QString &table, const QString &column, const QString &type)
{
    if (ColumnExists(table, column))
        return false;
    ExecuteStep(QStringLiteral(" ALTER TABLE %1 ADD %2 %3 ").arg(table, column, type));
    return true;
}

void TDBUPdate::ExecuteStep(const QString &sql)
{
    m_lastStatement = sql;
    m_dm.ExecuteSQL(sql);
    m_stepStatements << sql;
}

void TDBUPdate::step(const std::function<void()> &body)
{
    m_stepStatements.clear();
    Transaction tx(m_dm);
    body();
    tx.commit();
    const QStringList done = std::exchange(m_stepStatements, {});
    if (m_listener)
        for (const QString &sql : done)
            m_listener(sql);
}

void TDBUPdate::run()
{
    const auto addColumns = [this](const QList<NewColumn> &columns) {
        for (const NewColumn &c : columns) {
            // A missing table is made whole further on.
            if (!TableExists(c.table))
                continue;
            step([&] {
                if (AddColumn(c.table, c.column, c.type) && !c.fill.isEmpty())
                    ExecuteStep(c.fill);
            });
        }
    };
    addColumns(newColumnsBeforeXf());
    step([this] { rebuildXfWithoutId(); });
    addColumns(newColumns());
    createMissingTables();
    createMissingIndexes();
    // Made again from the lines: rebuilding XF above drops its triggers.
    step([this] {
        QSqlDatabase db = m_dm.db();
        if (!Schema::totalsComplete(db))
            for (const QString &sql : Schema::totalsRebuild())
                ExecuteStep(sql);
    });
    // Rows written by an older edition may hold no repair fee and no POS
    // commission; lists select on the fee and sum the commission.
    step([this] { ExecuteStep(QStringLiteral("update xf set weixiufei = 0 where weixiufei is null")); });
    step([this] { ExecuteStep(QStringLiteral("update xf set posDiscount = 0 where posDiscount is null")); });
    Transaction tx(m_dm);
    m_dm.InitAvgPriceFromLastPurchase();
    tx.commit();
}

// The oldest layout's XF has no row identifier, which the lists order by; a
// primary key cannot be added to a table, so the table is built anew.
void TDBUPdate::rebuildXfWithoutId()
{
    if (!TableExists(QStringLiteral("XF")) || ColumnExists(QStringLiteral("XF"), QStringLiteral("ID")))
        return;
    const QString rebuilt = QStringLiteral("XF_rebuilt");
    QString create = Schema::tableDefinition(QStringLiteral("XF"));
    create.replace(QStringLiteral("CREATE TABLE XF ("), QStringLiteral("CREATE TABLE %1 (").arg(rebuilt));

    QSqlDatabase db = m_dm.db();
    const QSqlRecord old = db.record(QStringLiteral("XF"));
    QStringList columns;
    ExecuteStep(create);
    const QSqlRecord current = db.record(rebuilt);
    for (int i = 0; i < old.count(); ++i) {
        const QString name = old.fieldName(i);
        if (!current.contains(name))
            throw DbError(QStringLiteral("XF 表的列 %1 不属于现在的数据库结构, 无法升级").arg(name));
        columns << quoted(current.fieldName(current.indexOf(name)));
    }
    const QString list = columns.join(QStringLiteral(", "));
    // In the order the rows were written, so that the new identifiers follow it.
    ExecuteStep(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM XF ORDER BY rowid").arg(rebuilt, list));
    ExecuteStep(QStringLiteral("DROP TABLE XF"));
    ExecuteStep(QStringLiteral("ALTER TABLE %1 RENAME TO XF").arg(rebuilt));
}

void TDBUPdate::createMissingTables()
{
    for (const QString &table : Schema::tableNames()) {
        step([&] {
            if (!TableExists(table))
                ExecuteStep(Schema::tableDefinition(table));
        });
    }
}

void TDBUPdate::createMissingIndexes()
{
    QSqlDatabase db = m_dm.db();
    for (const Schema::Index &index : Schema::indexes()) {
        step([&] {
            if (!Schema::indexExists(db, index.name))
                ExecuteStep(index.sql);
        });
    }
}

bool TDBUPdate::Upgrade(const std::function<void()> &whenDone)
{
    try {
        run();
    } catch (const DbError &e) {
        if (whenDone)
            whenDone();
        reportDbError(m_dm.dialogs(), e);
        return false;
    }
    if (whenDone)
        whenDone();
    m_dm.dialogs().information(successText());
    return true;
}
