#include "data/TopRanking.h"

#include <QAbstractItemModel>
#include <QHash>

namespace TopRanking {

namespace {

QString quoted(const QString &field)
{
    return QLatin1Char('[') + field + QLatin1Char(']');
}

int columnOf(const QAbstractItemModel &rows, const QString &field)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (rows.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

}

QString topStatement(const TopQuery &query)
{
    const QString goods =
        query.goodsCondition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(query.goodsCondition);
    // "cut" is the quantity of the tenth goods: the codes in descending order
    // (LIMIT -1 keeps the sort below the goods test, so only the first few
    // codes are looked up), those that are goods, the tenth of them. Every
    // goods at or above it has a rank of 10 or better; with fewer than ten
    // goods there is no cut and all of them are listed.
    return QStringLiteral("WITH per_goods AS MATERIALIZED (%1),"
                          " cut AS (SELECT ordered.quantity FROM"
                          "  (SELECT cpbh, quantity FROM per_goods ORDER BY quantity DESC LIMIT -1) AS ordered"
                          "  WHERE EXISTS (SELECT 1 FROM spinfo WHERE spinfo.bianhao = ordered.cpbh%2)"
                          "  LIMIT 1 OFFSET %3)"
                          " SELECT %4, RANK() OVER (ORDER BY top.quantity DESC) AS %5"
                          " FROM per_goods AS top JOIN spinfo ON spinfo.bianhao = top.cpbh%2"
                          " WHERE top.quantity >= COALESCE((SELECT quantity FROM cut), -1e308)"
                          " ORDER BY %5, spinfo.bianhao")
        .arg(query.perGoods, goods, QString::number(places - 1), query.columns, quoted(rankField()));
}

QList<Bar> bars(const QAbstractItemModel &rows, const QString &labelField, const QString &valueField,
                const QString &codeField)
{
    QList<Bar> result;
    const int labelCol = columnOf(rows, labelField);
    const int valueCol = columnOf(rows, valueField);
    const int codeCol = columnOf(rows, codeField);
    if (labelCol < 0 || valueCol < 0)
        return result;
    QHash<QString, int> uses;
    const int count = rows.rowCount();
    for (int r = 0; r < count; ++r)
        ++uses[rows.index(r, labelCol).data().toString()];
    for (int r = 0; r < count; ++r) {
        Bar bar;
        bar.label = rows.index(r, labelCol).data().toString();
        if ((uses.value(bar.label) > 1 || bar.label.isEmpty()) && codeCol >= 0)
            bar.label += QStringLiteral(" (") + rows.index(r, codeCol).data().toString() + QLatin1Char(')');
        bar.value = rows.index(r, valueCol).data().toDouble();
        result.append(bar);
    }
    return result;
}

}
