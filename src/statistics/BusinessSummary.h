#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "data/ListRows.h"

#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// "营业汇总": per goods what the company bought and returned to suppliers
// against what customers bought and returned, beside the current stock.
// Purchases, supplier returns, sales and customer returns are summed per
// goods code in one read (of the lines for a period, of their running totals
// for all data); nothing is written.
class BusinessSummary
{
public:
    explicit BusinessSummary(const TDM_frm &dm);

    // Goods of these categories only; nullopt: every category.
    void setCategories(const std::optional<QSet<QString>> &keys) { m_categories = keys; }

    // One row per goods with any movement in the period, in code order; the
    // totals ride on every row. Throws DbError.
    QString statement(const DateRange &range) const;
    QVariantMap params(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> list(const DateRange &range) const;
    QVariantMap footerValues(const QSqlQueryModel &rows) const;
    // "客户实际消费前10名": the goods ranked by customers' actual consumption,
    // ties at the tenth place kept. Throws DbError.
    QString topStatement(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> top(const DateRange &range) const;

    std::optional<ListRows> openList(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> openTop(const DateRange &range) const;

    static QList<GridColumn> columns();
    ReportRequest report(const DateRange &range) const;
    // "本产品为" and the goods' code, name, model, specification and
    // description; empty when the goods is gone.
    QString statusText(const QString &goodsCode) const;

private:
    // One row per goods code with its figures: from the lines for a period,
    // from the running totals for all data.
    QString perGoods(const DateRange &range) const;
    QString keptStatement() const;
    QString categoryCondition() const;

    const TDM_frm &m_dm;
    std::optional<QSet<QString>> m_categories;
};
