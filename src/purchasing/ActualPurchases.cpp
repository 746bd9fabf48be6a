#include "purchasing/ActualPurchases.h"

#include "data/TDM_frm.h"
#include "purchasing/PurchaseRanking.h"
#include "purchasing/StockQuery.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

ActualPurchases::ActualPurchases(const TDM_frm &dm)
    : m_dm(dm)
{
}

void ActualPurchases::fillWorkTable(const DateRange &range) const
{
    m_dm.ExecuteSQL(QStringLiteral("DELETE FROM temp_inout"));
    const QString tail = QStringLiteral(" FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh"
                                        " WHERE inout.leibei = :lb%1 GROUP BY spinfo.bianhao")
                             .arg(range.andCondition(QStringLiteral("inout.riqi")));
    QVariantMap p = range.params();
    p.insert(QStringLiteral("lb"), QStringLiteral("进货"));
    m_dm.ExecuteSQL(QStringLiteral("INSERT INTO temp_inout (cpbh, inout_shuliang, in_shuliang, out_shuliang)"
                                   " SELECT spinfo.bianhao, TOTAL(inout.shuliang), TOTAL(inout.shuliang), 0")
                        + tail,
                    p);
    p.insert(QStringLiteral("lb"), QStringLiteral("退货"));
    m_dm.ExecuteSQL(QStringLiteral("INSERT INTO temp_inout (cpbh, inout_shuliang, in_shuliang, out_shuliang)"
                                   " SELECT spinfo.bianhao, 0 - TOTAL(inout.shuliang), 0, TOTAL(inout.shuliang)")
                        + tail,
                    p);
}

QString ActualPurchases::listStatement() const
{
    QString sql = QStringLiteral(
        "SELECT spinfo.pBianhao, spinfo.bianhao AS 编号, spinfo.mingcheng AS 产品名称, spinfo.tiaoxingma AS 条形码,"
        " spinfo.xinghao AS 型号, spinfo.guige AS 规格, spinfo.miaoshu AS 描述,"
        " TOTAL(temp_inout.inout_shuliang) AS 实际进货数量, TOTAL(temp_inout.in_shuliang) AS 进货数量,"
        " TOTAL(temp_inout.out_shuliang) AS 退货数量"
        " FROM temp_inout JOIN spinfo ON spinfo.bianhao = temp_inout.cpbh");
    if (m_categories)
        sql += QStringLiteral(" WHERE spinfo.pbianhao IN (SELECT value FROM json_each(:categories))");
    sql += QStringLiteral(" GROUP BY spinfo.bianhao");
    return sql;
}

QVariantMap ActualPurchases::listParams() const
{
    if (!m_categories)
        return {};
    return {{QStringLiteral("categories"), categoryKeysJson(*m_categories)}};
}

std::unique_ptr<QSqlQueryModel> ActualPurchases::list(const DateRange &range) const
{
    fillWorkTable(range);
    return m_dm.OpenDataSet(QStringLiteral("SELECT listed.*, TOTAL(listed.实际进货数量) OVER () AS footer_actual,"
                                           " TOTAL(listed.进货数量) OVER () AS footer_in,"
                                           " TOTAL(listed.退货数量) OVER () AS footer_out"
                                           " FROM (%1) AS listed ORDER BY listed.编号")
                                .arg(listStatement()),
                            listParams());
}

QVariantMap ActualPurchases::footerValues(const QSqlQueryModel &rows)
{
    const bool any = rows.rowCount() > 0;
    auto total = [&](const char *field) {
        return any ? rows.record(0).value(QString::fromUtf8(field)).toDouble() : 0.0;
    };
    return {{QStringLiteral("实际进货数量"), total("footer_actual")},
            {QStringLiteral("进货数量"), total("footer_in")},
            {QStringLiteral("退货数量"), total("footer_out")}};
}

std::unique_ptr<QSqlQueryModel> ActualPurchases::top(const DateRange &range) const
{
    fillWorkTable(range);
    return m_dm.OpenDataSet(
        PurchaseRanking::topStatement(listStatement(), QStringLiteral("实际进货数量"), QStringLiteral("编号")),
        listParams());
}

QList<GridColumn> ActualPurchases::columns()
{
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
