/*
 * Backs the till's goods search as a flat table model. read() answers a keyword through
 * GoodsSearchIndex once it is built, and through a LIKE query over the five searched columns
 * before that. setKeyword stores the resulting rows and resets the model so that views fetch them
 * again. buildStep is called repeatedly; a failure marks the search as built so callers stop
 * stepping, while the cleared index keeps read() on the LIKE path. Database errors during reads
 * are reported and then yield an empty list or an empty code.
 */
#include "pos/PosGoodsSearch.h"

#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace {

// The column order matters: read() takes the goods code from column 0 and the five shown columns
// from 1 to 5, in Column enum order.
const QString kColumns = QStringLiteral("select bianhao, TiaoXingMa, MingCheng, PinYin, XingHao, GuiGe from SpInfo");

}

PosGoodsSearch::PosGoodsSearch(TDM_frm &dm, Dialogs &dialogs, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_dialogs(dialogs)
    , m_index(searchedColumns())
{}

QStringList PosGoodsSearch::searchedColumns()
{
    return {QStringLiteral("tiaoxingma"), QStringLiteral("mingcheng"), QStringLiteral("pinyin"),
            QStringLiteral("xinghao"), QStringLiteral("guige")};
}

bool PosGoodsSearch::buildStep()
{
    if (isBuilt())
        return true;
    // A failure is reported once; m_failed then makes isBuilt() true, so no further slices are
    // attempted.
    if (!runOrReport(m_dialogs, [this] { m_index.buildStep(m_dm); })) {
        m_failed = true;
        // Clearing keeps m_index.isBuilt() false, so read() stays on the LIKE query.
        m_index.clear();
    }
    return isBuilt();
}

QList<PosGoodsSearch::Row> PosGoodsSearch::read(const QString &keyword) const
{
    QList<Row> rows;
    QSqlQuery q;
    if (m_index.isBuilt()) {
        // The index returns catalogue rowids, asking for at most MaxRows of them.
        const std::vector<qint64> ids = m_index.matching(keyword, nullptr, size_t(MaxRows));
        if (ids.empty())
            return rows;
        QJsonArray first;
        // The count is capped again in case the index returns more than MaxRows ids.
        for (size_t i = 0; i < ids.size() && i < size_t(MaxRows); ++i)
            first.append(ids[i]);
        // In the order found: own text first, then other readings of the name.
        q = m_dm.OpenQuery(
            kColumns
                + QStringLiteral(" join json_each(:ids) as found on SpInfo.rowid = found.value"
                                 " order by found.key"),
            {{QStringLiteral("ids"), QString::fromUtf8(QJsonDocument(first).toJson(QJsonDocument::Compact))}});
    } else {
        // The escaped keyword is wrapped in % on both sides so it matches at any position; for
        // example, ab becomes %ab%. This pairs with the escape '\' clauses in the query.
        const QString like = QLatin1Char('%') + likeLiteral(keyword) + QLatin1Char('%');
        // This path lists goods in rowid order, capped at MaxRows by `limit :n`.
        q = m_dm.OpenQuery(kColumns
                               + QStringLiteral(" where tiaoxingma like :k escape '\\' or mingcheng like :k escape '\\'"
                                                " or pinyin like :k escape '\\' or xinghao like :k escape '\\'"
                                                " or guige like :k escape '\\' order by rowid limit :n"),
                           {{QStringLiteral("k"), like}, {QStringLiteral("n"), MaxRows}});
    }
    while (q.next()) {
        Row r;
        r.code = q.value(0).toString();
        for (int c = 0; c < ColumnCount; ++c)
            r.columns[c] = q.value(c + 1).toString();
        rows.append(r);
    }
    return rows;
}

void PosGoodsSearch::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    QList<Row> rows;
    // An empty keyword skips the query, and a failed read also ends as an empty list.
    if (!keyword.isEmpty())
        rows = readOrReport(m_dialogs, [&] { return read(keyword); }).value_or(QList<Row>());
    // The model is reset even when no rows are found, so the view clears the previous list.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString PosGoodsSearch::code(int row) const
{
    // An out-of-range row yields an empty code, the same as no match.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).code : QString();
}

QString PosGoodsSearch::codeForBarcode(const QString &text) const
{
    const QString barcode = text.trimmed();
    // A blank or whitespace-only scan returns empty without querying.
    if (barcode.isEmpty())
        return QString();
    return readOrReport(m_dialogs,
                        [&] {
                            // Only an exact barcode match counts; when several goods share a
                            // barcode, the one with the lowest rowid wins.
                            return m_dm
                                .scalar(QStringLiteral(
                                            "select bianhao from spinfo where tiaoxingma = :t order by rowid limit 1"),
                                        {{QStringLiteral("t"), barcode}})
                                .toString();
                        })
        .value_or(QString());
}

int PosGoodsSearch::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PosGoodsSearch::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PosGoodsSearch::data(const QModelIndex &index, int role) const
{
    // Only the row is checked here; columnCount keeps views within the five columns.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_rows.size())
        return {};
    return m_rows.at(index.row()).columns[index.column()];
}

QVariant PosGoodsSearch::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the Column enum order.
    static const char *const titles[] = {"条码", "品名", "拼音简码", "型号", "规格"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(titles[section]);
}
