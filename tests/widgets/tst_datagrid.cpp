/*
 * Exercises DataGrid through its column list, its source model, its footer and header, and the
 * widgets bound to it. returns builds a three-row model, and returnColumns describes the same five
 * fields in the same order; most tests install the columns before the model, and the title test
 * does the reverse. The checks go through grid.model(), which shows the rows as displayed:
 * formatted, sorted and narrowed. Footer totals are either computed from the shown rows or
 * supplied up front, as the SQL-backed test does to stay lazy.
 */
#include "TestShop.h"
#include "data/GridFilterModel.h"
#include "data/GridModel.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"
#include "widgets/GridHeaderView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// A fresh model each call lets a test install the list twice. Values go into EditRole unformatted,
// so any money text the tests see comes from the grid.
std::unique_ptr<QStandardItemModel> returns()
{
    auto m = std::make_unique<QStandardItemModel>(0, 5);
    m->setHorizontalHeaderLabels({"流水号", "客户名称", "kehubianhao", "退货数量", "退货金额"});
    const QList<QList<QVariant>> rows = {
        {"KHTH080301000001", "张三", "KH000001", 5.0, 50.0},
        {"KHTH080302000001", "李四", "KH000002", -2.0, -30.0},
        {"KHTH080303000001", "王五", "KH000003", 1.0, 12.5},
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

// The columns are in model order. The first carries the footer label, the second counts rows, the
// third is hidden, and both numeric columns sum with negatives shown red. Only the last one is
// formatted as money.
QList<GridColumn> returnColumns()
{
    return {GridColumn("流水号").footerLabel("合计："), GridColumn("客户名称").count(),
            GridColumn("kehubianhao").hide(), GridColumn("退货数量").sum().negativesRed(),
            GridColumn("退货金额").money().sum().negativesRed()};
}

// Reads through grid.model() rather than the source model, so it returns the shown row order and
// the formatted text.
QStringList column(const DataGrid &grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r)
        out << grid.model().index(r, c).data().toString();
    return out;
}

}

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsAsListedWithHiddenOnesHidden();
    void footerRowShowsSignedTotals();
    void titlesAreWholeAndTwoLevelTitlesStack();
    void clickOnTitleSorts();
    void sortHandlerSortsInSql();
    void searchBoxKeepsAllRowsWhenNothingMatches();
    void filterRowNarrowsRows();
    void statusLineFollowsCurrentRow();
    void bigListStaysLazyWithSuppliedTotals();
    void exportWritesVisibleColumns();
    void tabLeavesTheListArrowsMoveInIt();
};

void TestDataGrid::columnsAsListedWithHiddenOnesHidden()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    QCOMPARE(grid.view()->model()->columnCount(), 5);
    QVERIFY(grid.view()->isColumnHidden(2));
    QVERIFY(!grid.view()->isColumnHidden(1));
    QCOMPARE(grid.model().headerData(4, Qt::Horizontal).toString(), QString("退货金额"));
    // The cells show -30 as ￥30.00 with no sign, while the footer keeps the sign (see the search
    // test).
    QCOMPARE(column(grid, 4), (QStringList{"￥50.00", "￥30.00", "￥12.50"}));
    // value looks a cell up by field name, and this works even for the hidden column.
    QCOMPARE(grid.value(1, "kehubianhao").toString(), QString("KH000002"));
    // A new query of the same list keeps the hidden column hidden.
    grid.setSourceModel(returns());
    QVERIFY(grid.view()->isColumnHidden(2));
}

void TestDataGrid::footerRowShowsSignedTotals()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.footerText("流水号"), QString("合计："));
    QCOMPARE(grid.footerText("客户名称"), QString("3"));
    // Totals are signed: quantities 5 - 2 + 1 = 4 and amounts 50 - 30 + 12.5 = 32.5, shown as
    // ￥32.50. The count column gives 3.
    QCOMPARE(grid.footerText("退货数量"), QString("4"));
    QCOMPARE(grid.footerText("退货金额"), QString("￥32.50"));
    // Drawn under the table; the hidden column has none; the totals fit their columns.
    QTRY_COMPARE(grid.shownFooter(), (QStringList{"合计：", "3", "", "4", "￥32.50"}));
    QTRY_VERIFY(grid.header()->sectionSize(4) >= grid.fontMetrics().horizontalAdvance("￥32.50"));
}

void TestDataGrid::titlesAreWholeAndTwoLevelTitlesStack()
{
    QStandardItemModel rows(1, 3);
    rows.setHorizontalHeaderLabels({"产品名称", "实际进货数量", "退货数量"});
    DataGrid grid;
    grid.setSourceModel(&rows);
    grid.setColumns({GridColumn("产品名称"), GridColumn("实际进货数量"), GridColumn("退货数量")});
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The short wait lets header sizing settle before the flat height is taken.
    QTest::qWait(10);
    const int flat = grid.header()->height();
    for (int c = 0; c < 3; ++c) {
        const QString title = grid.model().headerData(c, Qt::Horizontal).toString();
        // Each section must be wider than its whole title text, so no title is cut off.
        QVERIFY2(grid.header()->sectionSize(c) > grid.fontMetrics().horizontalAdvance(title), qPrintable(title));
    }
    grid.setColumns(
        {GridColumn("产品名称"), GridColumn("实际进货数量").under("数量"), GridColumn("退货数量").under("数量")});
    QVERIFY(grid.model().hasBands());
    // Grouping two columns under one band stacks a second title row; the minus 2 allows a pixel or
    // two of rounding.
    QTRY_VERIFY(grid.header()->height() >= 2 * flat - 2);
    // The rows start under the taller title area.
    QTRY_VERIFY(grid.view()->viewport()->geometry().top() >= grid.header()->height());
}

void TestDataGrid::clickOnTitleSorts()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Database order until a title is clicked.
    QCOMPARE(column(grid, 1), (QStringList{"张三", "李四", "王五"}));
    const auto clickTitle = [&](int c) {
        // Clicks 5 pixels into the section at half the header height, so the click lands on the
        // title and not on a section edge.
        const QPoint p(grid.header()->sectionViewportPosition(c) + 5, grid.header()->height() / 2);
        QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, p);
    };
    clickTitle(4);
    // Ascending by the signed amount: -30, 12.5, 50.
    QCOMPARE(column(grid, 1), (QStringList{"李四", "王五", "张三"}));   // -30 first: the signed value
    clickTitle(4);
    // A second click on the same title reverses the order.
    QCOMPARE(column(grid, 1), (QStringList{"张三", "王五", "李四"}));
}

void TestDataGrid::sortHandlerSortsInSql()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    QStringList asked;
    // Once a sort handler is set, a title click reports the field name and order to it, and the
    // grid does not reorder its rows itself.
    grid.setSortHandler([&](const QString &field, Qt::SortOrder order) {
        asked << field + (order == Qt::AscendingOrder ? " asc" : " desc");
    });
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QPoint p(grid.header()->sectionViewportPosition(1) + 5, grid.header()->height() / 2);
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(asked, (QStringList{"客户名称 asc", "客户名称 desc"}));
    // The rows themselves are left to the new query.
    QCOMPARE(column(grid, 1), (QStringList{"张三", "李四", "王五"}));
}

void TestDataGrid::searchBoxKeepsAllRowsWhenNothingMatches()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    QLineEdit search;
    grid.bindSearchBox(&search);
    search.insert("李");   // typed
    QCOMPARE(column(grid, 1), QStringList{"李四"});
    // The footer is recomputed over the matching row only, and the negative total keeps its sign.
    QCOMPARE(grid.footerText("退货金额"), QString("-￥30.00"));
    search.setText("赵六");
    // A keyword that matches no row leaves all three rows shown instead of an empty list.
    QCOMPARE(grid.rowCount(), 3);
    search.clear();
    QCOMPARE(grid.rowCount(), 3);
}

void TestDataGrid::filterRowNarrowsRows()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int plain = grid.header()->height();
    grid.setFilterRowVisible(true);
    // The filter row makes the header taller.
    QTRY_VERIFY(grid.header()->height() > plain);
    QLineEdit *amount = grid.header()->filterEdit(4);
    QVERIFY(amount);
    QTRY_VERIFY(amount->isVisible());
    // The hidden column still has an edit, but it is not shown.
    QVERIFY(!grid.header()->filterEdit(2)->isVisible());   // hidden column, no edit
    // A >0 filter on the amount keeps 50 and 12.5, which gives 2 rows.
    QTest::keyClicks(amount, ">0");
    QTRY_COMPARE(grid.rowCount(), 2);
    grid.header()->filterEdit(1)->insert("王");
    // A second filter works within the rows the first one already narrowed.
    QTRY_COMPARE(column(grid, 1), QStringList{"王五"});
    grid.setFilterRowVisible(false);
    // Hiding the filter row lifts its filters, so all three rows return.
    QTRY_COMPARE(grid.rowCount(), 3);
}

void TestDataGrid::statusLineFollowsCurrentRow()
{
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    grid.setStatusHint("双击鼠标左键或者单击鼠标右键点[选定]进行选择");
    grid.setStatusLineVisible(true);
    QSignalSpy texts(&grid, &DataGrid::statusTextChanged);
    // The hint is the status text while no row status function is set.
    QCOMPARE(grid.statusText(), QString("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
    grid.setRowStatus([&grid](int row) { return "本产品为" + grid.value(row, "客户名称").toString(); });
    grid.setCurrentRow(1);
    QCOMPARE(grid.currentRow(), 1);
    QCOMPARE(grid.statusText(), QString("本产品为李四"));
    QCOMPARE(grid.currentValue("流水号").toString(), QString("KHTH080302000001"));
    // statusTextChanged carries the new text as its first argument.
    QCOMPARE(texts.last().first().toString(), QString("本产品为李四"));
    QSignalSpy activated(&grid, &DataGrid::rowActivated);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Return on the view activates the current row, and rowActivated carries that row's index.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), 1);
}

void TestDataGrid::bigListStaysLazyWithSuppliedTotals()
{
    TestShop shop;
    shop.exec("create table big (n INTEGER, amount REAL)");
    // Amounts run from 1 - 10000 to 20000 - 10000. Their sum is 20000·20001/2 - 20000·10000 =
    // 10000.
    shop.exec("with recursive c(i) as (select 1 union all select i + 1 from c where i < 20000) "
              "insert into big select i, i - 10000 from c");
    DataGrid grid;
    grid.setColumns({GridColumn("n").count(), GridColumn("amount").money().sum().negativesRed()});
    grid.setSourceModel(shop.dm->OpenDataSet("select n, amount from big order by n"));
    // Supplying the totals from SQL aggregates means the footer does not depend on which rows have
    // been read.
    grid.setFooterValues(
        {{"n", shop.value("select count(*) from big")}, {"amount", shop.value("select sum(amount) from big")}});
    grid.resize(500, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::qWait(50);
    QCOMPARE(grid.footerText("n"), QString("20000"));
    QTRY_COMPARE(grid.shownFooter(), (QStringList{"20000", "￥10,000.00"}));
    QCOMPARE(grid.footerText("amount"), QString("￥10,000.00"));
    // Only part of the data set has been fetched so far, and more remains.
    QVERIFY(grid.rowCount() < 20000);
    QVERIFY(grid.model().canFetchMore(QModelIndex()));
    // Scrolling to the end reads on.
    grid.view()->scrollToBottom();
    QTest::qWait(20);
    // Scrolling to the bottom reads further rows from the data set.
    QVERIFY(grid.rowCount() > 256);
}

void TestDataGrid::exportWritesVisibleColumns()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    DataGrid grid;
    grid.setColumns(returnColumns());
    grid.setSourceModel(returns());
    grid.setKeyword("张");
    // ScriptedDialogs answers the dialogs from these queues: first the file name, then the filter
    // choice.
    dialogs.files.enqueue(dir.filePath("returns"));
    dialogs.filterChoices.enqueue(4);
    // The returned path has .csv added to the chosen name, and the title passed in is what the
    // file dialog was offered as a suggestion.
    QCOMPARE(exportGrid(dialogs, grid, "客户退货"), dir.filePath("returns.csv"));
    QCOMPARE(dialogs.suggested, QString("客户退货"));
    QFile f(dir.filePath("returns.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first three bytes are skipped before decoding. Lines end in CRLF, and the empty piece
    // after the final break is dropped.
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // The rows as shown (searched), the visible columns in list order.
    QCOMPARE(lines, (QStringList{"流水号,客户名称,退货数量,退货金额", "KHTH080301000001,张三,5,50"}));
}

void TestDataGrid::tabLeavesTheListArrowsMoveInIt()
{
    // A list screen: search field, list, button.
    QWidget screen;
    auto *layout = new QHBoxLayout(&screen);
    auto *search = new QLineEdit(&screen);
    auto *grid = new DataGrid(&screen);
    auto *close = new QPushButton(QStringLiteral("退出"), &screen);
    layout->addWidget(search);
    layout->addWidget(grid);
    layout->addWidget(close);
    grid->setColumns(returnColumns());
    grid->setSourceModel(returns());
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    // Focus is first given to the view the way Tab would give it.
    grid->view()->setFocus(Qt::TabFocusReason);
    grid->setCurrentRow(0);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    // Arrow keys move the current row within the list: from row 0, two Downs reach row 2.
    QCOMPARE(grid->currentRow(), 2);
    QTest::keyClick(grid->view(), Qt::Key_Tab);
    // Tab leaves the view for the next widget rather than moving between cells.
    QCOMPARE(QApplication::focusWidget(), close);
    QTest::keyClick(close, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), grid->view());
    // Coming back with Backtab keeps the current row where it was.
    QCOMPARE(grid->currentRow(), 2);
    QTest::keyClick(grid->view(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid->view());
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
