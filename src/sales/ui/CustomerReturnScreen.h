/*
 * Declares the customer-return dialog, which owns one CustomerReturn document and an optional
 * goods chooser, and exposes its fields and actions so a caller such as the return list can run it
 * and read the result.
 */
#pragma once

#include "sales/CustomerReturn.h"
#include "widgets/GoodsChooser.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM_frm;

// "客户退货": one goods a customer brings back.
class CustomerReturnScreen : public QDialog
{
    Q_OBJECT

public:
    explicit CustomerReturnScreen(TDM_frm &dm, QWidget *parent = nullptr);

    // "查找" beside the barcode; without one the goods catalogue chooser opens.
    void setGoodsChooser(GoodsChooser chooser) { m_chooser = std::move(chooser); }

    // The return list checks isConfirmed on this after the dialog ends.
    CustomerReturn &document() { return m_return; }
    // The customer of the confirmed return, for the list to show.
    QString customerCode() const { return m_customerCode; }
    // The code is kept apart from the shown name; confirm sends both.
    void setCustomer(const QString &code, const QString &name);
    void setStaff(const QString &code, const QString &name);

    void chooseCustomer();
    void chooseStaff();
    void chooseGoods();
    void confirm();
    // Releases the number, then closes as QDialog does.
    void done(int result) override;

    QLineEdit *customerEdit() const { return m_customer; }
    QLineEdit *staffEdit() const { return m_staff; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QLineEdit *priceEdit() const { return m_price; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QDateEdit *dateEdit() const { return m_date; }
    QLabel *codeLabel() const { return m_code; }
    QLabel *goodsLabel() const { return m_goods; }
    QPushButton *okButton() const { return m_ok; }

protected:
    // Reserves the number the first time the dialog is shown and rejects if that fails.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void barcodeEntered();
    void showGoods();

    TDM_frm &m_dm;
    CustomerReturn m_return;
    GoodsChooser m_chooser;
    // Set on the first show, so the reservation runs once.
    bool m_opened = false;
    QString m_customerCode;
    QString m_staffCode;
    QLineEdit *m_customer;
    QLineEdit *m_staff;
    QLineEdit *m_number;
    QDateEdit *m_date;
    QLineEdit *m_barcode;
    QLabel *m_code;
    QLabel *m_goods;
    QLineEdit *m_price;
    QLineEdit *m_quantity;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
