/*
 * Turns a finished sale into either a printed document page or a plain-text receipt, and loads and
 * saves the receipt's column layout in table posSetting. afterSale is the entry point after each
 * sale. It reads the receipt settings, then either builds a report through document and hands it
 * to the injected DocumentPrinter, or renders text lines through ReceiptText with m_layout and
 * sends them to the receipt printer. The layout in m_layout is only refreshed by reloadLayout; the
 * static layoutRows and saveLayout read and write the stored rows directly for the layout
 * designer.
 */
#include "pos/PosReceipt.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "pos/TzorPOSPrinter.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

PosReceipt::PosReceipt(TDM_frm &dm) : m_dm(dm) {}

QString PosReceipt::layoutQuery()
{
    // Both reloadLayout and layoutRows bind :kind to TzorPosPrintMan::Kind, so the two always see
    // the same rows in the same order.
    return QStringLiteral("select * from posSetting where CataType = :kind order by ColIndex, ID");
}

void PosReceipt::reloadLayout()
{
    // Cleared before the query, so a failing query leaves an empty layout rather than the previous
    // one.
    m_layout.clear();
    try {
        QSqlQuery query =
            m_dm.OpenQuery(layoutQuery(), {{QStringLiteral("kind"), QLatin1String(TzorPosPrintMan::Kind)}});
        m_layout.load(query);
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

// Titles and footers come from the settings, staff and customer codes from the data module as they
// are at call time, and the line data and amounts from the sale.
ReceiptSale PosReceipt::receiptSale(const ReceiptSettings &settings, const CompletedSale &sale) const
{
    ReceiptSale r;
    r.title1 = settings.title1;
    r.title2 = settings.title2;
    r.footer1 = settings.footer1;
    r.footer2 = settings.footer2;
    r.number = sale.number;
    r.staffCode = m_dm.CurrentUserCode;
    r.customerCode = m_dm.DefaultCustomerCode;
    r.groupId = sale.groupId;
    // An injected clock, when set, replaces the wall clock so the printed time can be fixed.
    r.printedAt = m_clock ? m_clock() : QDateTime::currentDateTime();
    r.lines = sale.lines;
    r.due = sale.total;
    r.charged = sale.charged;
    return r;
}

void PosReceipt::afterSale(const CompletedSale &sale)
{
    // Settings are read anew for every sale, so a change to the file takes effect on the next sale
    // without a restart.
    const ReceiptSettings settings = ReceiptSettings::read(m_dm.homeDir());
    if (!settings.printPos)
        return;
    Dialogs &dialogs = m_dm.dialogs();
    if (settings.printAsInvoice) {
        PosDocument doc = document(m_dm, sale.lines, sale.number);
        // document has already shown a message when it returns no report, so this returns
        // silently.
        if (!doc.report)
            return;
        QString error;
        // With no printer callback installed, this reports a fixed message. Otherwise a callback
        // that returns false reports whatever reason it wrote into error.
        if (!m_documentPrinter)
            error = QStringLiteral("没有可用的打印机。");
        else if (m_documentPrinter(*doc.report, &error))
            return;
        dialogs.error(QStringLiteral("打印错误: ") + error);
        return;
    }
    if (settings.printer.trimmed().isEmpty()) {
        dialogs.warning(QStringLiteral("请选择小票打印机!"));
        return;
    }
    // The memory-mode printer only collects the formatted lines. The real printer is opened only
    // once the whole receipt is ready.
    TzorPOSPrinter memory(settings.printer, TzorPOSPrinter::Mode::Memory);
    memory.open();
    for (const QString &line : ReceiptText::receiptLines(receiptSale(settings, sale), m_layout))
        memory.writeLine(line);
    memory.close();

    // The lines joined by CR LF, each one included, sent as a single line.
    QString text;
    for (const QString &line : memory.lines())
        text += line + QStringLiteral("\r\n");
    TzorPOSPrinter printer(settings.printer);
    // The comma operator writes the text and then closes the printer. The error is shown when open
    // fails, in which case nothing is written, or when close fails. The result of writeLine itself
    // is not checked.
    if (!printer.open() || (printer.writeLine(text), !printer.close()))
        dialogs.error(QStringLiteral("打印错误: ") + printer.errorText());
}

// Builds the table model for the report: one row per sale line, one column per printable field. It
// wraps that model in a GridModel with the printed columns and their amount and sum flags, then
// prepares the report and fills its header variables.
PosDocument PosReceipt::document(const TDM_frm &dm, const QList<PosLine> &lines, const QString &number)
{
    PosDocument doc;
    const QList<std::pair<QString, QString>> fields = ReceiptText::printableFields();
    doc.lines = std::make_unique<QStandardItemModel>(int(lines.size()), int(fields.size()));
    ReceiptSale sale;
    sale.number = number;
    sale.staffCode = dm.CurrentUserCode;
    sale.customerCode = dm.DefaultCustomerCode;
    sale.printedAt = QDateTime(dm.today(), QTime::currentTime());
    for (int c = 0; c < fields.size(); ++c) {
        // Each column is named after its field so the grid columns below can find it by that name.
        doc.lines->setHeaderData(c, Qt::Horizontal, fields.at(c).first);
        for (int r = 0; r < lines.size(); ++r) {
            const QString text = ReceiptText::fieldText(lines.at(r), sale, fields.at(c).first);
            QStandardItem *item = new QStandardItem(text);
            // Prices, quantities and amounts as numbers, for the sums.
            bool numeric = false;
            const double value = text.toDouble(&numeric);
            // Only columns 6 to 12 of printableFields' order get a numeric display value. Text in
            // any other column stays a string even if it parses as a number.
            if (numeric && c >= 6 && c <= 12)
                item->setData(value, Qt::DisplayRole);
            doc.lines->setItem(r, c, item);
        }
    }
    doc.rows = std::make_unique<GridModel>();
    doc.rows->setColumns({GridColumn(QStringLiteral("条形码")), GridColumn(QStringLiteral("商品名称")),
                          GridColumn(QStringLiteral("计量单位"), QStringLiteral("单位")),
                          GridColumn(QStringLiteral("单价")).amount(), GridColumn(QStringLiteral("折后单价")).amount(),
                          GridColumn(QStringLiteral("数量")).sum(),
                          GridColumn(QStringLiteral("小计金额")).amount().sum()});
    // doc keeps ownership of both models. The report therefore stays usable only as long as the
    // returned PosDocument lives.
    doc.rows->setSourceModel(doc.lines.get());
    ReportRequest request(QLatin1String(PosDocument::TemplateName), QStringLiteral("销售小票"));
    request.allowOrdinaryStaff();
    doc.report = prepareReport(dm, doc.rows.get(), request);
    // With no report there is nothing to fill, so the company query is skipped.
    if (!doc.report)
        return doc;
    QString company, address, phone, contact;
    // A database error is reported and the report is still returned, with empty company fields.
    try {
        QSqlQuery unit = dm.OpenQuery(QStringLiteral("select * from userunit limit 1"));
        // Only the first row of userunit is used. An empty table leaves all four values empty.
        if (unit.next()) {
            company = unit.value(QStringLiteral("userunitname")).toString();
            address = unit.value(QStringLiteral("Address")).toString();
            phone = unit.value(QStringLiteral("Phone")).toString();
            contact = unit.value(QStringLiteral("Contact")).toString();
        }
    } catch (const DbError &e) {
        reportDbError(dm.dialogs(), e);
    }
    doc.report->setVariable(QStringLiteral("SeriesNumber"), number);
    doc.report->setVariable(QStringLiteral("Payee"), dm.CurrentUserName);
    doc.report->setVariable(QStringLiteral("CompanyName"), company);
    doc.report->setVariable(QStringLiteral("Address"), address);
    doc.report->setVariable(QStringLiteral("Phone"), phone);
    doc.report->setVariable(QStringLiteral("Contact"), contact);
    return doc;
}

QList<PosLayoutRow> PosReceipt::layoutRows(const TDM_frm &dm)
{
    QList<PosLayoutRow> rows;
    QSqlQuery q = dm.OpenQuery(layoutQuery(), {{QStringLiteral("kind"), QLatin1String(TzorPosPrintMan::Kind)}});
    while (q.next()) {
        PosLayoutRow row;
        row.id = q.value(QStringLiteral("ID")).toLongLong();
        row.colIndex = q.value(QStringLiteral("ColIndex")).toInt();
        row.title = q.value(QStringLiteral("Title")).toString();
        row.field = q.value(QStringLiteral("Field")).toString();
        row.width = q.value(QStringLiteral("Width")).toInt();
        // Any nonzero stored alignment becomes 1, so callers only ever see 0 or 1.
        row.align = q.value(QStringLiteral("Align")).toInt() == 0 ? 0 : 1;
        rows.append(row);
    }
    return rows;
}

void PosReceipt::saveLayout(const TDM_frm &dm, const QList<PosLayoutRow> &rows)
{
    const QString kind = QLatin1String(TzorPosPrintMan::Kind);
    Transaction tx(dm);
    // Rows with id 0 are new and cannot match a stored row, so only positive ids count as kept.
    QList<qint64> kept;
    for (const PosLayoutRow &row : rows)
        if (row.id > 0)
            kept.append(row.id);
    QSqlQuery stored = dm.OpenQuery(QStringLiteral("select ID from posSetting where CataType = :kind"),
                                    {{QStringLiteral("kind"), kind}});
    QList<qint64> gone;
    // Every stored id of this kind that is absent from rows is collected for deletion. For
    // example, stored ids {3, 5} and rows with ids {3, 0} delete 5.
    while (stored.next())
        if (!kept.contains(stored.value(0).toLongLong()))
            gone.append(stored.value(0).toLongLong());
    for (qint64 id : gone)
        dm.ExecuteSQL(QStringLiteral("delete from posSetting where ID = :id"), {{QStringLiteral("id"), id}});
    for (const PosLayoutRow &row : rows) {
        // Values are bounded before writing: indexes and widths to 0..255, titles to 20 characters
        // and fields to 30.
        const QVariantMap values{{QStringLiteral("kind"), kind},
                                 {QStringLiteral("colIndex"), std::clamp(row.colIndex, 0, 255)},
                                 {QStringLiteral("title"), row.title.left(20)},
                                 {QStringLiteral("field"), row.field.left(30)},
                                 {QStringLiteral("width"), std::clamp(row.width, 0, 255)},
                                 {QStringLiteral("align"), row.align == 0 ? 0 : 1},
                                 {QStringLiteral("id"), row.id}};
        // The update is limited to this kind. A row whose id no longer exists, or belongs to
        // another kind, updates nothing and is inserted as a new row with a new ID.
        const int updated = row.id > 0
            ? dm.ExecuteSQL(QStringLiteral("update posSetting set ColIndex = :colIndex, Title = :title,"
                                           " Field = :field, Width = :width, Align = :align"
                                           " where ID = :id and CataType = :kind"),
                            values)
            : 0;
        // Rows with id 0 always go to the insert, since their update count is 0.
        if (updated == 0)
            dm.ExecuteSQL(QStringLiteral("insert into posSetting (CataType, ColIndex, Title, Field, Width, Align)"
                                         " values (:kind, :colIndex, :title, :field, :width, :align)"),
                          values);
    }
    tx.commit();
}
