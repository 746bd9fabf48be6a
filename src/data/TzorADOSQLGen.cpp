/*
 * Turns the pending changes of a row set into parameterised UPDATE, INSERT and DELETE statements
 * for one table, and runs such batches on a data module's connection. The base class chains a
 * before-delete handler onto the attached row set, so each deleted loaded row is copied, with its
 * loaded values, into a private row set tagged with the row set's generation; a reload makes that
 * copy stale. The derived class maps row-set fields to table columns, taken from AffFieldList or
 * read from the connection and cached per table name, and builds statements whose values are bound
 * by position. ExecuteSQLArray then runs the batch in order, stopping at the first failure.
 */
#include "data/TzorADOSQLGen.h"

#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Only column names are bracketed; the table name goes into the text as it is.
QString bracketed(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// The value as it is bound: yes/no as -1/0 and dates as ISO text, the way
// the database stores them.
QVariant boundValue(FieldKind kind, const QVariant &v)
{
    if (RowSet::isNull(v))
        return QVariant();
    // For example, a Boolean true binds as -1 and false as 0; text, numbers and any other kind
    // pass through unchanged.
    switch (kind) {
    case FieldKind::Boolean:
        return v.toBool() ? -1 : 0;
    case FieldKind::Date:
        return sqlDate(v.toDate());
    case FieldKind::DateTime:
        return sqlDateTime(v.toDateTime());
    default:
        return v;
    }
}

}

// ---------------------------------------------------------------------------

TzorCustomSQLGen::~TzorCustomSQLGen()
{
    // Restores the row set's own handler, so the lambda that captures this can no longer be called
    // once the generator is gone.
    detach();
}

void TzorCustomSQLGen::detach()
{
    if (m_dataSet)
        m_dataSet->setBeforeDelete(std::move(m_previousHandler));
    m_previousHandler = nullptr;
    m_deleted.reset();
    m_dataSet = nullptr;
}

void TzorCustomSQLGen::setDataSet(RowSet *dataSet)
{
    // Setting the same row set again keeps its recorded deletions; detaching and attaching again
    // would drop them.
    if (dataSet == m_dataSet)
        return;
    detach();
    m_dataSet = dataSet;
    if (!m_dataSet)
        return;
    // The handler already on the row set is saved and called first by recordDeletion, so the row
    // set's own behaviour still runs.
    m_previousHandler = m_dataSet->beforeDelete();
    m_dataSet->setBeforeDelete([this](RowSet &rows, int row) { recordDeletion(rows, row); });
}

void TzorCustomSQLGen::setTableName(const QString &name)
{
    // A change in case only, such as "Goods" to "goods", stores the new spelling but does not
    // clear the derived class's field list.
    const bool changed = name.compare(m_tableName, Qt::CaseInsensitive) != 0;
    m_tableName = name;
    if (changed)
        tableNameChanged();
}

QStringList TzorCustomSQLGen::tableColumns()
{
    return {};
}

void TzorCustomSQLGen::recordDeletion(RowSet &rows, int row)
{
    if (m_previousHandler)
        m_previousHandler(rows, row);
    // Deletions recorded before the row set was reloaded are not rows of
    // this load any more.
    if (!m_deleted || m_deletedGeneration != rows.generation()) {
        m_deleted = std::make_unique<RowSet>(rows.fields());
        m_deletedGeneration = rows.generation();
    }
    // A row inserted since the load was never in the table, so its deletion needs no DELETE
    // statement.
    if (rows.rowState(row) == RowSet::RowState::Inserted)
        return;
    QVariantList values;
    values.reserve(rows.fieldCount());
    // Old values are taken for every field, so the recorded row holds the key as loaded, even if
    // the key was edited before the deletion.
    for (int f = 0; f < rows.fieldCount(); ++f)
        values.append(rows.oldValue(row, f));
    m_deleted->appendLoadedRow(values);
}

const RowSet *TzorCustomSQLGen::currentDeletions()
{
    // For example, deletions recorded at generation 3 while the row set is now at generation 4
    // give nullptr.
    if (!m_deleted || !m_dataSet || m_deletedGeneration != m_dataSet->generation())
        return nullptr;
    return m_deleted.get();
}

void TzorCustomSQLGen::ExecuteSQLArray(const TDM_frm &command, const TSQLArray &statements)
{
    QSqlDatabase db = command.db();
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    // Batches repeat one text per row; the connection keeps it prepared.
    for (const SqlStatement &st : statements) {
        if (st.text.trimmed().isEmpty())
            continue;
        // The prepared query is owned by the data module and kept for each text, so rows sharing
        // one text reuse one prepared statement.
        QSqlQuery &q = command.preparedWrite(st.text);
        for (int i = 0; i < st.values.size(); ++i)
            q.bindValue(i, st.values.at(i));
        const bool ok = q.exec();
        // The error is captured before finish() so the thrown DbError describes this statement,
        // and finish() runs on both paths before the next exec of the shared query.
        const QSqlError error = q.lastError();
        q.finish();
        if (!ok)
            throw DbError(error);
    }
}

// ---------------------------------------------------------------------------

void TzorADOSQLGen::setDataSet(RowSet *dataSet)
{
    // A null pointer is accepted and only detaches; a wrong type throws before the base class
    // changes anything, so the previous attachment stays.
    if (dataSet && !dynamic_cast<SqlRowSet *>(dataSet))
        throw DbError(QStringLiteral("抱歉, 只支持ADO 数据集"));
    TzorCustomSQLGen::setDataSet(dataSet);
}

QStringList TzorADOSQLGen::tableColumns()
{
    const auto *rows = dynamic_cast<const SqlRowSet *>(DataSet());
    const QSqlDatabase db = rows ? rows->connection() : QSqlDatabase();
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("SQLGen Require a ADOConnection Object!"));
    // The cache is keyed by table name without regard to case; db.record gives an empty record for
    // a table it cannot find.
    if (m_columns.isEmpty() || m_columnsOf.compare(TableName(), Qt::CaseInsensitive) != 0) {
        const QSqlRecord rec = db.record(TableName());
        if (rec.isEmpty())
            throw DbError(QStringLiteral("数据表 %1 不存在").arg(TableName()));
        m_columns.clear();
        for (int i = 0; i < rec.count(); ++i)
            m_columns.append(rec.fieldName(i));
        m_columnsOf = TableName();
    }
    return m_columns;
}

TSQLArray TzorADOSQLGen::GenerateSQL()
{
    if (TableName().trimmed().isEmpty() || KeyField().trimmed().isEmpty())
        throw DbError(QStringLiteral("没有设置TableName 或者KeyField!"));
    RowSet *rows = DataSet();
    // With no row set the batch is empty, not an error.
    if (!rows)
        return {};

    struct Entry
    {
        int field;
        QString column;
        bool isKey;
    };
    QList<Entry> entries;
    QString keyColumn;
    // Each line is "field=column" or a single name used as both; for example "qty = shuliang" maps
    // the field "qty" to the column "shuliang".
    const QStringList list = UseCustomAffFieldList ? AffFieldList : tableColumns();
    for (const QString &line : list) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString fieldName = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString column = (eq < 0 ? line : line.mid(eq + 1)).trimmed();
        const bool isKey = fieldName.compare(KeyField(), Qt::CaseInsensitive) == 0;
        // Only the first key line gives the WHERE column; a later line naming the key is still
        // marked as key and left out of every SET list.
        if (isKey && keyColumn.isEmpty())
            keyColumn = column;
        // A field that the row set lacks gives -1, and that entry is skipped when building
        // statements.
        entries.append({rows->fieldIndex(fieldName), column, isKey});
    }
    // The key column is required only by UPDATE and DELETE, so a batch of inserts works without
    // it.
    const auto requireKeyColumn = [&] {
        if (keyColumn.isEmpty())
            throw DbError(QStringLiteral("KeyField %1 不在字段列表中").arg(KeyField()));
    };
    const int keyField = rows->fieldIndex(KeyField());
    // Without a key field in the row set, the key binds as null, and its kind defaults to text.
    const FieldKind keyKind = keyField < 0 ? FieldKind::Text : rows->fields().at(keyField).kind;

    TSQLArray out;
    QList<int> lastInsertColumns;
    QString lastInsertText;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const RowSet::RowState state = rows->rowState(r);
        if (state == RowSet::RowState::Modified && GenSQLTypes.testFlag(cgsUpdate)) {
            QStringList sets;
            QVariantList values;
            for (const Entry &e : entries) {
                // The key is never set, so a row whose only change is its key gives no UPDATE.
                if (e.field < 0 || e.isKey)
                    continue;
                const QVariant now = rows->value(r, e.field);
                // An edit changed back to the loaded value counts as unchanged.
                if (RowSet::sameValue(now, rows->oldValue(r, e.field)))
                    continue;
                sets << QStringLiteral("    %1 = ?").arg(bracketed(e.column));
                values << boundValue(rows->fields().at(e.field).kind, now);
            }
            if (sets.isEmpty())
                continue;
            requireKeyColumn();
            // The row is found by the key it had when loaded.
            values << (keyField < 0 ? QVariant() : boundValue(keyKind, rows->oldValue(r, keyField)));
            out.append({QStringLiteral("UPDATE %1 SET\r\n").arg(TableName()) + sets.join(QStringLiteral(", \r\n"))
                            + QStringLiteral("\r\nWHERE \r\n    %1=? ").arg(bracketed(keyColumn)),
                        values});
        } else if (state == RowSet::RowState::Inserted && GenSQLTypes.testFlag(cgsInsert)) {
            // Used holds the indices of entries whose values are not null; null columns are left
            // out of the INSERT.
            QList<int> used;
            QVariantList values;
            for (int i = 0; i < entries.size(); ++i) {
                const Entry &e = entries.at(i);
                if (e.field < 0)
                    continue;
                const QVariant v = rows->value(r, e.field);
                if (RowSet::isNull(v))
                    continue;
                used << i;
                values << boundValue(rows->fields().at(e.field).kind, v);
            }
            if (used.isEmpty())
                continue;
            // Rows with the same non-null columns share one text (and so
            // one prepared statement when executed).
            if (used != lastInsertColumns) {
                QStringList columns, marks;
                for (int i : used) {
                    columns << bracketed(entries.at(i).column);
                    marks << QStringLiteral("?");
                }
                // Only consecutive rows share a text: rows with column sets A, A, B, A build the
                // text three times, for the first, third and fourth rows.
                lastInsertText =
                    QStringLiteral("INSERT INTO %1 \r\n     (%2) \r\nVALUES \r\n     (%3) ")
                        .arg(TableName(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
                lastInsertColumns = used;
            }
            out.append({lastInsertText, values});
        }
    }

    // Deletions come after all updates and inserts.
    const RowSet *deleted = GenSQLTypes.testFlag(cgsDelete) ? currentDeletions() : nullptr;
    if (deleted && deleted->rowCount() > 0) {
        requireKeyColumn();
        // The key is read from the recorded row, whose values are those it had when loaded.
        const int f = deleted->fieldIndex(KeyField());
        const QString text = QStringLiteral("DELETE FROM %1 WHERE %2 = ? ").arg(TableName(), bracketed(keyColumn));
        for (int r = 0; r < deleted->rowCount(); ++r)
            out.append({text, {f < 0 ? QVariant() : boundValue(keyKind, deleted->value(r, f))}});
    }
    return out;
}
