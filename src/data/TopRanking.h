#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;

// The "前10名" of the summary screens: goods ranked by a quantity, best
// first. Goods with the same quantity share a rank (RANK()) and every goods
// ranked 10th or better is kept, so a tie at the tenth place gives more than
// ten rows. The chart is drawn from the same rows.
namespace TopRanking {

constexpr int places = 10;

// The column that holds the rank in a ranking statement.
inline QString rankField()
{
    return QStringLiteral("名次");
}

struct TopQuery
{
    // One row per goods code, with the columns `cpbh` and `quantity` (and
    // any others the result lists); codes that are not goods may appear and
    // take no rank.
    QString perGoods;
    // The goods that may be ranked, as a condition on `spinfo`; empty: all.
    QString goodsCondition;
    // The result's columns, over `top` (the row of perGoods) and `spinfo`.
    QString columns;
};

// The ranked rows, best first, equal quantities in code order. The tenth
// quantity is found with a partial sort, so only the goods that make the
// list are joined and ranked: far cheaper than ranking every goods.
QString topStatement(const TopQuery &query);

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
