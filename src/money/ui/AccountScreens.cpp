/*
 * Screens for the company's own money accounts: a list that manages accounts or picks one, a
 * new/edit dialog, a balance view and a transfer dialog. Storage is left to CompanyAccounts and
 * CompanyLedger. The screens only gather input, pass it on, and reload their grid when a call
 * reports success. Grids keep their selection across reloads by matching the account number of the
 * row that was current. Dialogs are accepted only after their save call succeeds, so callers check
 * exec() == Accepted before they requery.
 */
#include "money/ui/AccountScreens.h"

#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "money/ui/IncomeExpenseScreens.h"
#include "money/ui/MoneyFormParts.h"
#include "widgets/DataGrid.h"
#include "widgets/EmptyListDoubleClick.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/ScreenParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace MoneyFormParts;

// --- account list -----------------------------------------------------------------

Tzhanghao_list_frm::Tzhanghao_list_frm(TDM_frm &dm, Mode mode, QWidget *parent)
    : ListScreen(mode == Mode::Pick ? tr("选择收入支出帐号") : tr("本公司收支帐号管理"), parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_accounts(dm)
{
    QPushButton *add = addToolButton(tr("  新增  "));
    QPushButton *edit = addToolButton(tr("  修改  "));
    QPushButton *remove = addToolButton(tr("  删除  "));
    QPushButton *close = addToolButton(tr("退出"));
    m_grid = addGrid();
    m_grid->setColumns(CompanyAccounts::listColumns());
    // Only the picker shows the double-click hint and a status line, because managing the list has
    // nothing to choose.
    if (mode == Mode::Pick) {
        m_grid->setStatusHint(tr("双击鼠标左键进行选择"));
        addStatusLine();
    }
    connect(add, &QPushButton::clicked, this, &Tzhanghao_list_frm::addAccount);
    connect(edit, &QPushButton::clicked, this, &Tzhanghao_list_frm::editAccount);
    connect(remove, &QPushButton::clicked, this, &Tzhanghao_list_frm::deleteAccount);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowActivated, this, &Tzhanghao_list_frm::rowActivated);
    resize(520, 460);
    // On this first load nothing is current yet, so row 0 is selected whenever there are rows.
    requery();
    m_grid->view()->setFocus();
}

std::optional<ChosenAccount> Tzhanghao_list_frm::chooseAccount(TDM_frm &dm, QWidget *parent)
{
    // rowActivated sets m_chosen before accept(), so an Accepted result carries the chosen
    // account. The copy is taken before the stack dialog is destroyed.
    Tzhanghao_list_frm picker(dm, Mode::Pick, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}

QString Tzhanghao_list_frm::currentCode() const
{
    // Looked up by the column titled 编号. An empty result, which is also what no current row gives,
    // makes edit refuse and picking do nothing.
    return m_grid->currentValue(QStringLiteral("编号")).toString();
}

QString Tzhanghao_list_frm::currentName() const
{
    return m_grid->currentValue(QStringLiteral("收支帐号名称")).toString();
}

void Tzhanghao_list_frm::requery(const QString &keepCode)
{
    // Read before the model is swapped, so the same account can be made current again afterwards.
    // A new account's code comes in as keepCode instead.
    const QString code = keepCode.isEmpty() ? currentCode() : keepCode;
    std::unique_ptr<QSqlQueryModel> rows = m_accounts.openList();
    // A null result becomes an empty model, so the grid always has a model and simply shows no
    // rows.
    m_grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    // Every row is loaded so that the search below and rowCount see the whole list, not just the
    // first fetched batch.
    m_grid->model().fetchAll();
    // Example: with codes 01, 02, 03 and code 02, row 1 is selected. An unknown code falls back to
    // row 0, and no rows gives -1, which leaves the selection alone.
    int row = m_grid->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !code.isEmpty() && r < m_grid->rowCount(); ++r)
        if (m_grid->value(r, QStringLiteral("编号")).toString() == code)
            row = r;
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void Tzhanghao_list_frm::rowActivated()
{
    // Outside picking a double-click does nothing.
    if (m_mode != Mode::Pick || currentCode().isEmpty())
        return;
    // Stored before accept() so that chooseAccount can read it after exec returns.
    m_chosen = ChosenAccount{currentCode(), currentName()};
    accept();
}

void Tzhanghao_list_frm::addAccount()
{
    // An empty code makes this a new-account dialog. Its savedCode then tells requery which row to
    // select.
    AccountDialog dialog(m_dm, QString(), QString(), this);
    if (dialog.exec() == QDialog::Accepted)
        requery(dialog.savedCode());
    m_grid->view()->setFocus();
}

void Tzhanghao_list_frm::editAccount()
{
    // An empty current code means no row is selected, so editing refuses with a message instead of
    // opening an empty dialog.
    if (currentCode().isEmpty()) {
        m_dm.dialogs().information(tr("没有数据"));
        return;
    }
    AccountDialog dialog(m_dm, currentCode(), currentName(), this);
    // A plain requery works here because editing keeps the account's code, so the same row is
    // found again.
    if (dialog.exec() == QDialog::Accepted)
        requery();
    m_grid->view()->setFocus();
}

void Tzhanghao_list_frm::deleteAccount()
{
    // Any confirmation or refusal is left to CompanyAccounts::remove. The list is reloaded
    // whatever it did.
    m_accounts.remove(currentCode(), currentName());
    requery();
    m_grid->view()->setFocus();
}

// --- new and edit account -------------------------------------------------------------

AccountDialog::AccountDialog(TDM_frm &dm, const QString &code, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_accounts(dm)
    , m_new(code.isEmpty())
{
    // m_new, taken from the empty code, chooses the title here and, in save, which CompanyAccounts
    // call stores the name.
    setWindowTitle(m_new ? tr("新增本公司收入支出帐号") : tr("修改本公司收入支出帐号"));
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(windowTitle(), this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);
    auto *form = new QFormLayout;
    auto *enter = new EnterMovesFocus(this);
    m_code = readOnlyField(this);
    // A new account shows previewCode()'s number. The code actually stored is whatever saveNew
    // returns.
    m_code->setText(m_new ? m_accounts.previewCode() : code);
    m_name = new QLineEdit(name, this);
    m_name->setMinimumWidth(260);
    enter->watch(m_name);
    form->addRow(tr("编号："), m_code);
    form->addRow(tr("收支帐号名称："), m_name);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = ScreenParts::button(tr("保存"), this, buttons);
    QPushButton *discard = ScreenParts::button(tr("放弃"), this, buttons);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &AccountDialog::save);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
    m_name->setFocus();
}

void AccountDialog::save()
{
    // A new account takes its stored code from saveNew. An edit keeps the shown code. In both
    // paths m_saved is set before accept(), so savedCode is valid whenever the dialog was
    // accepted.
    if (m_new) {
        if (const std::optional<QString> code = m_accounts.saveNew(m_name->text())) {
            m_saved = *code;
            accept();
            return;
        }
    } else if (m_accounts.saveEdit(m_code->text(), m_name->text())) {
        m_saved = m_code->text();
        accept();
        return;
    }
    // After a refusal the dialog stays open and focus returns to the name for correction.
    m_name->setFocus();
}

// --- balances ---------------------------------------------------------------------

Tzhanghao_now_frm::Tzhanghao_now_frm(TDM_frm &dm, QWidget *parent)
    : ListScreen(tr("本公司帐号状况"), parent)
    , m_dm(dm)
    , m_accounts(dm)
{
    setWindowTitle(tr("本公司帐号管理"));
    QPushButton *transferButton = addToolButton(tr("公司帐号之间划转"));
    QPushButton *close = addToolButton(tr("退出"));
    m_grid = addGrid();
    m_grid->setColumns(CompanyAccounts::balanceColumns());
    m_grid->setStatusHint(tr("提示：双击查看明细。"));
    addStatusLine();
    connect(transferButton, &QPushButton::clicked, this, &Tzhanghao_now_frm::transfer);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowActivated, this, &Tzhanghao_now_frm::showDetails);
    resize(560, 460);
    requery();
    m_grid->view()->setFocus();
}

void Tzhanghao_now_frm::requery()
{
    // This grid names its code column bianhao, not 编号. The current code is read before the model
    // is replaced so the row can be found again.
    const QString code = m_grid->currentValue(QStringLiteral("bianhao")).toString();
    std::unique_ptr<QSqlQueryModel> rows = m_accounts.openBalances();
    m_grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    m_grid->model().fetchAll();
    // Same reselection as the account list: the first row by default, the row with a matching code
    // if there is one, and nothing on an empty grid.
    int row = m_grid->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !code.isEmpty() && r < m_grid->rowCount(); ++r)
        if (m_grid->value(r, QStringLiteral("bianhao")).toString() == code)
            row = r;
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void Tzhanghao_now_frm::showDetails()
{
    const QString code = m_grid->currentValue(QStringLiteral("bianhao")).toString();
    // No current row gives an empty code, and no detail screen opens.
    if (code.isEmpty())
        return;
    // The company ledger screen, filtered to this one account.
    Tgongshi_sz_m_frm details(m_dm, LedgerFilter::account(code), this);
    details.exec();
    // Entries may have been deleted there.
    requery();
    m_grid->view()->setFocus();
}

void Tzhanghao_now_frm::transfer()
{
    Thuazhuan_frm screen(m_dm, this);
    // Only an accepted transfer can change balances, so only then is the grid reloaded.
    if (screen.exec() == QDialog::Accepted)
        requery();
    m_grid->view()->setFocus();
}

// --- transfer ---------------------------------------------------------------------

Thuazhuan_frm::Thuazhuan_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_ledger(dm)
{
    setWindowTitle(tr("公司帐号之间划转"));
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(tr("公司帐号之间划转"), this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);

    auto *enter = new EnterMovesFocus(this);
    QLineEdit *company = readOnlyField(this);
    company->setText(dm.UserUnitName);
    m_date = new QDateEdit(dm.today(), this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_number = readOnlyField(this);
    // Only a preview from CompanyLedger. The number stored is decided when saveTransfer runs.
    m_number->setText(m_ledger.previewNumber());
    m_from = readOnlyField(this);
    QPushButton *findFrom = ScreenParts::button(tr("查找"), this);
    m_to = readOnlyField(this);
    QPushButton *findTo = ScreenParts::button(tr("查找"), this);
    // Starts at "0". Saving it unchanged leaves the amount checks to saveTransfer.
    m_amount = new QLineEdit(QStringLiteral("0"), this);
    enter->watch(m_amount);
    m_capital = new QLabel(this);
    m_capital->setMinimumWidth(220);
    m_remark = new QPlainTextEdit(this);
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(m_remark->fontMetrics().height() * 4 + 12);
    m_staff = readOnlyField(this);
    QPushButton *findStaff = ScreenParts::button(tr("查找"), this);
    // The field shows only the staff name, so the code is kept separately in m_staffCode for the
    // form.
    const ChosenParty staff = presetStaff(dm);
    m_staffCode = staff.code;
    m_staff->setText(staff.name);

    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(company, row++, 0, 1, 4);
    form->addWidget(new QLabel(tr("日期："), this), row, 0);
    form->addWidget(m_date, row, 1);
    form->addWidget(new QLabel(tr("划转编号："), this), row, 2);
    form->addWidget(m_number, row++, 3);
    form->addWidget(new QLabel(tr("转出帐号"), this), row, 0);
    form->addLayout(withFindButton(m_from, findFrom), row, 1);
    form->addWidget(new QLabel(tr("转入帐号"), this), row, 2);
    form->addLayout(withFindButton(m_to, findTo), row++, 3);
    // Adds the amount, capitals, remark and staff rows under the grid and returns the confirm and
    // cancel buttons.
    const auto [ok, cancel] = addEntryFoot(this, layout, form, row, m_amount, m_capital, m_remark, m_staff, findStaff);

    // Each picker stores the account code apart from the shown name. Cancelling the pick keeps the
    // account chosen before.
    connect(findFrom, &QPushButton::clicked, this, [this] {
        if (const auto a = Tzhanghao_list_frm::chooseAccount(m_dm, this))
            setPayingAccount(*a);
    });
    connect(findTo, &QPushButton::clicked, this, [this] {
        if (const auto a = Tzhanghao_list_frm::chooseAccount(m_dm, this))
            setReceivingAccount(*a);
    });
    connect(findStaff, &QPushButton::clicked, this, &Thuazhuan_frm::chooseStaff);
    // The capitals follow the amount whenever editing finishes. save refreshes them again.
    connect(m_amount, &QLineEdit::editingFinished, this, &Thuazhuan_frm::showCapital);
    connect(ok, &QPushButton::clicked, this, &Thuazhuan_frm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Tab order skips the read-only fields and reaches the accounts through their find buttons.
    chainTabOrder({m_date, findFrom, findTo, m_amount, m_remark, findStaff, ok, cancel});
    resize(640, 360);
    findFrom->setFocus();
}

void Thuazhuan_frm::setPayingAccount(const ChosenAccount &account)
{
    m_fromCode = account.code;
    m_from->setText(account.name);
}

void Thuazhuan_frm::setReceivingAccount(const ChosenAccount &account)
{
    m_toCode = account.code;
    m_to->setText(account.name);
}

void Thuazhuan_frm::chooseStaff()
{
    if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this)) {
        m_staffCode = s->code;
        m_staff->setText(s->name);
    }
}

void Thuazhuan_frm::showCapital()
{
    m_capital->setText(capitalText(m_amount->text()));
}

TransferForm Thuazhuan_frm::form() const
{
    // Only collects input. Accounts never picked stay as empty codes, and every check is left to
    // saveTransfer.
    TransferForm f;
    f.date = m_date->date();
    f.fromCode = m_fromCode;
    f.fromName = m_from->text();
    f.toCode = m_toCode;
    f.toName = m_to->text();
    f.amountText = m_amount->text();
    f.remark = m_remark->toPlainText();
    f.staffCode = m_staffCode;
    f.staffName = m_staff->text();
    return f;
}

void Thuazhuan_frm::save()
{
    // Refreshed first so the capitals match the amount being saved even if editing never finished.
    showCapital();
    // Only a successful save closes the dialog. After a refusal focus goes back to the amount, and
    // the dialog stays open.
    if (m_ledger.saveTransfer(form())) {
        accept();
        return;
    }
    m_amount->setFocus();
}
