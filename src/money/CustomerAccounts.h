#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "masterdata/PartyRecords.h"
#include "util/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// A payment into a customer's account or a cash refund out of it, as its
// screen holds it.
struct CustomerMoneyForm
{
    QString customerCode;
    QDate date;
    QString amountText;
    QString remark;
    QString staffCode;
};

// Which customers the funds overview lists.
struct FundsFilter
{
    enum class By { Opening, All, Name, Code };
    By by = By::Opening;
    QString key;   // the name or the number

    static FundsFilter opening() { return {By::Opening, {}}; }
    static FundsFilter all() { return {By::All, {}}; }
    static FundsFilter name(const QString &n) { return {By::Name, n}; }
    static FundsFilter code(const QString &c) { return {By::Code, c}; }
};

// Which movements the movements list shows.
struct MovementFilter
{
    enum class By { All, Code, Name, Range };
    By by = By::All;
    QString key;   // the number or the name
    DateRange range;

    static MovementFilter all() { return {By::All, {}, {}}; }
    static MovementFilter code(const QString &c) { return {By::Code, c, {}}; }
    static MovementFilter name(const QString &n) { return {By::Name, n, {}}; }
    static MovementFilter between(const DateRange &r) { return {By::Range, {}, r}; }
};

// Customers' money with the shop: the prepaid balance and the debt of each
// account (zhuangwu) and the journal of every movement (khjiaofei_m), with
// the cash refunds (tuixianjin). Payments and refunds made here draw their
// voucher inside the transaction that writes them and change the balance
// relative to what is stored, then net balance against debt and drop a
// settled account. Movements are told apart by the marker their remark
// starts with; those of sales documents and returns are never changed here.
class CustomerAccounts
{
public:
    explicit CustomerAccounts(TDM_frm &dm);

    static QString paymentMarker() { return QStringLiteral("销售外打款"); }
    static QString refundMarker() { return QStringLiteral("从该客户帐户退现金"); }
    static QString amountRefusalText() { return QStringLiteral("金额必须大于零！"); }
    static QString accountGoneText() { return QStringLiteral("该客户的帐户已经不存在，无法向该客户退现金。"); }

    // --- funds overview -------------------------------------------------------------
    static QList<GridColumn> fundsColumns();
    // The names under the tree's root; empty after a message.
    QStringList namesWithAccounts() const;
    std::unique_ptr<QSqlQueryModel> openFunds(const FundsFilter &filter) const;
    // "从帐户向客户退现金": whether the shown balance allows a refund (else says so).
    bool refundAllowed(const QVariant &shownBalance) const;
    // "查看退现金明细" with an empty list says so.
    bool refundListAllowed(int rows) const;
    ReportRequest fundsReport() const;

    // --- movements ------------------------------------------------------------------
    static QList<GridColumn> movementColumns();
    QStringList customerNames() const;
    std::unique_ptr<QSqlQueryModel> openMovements(const MovementFilter &filter) const;
    // "向客户帐户打款" without a customer to pay in for says so.
    bool paymentTargetGiven(bool given) const;
    // The customer of that name, for a first payment while the list is empty.
    std::optional<ChosenParty> customerNamed(const QString &name) const;
    // "删除销售外打款" of the movement with that row id (invalid: no movement
    // shown). The customer whose balance changed, or nullopt after a message.
    std::optional<QString> removePayment(const QVariant &movementRow) const;
    ReportRequest movementsReport(const DateRange &range) const;

    // --- payment and cash refund --------------------------------------------------------
    // The voucher the next payment or refund will most likely get.
    QString previewPaymentNumber() const;
    QString previewRefundNumber() const;
    // Nets the customer's account, as the payment screen does on opening.
    void netAccount(const QString &customerCode) const;
    // "确定": the stored voucher, or nullopt after a message.
    std::optional<QString> pay(const CustomerMoneyForm &form) const;
    std::optional<QString> refund(const CustomerMoneyForm &form) const;

    // --- cash refund list ---------------------------------------------------------------
    static QList<GridColumn> refundColumns();
    // The refunds of one customer (empty code: every customer's), all or in the range.
    std::unique_ptr<QSqlQueryModel> openRefunds(const QString &customerCode, const DateRange &range) const;
    // "删除" of the refund with that row id: its money goes back to its own
    // customer, whose number is returned; nullopt after a message.
    std::optional<QString> undoRefund(const QVariant &refundRow) const;
    ReportRequest refundsReport(const DateRange &range) const;

    // --- statement ------------------------------------------------------------------------
    static QList<GridColumn> statementColumns();
    // Every customer, number and name, in the order stored.
    QList<ChosenParty> statementCustomers() const;
    // Amounts due (sales lines, one repair fee per document) against amounts
    // paid (the movements), positive ones only, by date.
    std::unique_ptr<QSqlQueryModel> openStatement(const QString &customerCode) const;

private:
    bool staffGiven(const CustomerMoneyForm &form) const;
    bool customerExists(const QString &code) const;
    void insertMovement(const CustomerMoneyForm &form, Money signedAmount, const QString &remark,
                        const QString &voucher) const;
    void settle(const QString &customerCode) const;
    // A stored movement: customer, amount and its remark or voucher.
    struct StoredMovement
    {
        QString customer;
        Money amount;
        QString text;
    };
    // Reads the row in one transaction, lets `remove` undo it (false when it
    // refuses, having said why), then nets the account. The customer, or none.
    std::optional<QString> removeStored(const QVariant &row, const QString &select,
                                        const std::function<bool(const StoredMovement &)> &remove) const;

    TDM_frm &m_dm;
};
