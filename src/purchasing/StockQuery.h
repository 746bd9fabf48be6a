#pragma once

#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "util/Money.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// The list of the stock screen: every goods whose stock is counted, with its
// stock, average purchase price and stock value (0 for a negative stock).
// The category of the tree and the sort order are applied in SQL, so a shop
// with hundreds of thousands of goods is never read whole; the footer totals
// come from one aggregate over the same rows.
class StockQuery
{
public:
    explicit StockQuery(const TDM_frm &dm);

    // "去除零库存商品": from now on the statement leaves out goods whose stock
    // is 0, so "刷新" keeps them out too.
    void leaveOutZeroStock() { m_withoutZero = true; }
    bool leavesOutZeroStock() const { return m_withoutZero; }

    // The goods of these categories only; nullopt: every category.
    void setCategories(const std::optional<QSet<QString>> &keys) { m_categories = keys; }
    const std::optional<QSet<QString>> &categories() const { return m_categories; }

    // Sorted by one of the list's fields (a click on a title); false for a
    // field the list does not have (the order is then unchanged).
    bool setSortOrder(const QString &field, Qt::SortOrder order);

    // The list statement as it runs now.
    QString statement() const;
    // Runs the statement; the rows are fetched as they are read. Throws DbError.
    std::unique_ptr<QSqlQueryModel> open() const;

    struct Totals
    {
        qint64 goods = 0;      // rows
        double quantity = 0;   // signed stock, negative stock included
        Money value;           // negative stock counts 0
    };
    // Totals of the rows open() lists. Throws DbError.
    Totals totals() const;
    // The same as footer values of the grid, by field.
    static QVariantMap footerValues(const Totals &totals);

    // The checks of "  进货  " and "退货" before their screens open: the role
    // rule, then an empty list. Messages are shown; false means stop.
    bool mayPurchase(bool listEmpty) const;
    bool mayReturn(bool listEmpty) const;

    // The grid of the stock screen.
    static QList<GridColumn> columns();
    // "打印": the stock report over the list as it is shown.
    ReportRequest report() const;

    static QString countedKind() { return QStringLiteral("计库存产品"); }

private:
    QString whereClause() const;
    QVariantMap params() const;

    const TDM_frm &m_dm;
    bool m_withoutZero = false;
    std::optional<QSet<QString>> m_categories;
    QString m_orderBy;
};
