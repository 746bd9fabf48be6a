#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// How a field's values are held, compared and written to the database.
enum class FieldKind { Text, Integer, Float, Boolean, Date, DateTime };

struct RowSetField
{
    QString name;
    FieldKind kind = FieldKind::Text;
};

// An in-memory result set that remembers what happened to each row since it
// was loaded: unchanged, modified (keeping the values before the first
// change) or inserted. A removed row is handed to `beforeDelete` first, so
// that whoever writes the changes back can keep what it needs to delete it.
// Null is an invalid QVariant; every other value is held in its field's kind.
class RowSet
{
public:
    enum class RowState { Unchanged, Modified, Inserted };
    using DeleteHandler = std::function<void(RowSet &rows, int row)>;

    RowSet() = default;
    explicit RowSet(QList<RowSetField> fields);
    virtual ~RowSet() = default;
    RowSet(const RowSet &) = delete;
    RowSet &operator=(const RowSet &) = delete;

    const QList<RowSetField> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Ignores case, like the table's column names; -1 when there is none.
    int fieldIndex(const QString &name) const;
    // New field definitions drop every row (nothing is recorded as deleted).
    void setFields(QList<RowSetField> fields);

    int rowCount() const { return int(m_rows.size()); }
    RowState rowState(int row) const { return m_rows.at(row).state; }
    QVariant value(int row, int field) const;
    // A field that does not exist reads as null.
    QVariant value(int row, const QString &field) const;
    // The value as loaded, for a modified row; the current value otherwise.
    QVariant oldValue(int row, int field) const;

    // A new row, all null, marked inserted.
    int appendRow();
    // Throws DbError for a field that does not exist.
    void setValue(int row, const QString &field, const QVariant &value);
    void setValue(int row, int field, const QVariant &value);
    void removeRow(int row);

    // A row as read from the table (unchanged).
    void appendLoadedRow(const QVariantList &values);
    // Forgets every row, as a reload does; nothing is recorded as deleted.
    void clear();
    // The current rows become the loaded state (after they were written).
    void acceptChanges();
    // Counts loads, clears and accepts: deletions recorded under an older
    // generation no longer describe rows of the table.
    quint64 generation() const { return m_generation; }

    const DeleteHandler &beforeDelete() const { return m_beforeDelete; }
    void setBeforeDelete(DeleteHandler handler) { m_beforeDelete = std::move(handler); }

    static bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
    // The value converted to the field kind; null stays null.
    static QVariant coerce(FieldKind kind, const QVariant &v);
    // Equal in the sense of "unchanged": null only equals null, numbers by value.
    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    struct Row
    {
        RowState state = RowState::Inserted;
        QVariantList values;
        QVariantList old;   // only for modified rows
    };

    QList<RowSetField> m_fields;
    QList<Row> m_rows;
    DeleteHandler m_beforeDelete;
    quint64 m_generation = 0;
};

// A row set read from a query on a database connection.
class SqlRowSet : public RowSet
{
public:
    explicit SqlRowSet(const QSqlDatabase &connection = QSqlDatabase()) : m_connection(connection) {}

    QSqlDatabase connection() const { return m_connection; }
    void setConnection(const QSqlDatabase &connection) { m_connection = connection; }

    // Runs the query; its columns become the fields and its rows the loaded
    // rows. Throws DbError with the engine's text.
    void open(const QString &sql, const QVariantMap &params = {});

private:
    QSqlDatabase m_connection;
};
