/*
 * Checks how a sale becomes receipt text. receiptLines turns a ReceiptSale and a TzorPosPrintMan
 * column layout into a list of QStrings, and receiptBytes turns that list into GBK bytes; padded,
 * gbk, fieldText and format are also tested on their own. The helpers in the unnamed namespace
 * build one three-column layout and one sale, and several tests copy and change the sale before
 * rendering it. Column widths are counted in GBK bytes rather than in characters, and most of the
 * data rows pin that rule down.
 */
#include "pos/PosSale.h"
#include "pos/ReceiptText.h"

#include <QtTest>

namespace {

// Spaces are removed before QByteArray::fromHex, so expected bytes can be written in readable
// groups.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Align 0 left-aligns a column and 1 right-aligns it, as the formatText checks in
// headerOfTheLayout show: "%-12s" for 0 and "%4s" for 1.
TzorPosPrintColumn column(const char *title, const char *field, int width, int align)
{
    TzorPosPrintColumn c;
    c.title = QString::fromUtf8(title);
    c.field = QString::fromUtf8(field);
    c.width = quint8(width);
    c.align = quint8(align);
    return c;
}

// The three-column layout of a small shop: name, quantity, amount.
TzorPosPrintMan shopLayout()
{
    TzorPosPrintMan layout;
    // The widths 12 + 4 + 8 add up to 24, the length of the '=' and '-' rule lines in the worked
    // receipt.
    layout.setColumns(
        {column("商品名称", "商品名称", 12, 0), column("数量", "数量", 4, 1), column("小计金额", "小计金额", 8, 1)});
    return layout;
}

PosLine line(const QString &name, qint64 quantity, const char *amount)
{
    PosLine l;
    l.name = name;
    l.quantity = quantity;
    Money::parse(QString::fromLatin1(amount), &l.amount);
    return l;
}

ReceiptSale pencilCaseSale()
{
    ReceiptSale s;
    s.title1 = QStringLiteral("文具店");
    s.number = QStringLiteral("SF080315000001");
    s.staffCode = QStringLiteral("ZY000001");
    s.printedAt = QDateTime(QDate(2008, 3, 15), QTime(14, 5, 9));
    s.lines = {line(QStringLiteral("铅笔盒"), 2, "7.5")};
    // The amount due is set on its own rather than summed from the lines, so tests that replace
    // the lines set due again.
    Money::parse(QStringLiteral("7.5"), &s.due);
    s.footer1 = QStringLiteral("谢谢惠顾");
    return s;
}

}

class tst_ReceiptText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExampleByteForByte()
    {
        // The whole receipt is spelled out byte by byte, with CR LF line ends and the two
        // 24-character rules built in place.
        const QByteArray expected = hex("cec4bedfb5ea0d0a"
                                        "0d0a"
                                        "c1f7cbaea3ba5346303830333135303030303031 0d0a"
                                        "cad5d2f83a 5a59303030303031 20 30382d30332d3135 20 31343a30353a3039 0d0a")
            + QByteArray(24, '=') + "\r\n"
            + hex("c9ccc6b7c3fbb3c6 20202020 cafdc1bf d0a1bcc6bdf0b6ee 0d0a"
                  "c7a6b1caba d0 202020202020 20202032 2020202020372e35 0d0a"
                  "5bbacfbcc65d20cafdc1bf3a32 2020 bdf0b6ee3a372e3530 0d0a")
            + QByteArray(24, '-') + "\r\n"
            + hex("d3a6cad53a372e3530 0d0a"
                  "0d0a"
                  "d0bbd0bbbbddb9cb 0d0a"
                  "0d0a"
                  "200d0a 200d0a 200d0a 0a");
        // Checking the size first catches a miscounted literal before the byte comparison runs.
        QCOMPARE(expected.size(), 230);
        const QByteArray bytes = ReceiptText::receiptBytes(ReceiptText::receiptLines(pencilCaseSale(), shopLayout()));
        // Comparing space-separated hex makes a failure show the exact byte that differs, rather
        // than two binary blobs.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void columnWidthCountsGbkBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii left") << QStringLiteral("ab") << 4 << true << QByteArray("ab  ");
        QTest::newRow("ascii right") << QStringLiteral("ab") << 4 << false << QByteArray("  ab");
        // 镕 is GBK only (E9 46), not GB2312: two bytes, two columns.
        QTest::newRow("gbk-only character") << QStringLiteral("镕") << 4 << true << hex("e946 2020");
        // The emoji becomes one "?" byte and 笔 takes two GBK bytes, three in all, so right
        // alignment in width 5 adds two leading spaces.
        QTest::newRow("emoji is one question mark") << QStringLiteral("😀笔") << 5 << false << hex("20 20 3f b1ca");
        QTest::newRow("hangul is one question mark") << QStringLiteral("한") << 3 << true << QByteArray("?  ");
        // Seven characters take 14 GBK bytes, more than the width of 6, so the text is neither cut
        // nor padded.
        QTest::newRow("over-wide printed whole")
            << QStringLiteral("超长的商品名称") << 6 << true << ReceiptText::gbk(QStringLiteral("超长的商品名称"));
        // A width of 0 adds no padding at all.
        QTest::newRow("width zero") << QStringLiteral("7.5") << 0 << false << QByteArray("7.5");
        // An empty value still fills its whole width with spaces.
        QTest::newRow("empty value") << QString() << 3 << false << QByteArray("   ");
    }
    void columnWidthCountsGbkBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, left);
        QFETCH(QByteArray, bytes);
        // Padding happens on the QString, yet the expected bytes show it is measured in the GBK
        // bytes the text becomes.
        const QByteArray out = ReceiptText::gbk(ReceiptText::padded(text, width, left));
        QCOMPARE(out.toHex(' '), bytes.toHex(' '));
        // No character, not even one GBK cannot encode, may turn into a NUL byte in the printer
        // data.
        QVERIFY(!out.contains('\0'));
    }

    void overWideValuePushesFollowingColumns()
    {
        ReceiptSale sale = pencilCaseSale();
        // The name takes 16 GBK bytes in a column 12 wide, so the quantity and amount columns move
        // right instead of the name being cut.
        sale.lines = {line(QStringLiteral("彩色铅笔二十四色"), 12, "-30")};
        Money::parse(QStringLiteral("-30"), &sale.due);   // paid back: shown without its sign
        const QStringList lines = ReceiptText::receiptLines(sale, shopLayout());
        // After the 16-byte name, "12" is right-aligned in width 4 ("  12") and "-30" in width 8
        // (five spaces, then "-30"). The item line shows the amount without decimals, while the
        // totals line shows -30.00.
        QCOMPARE(lines.at(6), QStringLiteral("彩色铅笔二十四色  12     -30"));
        QCOMPARE(lines.at(7), QStringLiteral("[合计] 数量:12  金额:-30.00"));
        QCOMPARE(lines.at(9), QStringLiteral("应收:30.00"));
    }

    void fieldsOfTheLineSet_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << QStringLiteral("商品名称") << QStringLiteral("铅笔盒");
        QTest::newRow("barcode") << QStringLiteral("条形码") << QStringLiteral("6901");
        QTest::newRow("discount shortest") << QStringLiteral("discount") << QStringLiteral("0.2");
        QTest::newRow("price whole") << QStringLiteral("单价") << QStringLiteral("8");
        QTest::newRow("discounted price") << QStringLiteral("折后单价") << QStringLiteral("6.4");
        QTest::newRow("quantity negative") << QStringLiteral("数量") << QStringLiteral("-1");
        QTest::newRow("amount") << QStringLiteral("小计金额") << QStringLiteral("-6.4");
        // The sale number comes from the ReceiptSale, not from the PosLine, and romanised field
        // names sit beside the Chinese titles.
        QTest::newRow("sale number") << QStringLiteral("luishuihao") << QStringLiteral("SF080315000001");
        // An unknown field gives a null QString rather than an error.
        QTest::newRow("unknown field prints empty") << QStringLiteral("备注栏") << QString();
    }
    void fieldsOfTheLineSet()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Quantity -1 and amount -6.4 describe a returned line, so the quantity and amount rows
        // check that the minus sign is kept.
        PosLine l = line(QStringLiteral("铅笔盒"), -1, "-6.4");
        l.barcode = QStringLiteral("6901");
        Money::parse(QStringLiteral("8"), &l.price);
        Money::parse(QStringLiteral("0.2"), &l.discount);
        Money::parse(QStringLiteral("6.4"), &l.discounted);
        QCOMPARE(ReceiptText::fieldText(l, pencilCaseSale(), field), text);
    }

    void withoutLayoutOrFootersTheRestPrints()
    {
        ReceiptSale sale = pencilCaseSale();
        sale.footer1.clear();
        sale.lines.append(line(QStringLiteral("橡皮"), 1, "1"));
        // With no columns in the layout, the header and item lines are still emitted but empty, so
        // later lines keep their places: 17 in all.
        const QStringList lines = ReceiptText::receiptLines(sale, TzorPosPrintMan());
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.at(5), QString());   // header
        QCOMPARE(lines.at(6), QString());   // both item lines
        QCOMPARE(lines.at(7), QString());
        // The quantities 2 + 1 make 3, and the amounts 7.5 + 1 make 8.50.
        QCOMPARE(lines.at(8), QStringLiteral("[合计] 数量:3  金额:8.50"));
        // The closing lines are still written when footer1 is empty.
        QVERIFY(ReceiptText::receiptBytes(lines).endsWith(hex("0d0a 0d0a 0d0a 200d0a 200d0a 200d0a 0a")));
    }

    void chargedOnlyWhenWholeAndNotZero_data()
    {
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("line");
        // 实收 is appended only for a whole, nonzero charged amount, printed without decimals. Zero
        // and 7.5 leave the due line alone, while a whole negative amount keeps its sign.
        QTest::newRow("whole") << QStringLiteral("8") << QStringLiteral("应收:7.50  实收:8");
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("应收:7.50");
        QTest::newRow("cents") << QStringLiteral("7.5") << QStringLiteral("应收:7.50");
        QTest::newRow("refund") << QStringLiteral("-8") << QStringLiteral("应收:7.50  实收:-8");
    }
    void chargedOnlyWhenWholeAndNotZero()
    {
        QFETCH(QString, charged);
        QFETCH(QString, line);
        ReceiptSale sale = pencilCaseSale();
        Money::parse(charged, &sale.charged);
        QCOMPARE(ReceiptText::receiptLines(sale, shopLayout()).at(9), line);
    }

    void headerOfTheLayout()
    {
        // Each title is padded to its width in GBK bytes. 商品名称 is 8 bytes in width 12 and gets
        // four spaces, while 数量 (4 bytes) and 小计金额 (8 bytes) fill their columns exactly.
        QCOMPARE(shopLayout().headerText(), QStringLiteral("商品名称    数量小计金额"));
        QCOMPARE(shopLayout().column(0).formatText(), QStringLiteral("%-12s"));
        QCOMPARE(shopLayout().column(1).formatText(), QStringLiteral("%4s"));
    }

    void lineFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        // 中性笔芯黑色 is 12 GBK bytes and fills %-12s exactly. "3" gets four spaces in %5s, "12.00"
        // gets two in %7s, and "0.60" gets three.
        QTest::newRow("default") << QStringLiteral("%-12s%5s%7s%7s") << true
                                 << QStringLiteral("中性笔芯黑色    3  12.00   0.60");
        // %% yields one literal percent sign and uses up no value.
        QTest::newRow("percent sign") << QStringLiteral("%s%%|%s") << true << QStringLiteral("中性笔芯黑色%|3");
        // A pattern with fewer specifiers than values is accepted, and the extra values are
        // dropped.
        QTest::newRow("fewer than values") << QStringLiteral("[%s]") << true << QStringLiteral("[中性笔芯黑色]");
        QTest::newRow("no width") << QStringLiteral("%s %s %s %s") << true
                                  << QStringLiteral("中性笔芯黑色 3 12.00 0.60");
        // Only %s and %% are accepted. Any other conversion, a precision, a positional index, a
        // trailing % or a "-" with no s makes format return no value.
        QTest::newRow("%n") << QStringLiteral("%n%s") << false << QString();
        QTest::newRow("%d") << QStringLiteral("%d") << false << QString();
        // Five %s for four values is refused.
        QTest::newRow("more than values") << QStringLiteral("%s%s%s%s%s") << false << QString();
        // A width must fit the quint8 column width, so 255 is the most, and a digit run too long
        // for any integer is refused as well.
        QTest::newRow("huge width") << QStringLiteral("%99999999999s") << false << QString();
        QTest::newRow("width over 255") << QStringLiteral("%256s") << false << QString();
        QTest::newRow("precision") << QStringLiteral("%.3s") << false << QString();
        QTest::newRow("positional") << QStringLiteral("%1$s") << false << QString();
        QTest::newRow("lone percent at end") << QStringLiteral("abc%") << false << QString();
        QTest::newRow("dash only") << QStringLiteral("%-") << false << QString();
        // Only ASCII digits count as a width, so a fullwidth digit is refused.
        QTest::newRow("wide digit") << QStringLiteral("%１s") << false << QString();
    }
    void lineFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        const std::optional<QString> text = ReceiptText::format(
            pattern,
            {QStringLiteral("中性笔芯黑色"), QStringLiteral("3"), QStringLiteral("12.00"), QStringLiteral("0.60")});
        // A refused pattern gives an empty optional, and the text is compared only when a value
        // came back.
        QCOMPARE(text.has_value(), ok);
        if (ok)
            QCOMPARE(*text, out);
    }
};

QTEST_GUILESS_MAIN(tst_ReceiptText)
#include "tst_receipttext.moc"
