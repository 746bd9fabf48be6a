/*
 * Checks DateRangeBar, built with a fixed "today" so results don't depend on the clock. The bar
 * starts on that day in all-data mode. Picked dates take effect only when the query button or
 * query() commits them, which emits queryRequested and rangeChanged. The all button or showAll
 * goes back to all-data mode, by default resetting both dates to today. params gives the committed
 * range as begindate and enddate strings, and is empty in all-data mode.
 */
#include "widgets/DateRangeBar.h"

#include <QDateEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Makes DateRange usable in a QVariant, which QSignalSpy needs in order to record a signal
// argument of that type.
Q_DECLARE_METATYPE(DateRange)

class tst_DateRangeBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTodayWithAllData();
    void queryAppliesThePickedDays();
    void allGoesBackToTodayAndAllData();
    void extraButtonsJoinTheBar();
};

static const QDate Today(2008, 3, 15);

void tst_DateRangeBar::opensOnTodayWithAllData()
{
    DateRangeBar bar(Today);
    QCOMPARE(bar.from(), Today);
    QCOMPARE(bar.to(), Today);
    QVERIFY(bar.range().all);
    QCOMPARE(bar.rangeText(), QString("(全部数据)"));
    QVERIFY(bar.params().isEmpty());
    QCOMPARE(bar.queryButton()->text(), QString("查询"));
    QCOMPARE(bar.allButton()->text(), QString("全部"));
}

void tst_DateRangeBar::queryAppliesThePickedDays()
{
    DateRangeBar bar(Today);
    QSignalSpy queried(&bar, &DateRangeBar::queryRequested);
    QSignalSpy changed(&bar, &DateRangeBar::rangeChanged);
    bar.fromEdit()->setDate(QDate(2008, 3, 1));
    // Picking alone changes nothing yet.
    QVERIFY(bar.range().all);
    QCOMPARE(changed.count(), 0);
    QTest::mouseClick(bar.queryButton(), Qt::LeftButton);
    QCOMPARE(queried.count(), 1);
    QCOMPARE(changed.count(), 1);
    const DateRange r = bar.range();
    QVERIFY(!r.all);
    QCOMPARE(r.from, QDate(2008, 3, 1));
    QCOMPARE(r.to, Today);
    QCOMPARE(bar.rangeText(QLocale(QLocale::Chinese, QLocale::China)), QString("(从2008/3/1到2008/3/15)"));
    // enddate carries 23:59:59 so the whole last day falls inside the range, while begindate is
    // the bare date.
    QCOMPARE(bar.params(), (QVariantMap{{"begindate", "2008-03-01"}, {"enddate", "2008-03-15 23:59:59"}}));
}

void tst_DateRangeBar::allGoesBackToTodayAndAllData()
{
    DateRangeBar bar(Today);
    bar.setDates(QDate(2008, 1, 1), QDate(2008, 2, 1));
    // query() commits the picked dates the same way the button does.
    bar.query();
    QSignalSpy all(&bar, &DateRangeBar::allRequested);
    QTest::mouseClick(bar.allButton(), Qt::LeftButton);
    QCOMPARE(all.count(), 1);
    QVERIFY(bar.range().all);
    QCOMPARE(bar.from(), Today);
    QCOMPARE(bar.to(), Today);
    QCOMPARE(bar.rangeText(), QString("(全部数据)"));

    // Screens that keep the picked days on "全部".
    bar.setResetDatesOnAll(false);
    bar.setDates(QDate(2008, 1, 1), QDate(2008, 2, 1));
    bar.showAll();
    QCOMPARE(bar.from(), QDate(2008, 1, 1));
    QVERIFY(bar.range().all);
}

void tst_DateRangeBar::extraButtonsJoinTheBar()
{
    DateRangeBar bar(Today);
    // addButton returns a new button owned by the bar.
    QPushButton *top = bar.addButton("前10名");
    QCOMPARE(top->parentWidget(), &bar);
    bar.setLabels("查找在", "和");
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // In the row after the two standard buttons.
    QVERIFY(top->geometry().left() > bar.allButton()->geometry().right());
}

QTEST_MAIN(tst_DateRangeBar)
#include "tst_daterangebar.moc"
