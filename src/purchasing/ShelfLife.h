#pragma once

#include "data/GridColumn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlQueryModel;
class TDM_frm;

// "保质期管理": the purchase lines whose expiry date falls in a period (both
// days included), and for one of them every later purchase (positive) and
// return to the supplier (negative) of the same goods, so that the sum tells
// how much has come in net since that delivery. Reads only.
class ShelfLife
{
public:
    explicit ShelfLife(const TDM_frm &dm);

    // The period shown at opening: today to a week from today.
    static QDate defaultFrom(const QDate &today) { return today; }
    static QDate defaultTo(const QDate &today) { return today.addDays(7); }

    // Throws DbError.
    std::unique_ptr<QSqlQueryModel> expiring(const QDate &from, const QDate &to) const;
    // The movements of `goodsCode` dated on or after `purchaseDate` (the
    // line's own date as stored). Throws DbError.
    std::unique_ptr<QSqlQueryModel> laterMovements(const QString &goodsCode, const QVariant &purchaseDate) const;
    // After a database error: "发生错误: …" is shown and null returned.
    std::unique_ptr<QSqlQueryModel> expiringOrReport(const QDate &from, const QDate &to) const;
    std::unique_ptr<QSqlQueryModel> laterMovementsOrReport(const QString &goodsCode,
                                                           const QVariant &purchaseDate) const;

    static QList<GridColumn> expiringColumns();
    static QList<GridColumn> laterColumns();

private:
    const TDM_frm &m_dm;
};
