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

// A figure: its per-goods column, its shown name, and its sum in the
// running totals of the stock lines (i) or the sales lines (x), either of
// which a goods may lack.
struct Figure
{
    const char *source;
    const char *field;
    const char *kept;
};

const Figure figures[] = {
    {"gssj", "公司实际进货", "COALESCE(i.bought_qty, 0) - COALESCE(i.returned_qty, 0)"},
    {"gsjh", "公司进货数量", "COALESCE(i.bought_qty, 0)"},
    {"gsth", "公司退货数量", "0 - COALESCE(i.returned_qty, 0)"},
    {"khsx", "客户实际消费", "COALESCE(x.sold_qty, 0) + COALESCE(x.ret_qty, 0)"},
    {"khxf", "客户消费数量", "COALESCE(x.sold_qty, 0)"},
    {"khth", "客户退货数量", "COALESCE(x.ret_qty, 0)"},
};

bool fromStock(const Figure &f)
{
    return QLatin1String(f.kept).contains(QLatin1String("i."));
}

// A goods gets a row when it has a purchase, a supplier return, a sale or a
// customer return; its other lines alone make none.
const char *const kStockMoved = "(i.bought_lines > 0 OR i.returned_lines > 0)";
const char *const kSalesMoved = "(x.sold_lines > 0 OR x.ret_lines > 0)";

// The figures over i and x, named by `name` (the per-goods column or the
// shown name); without `sales`, those of a goods that has no sales.
QString keptFigures(const char *Figure::*name, bool sales = true)
{
    QStringList shown;
    for (const Figure &f : figures)
        shown << QStringLiteral("%1 AS %2")
                     .arg(sales || fromStock(f) ? QStringLiteral("ROUND(%1, 4)").arg(QLatin1String(f.kept))
                                                : QStringLiteral("0"),
                          QString::fromUtf8(f.*name));
    return shown.join(QStringLiteral(", "));
}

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
    if (range.all) {
        // All data from the running totals: every goods with sales (and its
        // purchases, if any), then those with purchases and no sales.
        return QStringLiteral("SELECT x.code AS cpbh, %1, ROUND(%2, 4) AS quantity FROM xf_chanpin_total AS x"
                              " LEFT JOIN inout_chanpin_total AS i ON i.code = x.code WHERE %3 OR %4"
                              " UNION ALL SELECT i.code, %5, 0 FROM inout_chanpin_total AS i WHERE %3 AND i.code IN"
                              "  (SELECT code FROM inout_chanpin_total EXCEPT SELECT code FROM xf_chanpin_total"
                              "   ORDER BY 1)")
            .arg(keptFigures(&Figure::source), QLatin1String(figures[3].kept), QLatin1String(kStockMoved),
                 QLatin1String(kSalesMoved), keptFigures(&Figure::source, false));
    }
    // Each kind summed per code on its own, then the four added up per code.
    // A period reads through the date indexes. Returned quantities are
    // negative.
    const QString dated = range.andCondition(QStringLiteral("riqi"));
    return QStringLiteral(
               "SELECT cpbh, TOTAL(gssj) AS gssj, TOTAL(gsjh) AS gsjh, TOTAL(gsth) AS gsth, TOTAL(khsx) AS khsx,"
               " TOTAL(khxf) AS khxf, TOTAL(khth) AS khth, TOTAL(khsx) AS quantity FROM ("
               " SELECT cpbh, TOTAL(shuliang) AS gssj, TOTAL(shuliang) AS gsjh, 0 AS gsth, 0 AS khsx, 0 AS khxf,"
               "  0 AS khth FROM inout WHERE leibei = :bought%1 GROUP BY cpbh"
               " UNION ALL SELECT cpbh, 0 - TOTAL(shuliang), 0, 0 - TOTAL(shuliang), 0, 0, 0"
               "  FROM inout WHERE leibei = :returned%1 GROUP BY cpbh"
               " UNION ALL SELECT chanpinbianhao, 0, 0, 0, TOTAL(xiaoshoushuliang),"
               "  TOTAL(CASE WHEN xiaoshoushuliang > 0 THEN xiaoshoushuliang END),"
               "  TOTAL(CASE WHEN xiaoshoushuliang < 0 THEN xiaoshoushuliang END)"
               "  FROM xf WHERE xiaoshoushuliang <> 0%1 GROUP BY chanpinbianhao)"
               " GROUP BY cpbh")
        .arg(dated);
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
    if (range.all)
        return keptStatement();
    QStringList sums;
    QStringList totals;
    for (const Figure &f : figures) {
        sums << QStringLiteral("ROUND(TOTAL(per.%1), 4) AS total_%1").arg(QLatin1String(f.source));
        totals << QStringLiteral("(SELECT total_%1 FROM sums) AS total_%1").arg(QLatin1String(f.source));
    }
    // The footer sums the rows once more instead of in a window over the
    // sorted result (which costs more than the whole read). Unfiltered, the
    // codes that are not goods are known from the running totals, merged in
    // code order, so no row is looked up twice.
    const QString condition = categoryCondition();
    const QString sumsFrom = condition.isEmpty()
        ? QStringLiteral("FROM per WHERE per.cpbh IS NOT NULL AND per.cpbh NOT IN (SELECT code FROM xf_chanpin_total"
                         " UNION SELECT code FROM inout_chanpin_total EXCEPT SELECT bianhao FROM spinfo ORDER BY 1)")
        : QStringLiteral("FROM per JOIN spinfo ON spinfo.bianhao = per.cpbh WHERE ") + condition;
    return QStringLiteral(
               "WITH per AS MATERIALIZED (%1), sums AS MATERIALIZED (SELECT %2 %3) SELECT %4, %5, %6 FROM per"
               " JOIN spinfo ON spinfo.bianhao = per.cpbh%7 ORDER BY spinfo.bianhao")
        .arg(perGoods(range), sums.join(QStringLiteral(", ")), sumsFrom, goodsColumns(),
             figureColumns(QStringLiteral("per")), totals.join(QStringLiteral(", ")),
             condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
}

QString BusinessSummary::keptStatement() const
{
    // The rows walk the goods in code order and look each up in both
    // totals, so the first screen comes at once; the footer sums are worked
    // out once, before the first row, and ride on every row.
    const QString condition = categoryCondition();
    const QString rows = QStringLiteral("FROM spinfo LEFT JOIN inout_chanpin_total AS i ON i.code = spinfo.bianhao"
                                        " LEFT JOIN xf_chanpin_total AS x ON x.code = spinfo.bianhao"
                                        " WHERE (%1 OR %2)%3")
                             .arg(QLatin1String(kStockMoved), QLatin1String(kSalesMoved),
                                  condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    QStringList stock;
    QStringList sales;
    QStringList shown;
    for (const Figure &f : figures) {
        const QString total = QStringLiteral("total_") + QLatin1String(f.source);
        (fromStock(f) ? stock : sales) << QStringLiteral("ROUND(TOTAL(%1), 4) AS %2").arg(QLatin1String(f.kept), total);
        shown << QStringLiteral("(SELECT %1 FROM sums) AS %1").arg(total);
    }
    // Unfiltered, each total reads its own table, less the codes that are
    // not (or no longer) goods: those lists are merged in code order, where
    // looking every code up would take far longer.
    const QString sums = condition.isEmpty()
        ? QStringLiteral("SELECT * FROM (SELECT %1 FROM inout_chanpin_total AS i WHERE i.code NOT IN"
                         "  (SELECT code FROM inout_chanpin_total EXCEPT SELECT bianhao FROM spinfo ORDER BY 1)),"
                         " (SELECT %2 FROM xf_chanpin_total AS x WHERE x.code NOT IN"
                         "  (SELECT code FROM xf_chanpin_total EXCEPT SELECT bianhao FROM spinfo ORDER BY 1))")
              .arg(stock.join(QStringLiteral(", ")), sales.join(QStringLiteral(", ")))
        : QStringLiteral("SELECT %1, %2 %3")
              .arg(stock.join(QStringLiteral(", ")), sales.join(QStringLiteral(", ")), rows);
    return QStringLiteral("WITH sums AS MATERIALIZED (%1) SELECT %2, %3, %4 %5 ORDER BY spinfo.bianhao")
        .arg(sums, goodsColumns(), keptFigures(&Figure::field), shown.join(QStringLiteral(", ")), rows);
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
