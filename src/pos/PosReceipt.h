#pragma once

#include "data/ListReport.h"
#include "pos/PosSale.h"
#include "pos/ReceiptSettings.h"
#include "pos/ReceiptText.h"

#include <QDateTime>
#include <QStandardItemModel>
#include <functional>
#include <memory>

class TDM_frm;

// A sale as a document page: the lines behind the template rm/PosReport.rmf,
// with the sale's number, the cashier and the company filled in.
struct PosDocument
{
    static constexpr const char *TemplateName = "PosReport.rmf";
    std::unique_ptr<QStandardItemModel> lines;
    std::unique_ptr<GridModel> rows;
    std::optional<ListReport> report;
};

// A row of the layout as the designer edits it; id 0 for a new one.
struct PosLayoutRow
{
    qint64 id = 0;
    int colIndex = 0;
    QString title;
    QString field;
    int width = 8;
    int align = 0;
    bool operator==(const PosLayoutRow &) const = default;
};

// The receipt after each sale, and the column layout it uses.
class PosReceipt
{
public:
    // Prints a document page on the default printer; false with a reason.
    using DocumentPrinter = std::function<bool(const ListReport &, QString *error)>;

    explicit PosReceipt(TDM_frm &dm);

    // The layout of table PosSetting; a database error is shown and leaves
    // no columns.
    void reloadLayout();
    const TzorPosPrintMan &layout() const { return m_layout; }
    void setDocumentPrinter(DocumentPrinter printer) { m_documentPrinter = std::move(printer); }
    // Pinned by tests; the clock otherwise.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // What dyjsys.ini asks for after a sale: nothing, the document page or
    // the text receipt. A failure is shown ("打印错误: " + reason); the sale
    // is stored already and stays so.
    void afterSale(const CompletedSale &sale);

    ReceiptSale receiptSale(const ReceiptSettings &settings, const CompletedSale &sale) const;
    // The lines of the layout's kind, ColIndex then ID.
    static QString layoutQuery();

    // The layout's rows, ColIndex then ID. Throws DbError.
    static QList<PosLayoutRow> layoutRows(const TDM_frm &dm);
    // Makes the stored layout exactly `rows` in one transaction: rows gone
    // from the list are deleted, the others updated or inserted. Widths and
    // indexes are kept within 0..255. Throws DbError; nothing is written then.
    static void saveLayout(const TDM_frm &dm, const QList<PosLayoutRow> &rows);

    // nullopt-like (no report) after a message when the template is missing
    // or unreadable.
    static PosDocument document(const TDM_frm &dm, const QList<PosLine> &lines, const QString &number);

private:
    TDM_frm &m_dm;
    TzorPosPrintMan m_layout;
    DocumentPrinter m_documentPrinter;
    std::function<QDateTime()> m_clock;
};
