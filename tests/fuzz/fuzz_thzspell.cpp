// The pinyin conversion on raw bytes: a quick code is made from any GBK
// bytes, malformed ones included (a lead byte at the end, a trail byte out
// of range), and from text GBK lacks.
#include "util/THzSpell.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString spelling = THzSpell::spellingOfGbk(bytes);
    const QString initials = THzSpell::initialsOfGbk(bytes);
    // Quick codes go into the database and the search box: printable ASCII only.
    for (const QString &s : {spelling, initials})
        for (QChar c : s)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                std::abort();
    THzSpell::GetCharSpell(bytes.first(std::min<qsizetype>(bytes.size(), 2)));
    THzSpell::GetCharPyHead(bytes.first(std::min<qsizetype>(bytes.size(), 1)));

    const QString text = QString::fromUtf8(bytes);
    THzSpell spell;
    spell.SetHzText(text);
    if (spell.GetHzSpell() != THzSpell::GetHzSpellOf(text) || spell.GetPyHead() != THzSpell::GetPyHeadOf(text))
        std::abort();
    return 0;
}
