/*
 * An in-memory table of the SpJianGe rows of one goods, with a price column and a notes column.
 * load or startEmpty replaces the rows and empties the deletion list. addRow, setData and
 * deleteRow only change memory: edited rows are flagged, and the IDs of removed stored rows are
 * kept. write replays this into the caller's transaction. write leaves the flags and IDs as they
 * are, so only load or startEmpty clears what hasPendingChanges reports.
 */
#include "masterdata/ExtraPriceModel.h"

#include "data/TDM_frm.h"

#include <QSqlQuery>

void ExtraPriceModel::load(const TDM_frm &dm, const QString &goodsCode)
{
    // Rows are collected before the reset, so a DbError from the query leaves the old rows and
    // pending changes in place.
    std::vector<Row> rows;
    QSqlQuery q =
        dm.OpenQuery(QStringLiteral(" SELECT ID, GoodsID, price, Notes  FROM SpJianGe  WHERE GoodsID = :GoodsID "
                                    " order by ID"),
                     {{QStringLiteral("GoodsID"), goodsCode}});
    while (q.next()) {
        Row r;
        r.id = q.value(0);
        // A null price stays unset, which firstRowWithoutPrice and hasPrice then report.
        if (!q.value(2).isNull())
            r.price = Money::fromVariant(q.value(2));
        r.notes = q.value(3).toString();
        rows.push_back(std::move(r));
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_deleted.clear();
    m_loaded = true;
    endResetModel();
}

void ExtraPriceModel::startEmpty()
{
    beginResetModel();
    m_rows.clear();
    m_deleted.clear();
    m_loaded = true;
    endResetModel();
}

int ExtraPriceModel::addRow()
{
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    // Flagged at once, so write stores the new row even if it is never edited.
    r.changed = true;
    m_rows.push_back(std::move(r));
    endInsertRows();
    return row;
}

void ExtraPriceModel::deleteRow(int row)
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Only a row with a stored ID needs a delete; an unsaved row just disappears.
    if (!m_rows[size_t(row)].id.isNull())
        m_deleted.push_back(m_rows[size_t(row)].id);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int ExtraPriceModel::firstRowWithoutPrice() const
{
    // Gives -1 both for an empty table and when every row has a price.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].price)
            return int(i);
    return -1;
}

bool ExtraPriceModel::hasPrice(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].price.has_value();
}

bool ExtraPriceModel::hasPendingChanges() const
{
    // A removal alone counts as a pending change, even with no flagged row left.
    if (!m_deleted.empty())
        return true;
    for (const Row &r : m_rows)
        if (r.changed)
            return true;
    return false;
}

void ExtraPriceModel::write(const TDM_frm &dm, const QString &goodsCode) const
{
    // Deletions run before the inserts and updates.
    for (const QVariant &id : m_deleted)
        dm.ExecuteSQL(QStringLiteral("delete from SpJianGe where ID = :ID"), {{QStringLiteral("ID"), id}});
    for (const Row &r : m_rows) {
        if (!r.changed)
            continue;
        // A missing price is bound as a null value, and a null notes string is sent as an empty
        // one.
        const QVariantMap values{{QStringLiteral("GoodsID"), goodsCode},
                                 {QStringLiteral("price"), r.price ? r.price->toDouble() : QVariant()},
                                 {QStringLiteral("Notes"), r.notes.isNull() ? QStringLiteral("") : r.notes}};
        // A row without an ID is inserted without supplying one; any other flagged row is updated
        // by its ID.
        if (r.id.isNull()) {
            dm.ExecuteSQL(
                QStringLiteral("insert into SpJianGe (GoodsID, price, Notes) values (:GoodsID, :price, :Notes)"),
                values);
        } else {
            QVariantMap withId = values;
            withId.insert(QStringLiteral("ID"), r.id);
            dm.ExecuteSQL(QStringLiteral("update SpJianGe set GoodsID = :GoodsID, price = :price, Notes = :Notes"
                                         " where ID = :ID"),
                          withId);
        }
    }
}

int ExtraPriceModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExtraPriceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExtraPriceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const Row &r = m_rows[size_t(index.row())];
    // Alignment is answered before the role filter below, which would otherwise return nothing for
    // it.
    if (role == Qt::TextAlignmentRole && index.column() == Price)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (index.column() == Price)
        return r.price ? priceText(*r.price) : QString();
    return r.notes;
}

bool ExtraPriceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || size_t(index.row()) >= m_rows.size())
        return false;
    Row &r = m_rows[size_t(index.row())];
    // Both columns store the trimmed text.
    const QString text = value.toString().trimmed();
    if (index.column() == Price) {
        // An empty price is accepted and clears the price.
        if (text.isEmpty()) {
            r.price.reset();
        } else {
            const std::optional<Money> price = parsePrice(text);
            // The handler, if set, is told; the row keeps its old price and is not flagged.
            if (!price) {
                if (m_refused)
                    m_refused(refusalText(text));
                return false;
            }
            r.price = price;
        }
    } else {
        // Over-long notes are rejected without telling the handler.
        if (text.size() > MaxNotesLength)
            return false;
        r.notes = text;
    }
    // Every accepted edit flags the row for write.
    r.changed = true;
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant ExtraPriceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == Price ? QStringLiteral("价格") : QStringLiteral("说明");
}

Qt::ItemFlags ExtraPriceModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

std::optional<Money> ExtraPriceModel::parsePrice(const QString &text)
{
    const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::amount());
    return typed.ok() ? std::optional<Money>(typed.value) : std::nullopt;
}

QString ExtraPriceModel::refusalText(const QString &text)
{
    // The text is parsed again so the typed result can choose its own refusal; the "不是有效的数值"
    // message with the trimmed input is handed to it.
    return Money::parseTyped(text, Money::TypedRule::amount())
        .refusal(QStringLiteral("“%1”不是有效的数值！").arg(text.trimmed()));
}

QString ExtraPriceModel::priceText(Money price)
{
    // Trailing zeros are cut while more than two digits follow the point: "12.5000" becomes
    // "12.500", then "12.50", and stops at 3 characters from the point; "12.3456" stays as is.
    QString s = price.toString(4);
    while (s.endsWith(QLatin1Char('0')) && s.size() - s.indexOf(QLatin1Char('.')) > 3)
        s.chop(1);
    return s;
}
