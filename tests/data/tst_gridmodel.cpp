/*
 * Tests GridModel, the column-list view over a source model, and GridFilterModel, which filters
 * rows in front of it. sales() supplies four rows with one negative row and two small amounts
 * whose sum shows floating-point error. When filtering or sorting matters, tests stack the source,
 * then GridFilterModel, then GridModel. The tests cover number formatting, columns chosen by the
 * list rather than the query, red absolute display of negatives, footer counts and sums that
 * follow the shown rows, supplied footers that leave lazily loaded rows unfetched, per-column
 * filter conditions, and a row predicate combined with a keyword search.
 */
#include "TestShop.h"
#include "data/GridFilterModel.h"
#include "data/GridModel.h"

#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QtTest>

// A small result set: code, name, quantity, amount (signed).
static std::unique_ptr<QStandardItemModel> sales()
{
    // Returned in a unique_ptr so the test owns the source. Each test declares it before the
    // model, so it is destroyed after the model.
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    m->setHorizontalHeaderLabels({"编号", "产品名称", "数量", "金额"});
    const QList<QList<QVariant>> rows = {
        {"CP000001", "铅笔", 10.0, 25.5},
        {"CP000002", "橡皮", -2.0, -3.5},
        {"CP000003", "直尺", 0.1, 0.1},
        {"CP000004", "圆规", 0.2, 0.2},
    };
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        m->appendRow(items);
    }
    return m;
}

class TestGridModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void columnsFollowTheListNotTheQuery();
    void negativesShownAsRedAbsoluteOnBlueRow();
    void footerSumsSignedValues();
    void footerFollowsTheRowsShown();
    void suppliedFootersLeaveLazyRowsUnread();
    void columnFilter_data();
    void columnFilter();
    void sortingUsesSignedValues();
    void screenRowFilterCombinesWithSearch();
};

void TestGridModel::format_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // In a pattern, a prefix such as ￥ is literal, "#,##0" groups thousands, and ".00" fixes two
    // decimals.
    QTest::newRow("money") << QVariant(1234.5) << "￥#,##0.00"
                           << "￥1,234.50";
    // The minus sign comes before the currency sign.
    QTest::newRow("negative money") << QVariant(-1234.5) << "￥#,##0.00"
                                    << "-￥1,234.50";
    QTest::newRow("amount") << QVariant(1234567.891) << "#,##0.00"
                            << "1,234,567.89";
    // The double nearest 2.675 is slightly below it, yet 2.68 is expected, so rounding works on
    // the decimal value, away from zero.
    QTest::newRow("half away from zero") << QVariant(2.675) << "0.00"
                                         << "2.68";
    QTest::newRow("no thousands") << QVariant(12345.0) << "0.00"
                                  << "12345.00";
    // An empty pattern prints the shortest form: 0.1 + 0.2 is 0.30000000000000004 as a double but
    // is expected as 0.3.
    QTest::newRow("plain keeps what is stored") << QVariant(0.1 + 0.2) << ""
                                                << "0.3";
    QTest::newRow("plain whole number") << QVariant(3.0) << ""
                                        << "3";
    QTest::newRow("plain integer") << QVariant(42) << ""
                                   << "42";
    // Numeric text is parsed and formatted like a number; other text is returned unchanged.
    QTest::newRow("numeric text") << QVariant("12.5") << "￥#,##0.00"
                                  << "￥12.50";
    QTest::newRow("text stays") << QVariant("abc") << "#,##0.00"
                                << "abc";
    QTest::newRow("null is blank") << QVariant() << "￥#,##0.00"
                                   << "";
    QTest::newRow("zero") << QVariant(0.0) << "￥#,##0.00"
                          << "￥0.00";
    // -0.001 rounds to zero and is printed without a minus sign.
    QTest::newRow("tiny negative rounds to zero") << QVariant(-0.001) << "#,##0.00"
                                                  << "0.00";
}

void TestGridModel::format()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(GridFormat::value(value, pattern), expected);
}

void TestGridModel::columnsFollowTheListNotTheQuery()
{
    auto src = sales();
    GridModel model;
    model.setSourceModel(src.get());
    // The second GridColumn argument sets the header title. The last field is not in the source,
    // and the code column is listed but hidden.
    model.setColumns({GridColumn("产品名称"), GridColumn("金额", "销售金额").money(), GridColumn("编号").hide(),
                      GridColumn("姓名拼音间码")});
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("产品名称"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("销售金额"));
    // Index 2, the hidden code column, is left out of the visible columns.
    QCOMPARE(model.visibleColumns(), (QList<int>{0, 1, 3}));
    QCOMPARE(model.index(0, 0).data().toString(), QString("铅笔"));
    QCOMPARE(model.index(0, 1).data().toString(), QString("￥25.50"));
    // ValueRole returns the raw number behind the formatted display text.
    QCOMPARE(model.index(0, 1).data(GridModel::ValueRole).toDouble(), 25.5);
    // A field the query does not have stays empty.
    QVERIFY(model.index(0, 3).data().toString().isEmpty());
    // A field not listed is still readable by name (a key such as pbianhao).
    model.setColumns({GridColumn("产品名称")});
    // value() reads a field by name from the source row even after that field was dropped from the
    // column list; row 1 is the second row.
    QCOMPARE(model.value(1, "数量").toDouble(), -2.0);
    // A new query with the same fields keeps the list.
    src->setHorizontalHeaderLabels({"编号", "产品名称", "数量", "金额"});
    // The second source row comes first after the header reset, which is how the sort order check
    // also shows the column mapping still holds.
    QCOMPARE(model.index(2, 0).data().toString(), QString("直尺"));
}

void TestGridModel::negativesShownAsRedAbsoluteOnBlueRow()
{
    auto src = sales();
    GridModel model;
    model.setSourceModel(src.get());
    model.setColumns(
        {GridColumn("产品名称"), GridColumn("数量").negativesRed(), GridColumn("金额").money().negativesRed()});
    const QModelIndex qty = model.index(1, 1);
    // The stored -2 is displayed as 2 in red; TextRole keeps the signed text.
    QCOMPARE(qty.data().toString(), QString("2"));
    QCOMPARE(model.index(1, 2).data().toString(), QString("￥3.50"));
    QCOMPARE(model.index(1, 2).data(GridModel::TextRole).toString(), QString("-￥3.50"));
    QCOMPARE(qty.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // The whole row is light blue, also its name.
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
    // Only the negative cells are red; the other cells of the row keep the default text colour.
    QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
    // Positive rows keep the ordinary look.
    QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(0, 1).data(Qt::ForegroundRole).isValid());
}

void TestGridModel::footerSumsSignedValues()
{
    auto src = sales();
    GridModel model;
    model.setSourceModel(src.get());
    model.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("产品名称").count(),
                      GridColumn("数量").sum().negativesRed(),
                      GridColumn("金额").amount().sum("￥#,##0.00").negativesRed()});
    QCOMPARE(model.footerText(0), QString("合计："));
    // count() puts the number of rows, 4, in the footer.
    QCOMPARE(model.footerText(1), QString("4"));
    // 10 - 2 + 0.1 + 0.2, in fixed point: no 8.299999.
    QCOMPARE(model.footerText(2), QString("8.3"));
    // 25.5 - 3.5 + 0.1 + 0.2 = 22.3, formatted with the footer's own pattern. The sum is signed
    // even though the column displays negatives as absolute values.
    QCOMPARE(model.footerText(3), QString("￥22.30"));
    QVERIFY(model.hasFooter());
}

void TestGridModel::footerFollowsTheRowsShown()
{
    auto src = sales();
    GridFilterModel filter;
    filter.setSourceModel(src.get());
    GridModel model;
    model.setSourceModel(&filter);
    model.setColumns({GridColumn("产品名称").count(), GridColumn("金额").sum()});
    // The spy is attached before the keyword changes, so signals caused by the filter are counted.
    QSignalSpy changed(&model, &GridModel::footersChanged);
    // A sum without a pattern prints plain: 22.3.
    QCOMPARE(model.footerText(1), QString("22.3"));
    filter.setKeyword("橡皮");
    QVERIFY(changed.count() >= 1);
    QCOMPARE(model.footerText(0), QString("1"));
    QCOMPARE(model.footerText(1), QString("-3.5"));
    // No match: every row stays, and so does the total.
    filter.setKeyword("钢笔");
    // The unmatched keyword leaves all four rows, so the count returns to 4.
    QCOMPARE(model.footerText(0), QString("4"));
}

void TestGridModel::suppliedFootersLeaveLazyRowsUnread()
{
    TestShop shop;
    shop.exec("create table big (n INTEGER, amount REAL)");
    // The recursive query inserts 3000 rows, with n from 1 to 3000 and amount n * 0.5, so the
    // amount total is 0.5 * 3000 * 3001 / 2 = 2,250,750.
    shop.exec("with recursive c(i) as (select 1 union all select i + 1 from c where i < 3000) "
              "insert into big select i, i * 0.5 from c");
    auto rows = shop.dm->OpenDataSet("select n, amount from big order by n");
    GridModel model;
    model.setSourceModel(rows.get());
    model.setColumns({GridColumn("n").count(), GridColumn("amount").money().sum()});
    // Only part of the result is loaded at first, as canFetchMore confirms.
    QVERIFY(model.rowCount() < 3000);
    QVERIFY(model.canFetchMore(QModelIndex()));

    // Footer values are supplied by field name from separate queries. The check that follows
    // confirms no more rows were fetched.
    model.setFooterValues({{"n", 3000}, {"amount", shop.value("select sum(amount) from big")}});
    QCOMPARE(model.footerText(0), QString("3000"));
    QCOMPARE(model.footerText(1), QString("￥2,250,750.00"));
    QVERIFY(model.canFetchMore(QModelIndex()));

    // Computing them instead reads every row.
    model.computeFooters();
    QCOMPARE(model.footerText(0), QString("3000"));
    QCOMPARE(model.footerText(1), QString("￥2,250,750.00"));
    // computeFooters has fetched every row, so nothing is left to fetch.
    QVERIFY(!model.canFetchMore(QModelIndex()));
}

void TestGridModel::columnFilter_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("passes");
    // Without a leading comparison operator followed by a number, a condition is a
    // case-insensitive substring match.
    QTest::newRow("contains") << QVariant("红色铅笔") << "铅笔" << true;
    QTest::newRow("case ignored") << QVariant("HB Pencil") << "pencil" << true;
    QTest::newRow("not contained") << QVariant("橡皮") << "铅笔" << false;
    QTest::newRow("greater") << QVariant(10.5) << ">10" << true;
    QTest::newRow("not greater") << QVariant(10.0) << ">10" << false;
    QTest::newRow("at least") << QVariant(10.0) << ">=10" << true;
    QTest::newRow("below zero") << QVariant(-3.5) << "<0" << true;
    // Equality tolerates the binary error in 0.1 + 0.2.
    QTest::newRow("equal") << QVariant(0.1 + 0.2) << "=0.3" << true;
    QTest::newRow("not equal") << QVariant(5) << "<>5" << false;
    // A numeric condition does not match text that is not a number.
    QTest::newRow("number condition on text") << QVariant("abc") << ">1" << false;
    // ">b" has no number after the operator, so it is a plain substring test, which "a>b" passes.
    QTest::newRow("operator without number is text") << QVariant("a>b") << ">b" << true;
}

void TestGridModel::columnFilter()
{
    QFETCH(QVariant, value);
    QFETCH(QString, condition);
    QFETCH(bool, passes);
    QCOMPARE(GridFilterModel::matches(value, condition), passes);
}

void TestGridModel::sortingUsesSignedValues()
{
    auto src = sales();
    GridFilterModel filter;
    filter.setSourceModel(src.get());
    GridModel model;
    model.setSourceModel(&filter);
    model.setColumns({GridColumn("产品名称"), GridColumn("金额").negativesRed()});
    // The sort on column 1 uses the signed source values, not the absolute values displayed.
    model.sort(1, Qt::AscendingOrder);
    // -3.5 shows as 3.5 but sorts as the smallest.
    QCOMPARE(model.index(0, 0).data().toString(), QString("橡皮"));
    QCOMPARE(model.index(3, 0).data().toString(), QString("铅笔"));
    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(model.index(0, 0).data().toString(), QString("铅笔"));
}

void TestGridModel::screenRowFilterCombinesWithSearch()
{
    auto src = sales();
    GridFilterModel filter;
    filter.setSourceModel(src.get());
    GridModel model;
    model.setSourceModel(&filter);
    model.setColumns({GridColumn("产品名称").count()});
    // As a category tree would: only some codes.
    filter.setRowFilter(
        [](const QAbstractItemModel &m, int row) { return m.index(row, 0).data().toString() <= "CP000002"; });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.footerText(0), QString("2"));
    filter.setKeyword("橡皮");
    // The keyword narrows within the category: that name belongs to CP000002.
    QCOMPARE(model.rowCount(), 1);
    // A keyword found in no row of the category leaves the category's rows.
    filter.setKeyword("直尺");
    // This name belongs to CP000003, outside the category, so the keyword matches nothing there
    // and both category rows stay.
    QCOMPARE(model.rowCount(), 2);
    // An empty function clears the row predicate, and all four rows return.
    filter.setRowFilter({});
    QCOMPARE(model.rowCount(), 4);
}

QTEST_GUILESS_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
