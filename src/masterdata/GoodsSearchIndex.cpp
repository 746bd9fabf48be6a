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
constexpr char kRowEnd = '\x1e';
constexpr char kCodeEnd = '\x1f';

QString sliceSql(QStringList columns, bool otherReadings)
{
    if (columns.isEmpty()) {
        for (const char *c : kTextColumns)
            columns << QLatin1String(c);
    }
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("ifnull(%1,'')").arg(c);
    // The text arrives as bytes, as stored: no conversion per row.
    return QStringLiteral("select rowid, cast(%1 as blob)%2 from spinfo where rowid > :last order by rowid limit :rows")
        .arg(parts.join(QStringLiteral("||char(31)||")),
             otherReadings ? QStringLiteral(", cast(ifnull(mingcheng,'') as blob)") : QString());
}

}

GoodsSearchIndex::GoodsSearchIndex(QStringList columns, Readings readings)
    : m_sliceSql(sliceSql(std::move(columns), readings == Readings::Other))
    , m_otherReadings(readings == Readings::Other)
{}

QByteArray GoodsSearchIndex::fold(const QByteArray &utf8)
{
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
    m_lastRowId = -1;
    m_rowIds = {};
    m_blocks = {};
}

void GoodsSearchIndex::buildStep(const TDM_frm &dm)
{
    if (m_built)
        return;
    Block block;
    block.firstRow = m_rowIds.size();
    block.text.reserve(RowsPerStep * 128);
    block.offsets.reserve(RowsPerStep);
    QSqlQuery q =
        dm.OpenQuery(m_sliceSql, {{QStringLiteral("last"), m_lastRowId}, {QStringLiteral("rows"), RowsPerStep}});
    int rows = 0;
    while (q.next()) {
        m_lastRowId = q.value(0).toLongLong();
        m_rowIds.push_back(m_lastRowId);
        block.offsets.push_back(quint32(block.text.size()));
        block.text += fold(q.value(1).toByteArray());
        block.text += kRowEnd;
        if (!m_otherReadings) {
            ++rows;
            continue;
        }
        const QByteArray name = q.value(2).toByteArray();
        if (PolyphoneCodes::hasPolyphoneUtf8(name)) {
            const QStringList codes = PolyphoneCodes::otherCodes(QString::fromUtf8(name));
            if (!codes.isEmpty()) {
                block.otherRows.push_back(quint32(rows));
                block.otherOffsets.push_back(quint32(block.otherText.size()));
                for (const QString &code : codes) {
                    block.otherText += fold(code.toLatin1());
                    block.otherText += kCodeEnd;
                }
                block.otherText += kRowEnd;
            }
        }
        ++rows;
    }
    if (rows > 0) {
        block.text.squeeze();
        block.otherText.squeeze();
        block.otherOffsets.shrink_to_fit();
        block.otherRows.shrink_to_fit();
        m_blocks.push_back(std::move(block));
    }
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

namespace {

// Calls found(i) for each entry i of `offsets` whose text holds the needle.
template<typename Found>
void search(const QByteArray &text, const std::vector<quint32> &offsets, const QByteArray &needle, Found found)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    const char *from = begin;
    while (from < end) {
        const void *hit = memmem(from, size_t(end - from), needle.constData(), size_t(needle.size()));
        if (!hit)
            break;
        const auto pos = quint32(static_cast<const char *>(hit) - begin);
        // The row holding the hit; the search goes on with the next row.
        const auto next = std::upper_bound(offsets.begin(), offsets.end(), pos);
        found(size_t(next - offsets.begin()) - 1);
        from = next == offsets.end() ? end : begin + *next;
    }
}

}

std::vector<qint64> GoodsSearchIndex::matching(const QString &keyword, size_t *exact) const
{
    std::vector<qint64> found;
    if (exact)
        *exact = 0;
    const QByteArray needle = fold(keyword.toUtf8());
    if (needle.isEmpty())
        return found;
    for (const Block &block : m_blocks)
        search(block.text, block.offsets, needle, [&](size_t row) { found.push_back(m_rowIds[block.firstRow + row]); });
    const size_t direct = found.size();
    if (exact)
        *exact = direct;
    for (const Block &block : m_blocks) {
        search(block.otherText, block.otherOffsets, needle, [&](size_t i) {
            const qint64 id = m_rowIds[block.firstRow + block.otherRows[i]];
            if (!std::binary_search(found.begin(), found.begin() + qsizetype(direct), id))
                found.push_back(id);
        });
    }
    return found;
}

qsizetype GoodsSearchIndex::memoryBytes() const
{
    qsizetype bytes = qsizetype(m_rowIds.capacity() * sizeof(qint64));
    for (const Block &b : m_blocks)
        bytes += b.text.capacity() + qsizetype(b.offsets.capacity() * sizeof(quint32)) + b.otherText.capacity()
            + qsizetype((b.otherOffsets.capacity() + b.otherRows.capacity()) * sizeof(quint32));
    return bytes;
}
