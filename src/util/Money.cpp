/*
 * Fixed-point money, kept as a signed 64-bit count of units at four decimal places. Values are
 * converted from doubles, typed input, stored text and variants, and formatted back with rounding
 * and thousands separators. parseTyped checks input against a TypedRule and records why it
 * refuses, and refusal() turns that status into a message. parse() is the more lenient reader,
 * accepting commas and rounding extra decimals. Doubles are clamped or refused at the int64 ends,
 * so llround is never given an out-of-range value.
 */
#include "util/Money.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Whole part with thousands separators: "1234567.5" -> "1,234,567.5".
QString grouped(const QString &plain)
{
    // For "-1234567.5", the sign is set aside and the whole part "1234567" gets commas at
    // positions 4 and then 1, giving "-1,234,567.5".
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = digits.size();
    QString whole = digits.left(dot);
    // Each insert lies to the left of the next position, so working from the right keeps the later
    // positions valid as the string grows.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(dot);
}

// The largest double below 2^63, and -2^63: beyond them llround is undefined.
constexpr double kUnitsCeiling = 9223372036854774784.0;
constexpr double kUnitsFloor = -9223372036854775808.0;

// Longer typed texts are refused before their digits are looked at.
constexpr qsizetype kMaxTypedLength = 40;

}

Money Money::fromDouble(double value)
{
    const double units = value * Scale;
    // NaN gives the default Money. Infinities are caught by the comparisons below and clamp to the
    // int64 ends.
    if (std::isnan(units))
        return Money();
    if (units >= kUnitsCeiling)
        return fromUnits(std::numeric_limits<std::int64_t>::max());
    if (units <= kUnitsFloor)
        return fromUnits(std::numeric_limits<std::int64_t>::min());
    // llround rounds halves away from zero.
    return fromUnits(std::llround(units));
}

Money::Typed Money::parseTyped(const QString &text, const TypedRule &rule)
{
    Typed result;
    result.rule = rule;
    const QString t = text.trimmed();
    // Blank text returns before the status is set to Malformed, so it keeps the status a Typed
    // starts with.
    if (t.isEmpty())
        return result;
    result.status = TypedStatus::Malformed;
    qsizetype at = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')) {
        // A sign where the rule allows none is malformed.
        if (!rule.sign)
            return result;
        negative = t.at(0) == QLatin1Char('-');
        at = 1;
    }
    QString whole, fraction;
    bool point = false;
    for (; at < t.size(); ++at) {
        const char16_t c = t.at(at).unicode();
        // Only one point is accepted, and none at all when the rule allows no decimals, so "1.5"
        // is malformed under a whole-number rule.
        if (c == u'.' && !point && rule.decimals > 0)
            point = true;
        else if (c >= u'0' && c <= u'9')
            (point ? fraction : whole).append(QChar(c));
        else
            return result;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return result;   // ".", "+", "-", "+."
    // Extra decimals are refused, not rounded: with two decimals allowed, "1.234" gives
    // TooManyDecimals.
    if (fraction.size() > rule.decimals) {
        result.status = TypedStatus::TooManyDecimals;
        return result;
    }
    // Leading zeros are dropped before counting, so "0007" counts as one digit; kMaxTypedLength
    // still caps the raw text.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Fourteen whole digits times the scale still fit; more are too large anyway.
    if (t.size() > kMaxTypedLength || whole.size() > 14) {
        result.status = TypedStatus::TooLarge;
        return result;
    }
    // The fraction is padded to four digits: "12.5" gives whole 12 and fraction 5000, that is 12 *
    // Scale + 5000 units.
    while (fraction.size() < 4)
        fraction.append(QLatin1Char('0'));
    const std::int64_t units = (whole.isEmpty() ? 0 : whole.toLongLong()) * Scale + fraction.toLongLong();
    // The limit is checked on the magnitude, before the sign is applied, so it bounds negative
    // entries too.
    if (units > rule.limitUnits) {
        result.status = TypedStatus::TooLarge;
        return result;
    }
    result.status = TypedStatus::Ok;
    result.value = fromUnits(negative ? -units : units);
    return result;
}

Money::Typed Money::parseTyped(const QString &text)
{
    return parseTyped(text, TypedRule::amount());
}

QString Money::tooLargeText(const TypedRule &rule)
{
    QString limit = fromUnits(rule.limitUnits).toString(4);
    // Trailing zeros and a bare point are trimmed: "1000.5000" shows as "1,000.5" and "1000.0000"
    // as "1,000".
    while (limit.endsWith(QLatin1Char('0')))
        limit.chop(1);
    if (limit.endsWith(QLatin1Char('.')))
        limit.chop(1);
    return QStringLiteral("数值太大，不能超过 %1。").arg(grouped(limit));
}

QString Money::Typed::refusal(const QString &fieldText) const
{
    switch (status) {
    case TypedStatus::TooLarge:
        return tooLargeText(rule);
    case TypedStatus::TooManyDecimals:
        return QStringLiteral("小数不能超过 %1 位。").arg(rule.decimals);
    case TypedStatus::Ok:
    case TypedStatus::Empty:
    case TypedStatus::Malformed:
        break;
    }
    // Other states return the caller's own text for that field.
    return fieldText;
}

std::optional<Money> Money::checkedMultiply(Money a, double factor)
{
    if (!std::isfinite(factor))
        return std::nullopt;
    // Pieces: exact in integers, whatever the size.
    if (factor == std::trunc(factor) && std::fabs(factor) < 9.0e15) {
        // A whole factor below 9.0e15 converts to int64 exactly, so the product is exact and the
        // builtin catches any overflow.
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a.m_units, static_cast<std::int64_t>(factor), &r))
            return std::nullopt;
        return fromUnits(r);
    }
    const double r = double(a.m_units) * factor;
    // Products at or beyond the int64 ends are refused here, rather than clamped as fromDouble
    // does.
    if (!(r < kUnitsCeiling && r > kUnitsFloor))
        return std::nullopt;
    return fromUnits(std::llround(r));
}

bool Money::parse(const QString &text, Money *out)
{
    QString t = text.trimmed();
    // Commas are dropped first, so grouped text from toDisplay reads back; a ￥ sign is refused as
    // a non-digit.
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    // QChar::isDigit also accepts non-ASCII digits; the second test keeps only '0' to '9'.
    for (QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    if (whole.size() > 14)
        return false;
    std::int64_t units = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // Digits past the fourth decimal round half up.
    int roundUp = 0;
    if (frac.size() > 4) {
        // Only the fifth decimal decides: "0.12345" gives 1234 plus 1, while "0.123449" gives
        // 1234.
        roundUp = frac.at(4).digitValue() >= 5 ? 1 : 0;
        frac.truncate(4);
    }
    while (frac.size() < 4)
        frac.append(QLatin1Char('0'));
    units += frac.toLongLong() + roundUp;
    // A fifth decimal may round up into a fifteenth whole digit: refused like
    // the digits themselves, so that what is read can be read again.
    if (units >= 100'000'000'000'000 * Scale)
        return false;
    if (out)
        *out = fromUnits(negative ? -units : units);
    return true;
}

Money Money::fromVariant(const QVariant &v)
{
    // Null and invalid variants give the default Money.
    if (!v.isValid() || v.isNull())
        return {};
    // Strings go through parse(), so commas are accepted, and unreadable text gives the default
    // Money.
    if (v.typeId() == QMetaType::QString) {
        Money m;
        return parse(v.toString(), &m) ? m : Money();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Other types convert through a double and fromDouble's clamping.
    return ok ? fromDouble(d) : Money();
}

namespace {

// The size of a count, exact even for the most negative one.
std::uint64_t magnitude(std::int64_t units)
{
    // Negating in unsigned arithmetic gives 2^63 for the int64 minimum, which has no positive
    // int64 counterpart.
    return units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
}

}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::uint64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // Halves round away from zero: at two decimals the step is 100, so 12350 units become 12400,
    // and -12350 become -12400.
    const std::uint64_t r = (magnitude(m_units) + step / 2) / step * step;
    // Rounding the very ends of the range outwards would leave it: they stay.
    if (r > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return *this;
    return fromUnits(m_units < 0 ? -std::int64_t(r) : std::int64_t(r));
}

QString Money::toString(int decimals) const
{
    // Decimals are clamped to the range 0 to 4 before rounding.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const Money r = rounded(decimals);
    const std::uint64_t a = magnitude(r.m_units);
    QString s = QString::number(a / std::uint64_t(Scale));
    if (decimals > 0) {
        // The fraction is padded to four digits and cut to the requested count; rounding has
        // already made the dropped digits zero.
        QString frac = QStringLiteral("%1").arg(a % std::uint64_t(Scale), 4, 10, QLatin1Char('0'));
        s += QLatin1Char('.') + frac.left(decimals);
    }
    if (r.m_units < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Money::toDisplay(bool yuanSign) const
{
    const QString plain = toString(2);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    // Grouping is done on the magnitude, so the minus can go before the yuan sign: -1234.5 gives
    // "-￥1,234.50".
    QString s = grouped(negative ? plain.mid(1) : plain);
    if (yuanSign)
        s.prepend(QStringLiteral("￥"));
    if (negative)
        s.prepend(QLatin1Char('-'));
    return s;
}
