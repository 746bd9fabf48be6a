#pragma once

#include "util/Money.h"
#include "data/RowSet.h"
#include "data/TzorADOSQLGen.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Dialogs;
class TDM_frm;

// A purchase document being written: its lines live in memory (one per
// goods) until the whole document is saved in one transaction, which writes
// the InOut rows, moves each goods' average cost and raises its stock.
// As a table model it is the line grid: name, specification, model,
// quantity (editable), price (editable), subtotal.
class StockInDocument : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        SpecificationColumn,
        ModelColumn,
        QuantityColumn,
        PriceColumn,
        SubtotalColumn,
        ColumnCount
    };
    // Results of the add operations besides a line number.
    static constexpr int NoSuchGoods = -1;   // nothing found: the barcode path beeps
    static constexpr int NotAdded = -2;      // refused or failed; a message was shown

    StockInDocument(TDM_frm &dm, Dialogs &dialogs, QObject *parent = nullptr);

    // The number shown when the screen opens; the saved document draws its own.
    QString previewNumber() const;

    int lineCount() const { return m_lines.rowCount(); }
    QString goodsCode(int line) const;
    qint64 quantity(int line) const;
    Money price(int line) const;
    Money subtotal(int line) const;
    qint64 totalQuantity() const;
    // nullopt when the lines add up beyond what Money holds.
    std::optional<Money> totalAmount() const;
    // The footer's text for the total.
    QString totalAmountText() const;

    // The line of the goods, appended with quantity 1 and price 0 when the
    // document has none yet; NoSuchGoods for an unknown code.
    int addGoods(const QString &code);
    // From the goods chooser: goods whose stock is not counted are refused.
    int addChosenGoods(const QString &code);
    // Asks for a goods code, then as addChosenGoods.
    int addGoodsByTypedCode();
    // Enter in the barcode field: NoSuchGoods when no goods has the barcode.
    int addByBarcode(const QString &barcode);
    void removeLine(int line);

    // Whole numbers only (negative ones are returns of a wrong delivery),
    // up to Money::MaxQuantity in size.
    bool setQuantity(int line, const QString &text);
    // Digits and one decimal point, up to Money::MaxAmountUnits; empty means 0.
    bool setPrice(int line, const QString &text);
    // A refused quantity or price stays pending until its cell takes a value
    // or its line goes: the grid shows what was typed (in red) and the save
    // is refused with the focus on it, since the line's previous value is
    // not what the user meant.
    bool hasRefusedEntry() const { return !m_refused.isEmpty(); }
    // Leaving a line: a zero quantity is refused and the line stays in edit.
    bool postLine(int line);

    // Saves the whole document or nothing; the screen closes on true and
    // keeps every line as typed on false. A pending refused entry stops it
    // before anything is read or written (its message was shown when it was
    // typed).
    bool save(const QDate &date);
    bool isSaved() const { return m_saved; }
    // The number of the saved document.
    QString number() const { return m_number; }
    // The cell that stopped the last save: line -1 when none stopped it.
    int failedLine() const { return m_failedLine; }
    // Closing the screen unsaved: a document with lines asks first. True
    // when it may be thrown away.
    bool confirmDiscard() const;
    int failedColumn() const { return m_failedColumn; }

    // The grid.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QString priceText(Money price);

Q_SIGNALS:
    // Lines, quantities or prices changed: footer sums and button states.
    void linesChanged();

private:
    int lineOf(const QString &code) const;
    int appendLine(const QString &code, bool refuseUncounted);
    void lineChanged(int line);
    void refuse(int line, int column, const QString &text, const QString &message);
    void acceptEntry(int line, int column);
    const QString *refusedText(int line, int column) const;

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    SqlRowSet m_lines;
    TzorADOSQLGen m_sqlGen;
    int m_code = -1, m_quantity = -1, m_price = -1, m_name = -1, m_specification = -1, m_model = -1;
    int m_date = -1, m_numberField = -1, m_kind = -1;
    bool m_saved = false;
    QString m_number;
    int m_failedLine = -1;
    int m_failedColumn = -1;
    struct RefusedEntry
    {
        int line;
        int column;
        QString text;
    };
    QList<RefusedEntry> m_refused;   // in the order they were typed
};
