/*
 * Tests the sales list, the repair list, the customer return list and the per-customer
 * actual-sales views against a database seeded through a fixture shop. Lines are written straight
 * into xf by a helper that imitates settled documents, or settled through SalesDocument the way
 * the document screen does. The lists are opened through their own classes and then checked in one
 * of three ways: against hand-worked numbers, against reference queries that sum the raw lines, or
 * against SQLite query plans. Each test builds a fresh shop, so no state carries from one test
 * function to the next.
 */
#include "SalesFixture.h"
#include "sales/ActualSales.h"
#include "sales/CustomerReturnList.h"
#include "sales/SalesList.h"

#include <cmath>

// Registers DateRange with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(DateRange)

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

namespace {

// A line written as the documents write them, settled.
void line(const SalesShop &shop, const QString &number, const QString &date, double quantity, double price = 2,
          const QString &customer = SalesShop::customer(), int fee = 0, const QString &goods = QStringLiteral("CP1"))
{
    // Writes one xf row whose line amount is price times quantity and whose bdss is that amount
    // plus the fee, so a document of several lines carries a per-line bdss until it is updated, as
    // ListShop does for one document. An empty goods code is stored as NULL, the way a repair
    // without parts lies. Example: quantity 1, price 2, fee 20 gives an amount of 2 and a bdss of
    // 22.
    shop.exec(
        QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,xiaojijine,riqi,"
                       "kehubianhao,zhiyuanbianhao,beizhu,bdss,weixiufei) values (:n,:g,:p,:q,:x,:d,:c,:s,:b,:r,:f)"),
        {{QStringLiteral("n"), number},
         {QStringLiteral("g"), goods.isEmpty() ? QVariant() : QVariant(goods)},
         {QStringLiteral("p"), price},
         {QStringLiteral("q"), quantity},
         {QStringLiteral("x"), price * quantity},
         {QStringLiteral("d"), date},
         {QStringLiteral("c"), customer},
         {QStringLiteral("s"), SalesShop::staff()},
         {QStringLiteral("b"),
          number.startsWith(QLatin1String("SFP")) ? QStringLiteral("pos结算") : QStringLiteral("全款结算::")},
         {QStringLiteral("r"), price * quantity + fee},
         {QStringLiteral("f"), fee}});
}

// Reads the column as text after draining the model, since rowCount covers only rows already
// fetched; a double 7.0 reads as "7".
QStringList column(QSqlQueryModel &rows, const QString &field)
{
    while (rows.canFetchMore())
        rows.fetchMore();
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r)
        values << rows.record(r).value(field).toString();
    return values;
}

// A shop with one staff member and lines on the pinned day and the day before, chosen so each view
// selects a different subset: a two-line document, a late-evening sale, a POS sale, a repair with
// parts, a repair without parts and a return.
struct ListShop : SalesShop
{
    ListShop()
    {
        // The staff row must exist because the lists join each line to its staff; a line whose
        // staff code is unknown drops out, as footerSumsTheListedRows checks.
        exec(QStringLiteral("insert into zyinfo ([编号],[姓名]) values (:s,'王芳')"), {{QStringLiteral("s"), staff()}});
        line(*this, QStringLiteral("SF261212000001"), QStringLiteral("2026-12-12"), 1);
        line(*this, QStringLiteral("SF261213000001"), QStringLiteral("2026-12-13"), 2);
        line(*this, QStringLiteral("SF261213000001"), QStringLiteral("2026-12-13"), 3, 1, customer(), 0,
             QStringLiteral("CP2"));
        // Sets one document-level bdss of 7 on both lines, the sum of 2 × 2 and 3 × 1, so a footer
        // summing it once per document (7) can be told from one summing per line (14).
        exec(QStringLiteral("update xf set bdss = 7 where luishuihao = 'SF261213000001'"));
        // A sale written late in the day keeps its time.
        line(*this, QStringLiteral("SF261213000002"), QStringLiteral("2026-12-13 18:30:00"), 1, 5);
        line(*this, QStringLiteral("SFP261213000003"), QStringLiteral("2026-12-13"), 4);
        // A repair with parts and one without.
        line(*this, QStringLiteral("SF261213000004"), QStringLiteral("2026-12-13"), 1, 2, customer(), 20);
        // Zero quantity and NULL goods: listed among repairs but never in the sales views, which
        // keep only positive quantities with goods.
        line(*this, QStringLiteral("SF261213000005"), QStringLiteral("2026-12-13"), 0, 0, customer(), 30, QString());
        // A return: quantity -2 at 3 gives an amount of -6; sales views skip it and the return
        // list shows it.
        line(*this, QStringLiteral("KHTH261213000001"), QStringLiteral("2026-12-13"), -2, 3);
    }
};

// A document settled the way the document screen settles it: `lines` pairs
// of goods and quantity at `price`, on the pinned day.
QString settled(SalesShop &shop, SalesDocument::Mode mode, const QList<std::pair<QString, QString>> &lines,
                const QString &price, const QString &amount, const QString &fee = QStringLiteral("0"))
{
    // Any step that fails makes the helper return an empty number, which TotalsShop turns into a
    // failure that prints the dialogs shown.
    SalesDocument doc(*shop.dm, shop.dialogs, mode);
    if (!doc.open())
        return QString();
    for (const auto &[goods, quantity] : lines)
        if (!doc.addLine(goods, price, quantity))
            return QString();
    SalesHeader header = SalesShop::header();
    // Only repairs carry a fee, item and remark; their amount is goods plus fee, e.g. 3 × 0.1 + 25
    // = 25.3.
    if (mode == SalesDocument::Mode::Repair) {
        header.repairFeeText = fee;
        header.repairItem = QStringLiteral("换笔尖");
        header.repairRemark = QStringLiteral("次日取");
    }
    // Settled in full and paid at once, so the full amount and the amount paid now are the same
    // text.
    SettlementAmounts a;
    a.full = amount;
    a.paidNow = amount;
    if (!doc.settle(header, SettlementKind::Full, SettlementMethod::Direct, a))
        return QString();
    return doc.number();
}

// A shop whose documents went through every way of changing the lines:
// settled sales and a repair, a POS sale, returns, a document deleted, one
// line of a document deleted and another edited, a customer removed after
// buying, a customer code typed in another case, days outside the period.
struct TotalsShop : ListShop
{
    // Number of the document settled and then deleted; no list may show it.
    QString deleted;

    TotalsShop()
    {
        exec(
            QStringLiteral("insert into khinfo ([编号],[客户名称]) values ('KH000008', '张伟'), ('KH000009', '赵敏')"));
        // Two lines at 2.1 with quantities 2 and 0.5: 4.2 + 1.05 = 5.25, the full amount passed.
        const QString sale = settled(*this, SalesDocument::Mode::Sales,
                                     {{QStringLiteral("CP1"), QStringLiteral("2")}, {QStringLiteral("CP2"), "0.5"}},
                                     QStringLiteral("2.1"), QStringLiteral("5.25"));
        const QString repair = settled(*this, SalesDocument::Mode::Repair, {{QStringLiteral("CP3"), "3"}},
                                       QStringLiteral("0.1"), QStringLiteral("25.3"), QStringLiteral("25"));
        deleted = settled(*this, SalesDocument::Mode::Sales, {{QStringLiteral("CP1"), QStringLiteral("1")}},
                          QStringLiteral("9"), QStringLiteral("9"));
        QVERIFY2(!sale.isEmpty() && !repair.isEmpty() && !deleted.isEmpty(),
                 qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
        // Answers yes in advance to the question the deletion is expected to ask, then requires
        // the document to be reported deleted.
        dialogs.answers.enqueue(true);
        QCOMPARE(SalesList(*dm, SalesList::Mode::Sales).deleteDocument(deleted), Deletion::Deleted);

        // Two lines of one document written late in the evening, so a one-day period must take in
        // the whole day and not stop at its start.
        line(*this, QStringLiteral("SF261212000009"), QStringLiteral("2026-12-12 21:15:00"), 3, 0.1,
             QStringLiteral("KH000008"));
        line(*this, QStringLiteral("SF261212000009"), QStringLiteral("2026-12-12 21:15:00"), 1, 0.7,
             QStringLiteral("KH000008"), 0, QStringLiteral("CP3"));
        // The customer code is typed in lower case here; the lists must still count the line for
        // KH000008.
        line(*this, QStringLiteral("KHTH261212000002"), QStringLiteral("2026-12-12"), -1, 0.1,
             QStringLiteral("kh000008"));
        // Both dated in the previous month, inside all-data but outside a period of this month;
        // the second carries a fee of 12, so it is a repair with goods.
        line(*this, QStringLiteral("SF261130000001"), QStringLiteral("2026-11-30"), 6, 1.5, QStringLiteral("KH000008"));
        line(*this, QStringLiteral("SF261130000002"), QStringLiteral("2026-11-30"), 2, 1, QStringLiteral("KH000008"),
             12);
        // A line taken off a document, and one whose quantity and price were
        // changed after it was written.
        line(*this, QStringLiteral("SF261213000010"), QStringLiteral("2026-12-13"), 4, 0.3, QStringLiteral("KH000009"));
        line(*this, QStringLiteral("SF261213000010"), QStringLiteral("2026-12-13"), 2, 0.2, QStringLiteral("KH000009"),
             0, QStringLiteral("CP2"));
        // Takes the CP2 line off the document after it was written, leaving a single line of 4 ×
        // 0.3.
        exec(QStringLiteral("delete from xf where luishuihao = 'SF261213000010' and chanpinbianhao = 'CP2'"));
        // Edits a line in place: its amount becomes 7 × 0.35 = 2.45, while that document's bdss
        // stays at 7.
        exec(QStringLiteral("update xf set xiaoshoushuliang = 7, xiaoshoudanjia = 0.35"
                            " where luishuihao = 'SF261213000001' and chanpinbianhao = 'CP2'"));
        // A customer removed after buying and returning.
        exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values ('KH000404', '钱进')"));
        line(*this, QStringLiteral("SF261213000011"), QStringLiteral("2026-12-13"), 5, 1, QStringLiteral("KH000404"));
        line(*this, QStringLiteral("KHTH261213000011"), QStringLiteral("2026-12-13"), -1, 1,
             QStringLiteral("KH000404"));
        // Once the customer row is gone, its sale and return fall out of every list that joins the
        // customer table.
        exec(QStringLiteral("delete from khinfo where [编号] = 'KH000404'"));
    }
};

// The rows of a model as text, numbers rounded to 4 places.
QList<QStringList> table(QSqlQueryModel &rows, const QStringList &fields)
{
    // Numeric values are rounded to four places and written with four decimals, so totals reached
    // in a different order, such as 0.1 + 0.2 giving 0.30000000000000004, both print as 0.3000;
    // other types are compared as plain text.
    while (rows.canFetchMore())
        rows.fetchMore();
    QList<QStringList> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList row;
        for (const QString &field : fields) {
            const QVariant v = rows.record(r).value(field);
            row << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                        ? QString::number(std::round(v.toDouble() * 10000) / 10000, 'f', 4)
                        : v.toString());
        }
        out << row;
    }
    return out;
}

// The footer a list of these rows must show: the count of the first
// field, the sums of the others.
QVariantMap sums(const QList<QStringList> &rows, const QStringList &fields, const QStringList &summed)
{
    // The count sits under the first field, as the lists' footers put it; each summed name must
    // also be in fields, since its position is looked up there.
    QVariantMap footer{{fields.first(), rows.size()}};
    for (const QString &field : summed) {
        double sum = 0;
        for (const QStringList &row : rows)
            sum += row.at(fields.indexOf(field)).toDouble();
        footer.insert(field, sum);
    }
    return footer;
}
}

// The _data slots name rows, and QTest runs the matching test once for each row.
class tst_SalesLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void salesListViews_data();
    void salesListViews();
    void salesListFooterFromSql();
    void footerSumsTheListedRows_data();
    void footerSumsTheListedRows();
    void listsReadTheirCoveringIndexes_data();
    void listsReadTheirCoveringIndexes();
    void salesListsEqualTheirLines_data();
    void salesListsEqualTheirLines();
    void actualSalesEqualTheirLines_data();
    void actualSalesEqualTheirLines();
    void actualSalesSumsPerCustomerCode();
    void returnListFiltersByCustomerCode();
    void actualSalesKeepsTiesAtTenthPlace();
    void moneyPosition();
};

void tst_SalesLists::salesListViews_data()
{
    QTest::addColumn<SalesList::Mode>("mode");
    QTest::addColumn<SalesList::View>("view");
    QTest::addColumn<QStringList>("numbers");
    const auto sales = SalesList::Mode::Sales;
    // The opening view keeps only the pinned day and leaves out repairs, so SF261213000004 and
    // SF261213000005 are absent.
    const QStringList todaysSales{"SF261213000001", "SF261213000002", "SFP261213000003"};
    QTest::newRow("sales, opening: today, no repairs") << sales << SalesList::View::Opening << todaysSales;
    // Numbers sort as text, so SF261213000004 comes before SFP261213000003; the repair without
    // goods and the return never appear in sales.
    QTest::newRow("sales, query: the whole last day, repairs with goods")
        << sales << SalesList::View::Dated
        << QStringList{"SF261213000001", "SF261213000002", "SF261213000004", "SFP261213000003"};
    QTest::newRow("sales, all") << sales << SalesList::View::All
                                << QStringList{"SF261212000001", "SF261213000001", "SF261213000002", "SF261213000004",
                                               "SFP261213000003"};
    // Repairs are picked by fee alone, so the one without goods or quantity is listed.
    QTest::newRow("repairs") << SalesList::Mode::Repair << SalesList::View::Opening
                             << QStringList{"SF261213000004", "SF261213000005"};
}

void tst_SalesLists::salesListViews()
{
    QFETCH(SalesList::Mode, mode);
    QFETCH(SalesList::View, view);
    QFETCH(QStringList, numbers);
    ListShop shop;
    const SalesList list(*shop.dm, mode);
    // Every view gets the same one-day range; All ignores it, which is why the day-before document
    // is listed there.
    std::optional<ListRows> rows = list.open(view, DateRange::between(SalesShop::day(), SalesShop::day()));
    QVERIFY(rows);
    QCOMPARE(column(*rows->rows, QStringLiteral("流水号")), numbers);
}

void tst_SalesLists::salesListFooterFromSql()
{
    ListShop shop;
    const SalesList list(*shop.dm, SalesList::Mode::Sales);
    // With an empty range the opening view still lists only the pinned day's three sales.
    std::optional<ListRows> rows = list.open(SalesList::View::Opening, DateRange());
    QVERIFY(rows);
    // One total per document: 4 + 3 = 7 for the two-line document, 5 for the late sale, 4 × 2 = 8
    // for the POS sale.
    QCOMPARE(column(*rows->rows, QStringLiteral("总金额")), QStringList({"7", "5", "8"}));
    QCOMPARE(column(*rows->rows, QStringLiteral("备注")).last(), QStringLiteral("pos结算"));
    // The count sits under the 客户名称 key; quantities add to 2 + 3 + 1 + 4 = 10.
    QCOMPARE(rows->footer.value(QStringLiteral("客户名称")).toInt(), 3);
    QCOMPARE(rows->footer.value(QStringLiteral("总数量")).toDouble(), 10.0);
    QCOMPARE(rows->footer.value(QStringLiteral("总金额")).toDouble(), 20.0);
    // bdss once per document, not once per line.
    QCOMPARE(rows->footer.value(QStringLiteral("本单实收金额")).toDouble(), 7.0 + 5 + 8);
    // Ends twelve days apart give 12, the difference of the two days rather than an inclusive
    // count.
    QCOMPARE(SalesList::daysText(QDate(2026, 12, 13), QDate(2026, 12, 1)), QStringLiteral("您查看的天数是：12天"));
}

void tst_SalesLists::footerSumsTheListedRows_data()
{
    QTest::addColumn<SalesList::Mode>("mode");
    QTest::addColumn<SalesList::View>("view");
    const auto sales = SalesList::Mode::Sales;
    const auto repair = SalesList::Mode::Repair;
    QTest::newRow("sales, opening") << sales << SalesList::View::Opening;
    QTest::newRow("sales, query") << sales << SalesList::View::Dated;
    QTest::newRow("sales, all") << sales << SalesList::View::All;
    QTest::newRow("repairs, opening") << repair << SalesList::View::Opening;
    QTest::newRow("repairs, query") << repair << SalesList::View::Dated;
}

// The footer is its own statement; it must count and sum exactly the
// documents the list shows, documents of an unknown customer or staff left
// out of both.
void tst_SalesLists::footerSumsTheListedRows()
{
    QFETCH(SalesList::Mode, mode);
    QFETCH(SalesList::View, view);
    ListShop shop;
    // An unknown customer with fee 15 and, below, a known customer whose staff is then changed to
    // an unknown code, fee 9; both must be missing from the rows and from the footer.
    line(shop, QStringLiteral("SF261213000006"), QStringLiteral("2026-12-13"), 2, 3, QStringLiteral("KH404"), 15);
    line(shop, QStringLiteral("SF261213000007"), QStringLiteral("2026-12-13"), 1, 3, SalesShop::customer(), 9);
    shop.exec(QStringLiteral("update xf set zhiyuanbianhao = 'ZY404' where luishuihao = 'SF261213000007'"));
    // A second repair spread over two lines.
    line(shop, QStringLiteral("SF261213000008"), QStringLiteral("2026-12-13"), 2, 1, SalesShop::customer(), 40);
    // Both lines carry fee 40; the expected repair total of 20 + 30 + 40 = 90 counts it once per
    // document and leaves out the 15 and the 9.
    line(shop, QStringLiteral("SF261213000008"), QStringLiteral("2026-12-13"), 3, 2, SalesShop::customer(), 40,
         QStringLiteral("CP2"));
    const SalesList list(*shop.dm, mode);
    std::optional<ListRows> rows = list.open(view, DateRange::between(SalesShop::day(), SalesShop::day()));
    QVERIFY(rows);
    const QStringList numbers = column(*rows->rows, QStringLiteral("流水号"));
    QVERIFY(!numbers.contains(QStringLiteral("SF261213000006")));
    QVERIFY(!numbers.contains(QStringLiteral("SF261213000007")));
    QCOMPARE(rows->footer.value(QStringLiteral("客户名称")).toInt(), numbers.size());
    for (const QString &field : {QStringLiteral("总数量"), QStringLiteral("总金额"), QStringLiteral("本单实收金额"),
                                 QStringLiteral("维修工时费")}) {
        double sum = 0;
        for (const QString &value : column(*rows->rows, field))
            sum += value.toDouble();
        QCOMPARE(rows->footer.value(field).toDouble(), sum);
    }
    if (mode == SalesList::Mode::Repair)
        QCOMPARE(rows->footer.value(QStringLiteral("维修工时费")).toDouble(), 20.0 + 30 + 40);
}

void tst_SalesLists::listsReadTheirCoveringIndexes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("sorts");
    // Only SQL text and parameters are built here; the test takes the plans on a fresh shop whose
    // schema holds the indexes.
    const SalesShop shop;
    const SalesList list(*shop.dm, SalesList::Mode::Sales);
    const ActualSales actual(*shop.dm);
    // A year-long period ending on the pinned day and an all-data range, the two shapes whose
    // plans differ.
    const DateRange year = DateRange::between(QDate(2025, 12, 14), SalesShop::day());
    const DateRange all = DateRange::allData(SalesShop::day());
    // The sums come from the documents' and customers' running totals; the
    // documents of a period are sorted into number order once, after they
    // are summed. The footers sum the rows of totals as they lie; only the
    // few documents of several rows are grouped apart (the one sort there).
    QTest::newRow("sales list, a year") << list.statement(SalesList::View::Dated) << year.params()
                                        << QStringLiteral("SEARCH d USING INDEX ix_xf_doc_total_day") << 1;
    QTest::newRow("sales list footer, a year") << list.footerStatement(SalesList::View::Dated) << year.params()
                                               << QStringLiteral("SEARCH d USING INDEX ix_xf_doc_total_day") << 1;
    QTest::newRow("sales list footer, all data")
        << list.footerStatement(SalesList::View::All) << QVariantMap()
        << QStringLiteral("SCAN xf_doc_total USING COVERING INDEX ix_xf_doc_total_key") << 1;
    // Rows that pass false as the second argument expect at most the sorts in their last column:
    // one for a period's list, none for the footers or the all-data list.
    QTest::newRow("sales list, a year, no document split")
        << list.statement(SalesList::View::Dated, false) << year.params()
        << QStringLiteral("SEARCH d USING INDEX ix_xf_doc_total_day") << 1;
    QTest::newRow("sales list footer, a year, no document split")
        << list.footerStatement(SalesList::View::Dated, false) << year.params()
        << QStringLiteral("SEARCH d USING INDEX ix_xf_doc_total_day") << 0;
    QTest::newRow("sales list footer, all data, no document split")
        << list.footerStatement(SalesList::View::All, false) << QVariantMap() << QStringLiteral("SCAN d") << 0;
    // All data streams in number order: the first screen before the last row.
    QTest::newRow("sales list, all data, no document split")
        << list.statement(SalesList::View::All, false) << QVariantMap()
        << QStringLiteral("SCAN d USING INDEX ix_xf_doc_total_key") << 0;
    QTest::newRow("sales list, all data") << list.statement(SalesList::View::All) << QVariantMap()
                                          << QStringLiteral("SCAN d USING INDEX ix_xf_doc_total_key") << 0;
    // Over a period, actual sales read the document totals by customer; over all data they search
    // the customers' running totals.
    QTest::newRow("actual sales, a year") << actual.statement(year) << year.params()
                                          << QStringLiteral("SEARCH d USING COVERING INDEX ix_xf_doc_total_kehu") << 0;
    QTest::newRow("actual sales, all data")
        << actual.statement(all) << all.params() << QStringLiteral("SEARCH k USING INDEX ix_xf_kehu_total_code") << 0;
}

// On ten years of lines a plan that reads the table or sorts the lines takes
// seconds where these take a fraction of one.
void tst_SalesLists::listsReadTheirCoveringIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QVariantMap, params);
    QFETCH(QString, index);
    QFETCH(int, sorts);
    SalesShop shop;
    // SQLite's EXPLAIN QUERY PLAN returns one row per step, with the step's text in the fourth
    // column, index 3.
    QSqlQuery plan = shop.dm->OpenQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(QStringLiteral(" | "));
    // The plan must name the expected index, and the full plan is printed on failure. Any step on
    // a table or alias starting with x must be on an xf_ table or be the lookup of lines by
    // document number, so raw lines are never scanned.
    QVERIFY2(text.contains(index), qPrintable(text));
    // The lines are read only for the texts of a shown document.
    for (const QString &step : steps)
        if (step.startsWith(QLatin1String("SCAN x")) || step.startsWith(QLatin1String("SEARCH x")))
            QVERIFY2(step.startsWith(QLatin1String("SCAN xf_")) || step.startsWith(QLatin1String("SEARCH xf_"))
                         || step == QStringLiteral("SEARCH x USING INDEX ix_xf_luishuihao (luishuihao=?)"),
                     qPrintable(text));
    // Each TEMP B-TREE step is a sort or grouping SQLite builds on the fly; the count must match
    // exactly, so an added sort fails as well as a lost index.
    QCOMPARE(text.count(QStringLiteral("TEMP B-TREE")), sorts);
}

void tst_SalesLists::salesListsEqualTheirLines_data()
{
    QTest::addColumn<SalesList::Mode>("mode");
    QTest::addColumn<SalesList::View>("view");
    QTest::addColumn<DateRange>("range");
    QTest::addColumn<QString>("lines");
    const auto sales = SalesList::Mode::Sales;
    const auto repair = SalesList::Mode::Repair;
    // The reference predicates mirror what each view selects: sales keep positive quantities with
    // goods, the opening view also drops repairs, and repairs are any line with a fee.
    const QString goods = QStringLiteral("xf.xiaoshoushuliang > 0 AND xf.chanpinbianhao IS NOT NULL");
    const QString period = QStringLiteral(" AND xf.riqi BETWEEN :begindate AND :enddate");
    const DateRange today = DateRange::between(SalesShop::day(), SalesShop::day());
    const DateRange december = DateRange::between(QDate(2026, 12, 1), SalesShop::day());
    const DateRange twelfth = DateRange::between(QDate(2026, 12, 12), QDate(2026, 12, 12));
    QTest::newRow("sales, opening") << sales << SalesList::View::Opening << today
                                    << goods + " AND coalesce(xf.weixiufei,0) = 0" + period;
    QTest::newRow("sales, query") << sales << SalesList::View::Dated << december << goods + period;
    // The one-day period holding the late-evening document, so the range must cover that whole
    // day.
    QTest::newRow("sales, query, a late sale's day") << sales << SalesList::View::Dated << twelfth << goods + period;
    // A day whose two documents each have one line, so no document of several rows is in the
    // period.
    QTest::newRow("sales, query, no document split")
        << sales << SalesList::View::Dated << DateRange::between(QDate(2026, 11, 30), QDate(2026, 11, 30))
        << goods + period;
    QTest::newRow("sales, all") << sales << SalesList::View::All << december << goods;
    QTest::newRow("repairs, opening") << repair << SalesList::View::Opening << today
                                      << QStringLiteral("xf.weixiufei > 0");
    QTest::newRow("repairs, query") << repair << SalesList::View::Dated << december
                                    << QStringLiteral("xf.weixiufei > 0") + period;
    QTest::newRow("repairs, all") << repair << SalesList::View::All << december << QStringLiteral("xf.weixiufei > 0");
}

// The lists read the documents' running totals; summed from the lines
// instead, every row and the footer come out the same.
void tst_SalesLists::salesListsEqualTheirLines()
{
    QFETCH(SalesList::Mode, mode);
    QFETCH(SalesList::View, view);
    QFETCH(DateRange, range);
    QFETCH(QString, lines);
    TotalsShop shop;
    // A failing QVERIFY inside the TotalsShop constructor only leaves the constructor, so the test
    // must stop here itself.
    if (QTest::currentTestFailed())
        return;
    const SalesList list(*shop.dm, mode);
    std::optional<ListRows> listed = list.open(view, range);
    QVERIFY(listed);
    // All views bind no dates, matching a reference predicate that has no period.
    const QVariantMap params = view == SalesList::View::All ? QVariantMap() : range.params();
    // The reference joins customers and staff with inner joins, so documents of a removed customer
    // drop out as they do in the lists. Per-document fields use min, which is the same on every
    // line of a document, and amounts are summed from price times quantity, so deleted and edited
    // lines count as they now lie.
    std::unique_ptr<QSqlQueryModel> fromLines = shop.dm->OpenDataSet(
        QStringLiteral(
            "SELECT xf.luishuihao AS 流水号, min(xf.riqi) AS 日期, min(khinfo.编号) AS 编号,"
            " min(khinfo.客户名称) AS 客户名称, TOTAL(xf.xiaoshoushuliang) AS 总数量,"
            " TOTAL(xf.xiaoshoudanjia * xf.xiaoshoushuliang) AS 总金额, min(xf.bdss) AS 本单实收金额,"
            " min(zyinfo.姓名) AS 经办职员, min(xf.beizhu) AS 备注, min(coalesce(xf.weixiufei,0)) AS 维修工时费,"
            " min(xf.weixiuxiangmu) AS 维修项目, min(xf.weixiubeizhu) AS 维修备注"
            " FROM xf JOIN khinfo ON khinfo.编号 = xf.kehubianhao JOIN zyinfo ON zyinfo.编号 = xf.zhiyuanbianhao"
            " WHERE %1 GROUP BY xf.luishuihao ORDER BY xf.luishuihao")
            .arg(lines),
        params);
    // The first field is the one the footer count sits under.
    const QStringList fields{"客户名称",     "流水号",   "日期", "编号",       "总数量",   "总金额",
                             "本单实收金额", "经办职员", "备注", "维修工时费", "维修项目", "维修备注"};
    const QList<QStringList> expected = table(*fromLines, fields);
    // An empty reference would make the comparison prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(table(*listed->rows, fields), expected);
    const QVariantMap footer = sums(expected, fields,
                                    {QStringLiteral("总数量"), QStringLiteral("总金额"), QStringLiteral("本单实收金额"),
                                     QStringLiteral("维修工时费")});
    QCOMPARE(listed->footer.keys(), footer.keys());
    // Adding 1 to both sides keeps qFuzzyCompare usable when a total is zero, which it cannot
    // compare on its own.
    for (auto it = footer.cbegin(); it != footer.cend(); ++it)
        QVERIFY2(qFuzzyCompare(1 + listed->footer.value(it.key()).toDouble(), 1 + it.value().toDouble()),
                 qPrintable(it.key() + QLatin1Char(' ') + listed->footer.value(it.key()).toString()
                            + QStringLiteral(" != ") + it.value().toString()));
}

void tst_SalesLists::actualSalesEqualTheirLines_data()
{
    QTest::addColumn<DateRange>("range");
    QTest::newRow("all data") << DateRange::allData(SalesShop::day());
    QTest::newRow("december") << DateRange::between(QDate(2026, 12, 1), SalesShop::day());
    QTest::newRow("the twelfth") << DateRange::between(QDate(2026, 12, 12), QDate(2026, 12, 12));
    QTest::newRow("november") << DateRange::between(QDate(2026, 11, 1), QDate(2026, 11, 30));
}

// The customers' sums, their ranking and the money position, from the
// totals and from the lines.
void tst_SalesLists::actualSalesEqualTheirLines()
{
    QFETCH(DateRange, range);
    TotalsShop shop;
    if (QTest::currentTestFailed())
        return;
    const ActualSales actual(*shop.dm);
    std::optional<ListRows> listed = actual.openList(range);
    QVERIFY(listed);
    // Per customer over non-zero lines: the net quantity, the sales alone and the returns alone;
    // the inner join drops codes missing from the customer table, including the removed customer.
    std::unique_ptr<QSqlQueryModel> fromLines = shop.dm->OpenDataSet(
        QStringLiteral("SELECT khinfo.编号 AS 编号, khinfo.客户名称 AS 客户名称, khinfo.联系电话 AS 联系电话,"
                       " TOTAL(xiaoshoushuliang) AS 实际销售数量,"
                       " TOTAL(CASE WHEN xiaoshoushuliang > 0 THEN xiaoshoushuliang END) AS 销售数量,"
                       " TOTAL(CASE WHEN xiaoshoushuliang < 0 THEN xiaoshoushuliang END) AS 退货数量"
                       " FROM xf JOIN khinfo ON khinfo.编号 = xf.kehubianhao WHERE xiaoshoushuliang <> 0%1"
                       " GROUP BY khinfo.编号 ORDER BY khinfo.编号")
            .arg(range.andCondition(QStringLiteral("riqi"))),
        range.params());
    const QStringList fields{"客户名称", "编号", "联系电话", "实际销售数量", "销售数量", "退货数量"};
    const QList<QStringList> expected = table(*fromLines, fields);
    QCOMPARE(table(*listed->rows, fields), expected);
    // The count under 客户名称 plus the sums of the three quantity columns.
    const QVariantMap footer = sums(expected, fields, fields.mid(3));
    QCOMPARE(listed->footer.keys(), footer.keys());
    for (auto it = footer.cbegin(); it != footer.cend(); ++it)
        QVERIFY(qFuzzyCompare(1 + listed->footer.value(it.key()).toDouble(), 1 + it.value().toDouble()));

    // Fewer than ten customers: all of them, best first.
    QList<QStringList> ranked = expected;
    // The reference is in code order, and stable_sort keeps that order among equal net quantities.
    std::stable_sort(ranked.begin(), ranked.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(3).toDouble() > b.at(3).toDouble();
    });
    std::unique_ptr<QSqlQueryModel> top = actual.openTop(range);
    QVERIFY(top);
    QList<QStringList> shown;
    for (const QStringList &row : ranked)
        shown << QStringList{row.at(0), row.at(1), row.at(3)};
    const QStringList rankFields{"客户名称", "编号", "实际销售数量"};
    QCOMPARE(table(*top, rankFields), shown);

    // The money position takes a from day and a to day, so it is checked only for bounded ranges.
    if (range.all)
        return;
    const std::optional<ActualSales::MoneyPosition> m = actual.openMoneyPosition(range.from, range.to);
    QVERIFY(m);
    QSqlQuery q = shop.dm->OpenQuery(
        QStringLiteral("SELECT TOTAL(xiaoshoudanjia * xiaoshoushuliang),"
                       " TOTAL(CASE WHEN xiaoshoushuliang < 0 THEN xiaoshoudanjia * xiaoshoushuliang END)"
                       " FROM xf WHERE riqi BETWEEN :begindate AND :enddate"),
        range.params());
    QVERIFY(q.next());
    // Receivable is the signed sum of price × quantity with returns included; returned is the sum
    // over negative lines with its sign flipped.
    QCOMPARE(m->receivable, Money::fromDouble(q.value(0).toDouble()));
    QCOMPARE(m->returned, Money::fromDouble(-q.value(1).toDouble()));
}

// A period is read customer by customer, all data in one pass: both match the
// code without regard to case, list a customer whose sales and returns
// cancel, leave out a code unknown to the customer table, and agree when the
// period holds every line.
void tst_SalesLists::actualSalesSumsPerCustomerCode()
{
    ListShop shop;
    shop.exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values ('KH000008', '李明')"));
    // A sale at 20:00 under the upper-case code and a return under the lower-case one, netting to
    // zero.
    line(shop, QStringLiteral("SF261213000009"), QStringLiteral("2026-12-13 20:00:00"), 2, 1,
         QStringLiteral("KH000008"));
    line(shop, QStringLiteral("KHTH261213000002"), QStringLiteral("2026-12-13"), -2, 1, QStringLiteral("kh000008"));
    // Unknown code KH404, which both readings must leave out.
    line(shop, QStringLiteral("SF261213000010"), QStringLiteral("2026-12-13"), 5, 1, QStringLiteral("KH404"));
    const ActualSales actual(*shop.dm);
    std::optional<ListRows> period = actual.openList(DateRange::between(QDate(2026, 12, 1), SalesShop::day()));
    std::optional<ListRows> all = actual.openList(DateRange::allData(SalesShop::day()));
    QVERIFY(period && all);
    // KH000007 holds the fixture's own lines; KH000008 stays listed although its net is 0.
    QCOMPARE(column(*period->rows, QStringLiteral("编号")), QStringList({"KH000007", "KH000008"}));
    for (const QString &field :
         {QStringLiteral("实际销售数量"), QStringLiteral("销售数量"), QStringLiteral("退货数量")}) {
        QCOMPARE(column(*period->rows, field), column(*all->rows, field));
        QCOMPARE(period->footer.value(field), all->footer.value(field));
    }
    // The fixture customer nets 1 + 2 + 3 + 1 + 4 + 1 + 0 - 2 = 10; the month includes the
    // day-before sale, so the period and all-data agree.
    QCOMPARE(column(*period->rows, QStringLiteral("实际销售数量")), QStringList({"10", "0"}));
    QCOMPARE(column(*period->rows, QStringLiteral("退货数量")), QStringList({"-2", "-2"}));
}

void tst_SalesLists::returnListFiltersByCustomerCode()
{
    ListShop shop;
    // Two customers of the same name.
    shop.exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values ('KH000008', '李明')"));
    // A second return, one at 4, so the day's return amount is 2 × 3 + 1 × 4 = 10.
    line(shop, QStringLiteral("KHTH261213000002"), QStringLiteral("2026-12-13 09:00:00"), -1, 4,
         QStringLiteral("KH000008"));
    // An unknown goods is not listed (inner join).
    line(shop, QStringLiteral("KHTH261213000003"), QStringLiteral("2026-12-13"), -1, 4, SalesShop::customer(), 0,
         QStringLiteral("CP404"));
    const CustomerReturnList list(*shop.dm);
    const QList<CustomerNode> nodes = *list.openCustomers();
    QCOMPARE(nodes.size(), 2);
    // Both customers share a name, so only a filter by code can tell them apart.
    QCOMPARE(nodes.at(0).name, nodes.at(1).name);

    std::optional<ListRows> all = list.open({DateRange::between(SalesShop::day(), SalesShop::day()), QString()});
    // Returned quantities show as positive numbers.
    QCOMPARE(column(*all->rows, QStringLiteral("流水号")), QStringList({"KHTH261213000001", "KHTH261213000002"}));
    QCOMPARE(column(*all->rows, QStringLiteral("退货数量")), QStringList({"2", "1"}));
    QCOMPARE(all->footer.value(QStringLiteral("退货金额")).toDouble(), 10.0);

    // Over all data the code filter keeps only KH000008's return, even though the fixture customer
    // has the same name.
    std::optional<ListRows> one = list.open({DateRange::allData(SalesShop::day()), QStringLiteral("KH000008")});
    QCOMPARE(column(*one->rows, QStringLiteral("流水号")), QStringList{"KHTH261213000002"});
}

void tst_SalesLists::actualSalesKeepsTiesAtTenthPlace()
{
    SalesShop shop;
    // Customers C01..C12 buying 12, 11, ... with C10 and C11 tied at 3.
    const QList<int> bought{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 3, 1};
    for (int i = 0; i < bought.size(); ++i) {
        // Codes C01 to C12, zero-padded to two digits so text order matches number order.
        const QString code = QStringLiteral("C%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        shop.exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values (:c, :c)"),
                  {{QStringLiteral("c"), code}});
        // Each customer buys one more than its target and returns one, so its net equals the
        // target and its returns are -1.
        line(shop, QStringLiteral("SF%1").arg(i), QStringLiteral("2026-12-13"), bought.at(i) + 1, 1, code);
        line(shop, QStringLiteral("KHTH%1").arg(i), QStringLiteral("2026-12-13"), -1, 1, code);
    }
    const ActualSales actual(*shop.dm);
    std::unique_ptr<QSqlQueryModel> top = actual.openTop(DateRange::allData(SalesShop::day()));
    QVERIFY(top);
    QStringList expected;
    // Ten places plus the customer tied with the tenth gives C01 to C11, leaving out C12 at 1.
    for (int i = 1; i <= 11; ++i)
        expected << QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(column(*top, QStringLiteral("编号")), expected);
    QCOMPARE(column(*top, QStringLiteral("退货数量")).first(), QStringLiteral("-1"));

    std::optional<ListRows> list = actual.openList(DateRange::between(SalesShop::day(), SalesShop::day()));
    QCOMPARE(list->rows->rowCount(), 12);
    // Net 12 + 11 + … + 3 + 3 + 1 = 79; twelve returns of one give -12.
    QCOMPARE(list->footer.value(QStringLiteral("实际销售数量")).toDouble(), 79.0);
    QCOMPARE(list->footer.value(QStringLiteral("退货数量")).toDouble(), -12.0);
    // A period after every line gives an empty list rather than a failure.
    QCOMPARE(actual.openList(DateRange::between(QDate(2026, 12, 14), QDate(2026, 12, 20)))->rows->rowCount(), 0);
}

void tst_SalesLists::moneyPosition()
{
    ListShop shop;
    // The test expects the first value back as the balance and no debt.
    shop.setAccount(15, 0);
    // One payment of 12.5 during the pinned day and one of 100 on the day before; only the first
    // falls inside a one-day position.
    shop.exec(QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine) values ('X','2026-12-13 10:00:00',"
                             "12.5), ('X','2026-12-12',100)"));
    const std::optional<ActualSales::MoneyPosition> m =
        ActualSales(*shop.dm).openMoneyPosition(SalesShop::day(), SalesShop::day());
    QVERIFY(m);
    // Today's lines: 4 + 3 + 5 + 8 + 2 + 0 - 6.
    QCOMPARE(m->receivable, Money::fromDouble(16));
    QCOMPARE(m->received, Money::fromDouble(12.5));
    QCOMPARE(m->balance, Money::fromDouble(15));
    QCOMPARE(m->debt, Money());
    // The single return line, 2 × 3.
    QCOMPARE(m->returned, Money::fromDouble(6));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_SalesLists)
#include "tst_saleslists.moc"
