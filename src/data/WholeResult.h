#pragma once

#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class GridModel;

// Every row of a query result held compactly: each cell as its raw value
// (integer, real, text as UTF-8, blob or null) in one byte buffer, turned into
// a QVariant only when asked. Values read exactly as Qt's SQLite driver gives
// them, so a GridModel on top formats them the same.
class CompactRows : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Steps the statement of `query` (its text and bound values) again on the
    // same SQLite connection, keeping only the columns in `keep` (the others
    // read as null). `names` are the column titles. Null when the query is not
    // on SQLite or cannot be prepared.
    static std::unique_ptr<CompactRows> read(const QSqlQuery &query, const QStringList &names,
                                             const QVector<bool> &keep, QString *error = nullptr);
    // The query's text with its bound values written in, as SQLite runs it;
    // empty when the query is not on SQLite.
    static QString expandedSql(const QSqlQuery &query);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QVariant value(int row, int column) const;

private:
    enum Kind : unsigned char { Null, Integer, Real, Text, Blob };

    CompactRows() = default;

    QStringList m_names;
    int m_rows = 0;
    std::vector<char> m_bytes;
    std::vector<quint32> m_start;   // per cell, plus one past the last
    std::vector<unsigned char> m_kind;
};

// A model that reads its rows a page at a time can still be read whole in
// one pass: it names one statement giving exactly the rows it shows, in its
// order, with one column for each of its columns.
class WholeStatementSource
{
public:
    virtual ~WholeStatementSource() = default;
    // That statement, run on the model's SQLite connection; an inactive
    // query when there is none. Throws DbError.
    virtual QSqlQuery wholeStatement() const = 0;
};

// A list's whole result for printing and export. A list on a lazily read
// SQLite query or on a WholeStatementSource (directly, or under a grid's
// filter that passes every row in order) is read again in one pass
// through the connection's own handle, without Qt SQL's per-value conversion
// and holding only the raw values of the columns the list uses; any other
// list is read through its model. model() is a GridModel with the list's
// columns, footer and colours.
class WholeResult
{
public:
    explicit WholeResult(GridModel &shown);
    ~WholeResult();
    WholeResult(const WholeResult &) = delete;
    WholeResult &operator=(const WholeResult &) = delete;

    GridModel &model() { return *m_model; }
    // True when the rows came through the bulk path.
    bool bulk() const { return m_rows != nullptr; }

private:
    std::unique_ptr<CompactRows> m_rows;
    std::unique_ptr<GridModel> m_copy;
    GridModel *m_model = nullptr;
};
