/*
 * Checks Money, a fixed-point amount held as whole units of Money::Scale per currency unit; the
 * rows show 12 read as 120000 units, so four decimals. Each data function feeds QtTest rows to the
 * slot of the same name: free parsing, display rounding and grouping, exact arithmetic, and
 * typed-field parsing with its statuses and refusal texts. Overflow is checked both through the
 * optional-returning checked calls and through the throwing operators. The last two slots pin the
 * bounds for typed amounts and quantities, and the behaviour at the ends of qint64.
 */
#include "util/Money.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

class tst_Money : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void display_data();
    void display();
    void arithmeticIsExact();
    void parseTyped_data();
    void parseTyped();
    void refusalTexts();
    void overflowIsReportedNotWrapped_data();
    void overflowIsReportedNotWrapped();
    void boundedLinesCannotOverflow();
    void extremesReadAndShowWithoutWrapping();
};

void tst_Money::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("integer") << "12" << true << 120000LL;
    QTest::newRow("decimals") << "12.5" << true << 125000LL;
    QTest::newRow("negative") << "-0.25" << true << -2500LL;
    // Grouping commas and surrounding blanks are accepted here, but parseTyped below treats commas
    // as Malformed.
    QTest::newRow("separators and blanks") << " 1,234.50 " << true << 12345000LL;
    QTest::newRow("leading dot") << ".5" << true << 5000LL;
    // 0.00005 is exactly half a unit and rounds up to 1.
    QTest::newRow("fifth decimal rounds") << "0.00005" << true << 1LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("dot only") << "." << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
    QTest::newRow("two dots") << "1.2.3" << false << 0LL;
    QTest::newRow("full-width digits") << "１２" << false << 0LL;
    // Fourteen integer digits plus four decimals give 18 digits of units, 999999999999999999. That
    // is still below qint64's 9223372036854775807.
    QTest::newRow("fourteen digits") << "99999999999999.9999" << true << 999999999999999999LL;
    // Found by the amount fuzzer: read, but its own text was refused.
    QTest::newRow("rounding into a fifteenth digit") << "99999999999999.99995" << false << 0LL;
}

void tst_Money::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, units);
    Money m;
    QCOMPARE(Money::parse(text, &m), ok);
    // units is only compared on success. Rows for refused texts carry 0, which is never checked.
    if (ok)
        QCOMPARE(m.units(), units);
}

void tst_Money::display_data()
{
    // plain is toString(2) and grouped is toDisplay(). As the rows show, both round halves away
    // from zero: 2.345 gives 2.35 and -0.005 gives -0.01.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("zero") << 0.0 << "0.00"
                          << "0.00";
    QTest::newRow("half cent up") << 2.345 << "2.35"
                                  << "2.35";
    QTest::newRow("thousands") << 1234567.891 << "1234567.89"
                               << "1,234,567.89";
    QTest::newRow("negative") << -1234.5 << "-1234.50"
                              << "-1,234.50";
    QTest::newRow("negative half") << -0.005 << "-0.01"
                                   << "-0.01";
}

void tst_Money::display()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    const Money m = Money::fromDouble(value);
    QCOMPARE(m.toString(2), plain);
    QCOMPARE(m.toDisplay(), grouped);
    // With the currency sign, a minus goes before ￥. For example, -1,234.50 becomes -￥1,234.50,
    // built by dropping the first character of grouped.
    QCOMPARE(m.toDisplay(true), (value < 0 ? "-￥" + grouped.mid(1) : "￥" + grouped));
}

void tst_Money::arithmeticIsExact()
{
    Money total;
    // Ten 0.1s summed as doubles fall short of 1.0. As units they are ten 1000s and add to exactly
    // 10000.
    for (int i = 0; i < 10; ++i)
        total += Money::fromDouble(0.1);
    QCOMPARE(total, Money::fromDouble(1.0));
    QVERIFY((total - Money::fromDouble(1.0)).isZero());
    QCOMPARE(Money::fromDouble(2.5) * 3.0, Money::fromDouble(7.5));
    // 1.99 × 0.5 is 0.995, which needs only three decimals, so the product is exact in units.
    QCOMPARE(Money::fromDouble(1.99) * 0.5, Money::fromDouble(0.995));
    QCOMPARE(Money::fromDouble(-3).abs(), Money::fromDouble(3));
}

void tst_Money::parseTyped_data()
{
    QTest::addColumn<QString>("text");
    // amount(sign) decides whether a leading + or - is allowed. A field that allows no sign
    // refuses even -0 and +5.
    QTest::addColumn<bool>("sign");
    QTest::addColumn<int>("status");
    QTest::addColumn<qlonglong>("units");
    using S = Money::TypedStatus;
    // parseTyped accepts no grouping commas, so "1,5" is never read as 15 or as 1.5.
    QTest::newRow("comma is not a point") << "1,5" << false << int(S::Malformed) << 0LL;
    QTest::newRow("thousands separator") << "1,234" << false << int(S::Malformed) << 0LL;
    QTest::newRow("full-width digits") << "１２" << false << int(S::Malformed) << 0LL;
    QTest::newRow("blanks around") << " 3 " << false << int(S::Ok) << 30000LL;
    QTest::newRow("exponent") << "1e3" << false << int(S::Malformed) << 0LL;
    QTest::newRow("minus zero, signed field") << "-0" << true << int(S::Ok) << 0LL;
    QTest::newRow("minus zero, unsigned field") << "-0" << false << int(S::Malformed) << 0LL;
    // Typed amounts stop at 99999999.9999. Fourteen nines, which parse() accepts, are TooLarge
    // here.
    QTest::newRow("fourteen nines") << "99999999999999" << false << int(S::TooLarge) << 0LL;
    QTest::newRow("point alone") << "." << false << int(S::Malformed) << 0LL;
    QTest::newRow("empty") << "" << false << int(S::Empty) << 0LL;
    QTest::newRow("blanks only") << "   " << false << int(S::Empty) << 0LL;
    // A fifth decimal is refused here, whereas parse() rounds it.
    QTest::newRow("five decimals") << "12.34567" << false << int(S::TooManyDecimals) << 0LL;
    QTest::newRow("plus, signed field") << "+5" << true << int(S::Ok) << 50000LL;
    QTest::newRow("plus, unsigned field") << "+5" << false << int(S::Malformed) << 0LL;
    QTest::newRow("minus, signed field") << "-5" << true << int(S::Ok) << -50000LL;
    QTest::newRow("minus, unsigned field") << "-5" << false << int(S::Malformed) << 0LL;
    QTest::newRow("sign alone") << "-" << true << int(S::Malformed) << 0LL;
    QTest::newRow("sign and point") << "+." << true << int(S::Malformed) << 0LL;
    QTest::newRow("leading point") << ".5" << false << int(S::Ok) << 5000LL;
    QTest::newRow("trailing point") << "5." << false << int(S::Ok) << 50000LL;
    QTest::newRow("four decimals") << "12.3456" << false << int(S::Ok) << 123456LL;
    QTest::newRow("two points") << "1.2.3" << false << int(S::Malformed) << 0LL;
    QTest::newRow("inner blank") << "1 2" << false << int(S::Malformed) << 0LL;
    QTest::newRow("letter O for zero") << "1O" << false << int(S::Malformed) << 0LL;
    QTest::newRow("largest amount") << "99999999.9999" << false << int(S::Ok) << 999999999999LL;
    QTest::newRow("just above it") << "100000000" << false << int(S::TooLarge) << 0LL;
    QTest::newRow("largest negative") << "-99999999.9999" << true << int(S::Ok) << -999999999999LL;
    // Leading zeros do not count toward the size bound: 22 characters still read as 12.
    QTest::newRow("leading zeros") << "0000000000000000000012" << false << int(S::Ok) << 120000LL;
    // Forty-one zeros are TooLarge although their value is zero, so length alone can exceed the
    // bound.
    QTest::newRow("longer than any field") << QString(41, QLatin1Char('0')) << false << int(S::TooLarge) << 0LL;
    QTest::newRow("twenty digits") << "12345678901234567890" << false << int(S::TooLarge) << 0LL;
}

void tst_Money::parseTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, sign);
    QFETCH(int, status);
    QFETCH(qlonglong, units);
    const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::amount(sign));
    QCOMPARE(int(typed.status), status);
    // ok() must agree with status, so no status other than Ok counts as success.
    QCOMPARE(typed.ok(), status == int(Money::TypedStatus::Ok));
    if (typed.ok())
        QCOMPARE(typed.value.units(), units);
}

void tst_Money::refusalTexts()
{
    const QString field = QStringLiteral("进价必须是数字，请重新输入。");
    // Malformed and Empty both give back the field's own text unchanged. TooLarge and
    // TooManyDecimals give their own texts, which name the bound.
    QCOMPARE(Money::parseTyped("1,5").refusal(field), field);
    QCOMPARE(Money::parseTyped("").refusal(field), field);
    QCOMPARE(Money::parseTyped("123456789").refusal(field), QStringLiteral("数值太大，不能超过 99,999,999.9999。"));
    QCOMPARE(Money::parseTyped("1.23456").refusal(field), QStringLiteral("小数不能超过 4 位。"));
    // Whole-number quantities: a point is not a number there at all.
    const Money::TypedRule whole = Money::TypedRule::quantity(0, true);
    QCOMPARE(int(Money::parseTyped("2.5", whole).status), int(Money::TypedStatus::Malformed));
    // 1,000,000 itself is accepted, and its units are checked directly against the scale.
    QCOMPARE(Money::parseTyped("1000000", whole).value.units(), 1000000 * Money::Scale);
    QCOMPARE(Money::parseTyped("1000001", whole).refusal(field), QStringLiteral("数值太大，不能超过 1,000,000。"));
    // -1000001 is reported as too large rather than malformed, so this rule accepts a sign and
    // bounds the magnitude.
    QCOMPARE(Money::parseTyped("-1000001", whole).refusal(field), QStringLiteral("数值太大，不能超过 1,000,000。"));
    // With four decimals allowed, the bound applies to the value: 1000000.5 is above 1,000,000 and
    // refused as too large.
    QCOMPARE(Money::parseTyped("1000000.5", Money::TypedRule::quantity(4)).refusal(field),
             QStringLiteral("数值太大，不能超过 1,000,000。"));
}

void tst_Money::overflowIsReportedNotWrapped_data()
{
    QTest::addColumn<qlonglong>("a");
    QTest::addColumn<qlonglong>("b");
    QTest::addColumn<QString>("op");
    // Each row pairs two unit counts with an operation. Every row must overflow qint64 both in the
    // checked call and in the operator.
    const qlonglong max = std::numeric_limits<qint64>::max();
    const qlonglong min = std::numeric_limits<qint64>::min();
    QTest::newRow("add past the top") << max << 1LL << "+";
    QTest::newRow("add past the bottom") << min << -1LL << "+";
    QTest::newRow("subtract past the bottom") << min << 1LL << "-";
    QTest::newRow("subtract a negative past the top") << max << -1LL << "-";
    QTest::newRow("negate the bottom") << min << 0LL << "neg";
    // A twelve-digit price times a nine-digit quantity, as typed before the bounds.
    QTest::newRow("price times quantity") << 999999999999LL * Money::Scale << 999999999LL << "*";
    // 922337203685477 × 10001 is 9224294374058455477, so the product lies just below qint64's
    // minimum of -9223372036854775808.
    QTest::newRow("negative product") << -922337203685477LL << 10001LL << "*";
    // max/2 × 4.5 is about 2.25 × max, reached through a factor that is not a whole number.
    QTest::newRow("fractional factor") << max / 2 << 3LL << "*1.5";
}

void tst_Money::overflowIsReportedNotWrapped()
{
    QFETCH(qlonglong, a);
    QFETCH(qlonglong, b);
    QFETCH(QString, op);
    const Money x = Money::fromUnits(a);
    const Money y = Money::fromUnits(b);
    std::optional<Money> checked;
    std::function<Money()> thrown;
    if (op == "+") {
        checked = Money::checkedAdd(x, y);
        thrown = [=] { return x + y; };
    } else if (op == "-") {
        checked = Money::checkedSubtract(x, y);
        thrown = [=] { return x - y; };
    } else if (op == "neg") {
        // 0 - min is the checked form of negation, since -min does not fit in qint64.
        checked = Money::checkedSubtract(Money(), x);
        thrown = [=] { return -x; };
    } else if (op == "*") {
        // b is used as a double factor, not as units; in the price row it is the quantity
        // 999999999.
        checked = Money::checkedMultiply(x, double(b));
        thrown = [=] { return x * double(b); };
    } else {
        checked = Money::checkedMultiply(x, 1.5 * double(b));
        thrown = [=] { return x * (1.5 * double(b)); };
    }
    // The checked call must return no value, and the operator must throw MoneyOverflow instead of
    // wrapping.
    QVERIFY(!checked);
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, thrown());
    Money sum = x;
    if (op == "+")
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, sum += y);
}

void tst_Money::boundedLinesCannotOverflow()
{
    // The largest price times the largest quantity, exact, and nine of them.
    const Money price = Money::fromUnits(Money::MaxAmountUnits);
    // The largest price times the largest quantity must be computed exactly; nine such lines must
    // fit in a total and a tenth must not.
    const std::optional<Money> line = Money::checkedMultiply(price, double(Money::MaxQuantity));
    QVERIFY(line);
    QCOMPARE(line->units(), Money::MaxAmountUnits * Money::MaxQuantity);
    Money total;
    for (int i = 0; i < 9; ++i)
        total += *line;
    QCOMPARE(total.units(), 9 * Money::MaxAmountUnits * Money::MaxQuantity);
    QVERIFY(!Money::checkedAdd(total, *line));
    // Whole quantities multiply exactly where a double would lose the last units.
    QCOMPARE((Money::fromUnits(999999999999LL) * 999999.0).units(), 999999999999LL * 999999LL);
    // A negative price times a whole factor stays exact: -1.99 × 3 is -5.97.
    QCOMPARE(Money::fromDouble(-1.99) * 3.0, Money::fromDouble(-5.97));
}

void tst_Money::extremesReadAndShowWithoutWrapping()
{
    // Doubles beyond qint64 saturate at its ends rather than wrapping, and NaN reads as zero.
    const Money top = Money::fromDouble(1e300);
    const Money bottom = Money::fromDouble(-1e300);
    QCOMPARE(top.units(), std::numeric_limits<qint64>::max());
    QCOMPARE(bottom.units(), std::numeric_limits<qint64>::min());
    QCOMPARE(Money::fromDouble(std::nan("")), Money());
    // A QVariant holding the double 1e19 saturates to the top in the same way.
    QCOMPARE(Money::fromVariant(QVariant(1e19)).units(), std::numeric_limits<qint64>::max());
    // toString(4) shows every unit: 9223372036854775807 units split as 922337203685477.5807.
    QCOMPARE(top.toString(4), QStringLiteral("922337203685477.5807"));
    QCOMPARE(bottom.toString(4), QStringLiteral("-922337203685477.5808"));
    // toDisplay rounds to two decimals and groups digits, and the sign survives at the bottom.
    QCOMPARE(bottom.toDisplay(), QStringLiteral("-922,337,203,685,477.58"));
    // At the top, rounding .5807 to .58 must not wrap into a negative amount.
    QVERIFY(!top.toDisplay().startsWith(QLatin1Char('-')));
}

QTEST_GUILESS_MAIN(tst_Money)
#include "tst_money.moc"
