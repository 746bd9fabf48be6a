/*
 * Presents the spinfo rows as a lazily read table for a Qt view. It holds the rows in one of two
 * ways: an ordered vector of rowids for sorted, category or keyword lists, or only a count for the
 * unsorted whole list, which is paged through the code order. Rows are read in pages of PageSize,
 * and at most MaxPages pages are kept, the least recently used being dropped first. The barcode
 * condition applies on top of every filter. refresh, setBarcode and setCategoryFilter open the
 * model and requery it; setKeywordFilter acts only once the model is open and holds rows.
 */
#include "masterdata/GoodsListModel.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Field names of the list query, in column order, and the stored columns
// they come from.
struct ColumnInfo
{
    // field is the name fieldName returns and the default header title; column is the stored
    // column read, filtered and sorted on.
    const char16_t *field;
    const char *column;
};

// Indexed by column number in fieldName, orderClause and readPage, so the entries must stay in the
// model's column order.
const ColumnInfo kColumns[GoodsListModel::ColumnCount] = {
    {u"编号", "bianhao"},
    {u"pbianhao", "pbianhao"},
    {u"产品名称", "mingcheng"},
    {u"名称拼音简码", "pinyin"},
    {u"条形码", "tiaoxingma"},
    {u"型号", "xinghao"},
    {u"规格", "guige"},
    {u"描述", "miaoshu"},
    {u"计量单位", "jiliangdanwei"},
    {u"进价", "jinjia"},
    {u"参考销售价格", "cankaoshoujia"},
    {u"备注", "beizhu"},
    {u"产品种类", "cptype"},
    {u"PosDiscount", "PosDiscount"},
    {u"bottom2", "bottom2"},
    {u"top2", "top2"},
    {u"Discount", "Discount"},
};

// Gives the stored columns comma-joined in kColumns order, which is the order readPage and
// wholeStatement rely on.
QString selectList()
{
    QStringList cols;
    for (const ColumnInfo &c : kColumns)
        cols << QString::fromLatin1(c.column);
    return cols.join(QLatin1Char(','));
}

// Row ids as one JSON array, bound as a single value however many there are.
QString jsonIds(const std::vector<qint64> &ids)
{
    // For ids {3,17,42} this builds "[3,17,42]". The reserve assumes about eight bytes per id plus
    // the brackets.
    QByteArray json;
    json.reserve(qsizetype(ids.size()) * 8 + 2);
    json += '[';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            json += ',';
        json += QByteArray::number(ids[i]);
    }
    json += ']';
    return QString::fromLatin1(json);
}

}

// ---------------------------------------------------------------------------

GoodsListModel::GoodsListModel(const TDM_frm &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

GoodsListModel::~GoodsListModel() = default;

QString GoodsListModel::fieldName(int column)
{
    if (column < 0 || column >= ColumnCount)
        return QString();
    return QString::fromUtf16(kColumns[column].field);
}

QString GoodsListModel::whereClause(QVariantMap &params, bool withCategory) const
{
    // The always-true start lets every later condition begin with " and". The barcode condition is
    // added in every mode.
    QString where = QStringLiteral(" where 1=1");
    if (!m_barcode.isEmpty()) {
        where += QStringLiteral(" and tiaoxingma = :tiaoxingma");
        params.insert(QStringLiteral("tiaoxingma"), m_barcode);
    }
    if (withCategory) {
        // One bound list, however many categories the subtree holds; the
        // column's NOCASE collation decides the comparison.
        QJsonArray keys;
        // For keys {"A","B"} the bound value is ["A","B"], unpacked by json_each.
        for (const QString &k : m_categoryKeys)
            keys.append(k);
        where += QStringLiteral(" and pbianhao in (select value from json_each(:keys))");
        params.insert(QStringLiteral("keys"), QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
    }
    return where;
}

QString GoodsListModel::orderClause() const
{
    // rowid breaks ties between equal sort values, so the order is total and the same query always
    // returns rows in the same sequence.
    if (m_sortColumn < 0)
        return QStringLiteral(" order by bianhao, rowid");
    return QStringLiteral(" order by %1 %2, rowid")
        .arg(QString::fromLatin1(kColumns[m_sortColumn].column),
             m_sortOrder == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc"));
}

std::vector<qint64> GoodsListModel::queryIds(bool withCategory) const
{
    QVariantMap params;
    const QString sql = QStringLiteral("select rowid from spinfo") + whereClause(params, withCategory) + orderClause();
    std::vector<qint64> ids;
    QSqlQuery q = m_dm.OpenQuery(sql, params);
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    return ids;
}

void GoodsListModel::resetTo(std::vector<qint64> ids)
{
    beginResetModel();
    // Any earlier pages are cleared because they hold rows by position in the old list.
    m_paged = false;
    m_ids = std::move(ids);
    m_ids.shrink_to_fit();
    m_count = int(m_ids.size());
    m_pages.clear();
    m_recent.clear();
    endResetModel();
}

// The whole list (with the barcode) in code order: counted, then paged
// straight from the code index, without collecting the row ids.
void GoodsListModel::resetToWholeList()
{
    // A chosen sort column cannot use the code-order paging, so its rowids are collected instead.
    if (m_sortColumn >= 0) {
        resetTo(queryIds(false));
        return;
    }
    QVariantMap params;
    // Only the count is read here; rows are fetched page by page later in readPage.
    const int count =
        m_dm.scalar(QStringLiteral("select count(*) from spinfo") + whereClause(params, false), params).toInt();
    beginResetModel();
    m_paged = true;
    m_ids = {};
    m_count = count;
    m_pages.clear();
    m_recent.clear();
    endResetModel();
}

void GoodsListModel::requery()
{
    switch (m_filter) {
    case Filter::None:
        resetToWholeList();
        break;
    case Filter::Category:
        resetTo(queryIds(true));
        break;
    case Filter::Keyword:
        applyKeyword();
        break;
    }
}

void GoodsListModel::refresh()
{
    m_index.clear();
    m_open = true;
    requery();
}

void GoodsListModel::applyKeyword()
{
    // The index is built on the first keyword search and kept until refresh clears it.
    if (!m_index.isBuilt())
        m_index.build(m_dm);
    size_t exact = 0;
    // The first exact entries of hits are the goods found by their own text. The
    // std::binary_search below needs those entries sorted ascending.
    const std::vector<qint64> hits = m_index.matching(m_keyword, &exact);
    // If all 500 goods match directly, the whole list is shown. When the barcode leaves it empty,
    // the code goes on to filter the hits instead.
    if (exact > 0 && qsizetype(exact) == m_index.rowCount()) {
        // Every goods holds the keyword: the whole list, paged as it is.
        resetToWholeList();
        if (m_count > 0)
            return;
    }
    std::vector<qint64> shown;
    if (!hits.empty()) {
        // The hits in the list's order, with the barcode in force, and only
        // goods still on file.
        QVariantMap params;
        QString where = whereClause(params, false);
        where += QStringLiteral(" and rowid in (select value from json_each(:ids))");
        params.insert(QStringLiteral("ids"), jsonIds(hits));
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select rowid from spinfo") + where + orderClause(), params);
        while (q.next())
            shown.push_back(q.value(0).toLongLong());
        // Goods found by their own text before those found through another
        // reading of their name, each in the list's order.
        if (exact < hits.size()) {
            // std::stable_partition moves direct hits in front and keeps the query order within
            // each group.
            const auto direct = hits.begin() + qsizetype(exact);
            std::stable_partition(shown.begin(), shown.end(),
                                  [&](qint64 id) { return std::binary_search(hits.begin(), direct, id); });
        }
    }
    // A keyword with no hit drops the keyword filter and shows the whole list.
    if (shown.empty()) {
        m_filter = Filter::None;
        m_keyword.clear();
        resetToWholeList();
    } else {
        resetTo(std::move(shown));
    }
}

void GoodsListModel::setBarcode(const QString &barcode)
{
    m_barcode = barcode.trimmed();
    m_open = true;
    requery();
}

void GoodsListModel::setCategoryFilter(const std::optional<QSet<QString>> &keys)
{
    m_keyword.clear();
    if (keys) {
        m_filter = Filter::Category;
        m_categoryKeys = *keys;
    } else {
        m_filter = Filter::None;
        m_categoryKeys.clear();
    }
    m_open = true;
    requery();
}

void GoodsListModel::setKeywordFilter(const QString &keyword)
{
    // Ignored until the model is open and has rows, so an empty list cannot be searched.
    if (!m_open || m_count == 0)
        return;
    const QString k = keyword.trimmed();
    // A keyword search replaces any category filter.
    m_categoryKeys.clear();
    if (k.isEmpty()) {
        // The whole list is read again only if a filter was narrowing it.
        const bool narrowed = m_filter != Filter::None;
        m_filter = Filter::None;
        m_keyword.clear();
        if (narrowed)
            resetToWholeList();
        return;
    }
    m_filter = Filter::Keyword;
    m_keyword = k;
    applyKeyword();
}

void GoodsListModel::prepareSearch()
{
    if (!m_index.isBuilt())
        m_index.build(m_dm);
}

bool GoodsListModel::prepareSearchStep()
{
    // Builds the index one step per call, so a caller can spread the work over several calls; it
    // returns true once the index is complete.
    if (!m_index.isBuilt())
        m_index.buildStep(m_dm);
    return m_index.isBuilt();
}

QSqlQuery GoodsListModel::wholeStatement() const
{
    // An empty QSqlQuery is returned before the model is first opened.
    if (!m_open)
        return QSqlQuery();
    QVariantMap params;
    if (m_paged) {
        // Reads every row of the paged list in the same order the pages use.
        return m_dm.OpenQuery(QStringLiteral("select %1 from spinfo").arg(selectList()) + whereClause(params, false)
                                  + QStringLiteral(" order by bianhao, rowid"),
                              params);
    }
    QStringList columns;
    for (const ColumnInfo &c : kColumns)
        columns << QStringLiteral("spinfo.") + QString::fromLatin1(c.column);
    // A rowid whose row is gone still yields a row, with null columns.
    params.insert(QStringLiteral("ids"), jsonIds(m_ids));
    // The left join keeps the ids as the outer loop, so rows come in the
    // order of the array without sorting them again.
    return m_dm.OpenQuery(QStringLiteral("select %1 from json_each(:ids) as shown"
                                         " left join spinfo on spinfo.rowid = shown.value")
                              .arg(columns.join(QLatin1Char(','))),
                          params);
}

int GoodsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int GoodsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

void GoodsListModel::readPage(int pageNo, Page &fresh) const
{
    // Page n covers rows n·PageSize up to, but not including, min(m_count, (n+1)·PageSize). The
    // last page can be short, and a page past the end gets no rows.
    const int first = pageNo * PageSize;
    const int last = std::min(m_count, first + PageSize);
    const size_t rows = size_t(std::max(0, last - first));
    fresh.rows.assign(rows, Row(ColumnCount));
    // An id of 0 marks a slot that was never filled. Keyset reading below skips a neighbour page
    // whose edge slot is 0.
    fresh.ids.assign(rows, 0);
    auto fill = [&fresh](size_t at, const QSqlQuery &q) {
        fresh.ids[at] = q.value(0).toLongLong();
        Row &row = fresh.rows[at];
        for (int c = 0; c < ColumnCount; ++c)
            row[size_t(c)] = q.value(c + 1);
    };
    if (m_paged) {
        // Next to a page in memory the rows are found from its last (or
        // first) code through the code index; elsewhere by counting rows.
        QVariantMap params;
        QString where = whereClause(params, false);
        QString order = QStringLiteral(" order by bianhao, rowid");
        bool backwards = false;
        const auto before = m_pages.constFind(pageNo - 1);
        const auto after = m_pages.constFind(pageNo + 1);
        // With page n−1 cached, the rows after its last (bianhao, rowid) pair are read with offset
        // 0, avoiding a scan of the earlier rows.
        if (before != m_pages.constEnd() && !(*before)->ids.empty() && (*before)->ids.back() != 0) {
            where += QStringLiteral(" and (bianhao, rowid) > (:keycode, :keyid)");
            params.insert(QStringLiteral("keycode"), (*before)->rows.back()[Code]);
            params.insert(QStringLiteral("keyid"), (*before)->ids.back());
            params.insert(QStringLiteral("pagestart"), 0);
        } else if (after != m_pages.constEnd() && !(*after)->ids.empty() && (*after)->ids.front() != 0) {
            where += QStringLiteral(" and (bianhao, rowid) < (:keycode, :keyid)");
            // With only page n+1 cached, rows before its first pair are read in descending order
            // and stored back to front.
            order = QStringLiteral(" order by bianhao desc, rowid desc");
            params.insert(QStringLiteral("keycode"), (*after)->rows.front()[Code]);
            params.insert(QStringLiteral("keyid"), (*after)->ids.front());
            params.insert(QStringLiteral("pagestart"), 0);
            backwards = true;
        } else {
            // With no neighbour cached, the rows are reached by skipping first rows in code order.
            params.insert(QStringLiteral("pagestart"), first);
        }
        params.insert(QStringLiteral("pagerows"), int(rows));
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select rowid,%1 from spinfo").arg(selectList()) + where + order
                                         + QStringLiteral(" limit :pagerows offset :pagestart"),
                                     params);
        // Column 0 of the query is rowid, so field c is read from column c+1. A short result
        // leaves the remaining slots blank.
        for (size_t i = 0; i < rows && q.next(); ++i)
            fill(backwards ? rows - 1 - i : i, q);
        return;
    }
    QStringList marks;
    QVariantList args;
    QHash<qint64, size_t> slot;
    // Binds one placeholder per id of the page and records each id's slot, since rowid in (...)
    // returns rows in no set order.
    for (int i = first; i < last; ++i) {
        marks << QStringLiteral("?");
        args << m_ids[size_t(i)];
        slot.insert(m_ids[size_t(i)], size_t(i - first));
    }
    QSqlQuery q = m_dm.OpenQueryFmt(QStringLiteral("select rowid,%1 from spinfo where rowid in (%2)")
                                        .arg(selectList(), marks.join(QLatin1Char(','))),
                                    args);
    while (q.next()) {
        // A goods deleted meanwhile stays a blank row until the next refresh.
        const auto at = slot.constFind(q.value(0).toLongLong());
        if (at != slot.constEnd())
            fill(*at, q);
    }
}

const GoodsListModel::Page &GoodsListModel::page(int pageNo) const
{
    const auto found = m_pages.constFind(pageNo);
    if (found != m_pages.constEnd()) {
        // m_recent holds the page numbers with the most recent at the front. It is not empty here,
        // because the page was found in the cache.
        if (m_recent.front() != pageNo) {
            m_recent.remove(pageNo);
            m_recent.push_front(pageNo);
        }
        return **found;
    }
    auto fresh = std::make_shared<Page>();
    // A failed read still caches the page with blank rows, so the view is not asked to read it
    // again until the next reset.
    try {
        readPage(pageNo, *fresh);
    } catch (const DbError &) {
        // A view cannot be told; the rows stay blank and the next refresh
        // reports the failure.
    }
    m_pages.insert(pageNo, fresh);
    m_recent.push_front(pageNo);
    // Drops the least recently used pages until at most MaxPages remain.
    while (int(m_recent.size()) > MaxPages) {
        m_pages.remove(m_recent.back());
        m_recent.pop_back();
    }
    return *fresh;
}

const GoodsListModel::Row *GoodsListModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    // Were PageSize 100, row 250 would read page 2, slot 50.
    const Page &p = page(row / PageSize);
    return &p.rows[size_t(row % PageSize)];
}

QVariant GoodsListModel::value(int row, int column) const
{
    if (column < 0 || column >= ColumnCount)
        return QVariant();
    const Row *r = rowAt(row);
    return r ? (*r)[size_t(column)] : QVariant();
}

QVariant GoodsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return value(index.row(), index.column());
}

QVariant GoodsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title set through setHeaderData takes precedence over the field name.
    return m_titles.value(section, fieldName(section));
}

bool GoodsListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_titles.insert(section, value.toString());
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void GoodsListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // The column and order are stored even before the model is open, so the first requery already
    // uses them.
    m_sortColumn = column;
    m_sortOrder = order;
    if (!m_open)
        return;
    try {
        requery();
    } catch (const DbError &) {
        // Keeps the current order; the next refresh reports the failure.
    }
}

int GoodsListModel::rowOfCode(const QString &code) const
{
    const QVariant id = m_dm.scalar(QStringLiteral("select rowid from spinfo where bianhao = :bianhao"),
                                    {{QStringLiteral("bianhao"), code}});
    if (!id.isValid())
        return -1;
    // In rowid mode the position is found by a linear search of m_ids; a code not in the list
    // gives -1.
    if (!m_paged) {
        const auto it = std::find(m_ids.begin(), m_ids.end(), id.toLongLong());
        return it == m_ids.end() ? -1 : int(it - m_ids.begin());
    }
    // Paged in code order: its position is the number of goods before it.
    QVariantMap params;
    QString where = whereClause(params, false);
    params.insert(QStringLiteral("target"), id);
    // Confirms the goods passes the barcode condition before counting, so a goods outside the list
    // gives -1 rather than a position.
    const QVariant stored = m_dm.scalar(
        QStringLiteral("select bianhao from spinfo") + where + QStringLiteral(" and rowid = :target"), params);
    if (!stored.isValid())
        return -1;
    where += QStringLiteral(" and (bianhao < :code or (bianhao = :code and rowid < :target))");
    params.insert(QStringLiteral("code"), stored);
    return m_dm.scalar(QStringLiteral("select count(*) from spinfo") + where, params).toInt();
}

int GoodsListModel::cachedRows() const
{
    // Counts the rows held across all cached pages, blank rows of failed reads included.
    int n = 0;
    for (const auto &p : m_pages)
        n += int(p->rows.size());
    return n;
}
