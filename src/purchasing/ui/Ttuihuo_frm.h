#pragma once

#include "purchasing/SupplierReturn.h"
#include "widgets/GoodsChooser.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Dialogs;
class TDM_frm;

// The return screen "产品退货：": one goods sent back to its supplier.
class Ttuihuo_frm : public QDialog
{
    Q_OBJECT

public:
    Ttuihuo_frm(TDM_frm &dm, Dialogs &dialogs, QWidget *parent = nullptr);

    // Without a chooser "选择产品" asks for a goods code.
    void setGoodsChooser(GoodsChooser chooser) { m_chooser = std::move(chooser); }
    // Opened from the stock screen: its current goods is taken over.
    void presetGoods(const QString &code);

    SupplierReturn &document() { return m_return; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QLineEdit *priceEdit() const { return m_price; }
    QLineEdit *stockEdit() const { return m_stock; }
    QDateEdit *dateEdit() const { return m_date; }
    QLabel *codeLabel() const { return m_code; }
    QPushButton *okButton() const { return m_ok; }

    // Reserves the number (done when first shown); false when that failed.
    bool reserveNumber();

public Q_SLOTS:
    void chooseGoods();
    void save();
    void reject() override;
    void done(int result) override;

Q_SIGNALS:
    // A return was saved: a stock list on screen is out of date.
    void saved();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void barcodeEntered();
    void showGoods();

    SupplierReturn m_return;
    GoodsChooser m_chooser;
    bool m_opened = false;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_specification = nullptr;
    QLabel *m_description = nullptr;
    QLineEdit *m_stock = nullptr;
    QLineEdit *m_quantity = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_price = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
