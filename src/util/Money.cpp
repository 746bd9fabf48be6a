#include "util/Money.h"

#include <QLocale>
#include <cmath>

Money Money::fromDouble(double value)
{
    return fromUnits(std::llround(value * Scale));
}

bool Money::parse(const QString &text, Money *out)
{
    QString t = text.trimmed();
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
    for (QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    if (whole.size() > 14)
        return false;
    std::int64_t units = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // Digits past the fourth decimal round half up.
    int roundUp = 0;
    if (frac.size() > 4) {
        roundUp = frac.at(4).digitValue() >= 5 ? 1 : 0;
        frac.truncate(4);
    }
    while (frac.size() < 4)
        frac.append(QLatin1Char('0'));
    units += frac.toLongLong() + roundUp;
    if (out)
        *out = fromUnits(negative ? -units : units);
    return true;
}

Money Money::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        Money m;
        return parse(v.toString(), &m) ? m : Money();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? fromDouble(d) : Money();
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const std::int64_t a = m_units < 0 ? -m_units : m_units;
    std::int64_t r = (a + step / 2) / step * step;
    return fromUnits(m_units < 0 ? -r : r);
}

QString Money::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const Money r = rounded(decimals);
    const std::int64_t a = r.m_units < 0 ? -r.m_units : r.m_units;
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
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
    QString digits = negative ? plain.mid(1) : plain;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(dot);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    QString s = whole + digits.mid(dot);
    if (yuanSign)
        s.prepend(QStringLiteral("￥"));
    if (negative)
        s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::operator*(double factor) const
{
    return fromUnits(std::llround(double(m_units) * factor));
}
