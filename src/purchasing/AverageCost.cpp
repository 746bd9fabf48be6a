/*
 * Computes a goods' moving average cost again by reading all of its purchase, supplier-return and
 * sales lines in one ordered query. It first derives the stock held before the first line, then
 * replays each line through TDM_frm::MovingAverage and writes the result to spinfo.AvgPrice.
 */
#include "purchasing/AverageCost.h"

#include "data/TDM_frm.h"

#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace {

// The order must match the kind numbers the query yields: 0 for purchase, 1 for return, 2 for
// sale.
enum class Move { Purchase, SupplierReturn, Sale };

struct Movement
{
    Move kind;
    double quantity;
    Money price;

    double stockEffect() const
    {
        switch (kind) {
        case Move::Purchase:
            return quantity;
        case Move::SupplierReturn:
            // A return lowers stock whatever the sign stored with it: 3 and -3 both give -3.
            return -std::fabs(quantity);
        case Move::Sale:
            return -quantity;
        }
        return 0;
    }
};

}

namespace AverageCost {

std::optional<Money> replay(const TDM_frm &dm, const QString &goodsCode)
{
    // Column side is 0 for InOut and 1 for XF, so on one day purchases come before sales; the ID
    // keeps row order within each table.
    QSqlQuery q =
        dm.OpenQuery(QStringLiteral("SELECT kind, quantity, price FROM ("
                                    " SELECT riqi AS day, 0 AS side, ID AS line,"
                                    "  CASE WHEN leibei = :purchase THEN 0 ELSE 1 END AS kind,"
                                    "  COALESCE(shuliang, 0) AS quantity, COALESCE(jtjg, 0) AS price"
                                    " FROM InOut WHERE cpbh = :inoutcode AND leibei IN (:purchasekind, :returnkind)"
                                    " UNION ALL"
                                    " SELECT riqi, 1, ID, 2, COALESCE(xiaoshoushuliang, 0), 0"
                                    " FROM XF WHERE chanpinbianhao = :xfcode"
                                    ") AS moves ORDER BY day, side, line"),
                     {{QStringLiteral("purchase"), QStringLiteral("进货")},
                      {QStringLiteral("purchasekind"), QStringLiteral("进货")},
                      {QStringLiteral("returnkind"), QStringLiteral("退货")},
                      {QStringLiteral("inoutcode"), goodsCode},
                      {QStringLiteral("xfcode"), goodsCode}});
    std::vector<Movement> moves;
    double moved = 0;
    bool bought = false;
    while (q.next()) {
        const Move kind = Move(q.value(0).toInt());
        moves.push_back({kind, q.value(1).toDouble(), Money::fromVariant(q.value(2))});
        moved += moves.back().stockEffect();
        bought = bought || kind == Move::Purchase;
    }
    q.finish();
    if (!bought)
        return std::nullopt;

    const double now = dm.scalar(QStringLiteral("SELECT COALESCE(kucun, 0) FROM spinfo WHERE bianhao = :bianhao"),
                                 {{QStringLiteral("bianhao"), goodsCode}})
                           .toDouble();
    // For example, 10 on file now, a purchase of 8 and a sale of 3 give moved 5, so the replay
    // starts from a stock of 5.
    double stock = now - moved;
    Money average;
    for (const Movement &m : moves) {
        if (m.kind == Move::Purchase) {
            // The first purchase always runs. After that, a purchase is skipped when the absolute
            // stock plus its quantity is near zero, for example stock 4 with quantity -4.
            const bool noAnswer = !average.isZero() && std::fabs(std::fabs(stock) + m.quantity) < 1e-9;
            if (!noAnswer)
                average = TDM_frm::MovingAverage(goodsCode, average, stock, m.quantity, m.price);
        }
        // Stock moves only after the average, so MovingAverage sees the stock held before this
        // line.
        stock += m.stockEffect();
    }
    return average;
}

void recompute(const TDM_frm &dm, const QString &goodsCode)
{
    const std::optional<Money> average = replay(dm, goodsCode);
    // When no purchase is left, AvgPrice is set to a NULL double rather than 0.
    dm.ExecuteSQL(
        QStringLiteral("UPDATE spinfo SET AvgPrice = :average WHERE bianhao = :bianhao"),
        {{QStringLiteral("average"), average ? QVariant(average->toDouble()) : QVariant(QMetaType(QMetaType::Double))},
         {QStringLiteral("bianhao"), goodsCode}});
}

}
