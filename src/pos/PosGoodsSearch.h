#pragma once

#include "masterdata/GoodsSearchIndex.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class Dialogs;
class TDM_frm;

// The till's goods search ("货品搜索"): the goods whose barcode, name,
// pinyin code, model or specification hold the typed text. The catalogue is
// read into memory in slices while the till is idle; until then a bounded
// query answers. Goods whose own text holds the typed text come first, then
// those found through other readings of their name (GoodsSearchIndex); the
// bounded query looks at the stored text only. At most MaxRows goods are listed: a cashier narrows the
// text rather than scrolls through thousands.
class PosGoodsSearch : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 200;
    enum Column { BarcodeColumn, NameColumn, PinyinColumn, ModelColumn, SpecColumn, ColumnCount };

    PosGoodsSearch(TDM_frm &dm, Dialogs &dialogs, QObject *parent = nullptr);

    // The columns of spinfo the search looks in.
    static QStringList searchedColumns();

    // Reads the next slice of the catalogue; true once all of it is in. A
    // database error is reported once and the bounded query stays in use.
    bool buildStep();
    bool isBuilt() const { return m_index.isBuilt() || m_failed; }

    // Lists the goods holding `keyword`; an empty keyword lists none.
    void setKeyword(const QString &keyword);
    QString keyword() const { return m_keyword; }
    // The goods code of a listed row.
    QString code(int row) const;
    // The code of the goods whose barcode is exactly `text` (a scan), or an
    // empty text.
    QString codeForBarcode(const QString &text) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString code;
        QString columns[ColumnCount];
    };
    QList<Row> read(const QString &keyword) const;

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    GoodsSearchIndex m_index;
    bool m_failed = false;
    QString m_keyword;
    QList<Row> m_rows;
};
