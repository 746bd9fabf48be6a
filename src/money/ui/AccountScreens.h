#pragma once

#include "masterdata/PartyRecords.h"
#include "money/CompanyAccounts.h"
#include "money/CompanyLedger.h"
#include "widgets/ListScreen.h"

#include <QDialog>
#include <optional>

class DataGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM_frm;

// An account picked from the account list: number and name.
using ChosenAccount = ChosenParty;

// The company's account list, for managing the accounts or, as a picker,
// for choosing one (a double-click or Enter on a row chooses it).
//
//   if (const auto a = Tzhanghao_list_frm::chooseAccount(dm, this)) { m_accountCode = a->code; … }
class Tzhanghao_list_frm : public ListScreen
{
    Q_OBJECT

public:
    enum class Mode { Manage, Pick };

    Tzhanghao_list_frm(TDM_frm &dm, Mode mode = Mode::Manage, QWidget *parent = nullptr);

    static std::optional<ChosenAccount> chooseAccount(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const std::optional<ChosenAccount> &chosen() const { return m_chosen; }

    void addAccount();
    void editAccount();
    void deleteAccount();
    void requery(const QString &keepCode = QString());

private:
    QString currentCode() const;
    QString currentName() const;
    void rowActivated();

    TDM_frm &m_dm;
    Mode m_mode;
    CompanyAccounts m_accounts;
    DataGrid *m_grid = nullptr;
    std::optional<ChosenAccount> m_chosen;
};

// "新增本公司收入支出帐号" and "修改本公司收入支出帐号".
class AccountDialog : public QDialog
{
    Q_OBJECT

public:
    // An empty code: a new account.
    AccountDialog(TDM_frm &dm, const QString &code, const QString &name, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QString savedCode() const { return m_saved; }
    void save();

private:
    CompanyAccounts m_accounts;
    bool m_new;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QString m_saved;
};

// "本公司帐号管理": the balance of every account that has ledger rows.
class Tzhanghao_now_frm : public ListScreen
{
    Q_OBJECT

public:
    explicit Tzhanghao_now_frm(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    void requery();
    // A double-click: the ledger rows of the current account.
    void showDetails();
    void transfer();

private:
    TDM_frm &m_dm;
    CompanyAccounts m_accounts;
    DataGrid *m_grid = nullptr;
};

// "公司帐号之间划转": money from one company account to another.
class Thuazhuan_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Thuazhuan_frm(TDM_frm &dm, QWidget *parent = nullptr);

    TransferForm form() const;
    void setPayingAccount(const ChosenAccount &account);
    void setReceivingAccount(const ChosenAccount &account);
    QLineEdit *amountEdit() const { return m_amount; }
    QLabel *capitalLabel() const { return m_capital; }
    QLineEdit *numberEdit() const { return m_number; }
    void save();

private:
    void chooseStaff();
    void showCapital();

    TDM_frm &m_dm;
    CompanyLedger m_ledger;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QString m_fromCode;
    QString m_toCode;
    QLineEdit *m_amount = nullptr;
    QLabel *m_capital = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_staff = nullptr;
    QString m_staffCode;
};
