/*
 * Tests THzSpell, which turns text into a spaced pinyin spelling and a string of initials. It
 * works on a QString through a GBK encoding, and directly on GBK bytes or single two-byte units.
 * The rows cover mixed text, the chosen reading of polyphones, malformed byte sequences, which
 * ASCII and symbol-row codes are kept, every common ideograph and the compatibility ideographs.
 * Further slots check that the object form caches its two results until its text is written, and
 * that the data module gives the same initials.
 */
#include "support/TestShop.h"
#include "util/THzSpell.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>

class tst_THzSpell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void chosenReadings_data();
    void chosenReadings();
    void bytes_data();
    void bytes();
    void charUnits_data();
    void charUnits();
    void noReadPastTheEnd();
    void asciiKeptOrDropped();
    void symbolRowsAndUserAreasYieldNothing();
    void everyCommonIdeographHasAReading();
    void compatibilityIdeographsReadAsCanonical();
    void propertiesCacheUntilTextIsWritten();
    void emptyResultIsNotCached();
    void dataModuleOffersInitials();
};

void tst_THzSpell::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("initials");

    // The spelling joins syllables and kept symbols with single spaces. The initials take the
    // first character of each item with no spaces, so ⑩, spelt 10, gives 1.
    QTest::newRow("walk-in customer") << QStringLiteral("普通客户") << "pu tong ke hu"
                                      << "ptkh";
    QTest::newRow("Chinese and Latin") << QStringLiteral("中文AB") << "zhong wen A B"
                                       << "zwAB";
    QTest::newRow("circled ten") << QStringLiteral("⑩号") << "10 hao"
                                 << "1h";
    // Full-width letters, digits and brackets turn into their ASCII forms.
    QTest::newRow("full-width brackets, letter, digit") << QStringLiteral("（Ａ４）纸") << "( A 4 ) zhi"
                                                        << "(A4)z";
    QTest::newRow("ASCII space") << QStringLiteral("A4 纸") << "A 4 zhi"
                                 << "A4z";
    // Greek letters are spelt the same in either case; theta spells th, but its initial is just t.
    QTest::newRow("small theta") << QStringLiteral("θ") << "th"
                                 << "t";
    QTest::newRow("capital theta") << QStringLiteral("Θ") << "th"
                                   << "t";
    QTest::newRow("ohm resistor keeps its o") << QStringLiteral("100Ω电阻") << "1 0 0 o dian zu"
                                              << "100odz";
    QTest::newRow("psi both cases") << QStringLiteral("Ψψ") << "ps ps"
                                    << "pp";
    QTest::newRow("number twenty with full stop") << QStringLiteral("⒛") << "20"
                                                  << "2";
    QTest::newRow("roman twelve") << QStringLiteral("Ⅻ") << "12"
                                  << "1";
    QTest::newRow("bracketed Chinese seven") << QStringLiteral("㈦") << "7"
                                             << "7";
    QTest::newRow("empty") << QString() << ""
                           << "";
    // Blanks and these ASCII punctuation marks are all dropped, so nothing remains.
    QTest::newRow("spaces and dropped punctuation") << QStringLiteral("  ,'/;=\\_`{|}~ ") << ""
                                                    << "";
    QTest::newRow("Chinese punctuation row") << QStringLiteral("，。、《》") << ""
                                             << "";
    // A dropped leading symbol adds no space before the first kept item.
    QTest::newRow("leading symbol adds no space") << QStringLiteral("，笔") << "bi"
                                                  << "b";
    // Letter case is kept as typed, and some ASCII punctuation is kept as well.
    QTest::newRow("case kept, punctuation kept") << QStringLiteral("Ab-1.5#") << "A b - 1 . 5 #"
                                                 << "Ab-1.5#";
    QTest::newRow("full-width punctuation dropped") << QStringLiteral("Ｃ：＼") << "C"
                                                    << "C";
    QTest::newRow("ideographic zero in a symbol row") << QStringLiteral("〇") << ""
                                                      << "";
    // Characters GBK cannot encode are dropped, so only 笔 remains.
    QTest::newRow("not in GBK") << QStringLiteral("笔😀€") << "bi"
                                << "b";
    QTest::newRow("stationery") << QStringLiteral("中性笔0.5mm黑色") << "zhong xing bi 0 . 5 m m hei se"
                                << "zxb0.5mmhs";
}

void tst_THzSpell::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, spelling);
    QFETCH(QString, initials);

    QCOMPARE(THzSpell::GetHzSpellOf(text), spelling);
    QCOMPARE(THzSpell::GetPyHeadOf(text), initials);

    THzSpell hz;
    // The object form must give the same results as the static calls for the same text.
    hz.SetHzText(text);
    QCOMPARE(hz.HzText(), text);
    QCOMPARE(hz.GetHzSpell(), spelling);
    QCOMPARE(hz.GetPyHead(), initials);
}

void tst_THzSpell::chosenReadings_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");

    // Each row is named by its character, and polyphones expect the one reading chosen for them. ü
    // is written v when it ends a syllable (nv, lv) but ue after l and n (lue, nue).
    const char *const fixed[][2] = {
        {"行", "hang"},
        {"长", "zhang"},
        {"重", "zhong"},
        {"乐", "le"},
        {"觉", "jiao"},
        {"似", "shi"},
        {"率", "lv"},
        {"厦", "sha"},
        {"给", "gei"},
        {"着", "zhe"},
        {"参", "can"},
        {"曾", "ceng"},
        {"调", "tiao"},
        {"传", "chuan"},
        {"单", "dan"},
        {"都", "dou"},
        {"还", "hai"},
        {"会", "hui"},
        // units read with several syllables
        {"兙", "shike"},
        {"瓩", "qianwa"},
        {"兡", "baike"},
        // u-umlaut
        {"女", "nv"},
        {"绿", "lv"},
        {"略", "lue"},
        {"虐", "nue"},
        {"学", "xue"},
        {"月", "yue"},
        {"决", "jue"},
        {"缺", "que"},
        {"去", "qu"},
    };
    for (const auto &f : fixed)
        QTest::newRow(f[0]) << QString::fromUtf8(f[0]) << QString::fromLatin1(f[1]);
}

void tst_THzSpell::chosenReadings()
{
    QFETCH(QString, character);
    QFETCH(QString, reading);

    QCOMPARE(THzSpell::GetHzSpellOf(character), reading);
    QCOMPARE(THzSpell::GetPyHeadOf(character), reading.left(1));
    // The character must encode to exactly one two-byte unit, and the unit calls must agree with
    // the text calls.
    const QByteArray unit = THzSpell::toGbk(character);
    QCOMPARE(unit.size(), 2);
    QCOMPARE(THzSpell::GetCharSpell(unit), reading);
    QCOMPARE(THzSpell::GetCharPyHead(unit), reading.left(1));
}

void tst_THzSpell::bytes_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("initials");

    // A lead byte at the end with no trail byte is dropped.
    QTest::newRow("lone final lead byte") << QByteArray("ab\xB0") << "a b"
                                          << "ab";
    QTest::newRow("only a lead byte") << QByteArray("\xFE") << ""
                                      << "";
    // A lead byte takes the next byte as its trail even when that byte is ASCII. The pair has no
    // reading, so the first digit is lost.
    QTest::newRow("lead byte eats a digit") << QByteArray("\xD6\x31"
                                                          "2")
                                            << "2"
                                            << "2";
    // The byte after the lead byte is consumed with it, and the following pair still reads.
    QTest::newRow("lead byte eats a letter before Chinese") << QByteArray("\xB0\x3F\xD6\xD0") << "zhong"
                                                            << "z";
    QTest::newRow("full-width backslash") << QByteArray("\xA3\xDC") << ""
                                          << "";
    // The full-width backslash is dropped, while full-width brackets keep their ASCII form.
    QTest::newRow("full-width brackets") << QByteArray("\xA3\xDB\xA3\xDC\xA3\xDD") << "[ ]"
                                         << "[]";
    QTest::newRow("full-width small letter") << QByteArray("\xA3\xE1\xA3\xFA") << "a z"
                                             << "az";
    QTest::newRow("twenty with full stop") << QByteArray("\xA2\xC4") << "20"
                                           << "2";
    // Codes in the number-forms row that hold no number give nothing.
    QTest::newRow("gap in number forms") << QByteArray("\xA2\xE3\xA2\xB0") << ""
                                         << "";
    QTest::newRow("number forms below their row") << QByteArray("\xA2\x50") << ""
                                                  << "";
    QTest::newRow("capital and small Greek") << QByteArray("\xA6\xB7\xA6\xD7") << "ps ps"
                                             << "pp";
    // The first and last letter of each case: an off-by-one at a range end loses them.
    QTest::newRow("Greek range ends") << QByteArray("\xA6\xA1\xA6\xB8\xA6\xC1\xA6\xD8") << "a o a o"
                                      << "aoao";
    // Codes just outside either Greek case range give nothing.
    QTest::newRow("Greek range neighbours") << QByteArray("\xA6\xA0\xA6\xC0\xA6\xD9") << ""
                                            << "";
    QTest::newRow("Greek row outside letters") << QByteArray("\xA6\xB9\xA6\xE0") << ""
                                               << "";
    // 0x7F and 0xFF are outside GBK's trail range, and 0xFF is outside its lead range, so each
    // pair gives nothing.
    QTest::newRow("trail byte 0x7F") << QByteArray("\x81\x7F") << ""
                                     << "";
    QTest::newRow("trail byte 0xFF") << QByteArray("\xB0\xFF") << ""
                                     << "";
    QTest::newRow("lead byte 0xFF") << QByteArray("\xFF\xA1") << ""
                                    << "";
    // A lone 0x80 is skipped, and the a after it is read normally.
    QTest::newRow("byte 0x80") << QByteArray("\x80"
                                             "a")
                               << "a"
                               << "a";
    QTest::newRow("DEL and control bytes") << QByteArray("\x7F\x01\x09") << ""
                                           << "";
    // Codes in the extension area below the GB2312 block have readings too.
    QTest::newRow("extension area") << QByteArray("\x81\x40") << "kao"
                                    << "k";
}

void tst_THzSpell::bytes()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QString, spelling);
    QFETCH(QString, initials);

    QCOMPARE(THzSpell::spellingOfGbk(gbk), spelling);
    QCOMPARE(THzSpell::initialsOfGbk(gbk), initials);
}

void tst_THzSpell::charUnits_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("initial");

    // Only the first character of a unit counts, whether one ASCII byte or one two-byte pair. A
    // lone lead byte gives nothing.
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("letter") << QByteArray("Q") << "Q"
                            << "Q";
    QTest::newRow("space") << QByteArray(" ") << ""
                           << "";
    QTest::newRow("Chinese") << QByteArray("\xD6\xD0") << "zhong"
                             << "z";
    QTest::newRow("lone lead byte") << QByteArray("\xD6") << ""
                                    << "";
    QTest::newRow("two ASCII bytes: only the first counts") << QByteArray("AB") << "A"
                                                            << "A";
    QTest::newRow("only two bytes count") << QByteArray("\xD6\xD0\xCE\xC4") << "zhong"
                                          << "z";
    QTest::newRow("circled one") << QByteArray("\xA2\xD9") << "1"
                                 << "1";
}

void tst_THzSpell::charUnits()
{
    QFETCH(QByteArray, unit);
    QFETCH(QString, spelling);
    QFETCH(QString, initial);

    QCOMPARE(THzSpell::GetCharSpell(unit), spelling);
    QCOMPARE(THzSpell::GetCharPyHead(unit), initial);
}

void tst_THzSpell::noReadPastTheEnd()
{
    // The byte after the view would complete 啊 (0xB0 0xA1).
    const QByteArray buffer("a\xB0\xA1");
    // The view covers only "a" and the lead byte, so the dangling lead byte must be dropped rather
    // than paired with the byte beyond the view.
    const QByteArrayView text(buffer.constData(), 2);
    QCOMPARE(THzSpell::initialsOfGbk(text), QStringLiteral("a"));
    QCOMPARE(THzSpell::spellingOfGbk(text), QStringLiteral("a"));
    // Over the full buffer the pair completes and adds its own initial.
    QCOMPARE(THzSpell::initialsOfGbk(buffer), QStringLiteral("aa"));
}

void tst_THzSpell::asciiKeptOrDropped()
{
    // These 82 ASCII bytes are kept as themselves. Every other byte below 0x81, including space,
    // DEL and control bytes, gives nothing.
    const QByteArray kept = "!\"#$%&()*+-.0123456789:<>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^abcdefghijklmnopqrstuvwxyz";
    QCOMPARE(kept.size(), 82);
    // 0x80 is tried as well and must give nothing, like the other unkept bytes.
    for (int c = 0; c < 0x81; ++c) {
        const QByteArray unit(1, char(c));
        const QString expected = kept.contains(char(c)) ? QString(QLatin1Char(char(c))) : QString();
        // arg(c, 2, 16) names the failing byte in hex.
        QVERIFY2(THzSpell::GetCharSpell(unit) == expected, qPrintable(QStringLiteral("byte 0x%1").arg(c, 2, 16)));
        QCOMPARE(THzSpell::initialsOfGbk(unit), expected);
    }
}

void tst_THzSpell::symbolRowsAndUserAreasYieldNothing()
{
    auto spell = [](int lead, int trail) {
        const char unit[2] = {char(lead), char(trail)};
        return THzSpell::GetCharSpell(QByteArrayView(unit, 2));
    };
    // Rows 0xA2, 0xA3 and 0xA6 hold the number forms, full-width ASCII and Greek, which bytes_data
    // checks. Every code in the other symbol rows must give nothing.
    for (int lead = 0xA1; lead <= 0xA9; ++lead) {
        if (lead == 0xA2 || lead == 0xA3 || lead == 0xA6)
            continue;
        for (int trail = 0x40; trail <= 0xFF; ++trail)
            QVERIFY2(spell(lead, trail).isEmpty(),
                     qPrintable(QStringLiteral("%1%2").arg(lead, 0, 16).arg(trail, 0, 16)));
    }
    // user areas and the last row
    for (int trail = 0x40; trail <= 0xFF; ++trail) {
        // Lead 0xFE gives nothing for any trail.
        QVERIFY(spell(0xFE, trail).isEmpty());
        // Below trail 0xA1, leads such as 0xFD still hold readable characters (0xFD9C to 0xFDA0
        // are read below), so only their upper halves must be empty. Leads 0xA1 and 0xA7 are
        // checked over the lower half too.
        if (trail >= 0xA1) {
            for (int lead : {0xAA, 0xAF, 0xF8, 0xFD})
                QVERIFY(spell(lead, trail).isEmpty());
        } else {
            for (int lead : {0xA1, 0xA7})
                QVERIFY(spell(lead, trail).isEmpty());
        }
    }
}

// The table is laid out by GBK code; the program encodes with Qt's GBK
// encoder. Every character of the main ideograph block must land on an entry
// that has a reading, except the few no source gives a reading for.
void tst_THzSpell::everyCommonIdeographHasAReading()
{
    // Without Qt's GBK encoder every conversion would fail, so its presence is checked first.
    QVERIFY(QStringEncoder("GBK").isValid());
    const QString withoutReading = QStringLiteral("嗧桛烪瓧瓰瓱瓼甅");
    // A reading is one to six lowercase letters, six being enough for zhuang.
    const QRegularExpression syllable(QStringLiteral("^[a-z]{1,6}$"));
    int read = 0;
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const QString ch(QChar{c});
        const QByteArray gbk = THzSpell::toGbk(ch);
        // Each ideograph must encode to a two-byte unit whose lead byte is 0x81 or above.
        QVERIFY2(gbk.size() == 2 && uchar(gbk[0]) >= 0x81, qPrintable(ch));
        const QString s = THzSpell::GetCharSpell(gbk);
        if (withoutReading.contains(ch)) {
            QVERIFY2(s.isEmpty(), qPrintable(ch));
            continue;
        }
        QVERIFY2(syllable.match(s).hasMatch(), qPrintable(ch + QLatin1Char(' ') + s));
        ++read;
    }
    // 0x9FA5 - 0x4E00 + 1 is 20902 characters; without the eight listed ones, 20894 must be read.
    QCOMPARE(read, 0x9FA5 - 0x4E00 + 1 - withoutReading.size());
}

void tst_THzSpell::compatibilityIdeographsReadAsCanonical()
{
    // GBK 0xFD9C..0xFDA0 decode to compatibility ideographs of 郎凉秊裏隣.
    QCOMPARE(THzSpell::spellingOfGbk(QByteArray("\xFD\x9C\xFD\x9D\xFD\x9E\xFD\x9F\xFD\xA0")),
             QStringLiteral("lang liang nian li lin"));
}

void tst_THzSpell::propertiesCacheUntilTextIsWritten()
{
    THzSpell hz;
    hz.SetHzText(QStringLiteral("笔记本"));
    const QString head = hz.GetPyHead();
    const QString spell = hz.GetHzSpell();
    QCOMPARE(head, QStringLiteral("bjb"));
    QCOMPARE(spell, QStringLiteral("bi ji ben"));
    // A cached result is handed out again, not computed anew.
    QCOMPARE(hz.GetPyHead().constData(), head.constData());
    QCOMPARE(hz.GetHzSpell().constData(), spell.constData());
    // The PyHead property reads through the same cache and hands out the same buffer.
    QCOMPARE(hz.property("PyHead").toString().constData(), head.constData());

    // Writing the text, even the same text, forgets both.
    hz.SetHzText(QStringLiteral("笔记本"));
    const QString head2 = hz.GetPyHead();
    const QString spell2 = hz.GetHzSpell();
    QCOMPARE(head2, head);
    QVERIFY(head2.constData() != head.constData());
    QVERIFY(spell2.constData() != spell.constData());

    // Setting HzText as a property behaves like SetHzText, so both results follow the new text.
    hz.setProperty("HzText", QStringLiteral("铅笔"));
    QCOMPARE(hz.GetPyHead(), QStringLiteral("qb"));
    QCOMPARE(hz.GetHzSpell(), QStringLiteral("qian bi"));
}

void tst_THzSpell::emptyResultIsNotCached()
{
    THzSpell hz;
    // Text made only of dropped punctuation gives empty results, and asking a second time still
    // gives empty.
    hz.SetHzText(QStringLiteral("，。"));
    QVERIFY(hz.GetPyHead().isEmpty());
    QVERIFY(hz.GetHzSpell().isEmpty());
    QVERIFY(hz.GetPyHead().isEmpty());
}

void tst_THzSpell::dataModuleOffersInitials()
{
    TestShop shop;
    QCOMPARE(shop.dm->PinyinInitials(QStringLiteral("普通客户")), QStringLiteral("ptkh"));
    // Blanks are dropped while Latin and digits are kept: 晨光 A4 复印纸 becomes cgA4fyz.
    QCOMPARE(shop.dm->PinyinInitials(QStringLiteral("晨光 A4 复印纸")), QStringLiteral("cgA4fyz"));
    QCOMPARE(shop.dm->PinyinInitials(QString()), QString());
}

QTEST_GUILESS_MAIN(tst_THzSpell)
#include "tst_thzspell.moc"
