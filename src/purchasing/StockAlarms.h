#pragma once

#include "data/GridColumn.h"
#include "data/ListReport.h"

#include <QList>
#include <QString>
#include <memory>

class QSqlQueryModel;
class TDM_frm;

// The goods whose stock has reached an alarm limit: at or above the upper
// limit `top2`, or at or below the lower limit `bottom2` (both bounds count).
// Only goods whose stock is counted.
class StockAlarms
{
public:
    enum class Limit { Upper, Lower };

    StockAlarms(const TDM_frm &dm, Limit limit);

    Limit limit() const { return m_limit; }
    QString statement() const;
    // Throws DbError.
    std::unique_ptr<QSqlQueryModel> open() const;
    // After a database error: "发生错误: …" is shown and null returned.
    std::unique_ptr<QSqlQueryModel> openOrReport() const;

    // The field of the limit (上限预警数量 / 下限预警数量) and of the distance
    // to it (超出数量 / 不足数量).
    QString limitField() const;
    QString distanceField() const;

    QList<GridColumn> columns() const;

    QString windowTitle() const;
    QString heading() const;
    QString reportTitle() const;
    QString reportTemplate() const;
    // "打印": the report title also goes into Memo13.
    ReportRequest report() const;

private:
    const TDM_frm &m_dm;
    Limit m_limit;
};
