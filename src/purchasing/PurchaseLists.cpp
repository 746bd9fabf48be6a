/*
 * Builds and runs the SQL behind the purchase and return list screens for one MovementKind: a
 * per-goods summary with its top ranking, the lines of one goods, and the list of every line, from
 * which one line can be deleted. All reading and writing goes through the TDM_frm held by
 * reference, and texts() supplies the leibei value and the column captions for the kind. summary
 * and summaryTop share perGoods and summaryParams, so the placeholders of one must match the map
 * of the other. The open* methods wrap the readers in readOrReport, so a DbError becomes a shown
 * message and an empty result. linesStatement, lineTotals, lineFooterValues and lineColumns each
 * test the current user's role on their own and must keep agreeing on when prices are hidden.
 */
#include "purchasing/PurchaseLists.h"

#include "data/DbError.h"
#include "data/RoleRule.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "data/TopRanking.h"
#include "purchasing/AverageCost.h"
#include "purchasing/StockQuery.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Reads the current row of q by column name, so q must already be positioned with next(); the
// values go into GoodsDescription in its field order: code, name, model, specification,
// description, barcode.
GoodsDescription describe(const QSqlQuery &q)
{
    auto text = [&q](const char *field) { return q.value(QString::fromUtf8(field)).toString(); };
    return {text("bianhao"), text("mingcheng"), text("xinghao"), text("guige"), text("miaoshu"), text("tiaoxingma")};
}

// Same six columns, in the same order, that describe reads; goods() and countedGoodsByBarcode put
// SELECT in front of it.
const QString goodsColumns = QStringLiteral("bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma");

}

// Empty fields still take their line, so a goods with only a name "A" gives "A\n\n\n".
QString GoodsDescription::lines() const
{
    return QStringList{name, model, specification, description}.join(QLatin1Char('\n'));
}

// Only a reference to dm is kept, so the TDM_frm must outlive this object.
PurchaseLists::PurchaseLists(const TDM_frm &dm, MovementKind kind) : m_dm(dm), m_kind(kind) {}

// --- summary ------------------------------------------------------------------

QString PurchaseLists::summaryStatement(const DateRange &range) const
{
    // The lines are summed per goods code first and the goods' columns joined
    // to the sums row by row as the list is read, so a long list shows its
    // first rows as soon as the sums are made. The index on (leibei, cpbh,
    // riqi, shuliang, jtjg) holds every value read, already in code order,
    // so grouping needs neither the table nor a sort. The total of the quantities
    // (of goods that exist) rides on every row, for the footer without
    // reading the whole list. The rows come in code order, the order of the
    // grouping.
    return QStringLiteral(
               "WITH moved AS MATERIALIZED (%2)"
               " SELECT spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
               "  spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述, moved.quantity AS %1,"
               "  (SELECT TOTAL(every.quantity) FROM moved AS every"
               "   WHERE EXISTS (SELECT 1 FROM spinfo AS goods WHERE goods.bianhao = every.cpbh)) AS %3"
               " FROM moved JOIN spinfo ON spinfo.bianhao = moved.cpbh")
        .arg(texts().quantityField, perGoods(range), footerQuantityField());
}

// Gives a subquery with the columns (cpbh, quantity) in two forms: from the running totals for the
// whole period, or summed from inout for a bounded one.
QString PurchaseLists::perGoods(const DateRange &range) const
{
    // Ten years of lines are summed already in the running totals.
    if (range.all) {
        // Any kind other than Purchase reads the returned_* columns.
        const bool bought = m_kind == MovementKind::Purchase;
        return QStringLiteral("SELECT code AS cpbh, ROUND(%1, 4) AS quantity FROM inout_chanpin_total WHERE %2 > 0")
            .arg(bought ? QStringLiteral("bought_qty") : QStringLiteral("returned_qty"),
                 bought ? QStringLiteral("bought_lines") : QStringLiteral("returned_lines"));
    }
    // This branch alone uses the :lb placeholder, which summaryParams binds only when range.all is
    // false. TOTAL gives 0.0 for a code whose quantities are all NULL.
    return QStringLiteral("SELECT cpbh, TOTAL(shuliang) AS quantity FROM inout WHERE leibei = :lb%1 GROUP BY cpbh")
        .arg(range.andCondition(QStringLiteral("riqi")));
}

// Follows perGoods: the period's own params always, plus lb only for the bounded statement, since
// the whole-period one has no :lb.
QVariantMap PurchaseLists::summaryParams(const DateRange &range) const
{
    QVariantMap p = range.params();
    if (!range.all)
        p.insert(QStringLiteral("lb"), texts().leibei);
    return p;
}

std::unique_ptr<QSqlQueryModel> PurchaseLists::summary(const DateRange &range) const
{
    return m_dm.OpenDataSet(summaryStatement(range), summaryParams(range));
}

// Every row carries the same total, so the first row is enough; with no rows the footer shows 0.
// The key is the quantity column's caption, so the value lands under that column.
QVariantMap PurchaseLists::summaryFooterValues(const QSqlQueryModel &rows) const
{
    const double total = rows.rowCount() > 0 ? rows.record(0).value(footerQuantityField()).toDouble() : 0.0;
    return {{texts().quantityField, total}};
}

// Ranks the same per-goods subquery the summary reads, with the same params. The column list reads
// top.quantity and the spinfo columns, so it depends on the names in the statement
// TopRanking::topStatement builds.
std::unique_ptr<QSqlQueryModel> PurchaseLists::summaryTop(const DateRange &range) const
{
    TopRanking::TopQuery top;
    top.perGoods = perGoods(range);
    top.columns = QStringLiteral("spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
                                 " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述,"
                                 " top.quantity AS %1")
                      .arg(texts().quantityField);
    return m_dm.OpenDataSet(TopRanking::topStatement(top), summaryParams(range));
}

// The captions match the aliases in summaryStatement; the name column carries the footer label and
// the quantity column is summed.
QList<GridColumn> PurchaseLists::summaryColumns() const
{
    return {GridColumn(QStringLiteral("编号")),
            GridColumn(QStringLiteral("产品名称")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("条形码")),
            GridColumn(QStringLiteral("型号")),
            GridColumn(QStringLiteral("规格")),
            GridColumn(QStringLiteral("描述")),
            GridColumn(texts().quantityField).sum()};
}

// Company name into Memo16, print date into Memo17, period into Memo14.
ReportRequest PurchaseLists::summaryReport(const DateRange &range) const
{
    return ReportRequest(texts().summaryTemplate, texts().summaryReportTitle)
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo14"), range);
}

// --- lines of one goods ---------------------------------------------------------

std::optional<GoodsDescription> PurchaseLists::goods(const QString &code) const
{
    // When more than one row has this bianhao, only the first one read is used.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT ") + goodsColumns
                                     + QStringLiteral(" FROM spinfo WHERE bianhao = :bianhao"),
                                 {{QStringLiteral("bianhao"), code}});
    // openGoodsLines turns this into a description holding only the code.
    if (!q.next())
        return std::nullopt;
    return describe(q);
}

std::optional<GoodsDescription> PurchaseLists::countedGoodsByBarcode(const QString &barcode) const
{
    // The barcode is trimmed before it is bound, and only goods whose cptype equals
    // StockQuery::countedKind() match.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("SELECT ") + goodsColumns
            + QStringLiteral(" FROM spinfo WHERE tiaoxingma = :tiaoxingma AND cptype = :cptype"),
        {{QStringLiteral("tiaoxingma"), barcode.trimmed()}, {QStringLiteral("cptype"), StockQuery::countedKind()}});
    // A blank barcode, an unknown barcode and a goods whose stock is not counted all get the same
    // warning and nullopt.
    if (barcode.trimmed().isEmpty() || !q.next()) {
        m_dm.dialogs().warning(QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。"));
        return std::nullopt;
    }
    return describe(q);
}

// The inner join leaves out lines whose goods no longer exist; lines of the same day come in ID
// order.
std::unique_ptr<QSqlQueryModel> PurchaseLists::goodsLines(const QString &code, const DateRange &range) const
{
    const QString sql =
        QStringLiteral("SELECT spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
                       " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述,"
                       " inout.riqi AS %1, inout.shuliang AS %2"
                       " FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh"
                       " WHERE inout.leibei = :leibei AND inout.cpbh = :cpbh%3"
                       " ORDER BY inout.riqi, inout.ID")
            .arg(texts().dateField, texts().quantityField, range.andCondition(QStringLiteral("inout.riqi")));
    QVariantMap p = range.params();
    p.insert(QStringLiteral("leibei"), texts().leibei);
    p.insert(QStringLiteral("cpbh"), code);
    return m_dm.OpenDataSet(sql, p);
}

QList<GridColumn> PurchaseLists::goodsLineColumns() const
{
    // Only these two columns are configured: the date column holds the footer label and the
    // quantity column is summed.
    return {GridColumn(texts().dateField).footerLabel(QStringLiteral("合计：")),
            GridColumn(texts().quantityField).sum()};
}

// Company and print date go into the same Memo fields as in the summary report; there is no period
// field.
ReportRequest PurchaseLists::goodsLinesReport(const GoodsDescription &goods) const
{
    return ReportRequest(texts().detailTemplate, texts().detailReportTitle)
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .set(QStringLiteral("GoodsInfo"), goodsInfoText(goods));
}

QString PurchaseLists::goodsInfoText(const GoodsDescription &goods)
{
    QStringList parts{QStringLiteral("产品编号：") + goods.code, QStringLiteral("产品名称：") + goods.name};
    if (!goods.model.isEmpty())
        parts << QStringLiteral("型号：") + goods.model;
    if (!goods.specification.isEmpty())
        parts << QStringLiteral("规格：") + goods.specification;
    return parts.join(QStringLiteral("　　"));
}

// --- all lines ----------------------------------------------------------------------

QString PurchaseLists::linesStatement(const DateRange &range) const
{
    // Ordinary staff may not see purchase prices: they are not even read.
    const bool prices = !RoleRule::isOrdinaryStaff(m_dm.CurrentUserRole);
    // "+leibei": the lines come in date order from the date index, so the
    // first screen needs no sort of every line of the kind.
    return QStringLiteral(
               "SELECT inout.ID AS %1, spinfo.bianhao, inout.liushuihao AS 流水号, spinfo.mingcheng AS 产品名称,"
               " spinfo.xinghao AS 型号, spinfo.guige AS 规格, inout.riqi AS %2, %3 AS %4,"
               " inout.shuliang AS %5, %6 AS 总金额"
               " FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh"
               " WHERE +inout.leibei = :leibei%7 ORDER BY inout.riqi, inout.ID")
        .arg(lineIdField(), texts().dateField, prices ? QStringLiteral("inout.jtjg") : QStringLiteral("NULL"),
             texts().priceField, texts().quantityField,
             prices ? QStringLiteral("ROUND(inout.jtjg * inout.shuliang, 4)") : QStringLiteral("NULL"),
             range.andCondition(QStringLiteral("inout.riqi")));
}

std::unique_ptr<QSqlQueryModel> PurchaseLists::lines(const DateRange &range) const
{
    // The statement has a :leibei placeholder, unlike the :lb of perGoods.
    QVariantMap p = range.params();
    p.insert(QStringLiteral("leibei"), texts().leibei);
    return m_dm.OpenDataSet(linesStatement(range), p);
}

PurchaseLists::LineTotals PurchaseLists::lineTotals(const DateRange &range) const
{
    QVariantMap p = range.params();
    p.insert(QStringLiteral("leibei"), texts().leibei);
    // Only lines of goods that exist count, as in the list. The codes of the
    // kind whose goods are gone come from the running totals (one row per
    // code moved), so the lines are passed over once, by the kind index, and
    // each line's amount is rounded as the list shows it and summed in that
    // index's order.
    const QString period = range.andCondition(QStringLiteral("riqi"));
    // Picks the running-total column that counts this kind's lines, so only codes that have lines
    // of this kind are looked at.
    const QString kindLines =
        m_kind == MovementKind::Purchase ? QStringLiteral("bought_lines") : QStringLiteral("returned_lines");
    // Each amount is rounded to 4 places before it is added, as the list shows it: two lines of
    // 0.00003 each add to 0, where rounding only the total would give 0.0001. Lines with a NULL
    // cpbh are left out, as the list's join leaves them out.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("SELECT COUNT(*), TOTAL(shuliang), ROUND(TOTAL(ROUND(jtjg * shuliang, 4)), 4) FROM inout"
                       " WHERE leibei = :leibei%1 AND cpbh IS NOT NULL AND cpbh NOT IN ("
                       "  SELECT code FROM inout_chanpin_total WHERE %2 > 0"
                       "   AND NOT EXISTS (SELECT 1 FROM spinfo WHERE spinfo.bianhao = inout_chanpin_total.code))")
            .arg(period, kindLines),
        p);
    // With no row read, every total keeps its default, 0 lines and 0 quantity.
    LineTotals t;
    if (q.next()) {
        t.lines = q.value(0).toLongLong();
        t.quantity = q.value(1).toDouble();
        // For ordinary staff amount keeps its default value and the stored prices never reach the
        // totals.
        if (!RoleRule::isOrdinaryStaff(m_dm.CurrentUserRole))
            t.amount = Money::fromVariant(q.value(2));
    }
    return t;
}

QVariantMap PurchaseLists::lineFooterValues(const LineTotals &totals) const
{
    // The line count is put under the date column, which lineColumns marks with count(); 总金额 is
    // added only for users who may see prices.
    QVariantMap v{{texts().dateField, totals.lines}, {texts().quantityField, totals.quantity}};
    if (!RoleRule::isOrdinaryStaff(m_dm.CurrentUserRole))
        v.insert(QStringLiteral("总金额"), totals.amount.toDouble());
    return v;
}

QList<GridColumn> PurchaseLists::lineColumns() const
{
    // The same role test as linesStatement, so a hidden column is always one whose values were
    // read as NULL.
    const bool hidePrices = RoleRule::isOrdinaryStaff(m_dm.CurrentUserRole);
    return {GridColumn(QStringLiteral("流水号")),
            GridColumn(QStringLiteral("产品名称")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("型号")),
            GridColumn(QStringLiteral("规格")),
            GridColumn(texts().dateField).count(),
            GridColumn(texts().priceField).amount().hide(hidePrices),
            GridColumn(texts().quantityField).sum(),
            GridColumn(QStringLiteral("总金额")).amount().sum().hide(hidePrices)};
}

ReportRequest PurchaseLists::lineListReport(const DateRange &range) const
{
    // Same company and print date fields as the other reports, but the period goes into Memo4.
    return ReportRequest(texts().lineListTemplate, texts().lineListReportTitle)
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo4"), range);
}

QString PurchaseLists::goodsStatusText(const QString &code) const
{
    GoodsDescription g;
    try {
        // select * returns every column, so describe finds all six of its names.
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select * from spinfo where bianhao=:bianhao"),
                                     {{QStringLiteral("bianhao"), code}});
        // No such goods and a database error both give an empty text, and no message is shown.
        if (!q.next())
            return QString();
        g = describe(q);
    } catch (const DbError &) {
        return QString();
    }
    // Empty fields leave commas next to each other, which keeps every value in its place.
    return QStringLiteral("本产品为")
        + QStringList{g.code, g.name, g.model, g.specification, g.description, g.barcode}.join(QLatin1Char(','));
}

PurchaseLists::Deletion PurchaseLists::deleteLine(std::optional<qint64> lineId) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // Refused without any dialog from this method.
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm))
        return Deletion::Refused;
    if (!lineId) {
        dialogs.information(texts().nothingToDelete);
        return Deletion::Refused;
    }
    // Declining means Cancelled and nothing is written.
    if (!dialogs.question(texts().deleteQuestion, QStringLiteral("询问：要删除吗？")))
        return Deletion::Cancelled;

    bool gone = false;
    try {
        // The read, the two writes and the cost recompute all run under this one transaction;
        // commit is reached only if none of them throws.
        Transaction tx(m_dm);
        // The quantity is read again under the write lock: the line as it is
        // stored, not as it was listed.
        QSqlQuery line = m_dm.OpenQuery(
            QStringLiteral("SELECT cpbh, COALESCE(shuliang, 0) FROM inout WHERE ID = :id AND leibei = :leibei"),
            {{QStringLiteral("id"), *lineId}, {QStringLiteral("leibei"), texts().leibei}});
        // Matching on leibei as well means that an id of a line of the other kind is treated as
        // gone, and nothing is written.
        if (!line.next()) {
            gone = true;
        } else {
            const QString goods = line.value(0).toString();
            const double quantity = line.value(1).toDouble();
            // Ends the read's result set before the writes on the same connection.
            line.finish();
            // A purchase raised the stock by its quantity, a return lowered it
            // by the quantity's absolute value: both are undone relative to
            // the stock as it is now.
            m_dm.ExecuteSQL(m_kind == MovementKind::Purchase
                                ? QStringLiteral("UPDATE spinfo SET kucun = kucun - :q WHERE bianhao = :bianhao")
                                : QStringLiteral("UPDATE spinfo SET kucun = kucun + ABS(:q) WHERE bianhao = :bianhao"),
                            {{QStringLiteral("q"), quantity}, {QStringLiteral("bianhao"), goods}});
            // The stock has already been moved back by now: a purchase line of 5 takes stock 12 to
            // 7, and a return line stored as -3 or 3 takes 12 to 15.
            m_dm.ExecuteSQL(QStringLiteral("DELETE FROM inout WHERE ID = :id"), {{QStringLiteral("id"), *lineId}});
            // The average cost the line helped to build goes with it.
            AverageCost::recompute(m_dm, goods);
            // Commit follows the recompute so the stock, the line and the average cost change
            // together.
            tx.commit();
        }
    } catch (const DbError &e) {
        // On a database error the message is shown here and the success message is not.
        reportDbError(dialogs, e);
        return Deletion::Failed;
    }
    // gone is checked only after the try, so the warning is shown outside it.
    if (gone) {
        dialogs.warning(QStringLiteral("该明细已经不存在，可能已被删除。"));
        return Deletion::Failed;
    }
    dialogs.information(QStringLiteral("本次删除成功！"));
    return Deletion::Deleted;
}

std::optional<ListRows> PurchaseLists::openSummary(const DateRange &range) const
{
    // Both the read and the footer run inside readOrReport, so an error from either one yields
    // nullopt.
    return readOrReport(m_dm.dialogs(), [&] {
        ListRows list{summary(range), {}};
        list.footer = summaryFooterValues(*list.rows);
        return list;
    });
}

std::unique_ptr<QSqlQueryModel> PurchaseLists::openSummaryTop(const DateRange &range) const
{
    // After a reported error the optional is empty and the caller gets a null model.
    return readOrReport(m_dm.dialogs(), [&] { return summaryTop(range); }).value_or(nullptr);
}

std::optional<ListRows> PurchaseLists::openLines(const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        // The totals are read before the lines, and an error in either gives nullopt for the whole
        // screen.
        const LineTotals totals = lineTotals(range);
        return ListRows{lines(range), lineFooterValues(totals)};
    });
}

std::optional<PurchaseLists::GoodsLines> PurchaseLists::openGoodsLines(const QString &code,
                                                                       const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        const std::optional<GoodsDescription> g = goods(code);
        // A goods that no longer exists still gets its lines shown, described by its code alone.
        return GoodsLines{g ? *g : GoodsDescription{code, {}, {}, {}, {}, {}}, goodsLines(code, range)};
    });
}

std::optional<std::optional<GoodsDescription>> PurchaseLists::findCountedGoods(const QString &barcode) const
{
    // The inner optional is the lookup's own result; an empty outer one means a database error was
    // already reported.
    return readOrReport(m_dm.dialogs(), [&] { return countedGoodsByBarcode(barcode); });
}
