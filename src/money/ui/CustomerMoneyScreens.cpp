/*
 * Screens for customers' money with the shop, all built on one CustomerAccounts per screen. The
 * funds overview lists customers with a balance or debt. From it a refund dialog, a refund list or
 * the movements screen can be opened, and the overview relists by the affected customer's code
 * when they return. The movements screen opens the payment dialog and deletes payments. The
 * statement screen shows one chosen customer's amounts due against payments. Every check and write
 * goes through CustomerAccounts, and the dialogs close only when its call returns a result, so
 * callers reload only after an accepted dialog or a returned customer.
 */
#include "money/ui/CustomerMoneyScreens.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "money/ui/MoneyFormParts.h"
#include "widgets/AmountEdit.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

using namespace MoneyFormParts;

namespace {

// A one-level tree: the root holds rootText and each name becomes its child. The root starts
// current, so Enter before any click acts on the root.
QTreeWidget *nameTree(const QString &rootText, const QStringList &names, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setMaximumWidth(220);
    auto *root = new QTreeWidgetItem(tree, QStringList{rootText});
    for (const QString &name : names)
        new QTreeWidgetItem(root, QStringList{name});
    tree->expandAll();
    tree->setCurrentItem(root);
    return tree;
}

// Enter on a node chooses it; without this the key would reach the
// dialog's default button instead.
class NodeEnterKeys : public QObject
{
public:
    // Parented to the tree, so the filter is destroyed with it and needs no owner of its own.
    NodeEnterKeys(QTreeWidget *tree, std::function<void(QTreeWidgetItem *)> choose)
        : QObject(tree)
        , m_tree(tree)
        , m_choose(std::move(choose))
    {
        tree->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses on the watched tree are looked at. Every other event passes on
        // unchanged.
        if (watched != m_tree || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Enter is swallowed even when no item is current, so it still never reaches the default
        // button.
        if (QTreeWidgetItem *node = m_tree->currentItem())
            m_choose(node);
        return true;
    }

private:
    QTreeWidget *m_tree;
    std::function<void(QTreeWidgetItem *)> m_choose;
};

// A tree node chosen by click or Enter; a click on the node that is already
// current runs its choice again.
template<typename Slot>
void onNodeChosen(QTreeWidget *tree, QObject *receiver, Slot slot)
{
    // Click and Enter lead to the same slot, so both routes choose a node identically.
    QObject::connect(tree, &QTreeWidget::itemClicked, receiver, [slot](QTreeWidgetItem *node) { slot(node); });
    new NodeEnterKeys(tree, slot);
}

// A toolbar button wide enough for its whole text.
QPushButton *wideButton(const QString &text, QWidget *parent, QBoxLayout *layout)
{
    QPushButton *b = ScreenParts::button(text, parent, layout);
    // Leaves 24 pixels beyond the text's own width so the full caption fits.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    return b;
}

// A null model becomes an empty one. Every row is fetched so rowCount is complete, and the first
// row becomes current when any exist.
void showRows(DataGrid *grid, std::unique_ptr<QSqlQueryModel> rows)
{
    grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    grid->model().fetchAll();
    if (grid->rowCount() > 0)
        grid->setCurrentRow(0);
}

QDateEdit *dateField(const QDate &today, QWidget *parent)
{
    auto *date = new QDateEdit(today, parent);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return date;
}

QPlainTextEdit *remarkField(QWidget *parent)
{
    auto *remark = new QPlainTextEdit(parent);
    remark->setTabChangesFocus(true);
    // Tall enough for four lines of text plus 12 pixels.
    remark->setFixedHeight(remark->fontMetrics().height() * 4 + 12);
    return remark;
}

}

// --- funds overview ------------------------------------------------------------------------

Tkehu_zijin_frm::Tkehu_zijin_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_accounts(dm)
{
    setWindowTitle(tr("客户资金状况"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("客户资金状况"), this));
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *refund = wideButton(tr("从帐户向客户退现金"), this, tools);
    QPushButton *refunds = wideButton(tr("查看退现金明细"), this, tools);
    QPushButton *movements = wideButton(tr("查看资金往来明细"), this, tools);
    QPushButton *printButton = ScreenParts::button(tr("打印"), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    // The names are read only here. Later refunds or payments reload the grid but never rebuild
    // this tree.
    m_tree = nameTree(tr("存在结余或欠款的客户"), m_accounts.namesWithAccounts(), this);
    m_grid = new DataGrid(this);
    m_grid->setColumns(CustomerAccounts::fundsColumns());
    body->addWidget(m_tree);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine(tr("提示：本窗口显示的是帐户上存在节余金额或者欠款金额的客户。"), this));

    connect(refund, &QPushButton::clicked, this, &Tkehu_zijin_frm::refundCash);
    connect(refunds, &QPushButton::clicked, this, &Tkehu_zijin_frm::showRefunds);
    connect(movements, &QPushButton::clicked, this, &Tkehu_zijin_frm::showMovements);
    connect(printButton, &QPushButton::clicked, this, &Tkehu_zijin_frm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a row does the same as the movements button.
    connect(m_grid, &DataGrid::rowActivated, this, &Tkehu_zijin_frm::showMovements);
    onNodeChosen(m_tree, this, [this](QTreeWidgetItem *node) { treeChosen(node); });
    resize(900, 520);
    // Opens with the opening filter, not the root's list-everything filter.
    list(FundsFilter::opening());
    m_grid->view()->setFocus();
}

void Tkehu_zijin_frm::list(const FundsFilter &filter)
{
    // Remembered so showMovements can repeat exactly what was listed.
    m_shown = filter;
    showRows(m_grid, m_accounts.openFunds(filter));
}

void Tkehu_zijin_frm::treeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A child node lists that one name, and the root, which has no parent, lists every customer.
    // Example: clicking the root gives FundsFilter::all(), and clicking a name gives
    // FundsFilter::name(name).
    list(node->parent() ? FundsFilter::name(node->text(0)) : FundsFilter::all());
}

void Tkehu_zijin_frm::refundCash()
{
    // With no current row an invalid QVariant is passed, and refundAllowed both decides and gives
    // the message.
    const QVariant balance = m_grid->currentRow() < 0 ? QVariant() : m_grid->currentValue(QStringLiteral("结余金额"));
    if (!m_accounts.refundAllowed(balance)) {
        m_grid->view()->setFocus();
        return;
    }
    const QString code = m_grid->currentValue(QStringLiteral("编号")).toString();
    // The dialog only displays this grid balance. CustomerAccounts::refund changes the stored
    // account.
    Ttuixianjin_frm screen(m_dm, {code, m_grid->currentValue(QStringLiteral("客户名称")).toString()}, balance, this);
    if (screen.exec() == QDialog::Accepted)
        list(FundsFilter::code(code));
    m_grid->view()->setFocus();
}

void Tkehu_zijin_frm::showRefunds()
{
    // An empty grid is refused with a message. Otherwise the list opens on the current customer's
    // refunds.
    if (!m_accounts.refundListAllowed(m_grid->rowCount()))
        return;
    Ttuixianjin_m_frm screen(m_dm, m_grid->currentValue(QStringLiteral("编号")).toString(), this);
    screen.exec();
    // Set only when a refund was undone there, and it names that refund's customer. Nothing undone
    // leaves the grid as it was.
    if (screen.lastUndone())
        list(FundsFilter::code(*screen.lastUndone()));
    m_grid->view()->setFocus();
}

void Tkehu_zijin_frm::showMovements()
{
    // With no current row the code is empty, and the movements screen then lists every customer.
    Tkehu_zijin_wanglai_frm screen(m_dm, m_grid->currentValue(QStringLiteral("编号")).toString(), this);
    screen.exec();
    // Payments may have been made or deleted there.
    const int row = m_grid->currentRow();
    list(m_shown);
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentRow(row);
    m_grid->view()->setFocus();
}

void Tkehu_zijin_frm::print()
{
    // Prints whatever the grid currently shows, under the funds report's settings.
    printGrid(m_dm, *m_grid, m_accounts.fundsReport(), this);
}

// --- movements ------------------------------------------------------------------------------

Tkehu_zijin_wanglai_frm::Tkehu_zijin_wanglai_frm(TDM_frm &dm, const QString &customerCode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_accounts(dm)
{
    setWindowTitle(tr("客户资金往来"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("客户资金往来"), this));
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *pay = wideButton(tr("向客户帐户打款"), this, tools);
    QPushButton *remove = wideButton(tr("删除销售外打款"), this, tools);
    QPushButton *printButton = ScreenParts::button(tr("打印"), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    // The range bar starts on today's date. Its query and all buttons are wired below.
    m_range = new DateRangeBar(dm.today(), this);
    m_range->queryButton()->setText(tr("查看"));
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    // Every customer is listed, not only those with accounts, so a first payment can be made to
    // anyone.
    m_tree = nameTree(tr("全部客户"), m_accounts.customerNames(), this);
    m_grid = new DataGrid(this);
    m_grid->setColumns(CustomerAccounts::movementColumns());
    body->addWidget(m_tree);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine(tr("提示：请在表格里面点选一下要“打款”的客户，在点击[打款]按钮。"), this));

    connect(pay, &QPushButton::clicked, this, &Tkehu_zijin_wanglai_frm::payIn);
    connect(remove, &QPushButton::clicked, this, &Tkehu_zijin_wanglai_frm::deletePayment);
    connect(printButton, &QPushButton::clicked, this, &Tkehu_zijin_wanglai_frm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_range, &DateRangeBar::queryRequested, this,
            [this](const DateRange &range) { list(MovementFilter::between(range)); });
    connect(m_range, &DateRangeBar::allRequested, this, [this] { list(MovementFilter::all()); });
    onNodeChosen(m_tree, this, [this](QTreeWidgetItem *node) { treeChosen(node); });
    resize(1000, 560);
    // An empty code from the caller lists everything. Otherwise only that customer's movements are
    // shown.
    list(customerCode.isEmpty() ? MovementFilter::all() : MovementFilter::code(customerCode));
    m_grid->view()->setFocus();
}

void Tkehu_zijin_wanglai_frm::list(const MovementFilter &filter)
{
    // Cleared on every listing, so the empty-list target only applies while the empty name list it
    // came from is shown.
    m_emptyTarget.reset();
    if (filter.by != MovementFilter::By::Range)
        m_range->reset();
    showRows(m_grid, m_accounts.openMovements(filter));
    // A customer without movements is still the one a first payment goes to.
    if (filter.by == MovementFilter::By::Name && m_grid->rowCount() == 0)
        m_emptyTarget = m_accounts.customerNamed(filter.key);
}

void Tkehu_zijin_wanglai_frm::treeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    list(node->parent() ? MovementFilter::name(node->text(0)) : MovementFilter::all());
}

std::optional<ChosenParty> Tkehu_zijin_wanglai_frm::paymentTarget() const
{
    // The empty-list target wins. Otherwise the current row gives the customer, and with no row
    // there is none.
    if (m_emptyTarget)
        return m_emptyTarget;
    if (m_grid->currentRow() < 0)
        return std::nullopt;
    return ChosenParty{m_grid->currentValue(QStringLiteral("客户编号")).toString(),
                       m_grid->currentValue(QStringLiteral("客户名称")).toString()};
}

void Tkehu_zijin_wanglai_frm::payIn()
{
    const std::optional<ChosenParty> customer = paymentTarget();
    // paymentTargetGiven warns when no customer is given and returns false.
    if (!m_accounts.paymentTargetGiven(customer.has_value())) {
        m_grid->view()->setFocus();
        return;
    }
    Tdakuan_frm screen(m_dm, *customer, this);
    // After an accepted payment the grid shows that customer's movements by code, whatever filter
    // was shown before.
    if (screen.exec() == QDialog::Accepted)
        list(MovementFilter::code(customer->code));
    m_grid->view()->setFocus();
}

void Tkehu_zijin_wanglai_frm::deletePayment()
{
    // 行号 is the row id removePayment looks up. With no row an invalid QVariant lets removePayment
    // give its own message.
    const QVariant row = m_grid->currentRow() < 0 ? QVariant() : m_grid->currentValue(QStringLiteral("行号"));
    if (const std::optional<QString> customer = m_accounts.removePayment(row))
        list(MovementFilter::code(*customer));
    m_grid->view()->setFocus();
}

void Tkehu_zijin_wanglai_frm::print()
{
    // The report is built for the bar's current range, whichever filter the grid is showing.
    printGrid(m_dm, *m_grid, m_accounts.movementsReport(m_range->range()), this);
}

// --- payment ------------------------------------------------------------------------------------

Tdakuan_frm::Tdakuan_frm(TDM_frm &dm, const ChosenParty &customer, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_customer(customer)
    , m_accounts(dm)
{
    setWindowTitle(tr("打款"));
    // Runs when the dialog opens, before the voucher preview, so the netting happens even if the
    // payment is then cancelled.
    m_accounts.netAccount(customer.code);
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(tr("打款"), this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);

    auto *enter = new EnterMovesFocus(this);
    // The company name, an arrow, then on a second line the customer's name indented by 22 spaces.
    m_account = new QLabel(dm.UserUnitName + tr("--->所属：") + QLatin1Char('\n') + QString(22, QLatin1Char(' '))
                               + customer.name + tr("的帐户"),
                           this);
    m_date = dateField(dm.today(), this);
    m_number = readOnlyField(this);
    // Only a preview. pay() draws the real voucher inside the transaction that stores the payment.
    m_number->setText(m_accounts.previewPaymentNumber());
    m_amount = new AmountEdit(Money::TypedRule::amount(), this);
    m_amount->setText(QStringLiteral("0"));
    // The dialog itself watches this field so that eventFilter can refresh the capitals.
    m_amount->installEventFilter(this);
    m_capital = new QLabel(this);
    m_capital->setMinimumWidth(220);
    m_remark = remarkField(this);
    m_staff = readOnlyField(this);
    QPushButton *findStaff = ScreenParts::button(tr("查找"), this);
    setStaff(presetStaff(dm));

    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(m_account, row++, 0, 1, 4);
    form->addWidget(new QLabel(tr("日期："), this), row, 0);
    form->addWidget(m_date, row, 1);
    form->addWidget(new QLabel(tr("收款凭证号："), this), row, 2);
    form->addWidget(m_number, row++, 3);
    const auto [ok, cancel] = addEntryFoot(this, layout, form, row, m_amount, m_capital, m_remark, m_staff, findStaff);

    connect(findStaff, &QPushButton::clicked, this, [this] {
        if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this))
            setStaff(*s);
    });
    // Enter writes the capitals and moves on, as leaving the field does.
    enter->watch(m_amount);
    connect(m_amount, &QLineEdit::editingFinished, this, &Tdakuan_frm::showCapital);
    connect(ok, &QPushButton::clicked, this, &Tdakuan_frm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    chainTabOrder({m_date, m_amount, m_remark, findStaff, ok, cancel});
    resize(600, 360);
    m_amount->setFocus();
    // With "0" selected, typing replaces it instead of appending to it.
    m_amount->selectAll();
}

Tdakuan_frm::~Tdakuan_frm()
{
    // The amount field loses focus while the dialog is torn down.
    m_amount->removeEventFilter(this);
    // The editingFinished connection is cut too, since that same focus loss would emit it.
    disconnect(m_amount, nullptr, this, nullptr);
}

bool Tdakuan_frm::eventFilter(QObject *watched, QEvent *event)
{
    // QEvent::Leave is the mouse pointer leaving the field, so the capitals also update when the
    // pointer moves away, not only when editing finishes.
    if (watched == m_amount && event->type() == QEvent::Leave)
        showCapital();
    // The event is never consumed here, so the field still handles it.
    return QDialog::eventFilter(watched, event);
}

void Tdakuan_frm::setStaff(const ChosenParty &staff)
{
    m_staffCode = staff.code;
    m_staff->setText(staff.name);
}

void Tdakuan_frm::showCapital()
{
    m_capital->setText(capitalText(m_amount->text()));
}

CustomerMoneyForm Tdakuan_frm::form() const
{
    // The amount stays as typed text, and pay() or refund() parses and checks it.
    return {m_customer.code, m_date->date(), m_amount->text(), m_remark->toPlainText(), m_staffCode};
}

void Tdakuan_frm::save()
{
    // Refreshed first so the capitals match what is being saved.
    showCapital();
    // Only a stored payment closes the dialog. After a refusal focus returns to the amount.
    if (m_accounts.pay(form())) {
        accept();
        return;
    }
    m_amount->setFocus();
}

// --- cash refund ------------------------------------------------------------------------------------

Ttuixianjin_frm::Ttuixianjin_frm(TDM_frm &dm, const ChosenParty &customer, const QVariant &shownBalance,
                                 QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_customer(customer)
    , m_accounts(dm)
{
    setWindowTitle(tr("向客户退现金"));
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(tr("向客户退现金"), this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);

    auto *enter = new EnterMovesFocus(this);
    m_date = dateField(dm.today(), this);
    m_number = readOnlyField(this);
    m_number->setText(m_accounts.previewRefundNumber());
    QLineEdit *name = readOnlyField(this);
    name->setText(customer.name);
    m_balance = readOnlyField(this);
    // For display only, to two decimals. Nothing in this dialog compares the refund amount with
    // it.
    m_balance->setText(Money::fromVariant(shownBalance).toString(2));
    m_amount = new AmountEdit(Money::TypedRule::amount(), this);
    m_amount->setText(QStringLiteral("0"));
    m_remark = remarkField(this);
    m_staff = readOnlyField(this);
    QPushButton *findStaff = ScreenParts::button(tr("查找"), this);
    setStaff(presetStaff(dm));

    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(new QLabel(tr("日期："), this), row, 0);
    form->addWidget(m_date, row, 1);
    form->addWidget(new QLabel(tr("退现金凭证号："), this), row, 2);
    form->addWidget(m_number, row++, 3);
    form->addWidget(new QLabel(tr("客户名称："), this), row, 0);
    form->addWidget(name, row, 1);
    form->addWidget(new QLabel(tr("结余金额："), this), row, 2);
    form->addWidget(m_balance, row++, 3);
    form->addWidget(new QLabel(tr("退款金额："), this), row, 0);
    form->addWidget(m_amount, row++, 1);
    form->addWidget(new QLabel(tr("摘要："), this), row, 0, Qt::AlignTop);
    form->addWidget(m_remark, row++, 1, 1, 3);
    form->addWidget(new QLabel(tr("经办职员："), this), row, 0);
    form->addLayout(withFindButton(m_staff, findStaff), row++, 1);
    // Columns 1 and 3 hold the fields and take any extra width, while the label columns stay
    // narrow.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = ScreenParts::button(tr("确定"), this, buttons);
    QPushButton *cancel = ScreenParts::button(tr("取消"), this, buttons);
    layout->addLayout(buttons);

    connect(findStaff, &QPushButton::clicked, this, [this] {
        if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this))
            setStaff(*s);
    });
    // This dialog shows no capitals, so Enter on the amount only moves focus on.
    enter->watch(m_amount);
    connect(ok, &QPushButton::clicked, this, &Ttuixianjin_frm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    chainTabOrder({m_date, m_amount, m_remark, findStaff, ok, cancel});
    resize(560, 300);
    m_amount->setFocus();
    m_amount->selectAll();
}

void Ttuixianjin_frm::setStaff(const ChosenParty &staff)
{
    m_staffCode = staff.code;
    m_staff->setText(staff.name);
}

CustomerMoneyForm Ttuixianjin_frm::form() const
{
    return {m_customer.code, m_date->date(), m_amount->text(), m_remark->toPlainText(), m_staffCode};
}

void Ttuixianjin_frm::save()
{
    // Only a stored refund closes the dialog. After a refusal the amount can be corrected.
    if (m_accounts.refund(form())) {
        accept();
        return;
    }
    m_amount->setFocus();
}

// --- cash refund list ---------------------------------------------------------------------------------

Ttuixianjin_m_frm::Ttuixianjin_m_frm(TDM_frm &dm, const QString &customerCode, QWidget *parent)
    : ListScreen(tr("向客户退现金明细"), parent)
    , m_dm(dm)
    , m_customerCode(customerCode)
    , m_accounts(dm)
{
    QPushButton *remove = addToolButton(tr("删除"));
    QPushButton *printButton = addToolButton(tr("打印"));
    QPushButton *close = addToolButton(tr("退出"));
    m_range = addRangeBar(dm.today());
    m_grid = addGrid();
    m_grid->setColumns(CustomerAccounts::refundColumns());
    // Every row of this grid gets the same background colour.
    m_grid->setRowBackground(QColor(166, 202, 240));

    connect(remove, &QPushButton::clicked, this, &Ttuixianjin_m_frm::deleteRefund);
    connect(printButton, &QPushButton::clicked, this, &Ttuixianjin_m_frm::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // "查询" looks at the opening customer again, "全部" at every customer.
    connect(m_range, &DateRangeBar::queryRequested, this, [this] {
        m_everyCustomer = false;
        requery();
    });
    connect(m_range, &DateRangeBar::allRequested, this, [this] {
        m_everyCustomer = true;
        requery();
    });
    resize(900, 480);
    requery();
    m_grid->view()->setFocus();
}

void Ttuixianjin_m_frm::requery()
{
    // An empty code asks openRefunds for every customer. The date range always comes from the bar.
    showRows(m_grid, m_accounts.openRefunds(m_everyCustomer ? QString() : m_customerCode, m_range->range()));
}

void Ttuixianjin_m_frm::deleteRefund()
{
    const QVariant row = m_grid->currentRow() < 0 ? QVariant() : m_grid->currentValue(QStringLiteral("行号"));
    if (const std::optional<QString> customer = m_accounts.undoRefund(row)) {
        // Only the latest undo is kept. The funds overview reads it after exec to narrow to that
        // customer.
        m_lastUndone = customer;
        requery();
    }
    m_grid->view()->setFocus();
}

void Ttuixianjin_m_frm::print()
{
    // Printed with the bar's current range, whichever customer filter is active.
    printGrid(m_dm, *m_grid, m_accounts.refundsReport(m_range->range()), this);
}

// --- statement ------------------------------------------------------------------------------------------

TForm1::TForm1(TDM_frm &dm, const QString &customerCode, QWidget *parent)
    : QDialog(parent)
    , m_accounts(dm)
    , m_list(m_accounts.statementCustomers())
{
    setWindowTitle(tr("客户收支情况"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("客户收支情况"), this));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 4);
    top->addWidget(new QLabel(tr("客户名称："), this));
    m_customers = new QComboBox(this);
    m_customers->setMinimumWidth(240);
    // Defaults to the first customer, and a matching code moves the choice. Example: codes A, B, C
    // with customerCode B select index 1. An unknown code selects 0, and an empty list gives -1
    // and an empty grid.
    int selected = m_list.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_list.size(); ++i) {
        m_customers->addItem(m_list.at(i).name);
        if (m_list.at(i).code == customerCode)
            selected = i;
    }
    top->addWidget(m_customers);
    top->addStretch(1);
    layout->addLayout(top);
    m_grid = new DataGrid(this);
    m_grid->setColumns(CustomerAccounts::statementColumns());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    // Set before the signal is connected, so this change does not load the statement. The
    // showCustomer call below loads it once.
    m_customers->setCurrentIndex(selected);
    // Combo indexes match m_list positions because the items were added in its order.
    connect(m_customers, &QComboBox::currentIndexChanged, this, &TForm1::showCustomer);
    resize(520, 480);
    showCustomer(selected);
    m_customers->setFocus();
}

void TForm1::showCustomer(int index)
{
    // An index of -1, from no customers or a cleared combo, shows an empty grid instead of reading
    // m_list.
    if (index < 0 || index >= m_list.size()) {
        showRows(m_grid, nullptr);
        return;
    }
    showRows(m_grid, m_accounts.openStatement(m_list.at(index).code));
}
