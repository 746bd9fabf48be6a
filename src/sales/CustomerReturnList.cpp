/*
 * Builds the customer return list from XF rows with a negative quantity, joined to customer, goods
 * and staff, together with its footer totals, the customer tree, two report requests and the
 * deletion of one return. statement and params use the same customer-code test, and both returns
 * and footerValues run statement, so the grid and its footer always see the same filter. open and
 * openCustomers pass the reads that throw DbError through readOrReport with the data module's
 * dialogs. deleteReturn undoes a return's stock, account credit, journal rows and XF rows inside
 * one Transaction.
 */
#include "sales/CustomerReturnList.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "sales/CustomerReturn.h"
#include "util/Dialogs.h"
#include "util/Money.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

CustomerReturnList::CustomerReturnList(const TDM_frm &dm) : m_dm(dm) {}

// Return lines are stored with a negative quantity; the 0 - TOTAL columns turn them back into
// positive figures, so a line of -3 at 2.5 shows a return quantity of 3 and a return amount of
// 7.5.
QString CustomerReturnList::statement(const Filter &filter) const
{
    QString sql = QStringLiteral(
        "SELECT spinfo.bianhao AS 产品编号, spinfo.tiaoxingma AS 条形码, spinfo.xinghao AS 型号, spinfo.guige AS 规格,"
        " spinfo.miaoshu AS 描述, khinfo.编号 AS 编号, xf.luishuihao AS 流水号, xf.riqi AS 日期,"
        " khinfo.客户名称 AS 客户名称, spinfo.mingcheng AS 产品名称, xf.xiaoshoudanjia AS 退货单价,"
        " 0 - TOTAL(xf.xiaoshoushuliang) AS 退货数量, 0 - TOTAL(xf.xiaoshoudanjia * xf.xiaoshoushuliang) AS 退货金额,"
        " zyinfo.姓名 AS 经办职员, xf.beizhu AS 备注"
        " FROM xf JOIN khinfo ON khinfo.编号 = xf.kehubianhao JOIN spinfo ON spinfo.bianhao = xf.chanpinbianhao"
        " JOIN zyinfo ON zyinfo.编号 = xf.zhiyuanbianhao"
        " WHERE xf.xiaoshoushuliang < 0");
    // The period's condition is appended here, and its bound values come from range.params() in
    // params().
    sql += filter.range.andCondition(QStringLiteral("xf.riqi"));
    // The :khbh placeholder is added only for a non-empty code, and params() inserts its value
    // under the same test; change both together or the statement and its bindings fall out of
    // step.
    if (!filter.customerCode.isEmpty())
        sql += QStringLiteral(" AND khinfo.编号 = :khbh");
    // Grouping by number and goods code gives one row per goods of a number; the unit price is in
    // the group too, so two lines of one goods at different prices stay as separate rows.
    sql += QStringLiteral(
        " GROUP BY xf.luishuihao, spinfo.bianhao, khinfo.编号, xf.riqi, khinfo.客户名称, spinfo.mingcheng, zyinfo.姓名,"
        " xf.beizhu, xf.xiaoshoudanjia, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu"
        " ORDER BY xf.luishuihao, spinfo.bianhao");
    return sql;
}

QVariantMap CustomerReturnList::params(const Filter &filter) const
{
    QVariantMap p = filter.range.params();
    if (!filter.customerCode.isEmpty())
        p.insert(QStringLiteral("khbh"), filter.customerCode);
    return p;
}

std::unique_ptr<QSqlQueryModel> CustomerReturnList::returns(const Filter &filter) const
{
    return m_dm.OpenDataSet(statement(filter), params(filter));
}

// The list statement runs as a subquery, so the count and totals follow the same filter. An
// aggregate without GROUP BY yields exactly one row, which is why next() is not tested. The count
// goes under the 客户名称 key, the column that columns() marks with count().
QVariantMap CustomerReturnList::footerValues(const Filter &filter) const
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT count(*), TOTAL(退货数量), TOTAL(退货金额) FROM (")
                                     + statement(filter) + QLatin1Char(')'),
                                 params(filter));
    q.next();
    return {{QStringLiteral("客户名称"), q.value(0).toLongLong()},
            {QStringLiteral("退货数量"), q.value(1).toDouble()},
            {QStringLiteral("退货金额"), q.value(2).toDouble()}};
}

// The model and the footer are read inside one readOrReport call, so a DbError from either read is
// handled in the same place.
std::optional<ListRows> CustomerReturnList::open(const Filter &filter) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows listed{returns(filter), {}};
        listed.footer = footerValues(filter);
        return listed;
    });
}

// Any XF row qualifies, sales as well as returns. Sorting by name and then by code keeps customers
// that share a name in a fixed order.
QList<CustomerNode> CustomerReturnList::customers() const
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral(
        "SELECT 编号, 客户名称 FROM khinfo WHERE EXISTS (SELECT 1 FROM xf WHERE xf.kehubianhao = khinfo.编号)"
        " ORDER BY 客户名称, 编号"));
    QList<CustomerNode> nodes;
    while (q.next())
        nodes.append({q.value(0).toString(), q.value(1).toString()});
    return nodes;
}

std::optional<QList<CustomerNode>> CustomerReturnList::openCustomers() const
{
    return readOrReport(m_dm.dialogs(), [&] { return customers(); });
}

// Footer layout: the "合计：" label sits under the number, the row count under the customer name, and
// red sums under quantity and amount, with the amount in money format.
QList<GridColumn> CustomerReturnList::columns()
{
    return {GridColumn(QStringLiteral("流水号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("日期")),
            GridColumn(QStringLiteral("客户名称")).count(),
            GridColumn(QStringLiteral("产品名称")),
            GridColumn(QStringLiteral("退货单价")),
            GridColumn(QStringLiteral("退货数量")).sum().red(),
            GridColumn(QStringLiteral("退货金额")).sum(GridColumn::moneyFormat()).red(),
            GridColumn(QStringLiteral("经办职员")),
            GridColumn(QStringLiteral("备注"))};
}

ReportRequest CustomerReturnList::listReport(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("kh_tuihuo_m.rmf"), QStringLiteral("客户退货明细"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo14"), range);
}

// Prices and amounts print with two decimals and quantities with up to 12 significant digits, so
// 3.5 prints as "3.50" and a quantity of 2 as "2"; a null value prints as empty text. The amount
// fills both Memo24 and Memo21.
ReportRequest CustomerReturnList::documentReport(const ReturnRow &row) const
{
    auto text = [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); };
    auto quantity = [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); };
    return ReportRequest(QStringLiteral("kh_tuihuo_m_dj.rmf"), QStringLiteral("客户退货单据"))
        .company(m_dm, QStringLiteral("Memo30"))
        .set(QStringLiteral("Memo13"), row.customer)
        .set(QStringLiteral("Memo15"), row.number)
        .set(QStringLiteral("Memo26"), row.staff)
        .set(QStringLiteral("Memo28"), row.remark)
        .set(QStringLiteral("Memo24"), text(row.amount))
        .set(QStringLiteral("Memo14"), row.date)
        .set(QStringLiteral("Memo12"), row.goods)
        .set(QStringLiteral("Memo16"), row.model)
        .set(QStringLiteral("Memo17"), row.specification)
        .set(QStringLiteral("Memo18"), row.description)
        .set(QStringLiteral("Memo19"), text(row.price))
        .set(QStringLiteral("Memo20"), quantity(row.quantity))
        .set(QStringLiteral("Memo21"), text(row.amount));
}

// Nothing is asked when there is no number; after a "no" the return is Cancelled before any
// database work starts.
Deletion CustomerReturnList::deleteReturn(const std::optional<QString> &number) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!number || number->isEmpty()) {
        dialogs.warning(QStringLiteral("没有单据可供退货！"));
        return Deletion::Refused;
    }
    if (!dialogs.question(QStringLiteral("真的要将这条张消费单据删除吗？"), QStringLiteral("询问：要删除吗？")))
        return Deletion::Cancelled;
    try {
        Transaction tx(m_dm);
        m_dm.RemoveSettledAccount();
        const QVariantMap key{{QStringLiteral("lsh"), *number}};
        // The check runs inside the transaction and counts only negative rows, so a number that
        // another till has already deleted is reported as Stale.
        if (m_dm.scalar(QStringLiteral("select count(*) from xf where luishuihao=:lsh and xiaoshoushuliang < 0"), key)
                .toInt()
            == 0) {
            dialogs.warning(QStringLiteral("该单据已经被删除，不能重复删除！"));
            return Deletion::Stale;
        }
        // Every line of the number, a multi-line POS return included.
        m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + (select total(x.xiaoshoushuliang)"
                                       " from xf x where x.luishuihao=:lsh and x.chanpinbianhao=spinfo.bianhao)"
                                       " where bianhao in (select chanpinbianhao from xf where luishuihao=:lsh)"),
                        key);
        // Only the credit this return gave is taken back.
        const QVariantMap journalKey{{QStringLiteral("lsh"), *number}, {QStringLiteral("zy"), CustomerReturn::Remark}};
        // Only journal rows whose voucher number is this return's number and whose summary is
        // CustomerReturn::Remark are read, one total per customer; credit is the negated total.
        QSqlQuery credited = m_dm.OpenQuery(QStringLiteral("select kehubianhao, total(shijijine) from khjiaofei_m"
                                                           " where pingzhenghao=:lsh and zhaiyao=:zy"
                                                           " group by kehubianhao"),
                                            journalKey);
        // The credits are collected first and the query is finished before any write to zhuangwu.
        QList<QPair<QString, Money>> credits;
        while (credited.next())
            credits.append({credited.value(0).toString(), Money() - Money::fromVariant(credited.value(1))});
        credited.finish();
        for (const auto &[customer, credit] : credits) {
            const QVariantMap u{{QStringLiteral("u"), customer}};
            QSqlQuery acc =
                m_dm.OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu where unitbianhao=:u"), u);
            const bool exists = acc.next();
            const Money balance = exists ? Money::fromVariant(acc.value(0)) : Money();
            const Money debt = exists ? Money::fromVariant(acc.value(1)) : Money();
            acc.finish();
            // With a balance of 20 and a credit of 50, left is -30: the balance becomes 0 and the
            // debt grows by 30. With a balance of 80, the balance becomes 30 and the debt is
            // unchanged.
            const Money left = balance - credit;
            const Money newBalance = left < Money() ? Money() : left;
            const Money newDebt = left < Money() ? debt + (Money() - left) : debt;
            QVariantMap p = u;
            p.insert(QStringLiteral("b"), newBalance.toDouble());
            p.insert(QStringLiteral("d"), newDebt.toDouble());
            // A customer without a zhuangwu row gets a new one, with leibie set to 客户.
            if (exists)
                m_dm.ExecuteSQL(
                    QStringLiteral("update zhuangwu set jieyujine=:b, quankuanjine=:d where unitbianhao=:u"), p);
            else
                m_dm.ExecuteSQL(QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie)"
                                               " values (:u,:b,:d,'客户')"),
                                p);
        }
        // The journal rows are deleted only after they have been used for the credits; then every
        // XF row of the number is deleted.
        m_dm.ExecuteSQL(QStringLiteral("delete from khjiaofei_m where pingzhenghao=:lsh and zhaiyao=:zy"), journalKey);
        m_dm.ExecuteSQL(QStringLiteral("delete from xf where luishuihao=:lsh"), key);
        m_dm.RemoveSettledAccount();
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return Deletion::Failed;
    }
    // This is reached only after commit; each failure path has already returned.
    dialogs.information(QStringLiteral("删除成功！"));
    return Deletion::Deleted;
}
