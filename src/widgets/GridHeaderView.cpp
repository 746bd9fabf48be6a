/*
 * Draws a grid's horizontal header in up to three rows: band titles, column titles and an optional
 * row of filter edits. Every height comes from titleRowHeight and sizeHint, which the painting,
 * the edit layout and the table's relayout all share. The edits sit on the viewport, are kept one
 * per logical column by syncFilterEdits and are repositioned by layoutFilterEdits whenever
 * sections move, resize or change in number. Each edit's text changes reach the owner as
 * filterChanged with that edit's logical index.
 */
#include "widgets/GridHeaderView.h"

#include "data/GridModel.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionResized, this, &GridHeaderView::layoutFilterEdits);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeaderView::layoutFilterEdits);
    // The lambda drops the old and new counts that sectionCountChanged carries.
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { syncFilterEdits(); });
}

QString GridHeaderView::bandOf(int logicalIndex) const
{
    // With no model every column has an empty band.
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal, GridModel::BandRole).toString() : QString();
}

bool GridHeaderView::hasBands() const
{
    if (!model())
        return false;
    // Bands of hidden columns are ignored, so hiding the last banded column drops the header to
    // one title row.
    for (int i = 0; i < count(); ++i)
        if (!isSectionHidden(i) && !bandOf(i).isEmpty())
            return true;
    return false;
}

int GridHeaderView::titleRowHeight() const
{
    // Qt's own height for one row of titles.
    return std::max(QHeaderView::sizeHint().height(), fontMetrics().height() + 8);
}

QSize GridHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // With bands and a shown filter row, a 24-pixel title row and a 16-pixel font give 24 * 2 + 16
    // + 10 = 74.
    int h = titleRowHeight() * (hasBands() ? 2 : 1);
    if (m_filterVisible)
        h += fontMetrics().height() + 10;
    s.setHeight(h);
    return s;
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int row = titleRowHeight();
    const bool bands = hasBands();
    const QString band = bandOf(logicalIndex);
    // A column without a band under a banded header fills both title rows with its own title.
    if (!bands || band.isEmpty()) {
        QHeaderView::paintSection(painter, QRect(rect.x(), rect.y(), rect.width(), row * (bands ? 2 : 1)),
                                  logicalIndex);
        return;
    }
    QHeaderView::paintSection(painter, QRect(rect.x(), rect.y() + row, rect.width(), row), logicalIndex);

    // The band spans the visible neighbours that share it.
    int first = visualIndex(logicalIndex);
    int last = first;
    // Walks outward in visual order, stepping over hidden columns, and stops at the first visible
    // neighbour with another band.
    for (int v = first - 1; v >= 0; --v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (bandOf(l) != band)
            break;
        first = v;
    }
    for (int v = last + 1; v < count(); ++v) {
        const int l = this->logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (bandOf(l) != band)
            break;
        last = v;
    }
    const int x0 = sectionViewportPosition(this->logicalIndex(first));
    const int l1 = this->logicalIndex(last);
    const int x1 = sectionViewportPosition(l1) + sectionSize(l1);
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    // Each section of a band draws the whole band rectangle; the clip keeps the style from
    // painting outside it.
    opt.rect = QRect(x0, rect.y(), x1 - x0, row);
    opt.section = logicalIndex;
    opt.text = band;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    painter->setClipRect(opt.rect);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void GridHeaderView::updateGeometries()
{
    QHeaderView::updateGeometries();
    syncFilterEdits();
    // Bands appearing or going change the height the table must give us.
    const int h = sizeHint().height();
    // Emits only when the height really changes, so the table is not laid out again on every
    // geometry update.
    if (h != m_lastHeight) {
        m_lastHeight = h;
        Q_EMIT geometriesChanged();
    }
}

void GridHeaderView::setFilterRowVisible(bool visible)
{
    if (m_filterVisible == visible)
        return;
    m_filterVisible = visible;
    // Clearing before the edits are deleted sends filterChanged with empty text for each filter
    // that had text.
    if (!visible)
        clearFilters();
    syncFilterEdits();
    updateGeometry();
    // Recorded here so the next updateGeometries does not emit a second time for the same height.
    m_lastHeight = sizeHint().height();
    // The table lays its viewport out under the header's new height.
    Q_EMIT geometriesChanged();
}

QString GridHeaderView::filterText(int logicalIndex) const
{
    const QLineEdit *e = filterEdit(logicalIndex);
    return e ? e->text() : QString();
}

QLineEdit *GridHeaderView::filterEdit(int logicalIndex) const
{
    // Null for an out-of-range index and for every index while the filter row is hidden, as there
    // are no edits then.
    return logicalIndex >= 0 && logicalIndex < m_edits.size() ? m_edits.at(logicalIndex) : nullptr;
}

void GridHeaderView::clearFilters()
{
    // Only edits with text are cleared, so filterChanged comes just for filters that actually
    // change.
    for (QLineEdit *e : std::as_const(m_edits))
        if (!e->text().isEmpty())
            e->clear();
}

void GridHeaderView::syncFilterEdits()
{
    // Edits are indexed by logical column; surplus ones are removed from the end, and each new
    // edit's lambda keeps the index it was created for.
    const int n = m_filterVisible ? count() : 0;
    while (m_edits.size() > n)
        delete m_edits.takeLast();
    while (m_edits.size() < n) {
        auto *edit = new QLineEdit(viewport());
        const int logical = int(m_edits.size());
        edit->setFrame(true);
        edit->setClearButtonEnabled(false);
        connect(edit, &QLineEdit::textChanged, this,
                [this, logical](const QString &text) { Q_EMIT filterChanged(logical, text); });
        m_edits << edit;
    }
    layoutFilterEdits();
}

void GridHeaderView::layoutFilterEdits()
{
    if (m_edits.isEmpty())
        return;
    // The edits take whatever height is left below the title rows; with none left they are hidden.
    const int top = titleRowHeight() * (hasBands() ? 2 : 1);
    const int h = height() - top;
    for (int i = 0; i < m_edits.size(); ++i) {
        QLineEdit *e = m_edits.at(i);
        if (isSectionHidden(i) || h <= 0) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(i), top, sectionSize(i), h);
        e->show();
    }
}
