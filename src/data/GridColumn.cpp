/*
 * Formats the cell values of list columns as text. GridFormat recognises numeric variants and
 * parses patterns such as "¥#,##0.00元" into a prefix, grouping, decimal count and suffix. It
 * renders numbers through Money at up to four decimals and turns the same patterns into
 * spreadsheet formats. GridColumn applies a column's own formatter or its pattern, shows negatives
 * as absolute values when negativeAlert is set, and picks the cell alignment.
 */
#include "data/GridColumn.h"

#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace GridFormat {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // A null variant of a numeric type does not count as a number.
        return !value.isNull();
    default:
        return false;
    }
}

namespace {

struct Pattern
{
    QString prefix;
    QString suffix;
    bool thousands = false;
    int decimals = 0;
    bool valid = false;
};

// The number body is the first unbroken run of '#', '0', ',' and '.'. Text before it is the prefix
// and text after it is the suffix, and only the zeros after the dot count as decimals. For
// example, "¥#,##0.00元" gives prefix "¥", suffix "元", grouping, and 2 decimals, while "0.0#" gives
// 1 decimal. A pattern with none of those characters is invalid.
Pattern parsePattern(const QString &p)
{
    Pattern out;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0)
        return out;
    out.valid = true;
    out.prefix = p.left(first);
    out.suffix = p.mid(last + 1);
    const QString body = p.mid(first, last - first + 1);
    out.thousands = body.contains(QLatin1Char(','));
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        out.decimals = int(body.mid(dot + 1).count(QLatin1Char('0')));
    return out;
}

// Inserts a comma wherever the count of digits still to come is a multiple of three: "1234567"
// becomes "1,234,567", with commas before the 2 and the 5.
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

// Rounds to four decimals through Money and trims trailing zeros, so 0.1 + 0.2 becomes "0.3000"
// and then "0.3". A result of "0" is kept only for magnitudes under 0.00005. Other values that
// yield "0", and magnitudes of 1e14 or more, are written with 15 significant digits.
QString shortest(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Four decimals is the precision the database keeps; avoids 0.30000000000000004.
    if (std::fabs(value) < 1e14) {
        QString s = Money::fromDouble(value).toString(4);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        if (s != QLatin1String("0") || std::fabs(value) < 0.00005)
            return s;
    }
    return QString::number(value, 'g', 15);
}

}

QString number(double value, const QString &pattern)
{
    // Infinities and NaN skip the pattern entirely.
    if (!std::isfinite(value))
        return QString::number(value);
    const Pattern p = parsePattern(pattern);
    if (!p.valid)
        return shortest(value);
    QString digits;
    bool negative = value < 0;
    // Rounding is capped at four decimals, and any further decimals the pattern asks for are
    // padded with zeros. The sign comes from the rounded amount, not the raw value.
    if (std::fabs(value) < 1e14) {
        const Money m = Money::fromDouble(value).rounded(std::min(p.decimals, 4));
        negative = m.isNegative();
        digits = m.abs().toString(std::min(p.decimals, 4));
    } else {
        digits = QString::number(std::fabs(value), 'f', p.decimals);
    }
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    const QString frac = digits.contains(QLatin1Char('.')) ? digits.section(QLatin1Char('.'), 1) : QString();
    if (p.thousands)
        whole = groupThousands(whole);
    // The minus goes before the prefix: -1234.5 with "¥#,##0.00" gives "-¥1,234.50".
    QString out = negative ? QStringLiteral("-") : QString();
    out += p.prefix + whole;
    if (p.decimals > 0)
        out += QLatin1Char('.') + frac.leftJustified(p.decimals, QLatin1Char('0'));
    out += p.suffix;
    return out;
}

// Dates are written as ISO text. A string is reformatted through the pattern only when a pattern
// is given and the string parses as an amount; otherwise it is shown as is.
QString value(const QVariant &v, const QString &pattern)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (isNumber(v))
        return number(v.toDouble(), pattern);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString s = v.toString();
    if (!pattern.isEmpty()) {
        Money m;
        if (Money::parse(s, &m))
            return number(m.toDouble(), pattern);
    }
    return s;
}

// Rebuilds the pattern in a normalised form with the prefix and suffix quoted and any quotes in
// them dropped. For example, "¥#,##0.00元" becomes "¥" #,##0.00 "元", each part quoted and joined
// with no spaces. An invalid pattern gives an empty string, meaning no number format.
QString spreadsheetFormat(const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    if (!p.valid)
        return QString();
    QString body = p.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (p.decimals > 0)
        body += QLatin1Char('.') + QString(p.decimals, QLatin1Char('0'));
    auto quoted = [](const QString &s) {
        return s.isEmpty() ? s : QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QString()) + QLatin1Char('"');
    };
    return quoted(p.prefix) + body + quoted(p.suffix);
}

}

QString GridColumn::text(const QVariant &value) const
{
    if (formatter)
        return formatter(value);
    return GridFormat::value(value, format);
}

// Numeric variants are compared directly; a string counts as negative only when it parses as a
// negative amount.
bool GridColumn::isNegative(const QVariant &value) const
{
    if (GridFormat::isNumber(value))
        return value.toDouble() < 0;
    if (value.typeId() == QMetaType::QString) {
        Money m;
        return Money::parse(value.toString(), &m) && m.isNegative();
    }
    return false;
}

QString GridColumn::displayText(const QVariant &value) const
{
    if (negativeAlert && isNegative(value)) {
        if (GridFormat::isNumber(value))
            return text(QVariant(std::fabs(value.toDouble())));
        Money m;
        // The parse result is not checked again, because isNegative has just parsed the same
        // string successfully.
        Money::parse(value.toString(), &m);
        return text(QVariant(m.abs().toDouble()));
    }
    return text(value);
}

// An explicit alignment keeps its horizontal part and is centred vertically. Otherwise, a column
// with a pattern or a numeric sample is right-aligned.
Qt::Alignment GridColumn::effectiveAlignment(const QVariant &sample) const
{
    if (alignment)
        return alignment | Qt::AlignVCenter;
    if (!format.isEmpty() || GridFormat::isNumber(sample))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}
