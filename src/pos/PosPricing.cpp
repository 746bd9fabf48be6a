/*
 * Implements the till's price arithmetic. Products are formed in __int128 and passed to
 * roundHalfEven exactly once, which returns them in Money units.
 */
#include "pos/PosPricing.h"

#include <limits>

namespace PosPricing {

std::optional<Money> roundHalfEven(__int128 value, int decimals)
{
    // The step is 10^(8−decimals); for example, decimals 2 gives 1,000,000 of the 1/10^8 units.
    __int128 step = 1;
    for (int i = decimals; i < 8; ++i)
        step *= 10;
    const bool negative = value < 0;
    const __int128 magnitude = negative ? -value : value;
    __int128 q = magnitude / step;
    const __int128 r = magnitude % step;
    // Worked example: 0.125 is 12,500,000 units, so with decimals 2, q=12 and r=500,000. Since 2r
    // equals the step and q is even, q stays 12, which is 0.12.
    if (2 * r > step || (2 * r == step && (q % 2) != 0))
        ++q;
    // Back to ten-thousandths.
    for (int i = decimals; i < 4; ++i)
        q *= 10;
    if (q > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Money::fromUnits(negative ? -std::int64_t(q) : std::int64_t(q));
}

std::optional<Money> discountedPrice(Money price, Money discount, int decimals)
{
    // Price units times (Scale − discount units) form a product counted in 1/10^8 of a yuan.
    return roundHalfEven(__int128(price.units()) * (Money::Scale - discount.units()), decimals);
}

std::optional<Money> lineAmount(qint64 quantity, Money price, Money discount)
{
    return roundHalfEven(__int128(quantity) * price.units() * (Money::Scale - discount.units()), 4);
}

Money wholeHalfEven(Money amount)
{
    return *roundHalfEven(__int128(amount.units()) * Money::Scale, 0);
}

QString percentPaidText(Money discount)
{
    // For example, a discount of 0.2 is 2000 units, and (10000−2000)×100 gives 80.
    return plainText(Money::fromUnits((Money::Scale - discount.units()) * 100));
}

QString plainText(Money amount)
{
    QString s = amount.toString(4);
    // Zeros are stripped only when there is a point: "8.0000" becomes "8", while "100" stays.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

}
