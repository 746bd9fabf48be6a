#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariantMap>

// The period of a date-range list: either all data, or the days from `from`
// to `to`, both included. Dates are ISO text in the database, so a period
// is bound as text: `begindate` is the first day, `enddate` the last day's
// final second, which takes in both "2008-03-15" and "2008-03-15 18:30:00".
struct DateRange
{
    QDate from;
    QDate to;
    bool all = true;

    static DateRange allData(const QDate &today) { return {today, today, true}; }
    static DateRange between(const QDate &from, const QDate &to) { return {from, to, false}; }

    // "(全部数据)", or "(从" + from + "到" + to + ")" in the short date format.
    QString rangeText(const QLocale &locale = QLocale()) const;

    // {"begindate", "enddate"} for "… between :begindate and :enddate";
    // empty when all data is asked for.
    QVariantMap params() const;
    static QString beginText(const QDate &from);
    static QString endText(const QDate &to);

    // " and <column> between :begindate and :enddate", or empty for all data:
    // appended to a where clause that is already there.
    QString andCondition(const QString &column) const;
};
