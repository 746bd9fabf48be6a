/*
 * Builds the SQL for the per-customer actual sales list and reads it through TDM_frm. statement()
 * is the list, footerValues() wraps that same statement to count and total it, and top() ranks the
 * same per-customer rows. The open variants run these inside readOrReport with the data module's
 * dialogs and return an optional, or a null model for openTop. report() names the print layout and
 * its memo fields, and moneyPosition() reads five period and account totals in a single query.
 */
#include "sales/ActualSales.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// Sales (quantities above zero) and returns (below zero) of each customer
// code. All data: the per-customer totals as they stand. A period: each
// customer's documents of those days, one range of ix_xf_doc_total_kehu
// (customer, day, ...), read as the rows are shown; the footer reads only
// the period's documents, never the other years'.
QString perCustomer(const DateRange &range)
{
    // All data reads the kept per-customer totals directly, listing only customers with at least
    // one sale or return line.
    if (range.all) {
        return QStringLiteral("SELECT khinfo.编号 AS 编号, khinfo.联系电话 AS 联系电话, khinfo.手机号码 AS 手机号码,"
                              " khinfo.客户名称 AS 客户名称, round(k.pos_qty + k.ret_qty,4) AS 实际销售数量,"
                              " round(k.pos_qty,4) AS 销售数量, round(k.ret_qty,4) AS 退货数量"
                              " FROM xf_kehu_total AS k JOIN khinfo ON khinfo.编号 = k.code"
                              " WHERE k.pos_lines > 0 OR k.ret_lines > 0");
    }
    // One correlated FROM and WHERE fragment; arg() fills every %1 below with it, so the three
    // sums and the EXISTS test all read the same documents of that customer within the range.
    const QString documents = QStringLiteral("FROM xf_doc_total AS d WHERE d.kehubianhao = khinfo.编号%1")
                                  .arg(range.andCondition(QStringLiteral("d.riqi")));
    // TOTAL() gives 0.0 rather than NULL over no rows, so round() always receives a number.
    return QStringLiteral(
               "SELECT khinfo.编号 AS 编号, khinfo.联系电话 AS 联系电话, khinfo.手机号码 AS 手机号码,"
               " khinfo.客户名称 AS 客户名称, (SELECT round(TOTAL(d.pos_qty + d.ret_qty),4) %1) AS 实际销售数量,"
               " (SELECT round(TOTAL(d.pos_qty),4) %1) AS 销售数量,"
               " (SELECT round(TOTAL(d.ret_qty),4) %1) AS 退货数量 FROM khinfo"
               " WHERE EXISTS (SELECT 1 %1 AND (d.pos_lines > 0 OR d.ret_lines > 0))")
        .arg(documents);
}

}

ActualSales::ActualSales(const TDM_frm &dm) : m_dm(dm) {}

QString ActualSales::statement(const DateRange &range) const
{
    return perCustomer(range) + QStringLiteral(" ORDER BY khinfo.编号");
}

std::unique_ptr<QSqlQueryModel> ActualSales::list(const DateRange &range) const
{
    return m_dm.OpenDataSet(statement(range), range.params());
}

QVariantMap ActualSales::footerValues(const DateRange &range) const
{
    // The list's own statement as a subquery, so the footer counts and totals exactly the listed
    // rows; the count goes under 客户名称 because columns() makes that the counted column.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT count(*), TOTAL(实际销售数量), TOTAL(销售数量), TOTAL(退货数量)"
                                                " FROM (")
                                     + statement(range) + QLatin1Char(')'),
                                 range.params());
    // An aggregate without GROUP BY yields one row even when the list is empty.
    q.next();
    return {{QStringLiteral("客户名称"), q.value(0).toLongLong()},
            {QStringLiteral("实际销售数量"), q.value(1).toDouble()},
            {QStringLiteral("销售数量"), q.value(2).toDouble()},
            {QStringLiteral("退货数量"), q.value(3).toDouble()}};
}

std::optional<ListRows> ActualSales::openList(const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows listed{list(range), {}};
        listed.footer = footerValues(range);
        return listed;
    });
}

std::unique_ptr<QSqlQueryModel> ActualSales::top(const DateRange &range) const
{
    // RANK() gives equal quantities the same place, so every customer tied
    // at the tenth place stays in.
    const QString sql = QStringLiteral("SELECT 编号, 客户名称, 实际销售数量, 销售数量, 退货数量 FROM ("
                                       " SELECT *, RANK() OVER (ORDER BY 实际销售数量 DESC) AS place FROM (%1))"
                                       " WHERE place <= 10 ORDER BY place, 编号")
                            .arg(perCustomer(range));
    // Example: when two customers tie for tenth, the places run 1 to 9 and then 10, 10, giving
    // eleven rows; the next customer gets place 12 and is left out.
    return m_dm.OpenDataSet(sql, range.params());
}

std::unique_ptr<QSqlQueryModel> ActualSales::openTop(const DateRange &range) const
{
    // A failed read gives nullptr rather than an empty optional.
    return readOrReport(m_dm.dialogs(), [&] { return top(range); }).value_or(nullptr);
}

QList<GridColumn> ActualSales::columns()
{
    // Returns are stored as negative quantities, hence red negatives under 退货数量; 编号 comes with
    // every row but is not shown.
    return {GridColumn(QStringLiteral("客户名称")).count(), GridColumn(QStringLiteral("实际销售数量")).sum(),
            GridColumn(QStringLiteral("销售数量")).sum(), GridColumn(QStringLiteral("退货数量")).sum().negativesRed(),
            GridColumn(QStringLiteral("编号")).hide()};
}

ReportRequest ActualSales::report(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("xf_shiji.rmf"), QStringLiteral("客户实际销售"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo14"), range);
}

ActualSales::MoneyPosition ActualSales::moneyPosition(const QDate &from, const QDate &to) const
{
    // Three subqueries are limited to the period through these parameters, while debt and balance
    // sum every zhuangwu row with no date at all.
    const QVariantMap p = DateRange::between(from, to).params();
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral(
            "SELECT (SELECT round(TOTAL(amount),4) FROM xf_doc_total WHERE riqi BETWEEN :begindate AND :enddate),"
            " (SELECT round(TOTAL(shijijine),4) FROM khjiaofei_m WHERE riqi BETWEEN :begindate AND :enddate),"
            " (SELECT round(TOTAL(quankuanjine),4) FROM zhuangwu), (SELECT round(TOTAL(jieyujine),4) FROM zhuangwu),"
            " (SELECT round(TOTAL(ret_amount),4) FROM xf_doc_total WHERE riqi BETWEEN :begindate AND :enddate)"),
        p);
    // Always exactly one row, since every column is a scalar subquery.
    q.next();
    MoneyPosition m;
    m.receivable = Money::fromVariant(q.value(0));
    m.received = Money::fromVariant(q.value(1));
    m.debt = Money::fromVariant(q.value(2));
    m.balance = Money::fromVariant(q.value(3));
    // abs() shows the returned amount as positive whatever sign ret_amount holds.
    m.returned = Money::fromVariant(q.value(4)).abs();
    return m;
}

std::optional<ActualSales::MoneyPosition> ActualSales::openMoneyPosition(const QDate &from, const QDate &to) const
{
    return readOrReport(m_dm.dialogs(), [&] { return moneyPosition(from, to); });
}
