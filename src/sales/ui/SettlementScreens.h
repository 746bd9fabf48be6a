#pragma once

#include "sales/SalesDocument.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDM_frm;

// "合计": the amount due and how much the customer pays now. Opened by the
// document screen's "确定"; accepted once the document is settled.
class SettlementScreen : public QDialog
{
    Q_OBJECT

public:
    SettlementScreen(TDM_frm &dm, SalesDocument &document, const SalesHeader &header, QWidget *parent = nullptr);

    // "结算方式" for a customer holding a prepaid balance; tests answer it.
    using MethodAsker = std::function<bool(SettlementScreen &, SettlementKind, const SettlementAmounts &)>;
    void setMethodAsker(MethodAsker asker) { m_askMethod = std::move(asker); }

    SettlementKind kind() const;
    SettlementAmounts amounts() const;
    void confirm();
    void updateDebt();

    QLabel *dueLabel() const { return m_due; }
    QRadioButton *option(SettlementKind kind) const;
    QLineEdit *fullEdit() const { return m_full; }
    QLineEdit *discountedEdit() const { return m_discounted; }
    QLineEdit *paidNowEdit() const { return m_paidNow; }
    QLineEdit *debtEdit() const { return m_debt; }
    QPushButton *okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOption();

    TDM_frm &m_dm;
    SalesDocument &m_document;
    SalesHeader m_header;
    Money m_dueAmount;
    MethodAsker m_askMethod;
    QLabel *m_due;
    QRadioButton *m_fullOption;
    QRadioButton *m_discountedOption;
    QRadioButton *m_creditOption;
    QLineEdit *m_full;
    QLineEdit *m_discounted;
    QLineEdit *m_paidNow;
    QLabel *m_debtCaption;
    QLineEdit *m_debt;
    QPushButton *m_ok;
};

// "结算方式": cash, or a deduction from the customer's prepaid balance.
class SettlementMethodScreen : public QDialog
{
    Q_OBJECT

public:
    SettlementMethodScreen(SalesDocument &document, const SalesHeader &header, SettlementKind kind,
                           const SettlementAmounts &amounts, const CustomerAccount &account, QWidget *parent = nullptr);

    void confirm();
    QRadioButton *cashOption() const { return m_cash; }
    QRadioButton *balanceOption() const { return m_balance; }
    QPushButton *okButton() const { return m_ok; }

protected:
    // Enter on a way of paying settles with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SalesDocument &m_document;
    SalesHeader m_header;
    SettlementKind m_kind;
    SettlementAmounts m_amounts;
    QRadioButton *m_cash;
    QRadioButton *m_balance;
    QPushButton *m_ok;
};
