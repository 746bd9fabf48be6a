/*
 * Wraps a per-goods list statement in a rank query that keeps the top places, and turns the ranked
 * rows into chart bars. Field names are put in square brackets before they go into the SQL, and
 * columns of the model are found by their header text.
 */
#include "purchasing/PurchaseRanking.h"

#include <QAbstractItemModel>
#include <QHash>

namespace PurchaseRanking {

namespace {

QString quoted(const QString &field)
{
    return QLatin1Char('[') + field + QLatin1Char(']');
}

// The first column whose header equals field, ignoring case; -1 when there is none.
int columnOf(const QAbstractItemModel &rows, const QString &field)
{
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (rows.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

}

// RANK gives equal quantities the same place and skips the places after them: 9, 7, 7, 5 become
// ranks 1, 2, 2, 4.
QString topStatement(const QString &listStatement, const QString &quantityField, const QString &tieField)
{
    return QStringLiteral("SELECT * FROM (SELECT ranked_rows.*, RANK() OVER (ORDER BY ranked_rows.%1 DESC) AS %2"
                          " FROM (%3) AS ranked_rows) WHERE %2 <= %4 ORDER BY %2, %5")
        .arg(quoted(quantityField), quoted(rankField()), listStatement, QString::number(places), quoted(tieField));
}

QList<Bar> bars(const QAbstractItemModel &rows, const QString &labelField, const QString &valueField,
                const QString &codeField)
{
    QList<Bar> result;
    const int labelCol = columnOf(rows, labelField);
    const int valueCol = columnOf(rows, valueField);
    const int codeCol = columnOf(rows, codeField);
    // Without a label or value column there are no bars; the code column is optional.
    if (labelCol < 0 || valueCol < 0)
        return result;
    QHash<QString, int> uses;
    const int count = rows.rowCount();
    for (int r = 0; r < count; ++r)
        ++uses[rows.index(r, labelCol).data().toString()];
    for (int r = 0; r < count; ++r) {
        Bar bar;
        bar.label = rows.index(r, labelCol).data().toString();
        // Two rows named Bolt with codes A1 and A2 become "Bolt (A1)" and "Bolt (A2)".
        if ((uses.value(bar.label) > 1 || bar.label.isEmpty()) && codeCol >= 0)
            bar.label += QStringLiteral(" (") + rows.index(r, codeCol).data().toString() + QLatin1Char(')');
        bar.value = rows.index(r, valueCol).data().toDouble();
        result.append(bar);
    }
    return result;
}

}
