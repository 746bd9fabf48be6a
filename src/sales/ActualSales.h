#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "data/ListRows.h"
#include "util/Money.h"

#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// "实际销售": per customer the quantity sold, the quantity returned
// (negative) and their sum, over a period or all data; its "前10名"; and
// "当前资金状况", the shop's money position over a period.
class ActualSales
{
public:
    explicit ActualSales(const TDM_frm &dm);

    // One row per customer in code order. Throws DbError.
    QString statement(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> list(const DateRange &range) const;
    QVariantMap footerValues(const DateRange &range) const;
    std::optional<ListRows> openList(const DateRange &range) const;
    // The customers ranked 1 to 10 by actual quantity, best first, ties at
    // the tenth place included. Throws DbError.
    std::unique_ptr<QSqlQueryModel> top(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> openTop(const DateRange &range) const;

    static QList<GridColumn> columns();
    static QString chartTitle() { return QStringLiteral("客户实际消费前10名示意图"); }
    // "  打印  "; Memo14 the period or "(全部数据)".
    ReportRequest report(const DateRange &range) const;

    struct MoneyPosition
    {
        Money receivable;   // 应收金额: goods value of the period, returns netted
        Money received;     // 实收金额: customer payments of the period
        Money debt;         // 客户欠款: every account, now
        Money balance;      // 客户结余
        Money returned;     // 退货金额: goods value returned in the period
    };
    // Throws DbError.
    MoneyPosition moneyPosition(const QDate &from, const QDate &to) const;
    std::optional<MoneyPosition> openMoneyPosition(const QDate &from, const QDate &to) const;

private:
    const TDM_frm &m_dm;
};
