#pragma once

#include "masterdata/ExtraPriceModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Dialogs;
class TDM_frm;

// The fields of the goods dialogs, as far as a message puts the focus on them.
enum class GoodsField {
    None,
    Code,
    Barcode,
    Name,
    Pinyin,
    Kind,
    Model,
    Top,
    Spec,
    Bottom,
    Description,
    Unit,
    Discount,
    Commission,
    PurchasePrice,
    ReferencePrice,
    Remark,
    Prices,
};

// What the goods dialogs show and the user typed, as text.
struct GoodsForm
{
    QString code;
    QString barcode;
    QString name;
    QString pinyin;
    QString kind;
    QString model;
    QString top;
    QString spec;
    QString bottom;
    QString description;
    QString unit;
    QString discount;         // Discount, "POS销售打折比例"
    QString commission;       // PosDiscount, hidden
    QString purchasePrice;    // jinjia, hidden
    QString referencePrice;   // cankaoshoujia
    QString remark;
};

// One picture row of a goods (`chanpinpic`).
struct GoodsPicture
{
    QVariant id;    // 编号; null while the new goods is not saved yet
    QString code;   // bianhao
    QString file;   // pic: file name in the pictures folder
};

// The rules of the new-goods and edit-goods dialogs: the goods code, the
// checks of "保存" with their messages and focus, the insert or update with
// the extra prices in one transaction, and the goods' pictures.
//
// Pictures of a new goods are copied into the pictures folder at once but
// their rows are written with the goods; discarding the new goods removes the
// copies. Pictures of an existing goods are stored at once.
class GoodsEditor
{
public:
    enum class Mode { New, Edit };

    // A new goods in `category`: the code shown is drawn now and confirmed
    // (or replaced, when another till took it) inside the save. Throws DbError.
    static std::unique_ptr<GoodsEditor> forNew(TDM_frm &dm, Dialogs &dialogs, const QString &category);
    // The goods `code` read afresh; an unknown code gives a blank form.
    // Throws DbError.
    static std::unique_ptr<GoodsEditor> forEdit(TDM_frm &dm, Dialogs &dialogs, const QString &code);
    ~GoodsEditor();

    Mode mode() const { return m_mode; }
    QString code() const { return m_code; }
    QString category() const { return m_category; }
    const GoodsForm &initialForm() const { return m_initial; }

    QString pinyinFor(const QString &name) const;

    struct SaveResult
    {
        bool saved = false;
        GoodsField focus = GoodsField::None;
    };
    // Checks and stores the goods. Empty limit fields are set to their
    // defaults in `form`, as the dialog shows them. Every refusal is shown.
    SaveResult save(GoodsForm &form);
    // Leaves without saving: pending prices are dropped; for a new goods its
    // copied pictures are removed.
    void discard();

    // --- pictures ------------------------------------------------------------
    QString pictureFolder() const;
    // Loads the stored picture rows (an existing goods). A failure is shown.
    void loadPictures();
    const QList<GoodsPicture> &pictures() const { return m_pictures; }
    // The file of a picture row when it exists, else empty.
    QString picturePath(int row) const;
    // Asks for a picture file; remembers and returns it (empty when cancelled).
    QString choosePicture();
    void setChosenPicture(const QString &path) { m_chosen = path; }
    QString chosenPicture() const { return m_chosen; }
    // Copies the chosen picture into the pictures folder under a name no
    // other picture has, and files it under the goods. True when saved.
    bool savePicture();
    // Removes a picture row (the file of a stored one stays). True when removed.
    bool deletePicture(int row);
    // The picture to show full size, or empty after "没有可以显示的图片".
    QString pictureToView(const QString &shownPath) const;

    // --- extra prices ----------------------------------------------------------
    ExtraPriceModel &prices() { return m_prices; }
    // Loads the goods' prices the first time the price tab is shown.
    void showPrices();
    // Accepts the row as typed; refused without a price.
    bool postPriceRow(int row);
    // Posts the current row, then adds one; returns it or -1.
    int addPriceRow(int currentRow);
    void deletePriceRow(int row);

    // "12" or "12.5" → "12", "12.5"; a stored number in its shortest text.
    static QString numberText(double value);
    // A rate as the dialogs show it: ",0.00;(,0.00)", up to four decimals.
    static QString rateText(double value);

private:
    GoodsEditor(TDM_frm &dm, Dialogs &dialogs, Mode mode);

    struct Values
    {
        double purchasePrice = 0;
        double referencePrice = 0;
        double commission = 0;
        double discount = 0;
        int bottom = 0;
        int top = 0;
        bool notCounted = false;
    };
    std::optional<GoodsField> checkRates(const GoodsForm &form, Values &values) const;
    std::optional<GoodsField> convert(const GoodsForm &form, Values &values) const;
    bool barcodeTaken(const QString &barcode) const;
    QString uniquePictureName(const QString &fileName) const;
    void showDbError(const QString &message) const;
    void reloadStoredPictures();

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    Mode m_mode;
    QString m_code;
    QString m_category;
    GoodsForm m_initial;
    QList<GoodsPicture> m_pictures;
    QStringList m_copiedFiles;   // copies made for a new goods, removed on discard
    QString m_chosen;
    ExtraPriceModel m_prices;
    bool m_finished = false;
};
