/*
 * Builds the stock list's SQL over spinfo from a fixed field table, a WHERE clause and an ORDER BY
 * chosen among those fields, and runs it through TDM_frm. whereClause and params are shared by
 * statement and totals, so the footer totals cover exactly the rows the list shows. Categories are
 * bound as one JSON array unpacked by json_each instead of being spliced into the SQL. The order
 * set by setSortOrder stays in m_orderBy until a later call changes it.
 */
#include "purchasing/StockQuery.h"

#include "data/RoleRule.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>

namespace {

// The list's fields and what they are computed from; the sort order is
// chosen from this table only, never from text given by the caller.
struct Field
{
    const char *alias;
    const char *expression;
};

// The stock value is AvgPrice times stock rounded to four decimals, with a missing AvgPrice
// counted as 0 and a negative stock valued 0: AvgPrice 2.5 and stock 3 give 7.5, stock -3 gives 0.
// totals() repeats this expression.
const Field kFields[] = {
    {"编号", "bianhao"},
    {"pBianhao", "pBianhao"},
    {"库存数量", "kucun"},
    {"库存金额", "CASE WHEN kucun < 0 THEN 0 ELSE ROUND(COALESCE(AvgPrice, 0) * kucun, 4) END"},
    {"产品名称", "mingcheng"},
    {"名称拼音简码", "pinyin"},
    {"条形码", "tiaoxingma"},
    {"型号", "xinghao"},
    {"规格", "guige"},
    {"描述", "miaoshu"},
    {"计量单位", "jiliangdanwei"},
    {"进价", "AvgPrice"},
    {"参考销售价格", "cankaoshoujia"},
    {"备注", "beizhu"},
    {"产品种类", "cptype"},
};

QString selectList()
{
    QStringList parts;
    for (const Field &f : kFields)
        parts << QString::fromUtf8(f.expression) + QStringLiteral(" AS ") + QString::fromUtf8(f.alias);
    return parts.join(QStringLiteral(", "));
}

}

StockQuery::StockQuery(const TDM_frm &dm) : m_dm(dm) {}

bool StockQuery::setSortOrder(const QString &field, Qt::SortOrder order)
{
    for (const Field &f : kFields) {
        // Aliases match without case; only the table's expression reaches the SQL.
        if (field.compare(QString::fromUtf8(f.alias), Qt::CaseInsensitive) == 0) {
            // The row id breaks ties, so equal values keep a stable order.
            m_orderBy = QStringLiteral(" ORDER BY ") + QString::fromUtf8(f.expression)
                + (order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"))
                + QStringLiteral(", rowid");
            return true;
        }
    }
    return false;
}

QString StockQuery::whereClause() const
{
    // Only counted goods are ever listed; the category and zero-stock filters narrow that further.
    QString where = QStringLiteral(" WHERE cptype = :cptype");
    if (m_categories)
        where += QStringLiteral(" AND pbianhao IN (SELECT value FROM json_each(:categories))");
    if (m_withoutZero)
        where += QStringLiteral(" AND kucun <> 0 ");
    return where;
}

QVariantMap StockQuery::params() const
{
    QVariantMap p{{QStringLiteral("cptype"), countedKind()}};
    if (m_categories)
        p.insert(QStringLiteral("categories"), categoryKeysJson(*m_categories));
    return p;
}

QString StockQuery::statement() const
{
    return QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM spinfo") + whereClause() + m_orderBy;
}

std::unique_ptr<QSqlQueryModel> StockQuery::open() const
{
    return m_dm.OpenDataSet(statement(), params());
}

StockQuery::Totals StockQuery::totals() const
{
    // SQLite's TOTAL gives 0.0 instead of NULL over no rows, so an empty list gives zero totals;
    // the sum of the rounded values is rounded again to four decimals.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("SELECT COUNT(*), TOTAL(kucun),"
                       " ROUND(TOTAL(CASE WHEN kucun < 0 THEN 0 ELSE ROUND(COALESCE(AvgPrice, 0) * kucun, 4) END), 4)"
                       " FROM spinfo")
            + whereClause(),
        params());
    Totals t;
    if (q.next()) {
        t.goods = q.value(0).toLongLong();
        t.quantity = q.value(1).toDouble();
        t.value = Money::fromVariant(q.value(2));
    }
    return t;
}

QVariantMap StockQuery::footerValues(const Totals &totals)
{
    // The keys are the list's aliases, so the grid can place each value under its column.
    return {{QStringLiteral("产品名称"), totals.goods},
            {QStringLiteral("库存数量"), totals.quantity},
            {QStringLiteral("库存金额"), totals.value.toDouble()}};
}

bool StockQuery::mayPurchase(bool listEmpty) const
{
    // The role rule comes first, so a user it stops never sees the empty-list notice.
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm))
        return false;
    if (listEmpty) {
        m_dm.dialogs().information(QStringLiteral("请注意，只有“计库存产品”才可以进货。"));
        return false;
    }
    return true;
}

bool StockQuery::mayReturn(bool listEmpty) const
{
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm))
        return false;
    if (listEmpty) {
        m_dm.dialogs().information(QStringLiteral("请注意，只有“计库存产品”才可以退货。"));
        return false;
    }
    return true;
}

ReportRequest StockQuery::report() const
{
    return ReportRequest(QStringLiteral("kucun.rmf"), QStringLiteral("库存报表"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"));
}

QList<GridColumn> StockQuery::columns()
{
    return {GridColumn(QStringLiteral("产品名称")).count(),
            GridColumn(QStringLiteral("库存数量"), QStringLiteral("库存量")).sum(),
            GridColumn(QStringLiteral("进价"), QStringLiteral("平均进价")).money(),
            GridColumn(QStringLiteral("库存金额")).money().sum(),
            GridColumn(QStringLiteral("计量单位"), QStringLiteral("单位")).hide(),
            GridColumn(QStringLiteral("参考销售价格"), QStringLiteral("参考售价")).money(),
            GridColumn(QStringLiteral("条形码")),
            GridColumn(QStringLiteral("规格"))};
}
