/*
 * Provides the settlement step for a sales document. SettlementScreen asks the document to prepare
 * the customer's account, then shows the amount due. It offers full, discounted or credit
 * settlement, each with its own amount edit; credit is offered only when the account allows it. On
 * confirm, if the document says the payment method must be chosen, SettlementMethodScreen asks for
 * cash or balance and settles. Otherwise the document settles directly. Either dialog is accepted
 * only when SalesDocument::settle reports success. Event filters carry the keyboard flow: arrows
 * move between the kinds, and Enter moves on to the amount or confirms.
 */
#include "sales/ui/SettlementScreens.h"

#include "data/TDM_frm.h"
#include "widgets/DocumentKeys.h"
#include "widgets/AmountEdit.h"
#include "widgets/ScreenParts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An AmountEdit is returned through its QLineEdit base and right-aligned, so amounts line up in
// the grid.
QLineEdit *amountEdit(const QString &text, QWidget *parent)
{
    auto *e = new AmountEdit(parent);
    e->setText(text);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Both the main Return key and the keypad Enter count. Any other event type, including key
// releases, returns false.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}

SettlementScreen::SettlementScreen(TDM_frm &dm, SalesDocument &document, const SalesHeader &header, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_document(document)
    , m_header(header)
{
    setWindowTitle(tr("合计"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Netted first: whether credit is offered depends on the netted account.
    const std::optional<CustomerAccount> account = document.prepareSettlement(header.customerCode);
    m_dueAmount = document.amountDue(header);

    m_due = new QLabel(SalesDocument::plainText(m_dueAmount), this);
    QFont big = m_due->font();
    // The due amount and its caption are drawn 1.6 times the normal point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_due->setFont(big);
    auto *top = new QHBoxLayout;
    auto *dueCaption = new QLabel(tr("应收金额："), this);
    dueCaption->setFont(big);
    top->addWidget(dueCaption);
    top->addWidget(m_due, 1);

    auto *group = new QGroupBox(tr("实收："), this);
    m_fullOption = new QRadioButton(tr("全款结算"), group);
    m_discountedOption = new QRadioButton(tr("优惠结算"), group);
    m_creditOption = new QRadioButton(tr("欠款结算"), group);
    auto *options = new QButtonGroup(this);
    options->addButton(m_fullOption);
    options->addButton(m_discountedOption);
    options->addButton(m_creditOption);
    // Full settlement starts prefilled with the amount due. The discounted and paid-now edits
    // start at 0.
    m_full = amountEdit(SalesDocument::plainText(m_dueAmount), group);
    m_discounted = amountEdit(QStringLiteral("0"), group);
    m_paidNow = amountEdit(QStringLiteral("0"), group);
    m_debtCaption = new QLabel(tr("欠款金额："), group);
    // The debt field is display-only and is recomputed by updateDebt.
    m_debt = new QLineEdit(QStringLiteral("0"), group);
    m_debt->setReadOnly(true);
    m_debt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_fullOption, 0, 0);
    grid->addWidget(m_full, 0, 1);
    grid->addWidget(m_discountedOption, 1, 0);
    grid->addWidget(m_discounted, 1, 1);
    grid->addWidget(m_creditOption, 2, 0);
    grid->addWidget(m_paidNow, 2, 1);
    grid->addWidget(m_debtCaption, 3, 0, Qt::AlignRight);
    grid->addWidget(m_debt, 3, 1);
    // Credit is hidden when there is no account or the account does not offer credit. Hidden
    // options are also skipped by the arrow keys in eventFilter.
    m_creditOption->setVisible(account && SalesDocument::creditOffered(*account));

    m_ok = ScreenParts::button(tr("确定"), this);
    auto *cancel = ScreenParts::button(tr("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("合计"), this));
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);

    for (QLineEdit *e : {m_full, m_discounted, m_paidNow, m_debt})
        e->installEventFilter(this);
    for (QRadioButton *r : {m_fullOption, m_discountedOption, m_creditOption})
        r->installEventFilter(this);
    DocumentKeys::bindConfirmKey(this, m_ok);
    connect(m_fullOption, &QRadioButton::toggled, this, &SettlementScreen::showOption);
    connect(m_discountedOption, &QRadioButton::toggled, this, &SettlementScreen::showOption);
    connect(m_creditOption, &QRadioButton::toggled, this, &SettlementScreen::showOption);
    // The debt is refreshed on every keystroke in the paid-now field and once more when editing
    // finishes.
    connect(m_paidNow, &QLineEdit::textChanged, this, &SettlementScreen::updateDebt);
    connect(m_paidNow, &QLineEdit::editingFinished, this, &SettlementScreen::updateDebt);
    connect(m_ok, &QPushButton::clicked, this, &SettlementScreen::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The account is prepared again just before asking, so the method screen shows current balance
    // and debt. If no account comes back, nothing is settled and false is returned.
    m_askMethod = [](SettlementScreen &screen, SettlementKind kind, const SettlementAmounts &amounts) {
        const std::optional<CustomerAccount> now = screen.m_document.prepareSettlement(screen.m_header.customerCode);
        if (!now)
            return false;
        SettlementMethodScreen method(screen.m_document, screen.m_header, kind, amounts, *now, &screen);
        return method.exec() == QDialog::Accepted;
    };

    m_fullOption->setChecked(true);
    showOption();
    // The prefilled full amount is selected, so typing replaces it.
    m_full->setFocus();
    m_full->selectAll();
}

// Credit, and any value outside the switch, maps to the credit button.
QRadioButton *SettlementScreen::option(SettlementKind kind) const
{
    switch (kind) {
    case SettlementKind::Full:
        return m_fullOption;
    case SettlementKind::Discounted:
        return m_discountedOption;
    case SettlementKind::Credit:
        break;
    }
    return m_creditOption;
}

// Discounted is tested first, then credit. If neither is checked, the result is Full.
SettlementKind SettlementScreen::kind() const
{
    if (m_discountedOption->isChecked())
        return SettlementKind::Discounted;
    if (m_creditOption->isChecked())
        return SettlementKind::Credit;
    return SettlementKind::Full;
}

// All three texts are passed raw, whatever the kind. Parsing and checking are left to
// SalesDocument.
SettlementAmounts SettlementScreen::amounts() const
{
    SettlementAmounts a;
    a.full = m_full->text();
    a.discounted = m_discounted->text();
    a.paidNow = m_paidNow->text();
    return a;
}

// Only the edit for the chosen kind is visible, and the debt row appears only for credit.
void SettlementScreen::showOption()
{
    const SettlementKind k = kind();
    m_full->setVisible(k == SettlementKind::Full);
    m_discounted->setVisible(k == SettlementKind::Discounted);
    m_paidNow->setVisible(k == SettlementKind::Credit);
    m_debtCaption->setVisible(k == SettlementKind::Credit);
    m_debt->setVisible(k == SettlementKind::Credit);
    updateDebt();
}

void SettlementScreen::updateDebt()
{
    // Shown only; settlement computes the debt again from the stored rows.
    const std::optional<Money> paid = SalesDocument::parseTyped(m_paidNow->text());
    // If the paid text does not parse, the debt field is cleared. For example, due 100 and paid 30
    // shows 70, while paid 120 shows -20.
    m_debt->setText(paid ? SalesDocument::plainText(m_dueAmount - *paid) : QString());
}

bool SettlementScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *radio = qobject_cast<QRadioButton *>(watched);
    if (radio && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The arrows choose the kind as they move, Enter goes on to its amount.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            QList<QRadioButton *> shown;
            for (QRadioButton *r : {m_fullOption, m_discountedOption, m_creditOption})
                if (r->isVisibleTo(this))
                    shown << r;
            const int step = key == Qt::Key_Down ? 1 : -1;
            // The index wraps around. With three options, Up from the first gives (0 - 1 + 3) % 3
            // = 2, the last. With credit hidden, Down from discounted gives (1 + 1 + 2) % 2 = 0,
            // full.
            QRadioButton *next = shown.at((int(shown.indexOf(radio)) + step + int(shown.size())) % int(shown.size()));
            next->setChecked(true);
            next->setFocus();
            // The key is consumed, so the radio's default arrow handling does not also move focus.
            return true;
        }
        if (isEnter(event)) {
            radio->setChecked(true);
            // After checking the radio, focus goes to the edit that belongs to that kind.
            QLineEdit *amount = kind() == SettlementKind::Full ? m_full
                : kind() == SettlementKind::Discounted         ? m_discounted
                                                               : m_paidNow;
            amount->setFocus();
            amount->selectAll();
            return true;
        }
    }
    // In the credit flow, Enter in paid-now refreshes the debt and moves to the debt field. Enter
    // there, or in the full or discounted edit, confirms.
    if (isEnter(event)) {
        if (watched == m_paidNow) {
            updateDebt();
            m_debt->setFocus();
        } else {
            confirm();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SettlementScreen::confirm()
{
    // Once the document is settled, repeated Enter presses or clicks do nothing.
    if (m_document.isSettled())
        return;
    const SettlementKind k = kind();
    const SettlementAmounts a = amounts();
    // When a method choice is needed, the result depends only on that dialog. A cancel or a failed
    // settle leaves this screen open and never falls back to a direct settlement.
    if (m_document.needsMethodChoice(m_header.customerCode, k)) {
        if (m_askMethod(*this, k, a))
            accept();
        return;
    }
    // If settle fails, the dialog stays open so the amounts can be corrected.
    if (m_document.settle(m_header, k, SettlementMethod::Direct, a))
        accept();
}

// Shows the account passed in by the caller and asks how the goods are paid. Cash is the default.
SettlementMethodScreen::SettlementMethodScreen(SalesDocument &document, const SalesHeader &header, SettlementKind kind,
                                               const SettlementAmounts &amounts, const CustomerAccount &account,
                                               QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_header(header)
    , m_kind(kind)
    , m_amounts(amounts)
{
    setWindowTitle(tr("结算方式"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *facts = new QGridLayout;
    facts->addWidget(new QLabel(tr("客户名称："), this), 0, 0);
    facts->addWidget(new QLabel(header.customerName, this), 0, 1);
    facts->addWidget(new QLabel(tr("结余金额："), this), 1, 0);
    facts->addWidget(new QLabel(SalesDocument::plainText(account.balance), this), 1, 1);
    facts->addWidget(new QLabel(tr("欠款金额："), this), 2, 0);
    facts->addWidget(new QLabel(SalesDocument::plainText(account.debt), this), 2, 1);
    facts->setColumnStretch(1, 1);

    auto *group = new QGroupBox(tr("本次货款结算方式："), this);
    m_cash = new QRadioButton(tr("现金结算"), group);
    m_balance = new QRadioButton(tr("冲减结余金额"), group);
    m_cash->setChecked(true);
    auto *choice = new QVBoxLayout(group);
    choice->addWidget(m_cash);
    choice->addWidget(m_balance);

    m_ok = ScreenParts::button(tr("确定"), this);
    auto *cancel = ScreenParts::button(tr("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("结算方式"), this));
    layout->addLayout(facts);
    layout->addWidget(group);
    layout->addLayout(buttons);

    DocumentKeys::bindConfirmKey(this, m_ok);
    connect(m_ok, &QPushButton::clicked, this, &SettlementMethodScreen::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cash->installEventFilter(this);
    m_balance->installEventFilter(this);
    m_cash->setFocus();
}

bool SettlementMethodScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on either radio checks it and confirms at once, so one key both chooses and settles.
    if ((watched == m_cash || watched == m_balance) && isEnter(event)) {
        static_cast<QRadioButton *>(watched)->setChecked(true);
        confirm();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SettlementMethodScreen::confirm()
{
    // Balance is used only when that radio is checked; anything else means cash. The dialog closes
    // only when settle succeeds.
    const SettlementMethod method = m_balance->isChecked() ? SettlementMethod::Balance : SettlementMethod::Cash;
    if (m_document.settle(m_header, m_kind, method, m_amounts))
        accept();
}
