#pragma once

#include <QDate>
#include <QString>

class Dialogs;
class TDM_frm;

// A customer brings one goods back: it returns to stock and its value is
// credited to the customer's prepaid balance. The number is reserved by a
// placeholder XF row when the screen opens; confirming turns that row into
// the return and writes the journal row, the stock and the account in one
// transaction; closing without confirming removes the placeholder.
class CustomerReturn
{
public:
    // The goods code place reads this until a goods is chosen, and the
    // placeholder row carries it as its goods code.
    static const QString NoGoods;
    static const QString Remark;   // "客户退货": beizhu and zhaiyao of a return

    CustomerReturn(TDM_frm &dm, Dialogs &dialogs);
    ~CustomerReturn();
    CustomerReturn(const CustomerReturn &) = delete;
    CustomerReturn &operator=(const CustomerReturn &) = delete;

    // Draws the number and inserts the placeholder in one transaction.
    bool reserve();
    // Removes the placeholder of an unconfirmed return.
    void release();
    QString number() const { return m_number; }

    // Enter in "条形码：": goods whose stock is counted only. False after
    // the message.
    bool chooseByBarcode(const QString &barcode);
    // From the goods chooser: any goods.
    bool chooseGoods(const QString &code);

    bool hasGoods() const { return !m_code.isEmpty(); }
    QString goodsCode() const { return m_code; }
    QString barcode() const { return m_barcode; }
    // Name, model, specification and description, one a line.
    QString goodsLines() const { return m_lines; }

    struct Entry
    {
        QString customerCode;
        QString customerName;
        QString staffCode;
        QString staffName;
        QDate date;
        QString priceText;
        QString quantityText;
    };
    // "确定": the checks in the screen's order, then one transaction.
    bool confirm(const Entry &entry);
    bool isConfirmed() const { return m_confirmed; }

private:
    bool load(const QString &sql, const QVariantMap &params, bool barcode);

    TDM_frm &m_dm;
    Dialogs &m_dialogs;
    QString m_number;
    bool m_reserved = false;
    bool m_confirmed = false;
    QString m_code;
    QString m_barcode;
    QString m_lines;
};
