#pragma once

#include "util/Money.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class TDM_frm;

// One line of a walk-in sale, held in memory until checkout.
struct PosLine
{
    QString code;   // spinfo.bianhao: what identifies the line
    QString barcode;
    QString name;
    QString model;
    QString spec;
    QString unit;
    QString description;
    QString pinyin;
    Money price;        // list unit price (单价)
    Money discount;     // fraction taken off: 0.2 = 20 % off
    Money discounted;   // unit price after discount (折后单价)
    qint64 quantity = 0;
    Money amount;   // quantity × price × (1 − discount)
    Money averageCost;
    Money posCommission;   // spinfo.PosDiscount
};

// What the receipt needs of a sale that went through. The number is empty
// in learning mode, where nothing was stored.
struct CompletedSale
{
    QString number;
    bool learning = false;
    bool refund = false;
    int groupId = 0;
    QString groupName;
    QList<PosLine> lines;
    Money total;
    Money charged;
    QString tendered;
    QString change;
};

// The point of sale's current sale: the line set, the till's modes and
// group, and checkout, which stores the whole sale (number, rows with the
// amount charged, stock, group) in one transaction or nothing at all.
// As a table model it is the line grid.
//
// Public actions report their own messages and database errors through
// Dialogs and return whether they went through.
class PosSale : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        BarcodeColumn,
        NameColumn,
        UnitColumn,
        PriceColumn,
        DiscountColumn,
        DiscountedColumn,
        QuantityColumn,
        AmountColumn,
        CodeColumn,
        ModelColumn,
        SpecColumn,
        DescriptionColumn,
        ColumnCount
    };
    enum class Change { Quantity, Price, LineDiscount, WholeDiscount };
    enum class ScanResult { Added, Raised, NotFound, Failed };

    PosSale(TDM_frm &dm, Dialogs &dialogs, QObject *parent = nullptr);

    // Opening the till: creates the groups when there are none, frees those
    // used on earlier days and takes the first free one (else the first);
    // one short write transaction. Then reads the number to show.
    bool open();
    int groupId() const { return m_groupId; }
    QString groupName() const { return m_groupName; }
    // The number the next sale will most likely get; the stored sale draws
    // its own inside its transaction.
    QString shownNumber() const { return m_shownNumber; }
    void refreshShownNumber();

    // --- modes: every change empties the line set -------------------------
    bool returnMode() const { return m_returnMode; }
    bool learningMode() const { return m_learningMode; }
    void setReturnMode();
    void setLearningMode();
    void setNormalMode();
    // "正常" or "练习", with " +  退货" in return mode.
    QString modeText() const;

    // --- lines --------------------------------------------------------------
    int lineCount() const { return int(m_lines.size()); }
    const PosLine &line(int row) const { return m_lines.at(row); }
    const QList<PosLine> &lines() const { return m_lines; }
    qint64 totalQuantity() const;
    Money total() const;
    // Lines that would store something: a quantity other than 0.
    bool hasSellableLines() const;

    // A scanned or typed barcode: the line of the goods goes up by one (down
    // in return mode), or a new line is read from the goods. The row of the
    // line is put in *row. "没有找到相应的货品!" for an unknown barcode.
    ScanResult scanBarcode(const QString &barcode, int *row = nullptr);
    // A goods picked from the search list, by its code (goods without a
    // barcode are told apart by their codes).
    ScanResult addGoods(const QString &code, int *row = nullptr);

    void deleteLine(int row);
    void clearLines();

    // The prompt and the text the input dialog starts with.
    static QString prompt(Change change);
    QString defaultText(Change change, int row) const;
    // The test of Enter in the input dialog: no message.
    bool accepts(Change change, const QString &text) const;
    // Applies a typed value to the line (every line for WholeDiscount). A
    // value the test refuses gives its message and changes nothing.
    bool apply(Change change, int row, const QString &text);

    // --- checkout -----------------------------------------------------------
    // A negative total is paid back: the dialog shows "应退：" and no change.
    bool isRefund() const { return total().isNegative(); }
    // Stores the sale (not in learning mode) with `charged` on every row,
    // calls the after-sale hook and empties the line set. nullopt (after a
    // message) when nothing was stored; the lines are then exactly as they
    // were, so a retry stores the sale once.
    std::optional<CompletedSale> checkout(Money charged, const QString &tendered, const QString &change);

    // Called once for every sale that went through, after its commit (the
    // receipt).
    using AfterSale = std::function<void(const CompletedSale &)>;
    void setAfterSale(AfterSale hook) { m_afterSale = std::move(hook); }

    // --- table model --------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "无折扣", else the percentage paid and "折": 0.2 shows "80折".
    static QString discountText(Money discount);

Q_SIGNALS:
    void modeChanged();
    void totalsChanged();

private:
    struct Checked
    {
        bool ok = false;
        qint64 whole = 0;
        Money value;
        QString refusal;
    };
    Checked check(Change change, const QString &text) const;
    int findCode(const QString &code) const;
    int findBarcode(const QString &barcode) const;
    ScanResult addFromQuery(const QString &sql, const QString &value, int *row);
    bool raise(int row);
    bool setLine(int row, const PosLine &line);
    void emptyLines();
    QString store(Money charged) const;

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    QList<PosLine> m_lines;
    bool m_returnMode = false;
    bool m_learningMode = false;
    int m_groupId = 0;
    QString m_groupName;
    QString m_shownNumber;
    AfterSale m_afterSale;
};
