#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <functional>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// What the entry dialogs of customers, staff and suppliers show and the user
// typed, as text.
struct PartyForm
{
    QString code;
    QString name;
    QString pinyin;
    QString sex;        // staff only
    QString idNumber;   // staff only
    QString phone;
    QString mobile;
    QString otherContact;
    QString remark;

    // Every text with its surrounding blanks removed: what is stored.
    PartyForm trimmed() const;
};

// A customer or staff member picked in a chooser: what the document screens
// write into their code and name fields.
struct ChosenParty
{
    QString code;
    QString name;
};

// Where a refused "保存" puts the focus.
enum class PartyField { None, Name };

struct PartySaveResult
{
    bool saved = false;
    PartyField focus = PartyField::None;
    QString code;   // the code stored
};

enum class PartyDeleteResult {
    Deleted,
    NothingToDelete,   // empty list
    Protected,         // the walk-in customer
    InUse,             // business recorded for it
    Declined,          // the user said no
    Failed,            // the database refused (message shown)
};

// Why a "保存" is refused, and where the focus goes.
struct PartyRefusal
{
    QString text;
    PartyField focus = PartyField::Name;
};

// One column of a register table and the form field it holds.
struct PartyColumn
{
    QString column;
    QString PartyForm::*field;
};

// The layout of one register table (khinfo, zyinfo, ghsinfo).
struct PartyTable
{
    QString table;
    QString codePrefix;
    QList<PartyColumn> columns;   // 编号 first, then the name, then the rest in list order

    QString nameColumn() const { return columns.at(1).column; }
    QStringList columnNames() const;
};

// What the three registers share: the list query, the code a new entry
// shows, the pinyin code of a name, and single-row writes. A new row's code
// is drawn inside the transaction that inserts it, so two copies of the
// program never store the same code; the code shown when the dialog opened
// is only a preview.
class PartyRecords
{
public:
    PartyRecords(TDM_frm &dm, PartyTable table);
    virtual ~PartyRecords();

    TDM_frm &dm() const { return m_dm; }
    const PartyTable &table() const { return m_table; }

    // "select 编号,… from <table>" as the list shows it. Throws DbError.
    virtual QString listSql() const;
    std::unique_ptr<QSqlQueryModel> openList() const;

    // The code shown beside "编号：" when a new-entry dialog opens; empty
    // (after "发生错误: ") when the database cannot be read.
    QString previewCode() const;
    // What the pinyin field shows after the name changed.
    QString pinyinFor(const QString &name) const;
    // Edit and choose need a current row: false (after "没有数据") when the
    // list is empty.
    bool requireRow(const QString &code) const;
    // "修改" opens for the list's current row: the stored row, or nullopt
    // after "没有数据" (empty list) or a message (row gone, database error).
    std::optional<PartyForm> openEdit(const QString &code) const;
    // The stored row, or nullopt when there is none. Throws DbError.
    std::optional<PartyForm> load(const QString &code) const;

    static QString deleteSucceededText() { return QStringLiteral("删除成功！"); }
    static QString nothingToDeleteText() { return QStringLiteral("没有记录可供删除！"); }
    static QString addedText() { return QStringLiteral("新增成功！"); }
    static QString changedText() { return QStringLiteral("修改成功！"); }
    static QString noDataText() { return QStringLiteral("没有数据"); }

protected:
    // Inside the caller's transaction: draws the code and inserts the row.
    QString insertRow(const PartyForm &form) const;
    // Rows changed (0 when the row is gone).
    int updateRow(const PartyForm &form) const;
    int deleteRow(const QString &code) const;
    // A row other than `exceptCode` carries the name (compared as the
    // column's collation does: ignoring letter case).
    bool nameTaken(const QString &name, const QString &exceptCode = QString()) const;

    // A register's own rule, run under the write lock before the row is
    // written: a refusal, or nullopt to go on. Throws DbError.
    using SaveCheck = std::function<std::optional<PartyRefusal>(const PartyForm &form)>;
    using RowCheck = std::function<bool(const QString &code)>;
    using RowAction = std::function<void(const QString &code)>;

    // "保存" of a new entry or an edit: trims the form, requires a name, runs
    // `check` and writes the row in one transaction, then says so.
    PartySaveResult saveNew(const PartyForm &typed, const QString &nameRequiredText, const SaveCheck &check = {}) const;
    PartySaveResult saveEdit(const PartyForm &typed, const QString &nameRequiredText,
                             const SaveCheck &check = {}) const;
    // "删除": refused while `inUse` (asked before the question and again under
    // the write lock, since another till may book business meanwhile); on Yes
    // `removeRelated` (may be empty) and the row go in one transaction.
    PartyDeleteResult deleteChecked(const QString &code, const QString &name, const QString &caption,
                                    const QString &inUseText, const RowCheck &inUse,
                                    const RowAction &removeRelated = {}) const;

    // The shared steps of "保存" with the messages of the caller.
    PartySaveResult refuse(const QString &text, PartyField focus = PartyField::Name) const;
    void showError(const QString &message) const;
    // The question before a deletion: code, line break, name.
    bool confirmDeletion(const QString &code, const QString &name, const QString &caption) const;
    // The row is gone since the list was read (another copy of the program).
    QString rowGoneText() const;

private:
    TDM_frm &m_dm;
    PartyTable m_table;
};
