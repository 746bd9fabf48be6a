/*
 * Reads and writes the rows of one party table described by a PartyTable: the table name, its
 * columns tied to PartyForm fields by member pointers, and a code prefix. listSql gives the select
 * that both the list and load use, and load maps columns by position. The first column holds the
 * code: insertRow fills it from NextCode, and updateRow skips it and uses it as the key. Saves
 * trim the form, require a name, then run the caller's check and the write inside one Transaction
 * before committing. Each DbError is shown in a dialog and turned into an empty or failed result.
 */
#include "masterdata/PartyRecords.h"

#include "data/Transaction.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVariantMap>

namespace {

// Wraps a column name in square brackets for use as an SQL identifier.
QString bracketed(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// Placeholders must be ASCII: :c0, :c1, … by column position.
QString placeholder(int i)
{
    // Example: 3 gives "c3", written as ":c3" in the SQL and "c3" as the params key.
    return QStringLiteral("c%1").arg(i);
}

}

// Saves work on this trimmed copy, so the checks and writes see the text without surrounding
// spaces.
PartyForm PartyForm::trimmed() const
{
    PartyForm f;
    f.code = code.trimmed();
    f.name = name.trimmed();
    f.pinyin = pinyin.trimmed();
    f.sex = sex.trimmed();
    f.idNumber = idNumber.trimmed();
    f.phone = phone.trimmed();
    f.mobile = mobile.trimmed();
    f.otherContact = otherContact.trimmed();
    f.remark = remark.trimmed();
    return f;
}

QStringList PartyTable::columnNames() const
{
    QStringList names;
    for (const PartyColumn &c : columns)
        names << c.column;
    return names;
}

PartyRecords::PartyRecords(TDM_frm &dm, PartyTable table) : m_dm(dm), m_table(std::move(table)) {}

PartyRecords::~PartyRecords() = default;

// Columns come in PartyTable order, which load and its by-position reads rely on.
QString PartyRecords::listSql() const
{
    return QStringLiteral("select ") + m_table.columnNames().join(QLatin1Char(',')) + QStringLiteral(" from ")
        + m_table.table;
}

std::unique_ptr<QSqlQueryModel> PartyRecords::openList() const
{
    return m_dm.OpenDataSet(listSql());
}

// Only a preview: insertRow draws its own code when saving. On a database error it shows the error
// and returns an empty string.
QString PartyRecords::previewCode() const
{
    try {
        return m_dm.NextCode(QStringLiteral("编号"), m_table.table, m_table.codePrefix);
    } catch (const DbError &e) {
        showError(e.message());
        return QString();
    }
}

QString PartyRecords::pinyinFor(const QString &name) const
{
    return m_dm.PinyinInitials(name);
}

// An empty code means no row is selected.
bool PartyRecords::requireRow(const QString &code) const
{
    if (!code.isEmpty())
        return true;
    m_dm.dialogs().information(noDataText());
    return false;
}

// Gives nullopt when nothing is selected, when the row is missing (with a warning) or on a
// database error.
std::optional<PartyForm> PartyRecords::openEdit(const QString &code) const
{
    if (!requireRow(code))
        return std::nullopt;
    try {
        std::optional<PartyForm> row = load(code);
        if (!row)
            m_dm.dialogs().warning(rowGoneText());
        return row;
    } catch (const DbError &e) {
        showError(e.message());
        return std::nullopt;
    }
}

std::optional<PartyForm> PartyRecords::load(const QString &code) const
{
    // The whole table, not the list: the walk-in customer is read too.
    QSqlQuery q =
        m_dm.OpenQuery(PartyRecords::listSql() + QStringLiteral(" where [编号]=:bh"), {{QStringLiteral("bh"), code}});
    if (!q.next())
        return std::nullopt;
    PartyForm form;
    for (int i = 0; i < m_table.columns.size(); ++i)
        form.*(m_table.columns.at(i).field) = q.value(i).toString();
    return form;
}

QString PartyRecords::insertRow(const PartyForm &form) const
{
    // Runs inside saveNew's transaction, so drawing the code and inserting the row share it.
    const QString code = m_dm.NextCode(QStringLiteral("编号"), m_table.table, m_table.codePrefix);
    QStringList columns, values;
    QVariantMap params;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const PartyColumn &c = m_table.columns.at(i);
        columns << bracketed(c.column);
        values << QLatin1Char(':') + placeholder(i);
        // The first column gets the newly drawn code, not whatever form.code holds.
        params.insert(placeholder(i), i == 0 ? code : form.*(c.field));
    }
    m_dm.ExecuteSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(m_table.table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                    params);
    return code;
}

int PartyRecords::updateRow(const PartyForm &form) const
{
    QStringList sets;
    QVariantMap params;
    // Starts at 1: the code column is the key, never changed.
    for (int i = 1; i < m_table.columns.size(); ++i) {
        const PartyColumn &c = m_table.columns.at(i);
        sets << bracketed(c.column) + QStringLiteral("=:") + placeholder(i);
        params.insert(placeholder(i), form.*(c.field));
    }
    params.insert(QStringLiteral("bh"), form.code);
    return m_dm.ExecuteSQL(
        QStringLiteral("update %1 set %2 where [编号]=:bh").arg(m_table.table, sets.join(QLatin1Char(','))), params);
}

int PartyRecords::deleteRow(const QString &code) const
{
    return m_dm.ExecuteSQL(QStringLiteral("delete from %1 where [编号]=:bh").arg(m_table.table),
                           {{QStringLiteral("bh"), code}});
}

// exceptCode leaves out the row being edited, so a row that keeps its own name is not reported as
// taken. Any matching row makes scalar return a valid value.
bool PartyRecords::nameTaken(const QString &name, const QString &exceptCode) const
{
    QString sql = QStringLiteral("select 1 from %1 where %2=:mc").arg(m_table.table, bracketed(m_table.nameColumn()));
    QVariantMap params{{QStringLiteral("mc"), name}};
    if (!exceptCode.isEmpty()) {
        sql += QStringLiteral(" and [编号]<>:bh");
        params.insert(QStringLiteral("bh"), exceptCode);
    }
    return m_dm.scalar(sql + QStringLiteral(" limit 1"), params).isValid();
}

PartySaveResult PartyRecords::saveNew(const PartyForm &typed, const QString &nameRequiredText,
                                      const SaveCheck &check) const
{
    // Trimming happens before the name check, so a name of only spaces is refused.
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText);
    PartySaveResult result;
    try {
        Transaction tx(m_dm);
        // The check runs inside the transaction, before the insert.
        if (check) {
            if (const std::optional<PartyRefusal> refusal = check(form))
                return refuse(refusal->text, refusal->focus);
        }
        result.code = insertRow(form);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        // A default result, not marked as saved.
        return {};
    }
    result.saved = true;
    m_dm.dialogs().information(addedText());
    return result;
}

PartySaveResult PartyRecords::saveEdit(const PartyForm &typed, const QString &nameRequiredText,
                                       const SaveCheck &check) const
{
    const PartyForm form = typed.trimmed();
    if (form.name.isEmpty())
        return refuse(nameRequiredText);
    try {
        Transaction tx(m_dm);
        if (check) {
            if (const std::optional<PartyRefusal> refusal = check(form))
                return refuse(refusal->text, refusal->focus);
        }
        // saveEdit reads a result of 0 as no row updated and refuses with no field to focus.
        if (updateRow(form) == 0)
            return refuse(rowGoneText(), PartyField::None);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return {};
    }
    m_dm.dialogs().information(changedText());
    PartySaveResult result;
    result.saved = true;
    result.code = form.code;
    return result;
}

PartyDeleteResult PartyRecords::deleteChecked(const QString &code, const QString &name, const QString &caption,
                                              const QString &inUseText, const RowCheck &inUse,
                                              const RowAction &removeRelated) const
{
    if (code.isEmpty()) {
        m_dm.dialogs().warning(nothingToDeleteText());
        return PartyDeleteResult::NothingToDelete;
    }
    try {
        // Checked before the question so the user is not asked about a row that cannot go. It is
        // checked again inside the transaction, since use may have begun while the question was
        // open.
        if (inUse(code)) {
            m_dm.dialogs().warning(inUseText);
            return PartyDeleteResult::InUse;
        }
        if (!confirmDeletion(code, name, caption))
            return PartyDeleteResult::Declined;
        Transaction tx(m_dm);
        if (inUse(code)) {
            m_dm.dialogs().warning(inUseText);
            return PartyDeleteResult::InUse;
        }
        // Related rows go first, in the same transaction as the row itself.
        if (removeRelated)
            removeRelated(code);
        deleteRow(code);
        tx.commit();
    } catch (const DbError &e) {
        showError(e.message());
        return PartyDeleteResult::Failed;
    }
    m_dm.dialogs().information(deleteSucceededText());
    return PartyDeleteResult::Deleted;
}

// Only the focus is set on the returned result.
PartySaveResult PartyRecords::refuse(const QString &text, PartyField focus) const
{
    m_dm.dialogs().warning(text);
    PartySaveResult r;
    r.focus = focus;
    return r;
}

void PartyRecords::showError(const QString &message) const
{
    m_dm.dialogs().error(QStringLiteral("发生错误: ") + message);
}

// The question shows the code and the name on two lines under the caption.
bool PartyRecords::confirmDeletion(const QString &code, const QString &name, const QString &caption) const
{
    return m_dm.dialogs().question(code + QLatin1Char('\n') + name, caption);
}

QString PartyRecords::rowGoneText() const
{
    return QStringLiteral("这条记录已经不存在（可能已在别处删除），请刷新后再试。");
}
