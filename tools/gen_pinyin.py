#!/usr/bin/python3
"""Writes src/util/PinyinTables.cpp: the syllable list and the GBK code table
used for pinyin quick codes; and src/util/PinyinReadings.cpp: every reading of
the characters that have more than one, for searches by typed initials.

Readings come from Debian packages that are only needed to run this script,
never to build the program:
  golang-github-mozillazg-go-pinyin-dev  pinyin_dict.go (code point -> readings, MIT)
  unicode-data                           Unihan_Readings.txt.bz2 (kMandarin)

Every GBK double-byte code of the ideograph areas is decoded to its character
(compatibility ideographs are replaced by their canonical character), and gets
the first reading of pinyin_dict.go, else the first kMandarin reading, else none.
The readings in FIXED win over both sources. Tones are removed; u-umlaut is
written "v" (lv, nv) except in "lue" and "nue".

The second table lists, for each code whose character has several toneless
readings in pinyin_dict.go, the reading of the first table followed by all the
others in the dictionary's order. The quick codes never use it.

Usage: /usr/bin/python3 tools/gen_pinyin.py [PinyinTables.cpp [PinyinReadings.cpp]]
Prints how many entries are non-zero and which characters have no reading.
"""

import bz2
import os
import re
import subprocess
import sys
import unicodedata

GO_DICT = '/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go'
UNIHAN = '/usr/share/unicode/Unihan_Readings.txt.bz2'

# Readings chosen for characters with several, and the multi-syllable readings
# of unit characters; these are what users of the shop expect to type.
FIXED = {
    '行': 'hang', '长': 'zhang', '重': 'zhong', '乐': 'le', '觉': 'jiao', '似': 'shi',
    '率': 'lv', '厦': 'sha', '给': 'gei', '着': 'zhe', '参': 'can', '曾': 'ceng',
    '调': 'tiao', '传': 'chuan', '单': 'dan', '都': 'dou', '还': 'hai', '会': 'hui',
    '兙': 'shike', '瓩': 'qianwa', '兡': 'baike',
}

NOTICE = """\
Readings from pinyin_dict.go: Copyright (c) 2016 mozillazg.

Permission is hereby granted, free of charge, to any person obtaining a copy of this software
and associated documentation files (the "Software"), to deal in the Software without
restriction, including without limitation the rights to use, copy, modify, merge, publish,
distribute, sublicense, and/or sell copies of the Software, and to permit persons to whom the
Software is furnished to do so, subject to the following conditions:
The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.
THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING
BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM,
DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

Unihan data: Copyright (c) 1991-2022 Unicode, Inc., distributed under the Unicode License
(https://www.unicode.org/license.txt).
"""

TONE_MARKS = {'\u0300', '\u0301', '\u0304', '\u030c'}


def package_version(name):
    try:
        out = subprocess.run(['dpkg-query', '-W', '-f=${Version}', name],
                             capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return 'unknown version'


def load_go_dict():
    readings = {}
    with open(GO_DICT, encoding='utf-8') as f:
        for line in f:
            m = re.match(r'\s*0x([0-9A-Fa-f]+): "([^"]*)",', line)
            if m:
                readings[int(m.group(1), 16)] = m.group(2).split(',')
    return readings


def load_unihan():
    readings = {}
    with bz2.open(UNIHAN, 'rt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            cp, field, value = line.rstrip('\n').split('\t')
            if field == 'kMandarin':
                readings[int(cp[2:], 16)] = value.split()
    return readings


def toneless(reading):
    decomposed = unicodedata.normalize('NFD', reading.strip().lower())
    plain = unicodedata.normalize('NFC', ''.join(c for c in decomposed if c not in TONE_MARKS))
    plain = plain.replace('ê', 'e')
    if plain in ('lüe', 'nüe'):
        plain = plain.replace('ü', 'u')
    plain = plain.replace('ü', 'v')
    if not re.fullmatch(r'[a-z]{1,6}', plain):
        raise ValueError(f'unexpected reading {reading!r} -> {plain!r}')
    return plain


def ideograph_area(lead, trail):
    """Codes of GBK's ideograph areas; symbol rows, user areas and row 0xFE are left out."""
    if trail == 0x7F:
        return False
    if 0x81 <= lead <= 0xA0:
        return 0x40 <= trail <= 0xFE
    if 0xAA <= lead <= 0xFD and 0x40 <= trail <= 0xA0:
        return True
    return 0xB0 <= lead <= 0xF7 and 0xA1 <= trail <= 0xFE


def main():
    util_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'util')
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(util_dir, 'PinyinTables.cpp')
    readings_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(util_dir, 'PinyinReadings.cpp')
    go = load_go_dict()
    unihan = load_unihan()

    readings = {}          # (lead, trail) -> toneless reading
    every = {}             # (lead, trail) -> all toneless readings, the chosen one first
    missing = []           # characters without a reading
    from_unihan = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if not ideograph_area(lead, trail):
                continue
            try:
                ch = bytes([lead, trail]).decode('gbk')
            except UnicodeDecodeError:
                continue
            if 'IDEOGRAPH' not in unicodedata.name(ch, ''):
                continue
            canonical = unicodedata.normalize('NFC', ch)
            cp = ord(canonical)
            if canonical in FIXED:
                reading = FIXED[canonical]
            elif cp in go:
                reading = toneless(go[cp][0])
            elif cp in unihan:
                reading = toneless(unihan[cp][0])
                from_unihan.append(canonical)
            else:
                missing.append((lead, trail, canonical))
                continue
            readings[(lead, trail)] = reading
            if cp in go:
                alternatives = [reading]
                for r in go[cp]:
                    plain = toneless(r)
                    if plain not in alternatives:
                        alternatives.append(plain)
                if len(alternatives) > 1:
                    every[(lead, trail)] = alternatives

    for ch in FIXED:
        code = tuple(ch.encode('gbk'))
        if readings.get(code) != FIXED[ch]:
            raise SystemExit(f'fixed reading of {ch} not placed')

    syllables = sorted(set(readings.values()))
    number = {s: i + 1 for i, s in enumerate(syllables)}

    lines = []
    lines.append('// Generated by tools/gen_pinyin.py from pinyin_dict.go of '
                 f'golang-github-mozillazg-go-pinyin-dev {package_version("golang-github-mozillazg-go-pinyin-dev")} '
                 f'and kMandarin of Unihan_Readings.txt in unicode-data {package_version("unicode-data")}; do not edit.')
    lines.extend('// ' + l if l else '//' for l in NOTICE.splitlines())
    lines.append(f'// {len(syllables)} syllables; {len(readings)} non-zero codes; '
                 f'{len(missing)} ideographs without a reading in either source.')
    lines.append('')
    lines.append('#include "util/PinyinTables.h"')
    lines.append('')
    lines.append('namespace PinyinTables {')
    lines.append('')
    lines.append(f'const int syllableCount = {len(syllables)};')
    lines.append('')
    lines.append(f'const std::string_view syllables[{len(syllables) + 1}] = {{')
    lines.append('    "",')
    row = []
    for s in syllables:
        row.append(f'"{s}",')
        if len(row) == 10:
            lines.append('    ' + ' '.join(row))
            row = []
    if row:
        lines.append('    ' + ' '.join(row))
    lines.append('};')
    lines.append('')
    lines.append(f'const std::uint16_t codeTable[{LEADS}][{TRAILS}] = {{')
    for lead in range(0x81, 0xFF):
        values = [number.get(readings.get((lead, trail)), 0) for trail in range(0x40, 0xFF)]
        lines.append(f'    // lead byte 0x{lead:02X}, trail bytes 0x40..0xFE')
        lines.append('    {')
        for i in range(0, len(values), 16):
            lines.append('        ' + ', '.join(str(v) for v in values[i:i + 16]) + ',')
        lines.append('    },')
    lines.append('};')
    lines.append('')
    lines.append('}')
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')

    print(f'wrote {os.path.normpath(out_path)}')
    write_readings(readings_path, every)
    print(f'wrote {os.path.normpath(readings_path)}: {len(every)} codes with several readings')
    print(f'syllables: {len(syllables)}')
    print(f'non-zero entries: {len(readings)}')
    print(f'readings taken from Unihan only: {len(from_unihan)} {"".join(from_unihan)}')
    print(f'no reading in either source: {len(missing)}')
    for lead, trail, ch in missing:
        print(f'  0x{lead:02X}{trail:02X} U+{ord(ch):04X} {ch}')


def write_readings(path, every):
    lines = []
    lines.append('// Generated by tools/gen_pinyin.py from pinyin_dict.go of '
                 f'golang-github-mozillazg-go-pinyin-dev {package_version("golang-github-mozillazg-go-pinyin-dev")}; '
                 'do not edit.')
    lines.extend('// ' + l if l else '//' for l in NOTICE.split('\n\nUnihan')[0].splitlines())
    lines.append(f'// {len(every)} codes whose character has several readings.')
    lines.append('')
    lines.append('#include "util/PinyinTables.h"')
    lines.append('')
    lines.append('namespace PinyinTables {')
    lines.append('')
    lines.append(f'const int polyphoneCount = {len(every)};')
    lines.append('')
    lines.append(f'const Polyphone polyphones[{len(every)}] = {{')
    for (lead, trail) in sorted(every):
        ch = bytes([lead, trail]).decode('gbk')
        lines.append(f'    {{0x{lead:02X}{trail:02X}, "{" ".join(every[(lead, trail)])}"}},   // {ch}')
    lines.append('};')
    lines.append('')
    lines.append('}')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


LEADS = 0xFE - 0x81 + 1
TRAILS = 0xFE - 0x40 + 1

if __name__ == '__main__':
    main()
