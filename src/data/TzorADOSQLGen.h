#pragma once

#include "data/RowSet.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class TDM_frm;

// One statement of a batch: the text with positional `?` placeholders and the
// values bound to them, in order. Values never become part of the text.
struct SqlStatement
{
    QString text;
    QVariantList values;
};

using TSQLArray = QList<SqlStatement>;

enum TzorGenSQLType { cgsInsert = 0x1, cgsUpdate = 0x2, cgsDelete = 0x4 };
Q_DECLARE_FLAGS(TzorGenSQLTypes, TzorGenSQLType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TzorGenSQLTypes)

// Writes the pending changes of a row set to one table: the row set's
// deletions are recorded by a handler chained in front of the row set's own,
// and GenerateSQL turns inserted, modified and deleted rows into statements.
class TzorCustomSQLGen
{
public:
    TzorCustomSQLGen() = default;
    virtual ~TzorCustomSQLGen();
    TzorCustomSQLGen(const TzorCustomSQLGen &) = delete;
    TzorCustomSQLGen &operator=(const TzorCustomSQLGen &) = delete;

    RowSet *DataSet() const { return m_dataSet; }
    // The previous row set gets its own delete handler back and the recorded
    // deletions are dropped. The row set must outlive the generator or be
    // replaced first.
    virtual void setDataSet(RowSet *dataSet);

    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; }
    QString TableName() const { return m_tableName; }
    void setTableName(const QString &name);

    // The rows deleted since the row set was loaded, with their values as loaded.
    const RowSet *deletedRows() const { return m_deleted.get(); }

    // Runs every statement whose text is not blank, in order, on the data
    // module's connection. The first failure throws DbError and the rest are
    // not run. Opens no transaction: the caller's transaction decides.
    static void ExecuteSQLArray(const TDM_frm &command, const TSQLArray &statements);

protected:
    // The column names of TableName; empty here.
    virtual QStringList tableColumns();
    // TableName changed to another name (not only in case).
    virtual void tableNameChanged() {}

    // The recorded deletions, or nullptr when there are none for the current
    // load of the row set.
    const RowSet *currentDeletions();

private:
    void recordDeletion(RowSet &rows, int row);
    void detach();

    RowSet *m_dataSet = nullptr;
    RowSet::DeleteHandler m_previousHandler;
    std::unique_ptr<RowSet> m_deleted;
    quint64 m_deletedGeneration = 0;
    QString m_keyField;
    QString m_tableName;
};

// The generator over row sets read from the database.
class TzorADOSQLGen : public TzorCustomSQLGen
{
public:
    TzorADOSQLGen() = default;

    // Only a row set read from a database connection (SqlRowSet) is accepted;
    // anything else throws DbError "抱歉, 只支持ADO 数据集".
    void setDataSet(RowSet *dataSet) override;

    TzorGenSQLTypes GenSQLTypes = TzorGenSQLTypes(cgsInsert | cgsUpdate | cgsDelete);
    // "field=column" or "name" entries; cleared when TableName changes.
    QStringList AffFieldList;
    bool UseCustomAffFieldList = false;

    // The statements for all pending changes: UPDATE and INSERT in row order,
    // then DELETE in the order the rows were deleted.
    TSQLArray GenerateSQL();

protected:
    QStringList tableColumns() override;
    void tableNameChanged() override { AffFieldList.clear(); }

private:
    QStringList m_columns;
    QString m_columnsOf;
};
