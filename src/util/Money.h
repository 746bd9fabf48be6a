#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <compare>

// Fixed-point amount: 64-bit count of ten-thousandths (four decimals, the
// currency precision of the database). All money arithmetic goes through it
// so that totals and "is zero" checks never depend on binary rounding.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static Money fromDouble(double value);
    // Parses "12", "12.5", "-0.25", " 1,234.50 "; returns false on anything else.
    static bool parse(const QString &text, Money *out);
    static Money fromVariant(const QVariant &v);   // null or non-numeric -> 0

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
    Money abs() const { return fromUnits(m_units < 0 ? -m_units : m_units); }

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Price times quantity (quantities may be fractional), rounded to four places.
    Money operator*(double factor) const;
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};
