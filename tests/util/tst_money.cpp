#include "util/Money.h"

#include <QtTest>

class tst_Money : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void display_data();
    void display();
    void arithmeticIsExact();
};

void tst_Money::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("units");
    QTest::newRow("integer") << "12" << true << 120000LL;
    QTest::newRow("decimals") << "12.5" << true << 125000LL;
    QTest::newRow("negative") << "-0.25" << true << -2500LL;
    QTest::newRow("separators and blanks") << " 1,234.50 " << true << 12345000LL;
    QTest::newRow("leading dot") << ".5" << true << 5000LL;
    QTest::newRow("fifth decimal rounds") << "0.00005" << true << 1LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("dot only") << "." << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
    QTest::newRow("two dots") << "1.2.3" << false << 0LL;
    QTest::newRow("full-width digits") << "１２" << false << 0LL;
}

void tst_Money::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, units);
    Money m;
    QCOMPARE(Money::parse(text, &m), ok);
    if (ok)
        QCOMPARE(m.units(), units);
}

void tst_Money::display_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("zero") << 0.0 << "0.00" << "0.00";
    QTest::newRow("half cent up") << 2.345 << "2.35" << "2.35";
    QTest::newRow("thousands") << 1234567.891 << "1234567.89" << "1,234,567.89";
    QTest::newRow("negative") << -1234.5 << "-1234.50" << "-1,234.50";
    QTest::newRow("negative half") << -0.005 << "-0.01" << "-0.01";
}

void tst_Money::display()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    const Money m = Money::fromDouble(value);
    QCOMPARE(m.toString(2), plain);
    QCOMPARE(m.toDisplay(), grouped);
    QCOMPARE(m.toDisplay(true), (value < 0 ? "-￥" + grouped.mid(1) : "￥" + grouped));
}

void tst_Money::arithmeticIsExact()
{
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromDouble(0.1);
    QCOMPARE(total, Money::fromDouble(1.0));
    QVERIFY((total - Money::fromDouble(1.0)).isZero());
    QCOMPARE(Money::fromDouble(2.5) * 3.0, Money::fromDouble(7.5));
    QCOMPARE(Money::fromDouble(1.99) * 0.5, Money::fromDouble(0.995));
    QCOMPARE(Money::fromDouble(-3).abs(), Money::fromDouble(3));
}

QTEST_GUILESS_MAIN(tst_Money)
#include "tst_money.moc"
