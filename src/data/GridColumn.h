#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// What a list shows in its footer row under one column.
enum class FooterKind { None, Sum, Count, Text };

// One column of a list: which field of the result it shows, under which
// title, how values are written, and what its footer holds. Screens describe
// their grids with a list of these; the grid, the export and the printed
// report all read the same description.
//
//   GridColumn("编号").footerLabel("合计：")
//   GridColumn("库存金额").money().sum()
//   GridColumn("实际进货数量").under("数量").sum()
//   GridColumn("退货金额").money().sum().negativesRed()
struct GridColumn
{
    static QString moneyFormat() { return QStringLiteral("￥#,##0.00"); }
    static QString amountFormat() { return QStringLiteral("#,##0.00"); }

    GridColumn() = default;
    explicit GridColumn(QString fieldName, QString titleText = QString())
        : field(std::move(fieldName))
        , title(std::move(titleText))
    {}

    QString field;          // field name of the result set (case ignored)
    QString title;          // shown title; empty: the field name
    QString band;           // upper title shared by neighbouring columns
    QString format;         // "￥#,##0.00", "#,##0.00", "0.00"...; empty: the value as stored
    QString footerFormat;   // format of a footer sum; empty: `format`
    FooterKind footer = FooterKind::None;
    QString footerText;   // FooterKind::Text
    bool hidden = false;
    // Negative values shown as red absolute values on a light blue row;
    // footers still add the signed values.
    bool negativeAlert = false;
    bool negativeRowTint = true;   // with negativeAlert: the row turns light blue too
    bool alwaysRed = false;
    Qt::Alignment alignment;   // empty: numbers right, text left
    // Replaces `format` for values that are not plain numbers (a discount
    // shown as "80折"); exports then write the text, not the number.
    std::function<QString(const QVariant &)> formatter;

    GridColumn titled(const QString &t) const
    {
        GridColumn c = *this;
        c.title = t;
        return c;
    }
    GridColumn under(const QString &b) const
    {
        GridColumn c = *this;
        c.band = b;
        return c;
    }
    GridColumn formatted(const QString &f) const
    {
        GridColumn c = *this;
        c.format = f;
        return c;
    }
    GridColumn money() const { return formatted(moneyFormat()); }
    GridColumn amount() const { return formatted(amountFormat()); }
    GridColumn sum(const QString &sumFormat = QString()) const
    {
        GridColumn c = *this;
        c.footer = FooterKind::Sum;
        c.footerFormat = sumFormat;
        return c;
    }
    GridColumn count() const
    {
        GridColumn c = *this;
        c.footer = FooterKind::Count;
        return c;
    }
    GridColumn footerLabel(const QString &text) const
    {
        GridColumn c = *this;
        c.footer = FooterKind::Text;
        c.footerText = text;
        return c;
    }
    GridColumn hide(bool h = true) const
    {
        GridColumn c = *this;
        c.hidden = h;
        return c;
    }
    GridColumn negativesRed() const
    {
        GridColumn c = *this;
        c.negativeAlert = true;
        return c;
    }
    // Red absolute values only; the row keeps its colour.
    GridColumn negativesRedOnly() const
    {
        GridColumn c = negativesRed();
        c.negativeRowTint = false;
        return c;
    }
    GridColumn red() const
    {
        GridColumn c = *this;
        c.alwaysRed = true;
        return c;
    }
    GridColumn aligned(Qt::Alignment a) const
    {
        GridColumn c = *this;
        c.alignment = a;
        return c;
    }
    GridColumn withFormatter(std::function<QString(const QVariant &)> f) const
    {
        GridColumn c = *this;
        c.formatter = std::move(f);
        return c;
    }

    QString titleText() const { return title.isEmpty() ? field : title; }
    // The value written with the column's format, sign kept (exports, print).
    QString text(const QVariant &value) const;
    // The value as the grid shows it: negatives of an alert column without sign.
    QString displayText(const QVariant &value) const;
    bool isNegative(const QVariant &value) const;
    Qt::Alignment effectiveAlignment(const QVariant &sample) const;
};

namespace GridFormat {

bool isNumber(const QVariant &value);
// A number written with a pattern of the kind "￥#,##0.00": literal text
// before and after, "," for thousands, as many decimals as zeros after ".".
// An empty pattern writes the shortest form (12.5, 3).
QString number(double value, const QString &pattern);
// Any value: numbers (also numeric text) through the pattern, other values as text.
QString value(const QVariant &value, const QString &pattern);
// The same pattern as a spreadsheet number format ("￥" quoted).
QString spreadsheetFormat(const QString &pattern);

}
