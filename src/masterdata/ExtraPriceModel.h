#pragma once

#include "util/Money.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class TDM_frm;

// The extra prices of one goods (`SpJianGe`), edited in memory and written
// together with the goods when it is saved.
class ExtraPriceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Price, Notes, ColumnCount };
    static constexpr int MaxNotesLength = 50;

    using QAbstractTableModel::QAbstractTableModel;

    // Reads the stored prices of the goods; pending changes are dropped. Throws DbError.
    void load(const TDM_frm &dm, const QString &goodsCode);
    bool isLoaded() const { return m_loaded; }
    // No stored prices yet (a new goods).
    void startEmpty();

    // A new empty row; returns its position.
    int addRow();
    void deleteRow(int row);
    // The first row that has no price, or -1.
    int firstRowWithoutPrice() const;
    bool hasPrice(int row) const;
    bool hasPendingChanges() const;

    // Writes every pending change under `goodsCode`, inside the caller's
    // transaction. Throws DbError.
    void write(const TDM_frm &dm, const QString &goodsCode) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Price: digits and one "." (empty clears it); notes: up to 50 characters.
    // A refused price is told to the refusal handler.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // "12", "12.5", ".5" (Money::parseTyped with the amount rule); nothing
    // else is a price.
    static std::optional<Money> parsePrice(const QString &text);
    // What a refused price says: "“x”不是有效的数值！" or the bound.
    static QString refusalText(const QString &text);
    // Who tells the user that a typed price was refused.
    void setRefusalHandler(std::function<void(const QString &text)> handler) { m_refused = std::move(handler); }
    // A price as shown: at least two decimals, up to four.
    static QString priceText(Money price);

private:
    struct Row
    {
        QVariant id;   // null for a row not stored yet
        std::optional<Money> price;
        QString notes;
        bool changed = false;
    };

    std::function<void(const QString &)> m_refused;
    bool m_loaded = false;
    std::vector<Row> m_rows;
    std::vector<QVariant> m_deleted;
};
