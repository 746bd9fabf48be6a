#pragma once

#include "masterdata/GoodsCatalog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SalesDocument;
class TDM_frm;

// "单价与数量": price and quantity of one goods picked for a sales document.
// Enter moves on from field to field; "确定" and "确定并新增" add the line
// through the document.
class PriceQuantityDialog : public QDialog
{
    Q_OBJECT

public:
    // How the dialog ended: what the goods chooser does next.
    enum Outcome { GaveUp, AddedAndClose, AddedAndMore };

    PriceQuantityDialog(TDM_frm &dm, SalesDocument &document, const GoodsRecord &goods, const QString &customerCode,
                        QWidget *parent = nullptr);

    Outcome outcome() const { return m_outcome; }

    QLineEdit *priceEdit() const { return m_price; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QLabel *stockLabel() const { return m_stock; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *okAndMoreButton() const { return m_okAndMore; }
    QToolButton *otherPricesButton() const { return m_otherPrices; }

    void confirm(Outcome outcome);
    void showPriceHistory();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDM_frm &m_dm;
    SalesDocument &m_document;
    GoodsRecord m_goods;
    QString m_customerCode;
    Outcome m_outcome = GaveUp;
    QLineEdit *m_price;
    QLineEdit *m_quantity;
    QLabel *m_stock;
    QPushButton *m_ok;
    QPushButton *m_okAndMore;
    QPushButton *m_giveUp;
    QToolButton *m_otherPrices;
};
