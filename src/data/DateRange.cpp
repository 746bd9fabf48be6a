/*
 * Turns a DateRange into its caption, its bound parameters and its where-clause fragment. For all
 * data, params and andCondition both return empty, so a query built from them has no date filter
 * and nothing left to bind.
 */
#include "data/DateRange.h"

QString DateRange::rangeText(const QLocale &locale) const
{
    if (all)
        return QStringLiteral("(全部数据)");
    return QStringLiteral("(从") + locale.toString(from, QLocale::ShortFormat) + QStringLiteral("到")
        + locale.toString(to, QLocale::ShortFormat) + QStringLiteral(")");
}

QString DateRange::beginText(const QDate &from)
{
    return from.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateRange::endText(const QDate &to)
{
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

QVariantMap DateRange::params() const
{
    if (all)
        return {};
    // These keys match the placeholders that andCondition writes, so the two must be used together
    // on one query.
    return {{QStringLiteral("begindate"), beginText(from)}, {QStringLiteral("enddate"), endText(to)}};
}

QString DateRange::andCondition(const QString &column) const
{
    if (all)
        return QString();
    return QStringLiteral(" and ") + column + QStringLiteral(" between :begindate and :enddate");
}
