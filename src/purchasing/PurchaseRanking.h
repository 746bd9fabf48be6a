#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;

// The "前10名" of the summary screens: the rows of a list with one row per
// goods, ranked by a quantity, best first. Goods with the same quantity share
// a rank and every goods ranked 10th or better is kept, so a tie at the tenth
// place gives more than ten rows. The chart is drawn from the same rows.
namespace PurchaseRanking {

constexpr int places = 10;

// The column that holds the rank in a ranking statement.
inline QString rankField() { return QStringLiteral("名次"); }

// Wraps `listStatement` (one row per goods, without ORDER BY, its quantity
// in the column `quantityField`): the rows ranked 1 to `places`, best first,
// equal quantities in the order of `tieField`.
QString topStatement(const QString &listStatement, const QString &quantityField, const QString &tieField);

struct Bar
{
    QString label;
    double value = 0;
};

// One bar per row, in row order: the label from `labelField` (a name that
// repeats gets its code from `codeField`, so every bar has its own label),
// the value from `valueField`.
QList<Bar> bars(const QAbstractItemModel &rows, const QString &labelField, const QString &valueField,
                const QString &codeField);

}
