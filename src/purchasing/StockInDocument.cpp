/*
 * Keeps a purchase document's lines in an in-memory row set, one line per goods, and shows them as
 * a six-column grid. Adding goods looks the code up in spinfo and either returns the line that
 * already has it or appends one with quantity 1 and price 0. Quantity and price edits are parsed,
 * and a refused text is held per cell in m_refused until that cell takes a value or its line is
 * removed. save() stops while any refused entry is pending or any line has quantity 0; otherwise,
 * inside one transaction, it draws the number, reads every goods' average and stock, inserts the
 * InOut rows and updates spinfo. Once m_saved is set, adds, removals and edits are refused and
 * save() returns true at once.
 */
#include "purchasing/StockInDocument.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

// The prefix of the document number series: previewNumber and save pass the same prefix to
// NextDocumentNumber, so the preview and the saved number come from one series.
const QString kPrefix = QStringLiteral("GSJH");
// Compared exactly with spinfo.cptype; appendLine refuses such goods only when its caller asks it
// to.
const QString kUncounted = QStringLiteral("不计库存产品");

// kNotWholeNumber and kBadPrice are handed to Money::Typed::refusal as the message for a refused
// quantity or price.
const QString kZeroQuantity = QStringLiteral("数量 必须大于或小于 0 !");
const QString kRefuseUncounted = QStringLiteral("“不计库存产品，公司不需要进货，请重新选择。”");
const QString kNotWholeNumber = QStringLiteral("数量必须是整数，请重新输入。");
const QString kBadPrice = QStringLiteral("进价必须是数字，请重新输入。");
const QString kErrorPrefix = QStringLiteral("发生错误: ");

// Shown in the footer in place of a total when totalAmount overflows.
const QString kTotalTooLarge = QStringLiteral("超出范围");

}

StockInDocument::StockInDocument(TDM_frm &dm, Dialogs &dialogs, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_dialogs(dialogs)
    , m_lines(dm.db())
{
    // The InOut columns a line can carry, and the goods' name, specification
    // and model for display.
    m_lines.setFields({{QStringLiteral("ID"), FieldKind::Integer},
                       {QStringLiteral("ghsbh"), FieldKind::Text},
                       {QStringLiteral("beizhu"), FieldKind::Text},
                       {QStringLiteral("cpbh"), FieldKind::Text},
                       {QStringLiteral("jbrbh"), FieldKind::Text},
                       {QStringLiteral("jtjg"), FieldKind::Float},
                       {QStringLiteral("leibei"), FieldKind::Text},
                       {QStringLiteral("liushuihao"), FieldKind::Text},
                       {QStringLiteral("OverDueDate"), FieldKind::Text},
                       {QStringLiteral("riqi"), FieldKind::Text},
                       {QStringLiteral("shuliang"), FieldKind::Float},
                       {QStringLiteral("mingcheng"), FieldKind::Text},
                       {QStringLiteral("guige"), FieldKind::Text},
                       {QStringLiteral("xinghao"), FieldKind::Text}});
    // The field indexes are looked up once here; every later read or write of a line goes through
    // them.
    m_code = m_lines.fieldIndex(QStringLiteral("cpbh"));
    m_quantity = m_lines.fieldIndex(QStringLiteral("shuliang"));
    m_price = m_lines.fieldIndex(QStringLiteral("jtjg"));
    m_name = m_lines.fieldIndex(QStringLiteral("mingcheng"));
    m_specification = m_lines.fieldIndex(QStringLiteral("guige"));
    m_model = m_lines.fieldIndex(QStringLiteral("xinghao"));
    m_date = m_lines.fieldIndex(QStringLiteral("riqi"));
    m_numberField = m_lines.fieldIndex(QStringLiteral("liushuihao"));
    m_kind = m_lines.fieldIndex(QStringLiteral("leibei"));

    // save() runs GenerateSQL to write the rows of m_lines into inout; only inserts are generated.
    m_sqlGen.setDataSet(&m_lines);
    m_sqlGen.setTableName(QStringLiteral("inout"));
    m_sqlGen.setKeyField(QStringLiteral("ID"));
    m_sqlGen.GenSQLTypes = cgsInsert;
}

bool StockInDocument::confirmDiscard() const
{
    // Asks only when something would be lost: a saved document or one without lines closes without
    // a question.
    return m_saved || lineCount() == 0 || confirmDiscardDocument(m_dialogs);
}

QString StockInDocument::previewNumber() const
{
    try {
        // On a database error the message is shown and an empty string is returned.
        return m_dm.NextDocumentNumber(QStringLiteral("liushuihao"), QStringLiteral("inout"), kPrefix);
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return QString();
    }
}

QString StockInDocument::goodsCode(int line) const
{
    return m_lines.value(line, m_code).toString();
}

qint64 StockInDocument::quantity(int line) const
{
    // The row set stores a double; llround gives the nearest whole number, halves away from zero,
    // e.g. 2.5 gives 3 and -2.5 gives -3.
    return std::llround(m_lines.value(line, m_quantity).toDouble());
}

Money StockInDocument::price(int line) const
{
    return Money::fromVariant(m_lines.value(line, m_price));
}

Money StockInDocument::subtotal(int line) const
{
    // Money times a double, e.g. price 12.5 and quantity 4 give 50; a negative quantity gives a
    // negative subtotal.
    return price(line) * double(quantity(line));
}

qint64 StockInDocument::totalQuantity() const
{
    // A signed sum: negative lines (returns) lower it.
    qint64 sum = 0;
    for (int i = 0; i < lineCount(); ++i)
        sum += quantity(i);
    return sum;
}

std::optional<Money> StockInDocument::totalAmount() const
{
    // Each line fits by the typed bounds; their sum need not.
    std::optional<Money> sum = Money();
    // Once checkedAdd yields nullopt the loop condition ends the loop, so an overflow anywhere
    // leaves the result nullopt.
    for (int i = 0; i < lineCount() && sum; ++i)
        sum = Money::checkedAdd(*sum, subtotal(i));
    return sum;
}

QString StockInDocument::totalAmountText() const
{
    const std::optional<Money> total = totalAmount();
    return total ? total->toDisplay() : kTotalTooLarge;
}

int StockInDocument::lineOf(const QString &code) const
{
    // Goods codes compare without case, as the database does.
    for (int i = 0; i < lineCount(); ++i)
        if (goodsCode(i).compare(code, Qt::CaseInsensitive) == 0)
            return i;
    // Equal to NoSuchGoods, but appendLine only tests for a line of 0 or more.
    return -1;
}

int StockInDocument::appendLine(const QString &code, bool refuseUncounted)
{
    // The order of the checks below decides the result: unknown code gives NoSuchGoods, then an
    // uncounted goods is refused on request, then a goods already present returns its line
    // unchanged, so adding it twice leaves its quantity as it was.
    if (m_saved)
        return NotAdded;
    try {
        QSqlQuery q = m_dm.OpenQuery(
            QStringLiteral("select bianhao, mingcheng, guige, xinghao, cptype from spinfo where bianhao = :bianhao"),
            {{QStringLiteral("bianhao"), code}});
        if (!q.next())
            return NoSuchGoods;
        // Only addChosenGoods asks for the refusal; addGoods and the barcode path accept uncounted
        // goods.
        if (refuseUncounted && q.value(4).toString() == kUncounted) {
            m_dialogs.warning(kRefuseUncounted);
            return NotAdded;
        }
        // The lookup uses the code as given; a new line stores spinfo's own bianhao from
        // q.value(0).
        const int existing = lineOf(code);
        if (existing >= 0)
            return existing;
        const int row = lineCount();
        // The insert is bracketed by beginInsertRows and endInsertRows so attached views add
        // exactly this row.
        beginInsertRows(QModelIndex(), row, row);
        m_lines.appendRow();
        m_lines.setValue(row, m_code, q.value(0));
        m_lines.setValue(row, m_name, q.value(1));
        m_lines.setValue(row, m_specification, q.value(2));
        m_lines.setValue(row, m_model, q.value(3));
        m_lines.setValue(row, m_quantity, 1);
        m_lines.setValue(row, m_price, 0.0);
        endInsertRows();
        Q_EMIT linesChanged();
        return row;
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return NotAdded;
    }
}

int StockInDocument::addGoods(const QString &code)
{
    return appendLine(code, false);
}

int StockInDocument::addChosenGoods(const QString &code)
{
    const int line = appendLine(code, true);
    // An unknown code is turned into NotAdded after a warning, so callers of this path get only a
    // line or NotAdded.
    if (line == NoSuchGoods) {
        m_dialogs.warning(QStringLiteral("没有编号为“%1”的产品，请重新选择。").arg(code));
        return NotAdded;
    }
    return line;
}

int StockInDocument::addGoodsByTypedCode()
{
    const std::optional<QString> code = m_dialogs.textInput(QStringLiteral("选择产品"), QStringLiteral("产品编号："));
    // A cancelled dialog or blank input adds nothing and shows nothing; the code is trimmed before
    // the lookup.
    if (!code || code->trimmed().isEmpty())
        return NotAdded;
    return addChosenGoods(code->trimmed());
}

int StockInDocument::addByBarcode(const QString &barcode)
{
    // An empty field would match goods without a barcode.
    if (barcode.trimmed().isEmpty())
        return NoSuchGoods;
    QString code;
    try {
        code = m_dm.GoodsCodeByBarcode(barcode);
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return NotAdded;
    }
    if (code.isEmpty())
        return NoSuchGoods;
    return addGoods(code);
}

void StockInDocument::removeLine(int line)
{
    if (line < 0 || line >= lineCount() || m_saved)
        return;
    beginRemoveRows(QModelIndex(), line, line);
    m_lines.removeRow(line);
    for (qsizetype i = m_refused.size() - 1; i >= 0; --i) {
        if (m_refused[i].line == line)
            m_refused.removeAt(i);
        else if (m_refused[i].line > line)
            --m_refused[i].line;
    }
    endRemoveRows();
    Q_EMIT linesChanged();
}

void StockInDocument::lineChanged(int line)
{
    // Quantity, price and subtotal are adjacent in Column, so one range covers every cell an edit
    // can change.
    Q_EMIT dataChanged(index(line, QuantityColumn), index(line, SubtotalColumn));
    Q_EMIT linesChanged();
}

void StockInDocument::refuse(int line, int column, const QString &text, const QString &message)
{
    // Dropping any earlier refusal of the cell first keeps at most one entry per cell; the stored
    // value of the line stays as it was.
    acceptEntry(line, column);
    m_refused.append({line, column, text});
    Q_EMIT dataChanged(index(line, column), index(line, column));
    m_dialogs.warning(message);
}

void StockInDocument::acceptEntry(int line, int column)
{
    m_refused.removeIf([line, column](const RefusedEntry &e) { return e.line == line && e.column == column; });
}

const QString *StockInDocument::refusedText(int line, int column) const
{
    // The pointer points into m_refused and holds only until that list changes.
    for (const RefusedEntry &e : m_refused)
        if (e.line == line && e.column == column)
            return &e.text;
    return nullptr;
}

bool StockInDocument::setQuantity(int line, const QString &text)
{
    if (line < 0 || line >= lineCount())
        return false;
    const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::quantity(0, true));
    if (!typed.ok()) {
        refuse(line, QuantityColumn, text, typed.refusal(kNotWholeNumber));
        return false;
    }
    acceptEntry(line, QuantityColumn);
    // The typed value is a Money in units; dividing by Money::Scale turns it back into a whole
    // count before it is stored as a double. A zero quantity passes here; postLine refuses it
    // later.
    m_lines.setValue(line, m_quantity, double(typed.value.units() / Money::Scale));
    lineChanged(line);
    return true;
}

bool StockInDocument::setPrice(int line, const QString &text)
{
    if (line < 0 || line >= lineCount())
        return false;
    Money p;
    // Blank text sets the price to a default Money instead of being refused.
    if (!text.trimmed().isEmpty()) {
        const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::amount());
        if (!typed.ok()) {
            refuse(line, PriceColumn, text, typed.refusal(kBadPrice));
            return false;
        }
        p = typed.value;
    }
    acceptEntry(line, PriceColumn);
    m_lines.setValue(line, m_price, p.toDouble());
    lineChanged(line);
    return true;
}

bool StockInDocument::postLine(int line)
{
    // Lines out of range pass; only a quantity that rounds to 0 stops the line.
    if (line < 0 || line >= lineCount() || quantity(line) != 0)
        return true;
    m_dialogs.warning(kZeroQuantity);
    return false;
}

namespace {

// The goods as the document finds them inside its transaction.
struct GoodsState
{
    Money average;
    double stock = 0;
};

QString engineText(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    // The engine's own message is preferred; Qt's combined text is used when the driver gives
    // none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

}

bool StockInDocument::save(const QDate &date)
{
    // Reset first, so a save that stops without a cell or succeeds never reports the cell of an
    // earlier attempt.
    m_failedLine = -1;
    m_failedColumn = -1;
    if (m_saved)
        return true;
    if (!m_refused.isEmpty()) {
        // The first refused entry, in typing order, receives the focus.
        m_failedLine = m_refused.constFirst().line;
        m_failedColumn = m_refused.constFirst().column;
        return false;
    }
    for (int i = 0; i < lineCount(); ++i) {
        if (!postLine(i)) {
            m_failedLine = i;
            m_failedColumn = QuantityColumn;
            return false;
        }
    }
    // A document without lines is marked saved without touching the database, so no number is
    // drawn.
    if (lineCount() == 0) {
        m_saved = true;
        return true;
    }
    try {
        // All reads and writes below happen between tx's creation and tx.commit(); any DbError
        // skips the commit.
        Transaction tx(m_dm);
        const QString number =
            m_dm.NextDocumentNumber(QStringLiteral("liushuihao"), QStringLiteral("inout"), kPrefix).trimmed();

        // Everything the writing depends on is read and checked first, so
        // that goods deleted meanwhile or an average that cannot be computed
        // is reported before a single row is written. The write lock is held
        // from here to the commit: nobody moves these values meanwhile.
        QJsonArray codes;
        for (int i = 0; i < lineCount(); ++i)
            codes.append(goodsCode(i));
        // The codes are bound as one JSON array and unpacked by json_each, so any number of lines
        // needs one statement and no code text is spliced into the SQL.
        QSqlQuery read = m_dm.OpenQuery(
            QStringLiteral("select bianhao, AvgPrice, kucun from spinfo"
                           " where bianhao in (select value from json_each(:codes))"),
            {{QStringLiteral("codes"), QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact))}});
        QHash<QString, GoodsState> found;
        while (read.next()) {
            // Keys are case-folded to match lineOf's case-insensitive comparison; of rows whose
            // codes differ only in case, the first one read is kept.
            const QString key = read.value(0).toString().toCaseFolded();
            if (!found.contains(key))
                found.insert(key, {Money::fromVariant(read.value(1)), read.value(2).toDouble()});
        }
        // The read is finished before the writes start on the same connection.
        read.finish();
        QList<Money> averages;
        averages.reserve(lineCount());
        for (int i = 0; i < lineCount(); ++i) {
            const auto it = found.constFind(goodsCode(i).toCaseFolded());
            if (it == found.constEnd())
                throw DbError(QStringLiteral("产品 %1 已不存在").arg(goodsCode(i)));
            // Lines have distinct goods: the stock before each line is the stock read.
            averages.append(
                TDM_frm::MovingAverage(goodsCode(i), it->average, it->stock, double(quantity(i)), price(i)));
        }

        // Date, number and kind are set on every line just before the insert statements are
        // generated from m_lines.
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < lineCount(); ++i) {
            m_lines.setValue(i, m_date, day);
            m_lines.setValue(i, m_numberField, number);
            m_lines.setValue(i, m_kind, QStringLiteral("进货"));
        }
        TzorCustomSQLGen::ExecuteSQLArray(m_dm, m_sqlGen.GenerateSQL());

        // The new average and the stock raised relative to the stored value:
        // one single-row statement per line, prepared once.
        QSqlQuery move(m_dm.db());
        move.setForwardOnly(true);
        if (!move.prepare(QStringLiteral("update spinfo set AvgPrice = ?, kucun = kucun + ? where bianhao = ?")))
            throw DbError(engineText(move));
        for (int i = 0; i < lineCount(); ++i) {
            move.bindValue(0, averages.at(i).toDouble());
            move.bindValue(1, double(quantity(i)));
            move.bindValue(2, goodsCode(i));
            if (!move.exec())
                throw DbError(engineText(move));
            // Zero affected rows means the goods vanished after the read; throwing stops the whole
            // document before the commit.
            if (move.numRowsAffected() == 0)
                throw DbError(QStringLiteral("产品 %1 已不存在").arg(goodsCode(i)));
        }
        // m_number and m_saved change only after the commit, so a failed save leaves the document
        // unsaved and editable.
        tx.commit();
        m_number = number;
        m_saved = true;
        return true;
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return false;
    }
}

QString StockInDocument::priceText(Money price)
{
    // Two decimals, more only when the price has them.
    QString s = price.toString(4);
    // Trailing zeros are chopped while more than two digits follow the point: with four decimals,
    // 12.5000 becomes 12.50 and 3.1250 becomes 3.125.
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    return s;
}

int StockInDocument::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

int StockInDocument::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StockInDocument::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lineCount())
        return QVariant();
    const int line = index.row();
    if (role == Qt::TextAlignmentRole)
        return index.column() >= QuantityColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    const QString *refused = refusedText(line, index.column());
    if (role == Qt::ForegroundRole)
        return refused ? QVariant(QColor(Qt::red)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // A refused text overrides the stored value for display and edit, so the editor reopens with
    // what was typed.
    if (refused)
        return *refused;
    switch (index.column()) {
    case NameColumn:
        return m_lines.value(line, m_name).toString();
    case SpecificationColumn:
        return m_lines.value(line, m_specification).toString();
    case ModelColumn:
        return m_lines.value(line, m_model).toString();
    case QuantityColumn:
        return QString::number(quantity(line));
    case PriceColumn:
        return priceText(price(line));
    case SubtotalColumn:
        return subtotal(line).toDisplay();
    }
    return QVariant();
}

QVariant StockInDocument::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("商品名称");
    case SpecificationColumn:
        return tr("规格");
    case ModelColumn:
        return tr("型号");
    case QuantityColumn:
        return tr("数量");
    case PriceColumn:
        return tr("进价");
    case SubtotalColumn:
        return tr("小计");
    }
    return QVariant();
}

Qt::ItemFlags StockInDocument::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only quantity and price are editable, and only until the document is saved.
    if (!m_saved && (index.column() == QuantityColumn || index.column() == PriceColumn))
        f |= Qt::ItemIsEditable;
    return f;
}

bool StockInDocument::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_saved)
        return false;
    // The result is false when the text is refused, even though the refused text is kept and
    // shown.
    if (index.column() == QuantityColumn)
        return setQuantity(index.row(), value.toString());
    if (index.column() == PriceColumn)
        return setPrice(index.row(), value.toString());
    return false;
}
