// The summary line format comes from a text file and the receipt's values
// from goods names anyone can type. The first byte splits the input into a
// format and a value; the rest goes through the formatter and the receipt
// builder, which must never crash, never put a NUL byte into the job and
// keep every column at least as wide as asked.
#include "pos/PosSale.h"
#include "pos/ReceiptText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t split = std::min<std::size_t>(data[0], size - 1);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(split));
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1 + split), qsizetype(size - 1 - split));

    const std::optional<QString> line = ReceiptText::format(pattern, {value, value, value, value});
    if (line)
        require(!ReceiptText::gbk(*line).contains('\0') || pattern.contains(QChar(0)) || value.contains(QChar(0)));

    TzorPosPrintColumn column;
    column.field = QStringLiteral("商品名称");
    column.width = quint8(data[0]);
    column.align = quint8(data[0] & 1);
    TzorPosPrintMan layout;
    layout.setColumns({column});
    ReceiptSale sale;
    sale.title1 = pattern;
    PosLine item;
    item.name = value;
    sale.lines = {item};
    const QStringList lines = ReceiptText::receiptLines(sale, layout);
    require(ReceiptText::gbkWidth(lines.at(6)) >= column.width);
    const QByteArray bytes = ReceiptText::receiptBytes(lines);
    require(bytes.endsWith(" \r\n \r\n \r\n\n"));
    return 0;
}
