#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// Thrown by Money's operators when a result does not fit the 64-bit count.
// Values the user typed are bounded (see Money::MaxAmountUnits) so that
// prices, quantities and their products never get there; a sum that might
// (many lines of absurd size) uses the checked functions instead.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow() : std::overflow_error("amount out of range") {}
};

// Fixed-point amount: 64-bit count of ten-thousandths (four decimals, the
// currency precision of the database). All money arithmetic goes through it
// so that totals and "is zero" checks never depend on binary rounding.
//
// Arithmetic never wraps: the operators throw MoneyOverflow, the checked*
// functions return nullopt.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    // What a typed field accepts: an amount or price of at most
    // 99,999,999.9999 and a quantity of at most 1,000,000 (the default
    // upper stock limit). Their product stays below 10^14, that is 10^18
    // units, so a line can never overflow and nine such lines still add up.
    static constexpr std::int64_t MaxAmountUnits = 999'999'999'999;
    static constexpr std::int64_t MaxQuantity = 1'000'000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    // Rounded half away from zero; a value beyond the range is clamped to
    // it and NaN reads 0 (stored REAL values are shown, never trusted).
    static Money fromDouble(double value);
    // Reads display text: "12", "12.5", "-0.25", " 1,234.50 " (commas
    // anywhere are dropped); returns false on anything else. Never use it
    // for what a user typed: parseTyped is the rule there.
    static bool parse(const QString &text, Money *out);
    static Money fromVariant(const QVariant &v);   // null or non-numeric -> 0

    // --- typed numbers -------------------------------------------------------
    // How one field takes a typed number.
    struct TypedRule
    {
        bool sign = false;                          // a leading "+" or "-" is accepted
        int decimals = 4;                           // at most this many after the point; 0: whole numbers
        std::int64_t limitUnits = MaxAmountUnits;   // the largest size, in units

        // Prices and amounts.
        static TypedRule amount(bool sign = false) { return {sign, 4, MaxAmountUnits}; }
        // Quantities and stock limits.
        static TypedRule quantity(int decimals, bool sign = false) { return {sign, decimals, MaxQuantity * Scale}; }
    };
    enum class TypedStatus { Ok, Empty, Malformed, TooManyDecimals, TooLarge };
    struct Typed;   // below: it holds a Money
    // The one parser for what a user typed: surrounding blanks trimmed, then
    // ASCII digits with at most one point ("5", "5.", ".5"), at most
    // rule.decimals decimals, a leading sign only where the rule allows it,
    // and no more than the rule's limit. No commas, exponents, full-width
    // digits or other characters.
    static Typed parseTyped(const QString &text, const TypedRule &rule);
    // With the amount rule.
    static Typed parseTyped(const QString &text);
    // The size refusal for a rule, e.g. "数值太大，不能超过 99,999,999.9999。"
    static QString tooLargeText(const TypedRule &rule);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    QVariant toVariant() const { return toDouble(); }

    // Rounded half away from zero to the given decimals; no thousands separator.
    QString toString(int decimals = 2) const;
    // "#,##0.00"; with yuanSign "￥#,##0.00".
    QString toDisplay(bool yuanSign = false) const;
    Money rounded(int decimals) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    Money abs() const { return m_units < 0 ? -*this : *this; }

    // --- checked arithmetic: nullopt instead of a value that does not fit ----
    static constexpr std::optional<Money> checkedAdd(Money a, Money b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a.m_units, b.m_units, &r))
            return std::nullopt;
        return fromUnits(r);
    }
    static constexpr std::optional<Money> checkedSubtract(Money a, Money b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a.m_units, b.m_units, &r))
            return std::nullopt;
        return fromUnits(r);
    }
    // Price times quantity, rounded to four places. Whole factors multiply
    // exactly as integers; fractional ones in double precision.
    static std::optional<Money> checkedMultiply(Money a, double factor);

    // --- operators: throw MoneyOverflow ------------------------------------------
    constexpr Money operator+(Money o) const { return orThrow(checkedAdd(*this, o)); }
    constexpr Money operator-(Money o) const { return orThrow(checkedSubtract(*this, o)); }
    constexpr Money operator-() const { return orThrow(checkedSubtract(Money(), *this)); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money operator*(double factor) const { return orThrow(checkedMultiply(*this, factor)); }
    constexpr auto operator<=>(const Money &) const = default;

private:
    static constexpr Money orThrow(std::optional<Money> m)
    {
        if (!m)
            throw MoneyOverflow();
        return *m;
    }

    std::int64_t m_units = 0;
};

// What parseTyped made of a text.
struct Money::Typed
{
    TypedStatus status = TypedStatus::Empty;
    Money value;
    TypedRule rule;

    bool ok() const { return status == TypedStatus::Ok; }
    // What a refused field says: the bound or the number of decimals for
    // those refusals, else `fieldText` (the field's own message).
    QString refusal(const QString &fieldText) const;
};
