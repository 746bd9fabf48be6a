/*
 * Tests PolyphoneCodes, which lists the other initial-letter codes a name gets when its characters
 * with several readings are read another way, against THzSpell's quick code. The rows check that
 * the stored quick code stays unchanged and never appears among the others. They also check the
 * order and bound of the list, agreement of its tables with the quick code for every 16-bit
 * character, equality of the UTF-8 and UTF-16 entry points, and prefix matching of a typed
 * keyword.
 */
#include "support/TestShop.h"
#include "util/PolyphoneCodes.h"
#include "util/PinyinTables.h"
#include "util/THzSpell.h"

#include <QtTest>

namespace {

// Positions where two codes of the same length differ.
int differences(const QString &a, const QString &b)
{
    int n = 0;
    // b is indexed at a's positions, so it must be at least as long as a; the callers pass codes
    // of equal size.
    for (qsizetype i = 0; i < a.size(); ++i)
        n += a.at(i) != b.at(i) ? 1 : 0;
    return n;
}

}

class tst_PolyphoneCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The quick codes stay those of the one chosen reading.
    void storedCodesUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("长尾夹") << QStringLiteral("长尾夹") << "zwj";
        QTest::newRow("重要文件") << QStringLiteral("重要文件") << "zywj";
        QTest::newRow("调色盘") << QStringLiteral("调色盘") << "tsp";
        QTest::newRow("会计凭证") << QStringLiteral("会计凭证") << "hjpz";
    }
    void storedCodesUnchanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(THzSpell::GetPyHeadOf(name), code);
        TestShop shop;
        // The data module must give the same initials as THzSpell, so codes it stores match the
        // quick code.
        QCOMPARE(shop.dm->PinyinInitials(name), code);
        QVERIFY(!PolyphoneCodes::otherCodes(name).contains(code));
    }

    void otherCodes_data()
    {
        QTest::addColumn<QString>("name");
        // For 长尾夹 (quick code zwj) the other initials are c, y and g at the three positions. The
        // list is the three single changes, then the three pairs, then all three changes together.
        QTest::addColumn<QStringList>("codes");
        // One change before two, and left to right.
        QTest::newRow("three polyphones")
            << QStringLiteral("长尾夹") << QStringList{"cwj", "zyj", "zwg", "cyj", "cwg", "zyg", "cyg"};
        QTest::newRow("one") << QStringLiteral("调色盘") << QStringList{"dsp"};
        // The first character's two other initials come in order before the change at the last
        // position, and each is then combined with it.
        QTest::newRow("three initials") << QStringLiteral("重要文件")
                                        << QStringList{"cywj", "tywj", "zywm", "cywm", "tywm"};
        QTest::newRow("Latin and digits kept") << QStringLiteral("A4调色盘") << QStringList{"A4dsp"};
        // Dropped blanks and punctuation leave no gap, so code positions follow only the kept
        // characters.
        QTest::newRow("dropped characters shift nothing") << QStringLiteral("调 色,盘") << QStringList{"dsp"};
        QTest::newRow("no polyphone") << QStringLiteral("圆珠笔") << QStringList{};
        // A character whose other readings share its initial adds no code.
        QTest::newRow("other readings with the same initial") << QStringLiteral("色刀") << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void otherCodes()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        QCOMPARE(PolyphoneCodes::otherCodes(name), codes);
    }

    // Twelve characters with other initials have thousands of combinations;
    // a name keeps the bound, single changes first.
    void manyPolyphonesAreBounded()
    {
        const QString name = QStringLiteral("长调重会行还传单给参乐厦");
        const QString code = THzSpell::GetPyHeadOf(name);
        QCOMPARE(code.size(), 12);
        const QStringList others = PolyphoneCodes::otherCodes(name);
        // The list is cut at MaxOtherCodes and holds no duplicates.
        QCOMPARE(others.size(), PolyphoneCodes::MaxOtherCodes);
        QCOMPARE(QSet<QString>(others.begin(), others.end()).size(), others.size());
        // 重 and 单 have two other initials each, the rest one: 14 single changes.
        for (int i = 0; i < others.size(); ++i) {
            // Because the cut falls inside the pairs, every code after the first 14 differs from
            // the quick code in exactly two places.
            QCOMPARE(others.at(i).size(), code.size());
            QCOMPARE(differences(others.at(i), code), i < 14 ? 1 : 2);
        }
    }

    // The second table agrees with the first: its first reading is the one
    // the quick code uses, and the codes are ascending and unique.
    void readingsTableMatchesCodeTable()
    {
        // Each entry's code packs a lead byte in its high 8 bits and a trail byte in its low 8;
        // both are offset to index codeTable.
        QVERIFY(PinyinTables::polyphoneCount > 1000);
        int previous = -1;
        for (int i = 0; i < PinyinTables::polyphoneCount; ++i) {
            const PinyinTables::Polyphone &p = PinyinTables::polyphones[i];
            // Codes must rise strictly, which keeps the table sorted and free of duplicates.
            QVERIFY(int(p.code) > previous);
            previous = p.code;
            const int lead = p.code >> 8;
            const int trail = p.code & 0xFF;
            const std::string_view first = p.readings.substr(0, p.readings.find(' '));
            // If readings has no space, first is the whole string and this check fails, so every
            // entry needs at least two readings.
            QVERIFY2(first.size() < p.readings.size(), "a polyphone has a second reading");
            const std::string_view chosen =
                PinyinTables::syllables[PinyinTables::codeTable[lead - PinyinTables::firstLead]
                                                               [trail - PinyinTables::firstTrail]];
            QCOMPARE(QByteArray(first.data(), qsizetype(first.size())),
                     QByteArray(chosen.data(), qsizetype(chosen.size())));
        }
    }

    // The table behind the codes gives every character the letter the quick
    // code gives it.
    void initialsAgreeWithTheQuickCode()
    {
        QString mismatches;
        // Every 16-bit code except surrogates is tried. At most 200 mismatches are collected,
        // which keeps the failure message short.
        for (int u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(char32_t(u)))
                continue;
            const QString ch{QChar(char16_t(u))};
            if (PolyphoneCodes::initials(ch) != THzSpell::GetPyHeadOf(ch) && mismatches.size() < 200)
                mismatches += ch;
        }
        QCOMPARE(mismatches, QString());
        const QString mixed = QStringLiteral("晨光 A4 复印纸（70g）ⅫαΩ");
        // Mixed text with Latin, digits, full-width brackets, a Roman numeral and Greek must also
        // give the quick code's initials.
        QCOMPARE(PolyphoneCodes::initials(mixed), THzSpell::GetPyHeadOf(mixed));
    }

    void utf8AndUtf16Agree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("A4 paper");
        QTest::newRow("no polyphone") << QStringLiteral("圆珠笔");
        QTest::newRow("polyphones") << QStringLiteral("长尾夹 32mm");
        QTest::newRow("after an emoji") << QStringLiteral("😀长调");
        QTest::newRow("Latin-1 and Greek") << QStringLiteral("é会α重");
        QTest::newRow("many") << QStringLiteral("长调重会行还传单给参乐厦");
    }
    void utf8AndUtf16Agree()
    {
        QFETCH(QString, text);
        QByteArray joined;
        // appendOtherCodes reads UTF-8, returns how many codes it wrote and ends each code with
        // the separator, hence the trailing '|' expected below.
        const int n = PolyphoneCodes::appendOtherCodes(text.toUtf8(), joined, '|');
        const QStringList codes = PolyphoneCodes::otherCodes(text);
        QCOMPARE(n, int(codes.size()));
        QCOMPARE(QString::fromLatin1(joined), codes.isEmpty() ? QString() : codes.join(QLatin1Char('|')) + "|");
        QCOMPARE(PolyphoneCodes::hasPolyphone(text), !codes.isEmpty());
        // Malformed UTF-8 never reads past the end.
        QByteArray cut = text.toUtf8();
        // Chopping a byte can leave a multi-byte sequence unfinished. The output is not checked;
        // the call only has to stay within the array.
        cut.chop(1);
        QByteArray ignored;
        PolyphoneCodes::appendOtherCodes(cut, ignored, '|');
    }

    void matchesOtherCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Typed text matches any prefix of an other code, ignoring case. The quick code and an
        // empty keyword never match.
        QTest::newRow("whole code") << QStringLiteral("长尾夹") << "cwj" << true;
        QTest::newRow("part, upper case") << QStringLiteral("长尾夹") << "CW" << true;
        QTest::newRow("quick code is not an other code") << QStringLiteral("长尾夹") << "zwj" << false;
        QTest::newRow("no such reading") << QStringLiteral("长尾夹") << "cwx" << false;
        QTest::newRow("no polyphone") << QStringLiteral("圆珠笔") << "yzb" << false;
        QTest::newRow("empty keyword") << QStringLiteral("长尾夹") << "" << false;
    }
    void matchesOtherCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(PolyphoneCodes::matchesOtherCode(name, typed), matches);
    }
};

QTEST_GUILESS_MAIN(tst_PolyphoneCodes)
#include "tst_polyphonecodes.moc"
