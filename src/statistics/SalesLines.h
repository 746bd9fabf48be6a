#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "data/ListRows.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// The single sales lines behind a total: those of one customer, staff member
// or goods, a customer's return lines, and the lists of all sales and all
// return lines. Lines of quantity 0 are neither and never listed.
enum class SalesLineKind { CustomerSales, StaffSales, GoodsSales, CustomerReturns, AllSales, AllReturns };

struct SalesLineTexts
{
    QString title;
    QString templateName;
    QString reportTitle;
    QString rangeObject;   // empty: the report prints no period
    QString dateField;
    QString quantityField;
    QString amountField;
    bool exported = false;   // "导出(&E)"

    static const SalesLineTexts &of(SalesLineKind kind);
};

class SalesLines
{
public:
    // `code`: the customer, staff member or goods of a detail; unused by the
    // lists of all lines.
    SalesLines(const TDM_frm &dm, SalesLineKind kind, QString code = QString());

    SalesLineKind kind() const { return m_kind; }
    const SalesLineTexts &texts() const { return SalesLineTexts::of(m_kind); }

    // Opened from the customer list: "仅显示数量", its own template with the
    // customer's name in place of the company.
    void setFromCustomerList(const QString &customerName)
    {
        m_fromCustomerList = true;
        m_customerName = customerName;
    }
    bool fromCustomerList() const { return m_fromCustomerList; }
    QString code() const { return m_code; }
    QString title() const;

    QString statement(const DateRange &range) const;
    QVariantMap params(const DateRange &range) const;
    // In date order. Throws DbError.
    std::unique_ptr<QSqlQueryModel> lines(const DateRange &range) const;
    // The footer by field, summed in SQL (a list of every line is read lazily).
    QVariantMap footerValues(const DateRange &range) const;
    std::optional<ListRows> openLines(const DateRange &range) const;

    QList<GridColumn> columns() const;
    ReportRequest report(const DateRange &range) const;

    // "本产品为" and the goods' code, name, model, specification,
    // description and barcode, and for a detail the document: "单据流水号："
    // with the line's document number and remark. Empty when the goods is gone.
    QString statusText(const QString &goodsCode, const QString &document, const QString &remark) const;

private:
    QString fromWhere(const DateRange &range) const;

    const TDM_frm &m_dm;
    SalesLineKind m_kind;
    QString m_code;
    bool m_fromCustomerList = false;
    QString m_customerName;
};
