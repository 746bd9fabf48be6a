/*
 * Builds read-only statements over the sales lines in xf that give sales value and gross profit
 * per customer, goods, category, day or month. sums() makes the inner per-key query, and
 * statement() and yearStatement() wrap it to add names and ordering. params() binds :begindate and
 * :enddate from DateRange::between. compute() and computeYear() run the result through
 * TDM_frm::OpenDataSet. Because the joins to khinfo, spinfo and sptype are inner joins, codes that
 * have no matching row there drop out.
 */
#include "statistics/GrossProfit.h"

#include "data/DateRange.h"
#include "data/TDM_frm.h"

#include <QSqlQueryModel>

namespace {

// Sales value and gross profit of the lines of a period, summed per `key`;
// a missing cost reads as 0 here instead of being written into the lines.
QString sums(const QString &key)
{
    // Price 12, quantity -2 and AvgPrice 10 give amount -24 and profit (12 - 10) * -2 = -4, so
    // returned lines lower both sums. With AvgPrice null and quantity 3 at price 12, the whole 36
    // counts as profit.
    return QStringLiteral("SELECT %1 AS code, TOTAL(xiaoshoudanjia * xiaoshoushuliang) AS amount,"
                          " TOTAL((xiaoshoudanjia - COALESCE(AvgPrice, 0)) * xiaoshoushuliang) AS profit"
                          " FROM xf WHERE riqi BETWEEN :begindate AND :enddate GROUP BY +%1")
        .arg(key);
}

}

GrossProfit::GrossProfit(const TDM_frm &dm) : m_dm(dm) {}

QString GrossProfit::statement(Grouping grouping) const
{
    switch (grouping) {
    case Grouping::Customer:
        // Rows are ordered by customer code, not by the shown name.
        return QStringLiteral("SELECT khinfo.客户名称 AS sName, ROUND(per.amount, 4) AS 销售额,"
                              " ROUND(per.profit, 4) AS ml FROM (%1) AS per"
                              " JOIN khinfo ON khinfo.编号 = per.code ORDER BY khinfo.编号")
            .arg(sums(QStringLiteral("kehubianhao")));
    case Grouping::Goods:
        return QStringLiteral("SELECT spinfo.mingcheng AS sName, ROUND(per.amount, 4) AS 销售额,"
                              " ROUND(per.profit, 4) AS ml FROM (%1) AS per"
                              " JOIN spinfo ON spinfo.bianhao = per.code ORDER BY spinfo.bianhao")
            .arg(sums(QStringLiteral("chanpinbianhao")));
    // A goods whose pbianhao has no sptype row adds nothing to any category.
    case Grouping::Category:
        // Per goods first, then per category: one look-up per goods sold.
        return QStringLiteral("SELECT sptype.CataName AS sName, ROUND(TOTAL(per.amount), 4) AS 销售额,"
                              " ROUND(TOTAL(per.profit), 4) AS ml FROM (%1) AS per"
                              " JOIN spinfo ON spinfo.bianhao = per.code JOIN sptype ON sptype.CataID = spinfo.pbianhao"
                              " GROUP BY sptype.CataID ORDER BY sptype.CataID")
            .arg(sums(QStringLiteral("chanpinbianhao")));
    // A line with a time and a line without one on the same day fall into one row, whose sName is
    // the ten-character day text.
    case Grouping::Day:
        // A line may carry a time of day: the day is its first ten characters.
        return QStringLiteral("SELECT per.code AS sName, ROUND(per.amount, 4) AS 销售额, ROUND(per.profit, 4) AS ml"
                              " FROM (%1) AS per ORDER BY per.code")
            .arg(sums(QStringLiteral("substr(riqi, 1, 10)")));
    }
    // Reached only for a value outside the four enumerators; the statement is then empty.
    return QString();
}

QVariantMap GrossProfit::params(const QDate &from, const QDate &to)
{
    return DateRange::between(from, to).params();
}

std::unique_ptr<QSqlQueryModel> GrossProfit::compute(Grouping grouping, const QDate &from, const QDate &to) const
{
    return m_dm.OpenDataSet(statement(grouping), params(from, to));
}

QString GrossProfit::yearStatement() const
{
    // substr(riqi, 6, 2) takes the month digits, so "03" casts to 3 and shows as "3 月". Ordering
    // by the two-digit text still gives months 01 to 12 in order.
    return QStringLiteral("SELECT CAST(per.code AS INTEGER) || ' 月' AS sName, ROUND(per.amount, 4) AS 销售额,"
                          " ROUND(per.profit, 4) AS ml FROM (%1) AS per ORDER BY per.code")
        .arg(sums(QStringLiteral("substr(riqi, 6, 2)")));
}

std::unique_ptr<QSqlQueryModel> GrossProfit::computeYear(int year) const
{
    // The period runs from 1 January to 31 December of the given year, both days included.
    return m_dm.OpenDataSet(yearStatement(), params(QDate(year, 1, 1), QDate(year, 12, 31)));
}

QString GrossProfit::nameTitle(Grouping grouping)
{
    switch (grouping) {
    case Grouping::Customer:
        return QStringLiteral("客户名称");
    case Grouping::Goods:
        return QStringLiteral("产品名称");
    case Grouping::Category:
        return QStringLiteral("产品类别");
    case Grouping::Day:
        return QStringLiteral("日期");
    }
    return QString();
}

QList<GridColumn> GrossProfit::columns(const QString &nameTitle)
{
    // The name column counts the rows in the footer, while the sales and profit columns are
    // summed.
    return {GridColumn(QStringLiteral("sName"), nameTitle).count(), GridColumn(QStringLiteral("销售额")).sum(),
            GridColumn(QStringLiteral("ml"), QStringLiteral("毛利")).sum()};
}
