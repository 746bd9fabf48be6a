/*
 * Runs the two read-only queries of the shelf-life screen through the TDM_frm and gives the grid
 * columns for each result.
 */
#include "purchasing/ShelfLife.h"

#include "data/DateRange.h"
#include "data/TDM_frm.h"

#include <QSqlQueryModel>

ShelfLife::ShelfLife(const TDM_frm &dm) : m_dm(dm) {}

std::unique_ptr<QSqlQueryModel> ShelfLife::expiring(const QDate &from, const QDate &to) const
{
    // The period bounds OverDueDate, not riqi, and only 进货 lines count; the result comes ordered
    // by expiry date, then by ID.
    const DateRange range = DateRange::between(from, to);
    QVariantMap p = range.params();
    p.insert(QStringLiteral("leibei"), QStringLiteral("进货"));
    return m_dm.OpenDataSet(
        QStringLiteral("SELECT s.mingcheng AS 产品, s.bianhao, s.kucun AS 当前库存, i.shuliang AS 进货数量,"
                       " i.OverDueDate AS 到期时间, i.riqi AS 进货日期"
                       " FROM spinfo s JOIN inout i ON i.cpbh = s.bianhao"
                       " WHERE i.leibei = :leibei")
            + range.andCondition(QStringLiteral("i.OverDueDate")) + QStringLiteral(" ORDER BY i.OverDueDate, i.ID"),
        p);
}

std::unique_ptr<QSqlQueryModel> ShelfLife::laterMovements(const QString &goodsCode, const QVariant &purchaseDate) const
{
    // A 进货 line counts as positive and any other kind as negative, so a purchase of 10 followed by
    // a line of 4 sums to 6. The date is bound as text, and the purchase line itself is included.
    return m_dm.OpenDataSet(
        QStringLiteral(
            "SELECT s.mingcheng, CASE WHEN i.leibei = :purchase THEN i.shuliang ELSE 0 - i.shuliang END AS Num,"
            " i.riqi, i.OverDueDate"
            " FROM spinfo s JOIN inout i ON s.bianhao = i.cpbh"
            " WHERE i.cpbh = :cpbh AND i.riqi >= :riqi"
            " ORDER BY i.riqi, i.ID"),
        {{QStringLiteral("purchase"), QStringLiteral("进货")},
         {QStringLiteral("cpbh"), goodsCode},
         {QStringLiteral("riqi"), purchaseDate.toString()}});
}

QList<GridColumn> ShelfLife::expiringColumns()
{
    return {GridColumn(QStringLiteral("产品")), GridColumn(QStringLiteral("当前库存")),
            GridColumn(QStringLiteral("进货数量")), GridColumn(QStringLiteral("进货日期")),
            GridColumn(QStringLiteral("到期时间"))};
}

// These columns name the raw result columns and give each one a caption; the product column counts
// rows and Num is summed.
QList<GridColumn> ShelfLife::laterColumns()
{
    return {GridColumn(QStringLiteral("mingcheng"), QStringLiteral("产品")).count(),
            GridColumn(QStringLiteral("Num"), QStringLiteral("进退货数量")).sum(),
            GridColumn(QStringLiteral("riqi"), QStringLiteral("进货日期")),
            GridColumn(QStringLiteral("OverDueDate"), QStringLiteral("到期日期"))};
}
