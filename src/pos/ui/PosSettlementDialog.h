#pragma once

#include <QDialog>

class AmountEdit;
class PosSale;
class QLabel;
class QLineEdit;
class QPushButton;

// "结帐": the amount due, the amount charged and tendered, the change and
// the round-off. "确定 [Enter]" has the sale stored (nothing in learning
// mode) and closes; a failed save keeps the dialog open with the sale as it
// was. Esc gives up without writing anything.
class PosSettlementDialog : public QDialog
{
    Q_OBJECT

public:
    PosSettlementDialog(PosSale &sale, QWidget *parent = nullptr);

    void roundOff();
    void confirm();

    QLabel *dueCaption() const { return m_dueCaption; }
    QLabel *chargedCaption() const { return m_chargedCaption; }
    QLineEdit *dueEdit() const { return m_due; }
    AmountEdit *chargedEdit() const { return m_charged; }
    AmountEdit *tenderedEdit() const { return m_tendered; }
    QLineEdit *changeEdit() const { return m_change; }
    QPushButton *okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChange();

    PosSale &m_sale;
    bool m_done = false;
    QLabel *m_dueCaption;
    QLabel *m_chargedCaption;
    QLineEdit *m_due;
    AmountEdit *m_charged;
    AmountEdit *m_tendered;
    QLineEdit *m_change;
    QPushButton *m_ok;
};
