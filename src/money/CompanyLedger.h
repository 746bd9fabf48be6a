#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "money/CompanyAccounts.h"
#include "util/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// An income or expense booking as the entry screen holds it.
struct EntryForm
{
    QDate date;
    QString itemCode;
    QString accountCode;
    QString accountName;
    QString amountText;
    QString remark;
    QString staffCode;
    QString staffName;
};

// A transfer between two company accounts as its screen holds it.
struct TransferForm
{
    QDate date;
    QString fromCode;
    QString fromName;
    QString toCode;
    QString toName;
    QString amountText;
    QString remark;
    QString staffCode;
    QString staffName;
};

// Which rows a detail list shows: one kind, one account or one item.
struct LedgerFilter
{
    enum class By { Income, Expense, Account, Item };
    By by = By::Income;
    QString code;   // the account or item

    static LedgerFilter income() { return {By::Income, {}}; }
    static LedgerFilter expense() { return {By::Expense, {}}; }
    static LedgerFilter account(const QString &code) { return {By::Account, code}; }
    static LedgerFilter item(const QString &code) { return {By::Item, code}; }

    // "本公司收入明细", "本公司支出明细" or "本公司收入支出明细".
    QString caption() const;
    bool canAdd() const { return by == By::Income || by == By::Expense; }
};

// The company money ledger (gongshizijin): one signed row per movement of an
// account, + into it and − out of it; an account's balance is the sum of its
// rows. Bookings and transfers draw their "sz" entry number inside the
// transaction that writes them; a transfer's two rows are written together
// or not at all.
class CompanyLedger
{
public:
    enum class EntryKind { Income, Expense };
    // What the totals screen shows: its opening view, the tree's root or a
    // kind (its node text), with or without the picked days.
    enum class TotalsView { Opening, All, Kind };

    explicit CompanyLedger(TDM_frm &dm);

    static QString rowGoneText();
    static QString amountRefusalText() { return QStringLiteral("金额必须大于零！"); }
    static QString sameAccountText() { return QStringLiteral("转出帐号和转入帐号不能相同！"); }

    // The entry number the next booking will most likely get; empty after a
    // message.
    QString previewNumber() const;

    // "确定" of "公司收入" / "公司支出": the stored entry number, or nullopt
    // after a message. "保存成功！" is shown on success.
    std::optional<QString> saveEntry(EntryKind kind, const EntryForm &form) const;
    // "确定" of the transfer.
    std::optional<QString> saveTransfer(const TransferForm &form) const;

    // --- detail lists -----------------------------------------------------------
    static QList<GridColumn> detailColumns();
    // The rows of the filter, all of them or those of the range (both days
    // included). Null after a message.
    std::unique_ptr<QSqlQueryModel> openDetails(const LedgerFilter &filter, const DateRange &range) const;
    // "删除" of the current row (empty number: empty list): both rows of a
    // transfer go together.
    MoneyDeleteResult removeEntry(const QString &number) const;
    // What "打印" asks for; `from`/`to` are the pickers' days.
    ReportRequest detailReport(const LedgerFilter &filter, const QDate &from, const QDate &to) const;

    // --- totals by item ---------------------------------------------------------
    static QList<GridColumn> totalsColumns();
    // The kinds the ledger's rows carry, for the tree; empty after a message.
    QStringList ledgerKinds() const;
    std::unique_ptr<QSqlQueryModel> openTotals(TotalsView view, const QString &kind, const DateRange &range) const;

private:
    // The typed amount, or nullopt after its refusal.
    std::optional<Money> positiveAmount(const QString &text) const;
    // Whether an account or item chosen on the screen is still there.
    bool exists(const QString &table, const QString &code) const;
    void insertRow(const QString &number, const QString &item, const QDate &date, Money signedAmount,
                   const QString &staff, const QString &remark, const QString &account) const;

    TDM_frm &m_dm;
};
