/*
 * Builds the goods entry dialog over a GoodsEditor, which holds the goods data and carries out
 * every save, picture and price action. If the editor cannot be created, the error is shown and
 * m_editor stays null, so the layout is built disabled. fill and form copy a GoodsForm into and
 * out of the widgets. save hands form() to the editor and then either accepts or focuses the field
 * the result names. Pictures load on the first visit to their tab, and an event filter turns Enter
 * into a move to the next field and a picture click into the viewer.
 */
#include "masterdata/ui/GoodsDialog.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "masterdata/GoodsCatalog.h"
#include "masterdata/ui/Tlook_pic_frm.h"
#include "util/Dialogs.h"
#include "widgets/LineGridView.h"
#include "widgets/AmountEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

namespace {

// The price column is typed like the amount fields.
class PriceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Price cells get an AmountEdit with the amount rule. Every other column keeps the default
    // editor, and a line edit there is capped at MaxNotesLength characters.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == ExtraPriceModel::Price)
            return new AmountEdit(Money::TypedRule::amount(), parent);
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(ExtraPriceModel::MaxNotesLength);
        return editor;
    }
};

}

GoodsDialog::GoodsDialog(TDM_frm &dm, Dialogs &dialogs, GoodsEditor::Mode mode, const QString &codeOrCategory,
                         QWidget *parent)
    : QDialog(parent)
{
    // Creation can throw DbError; the catch shows the message and leaves m_editor null, which
    // buildLayout and every action test before use.
    try {
        m_editor = mode == GoodsEditor::Mode::New ? GoodsEditor::forNew(dm, dialogs, codeOrCategory)
                                                  : GoodsEditor::forEdit(dm, dialogs, codeOrCategory);
    } catch (const DbError &e) {
        dialogs.error(QStringLiteral("发生错误: ") + e.message());
    }
    // The layout is built even without an editor, so the dialog exists in a disabled state;
    // isReady tells the caller not to open it.
    buildLayout(mode);
    if (m_editor) {
        fill(m_editor->initialForm());
        // A barcode scanned as soon as the dialog opens lands in its field,
        // the first one Enter walks through (the code is not typed).
        m_barcode->setFocus();
    }
}

GoodsDialog::~GoodsDialog() = default;

QString GoodsDialog::code() const
{
    // Empty when no editor could be created.
    return m_editor ? m_editor->code() : QString();
}

void GoodsDialog::buildLayout(GoodsEditor::Mode mode)
{
    const bool isNew = mode == GoodsEditor::Mode::New;
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs, 1);

    // --- basic data
    auto *basic = new QWidget(m_tabs);
    auto *grid = new QGridLayout(basic);
    auto line = [basic]() { return new QLineEdit(basic); };
    // Limits are whole numbers; prices and rates take up to four decimals.
    auto limit = [basic]() { return new AmountEdit(Money::TypedRule::quantity(0), basic); };
    auto amount = [basic]() { return new AmountEdit(Money::TypedRule::amount(), basic); };
    m_code = line();
    // The code is never typed; after each save it shows whatever code the editor wrote back into
    // the form.
    m_code->setReadOnly(true);
    m_barcode = line();
    m_name = line();
    m_pinyin = line();
    m_kind = new QComboBox(basic);
    m_kind->addItems({GoodsKind::counted(), GoodsKind::notCounted()});
    // The kind can only be chosen for new goods; in edit mode the stored kind is shown but the box
    // is disabled.
    m_kind->setEnabled(isNew);
    m_model = line();
    m_top = limit();
    m_spec = line();
    m_bottom = limit();
    m_description = line();
    m_unit = line();
    m_discount = amount();
    m_discount->setAlignment(Qt::AlignRight);
    m_commission = amount();
    m_purchasePrice = amount();
    m_referencePrice = amount();
    m_referencePrice->setAlignment(Qt::AlignRight);
    m_remark = new QPlainTextEdit(basic);
    m_remark->setTabChangesFocus(true);
    // Four text lines plus 12 pixels; for example, a line spacing of 16 pixels gives a fixed
    // height of 76.
    m_remark->setFixedHeight(m_remark->fontMetrics().lineSpacing() * 4 + 12);

    auto label = [basic](const QString &text) { return new QLabel(text, basic); };
    grid->addWidget(label(tr("编号：")), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(label(tr("条形码(自定义编码)：")), 0, 2);
    grid->addWidget(m_barcode, 0, 3);
    grid->addWidget(label(tr("产品名称：")), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(label(tr("名称拼音间码：")), 1, 2);
    grid->addWidget(m_pinyin, 1, 3);
    grid->addWidget(label(tr("产品类型：")), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    grid->addWidget(label(tr("型号：")), 2, 2);
    grid->addWidget(m_model, 2, 3);
    grid->addWidget(label(tr("上限预警库存数量：")), 3, 0);
    grid->addWidget(m_top, 3, 1);
    grid->addWidget(label(tr("规格：")), 3, 2);
    grid->addWidget(m_spec, 3, 3);
    grid->addWidget(label(tr("下限预警库存数量：")), 4, 0);
    grid->addWidget(m_bottom, 4, 1);
    grid->addWidget(label(tr("描述：")), 4, 2);
    grid->addWidget(m_description, 4, 3);
    grid->addWidget(label(tr("计量单位：")), 5, 0);
    grid->addWidget(m_unit, 5, 1);
    grid->addWidget(label(tr("POS销售打折比例:")), 5, 2);
    grid->addWidget(m_discount, 5, 3);
    // The commission rate and the purchase price are kept but not shown.
    QLabel *commissionLabel = label(isNew ? tr("商品提成：") : tr("产品提成:"));
    QLabel *purchaseLabel = label(tr("进价："));
    grid->addWidget(commissionLabel, 6, 0);
    grid->addWidget(m_commission, 6, 1);
    grid->addWidget(purchaseLabel, 6, 2);
    grid->addWidget(m_purchasePrice, 6, 3);
    // Hidden widgets stay in the grid and in fill and form, so their values still pass through
    // GoodsForm unchanged; they are also left out of the Enter order below.
    for (QWidget *w : {static_cast<QWidget *>(commissionLabel), static_cast<QWidget *>(m_commission),
                       static_cast<QWidget *>(purchaseLabel), static_cast<QWidget *>(m_purchasePrice)})
        w->hide();
    grid->addWidget(label(tr("参考销售价格：")), 7, 0);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(m_referencePrice, 1);
    priceRow->addWidget(label(tr("（元）")));
    grid->addLayout(priceRow, 7, 1);
    grid->addWidget(label(tr("备注：")), 8, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 8, 1, 1, 3);
    grid->addWidget(label(tr("（100字以内）")), 9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(3, 180);
    grid->setRowStretch(10, 1);
    m_tabs->addTab(basic, tr("产品基本资料"));

    // The order Enter walks through.
    QWidget *order[] = {m_code, m_barcode, m_name,        m_pinyin, m_kind,     m_model,          m_top,
                        m_spec, m_bottom,  m_description, m_unit,   m_discount, m_referencePrice, m_remark};
    // Links each widget to the next: the 14 entries give 13 setTabOrder calls, from the code field
    // through to the remark.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // --- pictures
    auto *pictures = new QWidget(m_tabs);
    auto *pictureLayout = new QGridLayout(pictures);
    m_picture = new QLabel(pictures);
    m_picture->setFixedSize(260, 200);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse press on the preview into viewPicture.
    m_picture->installEventFilter(this);
    auto *addPictureButton = new QPushButton(tr("添加图片....."), pictures);
    auto *savePictureButton = new QPushButton(tr("保存图片"), pictures);
    // Two columns, code and file name, refilled in full by reloadPictureRows, so a row number
    // matches an index into the editor's picture list.
    m_pictureRows = new QStandardItemModel(0, 2, this);
    m_pictureRows->setHorizontalHeaderLabels({tr("编号"), tr("图片文件名")});
    m_pictureView = new QTableView(pictures);
    m_pictureView->setModel(m_pictureRows);
    // Rows are not editable here; picture changes go only through the add, save and delete
    // actions.
    m_pictureView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pictureView->setTabKeyNavigation(false);
    m_pictureView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pictureView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pictureView->verticalHeader()->hide();
    m_pictureView->horizontalHeader()->setStretchLastSection(true);
    m_pictureView->setColumnWidth(0, 100);
    m_pictureView->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *pictureMenu = new QMenu(m_pictureView);
    pictureMenu->addAction(tr("删除图片文件"), this, &GoodsDialog::deletePicture);
    connect(m_pictureView, &QWidget::customContextMenuRequested, this, [this, pictureMenu](const QPoint &pos) {
        pictureMenu->popup(m_pictureView->viewport()->mapToGlobal(pos));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addPictureButton);
    buttons->addWidget(savePictureButton);
    buttons->addStretch(1);
    pictureLayout->addWidget(m_picture, 0, 0);
    pictureLayout->addWidget(m_pictureView, 0, 1, 3, 1);
    pictureLayout->addWidget(new QLabel(tr("（请选择BMP或JPG格式）点击图片可查看原图"), pictures), 1, 0);
    pictureLayout->addLayout(buttons, 2, 0, Qt::AlignTop);
    pictureLayout->setColumnStretch(1, 1);
    m_tabs->addTab(pictures, tr("产品图片"));
    connect(addPictureButton, &QPushButton::clicked, this, &GoodsDialog::addPicture);
    connect(savePictureButton, &QPushButton::clicked, this, &GoodsDialog::savePicture);
    connect(m_pictureView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A single click previews that row's picture; an empty path from the editor leaves the
        // preview as it is.
        const QString path = m_editor ? m_editor->picturePath(index.row()) : QString();
        if (!path.isEmpty())
            showPicture(path);
    });
    connect(m_pictureView, &QAbstractItemView::doubleClicked, this, &GoodsDialog::viewPicture);

    // --- extra prices
    auto *prices = new QWidget(m_tabs);
    auto *priceLayout = new QVBoxLayout(prices);
    m_priceView = new LineGridView(prices);
    // Without an editor the price view has no model.
    if (m_editor)
        m_priceView->setModel(&m_editor->prices());
    // The delegate is parented to the view, which therefore deletes it.
    m_priceView->setItemDelegate(new PriceDelegate(m_priceView));
    m_priceView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_priceView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_priceView->verticalHeader()->hide();
    m_priceView->horizontalHeader()->setStretchLastSection(true);
    m_priceView->setColumnWidth(ExtraPriceModel::Price, 120);
    auto *priceButtons = new QHBoxLayout;
    auto *addPrice = new QPushButton(tr("新增"), prices);
    auto *deletePrice = new QPushButton(tr("删除"), prices);
    auto *postPrice = new QPushButton(tr("保存"), prices);
    priceButtons->addWidget(addPrice);
    priceButtons->addWidget(deletePrice);
    priceButtons->addWidget(postPrice);
    priceButtons->addStretch(1);
    priceLayout->addWidget(m_priceView, 1);
    priceLayout->addLayout(priceButtons);
    m_tabs->addTab(prices, tr("价格信息"));
    connect(addPrice, &QPushButton::clicked, this, &GoodsDialog::addPriceRow);
    connect(deletePrice, &QPushButton::clicked, this, &GoodsDialog::deletePriceRow);
    connect(postPrice, &QPushButton::clicked, this, &GoodsDialog::postPriceRow);

    // --- buttons and status bar
    m_save = new QPushButton(tr("保存"), this);
    auto *discard = new QPushButton(tr("放弃"), this);
    // With autoDefault off, neither button becomes the default when focused, so Return is left to
    // the event filter.
    for (QPushButton *b : {m_save, discard})
        b->setAutoDefault(false);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_save);
    bottomRow->addWidget(discard);
    outer->addLayout(bottomRow);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(tr("提示：如果上限不填，就认为上限是1000000。如果下限不填，就认为下限是0。"), status),
                      1);
    outer->addWidget(status);
    connect(m_save, &QPushButton::clicked, this, &GoodsDialog::save);
    connect(discard, &QPushButton::clicked, this, &GoodsDialog::reject);

    connect(m_tabs, &QTabWidget::currentChanged, this, &GoodsDialog::tabChanged);
    // Every change of the name refills the quick code.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_editor)
            m_pinyin->setText(m_editor->pinyinFor(text));
    });
    m_kind->installEventFilter(this);
    // Every widget in the Enter order is filtered, so the Return and Enter handling in eventFilter
    // applies to each of them.
    for (QObject *o : order)
        o->installEventFilter(this);

    // Without an editor only the discard button stays usable.
    if (!m_editor) {
        m_save->setEnabled(false);
        m_tabs->setEnabled(false);
    }
    resize(760, 460);
}

void GoodsDialog::fill(const GoodsForm &f)
{
    m_code->setText(f.code);
    m_barcode->setText(f.barcode);
    // The name first: loading it refills the quick code, which the stored
    // quick code then replaces.
    m_name->setText(f.name);
    m_pinyin->setText(f.pinyin);
    // An empty kind keeps the box's current item; a kind that is not one of the two listed is
    // added, so the stored value still shows.
    if (!f.kind.isEmpty()) {
        if (m_kind->findText(f.kind) < 0)
            m_kind->addItem(f.kind);
        m_kind->setCurrentText(f.kind);
    }
    m_model->setText(f.model);
    m_top->setText(f.top);
    m_spec->setText(f.spec);
    m_bottom->setText(f.bottom);
    m_description->setText(f.description);
    m_unit->setText(f.unit);
    m_discount->setText(f.discount);
    m_commission->setText(f.commission);
    m_purchasePrice->setText(f.purchasePrice);
    m_referencePrice->setText(f.referencePrice);
    m_remark->setPlainText(f.remark);
}

GoodsForm GoodsDialog::form() const
{
    GoodsForm f;
    f.code = m_code->text();
    f.barcode = m_barcode->text();
    f.name = m_name->text();
    f.pinyin = m_pinyin->text();
    f.kind = m_kind->currentText();
    f.model = m_model->text();
    f.top = m_top->text();
    f.spec = m_spec->text();
    f.bottom = m_bottom->text();
    f.description = m_description->text();
    f.unit = m_unit->text();
    f.discount = m_discount->text();
    f.commission = m_commission->text();
    f.purchasePrice = m_purchasePrice->text();
    f.referencePrice = m_referencePrice->text();
    f.remark = m_remark->toPlainText();
    return f;
}

// Maps a field named by a save result to its widget. None gives null, and Prices gives the whole
// price grid instead of a single cell.
QWidget *GoodsDialog::fieldWidget(GoodsField field) const
{
    switch (field) {
    case GoodsField::None:
        return nullptr;
    case GoodsField::Code:
        return m_code;
    case GoodsField::Barcode:
        return m_barcode;
    case GoodsField::Name:
        return m_name;
    case GoodsField::Pinyin:
        return m_pinyin;
    case GoodsField::Kind:
        return m_kind;
    case GoodsField::Model:
        return m_model;
    case GoodsField::Top:
        return m_top;
    case GoodsField::Spec:
        return m_spec;
    case GoodsField::Bottom:
        return m_bottom;
    case GoodsField::Description:
        return m_description;
    case GoodsField::Unit:
        return m_unit;
    case GoodsField::Discount:
        return m_discount;
    case GoodsField::Commission:
        return m_commission;
    case GoodsField::PurchasePrice:
        return m_purchasePrice;
    case GoodsField::ReferencePrice:
        return m_referencePrice;
    case GoodsField::Remark:
        return m_remark;
    case GoodsField::Prices:
        return m_priceView;
    }
    return nullptr;
}

void GoodsDialog::focusField(GoodsField field)
{
    QWidget *w = fieldWidget(field);
    if (!w)
        return;
    if (field == GoodsField::Prices) {
        // Index 2 is the price tab, the third added in buildLayout; every other field lives on tab
        // 0.
        m_tabs->setCurrentIndex(2);
        // The cursor goes to the price cell of the first row without a price; a negative row
        // leaves the current cell as it is.
        const int row = m_editor->prices().firstRowWithoutPrice();
        if (row >= 0)
            m_priceView->setCurrentIndex(m_editor->prices().index(row, ExtraPriceModel::Price));
    } else {
        m_tabs->setCurrentIndex(0);
    }
    w->setFocus(Qt::OtherFocusReason);
    // Line edits get their text selected so it can be retyped at once; the combo box and the
    // remark are only focused.
    if (auto *lineEdit = qobject_cast<QLineEdit *>(w))
        lineEdit->selectAll();
}

void GoodsDialog::save()
{
    if (!m_editor)
        return;
    GoodsForm f = form();
    // The editor may rewrite the limits and the code inside f, and these are copied back to the
    // fields whether or not the save succeeded.
    const GoodsEditor::SaveResult result = m_editor->save(f);
    m_top->setText(f.top);
    m_bottom->setText(f.bottom);
    m_code->setText(f.code);
    if (result.saved) {
        accept();
        return;
    }
    // A failed save keeps the dialog open and moves to the field the result names; None moves
    // nothing.
    focusField(result.focus);
}

void GoodsDialog::reject()
{
    // discard runs before the dialog closes, both for the discard button and for any other path
    // that ends in reject, such as Escape.
    if (m_editor)
        m_editor->discard();
    QDialog::reject();
}

bool GoodsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the press, so the label gets no further handling.
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        viewPicture();
        return true;
    }
    // Leaving the kind box on "不计库存产品" makes the limits read-only for
    // the rest of the dialog.
    if (watched == m_kind && event->type() == QEvent::FocusOut && m_kind->isEnabled()
        && m_kind->currentText() == GoodsKind::notCounted() && !m_limitsLocked) {
        // The isEnabled test confines the lock to new goods, because the kind box is disabled in
        // edit mode; the flag makes the lock happen once.
        m_limitsLocked = true;
        m_top->setReadOnly(true);
        m_bottom->setReadOnly(true);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Return or Enter is taken; with a modifier such as Ctrl the key passes on
        // unchanged.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // While a combo box's popup is open, Enter is left to the box so that it picks the
            // highlighted item.
            if (auto *box = qobject_cast<QComboBox *>(watched); box && box->view()->isVisible())
                return QDialog::eventFilter(watched, event);
            // focusNextChild follows the setTabOrder chain, so Enter walks the same order as Tab.
            // Consuming the key also keeps the remark box from inserting a line break.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- pictures -------------------------------------------------------------------

void GoodsDialog::tabChanged(int index)
{
    if (!m_editor)
        return;
    // The picture tab, index 1, loads pictures only on its first visit; m_picturesLoaded prevents
    // reloads, and the first picture is previewed.
    if (index == 1 && !m_picturesLoaded) {
        m_picturesLoaded = true;
        m_editor->loadPictures();
        reloadPictureRows();
        if (!m_editor->pictures().isEmpty()) {
            const QString first = m_editor->picturePath(0);
            if (!first.isEmpty())
                showPicture(first);
        }
    } else if (index == 2) {
        // Each visit to the price tab calls showPrices again.
        m_editor->showPrices();
    }
}

void GoodsDialog::reloadPictureRows()
{
    // Clears all rows, then appends one per editor picture in order, so row numbers stay equal to
    // picture indices.
    m_pictureRows->removeRows(0, m_pictureRows->rowCount());
    for (const GoodsPicture &p : m_editor->pictures()) {
        auto *code = new QStandardItem(p.code);
        auto *file = new QStandardItem(p.file);
        m_pictureRows->appendRow({code, file});
    }
}

void GoodsDialog::showPicture(const QString &path)
{
    // A path that QPixmap cannot load clears both the preview and m_shownPicture, so viewPicture
    // then passes an empty path.
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        m_picture->clear();
        m_shownPicture.clear();
        return;
    }
    m_shownPicture = path;
    // The label is fixed at 260x200, so the image fits within 256x196, keeping its aspect ratio.
    m_picture->setPixmap(pixmap.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void GoodsDialog::addPicture()
{
    if (!m_editor)
        return;
    // An empty path leaves the preview unchanged; the chosen picture is only previewed here, and
    // the rows change only on savePicture.
    const QString path = m_editor->choosePicture();
    if (!path.isEmpty())
        showPicture(path);
}

void GoodsDialog::savePicture()
{
    if (!m_editor)
        return;
    if (m_editor->savePicture()) {
        reloadPictureRows();
        // Marking the pictures as loaded keeps a first visit to the tab from loading again over
        // the rows just refreshed.
        m_picturesLoaded = true;
    }
}

void GoodsDialog::deletePicture()
{
    if (!m_editor)
        return;
    // With no current row, row 0 is used.
    const int row = m_pictureView->currentIndex().isValid() ? m_pictureView->currentIndex().row() : 0;
    if (!m_editor->deletePicture(row))
        return;
    reloadPictureRows();
    m_picture->clear();
    m_shownPicture.clear();
    // After a delete the preview falls back to the first remaining picture, or stays empty when
    // none remain.
    if (!m_editor->pictures().isEmpty()) {
        const QString first = m_editor->picturePath(0);
        if (!first.isEmpty())
            showPicture(first);
    }
}

void GoodsDialog::viewPicture()
{
    if (!m_editor)
        return;
    // pictureToView receives the previewed path, possibly empty, and decides what to open; an
    // empty result opens no viewer.
    const QString path = m_editor->pictureToView(m_shownPicture);
    if (path.isEmpty())
        return;
    Tlook_pic_frm viewer(QPixmap(path), this);
    viewer.exec();
}

// --- extra prices -------------------------------------------------------------------

void GoodsDialog::addPriceRow()
{
    if (!m_editor)
        return;
    const QModelIndex current = m_priceView->currentIndex();
    // -1 is passed when no row is current; a negative result means no row was added, and the
    // cursor then returns to the current row's price cell.
    const int row = m_editor->addPriceRow(current.isValid() ? current.row() : -1);
    if (row < 0) {
        m_priceView->setCurrentIndex(m_editor->prices().index(current.row(), ExtraPriceModel::Price));
        m_priceView->setFocus();
        return;
    }
    const QModelIndex cell = m_editor->prices().index(row, ExtraPriceModel::Price);
    m_priceView->setCurrentIndex(cell);
    // A new row opens straight into editing its price cell, using the AmountEdit from
    // PriceDelegate.
    m_priceView->edit(cell);
}

void GoodsDialog::deletePriceRow()
{
    if (!m_editor)
        return;
    const QModelIndex current = m_priceView->currentIndex();
    // Nothing happens without a current row.
    if (current.isValid())
        m_editor->deletePriceRow(current.row());
}

void GoodsDialog::postPriceRow()
{
    if (!m_editor)
        return;
    const QModelIndex current = m_priceView->currentIndex();
    if (!current.isValid())
        return;
    // A failed post puts the cursor back on that row's price cell for correction.
    if (!m_editor->postPriceRow(current.row())) {
        m_priceView->setCurrentIndex(m_editor->prices().index(current.row(), ExtraPriceModel::Price));
        m_priceView->setFocus();
    }
}
