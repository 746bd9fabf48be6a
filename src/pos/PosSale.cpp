/*
 * Holds the till's current sale as a table model of PosLine rows and turns it into a stored sale.
 * open must run first: it picks a free customer group and shows the next document number. Lines
 * come in through scanBarcode or addGoods, both of which end in addFromQuery and setLine, and are
 * changed through check and apply. checkout then calls store, which in one transaction writes the
 * xf rows, lowers stock and marks the group used. It then empties the grid, advances the shown
 * number and hands the sale to the m_afterSale callback. Return mode makes every new quantity
 * negative, and learning mode skips storing.
 */
#include "pos/PosSale.h"

#include "data/DbError.h"
#include "data/RowSet.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "data/TzorADOSQLGen.h"
#include "pos/PosPricing.h"
#include "util/Dialogs.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kNotFound = QStringLiteral("没有找到相应的货品!");
const QString kReturnNeedsNegative = QStringLiteral("退货模式时数量必须是负数!");
const QString kZeroQuantity = QStringLiteral("数量不能为0！");
const QString kPriceNotPositive = QStringLiteral("单价必须大于0！");
const QString kDiscountRange = QStringLiteral("折扣必须是2到99之间的整数！");

// Refusal text in the form of an integer parse error, quoting the trimmed input.
QString notInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text.trimmed());
}

// Refusal text in the form of a floating-point parse error, quoting the trimmed input.
QString notFloat(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text.trimmed());
}

// The goods columns a line copies, in this order.
const QString kGoodsColumns = QStringLiteral(
    "select bianhao, tiaoxingma, mingcheng, xinghao, guige, jiliangdanwei, miaoshu, pinyin, cankaoshoujia,"
    " Discount, AvgPrice, PosDiscount from spinfo");

// Empty codes become NULL in the stored row rather than an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}

PosSale::PosSale(TDM_frm &dm, Dialogs &dialogs, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_dialogs(dialogs)
{}

bool PosSale::open()
{
    // runOrReport shows a database error and returns false. In that case the shown number is not
    // refreshed.
    const bool opened = runOrReport(m_dialogs, [this] {
        // Emptiness check and creation under one lock: two tills opening
        // together create the groups once.
        Transaction tx(m_dm);
        if (m_dm.scalar(QStringLiteral("select count(*) from PosCustomer")).toInt() == 0)
            m_dm.AddPosCustomerGroups();
        const QVariantMap today{{QStringLiteral("today"), sqlDate(m_dm.today())}};
        // Groups taken on an earlier day, or with no date, are freed. A group taken today stays
        // taken.
        m_dm.ExecuteSQL(QStringLiteral("update PosCustomer set IsUsed = 0"
                                       " where coalesce(IsUsed,0) <> 0 and (InsDate is null or InsDate < :today)"),
                        today);
        // Reads ID and Name from the first result row into the current group. Returns false when
        // there is none, leaving the group as it was.
        const auto take = [this](const QString &sql) {
            QSqlQuery q = m_dm.OpenQuery(sql);
            if (!q.next())
                return false;
            m_groupId = q.value(0).toInt();
            m_groupName = q.value(1).toString();
            return true;
        };
        // Prefers the lowest free group. When every group is taken, it falls back to the lowest
        // group at all.
        if (!take(QStringLiteral("select ID, Name from PosCustomer where coalesce(IsUsed,0) = 0 order by ID limit 1")))
            take(QStringLiteral("select ID, Name from PosCustomer order by ID limit 1"));
        tx.commit();
    });
    if (!opened)
        return false;
    refreshShownNumber();
    return true;
}

void PosSale::refreshShownNumber()
{
    // A read error is shown and leaves the shown number empty.
    const std::optional<QString> number = readOrReport(m_dialogs, [this] {
        return m_dm.NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), QStringLiteral("SF"))
            .trimmed();
    });
    m_shownNumber = number.value_or(QString());
}

void PosSale::setReturnMode()
{
    // Return mode and learning mode can both be on. Each switch empties the lines so quantities of
    // both signs never share a sale.
    m_returnMode = true;
    emptyLines();
    Q_EMIT modeChanged();
}

void PosSale::setLearningMode()
{
    m_learningMode = true;
    emptyLines();
    Q_EMIT modeChanged();
}

void PosSale::setNormalMode()
{
    m_returnMode = false;
    m_learningMode = false;
    emptyLines();
    Q_EMIT modeChanged();
}

QString PosSale::modeText() const
{
    // Learning or normal text, with the return-mode suffix appended when return mode is on.
    QString text = m_learningMode ? QStringLiteral("练习") : QStringLiteral("正常");
    if (m_returnMode)
        text += QStringLiteral(" +  退货");
    return text;
}

qint64 PosSale::totalQuantity() const
{
    // In return mode the quantities are negative, so the sum is too.
    qint64 sum = 0;
    for (const PosLine &l : m_lines)
        sum += l.quantity;
    return sum;
}

Money PosSale::total() const
{
    // Every change keeps the total within range (see setLine).
    Money sum;
    for (const PosLine &l : m_lines)
        sum += l.amount;
    return sum;
}

bool PosSale::hasSellableLines() const
{
    // A line can reach quantity 0 through repeated scans in opposite modes, and such lines do not
    // count.
    for (const PosLine &l : m_lines) {
        if (l.quantity != 0)
            return true;
    }
    return false;
}

int PosSale::findCode(const QString &code) const
{
    for (int i = 0; i < lineCount(); ++i) {
        // Codes match case-insensitively, so a code typed in other case still raises the existing
        // line.
        if (m_lines.at(i).code.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int PosSale::findBarcode(const QString &barcode) const
{
    for (int i = 0; i < lineCount(); ++i) {
        // Lines without a barcode are skipped, so they never match.
        if (!m_lines.at(i).barcode.isEmpty() && m_lines.at(i).barcode.compare(barcode, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Replaces line row, or appends when row is lineCount() or more. The new total is checked first:
// for existing amounts 10 and 20, setLine(1, 30) checks 10 + 30 = 40. On overflow a warning is
// shown and the model stays unchanged.
bool PosSale::setLine(int row, const PosLine &line)
{
    // The grid's sum must stay within what Money holds.
    std::optional<Money> sum = Money();
    for (int i = 0; i < lineCount() && sum; ++i)
        sum = Money::checkedAdd(*sum, i == row ? line.amount : m_lines.at(i).amount);
    // For an append the loop covered only the old lines, so the new amount is added here.
    if (sum && row >= lineCount())
        sum = Money::checkedAdd(*sum, line.amount);
    if (!sum) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
        return false;
    }
    if (row >= lineCount()) {
        beginInsertRows({}, lineCount(), lineCount());
        m_lines.append(line);
        endInsertRows();
    } else {
        m_lines[row] = line;
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    Q_EMIT totalsChanged();
    return true;
}

bool PosSale::raise(int row)
{
    PosLine l = m_lines.at(row);
    // One unit more in normal mode, one unit less in return mode. The amount is recomputed from
    // price and discount.
    l.quantity += m_returnMode ? -1 : 1;
    const std::optional<Money> amount = PosPricing::lineAmount(l.quantity, l.price, l.discount);
    // Both the amount and the quantity's magnitude are limited, so a return line is bounded like a
    // sale line.
    if (!amount || std::llabs(l.quantity) > Money::MaxQuantity) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::quantity(0)));
        return false;
    }
    l.amount = *amount;
    return setLine(row, l);
}

PosSale::ScanResult PosSale::addFromQuery(const QString &sql, const QString &value, int *row)
{
    // The outer optional is empty when a database error was reported. The inner one is empty when
    // no goods row matched.
    const std::optional<std::optional<PosLine>> read = readOrReport(m_dialogs, [&]() -> std::optional<PosLine> {
        QSqlQuery q = m_dm.OpenQuery(sql, {{QStringLiteral("v"), value}});
        if (!q.next())
            return std::nullopt;
        PosLine l;
        // Column indexes follow the order of kGoodsColumns.
        l.code = q.value(0).toString();
        l.barcode = q.value(1).toString();
        l.name = q.value(2).toString();
        l.model = q.value(3).toString();
        l.spec = q.value(4).toString();
        l.unit = q.value(5).toString();
        l.description = q.value(6).toString();
        l.pinyin = q.value(7).toString();
        l.price = Money::fromVariant(q.value(8));
        l.discount = Money::fromVariant(q.value(9));
        l.averageCost = Money::fromVariant(q.value(10));
        l.posCommission = Money::fromVariant(q.value(11));
        return l;
    });
    if (!read)
        return ScanResult::Failed;
    if (!*read) {
        m_dialogs.warning(kNotFound);
        return ScanResult::NotFound;
    }
    PosLine l = **read;
    // A stored discount outside 0..1 would give a negative or inflated price.
    if (l.discount.isNegative() || l.discount >= Money::fromUnits(Money::Scale))
        l.discount = Money();
    const int existing = findCode(l.code);
    // Goods already on the grid, found by code, are raised instead of added. A barcode scan and a
    // typed code for the same goods therefore share one line.
    if (existing >= 0) {
        if (!raise(existing))
            return ScanResult::Failed;
        if (row)
            *row = existing;
        return ScanResult::Raised;
    }
    // A new line starts at one unit, or at minus one in return mode.
    l.quantity = m_returnMode ? -1 : 1;
    const std::optional<Money> discounted = PosPricing::discountedPrice(l.price, l.discount, 4);
    const std::optional<Money> amount = PosPricing::lineAmount(l.quantity, l.price, l.discount);
    if (!discounted || !amount) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
        return ScanResult::Failed;
    }
    l.discounted = *discounted;
    l.amount = *amount;
    // The new line is appended, so its row is the last one.
    if (!setLine(lineCount(), l))
        return ScanResult::Failed;
    if (row)
        *row = lineCount() - 1;
    return ScanResult::Added;
}

PosSale::ScanResult PosSale::scanBarcode(const QString &barcode, int *row)
{
    const QString code = barcode.trimmed();
    // An empty barcode is no goods' barcode, whatever the catalogue holds.
    if (code.isEmpty()) {
        m_dialogs.warning(kNotFound);
        return ScanResult::NotFound;
    }
    // The grid is searched first, so repeated scans of the same barcode raise the line without a
    // query.
    const int existing = findBarcode(code);
    if (existing >= 0) {
        if (!raise(existing))
            return ScanResult::Failed;
        if (row)
            *row = existing;
        return ScanResult::Raised;
    }
    // When several goods share the barcode, the earliest stored row wins.
    return addFromQuery(kGoodsColumns + QStringLiteral(" where tiaoxingma = :v order by rowid limit 1"), code, row);
}

PosSale::ScanResult PosSale::addGoods(const QString &code, int *row)
{
    // A blank code is refused before any query.
    if (code.trimmed().isEmpty()) {
        m_dialogs.warning(kNotFound);
        return ScanResult::NotFound;
    }
    return addFromQuery(kGoodsColumns + QStringLiteral(" where bianhao = :v order by rowid limit 1"), code, row);
}

void PosSale::deleteLine(int row)
{
    // Rows out of range are ignored.
    if (row < 0 || row >= lineCount())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    Q_EMIT totalsChanged();
}

void PosSale::clearLines()
{
    emptyLines();
}

void PosSale::emptyLines()
{
    // Nothing is emitted when there were no lines.
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT totalsChanged();
}

QString PosSale::prompt(Change change)
{
    // WholeDiscount leaves the switch and gets the final prompt.
    switch (change) {
    case Change::Quantity:
        return QStringLiteral("输入数量: ");
    case Change::Price:
        return QStringLiteral("输入新价格:");
    case Change::LineDiscount:
        return QStringLiteral("输入打折幅度(例如:8折输入\"80\"即可):");
    case Change::WholeDiscount:
        break;
    }
    return QStringLiteral("输入整单折扣(例如:8折输入\"80\"即可):");
}

QString PosSale::defaultText(Change change, int row) const
{
    // The whole-sale discount always starts from "0", whatever row is current.
    if (change == Change::WholeDiscount)
        return QStringLiteral("0");
    // Rows out of range give an empty default.
    if (row < 0 || row >= lineCount())
        return QString();
    const PosLine &l = m_lines.at(row);
    switch (change) {
    case Change::Quantity:
        return QString::number(l.quantity);
    case Change::Price:
        return PosPricing::plainText(l.price);
    case Change::LineDiscount:
        // The prompt asks for the percentage paid; so does its default, and
        // accepting it leaves the line as it is.
        return PosPricing::percentPaidText(l.discount);
    case Change::WholeDiscount:
        break;
    }
    return QString();
}

PosSale::Checked PosSale::check(Change change, const QString &text) const
{
    // A price must parse as money and be above zero. A quantity or discount must parse as a whole
    // number. The integer part goes into whole.
    Checked c;
    if (change == Change::Price) {
        const Money::Typed typed = Money::parseTyped(text);
        if (!typed.ok()) {
            c.refusal = typed.refusal(notFloat(text));
            return c;
        }
        if (typed.value <= Money()) {
            c.refusal = kPriceNotPositive;
            return c;
        }
        c.value = typed.value;
        c.ok = true;
        return c;
    }
    const bool quantity = change == Change::Quantity;
    const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::quantity(0, quantity));
    if (!typed.ok()) {
        // A discount too large for the parser gets the range message rather than the size message,
        // so both ways of being out of range read the same.
        if (typed.status == Money::TypedStatus::TooLarge)
            c.refusal = quantity ? typed.refusal(QString()) : kDiscountRange;
        else
            c.refusal = notInteger(text);
        return c;
    }
    // Units divided by Scale give the whole part. For example, "80" gives 80, which the discount
    // rule accepts as paying 80 percent.
    c.whole = typed.value.units() / Money::Scale;
    if (quantity && c.whole == 0) {
        c.refusal = kZeroQuantity;
        return c;
    }
    // The discount is the percentage paid, accepted from 2 to 99 inclusive.
    if (!quantity && (c.whole < 2 || c.whole > 99)) {
        c.refusal = kDiscountRange;
        return c;
    }
    c.ok = true;
    return c;
}

bool PosSale::accepts(Change change, const QString &text) const
{
    return check(change, text).ok;
}

bool PosSale::apply(Change change, int row, const QString &text)
{
    // An empty grid refuses every change, including the whole-sale discount.
    if (m_lines.isEmpty())
        return false;
    if (change != Change::WholeDiscount && (row < 0 || row >= lineCount()))
        return false;
    const Checked c = check(change, text);
    if (!c.ok) {
        m_dialogs.warning(c.refusal);
        return false;
    }
    // Zero is already refused by check, so in return mode only negative quantities get through.
    if (change == Change::Quantity && m_returnMode && c.whole > 0) {
        m_dialogs.warning(kReturnNeedsNegative);
        return false;
    }

    // Applies the checked value to one line and recomputes the discounted price and the amount. It
    // gives nothing when either overflows.
    const auto changed = [&](PosLine l) -> std::optional<PosLine> {
        switch (change) {
        case Change::Quantity:
            l.quantity = c.whole;
            break;
        case Change::Price: {
            l.price = c.value;
            const std::optional<Money> d = PosPricing::discountedPrice(l.price, l.discount, 2);
            if (!d)
                return std::nullopt;
            l.discounted = *d;
            break;
        }
        case Change::LineDiscount:
        case Change::WholeDiscount: {
            // A whole-sale discount uses the same conversion as a line discount, applied to every
            // line.
            l.discount = PosPricing::discountForPercentPaid(int(c.whole));
            const std::optional<Money> d = PosPricing::discountedPrice(l.price, l.discount, 2);
            if (!d)
                return std::nullopt;
            l.discounted = *d;
            break;
        }
        }
        const std::optional<Money> amount = PosPricing::lineAmount(l.quantity, l.price, l.discount);
        if (!amount)
            return std::nullopt;
        l.amount = *amount;
        return l;
    };

    // Worked out for every affected line before any changes.
    QList<PosLine> next = m_lines;
    // A whole-sale discount visits every line. Any other change visits only row.
    for (int i = 0; i < lineCount(); ++i) {
        if (change != Change::WholeDiscount && i != row)
            continue;
        const std::optional<PosLine> l = changed(m_lines.at(i));
        if (!l) {
            m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
            return false;
        }
        next[i] = *l;
    }
    // The new lines replace the old ones only when each changed line and their total fit. A
    // failure therefore leaves every line as it was.
    std::optional<Money> sum = Money();
    for (const PosLine &l : next) {
        if (sum)
            sum = Money::checkedAdd(*sum, l.amount);
    }
    if (!sum) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
        return false;
    }
    m_lines = next;
    // The whole grid is reported changed, since a whole-sale discount can touch every row.
    Q_EMIT dataChanged(index(0, 0), index(lineCount() - 1, ColumnCount - 1));
    Q_EMIT totalsChanged();
    return true;
}

QString PosSale::store(Money charged) const
{
    // The document number is drawn inside the transaction. The commit comes only after every
    // statement below has succeeded, and any failure throws DbError to the caller.
    Transaction tx(m_dm);
    const QString number =
        m_dm.NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), QStringLiteral("SF")).trimmed();

    // The statements come from a row set made for this sale alone and the
    // generator writes inserts only: nothing of an earlier sale can turn
    // into a statement here, and the screen's lines are left as they are.
    SqlRowSet rows(m_dm.db());
    rows.setFields({{QStringLiteral("编号"), FieldKind::Text},
                    {QStringLiteral("单价"), FieldKind::Float},
                    {QStringLiteral("数量"), FieldKind::Integer},
                    {QStringLiteral("小计金额"), FieldKind::Float},
                    {QStringLiteral("AvgPrice"), FieldKind::Float},
                    {QStringLiteral("PosDiscount"), FieldKind::Float},
                    {QStringLiteral("luishuihao"), FieldKind::Text},
                    {QStringLiteral("riqi"), FieldKind::Text},
                    {QStringLiteral("kehubianhao"), FieldKind::Text},
                    {QStringLiteral("zhiyuanbianhao"), FieldKind::Text},
                    {QStringLiteral("beizhu"), FieldKind::Text},
                    {QStringLiteral("posGroupID"), FieldKind::Integer},
                    {QStringLiteral("bdss"), FieldKind::Float}});
    const QVariant day = sqlDate(m_dm.today());
    const double paid = charged.rounded(2).toDouble();
    // Value indexes follow the order of the fields set above.
    for (const PosLine &l : m_lines) {
        // A line scanned up and back down to nothing sells nothing.
        if (l.quantity == 0)
            continue;
        const int r = rows.appendRow();
        rows.setValue(r, 0, l.code);
        rows.setValue(r, 1, l.discounted.toDouble());
        rows.setValue(r, 2, l.quantity);
        rows.setValue(r, 3, l.amount.toDouble());
        rows.setValue(r, 4, l.averageCost.toDouble());
        rows.setValue(r, 5, l.posCommission.toDouble());
        rows.setValue(r, 6, number);
        rows.setValue(r, 7, day);
        rows.setValue(r, 8, textOrNull(m_dm.DefaultCustomerCode));
        rows.setValue(r, 9, textOrNull(m_dm.CurrentUserCode));
        rows.setValue(r, 10, QStringLiteral("pos结算"));
        rows.setValue(r, 11, m_groupId == 0 ? QVariant() : QVariant(m_groupId));
        // Every row carries the same charged amount, rounded to 2 places.
        rows.setValue(r, 12, paid);
    }
    TzorADOSQLGen generator;
    generator.setDataSet(&rows);
    generator.setTableName(QStringLiteral("xf"));
    generator.setKeyField(QStringLiteral("luishuihao"));
    generator.GenSQLTypes = cgsInsert;
    generator.UseCustomAffFieldList = true;
    // An entry "a=b" writes field a of the row set into column b. A plain name uses the same name
    // for both.
    generator.AffFieldList = {QStringLiteral("riqi"),
                              QStringLiteral("posGroupID"),
                              QStringLiteral("kehubianhao"),
                              QStringLiteral("luishuihao"),
                              QStringLiteral("AvgPrice"),
                              QStringLiteral("小计金额=xiaojijine"),
                              QStringLiteral("数量=xiaoshoushuliang"),
                              QStringLiteral("单价=xiaoshoudanjia"),
                              QStringLiteral("编号=chanpinbianhao"),
                              QStringLiteral("zhiyuanbianhao"),
                              QStringLiteral("beizhu"),
                              QStringLiteral("PosDiscount=posDiscount"),
                              QStringLiteral("bdss")};
    TzorCustomSQLGen::ExecuteSQLArray(m_dm, generator.GenerateSQL());

    // Relative: a purchase or another till's sale meanwhile stays counted.
    // Goods deleted since they were scanned match no row and fail the sale;
    // the write lock keeps the rest where they are until the commit.
    QSqlQuery stock(m_dm.db());
    if (!stock.prepare(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) - ? where bianhao = ?")))
        throw DbError(stock.lastError());
    // In return mode the quantity is negative, so subtracting it raises the stock.
    for (const PosLine &l : m_lines) {
        if (l.quantity == 0)
            continue;
        stock.bindValue(0, l.quantity);
        stock.bindValue(1, l.code);
        if (!stock.exec())
            throw DbError(stock.lastError());
        // A stock update that matches no goods row makes the whole sale fail.
        if (stock.numRowsAffected() == 0)
            throw DbError(QStringLiteral("产品 %1 已不存在").arg(l.code));
    }
    // The group is marked taken with today's date, so open on a later day frees it again.
    if (m_groupId != 0)
        m_dm.ExecuteSQL(QStringLiteral("update PosCustomer set IsUsed = -1, InsDate = :today where ID = :id"),
                        {{QStringLiteral("today"), day}, {QStringLiteral("id"), m_groupId}});
    tx.commit();
    return number;
}

std::optional<CompletedSale> PosSale::checkout(Money charged, const QString &tendered, const QString &change)
{
    // Nothing to sell returns with no message.
    if (!hasSellableLines())
        return std::nullopt;
    CompletedSale sale;
    sale.learning = m_learningMode;
    sale.refund = isRefund();
    sale.groupId = m_groupId;
    sale.groupName = m_groupName;
    sale.lines = m_lines;
    sale.total = total();
    sale.charged = charged;
    sale.tendered = tendered;
    sale.change = change;
    // In learning mode nothing is stored and the sale keeps an empty number.
    if (!m_learningMode) {
        // A store failure is shown, and the lines stay on the grid for another attempt.
        const std::optional<QString> number = readOrReport(m_dialogs, [&] { return store(charged); });
        if (!number)
            return std::nullopt;
        sale.number = *number;
    }
    emptyLines();
    // The number after the one just drawn, without another look-up.
    bool counted = false;
    // For example, "SF000123" gives prefix "SF" and counter 123, shown next as "SF000124". The
    // width 6 is a minimum, so 999999 becomes a 7-digit counter. An empty number, as in learning
    // mode, or one of 6 characters or fewer, falls back to a database look-up.
    const qlonglong counter = sale.number.right(6).toLongLong(&counted);
    if (counted && sale.number.size() > 6)
        m_shownNumber =
            sale.number.left(sale.number.size() - 6) + QStringLiteral("%1").arg(counter + 1, 6, 10, QLatin1Char('0'));
    else
        refreshShownNumber();
    // The callback runs after the grid is emptied and receives the sale's own copy of the lines.
    if (m_afterSale)
        m_afterSale(sale);
    return sale;
}

QString PosSale::discountText(Money discount)
{
    // Zero shows the no-discount text. Any other discount shows as the percentage paid plus the
    // discount suffix.
    if (discount.isZero())
        return QStringLiteral("无折扣");
    return PosPricing::percentPaidText(discount) + QStringLiteral("折");
}

int PosSale::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

int PosSale::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PosSale::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lineCount())
        return {};
    const PosLine &l = m_lines.at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        // Right alignment covers every column from PriceColumn to AmountColumn in enum order.
        if (column >= PriceColumn && column <= AmountColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case BarcodeColumn:
        return l.barcode;
    case NameColumn:
        return l.name;
    case UnitColumn:
        return l.unit;
    case PriceColumn:
        return l.price.toDisplay(true);
    case DiscountColumn:
        return discountText(l.discount);
    case DiscountedColumn:
        return PosPricing::plainText(l.discounted);
    case QuantityColumn:
        return l.quantity;
    case AmountColumn:
        return l.amount.toDisplay(true);
    case CodeColumn:
        return l.code;
    case ModelColumn:
        return l.model;
    case SpecColumn:
        return l.spec;
    case DescriptionColumn:
        return l.description;
    default:
        return {};
    }
}

QVariant PosSale::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // One title per column, in column order. Adding a column needs a title here.
    static const char *const titles[] = {"条形码", "商品名称", "单位", "单价", "折扣", "折后单价",
                                         "数量",   "小计",     "编号", "型号", "规格", "描述"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(titles[section]);
}
