/*
 * Keeps the company ledger in gongshizijin, where every row carries a signed amount: income is
 * positive and expense negative. leibie follows from the sign. saveEntry writes one row;
 * saveTransfer writes two rows with one shared number, taken out of one account and paid into the
 * other. Reads for details and totals build their SQL from a filter and a DateRange and go through
 * readOrReport. Writes validate the form first, then check again and insert inside a Transaction.
 * removeEntry checks the user's role, asks, and deletes by number.
 */
#include "money/CompanyLedger.h"

#include "data/DbError.h"
#include "data/RoleRule.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "money/CompanyItems.h"
#include "money/TypedAmount.h"
#include "util/Dialogs.h"

#include <QSqlQueryModel>

namespace {

// numberField, ledgerTable and entryPrefix are shared by previewNumber and both save functions, so
// the preview and the drawn numbers come from the same field, table and prefix.
QString numberField()
{
    return QStringLiteral("bianhao");
}
QString ledgerTable()
{
    return QStringLiteral("gongshizijin");
}
QString entryPrefix()
{
    return QStringLiteral("sz");
}

// The joins are inner, so a row whose item, staff member or account row is missing is left out of
// the details. The aliases match the names in detailColumns.
const char kDetailSelect[] =
    "select gongshizijin.bianhao as 收支编号,item.itemname as 收支项目名称,gongshizijin.riqi as 发生日期,"
    "gongshizijin.jine as 发生金额,zyinfo.\"姓名\" as 经办职员,gongshizijin.zhaiyao as 摘要,"
    "gongshizijin.leibie as 类别,zhanghao.itemname as 收支帐号名称"
    " from gongshizijin"
    " join item on item.bianhao=gongshizijin.itemnamebianhao"
    " join zyinfo on zyinfo.\"编号\"=gongshizijin.jingbanrenbianhao"
    " join zhanghao on zhanghao.bianhao=gongshizijin.zhanghaobianhao";

}

QString LedgerFilter::caption() const
{
    // Account and Item filters fall through to the combined caption.
    switch (by) {
    case By::Income:
        return QStringLiteral("本公司收入明细");
    case By::Expense:
        return QStringLiteral("本公司支出明细");
    case By::Account:
    case By::Item:
        break;
    }
    return QStringLiteral("本公司收入支出明细");
}

CompanyLedger::CompanyLedger(TDM_frm &dm) : m_dm(dm) {}

// Shared with CompanyAccounts and CompanyItems for rows deleted elsewhere.
QString CompanyLedger::rowGoneText()
{
    return QStringLiteral("这条记录已经不存在（可能已在别处删除），请刷新后再试。");
}

QString CompanyLedger::previewNumber() const
{
    // Drawn outside a transaction; the save functions draw the real number again.
    return readOrReport(m_dm.dialogs(),
                        [this] { return m_dm.NextDocumentNumber(numberField(), ledgerTable(), entryPrefix()); })
        .value_or(QString());
}

std::optional<Money> CompanyLedger::positiveAmount(const QString &text) const
{
    // A refused text shows its message and gives nullopt.
    return typedPositiveAmount(m_dm.dialogs(), text, amountRefusalText());
}

bool CompanyLedger::exists(const QString &table, const QString &code) const
{
    // The table name is spliced in with arg because a placeholder cannot name a table. In this
    // file it is only called with the literals "zhanghao" and "item".
    return m_dm
        .scalar(QStringLiteral("select 1 from %1 where bianhao=:bh limit 1").arg(table), {{QStringLiteral("bh"), code}})
        .isValid();
}

// The caller supplies the sign. A negative amount is stored as 支出; zero or positive is stored as
// 收入. The amount goes in as a double.
void CompanyLedger::insertRow(const QString &number, const QString &item, const QDate &date, Money signedAmount,
                              const QString &staff, const QString &remark, const QString &account) const
{
    m_dm.ExecuteSQL(
        QStringLiteral("insert into gongshizijin (bianhao,itemnamebianhao,riqi,jine,jingbanrenbianhao,zhaiyao,leibie,"
                       "zhanghaobianhao) values (:bianhao,:itemnamebianhao,:riqi,:jine,:jingbanrenbianhao,:zhaiyao,"
                       ":leibie,:zhanghaobianhao)"),
        {{QStringLiteral("bianhao"), number},
         {QStringLiteral("itemnamebianhao"), item},
         {QStringLiteral("riqi"), sqlDate(date)},
         {QStringLiteral("jine"), signedAmount.toDouble()},
         {QStringLiteral("jingbanrenbianhao"), staff},
         {QStringLiteral("zhaiyao"), remark},
         {QStringLiteral("leibie"),
          signedAmount.isNegative() ? CompanyItems::expenseKind() : CompanyItems::incomeKind()},
         {QStringLiteral("zhanghaobianhao"), account}});
}

// Checks run in the order account, staff, item, amount. The first failure shows its message and
// returns nullopt before any write.
std::optional<QString> CompanyLedger::saveEntry(EntryKind kind, const EntryForm &form) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // Both the name and the code are needed: a name shown without a chosen row has no code.
    if (form.accountName.trimmed().isEmpty() || form.accountCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请选择收入或者支出的帐号！"));
        return std::nullopt;
    }
    if (form.staffName.trimmed().isEmpty() || form.staffCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请选择经办职员！"));
        return std::nullopt;
    }
    if (form.itemCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请收入或支出项目！"));
        return std::nullopt;
    }
    const std::optional<Money> amount = positiveAmount(form.amountText);
    if (!amount)
        return std::nullopt;
    QString number;
    try {
        Transaction tx(m_dm);
        // Another till may have deleted what was chosen here.
        if (!exists(QStringLiteral("zhanghao"), form.accountCode)) {
            dialogs.warning(QStringLiteral("所选帐号已经不存在，请重新选择！"));
            return std::nullopt;
        }
        if (!exists(QStringLiteral("item"), form.itemCode)) {
            dialogs.warning(QStringLiteral("所选收支项目已经不存在，请重新选择！"));
            return std::nullopt;
        }
        number = m_dm.NextDocumentNumber(numberField(), ledgerTable(), entryPrefix());
        // An expense is negated: an amount of 120 is stored as -120 and gets leibie 支出.
        insertRow(number, form.itemCode, form.date, kind == EntryKind::Income ? *amount : -*amount, form.staffCode,
                  form.remark.trimmed(), form.accountCode);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    dialogs.information(QStringLiteral("保存成功！"));
    return number;
}

std::optional<QString> CompanyLedger::saveTransfer(const TransferForm &form) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // The order of checks sets which message shows first: from-account, staff, to-account.
    if (form.fromName.trimmed().isEmpty() || form.fromCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请选择转出帐号！"));
        return std::nullopt;
    }
    if (form.staffName.trimmed().isEmpty() || form.staffCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请选择经办职员！"));
        return std::nullopt;
    }
    if (form.toName.trimmed().isEmpty() || form.toCode.isEmpty()) {
        dialogs.warning(QStringLiteral("请选择转入帐号！"));
        return std::nullopt;
    }
    // Compared by code. For example, choosing the same account on both sides is refused before any
    // query.
    if (form.fromCode == form.toCode) {
        dialogs.warning(sameAccountText());
        return std::nullopt;
    }
    // The amount is read once and used with both signs below.
    const std::optional<Money> amount = positiveAmount(form.amountText);
    if (!amount)
        return std::nullopt;
    const QString remark = form.remark.trimmed();
    QString number;
    try {
        Transaction tx(m_dm);
        // Both accounts are checked under the transaction; either one missing refuses the whole
        // transfer.
        if (!exists(QStringLiteral("zhanghao"), form.fromCode) || !exists(QStringLiteral("zhanghao"), form.toCode)) {
            dialogs.warning(QStringLiteral("所选帐号已经不存在，请重新选择！"));
            return std::nullopt;
        }
        // Rows without their item would vanish from every list.
        const QString item = CompanyItems::ensureTransferItem(m_dm);
        // One number for both rows. removeEntry deletes by bianhao, so deleting a transfer removes
        // both of its rows.
        number = m_dm.NextDocumentNumber(numberField(), ledgerTable(), entryPrefix());
        // For example, 500 from A to B writes -500 on A (支出, remark "收款帐号：B" plus the remark). It
        // also writes +500 on B (收入, remark "付款帐号：A" plus the remark).
        insertRow(number, item, form.date, -*amount, form.staffCode,
                  QStringLiteral("收款帐号：") + form.toName + remark, form.fromCode);
        insertRow(number, item, form.date, *amount, form.staffCode,
                  QStringLiteral("付款帐号：") + form.fromName + remark, form.toCode);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    dialogs.information(QStringLiteral("保存成功！"));
    return number;
}

QList<GridColumn> CompanyLedger::detailColumns()
{
    // 类别 stays in the model but is hidden.
    return {GridColumn(QStringLiteral("收支编号")), GridColumn(QStringLiteral("收支项目名称")).count(),
            GridColumn(QStringLiteral("发生日期")), GridColumn(QStringLiteral("发生金额")).money().sum(),
            GridColumn(QStringLiteral("经办职员")), GridColumn(QStringLiteral("收支帐号名称")),
            GridColumn(QStringLiteral("摘要")),     GridColumn(QStringLiteral("类别")).hide()};
}

std::unique_ptr<QSqlQueryModel> CompanyLedger::openDetails(const LedgerFilter &filter, const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &filter, &range] {
                            // Every By value adds a where clause, which the range's condition then
                            // extends.
                            QString sql = QString::fromUtf8(kDetailSelect);
                            QVariantMap params = range.params();
                            switch (filter.by) {
                            case LedgerFilter::By::Account:
                                sql += QStringLiteral(" where zhanghao.bianhao=:bianhao");
                                params.insert(QStringLiteral("bianhao"), filter.code);
                                break;
                            case LedgerFilter::By::Item:
                                sql += QStringLiteral(" where item.bianhao=:bianhao");
                                params.insert(QStringLiteral("bianhao"), filter.code);
                                break;
                            case LedgerFilter::By::Income:
                            case LedgerFilter::By::Expense:
                                sql += QStringLiteral(" where gongshizijin.leibie=:leibie");
                                params.insert(QStringLiteral("leibie"),
                                              filter.by == LedgerFilter::By::Income ? CompanyItems::incomeKind()
                                                                                    : CompanyItems::expenseKind());
                                break;
                            }
                            sql += range.andCondition(QStringLiteral("gongshizijin.riqi"));
                            // The two rows of a transfer share a number and date, so the ordering
                            // puts them together, the negative one first.
                            sql +=
                                QStringLiteral(" order by gongshizijin.riqi, gongshizijin.bianhao, gongshizijin.jine");
                            return m_dm.OpenDataSet(sql, params);
                        })
        .value_or(nullptr);
}

MoneyDeleteResult CompanyLedger::removeEntry(const QString &number) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // Checked before anything else; this function shows no message of its own for a refusal here.
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm))
        return MoneyDeleteResult::Refused;
    if (number.isEmpty()) {
        dialogs.warning(QStringLiteral("没有记录可供删除！"));
        return MoneyDeleteResult::NothingToDelete;
    }
    // The question comes before the transaction, so none is held while the dialog waits.
    if (!dialogs.question(QStringLiteral("真的要删除这条条收支明细吗？"),
                          QStringLiteral("询问：要删除此条收支明细吗？")))
        return MoneyDeleteResult::Declined;
    try {
        Transaction tx(m_dm);
        // 0 affected rows means the entry is gone; this is also reported as Refused.
        if (m_dm.ExecuteSQL(QStringLiteral("delete from gongshizijin where bianhao=:bianhao"),
                            {{QStringLiteral("bianhao"), number}})
            == 0) {
            dialogs.warning(rowGoneText());
            return MoneyDeleteResult::Refused;
        }
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return MoneyDeleteResult::Failed;
    }
    dialogs.information(QStringLiteral("删除成功！"));
    return MoneyDeleteResult::Deleted;
}

ReportRequest CompanyLedger::detailReport(const LedgerFilter &filter, const QDate &from, const QDate &to) const
{
    // Only the income filter uses the income template; expense, account and item filters all use
    // the other.
    const bool income = filter.by == LedgerFilter::By::Income;
    const bool both = filter.by == LedgerFilter::By::Account || filter.by == LedgerFilter::By::Item;
    ReportRequest request(income ? QStringLiteral("gongshi_sz_s_m.rmf") : QStringLiteral("gongshi_sz_z_m.rmf"),
                          filter.caption());
    request.company(m_dm, QStringLiteral("Memo16"))
        .range(QStringLiteral("Memo14"), DateRange::between(from, to))
        .printDate(m_dm, QStringLiteral("Memo17"));
    // For account and item filters the caption also goes into Memo13.
    if (both)
        request.set(QStringLiteral("Memo13"), filter.caption());
    return request;
}

QList<GridColumn> CompanyLedger::totalsColumns()
{
    // bianhao is hidden but kept for the chosen line. Negative totals, which are net expense, show
    // in red.
    return {GridColumn(QStringLiteral("bianhao")).hide(), GridColumn(QStringLiteral("收支项目名称")).count(),
            GridColumn(QStringLiteral("发生总金额")).money().sum().negativesRed()};
}

QStringList CompanyLedger::ledgerKinds() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            // Null and empty leibie fold into one "" entry, which openTotals with
                            // the Kind view maps back through coalesce.
                            QSqlQuery q = m_dm.OpenQuery(
                                QStringLiteral("select distinct coalesce(leibie,'') from gongshizijin order by 1"));
                            QStringList out;
                            while (q.next())
                                out << q.value(0).toString();
                            return out;
                        })
        .value_or(QStringList());
}

std::unique_ptr<QSqlQueryModel> CompanyLedger::openTotals(TotalsView view, const QString &kind,
                                                          const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, view, &kind, &range] {
                            // Groups per item, so a transfer's -x and +x rows meet under the
                            // transfer item and sum to 0.
                            QString sql = QStringLiteral(
                                "select item.bianhao, item.itemname as 收支项目名称,"
                                " round(sum(gongshizijin.jine),4) as 发生总金额"
                                " from gongshizijin join item on item.bianhao=gongshizijin.itemnamebianhao");
                            QVariantMap params = range.params();
                            // The opening view keeps rows of staff that are gone; the
                            // others count only rows of known staff.
                            if (view != TotalsView::Opening)
                                sql += QStringLiteral(" join zyinfo on zyinfo.\"编号\"=gongshizijin.jingbanrenbianhao");
                            // "1=1" lets every later condition begin with " and".
                            sql += QStringLiteral(" where 1=1");
                            // Transfers are left out of the undated overall views only.
                            if (view != TotalsView::Kind && range.all) {
                                // In those views, this drops the transfer item's line, which sums
                                // to 0 when both rows are present.
                                sql += QStringLiteral(" and item.itemname<>:transfer");
                                params.insert(QStringLiteral("transfer"), CompanyItems::transferItemName());
                            }
                            if (view == TotalsView::Kind) {
                                // coalesce lets an empty kind select rows whose leibie is null or
                                // empty.
                                sql += QStringLiteral(" and coalesce(gongshizijin.leibie,'')=:leibie");
                                params.insert(QStringLiteral("leibie"), kind);
                            }
                            sql += range.andCondition(QStringLiteral("gongshizijin.riqi"));
                            // Grouping by both item columns gives one line per item, ordered by
                            // code.
                            sql += QStringLiteral(" group by item.bianhao, item.itemname order by item.bianhao");
                            return m_dm.OpenDataSet(sql, params);
                        })
        .value_or(nullptr);
}
