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

// The sales summaries with a ranking: by customer, by staff member, by goods,
// goods sold less returned, and customer returns. Every figure is grouped by
// the code of what it sums (two customers or goods with one name stay two
// rows) and the period narrows quantities and amounts alike. Nothing is
// written: a period is one read over its sales lines, all data one read of
// the running totals the lines keep (the same sums, rounded to 4 places).
enum class SalesSummaryKind { Customers, Staff, Goods, GoodsActual, CustomerReturns };

struct SalesSummaryTexts
{
    QString title;       // window and heading
    QString topButton;   // "销售数量前10名"
    QString chartTitle;
    QString nameField;      // the bar label, footer "合计："
    QString valueField;     // the ranked quantity, the bar height
    QString linesCommand;   // the context menu's drill-down
    QString templateName;
    QString reportTitle;
    QString rangeObject;   // the text object of the printed period
    bool goods = false;    // a category tree filters the goods

    static const SalesSummaryTexts &of(SalesSummaryKind kind);
};

class SalesStatistics
{
public:
    SalesStatistics(const TDM_frm &dm, SalesSummaryKind kind);

    SalesSummaryKind kind() const { return m_kind; }
    const SalesSummaryTexts &texts() const { return SalesSummaryTexts::of(m_kind); }

    // Goods of these categories only; nullopt: every category. Only the goods
    // summaries have categories.
    void setCategories(const std::optional<QSet<QString>> &keys) { m_categories = keys; }

    // One row per customer, staff member or goods, in code order; the totals
    // of every row ride on each row (footerValues reads them from the first).
    QString listStatement(const DateRange &range) const;
    QVariantMap params(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> list(const DateRange &range) const;   // throws DbError
    QVariantMap footerValues(const QSqlQueryModel &rows) const;
    // The ranking: places 1 to 10 by quantity (returns: the largest return
    // first), every row tied with the tenth kept. Throws DbError.
    QString topStatement(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> top(const DateRange &range) const;

    QList<GridColumn> columns() const;
    ReportRequest report(const DateRange &range) const;
    // The code column of a row: 编号 for every kind.
    static QString codeField() { return QStringLiteral("编号"); }

    // After a database error "发生错误: …" is shown and nullopt (null) returned.
    std::optional<ListRows> openList(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> openTop(const DateRange &range) const;

private:
    // One row per code with its measures: from the lines for a period, from
    // the running totals for all data. `code` names the code column.
    QString perKey(const DateRange &range, const QString &code = QStringLiteral("code")) const;
    QString keptListStatement() const;
    QString categoryCondition() const;

    const TDM_frm &m_dm;
    SalesSummaryKind m_kind;
    std::optional<QSet<QString>> m_categories;
};

// The category keys as a JSON array, for "IN (SELECT value FROM json_each(:categories))".
QString statisticsCategoryJson(const QSet<QString> &keys);
