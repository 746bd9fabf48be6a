/*
 * Runs the customer money screens: balances and debts, the payment journal (khjiaofei_m), cash
 * refunds (tuixianjin) and a per-customer statement. Every read goes through readOrReport, which
 * shows any database error and returns the fallback given to value_or (an empty list, empty text
 * or null model). Every write opens a Transaction, runs its checks inside it and calls commit only
 * as its last step; a DbError is reported and the method returns nullopt. Payments and refunds put
 * a marker at the start of their journal remark, and the delete paths read that marker to decide
 * what may be removed and which rows belong together.
 */
#include "money/CustomerAccounts.h"

#include "data/CustomerBalance.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "money/CompanyLedger.h"
#include "money/TypedAmount.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// The leibie value stored on zhuangwu rows: the opening funds view filters on it, and pay() writes
// it onto the account it pays into.
QString customerKind()
{
    return QStringLiteral("客户");
}

// A negative balance is money the customer owes: it shows as debt.
const char kFundsSelect[] =
    "select khinfo.编号 as 编号,khinfo.客户名称 as 客户名称,khinfo.客户名称拼音间码 as 名称拼音间码,"
    "khinfo.联系电话,khinfo.手机号码,"
    " case when coalesce(zhuangwu.jieyujine,0) >= 0 then coalesce(zhuangwu.jieyujine,0) else 0 end as 结余金额,"
    " case when coalesce(zhuangwu.jieyujine,0) >= 0 then coalesce(zhuangwu.quankuanjine,0)"
    " else abs(zhuangwu.jieyujine) + coalesce(zhuangwu.quankuanjine,0) end as 欠款金额"
    " from khinfo join zhuangwu on khinfo.编号=zhuangwu.unitbianhao";

// Exposes the rowid as 行号 so that removePayment can delete exactly one row. The inner joins leave
// out any payment whose customer or staff row no longer exists.
const char kMovementSelect[] =
    "select khinfo.编号 as 客户编号,khjiaofei_m.pingzhenghao as 收款凭证号,khinfo.客户名称 as 客户名称,"
    "khinfo.客户名称拼音间码 as 名称拼音间码,khjiaofei_m.riqi as 交费日期,khjiaofei_m.shijijine as 实际金额,"
    "zyinfo.姓名 as 经办人,khjiaofei_m.zhaiyao as 摘要,khjiaofei_m.rowid as 行号"
    " from khjiaofei_m join khinfo on khinfo.编号=khjiaofei_m.kehubianhao"
    " join zyinfo on zyinfo.编号=khjiaofei_m.jingbanrenbianhao";

// kehubianhao and the rowid (行号) are selected as hidden grid columns; undoRefund is given the
// rowid.
const char kRefundSelect[] =
    "select tuixianjin.pingzhenghao as 退现金凭证号,khinfo.客户名称 as 客户名称,tuixianjin.riqi as 发生日期,"
    "tuixianjin.shijijine as 退现金金额,zyinfo.姓名 as 经办职员,tuixianjin.zhaiyao as 摘要,"
    "tuixianjin.kehubianhao as kehubianhao,tuixianjin.rowid as 行号"
    " from tuixianjin join khinfo on khinfo.编号=tuixianjin.kehubianhao"
    " join zyinfo on zyinfo.编号=tuixianjin.jingbanrenbianhao";

// Whether a remark is of the kind its marker names: the marker opens it; a
// remark that merely quotes another kind's marker stays what it is.
bool startsWithMarker(const QString &remark, const QString &marker)
{
    return remark.startsWith(marker);
}

// Takes the query by value and walks it to the end, turning column 0 of each row into text; a
// query with no rows gives an empty list.
QStringList firstColumn(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

}

// Holds only a reference: the TDM_frm must outlive this object, and every query and dialog goes
// through it.
CustomerAccounts::CustomerAccounts(TDM_frm &dm) : m_dm(dm) {}

// --- funds overview ---------------------------------------------------------------------

QList<GridColumn> CustomerAccounts::fundsColumns()
{
    // The names must match the aliases in kFundsSelect. Example: jieyujine −30 and quankuanjine 50
    // show as 结余金额 0 and 欠款金额 80, because the negative part of the balance is added to the debt.
    return {GridColumn(QStringLiteral("编号")).hide(),
            GridColumn(QStringLiteral("客户名称")).count(),
            GridColumn(QStringLiteral("名称拼音间码")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("联系电话")),
            GridColumn(QStringLiteral("手机号码")),
            GridColumn(QStringLiteral("结余金额")).money().sum(),
            GridColumn(QStringLiteral("欠款金额")).money().sum()};
}

// Only customers that have a zhuangwu row are listed, each name once, sorted by name.
QStringList CustomerAccounts::namesWithAccounts() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return firstColumn(m_dm.OpenQuery(
                                QStringLiteral("select distinct khinfo.客户名称 from khinfo join zhuangwu"
                                               " on khinfo.编号=zhuangwu.unitbianhao order by 1")));
                        })
        .value_or(QStringList());
}

// Opening keeps only rows of the customer kind, All adds no condition, Name matches on the
// customer name (so every customer sharing that name is listed) and Code matches the account's
// unitbianhao. Each case binds only the parameter its own clause names. Rows are ordered by
// customer code.
std::unique_ptr<QSqlQueryModel> CustomerAccounts::openFunds(const FundsFilter &filter) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &filter] {
                            QString sql = QString::fromUtf8(kFundsSelect);
                            QVariantMap params;
                            switch (filter.by) {
                            case FundsFilter::By::Opening:
                                sql += QStringLiteral(" where zhuangwu.leibie=:leibie");
                                params.insert(QStringLiteral("leibie"), customerKind());
                                break;
                            case FundsFilter::By::All:
                                break;
                            case FundsFilter::By::Name:
                                sql += QStringLiteral(" where khinfo.客户名称=:khmc");
                                params.insert(QStringLiteral("khmc"), filter.key);
                                break;
                            case FundsFilter::By::Code:
                                sql += QStringLiteral(" where zhuangwu.unitbianhao=:khbh");
                                params.insert(QStringLiteral("khbh"), filter.key);
                                break;
                            }
                            sql += QStringLiteral(" order by khinfo.编号");
                            return m_dm.OpenDataSet(sql, params);
                        })
        .value_or(nullptr);
}

// Checks the balance the grid shows: zero or below is refused with a warning. refund() checks the
// stored balance again inside its transaction.
bool CustomerAccounts::refundAllowed(const QVariant &shownBalance) const
{
    if (Money::fromVariant(shownBalance) > Money())
        return true;
    m_dm.dialogs().warning(QStringLiteral("该客户的帐户结余金额小于或等于0，无法向该客户退现金。"));
    return false;
}

// rows is the number of rows the caller's list holds; zero opens a warning and returns false.
bool CustomerAccounts::refundListAllowed(int rows) const
{
    if (rows > 0)
        return true;
    m_dm.dialogs().warning(QStringLiteral("无客户可供查看退现金明细。"));
    return false;
}

// Memo4 and Memo9 are the fields in the report file that receive the company and the print date.
ReportRequest CustomerAccounts::fundsReport() const
{
    return ReportRequest(QStringLiteral("kehu_zijin.rmf"), QStringLiteral("客户资金状况"))
        .company(m_dm, QStringLiteral("Memo4"))
        .printDate(m_dm, QStringLiteral("Memo9"));
}

// --- movements ----------------------------------------------------------------------------

QList<GridColumn> CustomerAccounts::movementColumns()
{
    // 实际金额 holds the signed journal amount: refunds are stored negative and shown in red, and the
    // footer sums them with the money format.
    return {GridColumn(QStringLiteral("客户编号")).hide(),
            GridColumn(QStringLiteral("收款凭证号")),
            GridColumn(QStringLiteral("客户名称")).count(),
            GridColumn(QStringLiteral("名称拼音间码")),
            GridColumn(QStringLiteral("交费日期")),
            GridColumn(QStringLiteral("实际金额")).sum(GridColumn::moneyFormat()).negativesRed(),
            GridColumn(QStringLiteral("经办人")),
            GridColumn(QStringLiteral("摘要")),
            GridColumn(QStringLiteral("行号")).hide()};
}

// Lists every customer, including those without a zhuangwu account row.
QStringList CustomerAccounts::customerNames() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return firstColumn(m_dm.OpenQuery(
                                QStringLiteral("select distinct 客户名称 from khinfo order by 客户名称")));
                        })
        .value_or(QStringList());
}

// The Range case starts with "where 1=1" so that andCondition can append its "and ..." clauses. It
// replaces params with the range's own, since no other parameter is bound in that case. Ordering
// by date and then rowid keeps same-day rows in insert order.
std::unique_ptr<QSqlQueryModel> CustomerAccounts::openMovements(const MovementFilter &filter) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &filter] {
                            QString sql = QString::fromUtf8(kMovementSelect);
                            QVariantMap params;
                            switch (filter.by) {
                            case MovementFilter::By::All:
                                break;
                            case MovementFilter::By::Code:
                                sql += QStringLiteral(" where khjiaofei_m.kehubianhao=:kehubianhao");
                                params.insert(QStringLiteral("kehubianhao"), filter.key);
                                break;
                            case MovementFilter::By::Name:
                                sql += QStringLiteral(" where khinfo.客户名称=:khmc");
                                params.insert(QStringLiteral("khmc"), filter.key);
                                break;
                            case MovementFilter::By::Range:
                                sql += QStringLiteral(" where 1=1")
                                    + filter.range.andCondition(QStringLiteral("khjiaofei_m.riqi"));
                                params = filter.range.params();
                                break;
                            }
                            sql += QStringLiteral(" order by khjiaofei_m.riqi, khjiaofei_m.rowid");
                            return m_dm.OpenDataSet(sql, params);
                        })
        .value_or(nullptr);
}

// Passes given through unchanged and shows the warning only when it is false.
bool CustomerAccounts::paymentTargetGiven(bool given) const
{
    if (!given)
        m_dm.dialogs().warning(QStringLiteral("请在表格内点选一个客户，再进行[打款]操作。"));
    return given;
}

// Because of limit 1, only the first row the query returns is used. Both "no such name" and a
// reported error give nullopt.
std::optional<ChosenParty> CustomerAccounts::customerNamed(const QString &name) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &name] {
                            std::optional<ChosenParty> found;
                            QSqlQuery q = m_dm.OpenQuery(
                                QStringLiteral("select 编号, 客户名称 from khinfo where 客户名称=:khmc limit 1"),
                                {{QStringLiteral("khmc"), name}});
                            if (q.next())
                                found = ChosenParty{q.value(0).toString(), q.value(1).toString()};
                            return found;
                        })
        .value_or(std::nullopt);
}

std::optional<QString> CustomerAccounts::removePayment(const QVariant &movementRow) const
{
    // Kind and amount come from the stored row, never from the grid.
    return removeStored(
        movementRow, QStringLiteral("select kehubianhao, shijijine, zhaiyao from khjiaofei_m"),
        [this, &movementRow](const StoredMovement &row) {
            Dialogs &dialogs = m_dm.dialogs();
            // Refund journal rows are written by refund() together with a tuixianjin row; they are
            // refused here so that undoRefund removes both rows together.
            if (startsWithMarker(row.text, refundMarker())) {
                dialogs.warning(QStringLiteral("“从该客户帐户退现金”明细不能删除，请到“向客户退现金明细”窗体删除。"));
                return false;
            }
            // Only rows that open with the payment marker were written by pay(); anything else is
            // refused with a pointer to the screen that owns it.
            if (!startsWithMarker(row.text, paymentMarker())) {
                dialogs.warning(QStringLiteral("随单据第一次交费或客户退货往来资金不能在这里删除，"
                                               "请到“客户消费列表”或“客户退货列表”窗体删除。"));
                return false;
            }
            // Money already spent from this payment leaves the
            // balance negative: a debt, not money that was never there.
            adjustCustomerBalance(m_dm, row.customer, -row.amount);
            // Deletes by rowid, the same key removeStored read the row with, so only this one
            // journal row goes.
            m_dm.ExecuteSQL(QStringLiteral("delete from khjiaofei_m where rowid=:r"),
                            {{QStringLiteral("r"), movementRow}});
            return true;
        });
}

// Shared delete path: rejects an empty or null row key, then reads the stored row inside the
// transaction, lets the callback check and delete it, settles the customer and commits. select
// must have no where clause, since one is appended, and must return customer, amount and a text
// column in that order. A callback that returns false, or a row no longer found, returns before
// commit. On success it returns the customer code.
std::optional<QString> CustomerAccounts::removeStored(const QVariant &row, const QString &select,
                                                      const std::function<bool(const StoredMovement &)> &remove) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!row.isValid() || row.isNull()) {
        dialogs.warning(QStringLiteral("没有记录可以删除。"));
        return std::nullopt;
    }
    QString customer;
    try {
        Transaction tx(m_dm);
        QSqlQuery q = m_dm.OpenQuery(select + QStringLiteral(" where rowid=:r"), {{QStringLiteral("r"), row}});
        if (!q.next()) {
            dialogs.warning(CompanyLedger::rowGoneText());
            return std::nullopt;
        }
        // The third column is the remark for payments and the voucher number for refunds; the
        // callback decides which it reads.
        const StoredMovement stored{q.value(0).toString(), Money::fromVariant(q.value(1)), q.value(2).toString()};
        // Ends the read before the callback runs its updates and deletes on the same connection.
        q.finish();
        if (!remove(stored))
            return std::nullopt;
        customer = stored.customer;
        settle(customer);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    // Shown only after commit has returned, so the message means the delete is stored.
    dialogs.information(QStringLiteral("删除完毕。"));
    return customer;
}

// Memo3 receives the picked date range, Memo16 the company and Memo17 the print date.
ReportRequest CustomerAccounts::movementsReport(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("kehu_zijin_wanglai.rmf"), QStringLiteral("客户资金往来"))
        .company(m_dm, QStringLiteral("Memo16"))
        .range(QStringLiteral("Memo3"), range)
        .printDate(m_dm, QStringLiteral("Memo17"));
}

// --- payment and cash refund ------------------------------------------------------------------

QString CustomerAccounts::previewPaymentNumber() const
{
    // Drawn outside any transaction, so it is only a preview: pay() draws the number again inside
    // its own transaction, and that number is the one stored.
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return m_dm.NextDocumentNumber(QStringLiteral("pingzhenghao"),
                                                           QStringLiteral("khjiaofei_m"), QStringLiteral("PZ"));
                        })
        .value_or(QString());
}

// Same preview rule as for payments, using the tuixianjin table and the TK prefix.
QString CustomerAccounts::previewRefundNumber() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return m_dm.NextDocumentNumber(QStringLiteral("pingzhenghao"), QStringLiteral("tuixianjin"),
                                                           QStringLiteral("TK"));
                        })
        .value_or(QString());
}

// Runs OffsetCustomerAccount alone in its own transaction; runOrReport shows any failure.
void CustomerAccounts::netAccount(const QString &customerCode) const
{
    runOrReport(m_dm.dialogs(), [this, &customerCode] {
        Transaction tx(m_dm);
        m_dm.OffsetCustomerAccount(customerCode);
        tx.commit();
    });
}

// The code is trimmed first, so a staff code made only of spaces is refused.
bool CustomerAccounts::staffGiven(const CustomerMoneyForm &form) const
{
    if (!form.staffCode.trimmed().isEmpty())
        return true;
    m_dm.dialogs().warning(QStringLiteral("经办职员不能为空！"));
    return false;
}

// scalar gives an invalid QVariant when no row matches, which is what turns into false here.
bool CustomerAccounts::customerExists(const QString &code) const
{
    return m_dm.scalar(QStringLiteral("select 1 from khinfo where 编号=:c limit 1"), {{QStringLiteral("c"), code}})
        .isValid();
}

// signedAmount is positive for payments and negative for refunds. The caller passes remark with
// its marker already added. The staff code is trimmed the same way staffGiven checks it.
void CustomerAccounts::insertMovement(const CustomerMoneyForm &form, Money signedAmount, const QString &remark,
                                      const QString &voucher) const
{
    m_dm.ExecuteSQL(QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao,jingbanrenbianhao,"
                                   "pingzhenghao) values (:kehubianhao,:riqi,:shijijine,:zhaiyao,:jingbanrenbianhao,"
                                   ":pingzhenghao)"),
                    {{QStringLiteral("kehubianhao"), form.customerCode},
                     {QStringLiteral("riqi"), sqlDate(form.date)},
                     {QStringLiteral("shijijine"), signedAmount.toDouble()},
                     {QStringLiteral("zhaiyao"), remark},
                     {QStringLiteral("jingbanrenbianhao"), form.staffCode.trimmed()},
                     {QStringLiteral("pingzhenghao"), voucher}});
}

// Called inside the caller's transaction. The account is offset first, then RemoveSettledAccount
// runs.
void CustomerAccounts::settle(const QString &customerCode) const
{
    m_dm.OffsetCustomerAccount(customerCode);
    m_dm.RemoveSettledAccount();
}

// Staff and amount are checked before any transaction is opened. Inside it come: the customer
// check, the voucher draw, the journal row, the balance change, the kind update and settling.
// Example: amountText "100" stores a +100 row whose remark is the payment marker followed by the
// trimmed remark, and raises the balance by 100.
std::optional<QString> CustomerAccounts::pay(const CustomerMoneyForm &form) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!staffGiven(form))
        return std::nullopt;
    const std::optional<Money> amount = typedPositiveAmount(dialogs, form.amountText, amountRefusalText());
    if (!amount)
        return std::nullopt;
    QString voucher;
    try {
        Transaction tx(m_dm);
        // The customer is checked inside the transaction, so one deleted after the screen was
        // filled is refused.
        if (!customerExists(form.customerCode)) {
            dialogs.warning(QStringLiteral("该客户已经不存在，请重新选择！"));
            return std::nullopt;
        }
        voucher = m_dm.NextDocumentNumber(QStringLiteral("pingzhenghao"), QStringLiteral("khjiaofei_m"),
                                          QStringLiteral("PZ"));
        insertMovement(form, *amount, paymentMarker() + form.remark.trimmed(), voucher);
        adjustCustomerBalance(m_dm, form.customerCode, *amount);
        // Marks the account as a customer account, so the opening funds view lists it.
        m_dm.ExecuteSQL(QStringLiteral("update zhuangwu set leibie=:leibie where unitbianhao=:u"),
                        {{QStringLiteral("leibie"), customerKind()}, {QStringLiteral("u"), form.customerCode}});
        settle(form.customerCode);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    dialogs.information(QStringLiteral("本次打款完成。"));
    return voucher;
}

std::optional<QString> CustomerAccounts::refund(const CustomerMoneyForm &form) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!staffGiven(form))
        return std::nullopt;
    const std::optional<Money> amount = typedPositiveAmount(dialogs, form.amountText, amountRefusalText());
    if (!amount)
        return std::nullopt;
    QString voucher;
    try {
        Transaction tx(m_dm);
        m_dm.RemoveSettledAccount();
        // The stored balance decides, not the one shown when the screen
        // opened: another till may have paid out or in since.
        const QVariant stored =
            m_dm.scalar(QStringLiteral("select coalesce(jieyujine,0) from zhuangwu where unitbianhao=:u"),
                        {{QStringLiteral("u"), form.customerCode}});
        // No zhuangwu row for this customer means there is no account to refund from.
        if (!stored.isValid()) {
            dialogs.warning(accountGoneText());
            return std::nullopt;
        }
        // A negative stored balance counts as zero. Example: stored −20 gives 0, so a refund of 10
        // is refused; stored 50 allows 50 but refuses 50.01.
        const Money balance = std::max(Money::fromVariant(stored), Money());
        if (*amount > balance) {
            dialogs.warning(QStringLiteral("请注意：退款金额已经超出该客户的结余金额了！"));
            return std::nullopt;
        }
        voucher =
            m_dm.NextDocumentNumber(QStringLiteral("pingzhenghao"), QStringLiteral("tuixianjin"), QStringLiteral("TK"));
        const QString remark = form.remark.trimmed();
        // The journal row gets −amount with the refund marker, and the tuixianjin row gets +amount
        // with the plain remark. Both carry the same voucher, which undoRefund uses to find them
        // together.
        insertMovement(form, -*amount, refundMarker() + remark, voucher);
        m_dm.ExecuteSQL(QStringLiteral("insert into tuixianjin (kehubianhao,riqi,shijijine,zhaiyao,jingbanrenbianhao,"
                                       "pingzhenghao) values (:kehubianhao,:riqi,:shijijine,:zhaiyao,"
                                       ":jingbanrenbianhao,:pingzhenghao)"),
                        {{QStringLiteral("kehubianhao"), form.customerCode},
                         {QStringLiteral("riqi"), sqlDate(form.date)},
                         {QStringLiteral("shijijine"), amount->toDouble()},
                         {QStringLiteral("zhaiyao"), remark},
                         {QStringLiteral("jingbanrenbianhao"), form.staffCode.trimmed()},
                         {QStringLiteral("pingzhenghao"), voucher}});
        // The balance drops by the refunded amount before settle runs.
        adjustCustomerBalance(m_dm, form.customerCode, -*amount);
        settle(form.customerCode);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    dialogs.information(QStringLiteral("本次退现金操作完成。"));
    return voucher;
}

// --- cash refund list -------------------------------------------------------------------------

QList<GridColumn> CustomerAccounts::refundColumns()
{
    // 退现金金额 holds the positive refund amount, summed in the footer. The two hidden columns carry
    // the keys that undoRefund needs.
    return {GridColumn(QStringLiteral("退现金凭证号")),
            GridColumn(QStringLiteral("客户名称")),
            GridColumn(QStringLiteral("发生日期")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("退现金金额")).sum().red(),
            GridColumn(QStringLiteral("经办职员")),
            GridColumn(QStringLiteral("摘要")),
            GridColumn(QStringLiteral("kehubianhao")).hide(),
            GridColumn(QStringLiteral("行号")).hide()};
}

// An empty customerCode lists refunds of every customer. The range parameters are taken first, the
// customer binding is added to them, and the range clause is appended after the customer clause.
std::unique_ptr<QSqlQueryModel> CustomerAccounts::openRefunds(const QString &customerCode, const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &customerCode, &range] {
                            QString sql = QString::fromUtf8(kRefundSelect) + QStringLiteral(" where 1=1");
                            QVariantMap params = range.params();
                            if (!customerCode.isEmpty()) {
                                sql += QStringLiteral(" and tuixianjin.kehubianhao=:kehubianhao");
                                params.insert(QStringLiteral("kehubianhao"), customerCode);
                            }
                            sql += range.andCondition(QStringLiteral("tuixianjin.riqi"));
                            sql += QStringLiteral(" order by tuixianjin.riqi, tuixianjin.rowid");
                            return m_dm.OpenDataSet(sql, params);
                        })
        .value_or(nullptr);
}

// Here row.text is the voucher number (pingzhenghao). The refund amount goes back onto the
// balance, the tuixianjin row is deleted by rowid, and then the matching journal row is deleted.
std::optional<QString> CustomerAccounts::undoRefund(const QVariant &refundRow) const
{
    return removeStored(refundRow, QStringLiteral("select kehubianhao, shijijine, pingzhenghao from tuixianjin"),
                        [this, &refundRow](const StoredMovement &row) {
                            adjustCustomerBalance(m_dm, row.customer, row.amount);
                            m_dm.ExecuteSQL(QStringLiteral("delete from tuixianjin where rowid=:r"),
                                            {{QStringLiteral("r"), refundRow}});
                            // Only the refund's own journal row: same voucher, customer and kind.
                            const QString marker = refundMarker();
                            // substr compares the first n characters of the remark with the
                            // marker. Example: a marker of 4 characters matches a journal remark
                            // whose first 4 characters are that marker, whatever follows.
                            m_dm.ExecuteSQL(
                                QStringLiteral("delete from khjiaofei_m where pingzhenghao=:pz and kehubianhao=:u"
                                               " and substr(zhaiyao,1,:n)=:marker"),
                                {{QStringLiteral("pz"), row.text},
                                 {QStringLiteral("u"), row.customer},
                                 {QStringLiteral("n"), int(marker.size())},
                                 {QStringLiteral("marker"), marker}});
                            return true;
                        });
}

// Uses the same Memo fields as movementsReport, with its own report file and title.
ReportRequest CustomerAccounts::refundsReport(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("tuixianjin_m.rmf"), QStringLiteral("向客户退现金明细"))
        .company(m_dm, QStringLiteral("Memo16"))
        .range(QStringLiteral("Memo3"), range)
        .printDate(m_dm, QStringLiteral("Memo17"));
}

// --- statement ------------------------------------------------------------------------------------

QList<GridColumn> CustomerAccounts::statementColumns()
{
    // The first argument is the dataset field and the second the caption shown; only the two
    // amount columns are summed.
    return {GridColumn(QStringLiteral("OpDate"), QStringLiteral("日期")).footerLabel(QStringLiteral("合计")),
            GridColumn(QStringLiteral("YiFu"), QStringLiteral("应付")).sum(),
            GridColumn(QStringLiteral("ShiShou"), QStringLiteral("实付")).sum()};
}

// Customers come back in rowid order, not sorted by name.
QList<ChosenParty> CustomerAccounts::statementCustomers() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            QList<ChosenParty> out;
                            QSqlQuery q =
                                m_dm.OpenQuery(QStringLiteral("select 编号, 客户名称 from khinfo order by rowid"));
                            while (q.next())
                                out.append({q.value(0).toString(), q.value(1).toString()});
                            return out;
                        })
        .value_or(QList<ChosenParty>());
}

std::unique_ptr<QSqlQueryModel> CustomerAccounts::openStatement(const QString &customerCode) const
{
    // One row per repair document: two repairs of one day for the same fee
    // are two amounts due.
    return readOrReport(
               m_dm.dialogs(),
               [this, &customerCode] {
                   // Three sources are joined with union all. Journal rows become 实付 (k=0), sale
                   // lines become price×quantity due (k=1), and each repair document (luishuihao)
                   // becomes one row with its largest weixiufei (k=2). Rows where neither amount
                   // is above zero are dropped, so negative refund rows never appear. Rows sort by
                   // date, then k, then row id.
                   return m_dm.OpenDataSet(
                       QStringLiteral(
                           "select OpDate, YiFu, ShiShou from ("
                           " select riqi as OpDate, 0 as YiFu, round(shijijine,4) as ShiShou, 0 as k, rowid as n"
                           " from khjiaofei_m where kehubianhao=:c"
                           " union all select riqi, round(xiaoshoudanjia*xiaoshoushuliang,4), 0, 1, ID"
                           " from xf where kehubianhao=:c"
                           " union all select min(riqi), round(max(weixiufei),4), 0, 2, min(ID)"
                           " from xf where kehubianhao=:c and weixiufei > 0 group by luishuihao)"
                           " where YiFu > 0 or ShiShou > 0 order by OpDate, k, n"),
                       {{QStringLiteral("c"), customerCode}});
               })
        .value_or(nullptr);
}
