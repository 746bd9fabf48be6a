/*
 * Checks that all-data summaries equal the same summaries computed from lines over a span that
 * takes in every line. This covers each SalesStatistics kind and BusinessSummary, with and without
 * a category filter. The fixture writes lines both through SalesDocument settlement and through
 * direct SQL, and deletes a settled document, so all-data results must track every kind of write.
 * Rows, footers and rankings are flattened to text, with numbers at four places and fields sorted
 * within each row. Type and column order therefore don't matter, while row order does.
 */
#include "StatisticsFixture.h"
#include "sales/SalesDocument.h"
#include "statistics/BusinessSummary.h"
#include "statistics/SalesStatistics.h"

#include <QtTest>

namespace {

// All data is read from the running totals, a period from the lines: over a
// period that takes in every line both must give the same rows, footers and
// rankings.
DateRange everything()
{
    // A span rather than allData, wide enough to take in every dated line of the fixture.
    return DateRange::between(QDate(2000, 1, 1), QDate(2099, 12, 31));
}

// A shop whose lines went through the save paths: settled sales and a
// repair, a POS sale, customer returns, a line of quantity 0, purchases and
// supplier returns, a document deleted after settlement (its customer, staff
// member and goods have no other lines) and two goods of one name.
struct TotalsShop : StatisticsShop
{
    TotalsShop()
    {
        // CP1 and CP2 share a name, as do KH1 and KH3, so rows must stay per code.
        category(QStringLiteral("T1"), QString(), QStringLiteral("文具"));
        category(QStringLiteral("T2"), QString(), QStringLiteral("其他"));
        addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 50, 6, QString(), QStringLiteral("T1"));
        addGoods(QStringLiteral("CP2"), QStringLiteral("钢笔"), 50, 12, QString(), QStringLiteral("T2"));
        addGoods(QStringLiteral("CP3"), QStringLiteral("橡皮"), 50, 0.2, QString(), QStringLiteral("T2"));
        addGoods(QStringLiteral("CP4"), QStringLiteral("尺子"), 50, 1, QString(), QStringLiteral("T1"));
        addGoods(QStringLiteral("CP5"), QStringLiteral("胶水"), 0, 0, QString(), QStringLiteral("T2"));
        addGoods(QStringLiteral("CP6"), QStringLiteral("墨水"), 0, 0, QString(), QStringLiteral("T1"));
        customer(QStringLiteral("KH1"), QStringLiteral("李明"));
        customer(QStringLiteral("KH2"), QStringLiteral("张华"));
        customer(QStringLiteral("KH3"), QStringLiteral("李明"));
        customer(QStringLiteral("KH4"), QStringLiteral("赵六"));
        staff(QStringLiteral("ZY1"), QStringLiteral("王芳"));
        staff(QStringLiteral("ZY2"), QStringLiteral("赵强"));
        staff(QStringLiteral("ZY3"), QStringLiteral("孙丽"));

        // Prices and quantities are text as typed. The last argument is the full settlement
        // amount.
        settle(SalesDocument::Mode::Sales, header(QStringLiteral("KH1"), QStringLiteral("ZY1"), QDate(2026, 3, 5)),
               {{QStringLiteral("CP1"), QStringLiteral("10"), QStringLiteral("2")},
                {QStringLiteral("CP2"), QStringLiteral("20"), QStringLiteral("1")},
                {QStringLiteral("CP3"), QStringLiteral("0.5"), QStringLiteral("3")}},
               QStringLiteral("41.5"));
        settle(SalesDocument::Mode::Sales, header(QStringLiteral("KH2"), QStringLiteral("ZY2"), QDate(2026, 6, 1)),
               {{QStringLiteral("CP1"), QStringLiteral("9.5"), QStringLiteral("4")},
                {QStringLiteral("CP3"), QStringLiteral("0.5"), QStringLiteral("10")}},
               QStringLiteral("43"));
        // A repair with a part and a fee, and one with a fee only (its
        // placeholder row stays, without goods or quantity).
        SalesHeader repair = header(QStringLiteral("KH1"), QStringLiteral("ZY2"), QDate(2026, 7, 2));
        repair.repairFeeText = QStringLiteral("15");
        repair.repairItem = QStringLiteral("换笔尖");
        settle(SalesDocument::Mode::Repair, repair,
               {{QStringLiteral("CP3"), QStringLiteral("0.5"), QStringLiteral("2")}}, QStringLiteral("16"));
        repair.repairFeeText = QStringLiteral("20");
        settle(SalesDocument::Mode::Repair, repair, {}, QStringLiteral("20"));
        // Goods, customer and staff member of this document sold nothing else.
        const QString gone =
            settle(SalesDocument::Mode::Sales, header(QStringLiteral("KH3"), QStringLiteral("ZY3"), QDate(2026, 8, 8)),
                   {{QStringLiteral("CP4"), QStringLiteral("3"), QStringLiteral("5")}}, QStringLiteral("15"));
        // The settled document is removed straight from xf with SQL, leaving KH3, ZY3 and CP4 with
        // no xf line; they appear in the vanished lists below.
        exec(QStringLiteral("delete from xf where luishuihao = :n"), {{QStringLiteral("n"), gone}});

        // A POS sale as the till writes it: the amount paid on every line.
        for (const auto &[goods, price, quantity] :
             {std::tuple{"CP2", 19.5, 2.0}, std::tuple{"CP1", 10.0, 1.0}, std::tuple{"CP3", 0.5, -1.0}}) {
            // Three lines of SF261120000009, each carrying bdss 48.5 = 19.5 × 2 + 10 × 1 + 0.5 ×
            // −1. xiaojijine is computed in SQL as :p * :q.
            exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang,"
                                " xiaojijine, AvgPrice, riqi, kehubianhao, zhiyuanbianhao, beizhu, posGroupID, bdss)"
                                " values ('SF261120000009', :g, :p, :q, :p * :q, 1, '2026-11-20 10:15:00', 'KH2',"
                                " 'ZY1', 'pos结算', 1, 48.5)"),
                 {{QStringLiteral("g"), QString::fromLatin1(goods)},
                  {QStringLiteral("p"), price},
                  {QStringLiteral("q"), quantity}});
        }
        // Customer returns, one by a customer who bought nothing, of goods
        // that were never sold; a line of quantity 0.
        line(QStringLiteral("TH1"), QStringLiteral("CP1"), 10, -3, QStringLiteral("2026-03-10"), QStringLiteral("KH1"));
        // TH2 is the only line of both KH4 and CP6, and it has a time of day.
        line(QStringLiteral("TH2"), QStringLiteral("CP6"), 8, -1, QStringLiteral("2026-09-01 16:00:00"),
             QStringLiteral("KH4"), QStringLiteral("ZY2"));
        line(QStringLiteral("D9"), QStringLiteral("CP2"), 20, 0, QStringLiteral("2026-06-01"), QStringLiteral("KH2"),
             QStringLiteral("ZY2"), 0);

        // Stock movements for the business summary: CP1 has 进货 and 退货, CP5 only 进货, CP4 only 报损.
        movement(QStringLiteral("CP1"), 100, QStringLiteral("进货"), QStringLiteral("2026-02-01"));
        movement(QStringLiteral("CP1"), 10, QStringLiteral("退货"), QStringLiteral("2026-02-20"));
        movement(QStringLiteral("CP5"), 7, QStringLiteral("进货"), QStringLiteral("2026-05-01"));
        movement(QStringLiteral("CP4"), 3, QStringLiteral("报损"), QStringLiteral("2026-05-02"));
    }

    // Only customer, staff and date are set; every other SalesHeader field keeps its default.
    static SalesHeader header(const QString &customer, const QString &staff, const QDate &date)
    {
        SalesHeader h;
        h.customerCode = customer;
        h.staffCode = staff;
        h.date = date;
        return h;
    }

    // Price and quantity are strings, passed to addLine as a user would enter them.
    struct Line
    {
        QString goods;
        QString price;
        QString quantity;
    };

    // Opens, fills and settles a document in full; its number.
    QString settle(SalesDocument::Mode mode, const SalesHeader &h, const QList<Line> &lines, const QString &due)
    {
        // Any failure to open, add a line or settle returns an empty string. allDataEqualsTheLines
        // checks that no message was shown.
        SalesDocument doc(*dm, dialogs, mode);
        if (!doc.open())
            return QString();
        for (const Line &l : lines) {
            if (!doc.addLine(l.goods, l.price, l.quantity))
                return QString();
        }
        SettlementAmounts amounts;
        amounts.full = due;
        // Today is set to the header date so the settlement is dated by it. It is then set to
        // 2026-12-13, where later allData ranges end.
        dm->setToday(h.date);
        const bool settled = doc.settle(h, SettlementKind::Full, SettlementMethod::Direct, amounts);
        dm->setToday(QDate(2026, 12, 13));
        return settled ? doc.number() : QString();
    }
};

QString shown(const QVariant &value)
{
    // Non-string numbers become fixed four-place text, so 2 and 2.0 compare equal. A string stays
    // as written even when it parses as a number.
    bool number = false;
    const double d = value.toDouble(&number);
    if (number && value.typeId() != QMetaType::QString)
        return QString::number(d, 'f', 4);
    return value.toString();
}

// Every row as "field=value|…" in row order, numbers to 4 places; the
// footer sums riding on each row are left to footerValues.
QStringList rowsOf(QSqlQueryModel &rows)
{
    QStringList all;
    const int n = readAll(rows);
    for (int r = 0; r < n; ++r) {
        const QSqlRecord record = rows.record(r);
        QStringList fields;
        for (int c = 0; c < record.count(); ++c) {
            if (!record.fieldName(c).startsWith(QLatin1String("total_")))
                fields << record.fieldName(c) + u'=' + shown(record.value(c));
        }
        // Sorting makes column order irrelevant, while the order of rows in all still counts.
        fields.sort();
        all << fields.join(u'|');
    }
    return all;
}

QStringList footerOf(const QVariantMap &footer)
{
    QStringList all;
    // QVariantMap iterates in key order, so both footers list in the same order.
    for (auto it = footer.begin(); it != footer.end(); ++it)
        all << it.key() + u'=' + shown(it.value());
    return all;
}

// Sentinel kind that routes a data row to BusinessSummary instead of SalesStatistics.
constexpr int kBusiness = -1;

}

class tst_StatisticsTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allDataEqualsTheLines_data();
    void allDataEqualsTheLines();
    void totalsFollowLaterChanges();
};

void tst_StatisticsTotals::allDataEqualsTheLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("vanished");
    const QStringList none;
    const QStringList t2{QStringLiteral("T2")};
    const auto K = [](SalesSummaryKind k) { return int(k); };
    // KH3 lost its only sale to the deletion and KH4 only returned goods, so neither has a sales
    // row.
    QTest::newRow("customers") << K(SalesSummaryKind::Customers) << none
                               << QStringList{QStringLiteral("KH3"), QStringLiteral("KH4")};
    QTest::newRow("staff") << K(SalesSummaryKind::Staff) << none << QStringList{QStringLiteral("ZY3")};
    QTest::newRow("goods") << K(SalesSummaryKind::Goods) << none
                           << QStringList{QStringLiteral("CP4"), QStringLiteral("CP5"), QStringLiteral("CP6")};
    // With T2 only, CP1 (T1) has no row.
    QTest::newRow("goods, category") << K(SalesSummaryKind::Goods) << t2 << QStringList{QStringLiteral("CP1")};
    // CP6 keeps a row here because its return nets to −1. CP4's sale was deleted and CP5 was only
    // bought.
    QTest::newRow("goods actual") << K(SalesSummaryKind::GoodsActual) << none
                                  << QStringList{QStringLiteral("CP4"), QStringLiteral("CP5")};
    QTest::newRow("goods actual, category") << K(SalesSummaryKind::GoodsActual) << t2 << QStringList{};
    QTest::newRow("customer returns") << K(SalesSummaryKind::CustomerReturns) << none
                                      << QStringList{QStringLiteral("KH3")};
    // CP4 has only the deleted sale and a 报损 movement, yet it must have no row.
    QTest::newRow("business summary") << kBusiness << none << QStringList{QStringLiteral("CP4")};
    QTest::newRow("business summary, category") << kBusiness << t2 << QStringList{QStringLiteral("CP1")};
}

void tst_StatisticsTotals::allDataEqualsTheLines()
{
    QFETCH(int, kind);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, vanished);
    TotalsShop shop;
    // A message during setup means a settlement failed, and the messages are printed.
    QVERIFY2(shop.dialogs.shown.isEmpty(), qPrintable(shop.dialogs.shown.join(u'\n')));
    const DateRange all = DateRange::allData(shop.dm->today());
    // An empty category list means no filter at all, not a filter on nothing.
    const std::optional<QSet<QString>> filter =
        categories.isEmpty() ? std::nullopt : std::optional(QSet<QString>(categories.begin(), categories.end()));

    std::unique_ptr<QSqlQueryModel> kept, lines, keptTop, linesTop;
    QVariantMap keptFooter, linesFooter;
    if (kind == kBusiness) {
        BusinessSummary summary(*shop.dm);
        summary.setCategories(filter);
        kept = summary.list(all);
        lines = summary.list(everything());
        keptFooter = summary.footerValues(*kept);
        linesFooter = summary.footerValues(*lines);
        keptTop = summary.top(all);
        linesTop = summary.top(everything());
    } else {
        SalesStatistics statistics(*shop.dm, SalesSummaryKind(kind));
        statistics.setCategories(filter);
        kept = statistics.list(all);
        lines = statistics.list(everything());
        keptFooter = statistics.footerValues(*kept);
        linesFooter = statistics.footerValues(*lines);
        keptTop = statistics.top(all);
        linesTop = statistics.top(everything());
    }
    const QStringList keptRows = rowsOf(*kept);
    // An empty result would let every later comparison pass.
    QVERIFY(!keptRows.isEmpty());
    QCOMPARE(keptRows, rowsOf(*lines));
    QCOMPARE(footerOf(keptFooter), footerOf(linesFooter));
    QCOMPARE(rowsOf(*keptTop), rowsOf(*linesTop));
    // A code whose lines of this sort are all gone has no row at all.
    const QStringList codes = fieldValues(*kept, QStringLiteral("编号"));
    for (const QString &code : vanished)
        QVERIFY2(!codes.contains(code, Qt::CaseInsensitive), qPrintable(code));
}

// Lines changed after the summaries were first read: the totals move with
// them, down to a row that disappears when its last line goes.
void tst_StatisticsTotals::totalsFollowLaterChanges()
{
    TotalsShop shop;
    // After setup, CP2's POS quantity becomes 6, TH1 moves from KH1 to KH4, and CP6's only line
    // goes.
    shop.exec(QStringLiteral("update xf set xiaoshoushuliang = 6 where luishuihao = 'SF261120000009'"
                             " and chanpinbianhao = 'CP2'"));
    shop.exec(QStringLiteral("update xf set kehubianhao = 'KH4' where luishuihao = 'TH1'"));
    shop.exec(QStringLiteral("delete from xf where chanpinbianhao = 'CP6'"));
    for (SalesSummaryKind kind : {SalesSummaryKind::Customers, SalesSummaryKind::Goods, SalesSummaryKind::GoodsActual,
                                  SalesSummaryKind::CustomerReturns}) {
        SalesStatistics statistics(*shop.dm, kind);
        std::unique_ptr<QSqlQueryModel> kept = statistics.list(DateRange::allData(shop.dm->today()));
        std::unique_ptr<QSqlQueryModel> lines = statistics.list(everything());
        QCOMPARE(rowsOf(*kept), rowsOf(*lines));
        QCOMPARE(footerOf(statistics.footerValues(*kept)), footerOf(statistics.footerValues(*lines)));
        QVERIFY(!fieldValues(*kept, QStringLiteral("编号")).contains(QStringLiteral("CP6")));
    }
    SalesStatistics returns(*shop.dm, SalesSummaryKind::CustomerReturns);
    std::unique_ptr<QSqlQueryModel> rows = returns.list(DateRange::allData(shop.dm->today()));
    // Returns now come from KH2's POS line of −1 and from KH4 through TH1. KH1 lost its return,
    // and TH2 is gone.
    QCOMPARE(fieldValues(*rows, QStringLiteral("编号")), (QStringList{QStringLiteral("KH2"), QStringLiteral("KH4")}));
}

QTEST_GUILESS_MAIN(tst_StatisticsTotals)
#include "tst_statisticstotals.moc"
