/*
 * Holds result rows as lists of QVariant, each tagged with a row state, and loads them from SQL.
 * SqlRowSet::open runs a query, turns the record's column types into field kinds through
 * setFields, then hands each result row to appendLoadedRow, which coerces it and marks it
 * unchanged. Later edits go through setValue, which coerces too and snapshots the row on its first
 * real change. clear and acceptChanges reset that bookkeeping and bump the generation.
 */
#include "data/RowSet.h"

#include "data/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

RowSet::RowSet(QList<RowSetField> fields) : m_fields(std::move(fields)) {}

// Linear scan where the first match wins, so of two fields "ID" and "id" only the first can be
// reached by name.
int RowSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowSet::setFields(QList<RowSetField> fields)
{
    m_fields = std::move(fields);
    // Rows are dropped without calling beforeDelete, and clear bumps the generation.
    clear();
}

QVariant RowSet::value(int row, int field) const
{
    // Row and field must be in range; neither is checked here.
    return m_rows.at(row).values.at(field);
}

QVariant RowSet::value(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    return f < 0 ? QVariant() : value(row, f);
}

QVariant RowSet::oldValue(int row, int field) const
{
    const Row &r = m_rows.at(row);
    // An inserted row has no snapshot, so it reads its current value.
    return r.state == RowState::Modified ? r.old.at(field) : r.values.at(field);
}

int RowSet::appendRow()
{
    Row r;
    r.state = RowState::Inserted;
    // resize fills with invalid QVariants, which isNull treats as null.
    r.values.resize(fieldCount());
    m_rows.append(std::move(r));
    return rowCount() - 1;
}

void RowSet::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DbError(QStringLiteral("字段 %1 不存在").arg(field));
    setValue(row, f, value);
}

void RowSet::setValue(int row, int field, const QVariant &value)
{
    Row &r = m_rows[row];
    // Coercing before comparing makes "5" written to an Integer field equal to a loaded 5, which
    // leaves the row unchanged.
    const QVariant v = coerce(m_fields.at(field).kind, value);
    // Only the first real change of a loaded row takes the snapshot; a modified row keeps it even
    // when set back to its old value, and inserted rows never get one.
    if (r.state == RowState::Unchanged) {
        if (sameValue(r.values.at(field), v))
            return;
        r.old = r.values;
        r.state = RowState::Modified;
    }
    r.values[field] = v;
}

void RowSet::removeRow(int row)
{
    // The handler runs while the row still exists, so it can read its values and state.
    if (m_beforeDelete)
        m_beforeDelete(*this, row);
    m_rows.removeAt(row);
}

void RowSet::appendLoadedRow(const QVariantList &values)
{
    Row r;
    r.state = RowState::Unchanged;
    r.values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        r.values.append(coerce(m_fields.at(i).kind, i < values.size() ? values.at(i) : QVariant()));
    m_rows.append(std::move(r));
}

void RowSet::clear()
{
    m_rows.clear();
    ++m_generation;
}

void RowSet::acceptChanges()
{
    for (Row &r : m_rows) {
        r.state = RowState::Unchanged;
        r.old.clear();
    }
    ++m_generation;
}

QVariant RowSet::coerce(FieldKind kind, const QVariant &v)
{
    // Checked first so that null never turns into 0, false or an empty string.
    if (isNull(v))
        return QVariant();
    switch (kind) {
    case FieldKind::Text:
        return v.toString();
    case FieldKind::Integer:
        return v.toLongLong();
    case FieldKind::Float:
        return v.toDouble();
    case FieldKind::Boolean:
        // Yes/no columns hold -1/0; any non-zero number is yes.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (ok)
                return d != 0;
            return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        return v.toDouble() != 0;
    case FieldKind::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        // Only the first ten characters are parsed, so text with a time after the date still gives
        // its date; anything unparsable becomes null.
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Falls back to the date part at midnight, so date-only text is accepted too.
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return v;
}

bool RowSet::sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNull(a), bn = isNull(b);
    // Null equals only null: null against 0 or an empty string is a change.
    if (an || bn)
        return an && bn;
    const auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    // Compared as doubles, so Int 5 equals Double 5.0 and Bool true equals 1.
    if (numeric(a) && numeric(b))
        return a.toDouble() == b.toDouble();
    // Everything else uses QVariant equality, so text compares case-sensitively.
    return a == b;
}

namespace {

// The driver's reported type decides the kind; any type not listed, strings included, becomes
// Text.
FieldKind kindOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return FieldKind::Text;
    }
}

}

void SqlRowSet::open(const QString &sql, const QVariantMap &params)
{
    if (!m_connection.isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    QSqlQuery q(m_connection);
    // The rows are read once in order, so the query needs no scrolling.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());

    // The record is available after exec even when the query returns no rows, so the fields are
    // still set.
    const QSqlRecord rec = q.record();
    QList<RowSetField> fields;
    fields.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        fields.append({rec.fieldName(i), kindOf(rec.field(i))});
    // setFields empties the set and bumps the generation, so reopening forgets earlier edits
    // without recording any deletion.
    setFields(std::move(fields));
    QVariantList values;
    while (q.next()) {
        values.clear();
        for (int i = 0; i < rec.count(); ++i)
            values.append(q.value(i));
        appendLoadedRow(values);
    }
}
