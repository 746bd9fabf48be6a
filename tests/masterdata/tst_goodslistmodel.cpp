/*
 * Tests for GoodsListModel and GoodsSearchIndex, each against a fresh TestShop database filled
 * through the insert and insertMany helpers. Unfiltered lists are expected to be paged from the
 * database in code order with a bounded page cache. The tests cover the barcode, category and
 * keyword filters: how they combine, replace or cancel each other, and how they survive refresh,
 * sorting and rows deleted after filtering. The search index is checked for building in slices
 * versus at once, and for case folding that agrees with Qt's.
 */
#include "data/Transaction.h"
#include "masterdata/GoodsListModel.h"
#include "masterdata/GoodsSearchIndex.h"
#include "support/TestShop.h"

#include <QtTest>

namespace {

// A goods row with every text column of the list query filled.
struct Goods
{
    QString code;
    QString name;
    QString pinyin = {};
    QString barcode = {};
    // Defaults let a test pass only a code and a name while still giving a valid category and
    // kind; keywordFindsEveryTextColumn relies on the default kind not containing 不计.
    QString category = QStringLiteral("T000001");
    QString model = {};
    QString spec = {};
    QString description = {};
    QString unit = {};
    QString remark = {};
    QString kind = QStringLiteral("计库存产品");
};

// Binds every Goods field by name, so a keyword test can place a word in exactly one column. The
// three trailing numeric columns always get the fixed values 1, 2 and 0.
void insert(const TestShop &shop, const Goods &g)
{
    shop.exec(
        QStringLiteral("insert into spinfo (bianhao,pbianhao,mingcheng,pinyin,tiaoxingma,xinghao,guige,miaoshu,"
                       "jiliangdanwei,beizhu,cptype,jinjia,cankaoshoujia,kucun) values (:b,:p,:m,:py,:t,:x,:g,:ms,"
                       ":u,:bz,:k,1,2,0)"),
        {{QStringLiteral("b"), g.code},
         {QStringLiteral("p"), g.category},
         {QStringLiteral("m"), g.name},
         {QStringLiteral("py"), g.pinyin},
         {QStringLiteral("t"), g.barcode},
         {QStringLiteral("x"), g.model},
         {QStringLiteral("g"), g.spec},
         {QStringLiteral("ms"), g.description},
         {QStringLiteral("u"), g.unit},
         {QStringLiteral("bz"), g.remark},
         {QStringLiteral("k"), g.kind}});
}

// Goods CP000001..CP<n> inserted in a shuffled order, so that code order and
// storage order differ.
void insertMany(const TestShop &shop, int n)
{
    // All n inserts share one transaction and are committed together after the loop.
    Transaction tx(*shop.dm);
    for (int k = 0; k < n; ++k) {
        // When n shares no factor with 37, k in 0..n-1 yields each i in 1..n exactly once. For n =
        // 5 the order is 1, 3, 5, 2, 4.
        const int i = (k * 37) % n + 1;
        // Odd i goes to category T000001 and even i to T000002. The barcode is 69 followed by i
        // padded to five digits, so i = 7 gives 6900007.
        shop.exec(QStringLiteral("insert into spinfo (bianhao, mingcheng, pinyin, tiaoxingma, pbianhao, cptype)"
                                 " values (:b, :m, :p, :t, :c, '计库存产品')"),
                  {{QStringLiteral("b"), QStringLiteral("CP%1").arg(i, 6, 10, QLatin1Char('0'))},
                   {QStringLiteral("m"), QStringLiteral("商品%1").arg(i)},
                   {QStringLiteral("p"), QStringLiteral("sp%1").arg(i)},
                   {QStringLiteral("t"), QStringLiteral("69%1").arg(i, 5, 10, QLatin1Char('0'))},
                   {QStringLiteral("c"), i % 2 ? QStringLiteral("T000001") : QStringLiteral("T000002")}});
    }
    tx.commit();
}

// Reads the code of each visible row in row order, so comparing lists checks both the filter
// result and the ordering.
QStringList codes(const GoodsListModel &list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.code(r);
    return out;
}

// Zero padding makes text order equal numeric order, e.g. code(42) is CP000042.
QString code(int i)
{
    return QStringLiteral("CP%1").arg(i, 6, 10, QLatin1Char('0'));
}

}

// Each test builds its own shop and model and calls refresh before querying, so no state carries
// over between tests.
class tst_GoodsListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeListInCodeOrder();
    void rowsReadInAnyOrder_data();
    void rowsReadInAnyOrder();
    void fewPagesStayInMemory();
    void barcodeSearch_data();
    void barcodeSearch();
    void categoryFilterCoversTheSubtreeKeys();
    void keywordFindsEveryTextColumn_data();
    void keywordFindsEveryTextColumn();
    void keywordIsLiteralAndIgnoresCase_data();
    void keywordIsLiteralAndIgnoresCase();
    void keywordNeverSpansTwoColumns();
    void keywordWithoutMatchKeepsAllRows();
    void emptyKeywordRemovesTheFilter();
    void filtersReplaceEachOther();
    void keywordKeepsTheBarcode();
    void keywordOnAnEmptyListDoesNothing();
    void refreshReadsChangesAgain();
    void sortingKeepsTheFilter();
    void rowOfCode_data();
    void rowOfCode();
    void goodsDeletedMeanwhileIsBlank();
    void indexBuiltInSlicesEqualsIndexBuiltAtOnce();
    void foldingMatchesUnicodeCaseFolding_data();
    void foldingMatchesUnicodeCaseFolding();
};

void tst_GoodsListModel::wholeListInCodeOrder()
{
    TestShop shop;
    insertMany(shop, 150);
    GoodsListModel list(*shop.dm);
    list.refresh();
    // With no filter and no sort, rows come straight from the database in pages.
    QVERIFY(list.isPagedFromDatabase());
    QCOMPARE(list.rowCount(), 150);
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected << code(i);
    QCOMPARE(codes(list), expected);
    // Row 41 holds the goods with the 42nd code, whose name is 商品42, despite the shuffled storage
    // order.
    QCOMPARE(list.value(41, GoodsListModel::Name).toString(), QStringLiteral("商品42"));
    QCOMPARE(list.headerData(GoodsListModel::Name, Qt::Horizontal).toString(), QStringLiteral("产品名称"));
}

// Pages are read by counting, or next to a page in memory going forwards or
// backwards; every way must give the same rows.
void tst_GoodsListModel::rowsReadInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("rows");
    // With 300 rows, every pattern ends up touching the first, last and middle pages.
    QTest::newRow("forwards") << QList<int>{0, 64, 128, 192, 256, 299};
    QTest::newRow("backwards") << QList<int>{299, 255, 191, 127, 63, 0};
    QTest::newRow("jumping") << QList<int>{200, 5, 130, 299, 70, 199, 64, 63};
}

void tst_GoodsListModel::rowsReadInAnyOrder()
{
    QFETCH(QList<int>, rows);
    TestShop shop;
    insertMany(shop, 300);
    GoodsListModel list(*shop.dm);
    list.refresh();
    for (int r : rows) {
        QCOMPARE(list.code(r), code(r + 1));
        // The rows of the page around it as well.
        const int first = r / GoodsListModel::PageSize * GoodsListModel::PageSize;
        for (int k = first; k < std::min(first + GoodsListModel::PageSize, 300); ++k)
            QCOMPARE(list.code(k), code(k + 1));
    }
}

void tst_GoodsListModel::fewPagesStayInMemory()
{
    TestShop shop;
    // 4000 rows is meant to be more than the cache holds, so the full pass forces pages to be
    // dropped.
    insertMany(shop, 4000);
    GoodsListModel list(*shop.dm);
    list.refresh();
    for (int r = 0; r < list.rowCount(); ++r)
        QCOMPARE(list.code(r), code(r + 1));
    // The cache stays within MaxPages pages however many rows were read.
    QVERIFY(list.cachedRows() <= GoodsListModel::PageSize * GoodsListModel::MaxPages);
    // Reading row 0 again after the full pass checks that a page dropped from the cache is read
    // back correctly.
    QCOMPARE(list.code(0), code(1));
}

void tst_GoodsListModel::barcodeSearch_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("found") << "6900007" << QStringList{code(7)};
    // Surrounding spaces are trimmed before matching.
    QTest::newRow("spaces around") << "  6900007 " << QStringList{code(7)};
    QTest::newRow("unknown") << "123" << QStringList{};
    // A prefix of a real barcode matches nothing, so the barcode search is an exact match.
    QTest::newRow("part of a barcode") << "69000" << QStringList{};
}

void tst_GoodsListModel::barcodeSearch()
{
    QFETCH(QString, barcode);
    QFETCH(QStringList, expected);
    TestShop shop;
    insertMany(shop, 20);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setBarcode(barcode);
    QCOMPARE(codes(list), expected);
    // An empty barcode restores the whole list.
    list.setBarcode(QStringLiteral("   "));
    QCOMPARE(list.rowCount(), 20);
}

void tst_GoodsListModel::categoryFilterCoversTheSubtreeKeys()
{
    TestShop shop;
    insertMany(shop, 10);
    // Adds goods 11 in T000003, which no insertMany row uses, to check that several keys are
    // combined.
    insert(shop, Goods{code(11), QStringLiteral("本子"), {}, {}, QStringLiteral("T000003")});
    GoodsListModel list(*shop.dm);
    list.refresh();
    // Keys compare as the code columns do, whatever their case.
    list.setCategoryFilter(QSet<QString>{QStringLiteral("t000002"), QStringLiteral("T000003")});
    QCOMPARE(list.filter(), GoodsListModel::Filter::Category);
    QCOMPARE(codes(list), (QStringList{code(2), code(4), code(6), code(8), code(10), code(11)}));
    // nullopt removes the category filter and brings back all 11 rows.
    list.setCategoryFilter(std::nullopt);
    QCOMPARE(list.rowCount(), 11);
}

void tst_GoodsListModel::keywordFindsEveryTextColumn_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("code") << "CP000002";
    // Each row's keyword occurs only in goods 2, in the column named by the row, so finding goods
    // 2 alone shows that this column is searched.
    QTest::newRow("category") << "T000009";
    QTest::newRow("name") << "钢笔";
    QTest::newRow("quick code") << "gbhs";
    // 6911 is inside goods 2's barcode 69112 but not in goods 1's 6900.
    QTest::newRow("barcode") << "6911";
    QTest::newRow("model") << "HX-9";
    QTest::newRow("specification") << "0.38";
    QTest::newRow("description") << "书写流畅";
    QTest::newRow("unit") << "打";
    QTest::newRow("remark") << "样品";
    // 不计 is in goods 2's kind but not in goods 1's default kind 计库存产品.
    QTest::newRow("kind") << "不计";
}

void tst_GoodsListModel::keywordFindsEveryTextColumn()
{
    QFETCH(QString, keyword);
    TestShop shop;
    insert(shop,
           Goods{code(1), QStringLiteral("铅笔"), QStringLiteral("qb"), QStringLiteral("6900"),
                 QStringLiteral("T000001"), QStringLiteral("A"), QStringLiteral("2B"), QStringLiteral("木杆"),
                 QStringLiteral("支"), QString()});
    insert(shop,
           Goods{code(2), QStringLiteral("钢笔红色"), QStringLiteral("gbhs"), QStringLiteral("69112"),
                 QStringLiteral("T000009"), QStringLiteral("HX-9"), QStringLiteral("0.38mm"),
                 QStringLiteral("书写流畅"), QStringLiteral("打"), QStringLiteral("样品"),
                 QStringLiteral("不计库存产品")});
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setKeywordFilter(keyword);
    QCOMPARE(list.filter(), GoodsListModel::Filter::Keyword);
    QCOMPARE(codes(list), QStringList{code(2)});
}

void tst_GoodsListModel::keywordIsLiteralAndIgnoresCase_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("other case") << "ABC" << QStringList{code(1)};
    // Full-width lowercase ｘｙｚ must find full-width capitals ＸＹＺ.
    QTest::newRow("full-width letters, other case") << "ｘｙｚ" << QStringList{code(2)};
    QTest::newRow("percent is a character") << "50%" << QStringList{code(3)};
    QTest::newRow("underscore is a character") << "a_b" << QStringList{code(4)};
    QTest::newRow("quote is a character") << "o'k" << QStringList{code(5)};
    QTest::newRow("spaces around") << "  abc  " << QStringList{code(1)};
}

void tst_GoodsListModel::keywordIsLiteralAndIgnoresCase()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    TestShop shop;
    insert(shop, Goods{code(1), QStringLiteral("abc笔")});
    insert(shop, Goods{code(2), QStringLiteral("ＸＹＺ本")});
    insert(shop, Goods{code(3), QStringLiteral("折扣50%")});
    insert(shop, Goods{code(4), QStringLiteral("a_b")});
    insert(shop, Goods{code(5), QStringLiteral("o'k")});
    // Decoy row: if _ were a wildcard, a_b would match a5b, and if % were a wildcard, 50% would
    // match 50x. Its absence from every expected list proves the match is literal.
    insert(shop, Goods{code(6), QStringLiteral("a5b 50x")});
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setKeywordFilter(keyword);
    QCOMPARE(codes(list), expected);
}

void tst_GoodsListModel::keywordNeverSpansTwoColumns()
{
    TestShop shop;
    insert(shop, Goods{code(1), QStringLiteral("铅笔"), QStringLiteral("qb")});
    insert(shop, Goods{code(2), QStringLiteral("笔qb")});
    GoodsListModel list(*shop.dm);
    list.refresh();
    // Goods 1 has 笔 at the end of its name and qb as its quick code, so only a match across joined
    // columns would find it there.
    list.setKeywordFilter(QStringLiteral("笔q"));
    QCOMPARE(codes(list), QStringList{code(2)});
}

void tst_GoodsListModel::keywordWithoutMatchKeepsAllRows()
{
    TestShop shop;
    insertMany(shop, 5);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setCategoryFilter(QSet<QString>{QStringLiteral("T000001")});
    // Of goods 1..5, the odd codes 1, 3 and 5 are in T000001.
    QCOMPARE(list.rowCount(), 3);
    list.setKeywordFilter(QStringLiteral("没有这个"));
    // A keyword that matches nothing drops every filter, including the earlier category, and
    // clears the keyword.
    QCOMPARE(list.filter(), GoodsListModel::Filter::None);
    QCOMPARE(list.keyword(), QString());
    QCOMPARE(list.rowCount(), 5);
}

void tst_GoodsListModel::emptyKeywordRemovesTheFilter()
{
    TestShop shop;
    insertMany(shop, 5);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setKeywordFilter(QStringLiteral("商品3"));
    // Among five goods only 商品3 contains 商品3.
    QCOMPARE(list.rowCount(), 1);
    list.setKeywordFilter(QStringLiteral("  "));
    QCOMPARE(list.filter(), GoodsListModel::Filter::None);
    QCOMPARE(list.rowCount(), 5);
}

void tst_GoodsListModel::filtersReplaceEachOther()
{
    TestShop shop;
    insertMany(shop, 6);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setCategoryFilter(QSet<QString>{QStringLiteral("T000002")});
    // The keyword looks at every goods, not only those of the category.
    list.setKeywordFilter(QStringLiteral("商品1"));
    QCOMPARE(codes(list), QStringList{code(1)});
    // Setting a category again clears the keyword.
    list.setCategoryFilter(QSet<QString>{QStringLiteral("T000002")});
    QCOMPARE(list.keyword(), QString());
    QCOMPARE(codes(list), (QStringList{code(2), code(4), code(6)}));
}

void tst_GoodsListModel::keywordKeepsTheBarcode()
{
    TestShop shop;
    insertMany(shop, 12);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setBarcode(QStringLiteral("6900011"));
    list.setKeywordFilter(QStringLiteral("商品1"));
    // 商品1 matches goods 1, 10, 11 and 12, and the barcode narrows these to goods 11.
    QCOMPARE(codes(list), QStringList{code(11)});
    // A new barcode keeps the keyword filter in force.
    list.setBarcode(QStringLiteral("6900010"));
    QCOMPARE(list.filter(), GoodsListModel::Filter::Keyword);
    QCOMPARE(codes(list), QStringList{code(10)});
    list.setBarcode(QString());
    // Clearing the barcode leaves the keyword result of four goods.
    QCOMPARE(list.rowCount(), 4);   // 商品1, 商品10, 商品11, 商品12
}

void tst_GoodsListModel::keywordOnAnEmptyListDoesNothing()
{
    TestShop shop;
    insertMany(shop, 3);
    GoodsListModel list(*shop.dm);
    list.refresh();
    // No barcode is nothing, so the list is empty when the keyword is set.
    list.setBarcode(QStringLiteral("nothing"));
    list.setKeywordFilter(QStringLiteral("商品"));
    QCOMPARE(list.filter(), GoodsListModel::Filter::None);
    // With no rows to search, the keyword leaves no filter and never prepares a search index.
    QVERIFY(!list.isSearchPrepared());
}

void tst_GoodsListModel::refreshReadsChangesAgain()
{
    TestShop shop;
    insertMany(shop, 3);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setKeywordFilter(QStringLiteral("商品2"));
    QCOMPARE(codes(list), QStringList{code(2)});
    // After the update, goods 3's name 商品2号 contains the keyword; goods 4 is a new match.
    shop.exec(QStringLiteral("update spinfo set mingcheng = '商品2号' where bianhao = 'CP000003'"));
    insert(shop, Goods{code(4), QStringLiteral("新商品2")});
    // refresh reads the changed rows and applies the keyword again, giving goods 2, 3 and 4.
    list.refresh();
    QCOMPARE(codes(list), (QStringList{code(2), code(3), code(4)}));
}

void tst_GoodsListModel::sortingKeepsTheFilter()
{
    TestShop shop;
    insertMany(shop, 6);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setCategoryFilter(QSet<QString>{QStringLiteral("T000001")});
    // A sort ends paging from the database. Descending by name gives 商品5, 商品3, 商品1.
    list.sort(GoodsListModel::Name, Qt::DescendingOrder);
    QVERIFY(!list.isPagedFromDatabase());
    QCOMPARE(codes(list), (QStringList{code(5), code(3), code(1)}));
    list.setKeywordFilter(QStringLiteral("商品"));
    // The descending name sort stays in force when the keyword replaces the category filter.
    QCOMPARE(codes(list), (QStringList{code(6), code(5), code(4), code(3), code(2), code(1)}));
}

void tst_GoodsListModel::rowOfCode_data()
{
    QTest::addColumn<bool>("filtered");
    // Both categories together hold all 200 goods, so the filtered case has the same rows but is
    // not paged from the database.
    QTest::newRow("paged from the database") << false;
    QTest::newRow("by row ids") << true;
}

void tst_GoodsListModel::rowOfCode()
{
    QFETCH(bool, filtered);
    TestShop shop;
    insertMany(shop, 200);
    GoodsListModel list(*shop.dm);
    list.refresh();
    if (filtered)
        list.setCategoryFilter(QSet<QString>{QStringLiteral("T000001"), QStringLiteral("T000002")});
    QCOMPARE(list.isPagedFromDatabase(), !filtered);
    QCOMPARE(list.rowOfCode(code(150)), 149);
    // Codes are looked up whatever their case, so cp000007 finds row 6.
    QCOMPARE(list.rowOfCode(QStringLiteral("cp000007")), 6);
    QCOMPARE(list.rowOfCode(QStringLiteral("CP999999")), -1);
    list.setBarcode(QStringLiteral("6900009"));
    // After the barcode filter the only row is goods 9; goods 150 is no longer visible and gives
    // -1.
    QCOMPARE(list.rowOfCode(code(9)), 0);
    QCOMPARE(list.rowOfCode(code(150)), -1);
}

void tst_GoodsListModel::goodsDeletedMeanwhileIsBlank()
{
    TestShop shop;
    insertMany(shop, 3);
    GoodsListModel list(*shop.dm);
    list.refresh();
    list.setCategoryFilter(QSet<QString>{QStringLiteral("T000001")});
    // The delete runs after the filter was applied, with no refresh.
    shop.exec(QStringLiteral("delete from spinfo where bianhao = 'CP000001'"));
    // The row count still includes the deleted goods 1, whose row reads as null, while goods 3
    // keeps row 1.
    QCOMPARE(list.rowCount(), 2);
    QVERIFY(list.value(0, GoodsListModel::Code).isNull());
    QCOMPARE(list.code(1), code(3));
}

void tst_GoodsListModel::indexBuiltInSlicesEqualsIndexBuiltAtOnce()
{
    TestShop shop;
    // Ten rows more than one step holds, so the sliced build needs one full step and one short
    // step.
    insertMany(shop, GoodsSearchIndex::RowsPerStep + 10);
    GoodsSearchIndex atOnce;
    atOnce.build(*shop.dm);
    GoodsSearchIndex sliced;
    int steps = 0;
    while (!sliced.isBuilt()) {
        sliced.buildStep(*shop.dm);
        ++steps;
    }
    QCOMPARE(steps, 2);
    QCOMPARE(sliced.rowCount(), qsizetype(GoodsSearchIndex::RowsPerStep + 10));
    // Covers a name, a quick code and a barcode; the quick code sp7 matches many goods, so whole
    // result sets are compared.
    for (const QString &k : {QStringLiteral("商品25009"), QStringLiteral("sp7"), QStringLiteral("6900001")})
        QCOMPARE(sliced.matching(k), atOnce.matching(k));
    // 商品25009 matches exactly one goods.
    QCOMPARE(sliced.matching(QStringLiteral("商品25009")).size(), size_t(1));
}

void tst_GoodsListModel::foldingMatchesUnicodeCaseFolding_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "ABC def 123";
    QTest::newRow("chinese with ascii") << "得力ABC中性笔0.5MM";
    QTest::newRow("full-width") << "ＡＢＣ（黑）";
    QTest::newRow("greek") << "ΣΑΣ";
    QTest::newRow("latin accents") << "ÉCOLE";
}

void tst_GoodsListModel::foldingMatchesUnicodeCaseFolding()
{
    QFETCH(QString, text);
    // fold takes UTF-8 bytes and must give the same bytes as Qt's case folding, including for
    // full-width, Greek and accented Latin capitals.
    QCOMPARE(GoodsSearchIndex::fold(text.toUtf8()), text.toCaseFolded().toUtf8());
}

QTEST_GUILESS_MAIN(tst_GoodsListModel)
#include "tst_goodslistmodel.moc"
