/*
 * Produces the actual-purchases figures per goods in two steps. First it empties and refills the
 * connection's work table temp_inout from the InOut lines of the period. Then it reads sums from
 * that table, joined with spinfo. list() and top() both refill the table. footerValues() does not
 * refill; it reads what is there, so it has to follow list(), which openList() ensures. The
 * optional category filter is bound as one JSON parameter and expanded with json_each.
 */
#include "purchasing/ActualPurchases.h"

#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/TopRanking.h"
#include "purchasing/StockQuery.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

ActualPurchases::ActualPurchases(const TDM_frm &dm) : m_dm(dm) {}

void ActualPurchases::fillWorkTable(const DateRange &range) const
{
    // Without this, rows from an earlier run on the same connection would add into this run's
    // sums.
    m_dm.ExecuteSQL(QStringLiteral("DELETE FROM temp_inout"));
    // Summed per code first, then only codes that are goods kept: one look-up
    // per goods instead of one per line.
    const QString sql =
        QStringLiteral("INSERT INTO temp_inout (cpbh, inout_shuliang, in_shuliang, out_shuliang)"
                       " SELECT spinfo.bianhao, %1 FROM (SELECT cpbh, TOTAL(shuliang) AS quantity FROM inout"
                       "  WHERE leibei = :lb%2 GROUP BY cpbh) AS moved JOIN spinfo ON spinfo.bianhao = moved.cpbh");
    // The period condition and its parameters are built once and used by both inserts; only :lb is
    // overwritten between them.
    const QString condition = range.andCondition(QStringLiteral("riqi"));
    QVariantMap p = range.params();
    p.insert(QStringLiteral("lb"), QStringLiteral("进货"));
    // For example, goods A with 5 purchased and 2 returned in the period gets the rows (A, 5, 5,
    // 0) here and (A, -2, 0, 2) below; list() then sums them to 3, 5 and 2.
    m_dm.ExecuteSQL(sql.arg(QStringLiteral("moved.quantity, moved.quantity, 0"), condition), p);
    p.insert(QStringLiteral("lb"), QStringLiteral("退货"));
    m_dm.ExecuteSQL(sql.arg(QStringLiteral("0 - moved.quantity, 0, moved.quantity"), condition), p);
}

QString ActualPurchases::categoryCondition() const
{
    // Pairs with listParams(): the :categories placeholder appears only when a filter is set, and
    // only then is it bound.
    return m_categories ? QStringLiteral("spinfo.pbianhao IN (SELECT value FROM json_each(:categories))") : QString();
}

QVariantMap ActualPurchases::listParams() const
{
    if (!m_categories)
        return {};
    return {{QStringLiteral("categories"), categoryKeysJson(*m_categories)}};
}

std::unique_ptr<QSqlQueryModel> ActualPurchases::list(const DateRange &range) const
{
    // The work table is refilled on every call, so the list always reflects this range.
    fillWorkTable(range);
    QString sql = QStringLiteral(
        "SELECT spinfo.pBianhao, spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
        " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述,"
        " TOTAL(temp_inout.inout_shuliang) AS 实际进货数量, TOTAL(temp_inout.in_shuliang) AS 进货数量,"
        " TOTAL(temp_inout.out_shuliang) AS 退货数量"
        " FROM temp_inout JOIN spinfo ON spinfo.bianhao = temp_inout.cpbh");
    if (m_categories)
        sql += QStringLiteral(" WHERE ") + categoryCondition();
    // Grouping by code merges a goods' purchase row and its return row into one line.
    sql += QStringLiteral(" GROUP BY spinfo.bianhao ORDER BY spinfo.bianhao");
    return m_dm.OpenDataSet(sql, listParams());
}

QVariantMap ActualPurchases::footerValues() const
{
    QString sql = QStringLiteral("SELECT TOTAL(temp_inout.inout_shuliang), TOTAL(temp_inout.in_shuliang),"
                                 " TOTAL(temp_inout.out_shuliang)"
                                 " FROM temp_inout JOIN spinfo ON spinfo.bianhao = temp_inout.cpbh");
    if (m_categories)
        sql += QStringLiteral(" WHERE ") + categoryCondition();
    // An aggregate without GROUP BY yields one row even when nothing matches, and TOTAL gives 0.0
    // there; the `any` check still covers a missing row.
    QSqlQuery q = m_dm.OpenQuery(sql, listParams());
    const bool any = q.next();
    return {{QStringLiteral("实际进货数量"), any ? q.value(0).toDouble() : 0.0},
            {QStringLiteral("进货数量"), any ? q.value(1).toDouble() : 0.0},
            {QStringLiteral("退货数量"), any ? q.value(2).toDouble() : 0.0}};
}

std::unique_ptr<QSqlQueryModel> ActualPurchases::top(const DateRange &range) const
{
    fillWorkTable(range);
    TopRanking::TopQuery top;
    // Per-code sums of the work table, with the same three quantities that list() shows.
    top.perGoods = QStringLiteral("SELECT cpbh, TOTAL(inout_shuliang) AS quantity, TOTAL(in_shuliang) AS purchased,"
                                  " TOTAL(out_shuliang) AS returned FROM temp_inout GROUP BY cpbh");
    // Empty when no category filter is set, just as in list().
    top.goodsCondition = categoryCondition();
    top.columns = QStringLiteral("spinfo.pBianhao, spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称,"
                                 " spinfo.tiaoxingma AS 条形码, spinfo.xinghao AS 型号, spinfo.guige AS 规格,"
                                 " spinfo.miaoshu AS 描述, top.quantity AS 实际进货数量, top.purchased AS 进货数量,"
                                 " top.returned AS 退货数量");
    return m_dm.OpenDataSet(TopRanking::topStatement(top), listParams());
}

ReportRequest ActualPurchases::report(const DateRange &range) const
{
    // The company name goes in Memo16, the print date in Memo17 and the period in Memo22 of the
    // template.
    return ReportRequest(QStringLiteral("jinhuo_shiji.rmf"), QStringLiteral("实际进货报表"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo22"), range);
}

QList<GridColumn> ActualPurchases::columns()
{
    // The three quantity columns share one band header and each gets a footer sum, which matches
    // the keys returned by footerValues().
    const QString band = QStringLiteral("数量");
    return {GridColumn(QStringLiteral("编号")),
            GridColumn(QStringLiteral("产品名称")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("条形码")),
            GridColumn(QStringLiteral("型号")),
            GridColumn(QStringLiteral("规格")),
            GridColumn(QStringLiteral("描述")),
            GridColumn(QStringLiteral("实际进货数量")).under(band).sum(),
            GridColumn(QStringLiteral("进货数量")).under(band).sum(),
            GridColumn(QStringLiteral("退货数量")).under(band).sum()};
}

std::optional<ListRows> ActualPurchases::openList(const DateRange &range) const
{
    // footerValues() runs inside the same lambda, right after list(), so it sums the work table
    // that list() has just filled.
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows listed{list(range), {}};
        listed.footer = footerValues();
        return listed;
    });
}

std::unique_ptr<QSqlQueryModel> ActualPurchases::openTop(const DateRange &range) const
{
    // A database error leaves the optional empty; value_or turns that into a null model.
    return readOrReport(m_dm.dialogs(), [&] { return top(range); }).value_or(nullptr);
}
