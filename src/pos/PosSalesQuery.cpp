/*
 * Builds the day's sales summary: open() runs one grouped query over the xf lines, joined to
 * spinfo per goods code or to PosCustomer per group; rows() copies the whole result into Row
 * values; summaryLines() lays them out with the summary format from the receipt settings; and
 * print() sends those lines to the receipt printer. The column aliases chosen in open() are the
 * names rows() reads back, so the two must change together. A format that fails on any line makes
 * summaryLines() give nothing, and print() turns that into a message.
 */
#include "pos/PosSalesQuery.h"

#include "data/DateRange.h"
#include "data/TDM_frm.h"
#include "pos/ReceiptSettings.h"
#include "pos/ReceiptText.h"
#include "pos/TzorPOSPrinter.h"
#include "util/Dialogs.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace PosSalesQuery {

namespace {

// Customer returns store no line amount: their price times quantity counts.
const char *const kAmount = "coalesce(x.xiaojijine, x.xiaoshoudanjia * x.xiaoshoushuliang, 0)";

QString quantityText(double quantity)
{
    return ReceiptText::number(Money::fromDouble(quantity));
}

}

std::unique_ptr<QSqlQueryModel> open(const TDM_frm &dm, Kind kind, const QDate &day)
{
    const QString amount = QLatin1String(kAmount);
    // QString::arg replaces both %1 with the amount expression. The commission is amount times
    // posDiscount, with a null posDiscount counting as 0: price 10 and quantity 3 with no stored
    // amount give 30, and posDiscount 0.05 then gives 1.5.
    const QString sums = QStringLiteral("sum(x.xiaoshoushuliang) as 销售数量, round(sum(%1), 4) as 销售金额,"
                                        " round(sum(%1 * coalesce(x.posDiscount, 0)), 4) as 导游折扣")
                             .arg(amount);
    // Lines whose quantity is 0 or null are left out, so they neither add a row nor count in the
    // sums.
    const QString range =
        QStringLiteral(" x.riqi between :begindate and :enddate and coalesce(x.xiaoshoushuliang, 0) <> 0 ");
    QString sql;
    // Both branches use max() for the name because only the code or ID is grouped on; rows come
    // out ordered by that key.
    if (kind == Kind::Goods)
        sql = QStringLiteral("select max(s.mingcheng) as TheName, ") + sums
            + QStringLiteral(", s.bianhao as 编号 from xf as x join spinfo as s on x.chanpinbianhao = s.bianhao where")
            + range + QStringLiteral("group by s.bianhao order by s.bianhao");
    else
        sql = QStringLiteral("select max(s.Name) as TheName, ") + sums
            + QStringLiteral(", s.ID as 编号 from xf as x join PosCustomer as s on x.posGroupID = s.ID where") + range
            + QStringLiteral("group by s.ID order by s.ID");
    // The same day is both ends of the range, so only that day's lines are summed.
    return dm.OpenDataSet(sql, DateRange::between(day, day).params());
}

QList<Row> rows(QSqlQueryModel &model)
{
    QList<Row> out;
    // QSqlQueryModel fetches lazily in batches; without draining it here rowCount() would cover
    // only the first batch.
    while (model.canFetchMore())
        model.fetchMore();
    for (int r = 0; r < model.rowCount(); ++r) {
        const QSqlRecord rec = model.record(r);
        Row row;
        row.name = rec.value(QStringLiteral("TheName")).toString();
        row.quantity = rec.value(QStringLiteral("销售数量")).toDouble();
        row.amount = Money::fromVariant(rec.value(QStringLiteral("销售金额")));
        row.commission = Money::fromVariant(rec.value(QStringLiteral("导游折扣")));
        out.append(row);
    }
    return out;
}

// The header and every row go through the same four-value format, so a pattern with more than four
// specifications fails on the header already.
std::optional<QStringList> summaryLines(const QString &format, const QDate &day, const QList<Row> &rows,
                                        const QDateTime &printedAt)
{
    QStringList lines;
    lines << QStringLiteral("        销售汇总  ") << QStringLiteral(" ");
    lines << QStringLiteral("查询日期:") + day.toString(QStringLiteral("yyyy-MM-dd"));
    const std::optional<QString> head = ReceiptText::format(
        format, {QStringLiteral("项目"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("提成")});
    if (!head)
        return std::nullopt;
    lines << *head << QString(21, QLatin1Char('='));
    // The totals are summed from the rows passed in, not re-read from the database.
    double quantity = 0;
    Money amount, commission;
    for (const Row &row : rows) {
        const std::optional<QString> line = ReceiptText::format(
            format, {row.name, quantityText(row.quantity), row.amount.toString(2), row.commission.toString(2)});
        // One unformattable row discards the whole summary, so nothing half-formatted is printed.
        if (!line)
            return std::nullopt;
        lines << *line;
        quantity += row.quantity;
        amount += row.amount;
        commission += row.commission;
    }
    lines << QString(21, QLatin1Char('-'));
    // The total line is built by hand rather than through the format, so it is not column-aligned.
    lines << QStringLiteral("合计: ") + quantityText(quantity) + QStringLiteral("   ") + amount.toString(2)
            + QStringLiteral("   ") + commission.toString(2);
    lines << QStringLiteral("打印时间:") + printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lines << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    return lines;
}

bool print(const TDM_frm &dm, const QDate &day, const QList<Row> &rows, const QDateTime &printedAt)
{
    // No rows means no job and no message.
    if (rows.isEmpty())
        return false;
    const ReceiptSettings settings = ReceiptSettings::read(dm.homeDir());
    if (settings.printer.trimmed().isEmpty()) {
        dm.dialogs().warning(noPrinterText(settings.printer));
        return false;
    }
    const std::optional<QStringList> lines = summaryLines(settings.summaryFormat, day, rows, printedAt);
    if (!lines) {
        dm.dialogs().warning(badFormatText(settings.summaryFormat));
        return false;
    }
    // A failed open and a failed close both end in the same error message from the printer object.
    TzorPOSPrinter printer(settings.printer);
    if (printer.open()) {
        for (const QString &line : *lines)
            printer.writeLine(line);
        if (printer.close())
            return true;
    }
    dm.dialogs().error(printer.errorText());
    return false;
}

QString badFormatText(const QString &format)
{
    return QStringLiteral("打印格式\"%1\"无效：只能用 %s、%-12s 这样的格式和 %%。").arg(format);
}

QString noPrinterText(const QString &printer)
{
    return QStringLiteral("无法打开打印机: \"%1\", 请检查打印机是否联机正常!").arg(printer);
}

}
