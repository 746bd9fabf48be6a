/*
 * Settles a PosSale, showing the amount due, the amount charged, the amount tendered and the
 * change. The charged and tendered fields both start at the absolute total, so the change starts
 * at 0. Enter in each field moves focus along due/charged → tendered → OK, and the change is
 * worked out as tendered minus charged. confirm() passes the charged amount and the raw tendered
 * and change texts to PosSale::checkout() and closes only when that returns true. F5 to F7
 * duplicate the round-off and the two focus buttons.
 */
#include "pos/ui/PosSettlementDialog.h"

#include "pos/PosPricing.h"
#include "pos/PosSale.h"
#include "widgets/AmountEdit.h"
#include "widgets/ScreenParts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// Returns no value whenever Money::parseTyped does not report the text as ok.
std::optional<Money> typedAmount(const QString &text)
{
    const Money::Typed typed = Money::parseTyped(text);
    return typed.ok() ? std::optional<Money>(typed.value) : std::nullopt;
}

}

PosSettlementDialog::PosSettlementDialog(PosSale &sale, QWidget *parent) : QDialog(parent), m_sale(sale)
{
    setWindowTitle(QStringLiteral("结帐"));
    const bool refund = sale.isRefund();
    // abs() makes a refund's negative total show as a positive amount to pay back.
    const QString due = sale.total().abs().toString(2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(QStringLiteral("结 帐"), this, 2.0));
    auto *grid = new QGridLayout;
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    const auto row = [&](int r, QLabel *caption, QLineEdit *edit) {
        caption->setFont(big);
        edit->setFont(big);
        grid->addWidget(caption, r, 0);
        grid->addWidget(edit, r, 1);
        auto *unit = new QLabel(QStringLiteral("元"), this);
        unit->setFont(big);
        grid->addWidget(unit, r, 2);
        // Every row's editor gets the filter, which is how Enter steps from field to field.
        edit->installEventFilter(this);
    };
    m_dueCaption = new QLabel(refund ? QStringLiteral("应退：") : QStringLiteral("应付："), this);
    m_due = new QLineEdit(due, this);
    m_due->setReadOnly(true);
    row(0, m_dueCaption, m_due);
    m_chargedCaption = new QLabel(refund ? QStringLiteral("实退：") : QStringLiteral("实付："), this);
    m_charged = new AmountEdit(Money::TypedRule::amount(), this);
    m_charged->setText(due);
    row(1, m_chargedCaption, m_charged);
    m_tendered = new AmountEdit(Money::TypedRule::amount(), this);
    m_tendered->setText(due);
    row(2, new QLabel(QStringLiteral("付款："), this), m_tendered);
    m_change = new QLineEdit(QStringLiteral("0"), this);
    m_change->setReadOnly(true);
    row(3, new QLabel(QStringLiteral("找零："), this), m_change);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    QPushButton *roundOffButton = ScreenParts::button(QStringLiteral("抹  零 [F5]"), this, buttons);
    QPushButton *chargedButton = ScreenParts::button(QStringLiteral("改实付 [F6]"), this, buttons);
    QPushButton *tenderedButton = ScreenParts::button(QStringLiteral("改付款 [F7]"), this, buttons);
    m_ok = ScreenParts::button(QStringLiteral("确定 [Enter]"), this, buttons);
    QPushButton *cancel = ScreenParts::button(QStringLiteral("放弃[Esc]"), this, buttons);
    layout->addLayout(buttons);

    const auto focusCharged = [this] {
        m_charged->setFocus();
        m_charged->selectAll();
    };
    const auto focusTendered = [this] {
        m_tendered->setFocus();
        m_tendered->selectAll();
    };
    connect(roundOffButton, &QPushButton::clicked, this, &PosSettlementDialog::roundOff);
    connect(chargedButton, &QPushButton::clicked, this, focusCharged);
    connect(tenderedButton, &QPushButton::clicked, this, focusTendered);
    connect(m_ok, &QPushButton::clicked, this, &PosSettlementDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &PosSettlementDialog::roundOff);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, focusCharged);
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, this, focusTendered);
    // Trims the charged text whenever editing finishes, so surrounding spaces are never parsed or
    // stored.
    connect(m_charged, &QLineEdit::editingFinished, this, [this] { m_charged->setText(m_charged->text().trimmed()); });

    // The dialog opens on the tendered field with its text selected, so the cashier can type the
    // cash received over it.
    focusTendered();
}

void PosSettlementDialog::showChange()
{
    const std::optional<Money> tendered = typedAmount(m_tendered->text());
    const std::optional<Money> charged = typedAmount(m_charged->text());
    // The change is updated only when both fields parse; otherwise the last value shown stays. For
    // example, tendered 100 and charged 87.5 show 12.5 in PosPricing::plainText form.
    if (tendered && charged)
        m_change->setText(PosPricing::plainText(*tendered - *charged));
}

void PosSettlementDialog::roundOff()
{
    const std::optional<Money> charged = typedAmount(m_charged->text());
    // An unparsable charged amount leaves the text alone and returns focus to it.
    if (!charged) {
        m_charged->setFocus();
        return;
    }
    m_charged->setText(PosPricing::plainText(PosPricing::wholeHalfEven(*charged)));
    const QString tendered = m_tendered->text().trimmed();
    // The change is recomputed only when something other than an empty field or "0" has been
    // tendered.
    if (!tendered.isEmpty() && tendered != QStringLiteral("0"))
        showChange();
}

void PosSettlementDialog::confirm()
{
    // A second Enter after the sale went through stores nothing more.
    if (m_done)
        return;
    m_charged->setText(m_charged->text().trimmed());
    const std::optional<Money> charged = typedAmount(m_charged->text());
    if (!charged) {
        m_charged->setFocus();
        m_charged->selectAll();
        return;
    }
    // The change text is passed as last shown by showChange() or as first set. A false return
    // keeps the dialog open and m_done unset, so Enter can try again.
    if (!m_sale.checkout(*charged, m_tendered->text().trimmed(), m_change->text()))
        return;
    m_done = true;
    accept();
}

bool PosSettlementDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // A held Enter that auto-repeats is swallowed so it cannot step through the fields or confirm.
    if (key->isAutoRepeat())
        return true;
    if (watched == m_tendered) {
        // A refund does not compute change, so its change field keeps what it last showed.
        if (!m_sale.isRefund())
            showChange();
        m_ok->setFocus();
        return true;
    }
    // m_due is read-only, but it can still take focus, so Enter on it also moves to the tendered
    // field.
    if (watched == m_charged || watched == m_due) {
        m_tendered->setFocus();
        m_tendered->selectAll();
        return true;
    }
    if (watched == m_change) {
        m_ok->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
