/*
 * Shows a result set through a list of GridColumn. Each column is mapped to the first source
 * column whose horizontal header equals its field, case ignored, and rows pass through one to one
 * from the source's top level only. Row signals from the source are relayed as the matching
 * signals of this model. Column changes, header changes and resets become a full reset with a new
 * mapping. Shown text, alignment and colours come from the GridColumn, and every other role comes
 * from the source cell. Footer values are cached and worked out again only when read after
 * markFootersDirty, which emits footersChanged once until that read.
 */
#include "data/GridModel.h"

#include "util/Money.h"

GridModel::GridModel(QObject *parent) : QAbstractProxyModel(parent) {}

void GridModel::setSourceModel(QAbstractItemModel *source)
{
    // The reset covers the disconnect, the switch and rebuildMapping, so no view sees columns
    // mapped against the wrong source.
    beginResetModel();
    // Drops the connections to the previous source so that source no longer drives this model.
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        auto &cs = m_sourceConnections;
        // Each begin call made on an about-to signal relies on the source sending the matching
        // done signal, which calls the end.
        cs << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        cs << connect(source, &QAbstractItemModel::modelReset, this, [this] {
            rebuildMapping();
            endResetModel();
            markFootersDirty();
        });
        cs << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                      [this](const QModelIndex &parent, int first, int last) {
                          // Child rows of a tree-shaped source are ignored; this model is flat.
                          if (!parent.isValid())
                              beginInsertRows(QModelIndex(), first, last);
                      });
        cs << connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
            if (parent.isValid())
                return;
            endInsertRows();
            markFootersDirty();
        });
        cs << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                      [this](const QModelIndex &parent, int first, int last) {
                          if (!parent.isValid())
                              beginRemoveRows(QModelIndex(), first, last);
                      });
        cs << connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
            if (parent.isValid())
                return;
            endRemoveRows();
            markFootersDirty();
        });
        cs << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
                      [this](const QModelIndex &sp, int first, int last, const QModelIndex &dp, int dest) {
                          if (!sp.isValid() && !dp.isValid())
                              beginMoveRows(QModelIndex(), first, last, QModelIndex(), dest);
                      });
        cs << connect(source, &QAbstractItemModel::rowsMoved, this,
                      [this](const QModelIndex &sp, int, int, const QModelIndex &dp) {
                          if (!sp.isValid() && !dp.isValid())
                              endMoveRows();
                      });
        // Columns of a result only change with a new query; treat it as one.
        auto columnsAbout = [this] { beginResetModel(); };
        auto columnsDone = [this] {
            rebuildMapping();
            endResetModel();
            markFootersDirty();
        };
        cs << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, columnsAbout);
        cs << connect(source, &QAbstractItemModel::columnsInserted, this, columnsDone);
        cs << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, columnsAbout);
        cs << connect(source, &QAbstractItemModel::columnsRemoved, this, columnsDone);
        cs << connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, columnsAbout);
        cs << connect(source, &QAbstractItemModel::columnsMoved, this, columnsDone);
        // Before the source reorders, each persistent index, such as a view's selection, is
        // remembered together with the source index of its row. Rows map one to one, so p.row() is
        // also the source row.
        cs << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            Q_EMIT layoutAboutToBeChanged();
            m_layoutProxy.clear();
            m_layoutSource.clear();
            const QModelIndexList persistent = persistentIndexList();
            for (const QModelIndex &p : persistent) {
                m_layoutProxy << QPersistentModelIndex(p);
                m_layoutSource << QPersistentModelIndex(sourceModel()->index(p.row(), 0));
            }
        });
        cs << connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
            for (qsizetype i = 0; i < m_layoutProxy.size(); ++i) {
                const QPersistentModelIndex &src = m_layoutSource.at(i);
                const QModelIndex old = m_layoutProxy.at(i);
                // The proxy column is kept and the new source row is taken. A row that is gone
                // makes the index invalid.
                changePersistentIndex(old, src.isValid() ? index(src.row(), old.column()) : QModelIndex());
            }
            m_layoutProxy.clear();
            m_layoutSource.clear();
            Q_EMIT layoutChanged();
            markFootersDirty();
        });
        cs << connect(source, &QAbstractItemModel::dataChanged, this,
                      [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                          // Whole rows are announced across every column of this model. The
                          // mapping can reorder columns, and the row tint depends on every alert
                          // column in the row.
                          if (!tl.isValid() || tl.parent().isValid() || m_columns.isEmpty())
                              return;
                          Q_EMIT dataChanged(index(tl.row(), 0), index(br.row(), int(m_columns.size()) - 1), roles);
                          markFootersDirty();
                      });
        cs << connect(source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
            if (o != Qt::Horizontal)
                return;
            // Header texts drive the mapping, so a renamed header can move or empty columns.
            beginResetModel();
            rebuildMapping();
            endResetModel();
            markFootersDirty();
        });
    }
    rebuildMapping();
    endResetModel();
    markFootersDirty();
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebuildMapping();
    endResetModel();
    markFootersDirty();
}

void GridModel::rebuildMapping()
{
    // Every column starts unmapped (-1). A field the source lacks stays -1, and its cells show
    // empty.
    m_sourceColumn.fill(-1, m_columns.size());
    const QAbstractItemModel *src = sourceModel();
    if (!src)
        return;
    const int n = src->columnCount();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QString &field = m_columns.at(i).field;
        // If the source has two headers with the same name, the first one wins.
        for (int c = 0; c < n; ++c) {
            if (src->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare(field, Qt::CaseInsensitive)
                == 0) {
                m_sourceColumn[i] = c;
                break;
            }
        }
    }
}

int GridModel::columnOf(const QString &field) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int GridModel::sourceColumn(int column) const
{
    return column >= 0 && column < m_sourceColumn.size() ? m_sourceColumn.at(column) : -1;
}

QList<int> GridModel::visibleColumns() const
{
    QList<int> out;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (!m_columns.at(i).hidden)
            out << int(i);
    return out;
}

bool GridModel::hasBands() const
{
    for (const GridColumn &c : m_columns)
        if (!c.hidden && !c.band.isEmpty())
            return true;
    return false;
}

void GridModel::setRowBackground(const QColor &color)
{
    m_rowBackground = color;
    // Only BackgroundRole is announced, for every cell, since the background colour is the only
    // thing that changed.
    if (rowCount() > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns.size()) - 1), {Qt::BackgroundRole});
}

QVariant GridModel::value(int row, int column) const
{
    const int sc = sourceColumn(column);
    // Returns an invalid QVariant for an unmapped column or a row outside the source's range.
    if (sc < 0 || row < 0 || !sourceModel() || row >= sourceModel()->rowCount())
        return QVariant();
    // EditRole gives the stored value instead of the source's display text, so formatting, alerts
    // and sums work on the real value.
    return sourceModel()->data(sourceModel()->index(row, sc), Qt::EditRole);
}

QVariant GridModel::value(int row, const QString &field) const
{
    const int c = columnOf(field);
    if (c >= 0)
        return value(row, c);
    // A field the list does not show (a key such as pbianhao) is still readable.
    const QAbstractItemModel *src = sourceModel();
    if (!src || row < 0 || row >= src->rowCount())
        return QVariant();
    // Searches the source headers directly, ignoring the column list's mapping.
    for (int sc = 0; sc < src->columnCount(); ++sc)
        if (src->headerData(sc, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return src->data(src->index(row, sc), Qt::EditRole);
    return QVariant();
}

bool GridModel::rowIsAlert(int row) const
{
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns.at(c);
        // Hidden columns count too. One negative value in any alert column that uses the row tint
        // colours the whole row.
        if (col.negativeAlert && col.negativeRowTint && col.isNegative(value(row, int(c))))
            return true;
    }
    return false;
}

// --- footer -----------------------------------------------------------------

bool GridModel::hasFooter() const
{
    for (const GridColumn &c : m_columns)
        if (!c.hidden && c.footer != FooterKind::None)
            return true;
    return false;
}

void GridModel::setFooterValues(const QVariantMap &valuesByField)
{
    // Keys are lowercased here and looked up by field.toLower() in computeNow, so supplied names
    // match fields whatever their case.
    m_supplied = true;
    m_suppliedValues.clear();
    for (auto it = valuesByField.cbegin(); it != valuesByField.cend(); ++it)
        m_suppliedValues.insert(it.key().toLower(), it.value());
    markFootersDirty();
}

void GridModel::computeFooters()
{
    m_supplied = false;
    m_suppliedValues.clear();
    markFootersDirty();
}

void GridModel::markFootersDirty()
{
    m_footersDirty = true;
    // One signal until the footer is read again, not one per fetched batch.
    if (m_footersSignalled)
        return;
    m_footersSignalled = true;
    Q_EMIT footersChanged();
}

void GridModel::fetchAll()
{
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

void GridModel::computeNow() const
{
    // Columns with FooterKind::None keep an invalid QVariant.
    QVector<QVariant> values(m_columns.size());
    if (m_supplied) {
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const GridColumn &col = m_columns.at(c);
            if (col.footer == FooterKind::Text)
                values[c] = col.footerText;
            else if (col.footer != FooterKind::None)
                values[c] = m_suppliedValues.value(col.field.toLower());
        }
    } else {
        // Reading the rows may fetch more of them; that marks the footer
        // dirty again, which the values computed below settle.
        const_cast<GridModel *>(this)->fetchAll();
        // The count is every row of the source after the full fetch, not the rows of any filter
        // model placed above this one.
        const int rows = rowCount();
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const GridColumn &col = m_columns.at(c);
            switch (col.footer) {
            case FooterKind::None:
                break;
            case FooterKind::Text:
                values[c] = col.footerText;
                break;
            case FooterKind::Count:
                values[c] = rows;
                break;
            case FooterKind::Sum: {
                // Fixed-point, so that a column of 0.1s adds up to what it shows;
                // a sum beyond Money's range falls back to floating point.
                std::optional<Money> total = Money();
                double approximate = 0;
                for (int r = 0; r < rows; ++r) {
                    const Money v = Money::fromVariant(value(r, int(c)));
                    approximate += v.toDouble();
                    if (total)
                        total = Money::checkedAdd(*total, v);
                }
                values[c] = total ? total->toDouble() : approximate;
                break;
            }
            }
        }
    }
    // Clearing both marks also cancels those left by the fetch in this same computation, so the
    // next change signals again.
    m_footerValues = values;
    m_footersDirty = false;
    m_footersSignalled = false;
}

QVariant GridModel::footerValue(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QVariant();
    // The size check also forces a computation when the cache was made for a different column
    // list.
    if (m_footersDirty || m_footerValues.size() != m_columns.size())
        computeNow();
    return m_footerValues.value(column);
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    const GridColumn &col = m_columns.at(column);
    const QVariant v = footerValue(column);
    switch (col.footer) {
    case FooterKind::None:
        return QString();
    case FooterKind::Text:
        return col.footerText;
    case FooterKind::Count:
        return v.isValid() ? QString::number(v.toLongLong()) : QString();
    case FooterKind::Sum: {
        // A supplied footer without a value for this column shows blank instead of 0.
        if (m_supplied && !v.isValid())
            return QString();
        // A SUM over no rows comes back as NULL: the total is 0.
        const double total = Money::fromVariant(v).toDouble();
        // footerFormat wins over the column's format. For example, a total of 1234.5 under
        // "#,##0.00" is written "1,234.50".
        return GridFormat::number(total, col.footerFormat.isEmpty() ? col.format : col.footerFormat);
    }
    }
    return QString();
}

// --- QAbstractItemModel -------------------------------------------------------

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    // Indexes exist for unmapped columns too, so those cells show empty instead of vanishing.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex GridModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex GridModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex GridModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    const int sc = sourceColumn(proxyIndex.column());
    if (sc < 0)
        return QModelIndex();
    return sourceModel()->index(proxyIndex.row(), sc);
}

QModelIndex GridModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return QModelIndex();
    // If two listed columns share a field, a source index maps only to the first of them.
    const int c = int(m_sourceColumn.indexOf(sourceIndex.column()));
    return c < 0 ? QModelIndex() : index(sourceIndex.row(), c);
}

QVariant GridModel::data(const QModelIndex &idx, int role) const
{
    // An unmapped column still answers the formatted roles below from its empty value.
    if (!idx.isValid() || idx.column() >= m_columns.size())
        return QVariant();
    const GridColumn &col = m_columns.at(idx.column());
    const QModelIndex src = mapToSource(idx);
    switch (role) {
    case Qt::DisplayRole:
        // displayText drops the sign of an alert column's negatives, while TextRole keeps it for
        // exports and printing.
        return col.displayText(value(idx.row(), idx.column()));
    case Qt::EditRole:
    case ValueRole:
        return value(idx.row(), idx.column());
    case TextRole:
        return col.text(value(idx.row(), idx.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.effectiveAlignment(value(idx.row(), idx.column())));
    case Qt::ForegroundRole:
        if (col.alwaysRed || (col.negativeAlert && col.isNegative(value(idx.row(), idx.column()))))
            return negativeTextColor();
        break;
    case Qt::BackgroundRole:
        if (rowIsAlert(idx.row()))
            return negativeRowColor();
        // The alert tint takes precedence over the screen's row background.
        if (m_rowBackground.isValid())
            return m_rowBackground;
        break;
    default:
        break;
    }
    // Roles not answered above come from the mapped source cell. An unmapped column gives none.
    return src.isValid() ? sourceModel()->data(src, role) : QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const GridColumn &col = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return col.titleText();
    case FieldRole:
        return col.field;
    case BandRole:
        return col.band;
    case NumberFormatRole:
        // A column with a formatter is exported as text ("@"), because its shown text is not a
        // plain number.
        return col.formatter ? QStringLiteral("@") : GridFormat::spreadsheetFormat(col.format);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    const QModelIndex src = mapToSource(idx);
    // Unmapped columns are selectable but never editable.
    if (src.isValid())
        return sourceModel()->flags(src);
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QMap<int, QVariant> GridModel::itemData(const QModelIndex &idx) const
{
    return QAbstractItemModel::itemData(idx);
}

bool GridModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    const QModelIndex src = mapToSource(idx);
    // The source does not know ValueRole, so it is passed on as EditRole.
    return src.isValid() && sourceModel()->setData(src, value, role == ValueRole ? Qt::EditRole : role);
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    const int sc = sourceColumn(column);
    // Sorting is left to the source, and its reorder comes back through the layout signals relayed
    // above. Unmapped columns cannot be sorted.
    if (sc >= 0)
        sourceModel()->sort(sc, order);
}
