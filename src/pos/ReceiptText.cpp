/*
 * Encodes receipt text as GBK and lays receipts out by GBK byte width. format() applies a
 * restricted printf-like pattern, TzorPosPrintMan loads the item-line columns from query rows, and
 * receiptLines() builds titles, number and cashier, the header, one line per sale line with each
 * column's field padded, totals, amount due and footers. receiptBytes() then joins the lines into
 * the bytes of the job.
 */
#include "pos/ReceiptText.h"

#include "pos/PosSale.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <algorithm>

namespace ReceiptText {

QByteArray gbk(const QString &text)
{
    // A fresh encoder per text: an unmappable character turns into "?" and
    // must not leave state behind for the next one.
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

int gbkWidth(const QString &text)
{
    return int(gbk(text).size());
}

QString padded(const QString &text, int width, bool leftAligned)
{
    // Two Chinese characters are 4 GBK bytes, so a width of 6 adds two spaces; text already at or
    // over the width is returned unchanged, never cut.
    const int missing = width - gbkWidth(text);
    if (missing <= 0)
        return text;
    const QString blanks(missing, QLatin1Char(' '));
    return leftAligned ? text + blanks : blanks + text;
}

QString number(Money value)
{
    // Zeros are stripped only after a decimal point, so "100" stays whole while "7.5000" becomes
    // "7.5" and "8.0000" becomes "8".
    QString text = value.toString(4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A "-0" result prints as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Walks the pattern once: plain characters are copied, "%%" gives "%", and each other "%" must be
// followed by an optional "-", up to three ASCII digits and "s", which consumes the next value.
// The default "%-12s%5s%7s%7s" thus takes four values; a lone trailing "%", another letter or
// running out of values gives nullopt, and values left over are ignored.
std::optional<QString> format(const QString &pattern, const QStringList &values)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        bool left = false;
        if (i < pattern.size() && pattern.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = 0;
        int digits = 0;
        // isDigit() also accepts non-ASCII digits, which would not convert by subtracting '0'; the
        // code-point test keeps only 0 to 9.
        while (i < pattern.size() && pattern.at(i).isDigit() && pattern.at(i).unicode() < 128) {
            width = width * 10 + (pattern.at(i).unicode() - '0');
            // At most three digits and at most MaxFormatWidth, so "%999s" and "%0001s" are both
            // refused and the width cannot overflow.
            if (++digits > 3 || width > MaxFormatWidth)
                return std::nullopt;
            ++i;
        }
        if (i >= pattern.size() || pattern.at(i) != QLatin1Char('s') || next >= values.size())
            return std::nullopt;
        out += padded(values.at(next++), width, left);
    }
    return out;
}

}

// width is a quint8, so the text is always a form format() accepts, at most "%-255s".
QString TzorPosPrintColumn::formatText() const
{
    return QStringLiteral("%") + (leftAligned() ? QStringLiteral("-") : QString()) + QString::number(width)
        + QStringLiteral("s");
}

namespace {

// Out-of-range values are clamped, not wrapped: -5 becomes 0 and 300 becomes 255; a non-numeric
// value converts to 0.
quint8 byteValue(const QVariant &value)
{
    const qlonglong v = value.toLongLong();
    return quint8(std::clamp<qlonglong>(v, 0, 255));
}

}

void TzorPosPrintMan::load(QSqlQuery &query)
{
    m_columns.clear();
    const QSqlRecord record = query.record();
    // indexOf() gives -1 for a missing column; query.value(-1) is then an invalid QVariant, read
    // as 0 or empty text.
    const int width = record.indexOf(QStringLiteral("Width"));
    const int align = record.indexOf(QStringLiteral("Align"));
    const int title = record.indexOf(QStringLiteral("Title"));
    const int field = record.indexOf(QStringLiteral("Field"));
    const int colIndex = record.indexOf(QStringLiteral("ColIndex"));
    while (query.next()) {
        TzorPosPrintColumn column;
        column.width = byteValue(query.value(width));
        // Any non-zero alignment is stored as 1, so only 0 means left-aligned.
        column.align = query.value(align).toLongLong() == 0 ? 0 : 1;
        column.title = query.value(title).toString();
        column.field = query.value(field).toString();
        column.colIndex = byteValue(query.value(colIndex));
        m_columns.append(column);
    }
}

// Titles are padded to the same widths as the item cells, so the header lines up unless a title is
// wider than its column.
QString TzorPosPrintMan::headerText() const
{
    QString text;
    for (const TzorPosPrintColumn &column : m_columns)
        text += column.formatted(column.title);
    return text;
}

namespace ReceiptText {

// The first element of each pair is the key fieldText() recognises; the second is the label shown
// for it.
QList<std::pair<QString, QString>> printableFields()
{
    return {
        {QStringLiteral("编号"), QStringLiteral("编号")},
        {QStringLiteral("条形码"), QStringLiteral("条形码")},
        {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
        {QStringLiteral("型号"), QStringLiteral("型号")},
        {QStringLiteral("规格"), QStringLiteral("规格")},
        {QStringLiteral("计量单位"), QStringLiteral("计量单位")},
        {QStringLiteral("单价"), QStringLiteral("单价")},
        {QStringLiteral("Discount"), QStringLiteral("折扣")},
        {QStringLiteral("折后单价"), QStringLiteral("折后单价")},
        {QStringLiteral("数量"), QStringLiteral("数量")},
        {QStringLiteral("小计金额"), QStringLiteral("小计金额")},
        {QStringLiteral("AvgPrice"), QStringLiteral("平均进价")},
        {QStringLiteral("PosDiscount"), QStringLiteral("提成比例")},
        {QStringLiteral("PinYin"), QStringLiteral("拼音码")},
        {QStringLiteral("luishuihao"), QStringLiteral("流水号")},
        {QStringLiteral("kehubianhao"), QStringLiteral("客户编号")},
        {QStringLiteral("zhiyuanbianhao"), QStringLiteral("收银员")},
        {QStringLiteral("posGroupID"), QStringLiteral("客户组")},
        {QStringLiteral("riqi"), QStringLiteral("日期")},
    };
}

// Fields match without regard to case, so "discount" and "Discount" are the same; money fields use
// number(), quantity is a whole number, and riqi is the date the receipt is printed.
QString fieldText(const PosLine &line, const ReceiptSale &sale, const QString &field)
{
    const auto is = [&field](const char *name) {
        return field.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
    };
    if (is("编号"))
        return line.code;
    if (is("条形码"))
        return line.barcode;
    if (is("商品名称"))
        return line.name;
    if (is("型号"))
        return line.model;
    if (is("规格"))
        return line.spec;
    if (is("计量单位"))
        return line.unit;
    if (is("单价"))
        return number(line.price);
    if (is("Discount"))
        return number(line.discount);
    if (is("折后单价"))
        return number(line.discounted);
    if (is("数量"))
        return QString::number(line.quantity);
    if (is("小计金额"))
        return number(line.amount);
    if (is("AvgPrice"))
        return number(line.averageCost);
    if (is("PosDiscount"))
        return number(line.posCommission);
    if (is("PinYin"))
        return line.pinyin;
    if (is("luishuihao"))
        return sale.number;
    if (is("kehubianhao"))
        return sale.customerCode;
    if (is("zhiyuanbianhao"))
        return sale.staffCode;
    if (is("posGroupID"))
        return QString::number(sale.groupId);
    if (is("riqi"))
        return sale.printedAt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return QString();
}

// The totals are summed from the sale's lines, so return lines with negative quantities lower
// them.
QStringList receiptLines(const ReceiptSale &sale, const TzorPosPrintMan &layout)
{
    QStringList lines;
    lines << sale.title1 << sale.title2;
    lines << QStringLiteral("流水：") + sale.number;
    lines << QStringLiteral("收银:") + sale.staffCode + QLatin1Char(' ')
            + sale.printedAt.toString(QStringLiteral("yy-MM-dd HH:mm:ss"));
    lines << QString(24, QLatin1Char('='));
    lines << layout.headerText();
    qint64 quantity = 0;
    Money amount;
    for (const PosLine &line : sale.lines) {
        QString text;
        for (const TzorPosPrintColumn &column : layout.columns())
            text += column.formatted(fieldText(line, sale, column.field));
        lines << text;
        quantity += line.quantity;
        amount += line.amount;
    }
    lines << QStringLiteral("[合计] 数量:") + QString::number(quantity) + QStringLiteral("  金额:")
            + amount.toDisplay();
    lines << QString(24, QLatin1Char('-'));
    // The amount due prints without its sign, so a refund of -12.5 shows as 12.50.
    QString due = QStringLiteral("应收:") + sale.due.abs().toString(2);
    // Only a whole charged amount is shown: with units() divisible by Money::Scale, 100.00 prints
    // as "100"; 99.50 or 0 leaves the charged part off.
    if (!sale.charged.isZero() && sale.charged.units() % Money::Scale == 0)
        due += QStringLiteral("  实收:") + QString::number(sale.charged.units() / Money::Scale);
    lines << due;
    lines << QString() << sale.footer1 << sale.footer2;
    lines << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    return lines;
}

// Each line is encoded on its own, so one line's unmappable character cannot affect the next.
QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += gbk(line) + "\r\n";
    bytes += '\n';
    return bytes;
}

}
