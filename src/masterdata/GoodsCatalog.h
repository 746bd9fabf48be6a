#pragma once

#include "masterdata/GoodsListModel.h"

#include <QModelIndex>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Dialogs;
class TDM_frm;
class TzorDBTreeMan;

// The goods kinds of `cptype`.
namespace GoodsKind {
inline QString counted()
{
    return QStringLiteral("计库存产品");
}
inline QString notCounted()
{
    return QStringLiteral("不计库存产品");
}
}

// One goods row of `spinfo`, read afresh.
struct GoodsRecord
{
    QString code;
    QString category;
    QString name;
    QString pinyin;
    QString barcode;
    QString model;
    QString spec;
    QString description;
    QString unit;
    double purchasePrice = 0;
    double referencePrice = 0;
    QString remark;
    QString kind;
    double commission = 0;   // PosDiscount
    double discount = 0;     // Discount
    int bottom = 0;
    int top = 0;
    double stock = 0;
    QVariant averagePrice;   // null until the first purchase

    // Name, model, specification and description, one per line: the goods
    // label of the return screens.
    QString descriptionLines() const;

    // Throws DbError; nullopt when there is no such goods.
    static std::optional<GoodsRecord> read(const TDM_frm &dm, const QString &code);
};

// Who opened the goods list, and so what a choice is for.
enum class GoodsPurpose {
    Catalogue,        // the catalogue manager: a choice opens the edit dialog
    Purchase,         // stock-in: goods whose stock is not counted are refused
    SupplierReturn,   // return to supplier: the same refusal
    SalesDocument,    // sales document: any goods; the list stays open
    CustomerReturn,   // customer return: any goods
};

// What a chooser caller does after a goods was handed over.
enum class AfterChoice { CloseChooser, KeepChooserOpen };

// Hands the chosen goods to the screen that opened the chooser.
using GoodsChosenHandler = std::function<AfterChoice(const GoodsRecord &)>;

// A price history: the caller's query, shown by the history window.
struct PriceHistory
{
    QString title;
    QString sql;
    QVariantMap params;
};

// The rules of the goods list screen: its list, the category it files new
// goods in, deletion, the barcode and keyword searches, change of category,
// price histories and the chooser's hand-over. Messages go to Dialogs.
class GoodsCatalog
{
public:
    GoodsCatalog(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose = GoodsPurpose::Catalogue);

    TDM_frm &dm() const { return m_dm; }
    Dialogs &dialogs() const { return m_dialogs; }
    GoodsPurpose purpose() const { return m_purpose; }
    GoodsListModel &list() { return m_list; }
    const GoodsListModel &list() const { return m_list; }

    // Runs the list query (again); a failure is shown. True when it ran.
    bool refresh();

    // A node of the category tree was selected (invalid: none). The root
    // removes the category filter; another node filters to its subtree and
    // becomes the current category.
    void categorySelected(const TzorDBTreeMan &tree, const QModelIndex &node);
    QString currentCategory() const { return m_currentCategory; }

    // The category a new goods goes into, or nullopt after showing why goods
    // cannot be added there. `selected` is the selected tree node.
    std::optional<QString> categoryForNewGoods(const QModelIndex &selected);

    void searchBarcode(const QString &text);
    void searchKeyword(const QString &text);

    // Asks, then deletes the goods of the row with its pictures and extra
    // prices; refused when the goods has sales lines. True when deleted.
    // A row whose goods is gone (deleted at another till, or a blank row of
    // a page that could not be read) says "该产品已经不存在！" and the list
    // is read again; so do the other actions on a row below.
    bool deleteGoods(int row);

    // Files the goods of the row under another category. True when stored.
    bool changeCategory(int row, const QString &categoryCode);

    // The code of the goods of the row as it is on file now ("修改" and
    // "更改类别" start here), or nullopt after "没有数据" (empty list) or
    // "该产品已经不存在！".
    std::optional<QString> existingGoods(int row);

    // Past prices of the goods of the row; nullopt after a refusal.
    std::optional<PriceHistory> salesPriceHistory(int row) const;
    std::optional<PriceHistory> purchasePriceHistory(int row) const;
    // The prices one customer paid for one goods (the sales document's price dialog).
    static PriceHistory customerPriceHistory(const QString &customerCode, const QString &goodsCode);

    // The chooser's hand-over for the row: the goods read afresh, or nullopt
    // after "没有数据" or a refusal for the purpose.
    std::optional<GoodsRecord> choose(int row);

    // True while the list shows at least one row ("没有数据" otherwise).
    bool hasRows() const;

private:
    void showDbError(const QString &message) const;
    // "该产品已经不存在！", then the list is read again.
    void goodsGone();
    // False after "没有数据" when the row is not in the list.
    bool requireRow(int row) const;

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    GoodsPurpose m_purpose;
    GoodsListModel m_list;
    QString m_currentCategory;
    bool m_nodeSelected = false;
    bool m_rootSelected = false;
};
