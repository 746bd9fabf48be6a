#pragma once

#include <QDate>
#include <QString>

class Dialogs;
class TDM_frm;

// A return of one goods to its supplier. Its document number is reserved
// when the screen opens by a placeholder InOut row; saving completes that
// row and lowers the stock in one transaction; closing without saving
// removes the placeholder.
class SupplierReturn
{
public:
    // The goods code place reads this until a goods is chosen.
    static const QString NoGoods;

    SupplierReturn(TDM_frm &dm, Dialogs &dialogs);
    // Gives back an unused reservation.
    ~SupplierReturn();
    SupplierReturn(const SupplierReturn &) = delete;
    SupplierReturn &operator=(const SupplierReturn &) = delete;

    // Draws the number and inserts the placeholder, in one transaction.
    // False (after "发生错误: ...") when that failed.
    bool reserve();
    // Removes the placeholder of an unsaved return.
    void release();
    QString number() const { return m_number; }

    // Enter in the barcode field: only goods whose stock is counted. False
    // after a message; the screen clears the field.
    bool chooseByBarcode(const QString &barcode);
    // From the goods chooser: goods whose stock is not counted are refused.
    bool chooseGoods(const QString &code);
    // Asks for a goods code, then as chooseGoods.
    bool chooseGoodsByTypedCode();
    // The current goods of the stock screen.
    bool takeOverGoods(const QString &code);

    bool hasGoods() const { return m_code != NoGoods; }
    QString goodsCode() const { return m_code; }
    QString name() const { return m_name; }
    QString model() const { return m_model; }
    QString specification() const { return m_specification; }
    QString description() const { return m_description; }
    QString barcode() const { return m_barcode; }
    // The stock as read when the goods was chosen, for display only.
    double stock() const { return m_stock; }
    QString stockText() const;

    // Checks the goods and the two numbers, then writes; the texts are
    // those of the quantity and return price fields.
    bool save(const QDate &date, const QString &quantityText, const QString &priceText);
    bool isSaved() const { return m_saved; }
    // Closing the screen unsaved: a return with a goods chosen asks first.
    // True when it may be thrown away.
    bool confirmDiscard() const;

private:
    enum class Check { None, CountedOnly, RefuseUncounted };
    bool load(const QString &sql, const QString &param, const QString &value, Check check);

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    QString m_number;
    bool m_reserved = false;
    bool m_saved = false;
    QString m_code = NoGoods;
    QString m_name, m_model, m_specification, m_description, m_barcode;
    double m_stock = 0;
};
