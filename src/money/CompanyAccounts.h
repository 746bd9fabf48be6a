#pragma once

#include "data/GridColumn.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// How a "删除" of an account, an item or a ledger entry ended.
enum class MoneyDeleteResult {
    Deleted,
    NothingToDelete,   // empty list
    Protected,         // the transfer item
    InUse,             // ledger rows book against it
    Declined,          // the user said no
    Refused,           // ordinary staff, or the row is gone
    Failed,            // the database refused (message shown)
};

// The company's own accounts (cash box, bank accounts): the list, the new and
// edit dialogs' saving, deleting, and the balances summed from the ledger.
// Every public action shows its own messages; a DbError is reported as
// "发生错误: …" and the action returns its empty result.
class CompanyAccounts
{
public:
    explicit CompanyAccounts(TDM_frm &dm);

    static QList<GridColumn> listColumns();
    static QList<GridColumn> balanceColumns();

    // "select bianhao as 编号, itemname as 收支帐号名称 from zhanghao"; null
    // after a message.
    std::unique_ptr<QSqlQueryModel> openList() const;
    // One line per account that has ledger rows: bianhao, 收支帐号名称, 剩余金额.
    std::unique_ptr<QSqlQueryModel> openBalances() const;

    // The number a new account will most likely get, shown when the dialog
    // opens; the real one is drawn when the row is written.
    QString previewCode() const;

    // "保存" of the new-account dialog: the stored code, or nullopt after a
    // refusal (the focus goes back to the name).
    std::optional<QString> saveNew(const QString &typedName) const;
    // "保存" of the edit dialog for account `code`.
    bool saveEdit(const QString &code, const QString &typedName) const;
    // "  删除  " for the list's current row (empty code: empty list).
    MoneyDeleteResult remove(const QString &code, const QString &name) const;

    // The stored name of an account, empty when there is none. Throws DbError.
    QString nameOf(const QString &code) const;

private:
    bool nameTaken(const QString &name) const;
    bool inUse(const QString &code) const;

    TDM_frm &m_dm;
};
