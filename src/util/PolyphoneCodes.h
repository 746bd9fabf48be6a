#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Pinyin initials of a text under the other readings of its polyphonic
// characters. The quick code (THzSpell::GetPyHeadOf) takes one reading per
// character; a cashier who says 长尾夹 as cháng wěi jiā types "cwj", not the
// stored "zwj". Searches by initials match these codes as well.
//
// Works per UTF-16 unit on a table made once from the GBK tables, so that an
// index of several hundred thousand names needs no conversion to GBK.
namespace PolyphoneCodes {

// At most this many codes per text besides the quick code: a name of twelve
// two-initial characters has 4095 of them. The codes that change one
// character come first, then two, and so on, so the bound drops only the
// combinations a buyer is least likely to say.
constexpr int MaxOtherCodes = 16;

// The quick code of `text` as THzSpell::GetPyHeadOf gives it.
QString initials(QStringView text);

// The codes of `text` under other readings, each as long as the quick code
// and differing from it only where a character has another initial; none
// when no character has one. Ordered and bounded as above.
QStringList otherCodes(QStringView text);

// The same for UTF-8 text: appends each code and `separator` to `out`;
// returns how many codes were appended.
int appendOtherCodes(QByteArrayView utf8, QByteArray &out, char separator);

// True when a character of the text has a reading with another initial.
bool hasPolyphone(QStringView text);

// True when one of the other codes of `text` holds `keyword` (case ignored).
bool matchesOtherCode(QStringView text, const QString &keyword);

}
