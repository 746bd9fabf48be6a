#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QString>
#include <QVariant>

// Dates are stored as ISO text so that comparison and ordering work on the
// text; these are the only ways values of date columns are bound.
inline QVariant sqlDate(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
}

inline QVariant sqlDateTime(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                        : QVariant(QMetaType(QMetaType::QString));
}

// The end of a date range bound as text: the whole "to" day is included by
// comparing with `riqi < sqlDayAfter(to)`.
inline QVariant sqlDayAfter(const QDate &d)
{
    return sqlDate(d.addDays(1));
}

inline QDate dateFromSql(const QVariant &v)
{
    const QString s = v.toString();
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Escapes a user's text for `LIKE ... ESCAPE '\'` so it matches literally.
inline QString likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

// Categories bound as one JSON array, for "pbianhao in (select value from
// json_each(:categories))": any number of keys, one placeholder.
inline QString categoryKeysJson(const QSet<QString> &keys)
{
    QJsonArray array;
    for (const QString &k : keys)
        array.append(k);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
