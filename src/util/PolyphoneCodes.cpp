/*
 * Builds, once, a table giving each UTF-16 unit its quick-code letter and the other initials of
 * its readings, from the GBK pinyin tables. A UTF-16 or UTF-8 text is then reduced to slots, one
 * per unit that has a letter, and every variant of the quick code that swaps polyphone letters is
 * listed. collect fills the slots and the polyphone positions. Emitter rewrites one shared code
 * buffer recursively and hands each variant to a callback. generate drives it, starting with the
 * fewest changed characters, and every entry point reads the same table.
 */
#include "util/PolyphoneCodes.h"

#include "util/PinyinTables.h"
#include "util/THzSpell.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <array>
#include <memory>

namespace {

// Per UTF-16 unit: the letter it gives in the quick code (0: none), and the
// initials (bit 0 = 'a') of its other readings that differ from that letter.
struct Tables
{
    // Holds 0x10000 entries, so any char16_t is a valid index, the 0xFFFF marker included. An
    // ASCII unit holds itself when THzSpell keeps it, so letters, digits and punctuation can
    // appear in codes.
    std::array<char, 0x10000> initial{};
    std::array<quint32, 0x10000> other{};
};

// readings is a space-separated list and must not be empty. The first reading's initial is left
// out, so "zhang chang" gives only the bit for 'c' (1u << 2), and an initial that repeats sets its
// bit once.
quint32 otherInitials(std::string_view readings)
{
    const char first = readings.front();
    quint32 mask = 0;
    for (size_t k = 0; k < readings.size(); ++k) {
        const bool starts = k == 0 || readings[k - 1] == ' ';
        if (starts && readings[k] != first && readings[k] >= 'a' && readings[k] <= 'z')
            mask |= 1u << (readings[k] - 'a');
    }
    return mask;
}

// The function-local static is built on the first call and initialized only once, even across
// threads. ASCII is done first, then each GBK double-byte code; when two codes decode to the same
// character, the later code wins.
const Tables &tables()
{
    static const std::unique_ptr<const Tables> t = [] {
        auto built = std::make_unique<Tables>();
        for (int c = 0; c < 0x80; ++c) {
            const char byte = char(c);
            const QString head = THzSpell::GetCharPyHead(QByteArrayView(&byte, 1));
            built->initial[c] = head.isEmpty() ? 0 : head.at(0).toLatin1();
        }
        // These masks are keyed by the GBK code (lead << 8) | trail and copied onto the decoded
        // character below.
        std::array<quint32, (PinyinTables::lastLead + 1) * 256> others{};
        for (int i = 0; i < PinyinTables::polyphoneCount; ++i)
            others[PinyinTables::polyphones[i].code] = otherInitials(PinyinTables::polyphones[i].readings);
        QStringDecoder decoder("GBK");
        for (int lead = PinyinTables::firstLead; lead <= PinyinTables::lastLead; ++lead) {
            for (int trail = PinyinTables::firstTrail; trail <= PinyinTables::lastTrail; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                const QString ch = decoder.decode(QByteArrayView(bytes, 2));
                // Codes that do not decode to exactly one UTF-16 unit are skipped, so surrogate
                // units never get a letter.
                if (ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter)
                    continue;
                const QString head = THzSpell::GetCharPyHead(QByteArrayView(bytes, 2));
                if (head.isEmpty())
                    continue;
                const char16_t u = ch.at(0).unicode();
                built->initial[u] = head.at(0).toLatin1();
                built->other[u] = others[(lead << 8) | trail];
            }
        }
        return std::unique_ptr<const Tables>(std::move(built));
    }();
    return *t;
}

// One letter of the quick code with its mask of other initials. Slot i is position i of the code,
// and units without a letter get no slot.
struct Slot
{
    char letter;
    quint32 other;
};
using Slots = QVarLengthArray<Slot, 64>;

// Calls unit(u) for each UTF-16 unit of the UTF-8 text; characters outside
// the BMP (which GBK lacks) and malformed bytes give 0xFFFF, which has no
// letter.
template<typename Unit>
void forEachUnit(QByteArrayView utf8, Unit unit)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    // Continuation bytes are not checked: for example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A
    // lead byte too close to the end gives 0xFFFF and advances one byte.
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            unit(char16_t(b));
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            unit(char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            unit(char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else {
            unit(char16_t(0xFFFF));
            i += (b & 0xF8) == 0xF0 ? 4 : 1;
        }
    }
}

// The quick code's letters and, for the polyphones, their other initials;
// false when no character has any.
template<typename Source>
bool collect(const Source &source, Slots &slots, QVarLengthArray<int, 16> &polyphones)
{
    const Tables &t = tables();
    source([&](char16_t u) {
        const char letter = t.initial[u];
        if (!letter)
            return;
        // The index is taken before the append, so it equals the new slot's position in the code
        // and not a position in the text.
        if (t.other[u])
            polyphones.append(int(slots.size()));
        slots.append({letter, t.other[u]});
    });
    return !polyphones.isEmpty();
}

// Holds references to generate's locals. m_code starts as the quick code and is restored after
// each change, so each output differs from it only at the positions changed on that path.
class Emitter
{
public:
    Emitter(QByteArray &code, const Slots &slots, const QVarLengthArray<int, 16> &polyphones)
        : m_code(code)
        , m_slots(slots)
        , m_polyphones(polyphones)
    {}
    // Emits the codes that change exactly `changes` of the polyphones from
    // `from` on; false once the bound is reached.
    template<typename Out>
    bool emit(qsizetype from, int changes, Out &out)
    {
        // A combination is complete here. Reaching MaxOtherCodes returns false, and that false
        // stops every level above.
        if (changes == 0) {
            out(m_code);
            return ++m_count < PolyphoneCodes::MaxOtherCodes;
        }
        // The test p + changes <= size leaves enough later polyphones for the changes still to
        // make, and taking positions in increasing order produces each set only once. For example,
        // with polyphones at slots 0 and 2, each with one other initial, one change gives two
        // codes and two changes give one.
        for (qsizetype p = from; p + changes <= m_polyphones.size(); ++p) {
            const int at = m_polyphones[p];
            for (int letter = 0; letter < 26; ++letter) {
                if (!(m_slots[at].other & (1u << letter)))
                    continue;
                m_code[at] = char('a' + letter);
                const bool more = emit(p + 1, changes - 1, out);
                // The letter is restored before the abort check, so the buffer holds the quick
                // code again even when the bound stops the walk.
                m_code[at] = m_slots[at].letter;
                if (!more)
                    return false;
            }
        }
        return true;
    }
    int count() const { return m_count; }

private:
    QByteArray &m_code;
    const Slots &m_slots;
    const QVarLengthArray<int, 16> &m_polyphones;
    int m_count = 0;
};

// Returns 0 without calling out when no slot is a polyphone; otherwise it returns the number of
// codes emitted, at most MaxOtherCodes. out receives the shared buffer, which is rewritten
// afterwards, so it must copy whatever it keeps.
template<typename Source, typename Out>
int generate(const Source &source, Out out)
{
    Slots slots;
    QVarLengthArray<int, 16> polyphones;
    if (!collect(source, slots, polyphones))
        return 0;
    QByteArray code(slots.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < slots.size(); ++i)
        code[i] = slots[i].letter;
    Emitter emitter(code, slots, polyphones);
    for (int changes = 1; changes <= int(polyphones.size()); ++changes) {
        if (!emitter.emit(0, changes, out))
            break;
    }
    return emitter.count();
}

auto utf16Source(QStringView text)
{
    // The lambda captures the view, so the text must outlive it. Each unit, a surrogate included,
    // is looked up on its own.
    return [text](auto unit) {
        for (QChar c : text)
            unit(c.unicode());
    };
}

}

namespace PolyphoneCodes {

QString initials(QStringView text)
{
    const Tables &t = tables();
    QString out;
    for (QChar c : text) {
        if (const char letter = t.initial[c.unicode()])
            out += QLatin1Char(letter);
    }
    return out;
}

QStringList otherCodes(QStringView text)
{
    QStringList codes;
    generate(utf16Source(text), [&](const QByteArray &code) { codes.append(QString::fromLatin1(code)); });
    return codes;
}

// Each code is followed by separator, the last one too; out is left untouched when 0 is returned.
int appendOtherCodes(QByteArrayView utf8, QByteArray &out, char separator)
{
    const auto source = [utf8](auto unit) { forEachUnit(utf8, unit); };
    return generate(source, [&](const QByteArray &code) {
        out += code;
        out += separator;
    });
}

bool hasPolyphone(QStringView text)
{
    const Tables &t = tables();
    for (QChar c : text) {
        if (t.other[c.unicode()])
            return true;
    }
    return false;
}

bool matchesOtherCode(QStringView text, const QString &keyword)
{
    if (keyword.isEmpty())
        return false;
    bool found = false;
    // Generation runs up to its bound even after a match; the || only skips the remaining contains
    // calls.
    generate(utf16Source(text), [&](const QByteArray &code) {
        found = found || QLatin1String(code).contains(keyword, Qt::CaseInsensitive);
    });
    return found;
}

}
