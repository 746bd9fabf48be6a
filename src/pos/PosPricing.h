#pragma once

#include "util/Money.h"

#include <QString>
#include <cstdint>
#include <optional>

// The arithmetic of a till line, exact on Money's ten-thousandths: a
// product is formed whole and rounded once, half to even, so that 0.125
// shows as 0.12 and 0.375 as 0.38 and no intermediate step rounds twice.
namespace PosPricing {

// Rounds `value` (counted in 1/10^8 of a yuan) half to even to `decimals`
// places (0 to 4). nullopt when the result does not fit Money.
std::optional<Money> roundHalfEven(__int128 value, int decimals);

// price × (1 − discount), rounded half to even to `decimals` places.
std::optional<Money> discountedPrice(Money price, Money discount, int decimals);
// quantity × price × (1 − discount): computed from the list price, never
// from the rounded discounted price; rounded once to four places.
std::optional<Money> lineAmount(qint64 quantity, Money price, Money discount);
// An amount rounded half to even to a whole number (the till's round-off).
Money wholeHalfEven(Money amount);
// The discount fraction for "v折" typed as a whole percentage paid.
inline Money discountForPercentPaid(int percentPaid)
{
    return Money::fromUnits(Money::Scale - std::int64_t(percentPaid) * Money::Scale / 100);
}
// The percentage paid of a discount fraction, in its shortest form: 0.2 → "80".
QString percentPaidText(Money discount);
// An amount in its shortest decimal form: "7.5", "8", "-2.5".
QString plainText(Money amount);

}
