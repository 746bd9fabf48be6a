#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListRows.h"
#include "data/ListReport.h"

#include <QList>
#include <QSet>
#include <QVariantMap>
#include <QString>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// "实际进货": per goods the purchased quantity, the quantity returned to
// suppliers and the difference. Each query rebuilds the connection's work
// table temp_inout from the movements of the period and lists its sums.
class ActualPurchases
{
public:
    explicit ActualPurchases(const TDM_frm &dm);

    // The goods of these categories only; nullopt: every category.
    void setCategories(const std::optional<QSet<QString>> &keys) { m_categories = keys; }

    // Empties temp_inout and fills it with one row per goods and kind:
    // (code, sum, sum, 0) for purchases, (code, -sum, 0, sum) for returns.
    // Throws DbError.
    void fillWorkTable(const DateRange &range) const;

    // Fills the work table, then lists it in code order. Throws DbError.
    std::unique_ptr<QSqlQueryModel> list(const DateRange &range) const;
    // The totals of what list() lists, by field, summed from the work table
    // as it stands (a long list need not be read to the end). Throws DbError.
    QVariantMap footerValues() const;
    // Fills the work table, then lists the goods ranked 1 to 10 by actual
    // quantity, ties at the tenth place included. Throws DbError.
    std::unique_ptr<QSqlQueryModel> top(const DateRange &range) const;
    // list() with footerValues(), and top(); after a database error
    // "发生错误: …" is shown and nullopt (null) returned.
    std::optional<ListRows> openList(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> openTop(const DateRange &range) const;

    static QList<GridColumn> columns();
    // "  打印  "; the period in Memo22.
    ReportRequest report(const DateRange &range) const;
    static QString chartTitle() { return QStringLiteral("公司实际进货前10名示意图"); }

private:
    QString categoryCondition() const;
    QVariantMap listParams() const;

    const TDM_frm &m_dm;
    std::optional<QSet<QString>> m_categories;
};
