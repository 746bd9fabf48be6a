#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "data/ListRows.h"
#include "sales/SalesList.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// A customer in the tree of "客户退货列表": shown by name, filtered by code,
// so two customers of the same name stay apart.
struct CustomerNode
{
    QString code;
    QString name;
};

// The row of the return list that "打印单据" prints.
struct ReturnRow
{
    QString number, date, customer, staff, remark, goods, model, specification, description;
    QVariant price, quantity, amount;
};

// "客户退货列表": one row per return (and per goods of a POS return), with
// the deletion of a return.
class CustomerReturnList
{
public:
    explicit CustomerReturnList(const TDM_frm &dm);

    // What the list is filtered by: a period (all data when `range.all`)
    // and a customer code (empty: every customer).
    struct Filter
    {
        DateRange range;
        QString customerCode;
    };

    QString statement(const Filter &filter) const;
    QVariantMap params(const Filter &filter) const;
    // Throws DbError.
    std::unique_ptr<QSqlQueryModel> returns(const Filter &filter) const;
    QVariantMap footerValues(const Filter &filter) const;
    std::optional<ListRows> open(const Filter &filter) const;

    // "有消费记录的客户": customers with any XF row, by name. Throws DbError.
    QList<CustomerNode> customers() const;
    std::optional<QList<CustomerNode>> openCustomers() const;

    static QList<GridColumn> columns();
    ReportRequest listReport(const DateRange &range) const;
    ReportRequest documentReport(const ReturnRow &row) const;

    // "删除单据" (nullopt: the list is empty). In one transaction, from the
    // stored rows: stock goes down again for every line of the number, the
    // credit the return gave (its "客户退货" journal row) is taken back from
    // the balance, what the balance cannot cover becoming debt; a return
    // that gave no credit (a POS return) leaves the account alone. A number
    // already deleted elsewhere is refused.
    Deletion deleteReturn(const std::optional<QString> &number) const;

private:
    const TDM_frm &m_dm;
};
