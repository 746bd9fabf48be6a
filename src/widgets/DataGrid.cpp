/*
 * Shows a source model through GridFilterModel (column and keyword filters) and then GridModel
 * (columns and footers), read by a QTableView with a GridHeaderView. Below the table sit a painted
 * footer row, an outer horizontal scroll bar and a status label. The view's own horizontal bar is
 * turned off but still tracks the scroll range, and syncScrollBar plus two value connections
 * mirror it into the outer bar, so the footer can sit between rows and bar. Model resets reapply
 * the column layout. Column fitting and footer refresh run from zero-interval single-shot timers,
 * so several triggers in one event-loop pass do the work once, and filter-row edits apply after a
 * 250 ms pause.
 */
#include "widgets/DataGrid.h"

#include "data/GridFilterModel.h"
#include "data/GridModel.h"
#include "data/TDM_frm.h"
#include "widgets/GridHeaderView.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The footer row, painted under the table's columns and scrolled with them.
class GridFooter : public QWidget
{
public:
    // The bold font marks totals; the fixed vertical policy keeps the row at sizeHint's height,
    // the font height plus 10.
    GridFooter(QTableView *view, GridModel *model, QWidget *parent) : QWidget(parent), m_view(view), m_model(model)
    {
        QFont f = font();
        f.setBold(true);
        setFont(f);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setTexts(const QStringList &texts)
    {
        m_texts = texts;
        update();
    }
    QString text(int column) const { return m_texts.value(column); }
    QStringList texts() const { return m_texts; }

    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 10); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        // The viewport's rectangle in this widget's coordinates: the view and the footer are both
        // children of DataGrid, so offsetting by their position difference lines the cells up with
        // the columns.
        const QRect vp = m_view->viewport()->geometry().translated(m_view->pos() - pos());
        const QHeaderView *header = m_view->horizontalHeader();
        // Clipping to the viewport's width keeps a section scrolled half out of view from painting
        // past the table's edges.
        p.setClipRect(QRect(vp.left(), 0, vp.width(), height()));
        p.setPen(palette().mid().color());
        p.drawLine(vp.left(), 0, vp.right(), 0);
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // sectionViewportPosition already takes the horizontal scroll offset into account, so
            // the cells move with the table when it scrolls.
            const QRect cell(vp.left() + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            if (cell.right() < vp.left() || cell.left() > vp.right())
                continue;
            p.setPen(palette().mid().color());
            p.drawLine(cell.right(), 0, cell.right(), height());
            const QString t = m_texts.value(c);
            if (t.isEmpty())
                continue;
            const Qt::Alignment align = m_model->columns().at(c).effectiveAlignment(m_model->footerValue(c));
            p.setPen(palette().buttonText().color());
            p.drawText(cell.adjusted(4, 0, -4, 0), int(align), t);
        }
    }

private:
    QTableView *m_view;
    GridModel *m_model;
    QStringList m_texts;
};

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    // The view only sees m_model, so the row numbers used in this class are rows after filtering,
    // not source rows.
    m_filter = new GridFilterModel(this);
    m_model = new GridModel(this);
    m_model->setSourceModel(m_filter);

    m_view = new QTableView(this);
    m_header = new GridHeaderView(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    // A list is a stop in the dialog's Tab order, not a trap: Tab goes on to
    // the next control (the search field, the buttons); arrows move in it.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    // The footer sits between the rows and the horizontal scroll bar.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column -1 puts the indicator on no column, so no column is marked sorted at first.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_header->setSortIndicatorShown(true);
    m_view->setSortingEnabled(true);

    // The footer and the outer scroll bar stay hidden until there are footers or a scroll range.
    m_footer = new GridFooter(m_view, m_model, this);
    m_footer->hide();
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->hide();
    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);
    layout->addWidget(m_status);

    QScrollBar *inner = m_view->horizontalScrollBar();
    // The outer bar copies the inner range, and the two value connections keep both bars in step.
    // The pair does not loop, because QAbstractSlider emits valueChanged only when the value
    // actually changes.
    connect(inner, &QScrollBar::rangeChanged, this, &DataGrid::syncScrollBar);
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(inner, &QScrollBar::valueChanged, m_header, &GridHeaderView::layoutFilterEdits);
    connect(m_header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::geometriesChanged, m_footer, qOverload<>(&QWidget::update));

    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &DataGrid::fitColumns);

    m_footerTimer = new QTimer(this);
    m_footerTimer->setSingleShot(true);
    m_footerTimer->setInterval(0);
    connect(m_footerTimer, &QTimer::timeout, this, &DataGrid::refreshFooter);
    // Several footersChanged signals in one pass restart the same zero-interval timer, so
    // refreshFooter runs once.
    connect(m_model, &GridModel::footersChanged, m_footerTimer, qOverload<>(&QTimer::start));

    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        updateStatus();
    });

    // Filter row: applied when typing pauses, so a long list is not refiltered per key.
    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(250);
    connect(m_header, &GridHeaderView::filterChanged, m_filterTimer, qOverload<>(&QTimer::start));
    // Each column's filter text goes to its source column; columns whose source column is negative
    // are skipped.
    connect(m_filterTimer, &QTimer::timeout, this, [this] {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const int sc = m_model->sourceColumn(c);
            if (sc >= 0)
                m_filter->setColumnFilter(sc, m_header->filterText(c));
        }
    });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // No current row is reported as -1, matching currentRow().
                Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
                updateStatus();
            });
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowActivated(index.row());
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        // The header has already turned its indicator: first click ascending, next reversed.
        if (m_sortHandler && logical >= 0 && logical < m_model->columnCount())
            m_sortHandler(m_model->columns().at(logical).field, m_header->sortIndicatorOrder());
    });
}

DataGrid::~DataGrid()
{
    // The rows go before the models that read them.
    m_model->setSourceModel(nullptr);
    m_filter->setSourceModel(nullptr);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
}

const QList<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setSourceModel(QAbstractItemModel *model)
{
    // The filter switches to the new model before a previously owned model is deleted, so it never
    // points at a freed one. Passing the owned model again keeps it owned.
    m_filter->setSourceModel(model);
    m_source = model;
    if (m_owned && m_owned.get() != model)
        m_owned.reset();
}

void DataGrid::setSourceModel(std::unique_ptr<QAbstractItemModel> model)
{
    QAbstractItemModel *raw = model.get();
    // Assigning m_owned deletes any previously owned model, after the filter has already left it.
    m_filter->setSourceModel(raw);
    m_source = raw;
    m_owned = std::move(model);
}

QAbstractItemModel *DataGrid::sourceModel() const
{
    return m_source;
}

GridModel &DataGrid::model() const
{
    return *m_model;
}

GridFilterModel &DataGrid::filterModel() const
{
    return *m_filter;
}

QTableView *DataGrid::view() const
{
    return m_view;
}

GridHeaderView *DataGrid::header() const
{
    return m_header;
}

void DataGrid::applyColumnLayout()
{
    const QList<GridColumn> &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c)
        m_view->setColumnHidden(c, cols.at(c).hidden);
    m_footer->setVisible(m_model->hasFooter());
    // Both timers defer their work to the next event-loop pass, after the reset has finished, and
    // merge repeated starts into one run.
    m_fitTimer->start();
    m_footerTimer->start();
}

void DataGrid::fitColumns()
{
    const QFontMetrics fm(m_view->font());
    QFont bold = m_view->font();
    bold.setBold(true);
    const QFontMetrics bfm(bold);
    const int count = m_model->columnCount();
    for (int c = 0; c < count; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        // A Chinese title is always shown whole; long contents are cut at a sensible width.
        const int title = m_header->sectionSizeHint(c) + 8;
        const int contents = std::min(static_cast<QAbstractItemView *>(m_view)->sizeHintForColumn(c) + 8, 360);
        const int footer = bfm.horizontalAdvance(m_footer->text(c)) + 12;
        m_header->resizeSection(c, std::max({title, contents, footer, 48}));
    }
    // An upper title wider than its columns widens the last of them.
    int c = 0;
    while (c < count) {
        const QString band = m_model->columns().at(c).band;
        if (band.isEmpty() || m_view->isColumnHidden(c)) {
            ++c;
            continue;
        }
        int width = 0;
        int last = c;
        int d = c;
        // The run is the consecutive columns with the same band text. Hidden columns are part of
        // the run but add no width. last is the run's rightmost visible column, which is at least
        // c itself.
        for (; d < count && m_model->columns().at(d).band == band; ++d) {
            if (m_view->isColumnHidden(d))
                continue;
            width += m_header->sectionSize(d);
            last = d;
        }
        const int need = fm.horizontalAdvance(band) + 24;
        // Example: visible widths 80 and 90 under a band needing 200 + 24 = 224 widen the last
        // column by 54.
        if (need > width)
            m_header->resizeSection(last, m_header->sectionSize(last) + need - width);
        c = d;
    }
    m_header->layoutFilterEdits();
    m_footer->update();
}

void DataGrid::syncScrollBar()
{
    QScrollBar *inner = m_view->horizontalScrollBar();
    m_hbar->setRange(inner->minimum(), inner->maximum());
    m_hbar->setPageStep(inner->pageStep());
    m_hbar->setSingleStep(inner->singleStep());
    m_hbar->setValue(inner->value());
    // The outer bar shows only when the inner range is not empty, that is, when the columns are
    // wider than the viewport.
    m_hbar->setVisible(inner->maximum() > inner->minimum());
}

// --- footer -------------------------------------------------------------------

void DataGrid::setFooterValues(const QVariantMap &totalsByField)
{
    m_model->setFooterValues(totalsByField);
}

void DataGrid::computeFooters()
{
    m_model->computeFooters();
}

QString DataGrid::footerText(const QString &field) const
{
    return m_model->footerText(m_model->columnOf(field));
}

QStringList DataGrid::shownFooter() const
{
    // These are the texts as last set by refreshFooter, which can lag the model until its timer
    // fires.
    return m_footer->isVisible() ? m_footer->texts() : QStringList();
}

void DataGrid::refreshFooter()
{
    const bool shown = m_model->hasFooter();
    m_footer->setVisible(shown);
    // With no footer the stored texts are left as they were; shownFooter returns nothing because
    // the footer is hidden.
    if (!shown)
        return;
    QStringList texts;
    for (int c = 0; c < m_model->columnCount(); ++c)
        texts << m_model->footerText(c);
    m_footer->setTexts(texts);
    // A total wider than its column widens the column.
    QFont bold = m_view->font();
    bold.setBold(true);
    const QFontMetrics bfm(bold);
    for (int c = 0; c < texts.size(); ++c) {
        const int need = bfm.horizontalAdvance(texts.at(c)) + 12;
        // Columns only grow here, and hidden ones are skipped.
        if (!m_view->isColumnHidden(c) && need > m_header->sectionSize(c))
            m_header->resizeSection(c, need);
    }
}

// --- search and filters -----------------------------------------------------------

void DataGrid::bindSearchBox(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, &DataGrid::setKeyword);
}

void DataGrid::setKeyword(const QString &keyword)
{
    TDM_frm::FilterByKeyword(*m_filter, keyword);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_header->setFilterRowVisible(visible);
    if (!visible) {
        // Stopping the timer keeps a pending timeout from reapplying the header's filter texts
        // after the filters are cleared.
        m_filterTimer->stop();
        m_filter->clearColumnFilters();
    }
}

bool DataGrid::isFilterRowVisible() const
{
    return m_header->isFilterRowVisible();
}

// --- rows ---------------------------------------------------------------------

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    const QList<int> visible = m_model->visibleColumns();
    // The current index goes on the first visible column rather than a hidden one. An out-of-range
    // row gives an invalid index, and then no scrolling happens.
    const QModelIndex idx = m_model->index(row, visible.isEmpty() ? 0 : visible.first());
    m_view->setCurrentIndex(idx);
    if (idx.isValid())
        m_view->scrollTo(idx);
}

QVariant DataGrid::value(int row, const QString &field) const
{
    return m_model->value(row, field);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : value(row, field);
}

// --- status line ------------------------------------------------------------------

void DataGrid::setStatusHint(const QString &text)
{
    m_hint = text;
    updateStatus();
}

void DataGrid::setRowStatus(std::function<QString(int)> describe)
{
    m_rowStatus = std::move(describe);
    updateStatus();
}

QString DataGrid::statusText() const
{
    return m_statusText;
}

void DataGrid::setStatusLineVisible(bool visible)
{
    m_statusLineVisible = visible;
    m_status->setVisible(visible);
}

void DataGrid::updateStatus()
{
    QString text;
    const int row = currentRow();
    // The row's own text wins. With no current row, no describer or an empty text, the hint shows
    // instead.
    if (m_rowStatus && row >= 0)
        text = m_rowStatus(row);
    if (text.isEmpty())
        text = m_hint;
    m_status->setText(text);
    // The label is updated even while hidden, but statusTextChanged fires only when the text
    // really changes.
    if (text != m_statusText) {
        m_statusText = text;
        Q_EMIT statusTextChanged(text);
    }
}

// --- sorting and look -------------------------------------------------------------

void DataGrid::setSortHandler(std::function<void(const QString &, Qt::SortOrder)> handler)
{
    m_sortHandler = std::move(handler);
    // With a handler, the view's in-memory sorting is off, so a click only turns the header's
    // indicator and the sectionClicked connection passes the field and order on. An empty handler
    // turns in-memory sorting back on.
    m_view->setSortingEnabled(!m_sortHandler);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    if (m_sortHandler)
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
}

void DataGrid::setRowBackground(const QColor &color)
{
    m_model->setRowBackground(color);
}
