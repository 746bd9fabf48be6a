/*
 * Builds the one-goods customer-return dialog and routes its data through the CustomerReturn
 * object m_return. The screen gathers customer, staff, date, goods, price and quantity, while
 * m_return reserves the document number, looks up goods, and checks and saves on confirm. The
 * number is reserved on the first show and released in done, which accept, reject and closing all
 * end in. Goods come from a barcode entered with Enter or from a chooser, and each success
 * refreshes the labels and moves focus to the price. An event filter makes Enter walk the fields
 * and Esc clear a wrong barcode.
 */
#include "sales/ui/CustomerReturnScreen.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tkehu_select_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "widgets/AmountEdit.h"
#include "widgets/DocumentKeys.h"
#include "widgets/ScreenParts.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Customer and staff fields are shown, not typed: they take no focus, so Tab skips them, and only
// setCustomer and setStaff fill them.
QLineEdit *readOnly(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Each amount field starts at "0" and uses the rule passed in.
QLineEdit *amountEdit(const Money::TypedRule &rule, QWidget *parent)
{
    auto *e = new AmountEdit(rule, parent);
    e->setText(QStringLiteral("0"));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

}

CustomerReturnScreen::CustomerReturnScreen(TDM_frm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_return(dm, dm.dialogs())
{
    setWindowTitle(tr("客户退货"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_customer = readOnly(this);
    auto *findCustomer = ScreenParts::button(tr("查找"), this);
    m_staff = readOnly(this);
    auto *findStaff = ScreenParts::button(tr("查找"), this);
    m_number = readOnly(this);
    m_date = new QDateEdit(dm.today(), this);
    m_date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_date->setCalendarPopup(true);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("客户名称："), this), 0, 0);
    fields->addWidget(m_customer, 0, 1);
    fields->addWidget(findCustomer, 0, 2);
    fields->addWidget(new QLabel(tr("日期："), this), 0, 3);
    fields->addWidget(m_date, 0, 4);
    fields->addWidget(new QLabel(tr("经办职员："), this), 1, 0);
    fields->addWidget(m_staff, 1, 1);
    fields->addWidget(findStaff, 1, 2);
    fields->addWidget(new QLabel(tr("流水号："), this), 1, 3);
    fields->addWidget(m_number, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);

    auto *goodsBox = new QGroupBox(tr("退货产品："), this);
    m_barcode = new QLineEdit(goodsBox);
    auto *findGoods = ScreenParts::button(tr("查找"), goodsBox);
    // The code label shows CustomerReturn::NoGoods until showGoods sets the chosen goods' code.
    m_code = new QLabel(CustomerReturn::NoGoods, goodsBox);
    QFont bold = m_code->font();
    bold.setBold(true);
    m_code->setFont(bold);
    m_goods = new QLabel(tr("产品"), goodsBox);
    // Room for four lines of the goods description plus 4 pixels, so the box does not resize as
    // goods change.
    m_goods->setMinimumHeight(4 * fontMetrics().height() + 4);
    m_goods->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_goods->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *goods = new QGridLayout(goodsBox);
    goods->addWidget(new QLabel(tr("条形码："), goodsBox), 0, 0);
    goods->addWidget(m_barcode, 0, 1);
    goods->addWidget(findGoods, 0, 2);
    goods->addWidget(m_code, 1, 1, 1, 2);
    goods->addWidget(m_goods, 2, 1, 1, 2);
    goods->setColumnStretch(1, 1);

    auto *amountBox = new QGroupBox(tr("退货单价、数量："), this);
    m_price = amountEdit(Money::TypedRule::amount(), amountBox);
    m_quantity = amountEdit(Money::TypedRule::quantity(4), amountBox);
    auto *amounts = new QGridLayout(amountBox);
    amounts->addWidget(new QLabel(tr("单价："), amountBox), 0, 0);
    amounts->addWidget(m_price, 0, 1);
    amounts->addWidget(new QLabel(tr("元"), amountBox), 0, 2);
    amounts->addWidget(new QLabel(tr("数量："), amountBox), 1, 0);
    amounts->addWidget(m_quantity, 1, 1);
    amounts->addWidget(new QLabel(tr("(退货数量请不要输入-（负）号)"), amountBox), 1, 2);
    amounts->setColumnStretch(1, 1);

    m_ok = ScreenParts::button(tr("确定"), this);
    m_cancel = ScreenParts::button(tr("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("客户退货"), this));
    layout->addLayout(fields);
    layout->addWidget(goodsBox);
    layout->addWidget(amountBox);
    layout->addLayout(buttons);

    // The chain starts at the barcode and runs through the amounts to the buttons, then back to
    // the header's find buttons and the date.
    setTabOrder(m_barcode, findGoods);
    setTabOrder(findGoods, m_price);
    setTabOrder(m_price, m_quantity);
    setTabOrder(m_quantity, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, findCustomer);
    setTabOrder(findCustomer, findStaff);
    setTabOrder(findStaff, m_date);
    for (QWidget *w : {static_cast<QWidget *>(m_barcode), static_cast<QWidget *>(m_price),
                       static_cast<QWidget *>(m_quantity), static_cast<QWidget *>(m_date)})
        w->installEventFilter(this);
    DocumentKeys::bindConfirmKey(this, m_ok);

    connect(findCustomer, &QPushButton::clicked, this, &CustomerReturnScreen::chooseCustomer);
    connect(findStaff, &QPushButton::clicked, this, &CustomerReturnScreen::chooseStaff);
    connect(findGoods, &QPushButton::clicked, this, &CustomerReturnScreen::chooseGoods);
    connect(m_ok, &QPushButton::clicked, this, &CustomerReturnScreen::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every return starts with the default customer. A non-administrator is set as the staff, and
    // an administrator starts with none.
    setCustomer(dm.DefaultCustomerCode, dm.DefaultCustomerName);
    if (!dm.IsAdministratorLogin())
        setStaff(dm.CurrentUserCode, dm.CurrentUserName);
    m_barcode->setFocus();
}

void CustomerReturnScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reserving happens once per dialog; showing it again after hiding does not reserve a second
    // number.
    if (m_opened)
        return;
    m_opened = true;
    if (!m_return.reserve()) {
        // Rejecting is deferred to the next event-loop pass because the dialog is still inside its
        // show. The reject then runs done, and done calls release.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    // The number field is filled only once the reservation succeeds.
    m_number->setText(m_return.number());
}

bool CustomerReturnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_barcode) {
        // Esc after a wrong scan clears the field; Esc on an empty field closes.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !m_barcode->text().isEmpty()) {
            m_barcode->clear();
            return true;
        }
        if (enter) {
            barcodeEntered();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (enter) {
        // Enter on the quantity goes to OK instead of the next child, and on the price or date it
        // moves on. Returning true keeps Enter from reaching the dialog's own key handling.
        if (watched == m_quantity)
            m_ok->setFocus();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CustomerReturnScreen::setCustomer(const QString &code, const QString &name)
{
    m_customerCode = code;
    m_customer->setText(name);
}

void CustomerReturnScreen::setStaff(const QString &code, const QString &name)
{
    m_staffCode = code;
    m_staff->setText(name);
}

void CustomerReturnScreen::chooseCustomer()
{
    // A cancelled choice keeps the current customer.
    if (const auto c = Tkehu_select_frm::chooseCustomer(m_dm, this))
        setCustomer(c->code, c->name);
}

void CustomerReturnScreen::chooseStaff()
{
    if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this))
        setStaff(s->code, s->name);
}

// The labels and barcode are read back from m_return, so the barcode field shows the chosen goods'
// barcode even when the goods came from the chooser. The price is selected so typing replaces it.
void CustomerReturnScreen::showGoods()
{
    m_code->setText(m_return.goodsCode());
    m_goods->setText(m_return.goodsLines());
    m_barcode->setText(m_return.barcode());
    m_price->setFocus();
    m_price->selectAll();
}

void CustomerReturnScreen::barcodeEntered()
{
    // After an unknown barcode the field is emptied and keeps focus, ready for the next scan.
    if (m_return.chooseByBarcode(m_barcode->text())) {
        showGoods();
    } else {
        m_barcode->clear();
        m_barcode->setFocus();
    }
}

void CustomerReturnScreen::chooseGoods()
{
    std::optional<QString> code;
    // A set chooser takes precedence over the catalogue, which otherwise opens for customer-return
    // goods.
    if (m_chooser) {
        code = m_chooser(this);
    } else if (const std::optional<GoodsRecord> goods =
                   Tchanpin_frm::chooseGoods(m_dm, GoodsPurpose::CustomerReturn, this)) {
        code = goods->code;
    }
    // No code, or a code m_return refuses, leaves the shown goods unchanged.
    if (code && m_return.chooseGoods(*code))
        showGoods();
}

void CustomerReturnScreen::confirm()
{
    // Price and quantity go over as raw text, and m_return does the checking.
    CustomerReturn::Entry entry;
    entry.customerCode = m_customerCode;
    entry.customerName = m_customer->text();
    entry.staffCode = m_staffCode;
    entry.staffName = m_staff->text();
    entry.date = m_date->date();
    entry.priceText = m_price->text();
    entry.quantityText = m_quantity->text();
    // On a failed confirm the dialog stays open with what was typed.
    if (m_return.confirm(entry))
        accept();
}

void CustomerReturnScreen::done(int result)
{
    // Every way of closing gives back an unused number.
    m_return.release();
    QDialog::done(result);
}
