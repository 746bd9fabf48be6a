#include "util/PolyphoneCodes.h"

#include "util/PinyinTables.h"
#include "util/THzSpell.h"

#include <QStringDecoder>
#include <array>
#include <bitset>
#include <memory>
#include <vector>

namespace {

constexpr int Leads = PinyinTables::lastLead - PinyinTables::firstLead + 1;
constexpr int Trails = PinyinTables::lastTrail - PinyinTables::firstTrail + 1;

// Per GBK code, the initials (bit 0 = 'a') of its readings other than the
// initial of the quick code; and the UTF-16 units of the characters that
// have any. Built once from the generated table.
struct Tables
{
    std::array<std::array<quint32, Trails>, Leads> other{};
    std::bitset<0x10000> polyphone;
};

const Tables &tables()
{
    static const std::unique_ptr<const Tables> t = [] {
        auto built = std::make_unique<Tables>();
        QStringDecoder decoder("GBK");
        for (int i = 0; i < PinyinTables::polyphoneCount; ++i) {
            const PinyinTables::Polyphone &p = PinyinTables::polyphones[i];
            const std::string_view r = p.readings;
            const char first = r.front();
            quint32 mask = 0;
            for (size_t k = 0; k < r.size(); ++k) {
                const bool starts = k == 0 || r[k - 1] == ' ';
                if (starts && r[k] != first && r[k] >= 'a' && r[k] <= 'z')
                    mask |= 1u << (r[k] - 'a');
            }
            if (mask == 0)
                continue;
            const int lead = p.code >> 8;
            const int trail = p.code & 0xFF;
            built->other[lead - PinyinTables::firstLead][trail - PinyinTables::firstTrail] = mask;
            const char bytes[2] = {char(lead), char(trail)};
            const QString ch = decoder.decode(QByteArrayView(bytes, 2));
            if (ch.size() == 1)
                built->polyphone.set(ch.at(0).unicode());
        }
        return std::unique_ptr<const Tables>(std::move(built));
    }();
    return *t;
}

struct Position
{
    qsizetype index;   // in the quick code
    quint32 letters;   // other initials there
};

// Emits the codes that change exactly `changes` of the positions from
// `from` on; false once the bound is reached.
bool emit(QString &code, const std::vector<Position> &positions, size_t from, int changes, QStringList &out)
{
    if (changes == 0) {
        out.append(code);
        return out.size() < PolyphoneCodes::MaxOtherCodes;
    }
    for (size_t p = from; p + size_t(changes) <= positions.size(); ++p) {
        const QChar kept = code.at(positions[p].index);
        for (int letter = 0; letter < 26; ++letter) {
            if (!(positions[p].letters & (1u << letter)))
                continue;
            code[positions[p].index] = QLatin1Char(char('a' + letter));
            if (!emit(code, positions, p + 1, changes - 1, out)) {
                code[positions[p].index] = kept;
                return false;
            }
        }
        code[positions[p].index] = kept;
    }
    return true;
}

}

namespace PolyphoneCodes {

QStringList otherCodesOfGbk(QByteArrayView gbk)
{
    const Tables &t = tables();
    QString code = THzSpell::initialsOfGbk(gbk);
    // Walks the units as initialsOfGbk does, to know which letter of the
    // code each character gave.
    std::vector<Position> positions;
    const auto *p = reinterpret_cast<const unsigned char *>(gbk.data());
    const qsizetype n = gbk.size();
    qsizetype letter = 0;
    for (qsizetype i = 0; i < n;) {
        const bool pair = p[i] >= 0x81 && i + 1 < n;
        const QString head = THzSpell::GetCharPyHead(gbk.sliced(i, pair ? 2 : 1));
        if (pair && p[i] <= PinyinTables::lastLead && p[i + 1] >= PinyinTables::firstTrail
            && p[i + 1] <= PinyinTables::lastTrail && !head.isEmpty()) {
            const quint32 mask = t.other[p[i] - PinyinTables::firstLead][p[i + 1] - PinyinTables::firstTrail];
            if (mask != 0)
                positions.push_back({letter, mask});
        }
        if (!head.isEmpty())
            ++letter;
        i += pair ? 2 : 1;
    }
    QStringList out;
    for (int changes = 1; changes <= int(positions.size()); ++changes) {
        if (!emit(code, positions, 0, changes, out))
            break;
    }
    return out;
}

QStringList otherCodes(const QString &text)
{
    if (!hasPolyphone(text))
        return {};
    return otherCodesOfGbk(THzSpell::toGbk(text));
}

bool hasPolyphone(QStringView text)
{
    const Tables &t = tables();
    for (QChar c : text) {
        if (t.polyphone.test(c.unicode()))
            return true;
    }
    return false;
}

bool hasPolyphoneUtf8(QByteArrayView utf8)
{
    const Tables &t = tables();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        // Every GBK character outside ASCII lies in the BMP: three bytes
        // from a lead byte 0xE0..0xEF.
        if ((p[i] & 0xF0) != 0xE0)
            continue;
        const char16_t u = char16_t(((p[i] & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
        if (t.polyphone.test(u))
            return true;
        i += 2;
    }
    return false;
}

bool matchesOtherCode(const QString &text, const QString &keyword)
{
    if (keyword.isEmpty())
        return false;
    for (const QString &code : otherCodes(text)) {
        if (code.contains(keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}
