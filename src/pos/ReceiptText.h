#pragma once

#include "util/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;
struct PosLine;

// Receipt text is sent to the printer as it is, in GBK: widths count GBK
// bytes (a Chinese character takes two) and a character GBK lacks prints as
// "?", one byte.
namespace ReceiptText {

QByteArray gbk(const QString &text);
int gbkWidth(const QString &text);
// Padded with spaces to at least `width` GBK bytes, never cut: on the right
// when left-aligned, else on the left.
QString padded(const QString &text, int width, bool leftAligned);
// The shortest decimal form: 7.5, 8, 7.992, -1; no thousands separator.
QString number(Money value);

// A line format of our own kind: only %[-][width]s and %%, applied to
// `values` in order (fewer specifications than values is fine). nullopt for
// anything else, so a format string from a text file can never reach printf.
std::optional<QString> format(const QString &pattern, const QStringList &values);
// The longest width a format may ask for.
constexpr int MaxFormatWidth = 255;

}

// One column of the receipt's item lines.
struct TzorPosPrintColumn
{
    quint8 colIndex = 0;
    quint8 width = 0;   // at least this many GBK bytes
    QString field;      // a field of the sale's lines; an unknown one prints empty
    QString title;
    quint8 align = 0;   // 0 left, anything else right

    bool leftAligned() const { return align == 0; }
    // "%-8s" or "%8s".
    QString formatText() const;
    QString formatted(const QString &text) const { return ReceiptText::padded(text, width, leftAligned()); }
};

// The receipt's column layout, in the order it was loaded.
class TzorPosPrintMan
{
public:
    static constexpr const char *Kind = "PosInvoice";

    // One column per row (Width, Align, Title, Field, ColIndex). Always
    // replaces the current columns, also with none. Widths outside 0..255
    // count as 255 or 0 rather than wrapping.
    void load(QSqlQuery &query);
    void setColumns(QList<TzorPosPrintColumn> columns) { m_columns = std::move(columns); }
    int count() const { return int(m_columns.size()); }
    const TzorPosPrintColumn &column(int i) const { return m_columns.at(i); }
    const QList<TzorPosPrintColumn> &columns() const { return m_columns; }
    QString headerText() const;
    void clear() { m_columns.clear(); }

private:
    QList<TzorPosPrintColumn> m_columns;
};

// The sale a receipt is printed for.
struct ReceiptSale
{
    QString title1, title2;
    QString footer1, footer2;
    QString number;
    QString staffCode;
    QString customerCode;
    int groupId = 0;
    QDateTime printedAt;
    QList<PosLine> lines;
    Money due;       // shown without its sign
    Money charged;   // printed only when a whole number other than 0
};

namespace ReceiptText {

// The text of a line-set field of one line; empty for a field the line set
// does not have.
QString fieldText(const PosLine &line, const ReceiptSale &sale, const QString &field);
// The fields the designer offers: (field, label).
QList<std::pair<QString, QString>> printableFields();

QStringList receiptLines(const ReceiptSale &sale, const TzorPosPrintMan &layout);
// The job: every line followed by CR LF, then one more LF.
QByteArray receiptBytes(const QStringList &lines);

}
