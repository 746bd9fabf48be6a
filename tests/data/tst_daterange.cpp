/*
 * Checks DateRange in two ways: the caption it renders for a given locale, and the SQL condition
 * and bound parameters it adds to a query. Each data function builds rows under named QTest
 * columns, and its test function fetches them with QFETCH under the same names and types. The
 * condition test fills a throwaway table in a TestShop, runs the filtered and ordered query, and
 * compares the dates returned.
 */
#include "TestShop.h"
#include "data/DateRange.h"

#include <QtTest>

// Registers DateRange with the meta-type system so QTest::addColumn and QFETCH can carry it as a
// test value.
Q_DECLARE_METATYPE(DateRange)

class TestDateRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeText_data();
    void rangeText();
    void lastDayIsIncluded_data();
    void lastDayIsIncluded();
};

void TestDateRange::rangeText_data()
{
    QTest::addColumn<DateRange>("range");
    QTest::addColumn<QString>("text");
    // The date given to allData does not appear in the expected caption.
    QTest::newRow("all data") << DateRange::allData(QDate(2008, 3, 5)) << "(全部数据)";
    QTest::newRow("period") << DateRange::between(QDate(2008, 3, 1), QDate(2008, 3, 15)) << "(从2008/3/1到2008/3/15)";
    QTest::newRow("one day") << DateRange::between(QDate(2008, 12, 31), QDate(2008, 12, 31))
                             << "(从2008/12/31到2008/12/31)";
}

void TestDateRange::rangeText()
{
    QFETCH(DateRange, range);
    QFETCH(QString, text);
    // The system's short date format; a Chinese desktop writes 2008/3/5.
    QCOMPARE(range.rangeText(QLocale(QLocale::Chinese, QLocale::China)), text);
}

void TestDateRange::lastDayIsIncluded_data()
{
    QTest::addColumn<DateRange>("range");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("period") << DateRange::between(QDate(2008, 3, 1), QDate(2008, 3, 15))
                            << QStringList{"2008-03-01", "2008-03-14", "2008-03-15", "2008-03-15 18:30:00"};
    QTest::newRow("one day") << DateRange::between(QDate(2008, 3, 15), QDate(2008, 3, 15))
                             << QStringList{"2008-03-15", "2008-03-15 18:30:00"};
    // With all data selected, rows before and after the given date are all expected, including the
    // day after it.
    QTest::newRow("all data") << DateRange::allData(QDate(2008, 3, 15))
                              << QStringList{"2008-02-29 23:59:59", "2008-03-01",          "2008-03-14",
                                             "2008-03-15",          "2008-03-15 18:30:00", "2008-03-16"};
    // A start later than the end is expected to select no rows; the dates are not swapped.
    QTest::newRow("backwards") << DateRange::between(QDate(2008, 3, 15), QDate(2008, 3, 1)) << QStringList{};
}

void TestDateRange::lastDayIsIncluded()
{
    QFETCH(DateRange, range);
    QFETCH(QStringList, found);
    TestShop shop;
    // The column is TEXT, so the range condition compares strings in sort order.
    shop.exec("create table moves (riqi TEXT)");
    for (const QString d :
         {"2008-02-29 23:59:59", "2008-03-01", "2008-03-14", "2008-03-15", "2008-03-15 18:30:00", "2008-03-16"})
        shop.exec("insert into moves values (:d)", {{"d", d}});
    // The fixed "where 1 = 1" lets andCondition's text follow directly. For the SQL to parse, that
    // text must be empty or begin with a conjunction. params() supplies the values bound to its
    // placeholders.
    QSqlQuery q = shop.dm->OpenQuery(
        "select riqi from moves where 1 = 1" + range.andCondition("riqi") + " order by riqi", range.params());
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, found);
}

QTEST_GUILESS_MAIN(TestDateRange)
#include "tst_daterange.moc"
