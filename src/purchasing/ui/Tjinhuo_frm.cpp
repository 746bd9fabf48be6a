/*
 * Runs the purchase document entry screen over a StockInDocument model: lines come in by barcode
 * scan or by the "新增一笔" action, are edited in a grid through an AmountEdit delegate, and are
 * posted one at a time as the user leaves them. Adding, scanning and saving first commit the open
 * editor and ask the document to post the current line; a refused line puts the editor back on its
 * quantity cell. A one-row QTableWidget under the grid follows its column widths and scrolling and
 * shows the document totals after each linesChanged. Closing asks the document to confirm, and an
 * open editor is reverted before the dialog goes away.
 */
#include "purchasing/ui/Tjinhuo_frm.h"

#include "data/TDM_frm.h"
#include "widgets/AmountEdit.h"
#include "widgets/DocumentKeys.h"
#include "widgets/LineGridView.h"
#include "widgets/ScreenParts.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// Quantity takes whole numbers (a sign allowed), price digits and a point.
// It knows the editor that is open, so that an action can commit it first.
class StockInLineDelegate : public QStyledItemDelegate
{
public:
    // The guard receives each editor's events, so the dialog's eventFilter can keep the add and
    // delete shortcuts away from the text field.
    StockInLineDelegate(QObject *shortcutGuard, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_shortcutGuard(shortcutGuard)
    {}

    // Returns the tracked editor while it is open; the QPointer turns null by itself if that
    // widget is deleted elsewhere.
    QWidget *openEditor() const { return m_open; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The quantity column uses Money::TypedRule::quantity(0, true); every other edited column
        // uses the amount rule.
        auto *edit =
            new AmountEdit(index.column() == StockInDocument::QuantityColumn ? Money::TypedRule::quantity(0, true)
                                                                             : Money::TypedRule::amount(),
                           parent);
        edit->installEventFilter(m_shortcutGuard);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the newest editor is tracked; m_open is mutable because createEditor is const.
        m_open = edit;
        return edit;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Cleared only when the tracked editor is the one going, so a late close of an older
        // editor does not drop the current one.
        if (editor == m_open)
            m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    QObject *m_shortcutGuard;
    // A QPointer, so openEditor() never returns a deleted widget.
    mutable QPointer<QWidget> m_open;
};

// m_doc gets dm.dialogs(), so the document's own prompts, such as the discard question and refused
// lines, go through the data module's dialogs.
Tjinhuo_frm::Tjinhuo_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_doc(dm, dm.dialogs())
{
    setWindowTitle(tr("产品进货："));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(820, 540);

    QLabel *title = ScreenParts::heading(tr("进货单"), this, 1.8);
    title->setAlignment(Qt::AlignCenter);

    m_number = new QLineEdit(this);
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    // Only a preview; save() writes the number the document gets once saved.
    m_number->setText(m_doc.previewNumber());
    m_date = new QDateEdit(dm.today(), this);
    m_date->setDisplayFormat(ScreenParts::longDateFormat());
    m_date->setCalendarPopup(true);
    m_barcode = new QLineEdit(this);

    auto *fields = new QHBoxLayout;
    fields->addWidget(new QLabel(tr("流水号："), this));
    fields->addWidget(m_number, 2);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(tr("日期："), this));
    fields->addWidget(m_date, 1);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(tr("条码:"), this));
    fields->addWidget(m_barcode, 2);

    m_addAction = new QAction(tr("新增一笔(&A)"), this);
    m_addAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // With this context both keys work anywhere inside the dialog, the grid and its cell editors
    // included, but not in other windows.
    m_addAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_deleteAction = new QAction(tr("删除一笔(&D)"), this);
    m_deleteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QWidget::addAction(m_addAction);
    QWidget::addAction(m_deleteAction);
    connect(m_addAction, &QAction::triggered, this, &Tjinhuo_frm::addLine);
    connect(m_deleteAction, &QAction::triggered, this, &Tjinhuo_frm::deleteLine);

    // The buttons reuse the action text and only trigger the actions, so button, shortcut and
    // context menu all take the same path.
    m_addButton = ScreenParts::button(m_addAction->text(), this);
    m_deleteButton = ScreenParts::button(m_deleteAction->text(), this);
    connect(m_addButton, &QPushButton::clicked, m_addAction, &QAction::trigger);
    connect(m_deleteButton, &QPushButton::clicked, m_deleteAction, &QAction::trigger);
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(m_addButton);
    lineButtons->addWidget(m_deleteButton);
    lineButtons->addStretch();

    m_grid = new LineGridView(this);
    m_grid->setModel(&m_doc);
    // The dialog is the shortcut guard, so its eventFilter sees the events of every cell editor.
    m_delegate = new StockInLineDelegate(this, m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing a digit on a cell open the editor straight away.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->QWidget::addAction(m_addAction);
    m_grid->QWidget::addAction(m_deleteAction);
    m_grid->verticalHeader()->hide();
    // Rows are the font height plus 10; the footer copies this size so its single row lines up
    // with the grid rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 10);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(StockInDocument::NameColumn, 220);
    m_grid->setColumnWidth(StockInDocument::SpecificationColumn, 110);
    m_grid->setColumnWidth(StockInDocument::ModelColumn, 110);
    m_grid->setColumnWidth(StockInDocument::QuantityColumn, 90);
    m_grid->setColumnWidth(StockInDocument::PriceColumn, 100);

    // Footer sums under the quantity and subtotal columns.
    m_footer = new QTableWidget(1, StockInDocument::ColumnCount, this);
    m_footer->horizontalHeader()->hide();
    m_footer->verticalHeader()->hide();
    m_footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_footer->setFocusPolicy(Qt::NoFocus);
    m_footer->setSelectionMode(QAbstractItemView::NoSelection);
    m_footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footer->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    // The footer is exactly one row plus its frame: with a font height of 14 the row is 24 pixels,
    // and the footer 24 plus twice the frame width.
    m_footer->setFixedHeight(m_footer->verticalHeader()->defaultSectionSize() + 2 * m_footer->frameWidth());
    m_footer->horizontalHeader()->setStretchLastSection(true);
    m_footer->setStyleSheet(QStringLiteral("QTableWidget { background: palette(window); }"));
    // Every footer cell gets its bold item here, so updateFooter can call setText without checking
    // for a missing item.
    for (int c = 0; c < StockInDocument::ColumnCount; ++c) {
        auto *item = new QTableWidgetItem;
        item->setTextAlignment(c == StockInDocument::NameColumn ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                : (Qt::AlignRight | Qt::AlignVCenter));
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        m_footer->setItem(0, c, item);
    }
    m_footer->item(0, StockInDocument::NameColumn)->setText(tr("合计"));
    // Widths are copied on each column resize, and the grid's horizontal scrolling drives the
    // footer's, so each sum stays under its own column.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &Tjinhuo_frm::syncFooterWidths);
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer->horizontalScrollBar(),
            &QScrollBar::setValue);

    m_ok = ScreenParts::button(tr("确定"), this);
    m_cancel = ScreenParts::button(tr("取消"), this);
    connect(m_ok, &QPushButton::clicked, this, &Tjinhuo_frm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addLayout(lineButtons);
    auto *gridBlock = new QVBoxLayout;
    gridBlock->setSpacing(0);
    gridBlock->addWidget(m_grid, 1);
    gridBlock->addWidget(m_footer);
    layout->addLayout(gridBlock, 1);
    layout->addLayout(bottom);

    // Tab walks the screen top to bottom; from the lines it goes on to "确定".
    setTabOrder(m_date, m_barcode);
    setTabOrder(m_barcode, m_addButton);
    setTabOrder(m_addButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_grid);
    setTabOrder(m_grid, m_ok);
    setTabOrder(m_ok, m_cancel);
    DocumentKeys::bindConfirmKey(this, m_ok);

    // The dialog filters the barcode field for Esc and the date edit for the shortcut override
    // handled in eventFilter.
    m_barcode->installEventFilter(this);
    m_date->installEventFilter(this);
    connect(m_barcode, &QLineEdit::returnPressed, this, &Tjinhuo_frm::barcodeEntered);
    // Totals and the enabled state of delete follow every change of the lines.
    connect(&m_doc, &StockInDocument::linesChanged, this, &Tjinhuo_frm::updateFooter);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                // A row change caused by removeLine is not the user leaving a line, and the first
                // current row has no previous one, so neither posts anything.
                if (m_removing || !previous.isValid())
                    return;
                const int line = previous.row();
                // After the view has settled: the check may show a message.
                QTimer::singleShot(0, this, [this, line] { currentLineLeft(line); });
            });
    // The footer is filled and aligned once before any signal arrives, and focus starts in the
    // barcode field so a scan can come in at once.
    updateFooter();
    syncFooterWidths();
    m_barcode->setFocus();
}

// The Esc check applies only to the barcode field; the shortcut check applies to every filtered
// object, the cell editors included.
bool Tjinhuo_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Esc after a wrong scan clears the barcode field first; only Esc on an
    // empty field closes the screen.
    if (watched == m_barcode && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Esc on a non-empty field is taken here; with a modifier or on an empty
        // field the key goes on and can close the dialog through reject().
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !m_barcode->text().isEmpty()) {
            m_barcode->clear();
            return true;
        }
    }
    // Text fields claim Ctrl+Insert (copy) and Ctrl+Delete (delete a word);
    // on this screen the two keys add and delete lines wherever the focus is.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (pressed == m_addAction->shortcut() || pressed == m_deleteAction->shortcut()) {
            // An ignored ShortcutOverride lets the dialog's action shortcut fire, and returning
            // true keeps the watched widget from claiming the key.
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An open editor is reverted, not committed, so half-typed text never reaches the document while
// the dialog is torn down.
Tjinhuo_frm::~Tjinhuo_frm()
{
    closeEditorUnsaved();
}

void Tjinhuo_frm::reject()
{
    // Esc, "取消" and the close button all come here: scanned lines are not
    // thrown away without asking.
    if (!m_doc.confirmDiscard())
        return;
    QDialog::reject();
}

// Every close, accepted or rejected, passes here, so the open editor is dropped before the base
// class hides the dialog.
void Tjinhuo_frm::done(int result)
{
    closeEditorUnsaved();
    QDialog::done(result);
}

// RevertModelCache closes the editor without commitData, so its text is dropped; the view then
// destroys it through destroyEditor, which clears m_open.
void Tjinhuo_frm::closeEditorUnsaved()
{
    if (QWidget *editor = m_delegate->openEditor())
        Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void Tjinhuo_frm::syncFooterWidths()
{
    // Both tables have ColumnCount columns, so each index c maps one to one.
    for (int c = 0; c < StockInDocument::ColumnCount; ++c)
        m_footer->setColumnWidth(c, m_grid->columnWidth(c));
}

void Tjinhuo_frm::updateFooter()
{
    // The quantity total is formatted here with QString::number, while the amount comes already
    // formatted as text from the document.
    m_footer->item(0, StockInDocument::QuantityColumn)->setText(QString::number(m_doc.totalQuantity()));
    m_footer->item(0, StockInDocument::SubtotalColumn)->setText(m_doc.totalAmountText());
    const bool hasLines = m_doc.lineCount() > 0;
    // With no lines, delete is disabled both on the action, which covers the shortcut and the
    // menu, and on the button.
    m_deleteAction->setEnabled(hasLines);
    m_deleteButton->setEnabled(hasLines);
}

// commitData writes the editor's text into the document before the editor closes; closing first
// would lose what was typed.
void Tjinhuo_frm::commitEdit()
{
    if (QWidget *editor = m_delegate->openEditor()) {
        Q_EMIT m_delegate->commitData(editor);
        Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Returns true when there is no current cell or the document accepts the line; otherwise focus
// goes back to that line's quantity and callers stop.
bool Tjinhuo_frm::postCurrentLine()
{
    commitEdit();
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || m_doc.postLine(current.row()))
        return true;
    focusQuantity(current.row());
    return false;
}

void Tjinhuo_frm::currentLineLeft(int line)
{
    const QModelIndex current = m_grid->currentIndex();
    // When the deferred call finds the user back on the same line, the line was not left and is
    // not checked.
    if (current.isValid() && current.row() == line)
        return;
    if (!m_doc.postLine(line))
        focusQuantity(line);
}

void Tjinhuo_frm::focusQuantity(int line)
{
    focusCell(line, StockInDocument::QuantityColumn);
}

void Tjinhuo_frm::focusCell(int line, int column)
{
    // A line outside 0 to lineCount()-1 is ignored, so a stale line number does nothing.
    if (line < 0 || line >= m_doc.lineCount())
        return;
    const QModelIndex cell = m_doc.index(line, column);
    // Focus, current index and scrolling are set before edit(), which then opens the editor on
    // that cell.
    m_grid->setFocus();
    m_grid->setCurrentIndex(cell);
    m_grid->scrollTo(cell);
    m_grid->edit(cell);
}

void Tjinhuo_frm::addLine()
{
    // A new line is added only after the current one has posted.
    if (!postCurrentLine())
        return;
    int line = StockInDocument::NotAdded;
    // With a chooser, a cancelled choice (an empty optional) adds nothing; without one the
    // document gets the code itself through addGoodsByTypedCode.
    if (m_chooser) {
        const std::optional<QString> code = m_chooser(this);
        if (!code)
            return;
        line = m_doc.addChosenGoods(*code);
    } else {
        line = m_doc.addGoodsByTypedCode();
    }
    // A negative result such as NotAdded means no line was added, so focus stays where it is.
    if (line >= 0)
        focusQuantity(line);
}

void Tjinhuo_frm::deleteLine()
{
    const QModelIndex current = m_grid->currentIndex();
    // Without a current cell the last line is removed: with 3 lines, line becomes 2; with none it
    // is -1 and nothing happens.
    const int line = current.isValid() ? current.row() : m_doc.lineCount() - 1;
    if (line < 0)
        return;
    // The editor is reverted first so that no commit writes into the row being removed.
    closeEditorUnsaved();
    // m_removing mutes the currentRowChanged handler while the model shifts rows, so the removal
    // does not post a neighbouring line.
    m_removing = true;
    m_doc.removeLine(line);
    m_removing = false;
}

void Tjinhuo_frm::barcodeEntered()
{
    // No scan is taken while the current line fails to post.
    if (!postCurrentLine())
        return;
    const int line = m_doc.addByBarcode(m_barcode->text());
    // An unknown barcode only beeps; other negative results leave the grid as it was.
    if (line == StockInDocument::NoSuchGoods)
        QApplication::beep();
    else if (line >= 0)
        m_grid->setCurrentIndex(m_doc.index(line, StockInDocument::QuantityColumn));
    // The next scan replaces the text.
    m_barcode->setFocus();
    m_barcode->selectAll();
}

void Tjinhuo_frm::save()
{
    commitEdit();
    // The editor is committed first so the last typed value is saved; the date comes from the date
    // edit.
    if (m_doc.save(m_date->date())) {
        // The number the document got on saving replaces the preview before the dialog closes.
        m_number->setText(m_doc.number());
        accept();
        return;
    }
    // A refused cell or a zero quantity: the screen stays, in edit on it.
    if (m_doc.failedLine() >= 0)
        focusCell(m_doc.failedLine(), m_doc.failedColumn());
}
