#pragma once

#include "util/Money.h"

#include <QString>
#include <optional>

class TDM_frm;

// The moving average cost of a goods worked out again from the movements
// on file, for when one of them is taken back: the average a deleted line
// helped to build must not outlive it.
//
// The replay starts from no average and the stock the goods had before its
// first movement (what is on file now less every movement's effect, which
// is 0 while stock and movements agree), then walks every movement that
// changes stock in date order; on one date purchase-side lines come before
// sales lines, and each table's lines in row order:
//   - a purchase (InOut "进货", quantity may be negative) moves the average
//     by TDM_frm::MovingAverage, the rule of the stock-in document, and the
//     stock by its quantity; where that rule has no answer (stock and
//     quantity add up to zero, which a live save refuses) the average stays;
//   - a return to the supplier (InOut "退货") lowers the stock by its
//     quantity and leaves the average;
//   - a sales line (XF) lowers the stock by its quantity (customer returns,
//     negative, raise it) and leaves the average.
// A sales or return screen that takes back a line calls recompute() too.
namespace AverageCost {

// The average the goods' movements give, or nullopt when no purchase is
// left (the average of a goods never bought is empty). Throws DbError.
std::optional<Money> replay(const TDM_frm &dm, const QString &goodsCode);

// Stores replay() as the goods' AvgPrice, inside the caller's transaction.
// Throws DbError.
void recompute(const TDM_frm &dm, const QString &goodsCode);

}
