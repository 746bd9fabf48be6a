#include "statistics/BusinessSummary.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/TopRanking.h"
#include "statistics/SalesStatistics.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>

namespace {

struct Figure
{
    const char *source;
    const char *field;
};

const Figure figures[] = {{"gssj", "公司实际进货"}, {"gsjh", "公司进货数量"}, {"gsth", "公司退货数量"},
                          {"khsx", "客户实际消费"}, {"khxf", "客户消费数量"}, {"khth", "客户退货数量"}};

QString goodsColumns()
{
    return QStringLiteral("spinfo.pbianhao, spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称,"
                          " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述,"
                          " spinfo.tiaoxingma AS 条形码,"
                          " CASE WHEN spinfo.cptype = :uncounted THEN 0 ELSE spinfo.kucun END AS 结余库存");
}

QString figureColumns(const QString &table)
{
    QStringList shown;
    for (const Figure &f : figures)
        shown << QStringLiteral("%1.%2 AS %3").arg(table, QLatin1String(f.source), QString::fromUtf8(f.field));
    return shown.join(QStringLiteral(", "));
}

}

BusinessSummary::BusinessSummary(const TDM_frm &dm) : m_dm(dm) {}

QString BusinessSummary::perGoods(const DateRange &range) const
{
    // Each kind summed per code on its own, then the four added up per code.
    // Over all data "+code" reads each table in its own order and sorts by
    // code, instead of fetching millions of rows one by one along the code
    // index; a period reads through the date indexes. Returned quantities
    // are negative.
    const QString dated = range.andCondition(QStringLiteral("riqi"));
    const QString plus = range.all ? QStringLiteral("+") : QString();
    return QStringLiteral(
               "SELECT cpbh, TOTAL(gssj) AS gssj, TOTAL(gsjh) AS gsjh, TOTAL(gsth) AS gsth, TOTAL(khsx) AS khsx,"
               " TOTAL(khxf) AS khxf, TOTAL(khth) AS khth, TOTAL(khsx) AS quantity FROM ("
               " SELECT cpbh, TOTAL(shuliang) AS gssj, TOTAL(shuliang) AS gsjh, 0 AS gsth, 0 AS khsx, 0 AS khxf,"
               "  0 AS khth FROM inout WHERE leibei = :bought%1 GROUP BY %2cpbh"
               " UNION ALL SELECT cpbh, 0 - TOTAL(shuliang), 0, 0 - TOTAL(shuliang), 0, 0, 0"
               "  FROM inout WHERE leibei = :returned%1 GROUP BY %2cpbh"
               " UNION ALL SELECT chanpinbianhao, 0, 0, 0, TOTAL(xiaoshoushuliang),"
               "  TOTAL(CASE WHEN xiaoshoushuliang > 0 THEN xiaoshoushuliang END),"
               "  TOTAL(CASE WHEN xiaoshoushuliang < 0 THEN xiaoshoushuliang END)"
               "  FROM xf WHERE xiaoshoushuliang <> 0%1 GROUP BY %2chanpinbianhao)"
               " GROUP BY cpbh")
        .arg(dated, plus);
}

QString BusinessSummary::categoryCondition() const
{
    return m_categories ? QStringLiteral("spinfo.pbianhao IN (SELECT value FROM json_each(:categories))") : QString();
}

QVariantMap BusinessSummary::params(const DateRange &range) const
{
    QVariantMap p = range.params();
    p.insert(QStringLiteral("bought"), QStringLiteral("进货"));
    p.insert(QStringLiteral("returned"), QStringLiteral("退货"));
    p.insert(QStringLiteral("uncounted"), QStringLiteral("不计库存产品"));
    if (m_categories)
        p.insert(QStringLiteral("categories"), statisticsCategoryJson(*m_categories));
    return p;
}

QString BusinessSummary::statement(const DateRange &range) const
{
    QStringList totals;
    for (const Figure &f : figures)
        totals << QStringLiteral("ROUND(TOTAL(per.%1) OVER (), 4) AS total_%1").arg(QLatin1String(f.source));
    const QString condition = categoryCondition();
    return QStringLiteral("WITH per AS MATERIALIZED (%1) SELECT %2, %3, %4 FROM per"
                          " JOIN spinfo ON spinfo.bianhao = per.cpbh%5 ORDER BY spinfo.bianhao")
        .arg(perGoods(range), goodsColumns(), figureColumns(QStringLiteral("per")), totals.join(QStringLiteral(", ")),
             condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
}

std::unique_ptr<QSqlQueryModel> BusinessSummary::list(const DateRange &range) const
{
    return m_dm.OpenDataSet(statement(range), params(range));
}

QVariantMap BusinessSummary::footerValues(const QSqlQueryModel &rows) const
{
    QVariantMap footer;
    const bool any = rows.rowCount() > 0;
    for (const Figure &f : figures)
        footer.insert(QString::fromUtf8(f.field),
                      any ? rows.record(0).value(QStringLiteral("total_") + QLatin1String(f.source)).toDouble() : 0.0);
    return footer;
}

QString BusinessSummary::topStatement(const DateRange &range) const
{
    TopRanking::TopQuery top;
    top.perGoods = perGoods(range);
    top.goodsCondition = categoryCondition();
    top.columns = goodsColumns() + QStringLiteral(", ") + figureColumns(QStringLiteral("top"));
    return TopRanking::topStatement(top);
}

std::unique_ptr<QSqlQueryModel> BusinessSummary::top(const DateRange &range) const
{
    return m_dm.OpenDataSet(topStatement(range), params(range));
}

std::optional<ListRows> BusinessSummary::openList(const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows listed{list(range), {}};
        listed.footer = footerValues(*listed.rows);
        return listed;
    });
}

std::unique_ptr<QSqlQueryModel> BusinessSummary::openTop(const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] { return top(range); }).value_or(nullptr);
}

QList<GridColumn> BusinessSummary::columns()
{
    const QString company = QStringLiteral("公司");
    const QString customers = QStringLiteral("客户");
    return {GridColumn(QStringLiteral("产品名称")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("公司实际进货")).under(company).sum(),
            GridColumn(QStringLiteral("公司进货数量")).under(company).sum(),
            GridColumn(QStringLiteral("公司退货数量")).under(company).sum().negativesRedOnly(),
            GridColumn(QStringLiteral("客户实际消费")).under(customers).sum(),
            GridColumn(QStringLiteral("客户消费数量")).under(customers).sum(),
            GridColumn(QStringLiteral("客户退货数量")).under(customers).sum().negativesRedOnly(),
            GridColumn(QStringLiteral("结余库存"))};
}

ReportRequest BusinessSummary::report(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("baobiao.rmf"), QStringLiteral("营业汇总"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo22"), range);
}

QString BusinessSummary::statusText(const QString &goodsCode) const
{
    QStringList goods;
    try {
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select * from spinfo where bianhao=:bianhao"),
                                     {{QStringLiteral("bianhao"), goodsCode}});
        if (!q.next())
            return QString();
        for (const char *field : {"bianhao", "mingcheng", "xinghao", "guige", "miaoshu"})
            goods << q.value(QString::fromLatin1(field)).toString();
    } catch (const DbError &) {
        return QString();
    }
    return QStringLiteral("本产品为") + goods.join(QLatin1Char(','));
}
