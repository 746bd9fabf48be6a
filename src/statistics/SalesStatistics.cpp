/*
 * Builds and runs the SQL behind the five sales summaries, their footer totals and their rankings,
 * plus each kind's grid columns and print request. Small per-kind tables (measures, keptTotals and
 * the party helpers) describe what a kind sums and whose rows it shows. perKey turns them into one
 * row per code, read from the sales lines for a dated period or from the running totals for all
 * data. listStatement and topStatement wrap perKey with the party's shown columns and an optional
 * goods-category filter, and params binds the period and, only when that filter is in the
 * statement, the category list. openList and openTop run the statements through readOrReport, and
 * openList takes the footer from the first returned row.
 */
#include "statistics/SalesStatistics.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/TopRanking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>

namespace {

// The goods columns used by the list and the ranking. The unaliased first column is the one
// categoryCondition filters on, since SQLite matches column names without regard to case. 编号 is
// the code column that every kind shares.
const QString goodsColumns =
    QStringLiteral("spinfo.pBianhao, spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
                   " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述");

// The measures of a kind: the per-code column, its shown name and its sum in
// the kind's running totals (alias t).
struct Measure
{
    // The column name perKey gives this measure. listStatement reads it as per.<source>, and
    // totalField builds the grand-total column name from it.
    QString source;
    // The alias shown in the grid and this measure's key in footerValues. It must equal a column
    // name in columns() for the footer to land on that column.
    QString field;
    // An expression over the totals table t that gives the same figure for all data. GoodsActual's
    // t.sold_qty + t.ret_qty mirrors the period query, whose quantity is sold plus the negative
    // returned.
    QString kept;
};

// Each list starts with a measure whose source is quantity, because the non-goods ranking orders
// by per.quantity. The order here is also the order of the list's measure columns.
QList<Measure> measures(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::Staff:
        return {{QStringLiteral("quantity"), QStringLiteral("销售数量"), QStringLiteral("t.pos_qty")},
                {QStringLiteral("amount"), QStringLiteral("单据实际销售金额"), QStringLiteral("t.received")}};
    case SalesSummaryKind::Goods:
        return {{QStringLiteral("quantity"), QStringLiteral("销售数量"), QStringLiteral("t.sold_qty")},
                {QStringLiteral("amount"), QStringLiteral("销售金额"), QStringLiteral("t.sold_amount")}};
    case SalesSummaryKind::GoodsActual:
        return {{QStringLiteral("quantity"), QStringLiteral("实际销售数量"), QStringLiteral("t.sold_qty + t.ret_qty")},
                {QStringLiteral("sold"), QStringLiteral("销售数量"), QStringLiteral("t.sold_qty")},
                {QStringLiteral("returned"), QStringLiteral("退货数量"), QStringLiteral("t.ret_qty")}};
    case SalesSummaryKind::CustomerReturns:
        return {{QStringLiteral("quantity"), QStringLiteral("退货数量"), QStringLiteral("t.ret_qty")},
                {QStringLiteral("amount"), QStringLiteral("退货金额"), QStringLiteral("t.ret_amount")}};
    }
    return {};
}

// The running totals a kind reads over all data, and which of their rows
// the lines would give a row: a code whose lines of that sort are all gone
// keeps a totals row for its other lines, but no summary row.
struct KeptTotals
{
    QString table;
    QString rowCondition;
};

// Customers and CustomerReturns read the same table but need different lines. A customer row needs
// sales lines and a returns row needs return lines, while a GoodsActual row is kept if it has
// either.
KeptTotals keptTotals(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
        return {QStringLiteral("xf_kehu_total"), QStringLiteral("t.pos_lines > 0")};
    case SalesSummaryKind::Staff:
        return {QStringLiteral("xf_zhiyuan_total"), QStringLiteral("t.pos_lines > 0")};
    case SalesSummaryKind::Goods:
        return {QStringLiteral("xf_chanpin_total"), QStringLiteral("t.sold_lines > 0")};
    case SalesSummaryKind::GoodsActual:
        return {QStringLiteral("xf_chanpin_total"), QStringLiteral("(t.sold_lines > 0 OR t.ret_lines > 0)")};
    case SalesSummaryKind::CustomerReturns:
        return {QStringLiteral("xf_kehu_total"), QStringLiteral("t.ret_lines > 0")};
    }
    return {};
}

// Names the column that carries a measure's grand total, for example total_quantity. footerValues
// reads it back under the same name.
QString totalField(const Measure &m)
{
    return QStringLiteral("total_") + m.source;
}

// Who the rows are: the joined table and its shown columns.
QString partyColumns(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::CustomerReturns:
        return QStringLiteral("khinfo.编号 AS 编号, khinfo.客户名称 AS 客户名称");
    case SalesSummaryKind::Staff:
        return QStringLiteral("zyinfo.编号 AS 编号, zyinfo.姓名 AS 职员姓名");
    default:
        return goodsColumns;
    }
}

// per.code is perKey's default code column. The inner join drops codes missing from the party
// table, both from the list and from the window sums over it.
QString partyJoin(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::CustomerReturns:
        return QStringLiteral("JOIN khinfo ON khinfo.编号 = per.code");
    case SalesSummaryKind::Staff:
        return QStringLiteral("JOIN zyinfo ON zyinfo.编号 = per.code");
    default:
        return QStringLiteral("JOIN spinfo ON spinfo.bianhao = per.code");
    }
}

// The rows' own table and its code column.
QString partyTable(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::CustomerReturns:
        return QStringLiteral("khinfo");
    case SalesSummaryKind::Staff:
        return QStringLiteral("zyinfo");
    default:
        return QStringLiteral("spinfo");
    }
}

// Used as the ORDER BY of both list statements and, in keptListStatement, as the key looked up in
// the totals.
QString partyCode(SalesSummaryKind kind)
{
    switch (kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::CustomerReturns:
        return QStringLiteral("khinfo.编号");
    case SalesSummaryKind::Staff:
        return QStringLiteral("zyinfo.编号");
    default:
        return QStringLiteral("spinfo.bianhao");
    }
}

}

// The five sets are static locals, built once on the first call, so the returned reference stays
// valid for the rest of the run. A kind outside the switch falls back to the customers' texts.
const SalesSummaryTexts &SalesSummaryTexts::of(SalesSummaryKind kind)
{
    static const SalesSummaryTexts customers{QStringLiteral("销售汇总"),
                                             QStringLiteral("销售数量前10名"),
                                             QStringLiteral("客户消费前10名示意图"),
                                             QStringLiteral("客户名称"),
                                             QStringLiteral("销售数量"),
                                             QStringLiteral("查看客户消费明细"),
                                             QStringLiteral("tj_kh_xiaos.rmf"),
                                             QStringLiteral("客户销售汇总"),
                                             QStringLiteral("Memo14"),
                                             false};
    static const SalesSummaryTexts staff{QStringLiteral("职员经办汇总"),
                                         QStringLiteral("销售数量前10名"),
                                         QStringLiteral("职员经办前10名示意图"),
                                         QStringLiteral("职员姓名"),
                                         QStringLiteral("销售数量"),
                                         QStringLiteral("查看职员经办明细"),
                                         QStringLiteral("tj_zhiyuan.rmf"),
                                         QStringLiteral("职员经办汇总"),
                                         QStringLiteral("Memo14"),
                                         false};
    static const SalesSummaryTexts goods{QStringLiteral("产品销售汇总"),
                                         QStringLiteral("销售数量前10名"),
                                         QStringLiteral("产品销售前10名示意图"),
                                         QStringLiteral("产品名称"),
                                         QStringLiteral("销售数量"),
                                         QStringLiteral("查看销售明细"),
                                         QStringLiteral("tj_chanpin.rmf"),
                                         QStringLiteral("产品销售汇总"),
                                         QStringLiteral("Memo22"),
                                         true};
    static const SalesSummaryTexts actual{QStringLiteral("产品实际销售"),
                                          QStringLiteral("前10名"),
                                          QStringLiteral("产品实际销售前10名示意图"),
                                          QStringLiteral("产品名称"),
                                          QStringLiteral("实际销售数量"),
                                          QStringLiteral("查看销售明细"),
                                          QStringLiteral("chanpin_shiji_xiaos.rmf"),
                                          QStringLiteral("产品实际销售"),
                                          QStringLiteral("Memo14"),
                                          true};
    static const SalesSummaryTexts returns{QStringLiteral("客户退货汇总"),
                                           QStringLiteral("退货数量前10名"),
                                           QStringLiteral("客户退货前10名示意图"),
                                           QStringLiteral("客户名称"),
                                           QStringLiteral("退货数量"),
                                           QStringLiteral("查看客户消费明细"),
                                           QStringLiteral("tj_kh_tuihuo.rmf"),
                                           QStringLiteral("客户退货汇总"),
                                           QStringLiteral("Memo14"),
                                           false};
    switch (kind) {
    case SalesSummaryKind::Customers:
        return customers;
    case SalesSummaryKind::Staff:
        return staff;
    case SalesSummaryKind::Goods:
        return goods;
    case SalesSummaryKind::GoodsActual:
        return actual;
    case SalesSummaryKind::CustomerReturns:
        return returns;
    }
    return customers;
}

// Sorting makes the text the same for the same set whatever the hash order. An empty set gives [],
// which json_each reads as no values, so the filter then matches no goods.
QString statisticsCategoryJson(const QSet<QString> &keys)
{
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact));
}

SalesStatistics::SalesStatistics(const TDM_frm &dm, SalesSummaryKind kind) : m_dm(dm), m_kind(kind) {}

// For all data, the rows are those of the totals table that pass the kind's rowCondition, with
// each kept expression renamed to its measure's source.
QString SalesStatistics::perKey(const DateRange &range, const QString &code) const
{
    if (range.all) {
        // All data: the running totals hold the same sums, one row per code.
        const KeptTotals kept = keptTotals(m_kind);
        QStringList shown{QStringLiteral("t.code AS ") + code};
        for (const Measure &m : measures(m_kind))
            shown << QStringLiteral("ROUND(%1, 4) AS %2").arg(m.kept, m.source);
        return QStringLiteral("SELECT %1 FROM %2 AS t WHERE %3")
            .arg(shown.join(QStringLiteral(", ")), kept.table, kept.rowCondition);
    }
    // The period test on riqi, appended directly after each quantity test below.
    const QString dated = range.andCondition(QStringLiteral("riqi"));
    switch (m_kind) {
    case SalesSummaryKind::Customers:
    case SalesSummaryKind::Staff: {
        // A document's received amount is on each of its lines: it counts
        // once per document, the quantities of all its lines.
        const QString key =
            m_kind == SalesSummaryKind::Customers ? QStringLiteral("kehubianhao") : QStringLiteral("zhiyuanbianhao");
        // The inner query folds a document's lines into one row per document, party and bdss, and
        // the outer query sums those rows. For example, a document with lines of 2 and 3 and a
        // bdss of 100 gives quantity 5 and amount 100, not 200. In a single pass, .arg fills %1
        // with the key, %2 with the period and %3 with the code alias.
        return QStringLiteral("SELECT %1 AS %3, TOTAL(quantity) AS quantity, ROUND(TOTAL(bdss), 4) AS amount FROM"
                              " (SELECT %1, bdss, TOTAL(xiaoshoushuliang) AS quantity FROM xf"
                              "  WHERE xiaoshoushuliang > 0%2 GROUP BY luishuihao, %1, bdss)"
                              " GROUP BY %1")
            .arg(key, dated, code);
    }
    // Only positive lines count here. The amount is price times quantity per line, summed and
    // rounded to 4 places.
    case SalesSummaryKind::Goods:
        return QStringLiteral("SELECT chanpinbianhao AS %2, TOTAL(xiaoshoushuliang) AS quantity,"
                              " ROUND(TOTAL(xiaoshoudanjia * xiaoshoushuliang), 4) AS amount FROM xf"
                              " WHERE xiaoshoushuliang > 0%1 GROUP BY chanpinbianhao")
            .arg(dated, code);
    // Lines of both signs are read. quantity nets them, while the CASE columns split them: with no
    // ELSE the other sign is NULL and TOTAL skips it. For example, lines of +5 and -2 give
    // quantity 3, sold 5 and returned -2, and TOTAL yields 0.0 where nothing matches.
    case SalesSummaryKind::GoodsActual:
        return QStringLiteral("SELECT chanpinbianhao AS %2, TOTAL(xiaoshoushuliang) AS quantity,"
                              " TOTAL(CASE WHEN xiaoshoushuliang > 0 THEN xiaoshoushuliang END) AS sold,"
                              " TOTAL(CASE WHEN xiaoshoushuliang < 0 THEN xiaoshoushuliang END) AS returned"
                              " FROM xf WHERE xiaoshoushuliang <> 0%1 GROUP BY chanpinbianhao")
            .arg(dated, code);
    // Only negative lines are read, so quantity and amount come out zero or below. This is why
    // topStatement ranks this kind ascending.
    case SalesSummaryKind::CustomerReturns:
        return QStringLiteral("SELECT kehubianhao AS %2, TOTAL(xiaoshoushuliang) AS quantity,"
                              " ROUND(TOTAL(xiaoshoudanjia * xiaoshoushuliang), 4) AS amount FROM xf"
                              " WHERE xiaoshoushuliang < 0%1 GROUP BY kehubianhao")
            .arg(dated, code);
    }
    return QString();
}

QString SalesStatistics::categoryCondition() const
{
    // The filter applies only when categories were set and the kind is a goods kind. params tests
    // this same result, so :categories is bound exactly when the statement names it.
    return m_categories && texts().goods
        ? QStringLiteral("spinfo.pbianhao IN (SELECT value FROM json_each(:categories))")
        : QString();
}

QVariantMap SalesStatistics::params(const DateRange &range) const
{
    QVariantMap p = range.params();
    if (!categoryCondition().isEmpty())
        p.insert(QStringLiteral("categories"), statisticsCategoryJson(*m_categories));
    return p;
}

QString SalesStatistics::listStatement(const DateRange &range) const
{
    // All data goes to keptListStatement, which reads the totals table instead of perKey.
    if (range.all)
        return keptListStatement();
    QStringList shown{partyColumns(m_kind)};
    for (const Measure &m : measures(m_kind)) {
        shown << QStringLiteral("per.%1 AS %2").arg(m.source, m.field);
        // The window sum is worked out after the join and the category WHERE, so the footer totals
        // only the rows listed. Each row carries the same value.
        shown << QStringLiteral("ROUND(TOTAL(per.%1) OVER (), 4) AS %2").arg(m.source, totalField(m));
    }
    const QString condition = categoryCondition();
    // MATERIALIZED makes SQLite evaluate perKey once as a table instead of folding it into the
    // outer query. The condition, when present, is the category test on spinfo.
    return QStringLiteral("WITH per AS MATERIALIZED (%1) SELECT %2 FROM per %3%4 ORDER BY %5")
        .arg(perKey(range), shown.join(QStringLiteral(", ")), partyJoin(m_kind),
             condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition, partyCode(m_kind));
}

QString SalesStatistics::keptListStatement() const
{
    // The rows walk the party's code index and look each code up in the
    // totals, so the first screen comes at once; the footer sums are
    // worked out once, before the first row, and ride on every row.
    const KeptTotals kept = keptTotals(m_kind);
    const QString condition = categoryCondition();
    const QString code = partyCode(m_kind);
    QStringList shown{partyColumns(m_kind)};
    // Collects the grand-total expressions, which are evaluated once in the sums CTE. Each shown
    // row picks them up through a scalar subquery.
    QStringList sums;
    for (const Measure &m : measures(m_kind)) {
        shown << QStringLiteral("ROUND(%1, 4) AS %2").arg(m.kept, m.field);
        shown << QStringLiteral("(SELECT %1 FROM sums) AS %1").arg(totalField(m));
        sums << QStringLiteral("ROUND(TOTAL(%1), 4) AS %2").arg(m.kept, totalField(m));
    }
    // In SQLite, CROSS JOIN keeps the party table as the outer loop, while ON makes it an inner
    // match. Parties with no totals row, or whose row fails rowCondition, are therefore not
    // listed.
    const QString rows = QStringLiteral("FROM %1 CROSS JOIN %2 AS t ON t.code = %3 WHERE %4%5")
                             .arg(partyTable(m_kind), kept.table, code, kept.rowCondition,
                                  condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    // Unfiltered, the sums read the totals alone, less the codes that are
    // not (or no longer) in the party's table: those two lists are merged
    // in code order, where looking every code up would take far longer.
    const QString sumsFrom = condition.isEmpty()
        ? QStringLiteral("FROM %1 AS t WHERE %2 AND t.code NOT IN"
                         " (SELECT code FROM %1 EXCEPT SELECT %3 FROM %4 ORDER BY 1)")
              .arg(kept.table, kept.rowCondition, code.section(QLatin1Char('.'), 1), partyTable(m_kind))
        : rows;
    // With a filter, sumsFrom is rows itself, so the footer covers exactly the filtered rows.
    // Unfiltered, code.section takes the part after the dot: spinfo.bianhao becomes bianhao and
    // khinfo.编号 becomes 编号, which the EXCEPT selects directly from the party table.
    return QStringLiteral("WITH sums AS MATERIALIZED (SELECT %1 %2) SELECT %3 %4 ORDER BY %5")
        .arg(sums.join(QStringLiteral(", ")), sumsFrom, shown.join(QStringLiteral(", ")), rows, code);
}

std::unique_ptr<QSqlQueryModel> SalesStatistics::list(const DateRange &range) const
{
    // The statement and the params are built from the same range so that the period placeholders
    // line up.
    return m_dm.OpenDataSet(listStatement(range), params(range));
}

QVariantMap SalesStatistics::footerValues(const QSqlQueryModel &rows) const
{
    QVariantMap footer;
    // Every row carries the same totals, so row 0 is enough. An empty list gives 0.0 for each
    // measure instead of reading a missing record.
    const bool any = rows.rowCount() > 0;
    for (const Measure &m : measures(m_kind))
        footer.insert(m.field, any ? rows.record(0).value(totalField(m)).toDouble() : 0.0);
    return footer;
}

QString SalesStatistics::topStatement(const DateRange &range) const
{
    QStringList shown{partyColumns(m_kind)};
    // Goods kinds go through TopRanking, with perKey's code column named cpbh and the category
    // filter passed on. The measures are shown as top.<source>.
    if (texts().goods) {
        for (const Measure &m : measures(m_kind))
            shown << QStringLiteral("top.%1 AS %2").arg(m.source, m.field);
        TopRanking::TopQuery top;
        top.perGoods = perKey(range, QStringLiteral("cpbh"));
        top.goodsCondition = categoryCondition();
        top.columns = shown.join(QStringLiteral(", "));
        return TopRanking::topStatement(top);
    }
    for (const Measure &m : measures(m_kind))
        shown << QStringLiteral("per.%1 AS %2").arg(m.source, m.field);
    // Returns are negative: the largest return is the lowest sum.
    const QString order = m_kind == SalesSummaryKind::CustomerReturns ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // RANK leaves gaps after ties: quantities 9, 8, 8, 7 rank 1, 2, 2, 4, so every row tied at the
    // last place is kept. Ordering by rank and then 编号 fixes the row order, and the rank alias is
    // bracketed so that whatever name TopRanking::rankField gives works as an identifier.
    return QStringLiteral("SELECT * FROM (SELECT %1, RANK() OVER (ORDER BY per.quantity %2) AS [%3]"
                          " FROM (%4) AS per %5) WHERE [%3] <= %6 ORDER BY [%3], 编号")
        .arg(shown.join(QStringLiteral(", ")), order, TopRanking::rankField(), perKey(range), partyJoin(m_kind),
             QString::number(TopRanking::places));
}

std::unique_ptr<QSqlQueryModel> SalesStatistics::top(const DateRange &range) const
{
    return m_dm.OpenDataSet(topStatement(range), params(range));
}

QList<GridColumn> SalesStatistics::columns() const
{
    const QString total = QStringLiteral("合计：");
    // Every kind puts the footer label on its name column and sums on its measures. These names
    // match the Measure fields, so footerValues' keys reach the right columns.
    switch (m_kind) {
    case SalesSummaryKind::Customers:
        return {GridColumn(QStringLiteral("客户名称")).footerLabel(total), GridColumn(QStringLiteral("销售数量")).sum(),
                GridColumn(QStringLiteral("单据实际销售金额")).money().sum()};
    case SalesSummaryKind::Staff:
        return {GridColumn(QStringLiteral("职员姓名")).footerLabel(total), GridColumn(QStringLiteral("销售数量")).sum(),
                GridColumn(QStringLiteral("单据实际销售金额")).money().sum()};
    case SalesSummaryKind::Goods:
        return {GridColumn(QStringLiteral("编号")),           GridColumn(QStringLiteral("产品名称")).footerLabel(total),
                GridColumn(QStringLiteral("条形码")),         GridColumn(QStringLiteral("型号")),
                GridColumn(QStringLiteral("规格")),           GridColumn(QStringLiteral("描述")),
                GridColumn(QStringLiteral("销售数量")).sum(), GridColumn(QStringLiteral("销售金额")).money().sum()};
    case SalesSummaryKind::GoodsActual: {
        // The three quantities share one header band.
        const QString band = QStringLiteral("数量");
        return {GridColumn(QStringLiteral("编号")),
                GridColumn(QStringLiteral("产品名称")).footerLabel(total),
                GridColumn(QStringLiteral("条形码")),
                GridColumn(QStringLiteral("型号")),
                GridColumn(QStringLiteral("规格")),
                GridColumn(QStringLiteral("描述")),
                GridColumn(QStringLiteral("实际销售数量")).under(band).sum(),
                GridColumn(QStringLiteral("销售数量")).under(band).sum(),
                GridColumn(QStringLiteral("退货数量")).under(band).sum()};
    }
    case SalesSummaryKind::CustomerReturns:
        return {GridColumn(QStringLiteral("客户名称")).footerLabel(total),
                GridColumn(QStringLiteral("退货数量")).sum().negativesRed(),
                GridColumn(QStringLiteral("退货金额")).money().sum().negativesRed()};
    }
    return {};
}

ReportRequest SalesStatistics::report(const DateRange &range) const
{
    // The company and the print date go into the named template objects, and range writes the
    // period into the kind's rangeObject.
    return ReportRequest(texts().templateName, texts().reportTitle)
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(texts().rangeObject, range);
}

std::optional<ListRows> SalesStatistics::openList(const DateRange &range) const
{
    // The list is read first and its footer is taken from the returned rows inside the same call.
    // An error in either step is therefore handled by readOrReport.
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows listed{list(range), {}};
        listed.footer = footerValues(*listed.rows);
        return listed;
    });
}

std::unique_ptr<QSqlQueryModel> SalesStatistics::openTop(const DateRange &range) const
{
    // value_or(nullptr) turns the nullopt of a failed read into a null pointer, which callers have
    // to check.
    return readOrReport(m_dm.dialogs(), [&] { return top(range); }).value_or(nullptr);
}
