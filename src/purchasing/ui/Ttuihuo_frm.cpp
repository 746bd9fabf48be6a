/*
 * Builds the supplier return screen around one SupplierReturn document, which holds the number,
 * the chosen goods and the saving. The number is reserved the first time the dialog is shown and
 * given back in done(), which every way of closing passes through. Goods come in by barcode, by
 * the chooser or by a typed code, and each success goes through showGoods() to copy the document's
 * fields onto the labels. save() hands the date and the raw quantity and price texts to the
 * document, which checks them, and reject() lets the document refuse to drop a chosen goods.
 */
#include "purchasing/ui/Ttuihuo_frm.h"

#include "data/TDM_frm.h"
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
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Quantity and price take digits and a decimal point, no sign.
QLineEdit *amountEdit(const Money::TypedRule &rule, QWidget *parent)
{
    auto *e = new AmountEdit(rule, parent);
    // Every amount field starts at "0", so an untouched field is never empty.
    e->setText(QStringLiteral("0"));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

QLabel *valueLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    // Values can be selected and copied but not edited, and the minimum width keeps short values
    // from narrowing the grid column.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(260);
    return l;
}

}

Ttuihuo_frm::Ttuihuo_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_return(dm, dm.dialogs())
{
    setWindowTitle(tr("产品退货："));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_number = new QLineEdit(this);
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    // Wide enough for a number shaped like the sample text, plus padding; it is read-only and out
    // of the tab chain because the document fills it in.
    m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("GSTH000000000000")) + 16);
    m_barcode = new QLineEdit(this);
    // Sized for a thirteen-digit barcode.
    m_barcode->setMinimumWidth(m_barcode->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 16);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("流水号："), this));
    top->addWidget(m_number, 1);
    top->addSpacing(12);
    top->addWidget(new QLabel(tr("条形码："), this));
    top->addWidget(m_barcode, 1);

    m_code = new QLabel(SupplierReturn::NoGoods, this);
    QFont codeFont = m_code->font();
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    m_name = valueLabel(this);
    m_model = valueLabel(this);
    m_specification = valueLabel(this);
    m_description = valueLabel(this);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_choose = ScreenParts::button(tr("选择产品"), this);
    m_stock = amountEdit(Money::TypedRule::quantity(4, true), this);
    // Display only: read-only and without focus, so neither Tab nor the Enter-to-next filter ever
    // stops here.
    m_stock->setReadOnly(true);
    m_stock->setFocusPolicy(Qt::NoFocus);

    auto *goods = new QGridLayout;
    goods->setColumnStretch(1, 1);
    goods->addWidget(new QLabel(tr("编号："), this), 0, 0);
    goods->addWidget(m_code, 0, 1);
    goods->addWidget(m_choose, 0, 2);
    goods->addWidget(new QLabel(tr("名称："), this), 1, 0);
    goods->addWidget(m_name, 1, 1, 1, 2);
    goods->addWidget(new QLabel(tr("型号："), this), 2, 0);
    goods->addWidget(m_model, 2, 1, 1, 2);
    goods->addWidget(new QLabel(tr("规格："), this), 3, 0);
    goods->addWidget(m_specification, 3, 1, 1, 2);
    auto *descriptionCaption = new QLabel(tr("描述："), this);
    descriptionCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    goods->addWidget(descriptionCaption, 4, 0);
    goods->addWidget(m_description, 4, 1, 1, 2);
    // Two text lines of room, so a wrapped description does not collapse the row.
    goods->setRowMinimumHeight(4, 2 * fontMetrics().height());
    goods->addWidget(new QLabel(tr("现有库存："), this), 5, 0);
    goods->addWidget(m_stock, 5, 1);

    m_quantity = amountEdit(Money::TypedRule::quantity(4), this);
    m_date = new QDateEdit(dm.today(), this);
    m_date->setDisplayFormat(ScreenParts::longDateFormat());
    m_date->setCalendarPopup(true);
    m_price = amountEdit(Money::TypedRule::amount(), this);
    auto *thisTime = new QGroupBox(tr("本次进货："), this);
    auto *entry = new QGridLayout(thisTime);
    entry->addWidget(new QLabel(tr("数量："), thisTime), 0, 0);
    entry->addWidget(m_quantity, 0, 1);
    entry->addWidget(new QLabel(tr("日期："), thisTime), 0, 2);
    entry->addWidget(m_date, 0, 3);
    entry->addWidget(new QLabel(tr("退货价："), thisTime), 1, 0);
    entry->addWidget(m_price, 1, 1);
    entry->addWidget(new QLabel(tr("元"), thisTime), 1, 2);
    entry->setColumnStretch(3, 1);

    m_ok = ScreenParts::button(tr("确定"), this);
    m_cancel = ScreenParts::button(tr("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(tr("提示：您可以在输入“条形码”，再点回车按钮来选择要进货的产品。"), status), 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(goods);
    layout->addWidget(thisTime);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // Tab runs barcode, chooser, quantity, date, price and then the buttons, and Enter in the
    // filtered fields follows the same chain through focusNextChild().
    setTabOrder(m_barcode, m_choose);
    setTabOrder(m_choose, m_quantity);
    setTabOrder(m_quantity, m_date);
    setTabOrder(m_date, m_price);
    setTabOrder(m_price, m_ok);
    setTabOrder(m_ok, m_cancel);
    // These four fields get the key handling in eventFilter(): Esc on the barcode field, Enter as
    // next-field on the other three.
    for (QWidget *w : {static_cast<QWidget *>(m_barcode), static_cast<QWidget *>(m_quantity),
                       static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_price)})
        w->installEventFilter(this);
    DocumentKeys::bindConfirmKey(this, m_ok);

    connect(m_barcode, &QLineEdit::returnPressed, this, &Ttuihuo_frm::barcodeEntered);
    connect(m_choose, &QPushButton::clicked, this, &Ttuihuo_frm::chooseGoods);
    connect(m_ok, &QPushButton::clicked, this, &Ttuihuo_frm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Starts on the barcode so a scan lands there without a click.
    m_barcode->setFocus();
}

bool Ttuihuo_frm::reserveNumber()
{
    if (!m_return.reserve())
        return false;
    m_number->setText(m_return.number());
    return true;
}

void Ttuihuo_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, so the flag limits the reservation to the first one.
    if (m_opened)
        return;
    m_opened = true;
    if (!reserveNumber()) {
        // Nothing to ask about: the screen could not open.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    // A goods set by presetGoods() before the first show already fills the form, so entry starts
    // at the quantity.
    if (m_return.hasGoods())
        m_quantity->setFocus();
}

bool Ttuihuo_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_barcode) {
        // Esc after a wrong scan clears the field; Esc on an empty field closes.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only an unmodified Esc on a non-empty field is swallowed; every other key, Return
        // included, goes on, so returnPressed still reaches barcodeEntered().
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !m_barcode->text().isEmpty()) {
            m_barcode->clear();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed after moving focus, so in the quantity, date or price field it never
        // reaches the dialog as a confirm key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Ttuihuo_frm::presetGoods(const QString &code)
{
    // The screen stays as it is when the document does not take the goods over.
    if (m_return.takeOverGoods(code)) {
        showGoods();
        m_quantity->setFocus();
    }
}

void Ttuihuo_frm::showGoods()
{
    m_code->setText(m_return.goodsCode());
    m_name->setText(m_return.name());
    m_model->setText(m_return.model());
    m_specification->setText(m_return.specification());
    m_description->setText(m_return.description());
    // The barcode field is rewritten with the goods' own barcode, so a goods chosen by code shows
    // its barcode too.
    m_barcode->setText(m_return.barcode());
    m_stock->setText(m_return.stockText());
}

void Ttuihuo_frm::barcodeEntered()
{
    if (m_return.chooseByBarcode(m_barcode->text())) {
        showGoods();
        m_quantity->setFocus();
        // Selected so that typing replaces the "0" the field starts with.
        m_quantity->selectAll();
    } else {
        // A failed scan leaves the field empty and focused for the next try.
        m_barcode->clear();
        m_barcode->setFocus();
    }
}

void Ttuihuo_frm::chooseGoods()
{
    bool chosen = false;
    if (m_chooser) {
        // An empty optional means the chooser closed without a choice, and then nothing is loaded.
        const std::optional<QString> code = m_chooser(this);
        chosen = code && m_return.chooseGoods(*code);
    } else {
        // Without a chooser the document asks for the code itself.
        chosen = m_return.chooseGoodsByTypedCode();
    }
    if (chosen) {
        showGoods();
        m_quantity->setFocus();
        m_quantity->selectAll();
    }
}

void Ttuihuo_frm::save()
{
    // A refused or failed save keeps the dialog open with everything still typed.
    if (!m_return.save(m_date->date(), m_quantity->text(), m_price->text()))
        return;
    m_number->setText(m_return.number());
    m_stock->setText(QStringLiteral("0"));
    m_quantity->clear();
    m_barcode->clear();
    // saved() is sent before accept(), which closes through done().
    Q_EMIT saved();
    accept();
}

void Ttuihuo_frm::reject()
{
    // Esc, "取消" and the close button: a chosen goods is not dropped unasked.
    if (!m_return.confirmDiscard())
        return;
    // Only a confirmed discard reaches the base class, and through it done().
    QDialog::reject();
}

void Ttuihuo_frm::done(int result)
{
    // Closing in any way gives back an unused number.
    m_return.release();
    QDialog::done(result);
}
