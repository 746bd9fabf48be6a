#include "util/THzSpell.h"

#include "util/PinyinTables.h"

#include <QStringEncoder>
#include <array>
#include <string_view>

namespace {

using Bytes = const unsigned char *;

// Every byte value as a one-character string, so single-character results
// are views into static data like the syllables.
constexpr std::array<char, 256> byteChars = [] {
    std::array<char, 256> a{};
    for (int i = 0; i < 256; ++i)
        a[i] = char(i);
    return a;
}();

// The ASCII characters that stand for themselves: digits, letters and most
// punctuation. Space, quote, comma, slash, semicolon, equals sign, backslash,
// underscore, backquote, braces, bar, tilde and control bytes do not.
constexpr std::array<bool, 256> keptAscii = [] {
    std::array<bool, 256> k{};
    const int ranges[][2] = {{0x21, 0x26}, {0x28, 0x2B}, {0x2D, 0x2E}, {0x30, 0x3A},
                             {0x3C, 0x3C}, {0x3E, 0x5B}, {0x5D, 0x5E}, {0x61, 0x7A}};
    for (const auto &r : ranges)
        for (int c = r[0]; c <= r[1]; ++c)
            k[c] = true;
    return k;
}();

constexpr std::string_view numbers[] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

constexpr std::string_view greek[24] = {"a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
                                        "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

std::string_view oneChar(unsigned char c)
{
    return std::string_view(byteChars.data() + c, 1);
}

// Row 0xA2: numerals in their circled, bracketed, dotted and roman forms.
std::string_view numberForm(unsigned char a)
{
    struct Block
    {
        unsigned char first, last;
    };
    static constexpr Block blocks[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                       {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Block &b : blocks)
        if (a >= b.first && a <= b.last)
            return numbers[a - b.first + 1];
    return {};
}

// Row 0xA3: full-width ASCII; only brackets, digits and letters count.
std::string_view fullWidth(unsigned char a)
{
    if ((a >= 0xA8 && a <= 0xA9) || (a >= 0xB0 && a <= 0xB9) || (a >= 0xC1 && a <= 0xDB) || a == 0xDD
        || (a >= 0xE1 && a <= 0xFA))
        return oneChar(a - 0x80);
    return {};
}

// Row 0xA6: capital and small Greek letters read the same.
std::string_view greekLetter(unsigned char a)
{
    if (a >= 0xA1 && a <= 0xB8)
        return greek[a - 0xA1];
    if (a >= 0xC1 && a <= 0xD8)
        return greek[a - 0xC1];
    return {};
}

// `len` is 1 or 2.
inline std::string_view unitSpell(Bytes p, qsizetype len)
{
    const unsigned char b = p[0];
    if (len == 2 && b >= 0x81 && p[1] >= 0x40) {
        const unsigned char a = p[1];
        switch (b) {
        case 0xA2:
            return numberForm(a);
        case 0xA3:
            return fullWidth(a);
        case 0xA6:
            return greekLetter(a);
        default:
            if (a > PinyinTables::lastTrail || b > PinyinTables::lastLead)
                return {};
            return PinyinTables::syllables[PinyinTables::codeTable[b - PinyinTables::firstLead]
                                                                  [a - PinyinTables::firstTrail]];
        }
    }
    return keptAscii[b] ? oneChar(b) : std::string_view();
}

// Length of the unit that starts at p[i]: a lead byte takes the next byte
// with it whatever that byte is, unless it is the last byte of the text.
inline qsizetype unitLength(Bytes p, qsizetype i, qsizetype n)
{
    return (p[i] >= 0x81 && i + 1 < n) ? 2 : 1;
}

QString fromAscii(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}

THzSpell::THzSpell(QObject *parent) : QObject(parent) {}

void THzSpell::SetHzText(const QString &text)
{
    m_text = text;
    m_gbk = toGbk(text);
    m_spell.clear();
    m_head.clear();
}

QString THzSpell::GetHzSpell() const
{
    if (m_spell.isEmpty())
        m_spell = spellingOfGbk(m_gbk);
    return m_spell;
}

QString THzSpell::GetPyHead() const
{
    if (m_head.isEmpty())
        m_head = initialsOfGbk(m_gbk);
    return m_head;
}

QString THzSpell::GetHzSpellOf(const QString &text)
{
    return spellingOfGbk(toGbk(text));
}

QString THzSpell::GetPyHeadOf(const QString &text)
{
    return initialsOfGbk(toGbk(text));
}

QString THzSpell::GetCharSpell(QByteArrayView unit)
{
    if (unit.isEmpty())
        return QString();
    return fromAscii(unitSpell(reinterpret_cast<Bytes>(unit.data()), unit.size() >= 2 ? 2 : 1));
}

QString THzSpell::GetCharPyHead(QByteArrayView unit)
{
    if (unit.isEmpty())
        return QString();
    const std::string_view s = unitSpell(reinterpret_cast<Bytes>(unit.data()), unit.size() >= 2 ? 2 : 1);
    return s.empty() ? QString() : QString(QLatin1Char(s.front()));
}

QByteArray THzSpell::toGbk(const QString &text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::ConvertInvalidToNull);
    Q_ASSERT(encoder.isValid());
    return encoder.encode(text);
}

QString THzSpell::spellingOfGbk(QByteArrayView gbk)
{
    const Bytes p = reinterpret_cast<Bytes>(gbk.data());
    const qsizetype n = gbk.size();
    // At most a space and six letters per two bytes, or a space and a digit
    // or two per byte: four characters per byte always suffice.
    QByteArray out(n * 4, Qt::Uninitialized);
    char *o = out.data();
    char *const start = o;
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = unitLength(p, i, n);
        const std::string_view s = unitSpell(p + i, len);
        i += len;
        if (s.empty())
            continue;
        if (o != start)
            *o++ = ' ';
        for (char c : s)
            *o++ = c;
    }
    return QString::fromLatin1(start, o - start);
}

QString THzSpell::initialsOfGbk(QByteArrayView gbk)
{
    const Bytes p = reinterpret_cast<Bytes>(gbk.data());
    const qsizetype n = gbk.size();
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = unitLength(p, i, n);
        const std::string_view s = unitSpell(p + i, len);
        i += len;
        if (!s.empty())
            o[k++] = QLatin1Char(s.front());
    }
    out.truncate(k);
    return out;
}
