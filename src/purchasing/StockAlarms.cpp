/*
 * Lists the goods of the counted kind whose stock has reached the upper or the lower alarm field,
 * with the distance past it. The Limit chosen at construction picks the statement, the alarm and
 * distance captions, the titles and the report template. These are separate switches on the same
 * m_limit, so the aliases in statement() must stay equal to what limitField, distanceField and
 * columns name.
 */
#include "purchasing/StockAlarms.h"

#include "data/TDM_frm.h"
#include "purchasing/StockQuery.h"

#include <QSqlQueryModel>

StockAlarms::StockAlarms(const TDM_frm &dm, Limit limit) : m_dm(dm), m_limit(limit) {}

QString StockAlarms::statement() const
{
    const QString common =
        QStringLiteral("SELECT bianhao AS 编号, kucun AS 当前库存数量, ROUND(jinjia * kucun, 4) AS 库存金额,"
                       " mingcheng AS 产品名称, pinyin AS 名称拼音简码, tiaoxingma AS 条形码, xinghao AS 型号,"
                       " guige AS 规格, miaoshu AS 描述, jiliangdanwei AS 计量单位, jinjia AS 进价,"
                       " cankaoshoujia AS 参考销售价格, beizhu AS 备注, cptype AS 产品种类, ");
    // Any Limit other than Upper takes the lower branch.
    if (m_limit == Limit::Upper)
        return common
            + QStringLiteral("top2 AS 上限预警数量, (kucun - top2) AS 超出数量"
                             " FROM spinfo WHERE cptype = :cptype AND kucun >= top2");
    // Stock equal to the limit is included and shows a distance of 0; kucun 3 against bottom2 5
    // shows 不足数量 2.
    return common
        + QStringLiteral("bottom2 AS 下限预警数量, (bottom2 - kucun) AS 不足数量"
                         " FROM spinfo WHERE cptype = :cptype AND kucun <= bottom2");
}

std::unique_ptr<QSqlQueryModel> StockAlarms::open() const
{
    // Only goods whose cptype equals StockQuery::countedKind() are read.
    return m_dm.OpenDataSet(statement(), {{QStringLiteral("cptype"), StockQuery::countedKind()}});
}

// Must equal the aliases that statement() gives for the same m_limit.
QString StockAlarms::limitField() const
{
    return m_limit == Limit::Upper ? QStringLiteral("上限预警数量") : QStringLiteral("下限预警数量");
}

QString StockAlarms::distanceField() const
{
    return m_limit == Limit::Upper ? QStringLiteral("超出数量") : QStringLiteral("不足数量");
}

QString StockAlarms::windowTitle() const
{
    return m_limit == Limit::Upper ? QStringLiteral("查看：  上限库存预警     ")
                                   : QStringLiteral("查看：  下限库存预警     ");
}

QString StockAlarms::heading() const
{
    return m_limit == Limit::Upper ? QStringLiteral("上限库存预警 ") : QStringLiteral("下限库存预警  ");
}

QString StockAlarms::reportTitle() const
{
    return m_limit == Limit::Upper ? QStringLiteral("上限库存预警 ") : QStringLiteral("下限库存预警   ");
}

QString StockAlarms::reportTemplate() const
{
    return m_limit == Limit::Upper ? QStringLiteral("top_list.rmf") : QStringLiteral("bottom_list.rmf");
}

ReportRequest StockAlarms::report() const
{
    // The title goes both to the report itself and into Memo13; the company name goes into Memo16
    // and the print date into Memo17.
    return ReportRequest(reportTemplate(), reportTitle())
        .company(m_dm, QStringLiteral("Memo16"))
        .set(QStringLiteral("Memo13"), reportTitle())
        .printDate(m_dm, QStringLiteral("Memo17"));
}

QList<GridColumn> StockAlarms::columns() const
{
    // The product name column counts the rows; the amount, price and other read columns are not
    // listed here.
    return {GridColumn(QStringLiteral("编号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("产品名称")).count(),
            GridColumn(QStringLiteral("条形码")),
            GridColumn(QStringLiteral("型号")),
            GridColumn(QStringLiteral("规格")),
            GridColumn(QStringLiteral("描述")),
            GridColumn(QStringLiteral("当前库存数量")),
            GridColumn(limitField()),
            GridColumn(distanceField())};
}
