/*
 * Drives AmountEdit through typed keys and clipboard pastes, with one data function per mode
 * feeding its table-driven test. Each row names a rule by a short string, which ruleNamed turns
 * into a Money::TypedRule, and gives the starting text, the input and the text expected
 * afterwards. The typing rows check that keys are dropped one at a time. The pasting rows replace
 * a full selection and also require the result to count as acceptable input.
 */
#include "widgets/AmountEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

class TestAmountEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
};

namespace {

// Any name other than "price" or "signed whole", such as the rows' "whole", falls through to
// quantity(0). The true argument is what lets the signed rows keep a leading sign.
Money::TypedRule ruleNamed(const QString &name)
{
    if (name == "price")
        return Money::TypedRule::amount();
    if (name == "signed whole")
        return Money::TypedRule::quantity(0, true);
    return Money::TypedRule::quantity(0);
}

// Both data functions share these four string columns, so typing rows and pasting rows read alike:
// rule name, text before, input, expected text after.
void addRuleColumns()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
}

}

// Keys that cannot belong to the number do nothing.
void TestAmountEdit::typing_data()
{
    addRuleColumns();
    QTest::newRow("digits and a point") << "price"
                                        << ""
                                        << "12.5"
                                        << "12.5";
    // A price takes four decimals, so only the fifth digit key is dropped: 1.23456 ends as 1.2345.
    QTest::newRow("fifth decimal") << "price"
                                   << ""
                                   << "1.23456"
                                   << "1.2345";
    // Only the second point is dropped; the digit after it still lands, so 1.2.3 gives 1.23.
    QTest::newRow("second point") << "price"
                                  << ""
                                  << "1.2.3"
                                  << "1.23";
    // While typing, a comma is never taken as a separator, unlike in the grouped paste rows below.
    QTest::newRow("letters and a comma") << "price"
                                         << ""
                                         << "1a,2"
                                         << "12";
    QTest::newRow("sign on a price") << "price"
                                     << ""
                                     << "-5"
                                     << "5";
    // The point key is dropped but both digits stay, so 2.5 becomes 25.
    QTest::newRow("point in a whole number") << "whole"
                                             << ""
                                             << "2.5"
                                             << "25";
    QTest::newRow("sign where allowed") << "signed whole"
                                        << ""
                                        << "-5"
                                        << "-5";
    // A sign key after a digit is dropped, so 5- leaves 5.
    QTest::newRow("sign only in front") << "signed whole"
                                        << ""
                                        << "5-"
                                        << "5";
    // A lone sign is kept as an unfinished value, so a digit can still follow it.
    QTest::newRow("sign alone stays for the next digit") << "signed whole"
                                                         << ""
                                                         << "+"
                                                         << "+";
}

void TestAmountEdit::typing()
{
    QFETCH(QString, rule);
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(QString, after);
    AmountEdit edit(ruleNamed(rule));
    edit.setText(before);
    // keyClicks sends every character as a separate key event, so each one is checked against the
    // text typed so far.
    QTest::keyClicks(&edit, input);
    QCOMPARE(edit.text(), after);
}

// A paste is cleaned of blanks, currency signs and well placed thousands
// separators; one that would change into another number is refused whole.
void TestAmountEdit::pasting_data()
{
    addRuleColumns();
    // The grouping comma sits before exactly three digits, so it is stripped and the digits stay
    // as pasted.
    QTest::newRow("grouped amount") << "price"
                                    << ""
                                    << "1,234.50"
                                    << "1234.50";
    // The blanks on both ends and the currency sign are removed, leaving the number with its two
    // decimals.
    QTest::newRow("currency and blanks") << "price"
                                         << ""
                                         << " ￥ 12.80 "
                                         << "12.80";
    // Full-width digits and the full-width point are turned into their ASCII forms.
    QTest::newRow("full-width digits") << "price"
                                       << ""
                                       << "１２．５"
                                       << "12.5";
    // With 7 in the edit beforehand, a refused paste leaves 7. A comma with one digit after it is
    // not a thousands grouping, so the paste is refused rather than cleaned to 15.
    QTest::newRow("decimal comma refused") << "price"
                                           << "7"
                                           << "1,5"
                                           << "7";
    QTest::newRow("too many decimals refused") << "price"
                                               << "7"
                                               << "12.34567"
                                               << "7";
    QTest::newRow("exponent refused") << "price"
                                      << "7"
                                      << "1e3"
                                      << "7";
    QTest::newRow("negative into a price refused") << "price"
                                                   << "7"
                                                   << "-5"
                                                   << "7";
    QTest::newRow("fraction into a whole number refused") << "whole"
                                                          << "7"
                                                          << "12.5"
                                                          << "7";
    // Grouping is stripped here too, and the sign survives because this rule allows one.
    QTest::newRow("grouped whole number") << "signed whole"
                                          << ""
                                          << "-1,000"
                                          << "-1000";
}

void TestAmountEdit::pasting()
{
    QFETCH(QString, rule);
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(QString, after);
    AmountEdit edit(ruleNamed(rule));
    edit.setText(before);
    // Selecting all makes the paste replace the old text, so a taken paste leaves only the cleaned
    // input and a refused one leaves the old text whole.
    edit.selectAll();
    QApplication::clipboard()->setText(input);
    edit.paste();
    QCOMPARE(edit.text(), after);
    // The refused rows must pass this check too, which they can only because 7 is valid under
    // every rule used.
    QVERIFY(edit.hasAcceptableInput());
}

QTEST_MAIN(TestAmountEdit)
#include "tst_amountedit.moc"
