#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <vector>

class TDM_frm;

// The text columns of every goods row (code, category, name, quick code,
// barcode, model, specification, description, unit, remark, kind), folded to
// one case and held compactly in memory, so that a keyword can be looked for
// anywhere in them across a catalogue of several hundred thousand goods in a
// few milliseconds. The database would have to read every column of every
// row for each keyword.
//
// Names are also held under the other readings of their polyphonic
// characters (PolyphoneCodes), so typed initials find 长尾夹 by "cwj" as well
// as by its quick code "zwj".
//
// The index is a snapshot: it is read in slices (buildStep) while the screen
// is idle, or at once (build), and dropped when the list is read again.
class GoodsSearchIndex
{
public:
    static constexpr int RowsPerStep = 25000;

    // Whether names are also held under their other readings.
    enum class Readings { Other, StoredOnly };

    // Searches the given text columns of spinfo; none: all of them.
    explicit GoodsSearchIndex(QStringList columns = {}, Readings readings = Readings::Other);

    // Reads every goods row. Throws DbError.
    void build(const TDM_frm &dm);
    // Reads the next slice of rows; isBuilt() once the last one is in.
    // Throws DbError.
    void buildStep(const TDM_frm &dm);
    void clear();
    bool isBuilt() const { return m_built; }
    qsizetype rowCount() const { return qsizetype(m_rowIds.size()); }

    // Row ids of the goods that hold the keyword in one of their text
    // columns, case ignored, ascending; then, ascending, those that hold it
    // only in an other reading of their name. `exact` receives the count of
    // the first kind. The search stops once `limit` ids are certain.
    std::vector<qint64> matching(const QString &keyword, size_t *exact = nullptr, size_t limit = SIZE_MAX) const;
    qsizetype memoryBytes() const;

    // The text as held: ASCII letters lowered directly, any other cased
    // letter through Unicode case folding.
    static QByteArray fold(const QByteArray &utf8);

private:
    // Rows are held in blocks, so the text grows without copying.
    struct Block
    {
        QByteArray text;
        std::vector<quint32> offsets;   // start of each row's text in `text`
        size_t firstRow = 0;            // index into m_rowIds
    };

    QString m_sliceSql;
    int m_nameField = -1;   // among the columns; -1: no other readings
    bool m_built = false;
    qint64 m_lastRowId = -1;
    std::vector<qint64> m_rowIds;
    std::vector<Block> m_blocks;
};
