/*
 * Reads a list's full query result in one pass through the SQLite C API and serves it as a compact
 * table model. prepareAgain takes the sqlite3 handle from Qt's driver, prepares the query's text
 * again and binds its values as Qt's driver does. CompactRows::read steps that statement,
 * appending each kept cell's raw bytes to one buffer with a start offset and a kind per cell, and
 * value() decodes a cell only when asked. WholeResult decides whether the shown model can be read
 * this way and builds a GridModel copy over the rows with the list's columns, background and
 * footers; otherwise it fetches every row of the shown model.
 */
#include "data/WholeResult.h"

#include "data/DbError.h"
#include "data/GridFilterModel.h"
#include "data/GridModel.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTime>
#include <cstring>
#include <sqlite3.h>

namespace {

sqlite3 *sqliteHandle(const QSqlQuery &query)
{
    // Each failed check returns null, which callers take to mean the query is not on SQLite.
    const QSqlDriver *driver = query.driver();
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    // The type-name check comes before the cast, because the handle is reinterpreted as a sqlite3
    // pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The connection is borrowed from the driver and is never closed here.
    return *static_cast<sqlite3 *const *>(handle.data());
}

// As Qt's driver binds a value.
int bind(sqlite3_stmt *stmt, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, i);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        // Every integer kind, bool included, binds as a 64-bit integer, so true binds as 1.
        return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, i, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array and the temporary
        // strings below are gone once bind returns.
        return sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        // Length -1 reads up to the terminating zero of the temporary string, which lives until
        // the call returns.
        return sqlite3_bind_text16(stmt, i, v.toDateTime().toString(Qt::ISODateWithMs).utf16(), -1, SQLITE_TRANSIENT);
    case QMetaType::QDate:
        return sqlite3_bind_text16(stmt, i, v.toDate().toString(Qt::ISODate).utf16(), -1, SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return sqlite3_bind_text16(stmt, i, v.toTime().toString(u"hh:mm:ss.zzz").utf16(), -1, SQLITE_TRANSIENT);
    default: {
        const QString s = v.toString();
        // The length is in bytes: a 5-character string passes 10.
        return sqlite3_bind_text16(stmt, i, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

struct Statement
{
    sqlite3_stmt *stmt = nullptr;
    // Finalizing runs on every return path of read and expandedSql, the early error returns
    // included.
    ~Statement() { sqlite3_finalize(stmt); }
};

}

namespace {

// The query's statement prepared again on its connection, with its values bound.
bool prepareAgain(const QSqlQuery &query, Statement &st, sqlite3 **dbOut, QString *error)
{
    sqlite3 *db = sqliteHandle(query);
    *dbOut = db;
    // dbOut is written before this check, so read() can still report sqlite3_errmsg on a stepping
    // error.
    if (!db)
        return false;
    const QString sql = query.executedQuery().isEmpty() ? query.lastQuery() : query.executedQuery();
    // Text holding no statement prepares without error but leaves stmt null, and that is treated
    // as a failure.
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &st.stmt, nullptr) != SQLITE_OK
        || !st.stmt) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const QVariantList positional = query.boundValues();
    const int params = sqlite3_bind_parameter_count(st.stmt);
    for (int i = 1; i <= params; ++i) {
        const char *name = sqlite3_bind_parameter_name(st.stmt, i);
        QVariant v;
        // A named parameter such as ":code" is looked up by name; any other parameter i takes
        // boundValues()[i - 1], or binds null when that list is too short.
        if (name && (name[0] == ':' || name[0] == '@' || name[0] == '$'))
            v = query.boundValue(QString::fromUtf8(name));
        else if (i - 1 < positional.size())
            v = positional.at(i - 1);
        if (bind(st.stmt, i, v) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

}

QString CompactRows::expandedSql(const QSqlQuery &query)
{
    Statement st;
    sqlite3 *db = nullptr;
    if (!prepareAgain(query, st, &db, nullptr))
        return QString();
    // The expanded text is allocated by SQLite and must be freed with sqlite3_free.
    char *text = sqlite3_expanded_sql(st.stmt);
    const QString out = QString::fromUtf8(text);
    sqlite3_free(text);
    return out;
}

std::unique_ptr<CompactRows> CompactRows::read(const QSqlQuery &query, const QStringList &names,
                                               const QVector<bool> &keep, QString *error)
{
    Statement st;
    sqlite3 *db = nullptr;
    if (!prepareAgain(query, st, &db, error))
        return nullptr;

    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<CompactRows> out(new CompactRows);
    const int columns = sqlite3_column_count(st.stmt);
    out->m_names = names;
    // Missing names are filled from SQLite's column names, and surplus names are cut off: with 3
    // names and 5 columns, columns 3 and 4 take SQLite's names.
    while (out->m_names.size() < columns)
        out->m_names.append(QString::fromUtf8(sqlite3_column_name(st.stmt, int(out->m_names.size()))));
    out->m_names = out->m_names.mid(0, columns);
    QVector<bool> kept(columns, false);
    // Columns beyond the end of keep are not kept and read as null.
    for (int c = 0; c < columns && c < keep.size(); ++c)
        kept[c] = keep.at(c);

    auto append = [&out](const void *data, size_t n) {
        const char *p = static_cast<const char *>(data);
        out->m_bytes.insert(out->m_bytes.end(), p, p + n);
    };
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // A cell ends where the next one starts.
            out->m_start.push_back(quint32(out->m_bytes.size()));
            Kind kind = Null;
            if (kept.at(c)) {
                switch (sqlite3_column_type(st.stmt, c)) {
                case SQLITE_INTEGER: {
                    const qint64 v = sqlite3_column_int64(st.stmt, c);
                    append(&v, sizeof v);
                    kind = Integer;
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(st.stmt, c);
                    append(&v, sizeof v);
                    kind = Real;
                    break;
                }
                case SQLITE_BLOB: {
                    const void *b = sqlite3_column_blob(st.stmt, c);
                    // The blob pointer is fetched before its byte count; a zero-length blob
                    // appends nothing.
                    append(b, size_t(sqlite3_column_bytes(st.stmt, c)));
                    kind = Blob;
                    break;
                }
                case SQLITE_NULL:
                    break;
                default: {
                    // Text is stored as UTF-8 bytes without a terminator; its length comes from
                    // the offsets.
                    const unsigned char *t = sqlite3_column_text(st.stmt, c);
                    append(t, size_t(sqlite3_column_bytes(st.stmt, c)));
                    kind = Text;
                    break;
                }
                }
            }
            out->m_kind.push_back(kind);
        }
        // Offsets are 32-bit, and the check after each row stops the buffer at 0xF0000000 bytes,
        // which leaves 0x10000000 bytes below the 32-bit limit.
        if (out->m_bytes.size() > 0xF0000000u) {
            if (error)
                *error = QStringLiteral("result too large");
            return nullptr;
        }
        ++out->m_rows;
    }
    // The closing offset gives the last cell its size too: cells of 8 and 3 bytes have starts 0, 8
    // and 11.
    out->m_start.push_back(quint32(out->m_bytes.size()));
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return nullptr;
    }
    out->m_bytes.shrink_to_fit();
    out->m_start.shrink_to_fit();
    out->m_kind.shrink_to_fit();
    return out;
}

int CompactRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CompactRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant CompactRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_names.size())
        return QVariant();
    // Cells are stored row by row: row 2, column 1 of a 4-column result is cell 9.
    const size_t cell = size_t(row) * size_t(m_names.size()) + size_t(column);
    const char *p = m_bytes.data() + m_start[cell];
    const qsizetype n = qsizetype(m_start[cell + 1] - m_start[cell]);
    switch (m_kind[cell]) {
    case Integer: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Real: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Text:
        return QVariant(QString::fromUtf8(p, n));
    case Blob:
        return QVariant(QByteArray(p, n));
    default:
        // Qt's driver gives a null as a null string.
        return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant CompactRows::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry values; any other role gives an invalid QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return value(index.row(), index.column());
}

QVariant CompactRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_names.size())
        return m_names.at(section);
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- whole result ---------------------------------------------------------------

WholeResult::WholeResult(GridModel &shown) : m_model(&shown)
{
    QAbstractItemModel *rows = shown.sourceModel();
    // A grid's filter that passes every row in order is looked through.
    if (const auto *filter = qobject_cast<GridFilterModel *>(rows); filter && filter->passesEveryRow())
        rows = filter->sourceModel();
    auto *source = qobject_cast<QSqlQueryModel *>(rows);
    // A subclass may change what data() gives; only the plain model is read again.
    const bool plain = source && source->metaObject() == &QSqlQueryModel::staticMetaObject;
    const auto *paged = dynamic_cast<const WholeStatementSource *>(rows);
    // A plain model is read again only while it still has rows left to fetch; a paged source is
    // always tried.
    if ((plain && source->canFetchMore()) || paged) {
        const int columns = rows->columnCount();
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names.append(rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        // Keep marks the source columns the list shows: a list showing source columns 0 and 3 of 5
        // gives {true, false, false, true, false}.
        QVector<bool> keep(columns, false);
        for (qsizetype i = 0; i < shown.columns().size(); ++i) {
            const int sc = shown.sourceColumn(int(i));
            if (sc >= 0 && sc < columns)
                keep[sc] = true;
        }
        if (plain) {
            // When read fails, m_rows stays null and the rows are read through the model below.
            m_rows = CompactRows::read(source->query(), names, keep);
        } else {
            try {
                const QSqlQuery whole = paged->wholeStatement();
                if (whole.isActive())
                    m_rows = CompactRows::read(whole, names, keep);
            } catch (const DbError &) {
                // Read through the model, which shows what it can.
            }
        }
    }
    // The copy takes the list's columns, row colour and supplied footers, so output looks like the
    // list.
    if (m_rows) {
        m_copy = std::make_unique<GridModel>();
        m_copy->setSourceModel(m_rows.get());
        m_copy->setColumns(shown.columns());
        if (shown.rowBackground().isValid())
            m_copy->setRowBackground(shown.rowBackground());
        if (shown.footersSupplied())
            m_copy->setFooterValues(shown.suppliedFooterValues());
        m_model = m_copy.get();
    } else {
        // The fallback reads through the shown model itself, with all its rows fetched, and
        // m_model still points to it.
        shown.fetchAll();
    }
}

WholeResult::~WholeResult()
{
    // The grid goes before the rows it reads.
    m_copy.reset();
    // The explicit order does not depend on the order in which the members are declared.
    m_rows.reset();
}
