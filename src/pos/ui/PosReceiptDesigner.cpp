/*
 * Edits the receipt column layout as a grid with five cell widgets per row. load() fills the grid
 * from PosReceipt::layoutRows(), and m_ids keeps each row's stored id at the same index as its
 * grid row. rows() reads the widgets back in grid order. save() hands them to
 * PosReceipt::saveLayout() and accepts only when that succeeds. A FocusIn filter on every cell
 * widget keeps the grid's current row on the row being edited, which deleteColumn() relies on.
 */
#include "pos/ui/PosReceiptDesigner.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "pos/ReceiptText.h"
#include "widgets/ScreenParts.h"

#include <QComboBox>
#include <QEvent>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <QSpinBox>
#include <QTableWidget>

PosReceiptDesigner::PosReceiptDesigner(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("小票设计器"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(QStringLiteral("小票设计"), this, 1.3));
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("列位置"), QStringLiteral("标题"), QStringLiteral("字段"),
                                       QStringLiteral("宽度"), QStringLiteral("对齐方式")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(FieldColumn, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    m_add = ScreenParts::button(QStringLiteral("添加列"), this, buttons);
    m_delete = ScreenParts::button(QStringLiteral("删除列"), this, buttons);
    buttons->addStretch();
    m_save = ScreenParts::button(QStringLiteral("保存(&Y)"), this, buttons);
    m_cancel = ScreenParts::button(QStringLiteral("取消(&C)"), this, buttons);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &PosReceiptDesigner::addColumn);
    connect(m_delete, &QPushButton::clicked, this, &PosReceiptDesigner::deleteColumn);
    connect(m_save, &QPushButton::clicked, this, &PosReceiptDesigner::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

PosReceiptDesigner::~PosReceiptDesigner()
{
    // Filters are removed first so a FocusIn sent while the child widgets are destroyed no longer
    // calls eventFilter on this object.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QWidget *w = m_grid->cellWidget(r, c))
                w->removeEventFilter(this);
}

bool PosReceiptDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            // Cell widgets sit in the table's viewport, so the centre of their geometry is in the
            // coordinates indexAt() expects and finds the widget's own cell.
            const QModelIndex at = m_grid->indexAt(w->geometry().center());
            // The current cell changes only when the row differs, so moving between editors of one
            // row does not reset it.
            if (at.isValid() && at.row() != m_grid->currentRow())
                m_grid->setCurrentCell(at.row(), at.column());
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PosReceiptDesigner::load()
{
    // readOrReport has already shown the error when it returns no value. The grid is then left
    // untouched.
    const std::optional<QList<PosLayoutRow>> stored =
        readOrReport(m_dm.dialogs(), [this] { return PosReceipt::layoutRows(m_dm); });
    if (!stored)
        return false;
    // Emptying the grid and m_ids together lets load() run again without stale rows or ids out of
    // step.
    m_grid->setRowCount(0);
    m_ids.clear();
    for (const PosLayoutRow &row : *stored)
        appendRow(row);
    return true;
}

void PosReceiptDesigner::appendRow(const PosLayoutRow &row)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    // This id is appended at the same index as the inserted row, which keeps m_ids aligned with
    // the grid.
    m_ids.append(row.id);

    auto *index = new QSpinBox(m_grid);
    index->setRange(0, 255);
    // Stored values outside 0..255 are shown at the nearest bound and would be saved that way; for
    // example, a stored 300 becomes 255.
    index->setValue(std::clamp(row.colIndex, 0, 255));
    index->setFrame(false);
    index->installEventFilter(this);
    m_grid->setCellWidget(r, ColIndexColumn, index);

    auto *title = new QLineEdit(row.title, m_grid);
    title->setMaxLength(20);
    title->setFrame(false);
    title->installEventFilter(this);
    m_grid->setCellWidget(r, TitleColumn, title);

    auto *field = new QComboBox(m_grid);
    for (const auto &[name, label] : ReceiptText::printableFields())
        field->addItem(label, name);
    int at = -1;
    // Field names match without regard to case, and if several items match, the last one is
    // chosen.
    for (int i = 0; i < field->count(); ++i)
        if (field->itemData(i).toString().compare(row.field, Qt::CaseInsensitive) == 0)
            at = i;
    // A field the receipt does not know is kept as it is (it prints empty).
    if (at < 0 && !row.field.isEmpty()) {
        field->addItem(row.field, row.field);
        at = field->count() - 1;
    }
    field->setCurrentIndex(at);
    field->installEventFilter(this);
    m_grid->setCellWidget(r, FieldColumn, field);

    auto *width = new QSpinBox(m_grid);
    width->setRange(0, 255);
    width->setValue(std::clamp(row.width, 0, 255));
    width->setFrame(false);
    width->installEventFilter(this);
    m_grid->setCellWidget(r, WidthColumn, width);

    auto *align = new QComboBox(m_grid);
    align->addItem(QStringLiteral("左对齐"), 0);
    align->addItem(QStringLiteral("右对齐"), 1);
    // Any stored alignment other than 0 is shown, and saved again, as right-aligned (1).
    align->setCurrentIndex(row.align == 0 ? 0 : 1);
    align->installEventFilter(this);
    m_grid->setCellWidget(r, AlignColumn, align);
}

QList<PosLayoutRow> PosReceiptDesigner::rows() const
{
    QList<PosLayoutRow> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        PosLayoutRow row;
        // value() gives 0 past the end of the list, the same id a new row gets.
        row.id = m_ids.value(r);
        // The casts rely on appendRow having put a widget of exactly these types in every column.
        row.colIndex = qobject_cast<QSpinBox *>(m_grid->cellWidget(r, ColIndexColumn))->value();
        row.title = qobject_cast<QLineEdit *>(m_grid->cellWidget(r, TitleColumn))->text();
        row.field = qobject_cast<QComboBox *>(m_grid->cellWidget(r, FieldColumn))->currentData().toString();
        row.width = qobject_cast<QSpinBox *>(m_grid->cellWidget(r, WidthColumn))->value();
        row.align = qobject_cast<QComboBox *>(m_grid->cellWidget(r, AlignColumn))->currentData().toInt();
        out.append(row);
    }
    return out;
}

void PosReceiptDesigner::addColumn()
{
    PosLayoutRow row;
    // A new row's column position is the current row count; for example, with 3 rows it gets 3.
    row.colIndex = m_grid->rowCount();
    row.width = 8;
    row.align = 0;
    appendRow(row);
    m_grid->setCurrentCell(m_grid->rowCount() - 1, TitleColumn);
    // Focus goes to the new title editor, whose FocusIn also makes this row current through
    // eventFilter.
    m_grid->cellWidget(m_grid->rowCount() - 1, TitleColumn)->setFocus();
}

void PosReceiptDesigner::deleteColumn()
{
    const int r = m_grid->currentRow();
    // currentRow() is -1 when no row is current, and then nothing is removed.
    if (r < 0 || r >= m_grid->rowCount())
        return;
    m_grid->removeRow(r);
    // Removing the id at the same index keeps m_ids aligned with the grid.
    m_ids.removeAt(r);
}

void PosReceiptDesigner::save()
{
    const QList<PosLayoutRow> current = rows();
    // The dialog closes only when runOrReport reports success; otherwise it has shown the error
    // and the edits stay on screen.
    if (runOrReport(m_dm.dialogs(), [&] { PosReceipt::saveLayout(m_dm, current); }))
        accept();
}
