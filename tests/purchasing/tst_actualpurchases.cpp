/*
 * Checks ActualPurchases, which reports for each goods the purchased and returned quantities and
 * their difference, over a date range and optionally limited to categories. The shop holds three
 * goods in two categories: the pencil is bought 6 + 4 and returned 4, the eraser is only returned
 * (2), and the ruler is bought 9 in April. Figures, keyed by goods code, compares the three
 * columns of a row at once.
 */
#include "MovementFixture.h"
#include "purchasing/ActualPurchases.h"

#include <QtTest>

namespace {

const QString pencil = QStringLiteral("CP000001");
const QString eraser = QStringLiteral("CP000002");
const QString ruler = QStringLiteral("CP000003");

struct ActualShop : MovementShop
{
    ActualShop()
    {
        // The last argument is the category: the pencil alone is in T000001, and the eraser and
        // ruler are in T000002.
        addGoods(pencil, QStringLiteral("铅笔"), 0, 0, QString(), QStringLiteral("T000001"));
        addGoods(eraser, QStringLiteral("橡皮"), 0, 0, QString(), QStringLiteral("T000002"));
        addGoods(ruler, QStringLiteral("直尺"), 0, 0, QString(), QStringLiteral("T000002"));
        purchase(QStringLiteral("GSJH240301000001"), pencil, 6, 1, QStringLiteral("2024-03-01"));
        purchase(QStringLiteral("GSJH240310000001"), pencil, 4, 1, QStringLiteral("2024-03-10"));
        goodsReturn(QStringLiteral("GSTH240312000001"), pencil, 4, 1, QStringLiteral("2024-03-12"));
        goodsReturn(QStringLiteral("GSTH240313000001"), eraser, 2, 1, QStringLiteral("2024-03-13"));
        purchase(QStringLiteral("GSJH240401000001"), ruler, 9, 1, QStringLiteral("2024-04-01"));
    }
};

struct Figures
{
    double actual, in, out;
    // Exact double comparison is enough for the small whole quantities used here.
    bool operator==(const Figures &o) const { return actual == o.actual && in == o.in && out == o.out; }
};

QMap<QString, Figures> figures(QSqlQueryModel &rows)
{
    QMap<QString, Figures> m;
    const int n = rowsOf(rows);
    for (int r = 0; r < n; ++r)
        m.insert(cell(rows, r, QStringLiteral("编号")).toString(),
                 {cell(rows, r, QStringLiteral("实际进货数量")).toDouble(),
                  cell(rows, r, QStringLiteral("进货数量")).toDouble(),
                  cell(rows, r, QStringLiteral("退货数量")).toDouble()});
    return m;
}

}

namespace QTest {
// Lets QCOMPARE print all three figures on a mismatch. QTest frees the returned string with
// delete[], hence the qstrdup copy.
template<>
char *toString(const Figures &f)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(f.actual).arg(f.in).arg(f.out).toUtf8().constData());
}
}

class tst_ActualPurchases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void purchasesMinusReturns();
    void periodAndCategory();
    void workTableIsRebuiltEachTime();
};

void tst_ActualPurchases::purchasesMinusReturns()
{
    ActualShop shop;
    ActualPurchases actual(*shop.dm);
    const QMap<QString, Figures> all = figures(*actual.list(DateRange::allData(QDate(2024, 4, 30))));
    const QVariantMap footer = actual.footerValues();
    // 13 = pencil 6 - eraser 2 + ruler 9; 19 = 10 + 9 purchased; 6 = 4 + 2 returned.
    QCOMPARE(footer.value(QStringLiteral("实际进货数量")).toDouble(), 13.0);
    QCOMPARE(footer.value(QStringLiteral("进货数量")).toDouble(), 19.0);
    QCOMPARE(footer.value(QStringLiteral("退货数量")).toDouble(), 6.0);
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.value(pencil), (Figures{6, 10, 4}));
    // Only returned: a negative actual quantity.
    QCOMPARE(all.value(eraser), (Figures{-2, 0, 2}));
    QCOMPARE(all.value(ruler), (Figures{9, 9, 0}));
}

void tst_ActualPurchases::periodAndCategory()
{
    ActualShop shop;
    ActualPurchases actual(*shop.dm);
    // From March 10, the 6 bought on March 1 drop out, leaving the pencil 4 in and 4 out; the
    // ruler's April purchase is outside the range too.
    const DateRange march = DateRange::between(QDate(2024, 3, 10), QDate(2024, 3, 31));
    const QMap<QString, Figures> inMarch = figures(*actual.list(march));
    QCOMPARE(inMarch.keys(), (QList<QString>{pencil, eraser}));
    QCOMPARE(inMarch.value(pencil), (Figures{0, 4, 4}));
    // A range with no movement yields no rows at all.
    QCOMPARE(rowsOf(*actual.list(DateRange::between(QDate(2024, 5, 1), QDate(2024, 5, 31)))), 0);

    actual.setCategories(QSet<QString>{QStringLiteral("T000002")});
    QCOMPARE(figures(*actual.list(DateRange::allData(QDate(2024, 4, 30)))).keys(), (QList<QString>{eraser, ruler}));
    // Only the eraser and the ruler count: -2 + 9 = 7.
    QCOMPARE(actual.footerValues().value(QStringLiteral("实际进货数量")).toDouble(), 7.0);
    // top lists the ruler (actual 9) before the eraser (actual -2).
    QCOMPARE(columnOf(*actual.top(DateRange::allData(QDate(2024, 4, 30))), QStringLiteral("编号")),
             (QStringList{ruler, eraser}));
}

void tst_ActualPurchases::workTableIsRebuiltEachTime()
{
    ActualShop shop;
    ActualPurchases actual(*shop.dm);
    const DateRange all = DateRange::allData(QDate(2024, 4, 30));
    // list and top both fill temp_inout, so calling them one after another must not leave earlier
    // rows behind.
    actual.list(all);
    actual.top(all);
    // After three calls the pencil still shows 6, 10 and 4, and the work table holds four rows
    // (pencil purchase, pencil return, eraser return, ruler purchase), not three times that many.
    QCOMPARE(figures(*actual.list(all)).value(pencil), (Figures{6, 10, 4}));
    // One row per goods and kind that moved.
    QCOMPARE(shop.count(QStringLiteral("temp_inout")), 4);
}

QTEST_GUILESS_MAIN(tst_ActualPurchases)
#include "tst_actualpurchases.moc"
