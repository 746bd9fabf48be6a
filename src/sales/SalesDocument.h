#pragma once

#include "util/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Dialogs;
class QSqlQueryModel;
class TDM_frm;

// What the document screen holds besides its lines: written onto the rows at
// settlement.
struct SalesHeader
{
    QString customerCode;
    QString customerName;
    QString staffCode;
    QString staffName;
    QDate date;
    QString remark;
    // Repair mode only.
    QString repairFeeText = QStringLiteral("0");
    QString repairItem;
    QString repairRemark;
};

enum class SettlementKind { Full, Discounted, Credit };
// Direct: the customer holds no prepaid balance (or buys on credit); Cash and
// Balance are the two answers of "结算方式".
enum class SettlementMethod { Direct, Cash, Balance };

// The amount fields of "合计" as typed.
struct SettlementAmounts
{
    QString full;
    QString discounted = QStringLiteral("0");
    QString paidNow = QStringLiteral("0");
};

// The customer's account as "合计" and "结算方式" show it, after netting.
struct CustomerAccount
{
    bool exists = false;
    Money balance;   // jieyujine
    Money debt;      // quankuanjine
};

// An open sales or repair document. Its rows live in XF from the moment it is
// opened: a placeholder row takes the number, each goods line is inserted
// (and its stock lowered) when it is added, and settlement writes the header
// values onto every row. Each user action is one transaction.
//
// Every public action reports its own messages and database errors through
// Dialogs and returns whether it went through.
class SalesDocument
{
public:
    enum class Mode { Sales, Repair };

    SalesDocument(TDM_frm &dm, Dialogs &dialogs, Mode mode);
    // An open, unsettled document is given back (stock restored, rows gone)
    // without a question: nothing outside this object can finish it.
    ~SalesDocument();
    SalesDocument(const SalesDocument &) = delete;
    SalesDocument &operator=(const SalesDocument &) = delete;

    // Draws the number and inserts the placeholder in one transaction.
    bool open();
    bool isOpen() const { return m_open; }
    bool isSettled() const { return m_settled; }
    Mode mode() const { return m_mode; }
    QString number() const { return m_number; }

    // "单价与数量"'s "确定": one goods line, its stock lowered with it.
    bool addLine(const QString &goodsCode, const QString &priceText, const QString &quantityText);
    // "删除消费名目" for the goods of the selected grid row (empty: no row).
    bool deleteLine(const QString &goodsCode);
    // "取消": true when the document is gone and the screen may close.
    bool cancel();

    // Read from the stored rows, never from a grid. These throw DbError;
    // the ...OrReport forms report it and return null / nullopt.
    int lineCount() const;
    std::optional<int> lineCountOrReport() const;
    // The grid's rows: goods, barcode, name, model, size, description, unit,
    // price, quantity, line amount, in the order they were added.
    std::unique_ptr<QSqlQueryModel> openLinesOrReport() const;
    // The same for any document, settled or not (the document view).
    static std::unique_ptr<QSqlQueryModel> openLinesOrReport(const TDM_frm &dm, Dialogs &dialogs,
                                                             const QString &number);
    // The repair items used before, for the "维修项目" list; empty after a
    // reported database error.
    static QStringList repairItemsOrReport(const TDM_frm &dm, Dialogs &dialogs);

    // What "单价与数量" shows of a goods: its stock (none for goods not kept
    // in stock) and its extra prices with their notes.
    struct GoodsFacts
    {
        std::optional<Money> stock;
        QList<std::pair<Money, QString>> extraPrices;
    };
    static std::optional<GoodsFacts> goodsFactsOrReport(const TDM_frm &dm, Dialogs &dialogs, const QString &goodsCode);
    Money goodsTotal() const;
    bool goodsInDocument(const QString &goodsCode) const;

    // "确定" of the document screen: customer, staff, a repair fee that is a
    // number, and something to settle.
    bool checkBeforeSettlement(const SalesHeader &header);
    // The amount due: stored goods total plus the repair fee.
    Money amountDue(const SalesHeader &header) const;

    // "合计" opening: nets the customer's account first, then reads it.
    // nullopt after a database error.
    std::optional<CustomerAccount> prepareSettlement(const QString &customerCode);
    static bool creditOffered(const CustomerAccount &account) { return account.balance <= Money(); }
    // "合计"'s "确定": whether "结算方式" has to be asked (the customer holds
    // a prepaid balance and does not buy on credit).
    bool needsMethodChoice(const QString &customerCode, SettlementKind kind);

    // Settles all or nothing: header values, repair fields, the first payment
    // with its PZ number, the account change and netting. Refuses a document
    // that is already settled, an amount that is not a number, paying more
    // than due on credit and a balance that cannot cover the amount.
    bool settle(const SalesHeader &header, SettlementKind kind, SettlementMethod method,
                const SettlementAmounts &amounts);

    // Start-up: documents left open by a program that died (rows without a
    // date under a number dated two or more days ago) are given back: stock
    // restored, rows removed, in one transaction. Returns how many documents.
    // removeAbandoned throws DbError (the start-up sweep runs it with the
    // other leftovers in one transaction); recoverAbandoned reports it.
    static int removeAbandoned(const TDM_frm &dm);
    static int recoverAbandoned(TDM_frm &dm);

    // Strict parsing of what the user typed into an amount or quantity
    // field: digits and one point, at most four decimals, twelve digits
    // before the point.
    static std::optional<Money> parseTyped(const QString &text);
    // An amount in its shortest decimal form ("80", "12.5").
    static QString plainText(Money amount);

private:
    void giveBack();

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    Mode m_mode;
    QString m_number;
    bool m_open = false;
    bool m_settled = false;
};
