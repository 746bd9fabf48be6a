#pragma once

#include "data/GridColumn.h"
#include "money/CompanyAccounts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// What the new and edit item dialogs hold, as typed.
struct ItemForm
{
    QString code;
    QString name;
    QString pinyin;
    QString kind;   // "收入" or "支出"
};

// The income and expense items that classify the ledger's rows, with the
// built-in transfer item that transfers book against. That item is looked up
// by its name, so it is never deleted nor renamed: a renamed one would turn
// every old transfer into income and expense.
class CompanyItems
{
public:
    explicit CompanyItems(TDM_frm &dm);

    static QString transferItemName() { return QStringLiteral("公司帐号之间划转"); }
    static QString incomeKind() { return QStringLiteral("收入"); }
    static QString expenseKind() { return QStringLiteral("支出"); }

    // The transfer item's code, inserting it first when it is missing. Call
    // inside the caller's write transaction. Throws DbError.
    static QString ensureTransferItem(const TDM_frm &dm);

    static QList<GridColumn> listColumns();

    // Every item, or those of one kind (an empty kind: items without one).
    // Null after a message.
    std::unique_ptr<QSqlQueryModel> openList(const std::optional<QString> &kind = std::nullopt) const;
    // The kinds the items have, for the tree; empty after a message.
    QStringList kinds() const;

    QString previewCode() const;
    QString pinyinFor(const QString &name) const;

    // "保存" of the new dialog: the stored code, or nullopt after a refusal
    // (the focus goes back to the name).
    std::optional<QString> saveNew(const ItemForm &typed) const;
    bool saveEdit(const ItemForm &typed) const;
    MoneyDeleteResult remove(const QString &code, const QString &name) const;

private:
    bool refuseBlank(const ItemForm &form, const QString &nameRequiredText) const;
    bool nameTaken(const QString &name) const;

    TDM_frm &m_dm;
};
