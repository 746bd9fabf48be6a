#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListReport.h"
#include "data/ListRows.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// What a list-screen deletion came to.
enum class Deletion { Refused, Cancelled, Stale, Deleted, Failed };

// "销售列表" and, in repair mode, "维修记录列表": one row per document, with
// its sums read from the documents' running totals (xf_doc_total); and the
// deletion of a document with its effects reversed.
class SalesList
{
public:
    enum class Mode { Sales, Repair };
    // What the list shows: the opening state, the picked days ("查询") or
    // everything ("全部").
    enum class View { Opening, Dated, All };

    SalesList(const TDM_frm &dm, Mode mode);
    Mode mode() const { return m_mode; }

    // The documents, in number order, read lazily. In sales mode the opening
    // view is today's sales without repairs; in repair mode it is every
    // repair. A document whose lines differ in a header value (the amount
    // received) has several rows of totals: `split` groups them, which a
    // period pays for with a second pass; documentsSplit() says whether the
    // view holds one. Throws DbError.
    QString statement(View view, bool split = true) const;
    // The footer's one aggregate over the documents of statement().
    QString footerStatement(View view, bool split = true) const;
    QVariantMap params(View view, const DateRange &picked) const;
    QString splitStatement(View view) const;
    bool documentsSplit(View view, const DateRange &picked) const;
    std::unique_ptr<QSqlQueryModel> documents(View view, const DateRange &picked, bool split = true) const;
    // The footer by field, from one aggregate over the same documents.
    QVariantMap footerValues(View view, const DateRange &picked, bool split = true) const;
    // documents() with footerValues(); nullopt after a reported error.
    std::optional<ListRows> open(View view, const DateRange &picked) const;

    QList<GridColumn> columns() const;
    QString title() const;
    // "打印" (sales mode).
    ReportRequest report(const DateRange &range) const;
    // "您查看的天数是：N天".
    static QString daysText(const QDate &from, const QDate &to);

    // "删除单据" of the document with this number (nullopt: the list is
    // empty). Reverses exactly what its settlement recorded, read from the
    // stored rows in one transaction: stock back for every goods line, the
    // first-payment journal rows removed, an amount taken from the prepaid
    // balance given back, a debt booked on credit cancelled; cash and POS
    // sales leave the account alone. Every message is shown here.
    Deletion deleteDocument(const std::optional<QString> &number) const;

private:
    const TDM_frm &m_dm;
    Mode m_mode;
};
