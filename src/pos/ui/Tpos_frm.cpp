/*
 * The till screen. PosSale is the model for the line grid and carries the sale's mode and totals.
 * PosGoodsSearch feeds a floating list under the search field and builds its index a step at a
 * time from a zero-interval timer. PosReceipt receives every completed sale. In the barcode field,
 * plain letters are commands dispatched by onCommand(), and Enter scans or checks out. In the
 * search field, Enter adds the matching goods, and F11 and F12 change the quantity or check out.
 * start() has to succeed before the dialog is shown. Every sub-dialog is run modally and then
 * focus returns to the barcode field.
 */
#include "pos/ui/Tpos_frm.h"

#include "data/TDM_frm.h"
#include "pos/PosGoodsSearch.h"
#include "pos/ui/PosInputDialog.h"
#include "pos/ui/PosPrintSettingsDialog.h"
#include "pos/ui/PosReceiptDesigner.h"
#include "pos/ui/PosSalesQueryDialog.h"
#include "pos/ui/PosSettlementDialog.h"
#include "widgets/ReportPreview.h"
#include "util/Dialogs.h"
#include "widgets/ScreenParts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Laid out four per row in the legend grid, in this order.
const char *const kLegend[] = {"数量 [N]",      "结帐 [A]",      "确认 [Enter]",   "退出 [Esc]",
                               "删一行 [D]",    "清空 [C]",      "单价 [P]",       "光标 [F6]",
                               "退货模式 [S]",  "学习模式 [T]",  "正常销售 [Z]",   "优惠 [W]",
                               "销售查询 [F7]", "小票设置 [F9]", "小票设计 [F10]", "整单折扣 [E]"};

}

// --- PosBarcodeEdit -----------------------------------------------------------

PosBarcodeEdit::PosBarcodeEdit(QWidget *parent) : QLineEdit(parent)
{
    // With input methods off, every key reaches keyPressEvent directly instead of going through a
    // composition.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void PosBarcodeEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A plain letter never appears in the field: it becomes a command, and Key_A..Key_Z map to the
    // same upper-case letter whether or not Shift is held; for example, "n" emits 'N'.
    if (plain && key >= Qt::Key_A && key <= Qt::Key_Z) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT command(QChar(char('A' + (key - Qt::Key_A))));
        return;
    }
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT enter();
        return;
    }
    // Up and Down move the sale grid's selection even on auto-repeat, so holding the key scrolls.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        Q_EMIT moveLine(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- PosSearchEdit --------------------------------------------------------------

PosSearchEdit::PosSearchEdit(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("相关快捷键   改数量 F11 结帐 F12"));
}

void PosSearchEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isEnter(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT enter();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        Q_EMIT moveLine(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    // F11 and F12 are handled here for the search field alone; Tpos_frm maps them to the quantity
    // change and to checkout.
    if (key == Qt::Key_F11 || key == Qt::Key_F12) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT functionKey(key);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PosSearchEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Emitted after the base handling on every focus loss; Tpos_frm hides the search list on it.
    Q_EMIT left();
}

// --- Tpos_frm -------------------------------------------------------------------

Tpos_frm::Tpos_frm(TDM_frm &dm, const QString &company, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_dm(dm)
{
    // The sale and the search model are children of this dialog, and the grids show them directly
    // as models.
    m_sale = new PosSale(dm, dm.dialogs(), this);
    m_search = new PosGoodsSearch(dm, dm.dialogs(), this);
    m_receipt = std::make_unique<PosReceipt>(dm);
    // The printer for the document-style receipt uses the system default printer. A null default
    // printer, or a render() result of zero or less, fails with a message in *error.
    m_receipt->setDocumentPrinter([](const ListReport &report, QString *error) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            *error = QStringLiteral("没有默认打印机。");
            return false;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageLayout(report.pageLayout());
        if (report.render(printer) <= 0) {
            *error = QStringLiteral("无法打印到 ") + info.printerName();
            return false;
        }
        return true;
    });
    // Each completed sale is handed to the receipt, which decides what to print.
    m_sale->setAfterSale([this](const CompletedSale &sale) { m_receipt->afterSale(sale); });
    const QString title = dm.UserUnitName + QStringLiteral("ＰＯＳ销售终端");
    setWindowTitle(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScreenParts::heading(title, this, 2.0));

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 4);
    const auto caption = [&](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setFont(big);
        top->addWidget(label);
    };
    caption(QStringLiteral("条码F6"));
    m_barcode = new PosBarcodeEdit(this);
    m_barcode->setFont(big);
    top->addWidget(m_barcode, 2);
    caption(QStringLiteral("流水号："));
    m_number = new QLineEdit(this);
    m_number->setReadOnly(true);
    // The serial number is shown only: it takes no focus, so Tab skips it.
    m_number->setFocusPolicy(Qt::NoFocus);
    m_number->setFont(big);
    top->addWidget(m_number, 2);
    caption(QStringLiteral("模糊查找F4"));
    m_searchEdit = new PosSearchEdit(this);
    m_searchEdit->setFont(big);
    top->addWidget(m_searchEdit, 3);
    layout->addLayout(top);

    m_grid = new QTableView(this);
    m_grid->setModel(m_sale);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With Tab navigation off, Tab leaves the grid instead of moving between its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(PosSale::NameColumn, QHeaderView::Stretch);
    // Every column from CodeColumn onwards is hidden; only the columns before it are shown.
    for (int c = PosSale::CodeColumn; c < PosSale::ColumnCount; ++c)
        m_grid->setColumnHidden(c, true);
    m_grid->setFont(big);
    layout->addWidget(m_grid, 1);

    m_totals = new QLabel(this);
    m_totals->setFont(big);
    m_totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totals->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_totals);

    auto *legend = new QGridLayout;
    legend->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < int(std::size(kLegend)); ++i)
        legend->addWidget(new QLabel(QString::fromUtf8(kLegend[i]), this), i / 4, i % 4);
    layout->addLayout(legend);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // An administrator login shows the caption with no name after it.
    m_operator =
        new QLabel(QStringLiteral("操作员：") + (dm.IsAdministratorLogin() ? QString() : dm.CurrentUserName), this);
    m_mode = new QLabel(this);
    m_clock = new QLabel(this);
    m_group = new QLabel(this);
    // Hidden, but start() still fills in its text.
    m_group->hide();
    status->addWidget(m_operator, 1);
    status->addWidget(m_mode, 1);
    status->addWidget(m_clock, 1);
    status->addWidget(m_group);
    status->addWidget(new QLabel(company, this), 2);
    layout->addWidget(status);

    // Parented to the dialog but placed in no layout, so it floats over the grid where
    // onSearchText() puts it.
    m_searchList = new QTableView(this);
    m_searchList->setModel(m_search);
    m_searchList->setWindowTitle(QStringLiteral("货品搜索"));
    // NoFocus keeps a click on the list from taking focus from the search field, which would hide
    // the list through left().
    m_searchList->setFocusPolicy(Qt::NoFocus);
    m_searchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_searchList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_searchList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_searchList->verticalHeader()->hide();
    m_searchList->horizontalHeader()->setSectionResizeMode(PosGoodsSearch::NameColumn, QHeaderView::Stretch);
    m_searchList->hide();

    connect(m_barcode, &PosBarcodeEdit::command, this, &Tpos_frm::onCommand);
    connect(m_barcode, &PosBarcodeEdit::enter, this, &Tpos_frm::onBarcodeEnter);
    connect(m_barcode, &PosBarcodeEdit::moveLine, this, &Tpos_frm::moveLine);
    connect(m_searchEdit, &PosSearchEdit::enter, this, &Tpos_frm::onSearchEnter);
    connect(m_searchEdit, &PosSearchEdit::moveLine, this, &Tpos_frm::moveSearch);
    connect(m_searchEdit, &PosSearchEdit::functionKey, this, [this](int key) {
        if (key == Qt::Key_F11)
            change(PosSale::Change::Quantity);
        else
            checkout();
    });
    connect(m_searchEdit, &PosSearchEdit::left, this, &Tpos_frm::hideSearch);
    connect(m_searchEdit, &QLineEdit::textEdited, this, &Tpos_frm::onSearchText);
    connect(m_searchList, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        int row = -1;
        const QString code = m_search->code(index.row());
        hideSearch();
        // addGoods fills `row`. On NotFound both fields keep their text, and focus returns to the
        // search field in either case.
        if (m_sale->addGoods(code, &row) != PosSale::ScanResult::NotFound) {
            selectRow(row);
            m_barcode->clear();
            m_searchEdit->clear();
        }
        m_searchEdit->setFocus();
    });
    connect(m_sale, &PosSale::totalsChanged, this, &Tpos_frm::showTotals);
    connect(m_sale, &PosSale::modeChanged, this, &Tpos_frm::showMode);

    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_F4), [this] { m_searchEdit->setFocus(); });
    // Outside the search field, F6 empties the barcode field before focusing it.
    shortcut(QKeySequence(Qt::Key_F6), [this] {
        // From the search box the barcode box keeps its text, selected.
        if (m_searchEdit->hasFocus()) {
            m_barcode->setFocus();
            m_barcode->selectAll();
        } else {
            focusBarcode(true);
        }
    });
    shortcut(QKeySequence(Qt::Key_F7), [this] { salesQuery(); });
    shortcut(QKeySequence(Qt::Key_F9), [this] { printSettings(); });
    shortcut(QKeySequence(Qt::Key_F10), [this] { designReceipt(); });
    // Ctrl+B and Ctrl+L switch modes like the S and T commands, but they work from any field,
    // including the search field, where letters are typed as text.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { m_sale->setReturnMode(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { m_sale->setLearningMode(); });

    m_clockTimer = new QTimer(this);
    // The clock label ticks once a second from start() on.
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); });
    m_indexTimer = new QTimer(this);
    // With a zero interval, buildStep() runs on each pass of the event loop until it returns true.
    // The index is built without blocking typing.
    m_indexTimer->setInterval(0);
    connect(m_indexTimer, &QTimer::timeout, this, [this] {
        if (m_search->buildStep())
            m_indexTimer->stop();
    });

    showTotals();
    showMode();
}

Tpos_frm::~Tpos_frm()
{
    // Closing the dialog moves focus away from the search field, whose signal
    // would otherwise reach this object after its own part is destroyed.
    m_searchEdit->disconnect(this);
}

bool Tpos_frm::start()
{
    // If the sale cannot be opened, start() returns false with both timers still stopped, and the
    // caller does not show the dialog.
    if (!m_sale->open())
        return false;
    m_receipt->reloadLayout();
    m_number->setText(m_sale->shownNumber());
    m_group->setText(QStringLiteral("当前组：") + m_sale->groupName());
    m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_clockTimer->start(1000);
    m_indexTimer->start();
    m_searchEdit->setFocus();
    return true;
}

void Tpos_frm::reject()
{
    // Esc and every other reject ask for confirmation. Once m_closing is set, later calls close
    // without asking again.
    if (m_closing || m_dm.dialogs().question(QStringLiteral("确认要退出POS销售吗?"), QStringLiteral("Message Hint:"))) {
        m_closing = true;
        QDialog::reject();
    }
}

void Tpos_frm::onCommand(QChar letter)
{
    // Letters with no case here are dropped, so a stray key press in the barcode field does
    // nothing.
    switch (letter.toLatin1()) {
    case 'A':
        checkout();
        break;
    case 'C':
        m_sale->clearLines();
        focusBarcode(true);
        break;
    case 'D': {
        const int row = m_grid->currentIndex().row();
        m_sale->deleteLine(row);
        // Selection stays at the same index, or at the new last line when the last one went; for
        // example, deleting row 2 of 3 selects row 1.
        selectRow(std::min(row, m_sale->lineCount() - 1));
        break;
    }
    case 'E':
        change(PosSale::Change::WholeDiscount);
        break;
    case 'G':
        focusBarcode(true);
        break;
    case 'N':
        change(PosSale::Change::Quantity);
        break;
    case 'P':
        change(PosSale::Change::Price);
        break;
    case 'S':
        m_sale->setReturnMode();
        break;
    case 'T':
        m_sale->setLearningMode();
        break;
    case 'W':
        change(PosSale::Change::LineDiscount);
        break;
    case 'Z':
        m_sale->setNormalMode();
        break;
    default:
        break;
    }
}

void Tpos_frm::onBarcodeEnter()
{
    const QString text = m_barcode->text().trimmed();
    // Enter on an empty barcode field checks out, but only when the sale has lines.
    if (text.isEmpty()) {
        if (m_sale->lineCount() > 0)
            checkout();
        return;
    }
    int row = -1;
    const PosSale::ScanResult result = m_sale->scanBarcode(text, &row);
    // On a failed scan the text stays selected, so the next scan replaces it.
    if (result == PosSale::ScanResult::NotFound || result == PosSale::ScanResult::Failed) {
        m_barcode->setFocus();
        m_barcode->selectAll();
        return;
    }
    selectRow(row);
    m_barcode->clear();
    m_searchEdit->clear();
}

void Tpos_frm::onSearchText(const QString &text)
{
    m_search->setKeyword(text);
    if (text.isEmpty() || !m_searchEdit->hasFocus()) {
        hideSearch();
        return;
    }
    // The list sits under the search field, at least 640 wide, and is shifted left to stay inside
    // the dialog. For example, with a 1024-wide dialog and the field at x 600, x becomes min(600,
    // 384) = 384. The height is the room left minus 40, kept between 120 and 360.
    const QPoint below = m_searchEdit->mapTo(this, QPoint(0, m_searchEdit->height()));
    const int width = std::max(m_searchEdit->width(), 640);
    const int x = std::max(0, std::min(below.x(), this->width() - width));
    m_searchList->setGeometry(x, below.y(), width, std::min(360, std::max(120, height() - below.y() - 40)));
    m_searchList->show();
    m_searchList->raise();
    if (m_search->rowCount() > 0)
        m_searchList->selectRow(0);
}

void Tpos_frm::onSearchEnter()
{
    const QString text = m_searchEdit->text().trimmed();
    if (text.isEmpty())
        return;
    // The list follows every keystroke, but a scanner is faster than a
    // cashier: a code that is some goods' barcode is that goods, whatever
    // row the list shows.
    int listed = m_searchList->isVisible() ? m_searchList->currentIndex().row() : -1;
    // If the model's keyword differs from the field's text, it is refreshed and the highlighted
    // row is not trusted.
    if (m_search->keyword() != m_searchEdit->text()) {
        m_search->setKeyword(m_searchEdit->text());
        listed = -1;
    }
    int row = -1;
    PosSale::ScanResult result;
    // An exact barcode wins over the highlighted row; with neither, the typed text is scanned as a
    // barcode.
    if (!m_search->codeForBarcode(text).isEmpty())
        result = m_sale->scanBarcode(text, &row);
    else if (listed >= 0 && listed < m_search->rowCount())
        result = m_sale->addGoods(m_search->code(listed), &row);
    else
        result = m_sale->scanBarcode(text, &row);
    if (result == PosSale::ScanResult::NotFound || result == PosSale::ScanResult::Failed) {
        m_searchEdit->setFocus();
        m_searchEdit->selectAll();
        return;
    }
    hideSearch();
    selectRow(row);
    m_barcode->clear();
    m_searchEdit->clear();
}

void Tpos_frm::moveLine(int step)
{
    if (m_sale->lineCount() == 0)
        return;
    const int row = m_grid->currentIndex().row();
    // With no current row, the first line is selected. Otherwise the step is clamped to the first
    // and last lines.
    selectRow(std::clamp(row < 0 ? 0 : row + step, 0, m_sale->lineCount() - 1));
}

void Tpos_frm::moveSearch(int step)
{
    // When the list is hidden, the arrows in the search field move the sale grid instead.
    if (!m_searchList->isVisible()) {
        moveLine(step);
        return;
    }
    if (m_search->rowCount() == 0)
        return;
    const int row = m_searchList->currentIndex().row();
    m_searchList->selectRow(std::clamp(row < 0 ? 0 : row + step, 0, m_search->rowCount() - 1));
}

void Tpos_frm::hideSearch()
{
    m_searchList->hide();
}

void Tpos_frm::focusBarcode(bool clear)
{
    if (clear)
        m_barcode->clear();
    m_barcode->setFocus();
}

void Tpos_frm::selectRow(int row)
{
    // Out-of-range rows, including -1, are ignored, so callers can pass a row a failed action left
    // unset.
    if (row >= 0 && row < m_sale->lineCount())
        m_grid->selectRow(row);
}

void Tpos_frm::showTotals()
{
    m_totals->setText(
        QStringLiteral("数量：%1        小计：%2").arg(m_sale->totalQuantity()).arg(m_sale->total().toDisplay(true)));
}

void Tpos_frm::showMode()
{
    m_mode->setText(QStringLiteral("模式：") + m_sale->modeText());
}

void Tpos_frm::salesQuery()
{
    {
        // The inner scope destroys the dialog before focus returns to the barcode field.
        PosSalesQueryDialog dialog(m_dm, this);
        dialog.exec();
    }
    focusBarcode(false);
}

void Tpos_frm::printSettings()
{
    {
        PosPrintSettingsDialog dialog(m_dm, {}, this);
        dialog.exec();
    }
    focusBarcode(false);
}

void Tpos_frm::designReceipt()
{
    // In column style, the designer edits the layout, and the receipt reloads it only when the
    // designer saved.
    if (!ReceiptSettings::read(m_dm.homeDir()).printAsInvoice) {
        PosReceiptDesigner designer(m_dm, this);
        if (designer.load() && designer.exec() == QDialog::Accepted)
            m_receipt->reloadLayout();
        focusBarcode(false);
        return;
    }
    // The document page is a text template in rm/: shown filled with the
    // current lines, and its folder opened on request for editing.
    if (m_sale->lineCount() == 0) {
        m_dm.dialogs().information(QStringLiteral("没有数据时不能设计报表!"));
        return;
    }
    const PosDocument doc = PosReceipt::document(m_dm, m_sale->lines(), m_sale->shownNumber());
    if (!doc.report)
        return;
    ReportPreview::exec(*doc.report, m_dm.dialogs(), this);
    const QString folder = QFileInfo(reportTemplatePath(m_dm, QLatin1String(PosDocument::TemplateName))).absolutePath();
    if (m_dm.dialogs().question(QStringLiteral("单据样式的模板是 %1 中的 %2，要打开这个文件夹吗？")
                                    .arg(folder, QLatin1String(PosDocument::TemplateName))))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    focusBarcode(false);
}

std::optional<QString> Tpos_frm::askInput(PosSale::Change change, const QString &initial)
{
    // When m_askInput is set, it answers in place of the dialog, with the same change and initial
    // text.
    if (m_askInput)
        return m_askInput(change, initial);
    PosInputDialog dialog(
        PosSale::prompt(change), initial, [this, change](const QString &text) { return m_sale->accepts(change, text); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

void Tpos_frm::change(PosSale::Change change)
{
    if (m_sale->lineCount() == 0)
        return;
    int row = m_grid->currentIndex().row();
    // With no valid current row, the change goes to the last line; for example, with 4 lines and
    // none selected, row 3.
    if (row < 0 || row >= m_sale->lineCount())
        row = m_sale->lineCount() - 1;
    const std::optional<QString> typed = askInput(change, m_sale->defaultText(change, row));
    // A cancelled input applies nothing, but the row is reselected and the barcode field still
    // emptied and focused.
    if (typed)
        m_sale->apply(change, row, *typed);
    selectRow(row);
    focusBarcode(true);
}

void Tpos_frm::checkout()
{
    // A sale with nothing that can be sold only beeps and opens no settlement.
    if (!m_sale->hasSellableLines()) {
        QApplication::beep();
        return;
    }
    {
        PosSettlementDialog dialog(*m_sale, this);
        dialog.exec();
    }
    // The serial number is shown again after the dialog, whether it was confirmed or cancelled,
    // since a completed sale can change it.
    m_number->setText(m_sale->shownNumber());
    focusBarcode(true);
}
