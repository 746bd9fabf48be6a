#pragma once

#include "data/GridColumn.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <memory>

class QSqlQueryModel;
class TDM_frm;

// "毛利统计": sales value and gross profit of the sales lines of a period,
// per customer, goods, category or day, or per month of a year. A line
// without a cost counts at cost 0; the lines are only read. Rows are grouped
// by code and show the name, so two goods or categories of one name stay two
// rows.
class GrossProfit
{
public:
    enum class Grouping { Customer, Goods, Category, Day };

    explicit GrossProfit(const TDM_frm &dm);

    // Columns sName, 销售额, ml; both ends of the period included.
    QString statement(Grouping grouping) const;
    static QVariantMap params(const QDate &from, const QDate &to);
    std::unique_ptr<QSqlQueryModel> compute(Grouping grouping, const QDate &from, const QDate &to) const;
    // One row per month of the year with lines, "N 月", in month order.
    QString yearStatement() const;
    std::unique_ptr<QSqlQueryModel> computeYear(int year) const;

    static QString nameTitle(Grouping grouping);
    static QString monthTitle() { return QStringLiteral("月度"); }
    static QList<GridColumn> columns(const QString &nameTitle);

private:
    const TDM_frm &m_dm;
};
