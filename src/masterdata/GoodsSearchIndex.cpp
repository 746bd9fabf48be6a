/*
 * Builds and searches an in-memory, case-folded copy of the text columns of spinfo. The
 * constructor fixes which columns are read and the paging SQL. buildStep reads RowsPerStep rows
 * after m_lastRowId into a new Block, recording each row's id in m_rowIds and its start in the
 * block's offsets. When a name field is set, it also appends the name's other codes after
 * kOtherReadings. matching scans each block with memmem, maps a hit back to its row through the
 * offsets, and skips the rest of that row. clear must run before the index is rebuilt.
 */
#include "masterdata/GoodsSearchIndex.h"

#include "data/TDM_frm.h"
#include "util/PolyphoneCodes.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

// The text columns of the list query, as stored.
const char *const kTextColumns[] = {"bianhao", "pbianhao", "mingcheng",     "pinyin", "tiaoxingma", "xinghao",
                                    "guige",   "miaoshu",  "jiliangdanwei", "beizhu", "cptype"};

// Separators no typed keyword holds: a match never spans two columns or rows.
// A row's text is its columns, then, after kOtherReadings, the other codes
// of its name, each ended by kFieldEnd; a hit there is a match through
// another reading, and the stored text before it has none (it was searched
// first).
constexpr char kFieldEnd = '\x1f';
constexpr char kOtherReadings = '\x1d';
constexpr char kRowEnd = '\x1e';

// An empty list means every text column.
QStringList columnsOrAll(QStringList columns)
{
    if (columns.isEmpty()) {
        for (const char *c : kTextColumns)
            columns << QLatin1String(c);
    }
    return columns;
}

// Rows are paged by rowid after the last one read. Columns are joined with char(31), the same byte
// as kFieldEnd, which is what fieldOf splits on. ifnull keeps one null column from making the
// whole concatenation null.
QString sliceSql(const QStringList &columns)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("ifnull(%1,'')").arg(c);
    // The text arrives as bytes, as stored: no conversion per row.
    return QStringLiteral("select rowid, cast(%1 as blob) from spinfo where rowid > :last order by rowid limit :rows")
        .arg(parts.join(QStringLiteral("||char(31)||")));
}

// The bytes of field `field` of a row's text.
QByteArrayView fieldOf(const QByteArray &row, int field)
{
    // Walks the field ends; asking for a field past the last one gives an empty view. Example:
    // "a", kFieldEnd, "bc" with field 1 gives from = 2, to = size, so "bc".
    qsizetype from = 0;
    for (int f = 0; f < field; ++f) {
        from = row.indexOf(kFieldEnd, from);
        if (from < 0)
            return {};
        ++from;
    }
    qsizetype to = row.indexOf(kFieldEnd, from);
    if (to < 0)
        to = row.size();
    return QByteArrayView(row).sliced(from, to - from);
}

}

GoodsSearchIndex::GoodsSearchIndex(QStringList columns, Readings readings)
{
    columns = columnsOrAll(std::move(columns));
    m_sliceSql = sliceSql(columns);
    // m_nameField stays -1 with StoredOnly, and also when mingcheng is not among the columns
    // (indexOf gives -1).
    if (readings == Readings::Other)
        m_nameField = int(columns.indexOf(QStringLiteral("mingcheng")));
}

namespace {

// Codes hold ASCII only.
void foldAscii(QByteArray &text, qsizetype from)
{
    // Starts at `from`, so the stored text already folded before it is not touched again.
    char *p = text.data();
    for (qsizetype i = from; i < text.size(); ++i) {
        if (p[i] >= 'A' && p[i] <= 'Z')
            p[i] = char(p[i] + 32);
    }
}

}

QByteArray GoodsSearchIndex::fold(const QByteArray &utf8)
{
    // The fast path lowers ASCII in a copy. The first lead byte outside the accepted range drops
    // that work and folds the whole original text through QString.
    QByteArray out = utf8;
    char *p = out.data();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 'A' && c <= 'Z') {
            p[i] = char(c + 32);
        } else if (c >= 0xC0 && (c < 0xE3 || c > 0xE9)) {
            // Outside ASCII and the Chinese blocks (U+3000..U+9FFF, no case):
            // letters of other scripts may have case.
            return QString::fromUtf8(utf8).toCaseFolded().toUtf8();
        }
    }
    return out;
}

void GoodsSearchIndex::clear()
{
    m_built = false;
    // With -1, the next buildStep starts again from the first row (rowid > -1).
    m_lastRowId = -1;
    m_rowIds = {};
    m_blocks = {};
}

void GoodsSearchIndex::buildStep(const TDM_frm &dm)
{
    if (m_built)
        return;
    Block block;
    // Index of this block's first row in m_rowIds; matching adds a row's position within the block
    // to it to find the id.
    block.firstRow = m_rowIds.size();
    block.text.reserve(RowsPerStep * 128);
    block.offsets.reserve(RowsPerStep);
    QSqlQuery q =
        dm.OpenQuery(m_sliceSql, {{QStringLiteral("last"), m_lastRowId}, {QStringLiteral("rows"), RowsPerStep}});
    int rows = 0;
    while (q.next()) {
        m_lastRowId = q.value(0).toLongLong();
        m_rowIds.push_back(m_lastRowId);
        // The offset is taken before the row's text is appended, so it marks where that row
        // starts.
        block.offsets.push_back(quint32(block.text.size()));
        const QByteArray row = q.value(1).toByteArray();
        block.text += fold(row);
        if (m_nameField >= 0) {
            const qsizetype mark = block.text.size();
            block.text += kOtherReadings;
            // The row is split from the raw bytes, not the folded text. If no other code was
            // added, the marker is removed, so every hit in that row counts as exact.
            if (PolyphoneCodes::appendOtherCodes(fieldOf(row, m_nameField), block.text, kFieldEnd) == 0)
                block.text.truncate(mark);
            else
                foldAscii(block.text, mark);
        }
        block.text += kRowEnd;
        ++rows;
    }
    if (rows > 0) {
        block.text.squeeze();
        m_blocks.push_back(std::move(block));
    }
    // A short slice means the table has ended. Example: 60000 rows take steps of 25000, 25000 and
    // 10000, and the third sets m_built. With exactly 50000 rows, a third step reads 0 rows and
    // adds no block.
    if (rows < RowsPerStep) {
        m_rowIds.shrink_to_fit();
        m_built = true;
    }
}

void GoodsSearchIndex::build(const TDM_frm &dm)
{
    while (!m_built)
        buildStep(dm);
}

std::vector<qint64> GoodsSearchIndex::matching(const QString &keyword, size_t *exact, size_t limit) const
{
    std::vector<qint64> found;
    std::vector<qint64> others;
    if (exact)
        *exact = 0;
    // The needle is folded the same way as the text, so case is ignored on both sides.
    const QByteArray needle = fold(keyword.toUtf8());
    if (needle.isEmpty() || limit == 0)
        return found;
    for (const Block &block : m_blocks) {
        const char *begin = block.text.constData();
        const char *end = begin + block.text.size();
        const char *from = begin;
        while (from < end && found.size() < limit) {
            const void *hit = memmem(from, size_t(end - from), needle.constData(), size_t(needle.size()));
            if (!hit)
                break;
            const auto pos = quint32(static_cast<const char *>(hit) - begin);
            // The row holding the hit; the search goes on with the next row.
            const auto next = std::upper_bound(block.offsets.begin(), block.offsets.end(), pos);
            const qint64 id = m_rowIds[block.firstRow + size_t(next - block.offsets.begin()) - 1];
            const char *rowStart = begin + *(next - 1);
            const char *rowEnd = next == block.offsets.end() ? end : begin + *next;
            const void *mark = memchr(rowStart, kOtherReadings, size_t(rowEnd - rowStart));
            // Stored text comes before the marker, so a row with a hit there is found first and
            // goes to `found`, never to `others`.
            if (mark && static_cast<const char *>(hit) > static_cast<const char *>(mark)) {
                // `others` is capped so that found plus others never exceeds limit at the time of
                // pushing.
                if (found.size() + others.size() < limit)
                    others.push_back(id);
            } else {
                found.push_back(id);
            }
            from = rowEnd;
        }
    }
    if (exact)
        *exact = found.size();
    // Blocks and rows are in rowid order, so both parts are ascending.
    if (found.size() < limit) {
        others.resize(std::min(others.size(), limit - found.size()));
        found.insert(found.end(), others.begin(), others.end());
    }
    return found;
}

qsizetype GoodsSearchIndex::memoryBytes() const
{
    // Counts capacities, not sizes, so reserved but unused space is included.
    qsizetype bytes = qsizetype(m_rowIds.capacity() * sizeof(qint64));
    for (const Block &b : m_blocks)
        bytes += b.text.capacity() + qsizetype(b.offsets.capacity() * sizeof(quint32));
    return bytes;
}
