#pragma once

#include "masterdata/PartyRecords.h"
#include "money/CustomerAccounts.h"
#include "widgets/ListScreen.h"

#include <QDialog>
#include <optional>

class AmountEdit;
class DataGrid;
class DateRangeBar;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM_frm;

// "客户资金状况": the customers whose account holds a balance or a debt.
class Tkehu_zijin_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Tkehu_zijin_frm(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }

    void list(const FundsFilter &filter);
    void treeChosen(QTreeWidgetItem *node);
    void refundCash();
    void showRefunds();
    void showMovements();
    void print();

private:
    TDM_frm &m_dm;
    CustomerAccounts m_accounts;
    QTreeWidget *m_tree = nullptr;
    DataGrid *m_grid = nullptr;
    FundsFilter m_shown;
};

// "客户资金往来": every money movement with customers; payments made
// outside a sale are entered and deleted here.
class Tkehu_zijin_wanglai_frm : public QDialog
{
    Q_OBJECT

public:
    // With a customer number: that customer's movements (opened from the
    // funds overview).
    Tkehu_zijin_wanglai_frm(TDM_frm &dm, const QString &customerCode = QString(), QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    DateRangeBar *rangeBar() const { return m_range; }
    // The customer a payment would go to: the current row's, or the chosen
    // customer without movements.
    std::optional<ChosenParty> paymentTarget() const;

    void list(const MovementFilter &filter);
    void treeChosen(QTreeWidgetItem *node);
    void payIn();
    void deletePayment();
    void print();

private:
    TDM_frm &m_dm;
    CustomerAccounts m_accounts;
    QTreeWidget *m_tree = nullptr;
    DateRangeBar *m_range = nullptr;
    DataGrid *m_grid = nullptr;
    // Set while a chosen customer has no movements to show.
    std::optional<ChosenParty> m_emptyTarget;
};

// "打款": a payment into a customer's account outside any sale.
class Tdakuan_frm : public QDialog
{
    Q_OBJECT

public:
    Tdakuan_frm(TDM_frm &dm, const ChosenParty &customer, QWidget *parent = nullptr);
    ~Tdakuan_frm() override;

    CustomerMoneyForm form() const;
    AmountEdit *amountEdit() const { return m_amount; }
    QLabel *capitalLabel() const { return m_capital; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *staffEdit() const { return m_staff; }
    QLabel *accountLabel() const { return m_account; }
    QPlainTextEdit *remarkEdit() const { return m_remark; }
    void setStaff(const ChosenParty &staff);
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCapital();

    TDM_frm &m_dm;
    ChosenParty m_customer;
    CustomerAccounts m_accounts;
    QLabel *m_account = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_number = nullptr;
    AmountEdit *m_amount = nullptr;
    QLabel *m_capital = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_staff = nullptr;
    QString m_staffCode;
};

// "向客户退现金": cash paid out of a customer's prepaid balance.
class Ttuixianjin_frm : public QDialog
{
    Q_OBJECT

public:
    Ttuixianjin_frm(TDM_frm &dm, const ChosenParty &customer, const QVariant &shownBalance, QWidget *parent = nullptr);

    CustomerMoneyForm form() const;
    AmountEdit *amountEdit() const { return m_amount; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *balanceEdit() const { return m_balance; }
    QLineEdit *staffEdit() const { return m_staff; }
    void setStaff(const ChosenParty &staff);
    void save();

private:
    TDM_frm &m_dm;
    ChosenParty m_customer;
    CustomerAccounts m_accounts;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_balance = nullptr;
    AmountEdit *m_amount = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_staff = nullptr;
    QString m_staffCode;
};

// "向客户退现金明细": the cash refunds, one customer's or everyone's; a
// refund is undone here.
class Ttuixianjin_m_frm : public ListScreen
{
    Q_OBJECT

public:
    Ttuixianjin_m_frm(TDM_frm &dm, const QString &customerCode, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    // The customer whose refund was undone last, for the funds overview.
    const std::optional<QString> &lastUndone() const { return m_lastUndone; }

    void requery();
    void deleteRefund();
    void print();

private:
    TDM_frm &m_dm;
    QString m_customerCode;
    CustomerAccounts m_accounts;
    DateRangeBar *m_range = nullptr;
    DataGrid *m_grid = nullptr;
    bool m_everyCustomer = false;
    std::optional<QString> m_lastUndone;
};

// "客户收支情况": one customer's amounts due against amounts paid.
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    // An unknown or empty number selects the first customer.
    TForm1(TDM_frm &dm, const QString &customerCode, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QComboBox *customerBox() const { return m_customers; }
    void showCustomer(int index);

private:
    CustomerAccounts m_accounts;
    QList<ChosenParty> m_list;
    QComboBox *m_customers = nullptr;
    DataGrid *m_grid = nullptr;
};
