#pragma once

#include "data/WholeResult.h"
#include "masterdata/GoodsSearchIndex.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class TDM_frm;

// The goods list: one row per goods in the columns of the list query, in
// the order of the goods code unless a column was chosen for sorting. Rows
// are read a page at a time as a view asks for them, and only a few pages
// are kept, so a catalogue of several hundred thousand goods opens at once
// and costs little memory. The whole list in code order is paged straight
// from the database; a filtered or re-sorted list first collects the row ids
// it shows, then pages by them.
//
// What the list shows is the list query, narrowed by a barcode (re-queried),
// and then by one filter: a category subtree or a keyword. The two filters
// replace each other, and a keyword that matches no row leaves the whole list.
//
// Printing and export read the rows shown in one pass (WholeStatementSource),
// not page by page.
class GoodsListModel : public QAbstractTableModel, public WholeStatementSource
{
    Q_OBJECT

public:
    enum Column {
        Code,             // 编号
        Category,         // pbianhao
        Name,             // 产品名称
        Pinyin,           // 名称拼音简码
        Barcode,          // 条形码
        Model,            // 型号
        Spec,             // 规格
        Description,      // 描述
        Unit,             // 计量单位
        PurchasePrice,    // 进价
        ReferencePrice,   // 参考销售价格
        Remark,           // 备注
        Kind,             // 产品种类
        Commission,       // PosDiscount
        Bottom,           // bottom2
        Top,              // top2
        Discount,         // Discount
        ColumnCount
    };

    enum class Filter { None, Category, Keyword };

    explicit GoodsListModel(const TDM_frm &dm, QObject *parent = nullptr);
    ~GoodsListModel() override;

    // The field name of a column as the list query names it.
    static QString fieldName(int column);

    // Runs the list query again with the barcode, filter and order in force.
    // Throws DbError.
    void refresh();
    bool isOpen() const { return m_open; }

    // The barcode search: a trimmed non-empty text lists only goods with that
    // barcode, an empty one the whole list. The filter stays. Throws DbError.
    void setBarcode(const QString &barcode);
    QString barcode() const { return m_barcode; }

    // Goods whose category is one of `keys`; nullopt removes the filter.
    // Throws DbError.
    void setCategoryFilter(const std::optional<QSet<QString>> &keys);
    // Rows with the keyword in any text column. An empty keyword removes the
    // filter; one that matches nothing removes it too, so every row shows.
    // Does nothing on an empty list. Throws DbError.
    void setKeywordFilter(const QString &keyword);
    Filter filter() const { return m_filter; }
    QString keyword() const { return m_keyword; }

    // Builds the keyword index ahead of the first search. Throws DbError.
    void prepareSearch();
    // One slice of that work, for an idle moment; true when the index is complete.
    bool prepareSearchStep();
    bool isSearchPrepared() const { return m_index.isBuilt(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Titles are the field names unless a screen gives its own.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // Orders by the column in the database; the filters stay.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Every row shown, in the list's order and columns: the whole list by the
    // code index, a narrowed or re-sorted one by the row ids it holds (a
    // goods deleted meanwhile gives a row of nulls, as it shows blank).
    // Inactive before the list is opened. Throws DbError.
    QSqlQuery wholeStatement() const override;

    // Stored value of a cell (null when the goods has gone meanwhile).
    QVariant value(int row, int column) const;
    QString code(int row) const { return value(row, Code).toString(); }
    // Position of a goods in the list, or -1.
    int rowOfCode(const QString &code) const;

    // Rows currently held in memory (for the benchmark and tests).
    int cachedRows() const;
    qsizetype searchIndexBytes() const { return m_index.memoryBytes(); }

    static constexpr int PageSize = 64;
    static constexpr int MaxPages = 48;

    // True while the list is paged straight from the database (no ids held).
    bool isPagedFromDatabase() const { return m_paged; }

private:
    using Row = std::vector<QVariant>;
    struct Page
    {
        std::vector<Row> rows;
        std::vector<qint64> ids;   // row id of each row (0 when it could not be read)
    };

    QString whereClause(QVariantMap &params, bool withCategory) const;
    QString orderClause() const;
    std::vector<qint64> queryIds(bool withCategory) const;
    const Row *rowAt(int row) const;
    const Page &page(int pageNo) const;
    void readPage(int pageNo, Page &page) const;
    void resetTo(std::vector<qint64> ids);
    void resetToWholeList();
    void requery();
    void applyKeyword();

    const TDM_frm &m_dm;
    bool m_open = false;
    QString m_barcode;
    Filter m_filter = Filter::None;
    QSet<QString> m_categoryKeys;
    QString m_keyword;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    bool m_paged = false;
    int m_count = 0;             // rows while paged from the database
    std::vector<qint64> m_ids;   // rows otherwise
    QHash<int, QString> m_titles;
    GoodsSearchIndex m_index;

    mutable QHash<int, std::shared_ptr<Page>> m_pages;
    mutable std::list<int> m_recent;   // most recently used page first
};
