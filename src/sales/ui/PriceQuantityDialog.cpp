/*
 * Builds the price-and-quantity dialog opened for one chosen goods. An entry tab shows the goods
 * code, description, price preset to the reference price, quantity preset to 1 and the stock. A
 * price tab offers the customer's price history and a menu of other prices. Both confirm buttons
 * pass code, price text and quantity text to SalesDocument::addLine and close only when it
 * succeeds, recording the button in m_outcome. Giving up or closing leaves m_outcome at GaveUp,
 * and the caller reads outcome() after exec to decide whether the goods chooser stays open.
 */
#include "sales/ui/PriceQuantityDialog.h"

#include "data/RoleRule.h"
#include "data/TDM_frm.h"
#include "masterdata/ui/Tlishijiage_frm.h"
#include "sales/SalesDocument.h"
#include "widgets/AmountEdit.h"
#include "widgets/ScreenParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Unlike the return screen's amount fields, these take AmountEdit's default rule.
QLineEdit *numberEdit(const QString &text, QWidget *parent)
{
    auto *e = new AmountEdit(parent);
    e->setText(text);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

}

PriceQuantityDialog::PriceQuantityDialog(TDM_frm &dm, SalesDocument &document, const GoodsRecord &goods,
                                         const QString &customerCode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_document(document)
    , m_goods(goods)
    , m_customerCode(customerCode)
{
    setWindowTitle(tr("单价与数量"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *tabs = new QTabWidget(this);
    auto *entryPage = new QWidget(tabs);
    auto *code = new QLabel(goods.code, entryPage);
    QFont bold = code->font();
    bold.setBold(true);
    code->setFont(bold);
    auto *description = new QLabel(goods.descriptionLines(), entryPage);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The reference price is converted from double through Money and shown in plain form.
    m_price = numberEdit(SalesDocument::plainText(Money::fromDouble(goods.referencePrice)), entryPage);
    m_quantity = numberEdit(QStringLiteral("1"), entryPage);
    m_stock = new QLabel(entryPage);

    auto *entry = new QGridLayout(entryPage);
    entry->addWidget(code, 0, 0, 1, 2);
    entry->addWidget(description, 1, 0, 1, 2);
    entry->addWidget(new QLabel(tr("单价："), entryPage), 2, 0);
    entry->addWidget(m_price, 2, 1);
    entry->addWidget(new QLabel(tr("数量："), entryPage), 3, 0);
    entry->addWidget(m_quantity, 3, 1);
    entry->addWidget(m_stock, 4, 0, 1, 2);
    tabs->addTab(entryPage, tr("单价与数量"));

    auto *pricePage = new QWidget(tabs);
    auto *history = ScreenParts::button(tr("查看历史价格"), pricePage);
    m_otherPrices = new QToolButton(pricePage);
    m_otherPrices->setText(tr("查看其他价格"));
    m_otherPrices->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_otherPrices);
    m_otherPrices->setMenu(menu);
    auto *prices = new QVBoxLayout(pricePage);
    prices->addWidget(history);
    prices->addWidget(m_otherPrices);
    prices->addStretch();
    tabs->addTab(pricePage, tr("价格信息"));

    m_ok = ScreenParts::button(tr("确定"), this);
    m_okAndMore = ScreenParts::button(tr("确定并新增"), this);
    m_giveUp = ScreenParts::button(tr("放弃"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_okAndMore);
    buttons->addWidget(m_giveUp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(tr("单价与数量"), this));
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // When the lookup gives nothing, the stock label stays empty and the other-prices menu has no
    // entries.
    if (const auto facts = SalesDocument::goodsFactsOrReport(dm, dm.dialogs(), goods.code)) {
        // A missing stock value shows the 库存为0 text instead of a number.
        m_stock->setText(facts->stock ? tr("库存数量：") + SalesDocument::plainText(*facts->stock) : tr("库存为0"));
        // Each extra price adds one menu entry of amount and notes. Picking it only overwrites the
        // price field and adds nothing by itself; the amount is captured by value for the lambda.
        for (const auto &[amount, notes] : facts->extraPrices)
            menu->addAction(QStringLiteral("%1   %2").arg(amount.toDisplay(true), notes), this,
                            [this, amount] { m_price->setText(SalesDocument::plainText(amount)); });
    }
    // Prices other than the reference price are not for ordinary staff.
    m_otherPrices->setVisible(!RoleRule::isOrdinaryStaff(dm.CurrentUserRole));

    for (QLineEdit *e : {m_price, m_quantity})
        e->installEventFilter(this);
    setTabOrder(m_price, m_quantity);
    setTabOrder(m_quantity, m_ok);
    setTabOrder(m_ok, m_okAndMore);
    setTabOrder(m_okAndMore, m_giveUp);

    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(AddedAndClose); });
    connect(m_okAndMore, &QPushButton::clicked, this, [this] { confirm(AddedAndMore); });
    connect(m_giveUp, &QPushButton::clicked, this, &QDialog::reject);
    connect(history, &QPushButton::clicked, this, &PriceQuantityDialog::showPriceHistory);
    // The quantity is selected so typing replaces the preset 1.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

bool PriceQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the price or quantity only moves focus, to OK from the quantity, and never
        // confirms by itself. Consuming it keeps the dialog's default-button handling from firing.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PriceQuantityDialog::confirm(Outcome outcome)
{
    // A refused line keeps the dialog open and m_outcome unchanged.
    if (!m_document.addLine(m_goods.code, m_price->text(), m_quantity->text()))
        return;
    // Set before accept, so outcome() is already right when exec returns.
    m_outcome = outcome;
    accept();
}

void PriceQuantityDialog::showPriceHistory()
{
    // Opens modally the prices this customer paid for this goods.
    Tlishijiage_frm history(m_dm, GoodsCatalog::customerPriceHistory(m_customerCode, m_goods.code), this);
    history.exec();
}
