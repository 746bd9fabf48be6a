/*
 * Tests WholeResult, which takes a GridModel over a model that reads query rows in batches and
 * yields a model holding every row. Each case compares it with a reference in which the same query
 * is read to the end with fetchAll. initTestCase fills one temporary SQLite file with kGoods rows
 * shared by all cases. open executes a prepared statement with positional and named bindings and
 * hands the query to a QSqlQueryModel, and listOn sets the same six grid columns on every list.
 * The cases check cells role by role, when bulk() reports a bulk read, footers and background, and
 * byte-equal exports.
 */
#include "data/ExportGrid.h"
#include "data/GridFilterModel.h"
#include "data/GridModel.h"
#include "data/WholeResult.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// More goods than Qt's model reads in one batch, with every kind of value:
// Chinese text, integers, reals, nulls (every seventh price) and blobs.
constexpr int kGoods = 1000;

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestWholeResult : public QObject
{
    Q_OBJECT

private:
    // Holds the database file and the export outputs for the whole run.
    QTemporaryDir m_dir;
    // The named "wholeresult" connection is shared by every case and removed in cleanupTestCase.
    QSqlDatabase m_db;

    std::unique_ptr<QSqlQueryModel> open(const QString &sql, const QVariantList &positional, const QVariantMap &named)
    {
        QSqlQuery q(m_db);
        // A failing prepare or exec aborts the run, since no case can check anything without its
        // rows.
        if (!q.prepare(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        for (const QVariant &v : positional)
            q.addBindValue(v);
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            q.bindValue(it.key(), it.value());
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        auto model = std::make_unique<QSqlQueryModel>();
        // The model reads rows lazily from here on, so only a first batch is present until more is
        // fetched.
        model->setQuery(std::move(q));
        return model;
    }

    static void listOn(GridModel &grid, QAbstractItemModel &rows)
    {
        grid.setSourceModel(&rows);
        // The columns pick the query's aliases by name. 照片 is hidden, 进价 is shown as money, 数量 is
        // summed and shows negatives in red, and 编号 carries the footer label. That is why footers
        // are compared on column 3.
        grid.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("产品名称"), GridColumn("进价").money(),
                         GridColumn("数量").negativesRed().sum(), GridColumn("照片").hide(), GridColumn("入库日期")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = QSqlDatabase::addDatabase("QSQLITE", "wholeresult");
        m_db.setDatabaseName(m_dir.filePath("shop.db"));
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE spinfo (bianhao TEXT, mingcheng TEXT, jinjia REAL, kucun INTEGER,"
                       " pic BLOB, rq TEXT)"));
        // A single transaction keeps the 1000 inserts to one commit.
        QVERIFY(m_db.transaction());
        QVERIFY(q.prepare("INSERT INTO spinfo VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kGoods; ++i) {
            q.addBindValue(QString("CP%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QString("铅笔 %1 号, \"特\"").arg(i));
            q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(i * 0.25 + 0.1));
            // Every fifth stock is negative, and the factor pushes values past 32 bits: i = 999
            // gives 999000006993, and i = 5 gives -5000000035.
            q.addBindValue(qint64(i % 5 == 0 ? -i : i) * 1000000007LL);
            q.addBindValue(i % 3 == 0 ? QVariant(QByteArray("\x00\xff", 2)) : QVariant());
            // Row i is dated i days after 2024-01-01, so i = 31 is 2024-02-01 and i = 730 is
            // 2025-12-31.
            q.addBindValue(QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(m_db.commit());
    }

    void cleanupTestCase()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("wholeresult");
    }

    // The bulk read gives exactly what Qt's model gives, cell by cell, in
    // every role a print or an export reads.
    void sameCellsAsTheModel_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("positional");
        QTest::addColumn<QVariantMap>("named");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("bulk");

        const QString columns = "SELECT bianhao AS 编号, mingcheng AS 产品名称, jinjia AS 进价, kucun AS 数量,"
                                " pic AS 照片, rq AS 入库日期 FROM spinfo";
        // The expected 701 for the named row counts days 31 to 730 (700 rows) plus CP000003. The
        // second :from adds nothing, since it equals the range's lower bound.
        QTest::newRow("no values") << columns + " ORDER BY bianhao" << QVariantList() << QVariantMap() << kGoods
                                   << true;
        QTest::newRow("named, one used twice")
            << columns + " WHERE rq BETWEEN :from AND :to OR bianhao = :code OR rq = :from ORDER BY bianhao DESC"
            << QVariantList() << QVariantMap{{":from", "2024-02-01"}, {":to", "2025-12-31"}, {":code", "CP000003"}}
            << 701 << true;
        // No stock is below -5000000000000, so this keeps rows with positive stock and a price.
        // That is 686 of them, since 0 and multiples of 5 or 7 drop out, but the case only demands
        // more than 256 (rows = 0).
        QTest::newRow("positional, numbers") << columns + " WHERE kucun > ? AND jinjia IS NOT NULL OR kucun < ?"
                                             << QVariantList{qint64(0), -5000000000000LL} << QVariantMap() << 0 << true;
        // Read in one batch already: the model is used as it is.
        QTest::newRow("short list") << columns + " WHERE bianhao < :code" << QVariantList()
                                    << QVariantMap{{":code", "CP000010"}} << 10 << false;
    }

    void sameCellsAsTheModel()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, positional);
        QFETCH(QVariantMap, named);
        QFETCH(int, rows);
        QFETCH(bool, bulk);

        std::unique_ptr<QSqlQueryModel> lazy = open(sql, positional, named);
        GridModel shown;
        listOn(shown, *lazy);
        WholeResult whole(shown);
        QCOMPARE(whole.bulk(), bulk);

        std::unique_ptr<QSqlQueryModel> fetched = open(sql, positional, named);
        GridModel reference;
        listOn(reference, *fetched);
        reference.fetchAll();
        if (rows > 0)
            QCOMPARE(reference.rowCount(), rows);
        else
            QVERIFY(reference.rowCount() > 256);

        GridModel &got = whole.model();
        QCOMPARE(got.rowCount(), reference.rowCount());
        QCOMPARE(got.columnCount(), reference.columnCount());
        for (int r = 0; r < reference.rowCount(); ++r) {
            for (int c = 0; c < reference.columnCount(); ++c) {
                const QModelIndex a = got.index(r, c);
                const QModelIndex b = reference.index(r, c);
                for (int role : {int(Qt::DisplayRole), int(GridModel::TextRole), int(GridModel::ValueRole),
                                 int(Qt::ForegroundRole), int(Qt::TextAlignmentRole)}) {
                    const QVariant x = got.data(a, role);
                    const QVariant y = reference.data(b, role);
                    // QVariant equality can hold across numeric types, so type and nullness are
                    // compared too.
                    if (x != y || x.metaType() != y.metaType() || x.isNull() != y.isNull())
                        QFAIL(qPrintable(QString("row %1, column %2, role %3: %4 (%5) against %6 (%7)")
                                             .arg(r)
                                             .arg(c)
                                             .arg(role)
                                             .arg(x.toString(), x.typeName(), y.toString(), y.typeName())));
                }
            }
        }
        // The 数量 footer sums every row, so it matches only if the bulk read covered them all.
        QCOMPARE(got.footerText(3), reference.footerText(3));
    }

    // Under a grid's filter (as every screen's list is) the list is read
    // again only while the filter passes every row as it is; otherwise the
    // rows shown are read, in the order shown.
    void underAGridFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("bulk");
        // "keyword" keeps CP000990 to CP000999. "condition" keeps CP000000 to CP000009 and then
        // odd rows, giving 5 that start at CP000001. "order" keeps all rows but reversed, so the
        // rows are read as shown instead of in bulk.
        QTest::newRow("passes all") << "" << kGoods << "CP000000" << true;
        QTest::newRow("keyword") << "keyword" << 10 << "CP000990" << false;
        QTest::newRow("condition") << "condition" << 5 << "CP000001" << false;
        QTest::newRow("ordered") << "order" << kGoods << "CP000999" << false;
    }

    void underAGridFilter()
    {
        QFETCH(QString, filter);
        QFETCH(int, rows);
        QFETCH(QString, first);
        QFETCH(bool, bulk);

        std::unique_ptr<QSqlQueryModel> lazy = open("SELECT bianhao AS 编号, mingcheng AS 产品名称, jinjia AS 进价,"
                                                    " kucun AS 数量, pic AS 照片, rq AS 入库日期 FROM spinfo"
                                                    " ORDER BY bianhao",
                                                    {}, {});
        GridFilterModel rowsShown;
        rowsShown.setSourceModel(lazy.get());
        if (filter == "keyword")
            rowsShown.setKeyword("CP00099");
        else if (filter == "condition")
            rowsShown.setColumnFilter(0, "CP00000");
        else if (filter == "order")
            rowsShown.sort(0, Qt::DescendingOrder);
        if (filter == "condition")
            rowsShown.setRowFilter([](const QAbstractItemModel &, int row) { return row % 2 == 1; });
        GridModel shown;
        listOn(shown, rowsShown);
        WholeResult whole(shown);
        QCOMPARE(whole.bulk(), bulk);
        QCOMPARE(whole.model().rowCount(), rows);
        QCOMPARE(whole.model().value(0, "编号").toString(), first);
        // The shown list is read to the end so that its last row exists for the comparison.
        shown.fetchAll();
        QCOMPARE(whole.model().value(rows - 1, "数量"), shown.value(rows - 1, "数量"));
    }

    // What the screen set on its list goes with the rows: supplied footers
    // and the rows' background.
    void keepsFootersAndBackground()
    {
        std::unique_ptr<QSqlQueryModel> lazy = open("SELECT bianhao AS 编号, kucun AS 数量 FROM spinfo", {}, {});
        GridModel shown;
        listOn(shown, *lazy);
        shown.setFooterValues({{"数量", 42.0}});
        shown.setRowBackground(QColor(166, 202, 240));
        WholeResult whole(shown);
        QVERIFY(whole.bulk());
        QCOMPARE(whole.model().rowCount(), kGoods);
        QCOMPARE(whole.model().footerText(3), shown.footerText(3));
        // The last row of the whole result has the background that the first shown row has.
        QCOMPARE(whole.model().data(whole.model().index(kGoods - 1, 0), Qt::BackgroundRole),
                 shown.data(shown.index(0, 0), Qt::BackgroundRole));
        // The list on screen is left as it was: one batch read, not all.
        QVERIFY(shown.rowCount() < kGoods);
    }

    // An export of a list read lazily writes the same file as an export of
    // the same list read to the end through Qt.
    void exportWritesEveryRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("csv") << int(GridExport::FileType::Csv);
        QTest::newRow("text") << int(GridExport::FileType::Text);
        QTest::newRow("web page") << int(GridExport::FileType::Html);
    }

    void exportWritesEveryRow()
    {
        QFETCH(int, type);
        const QString sql = "SELECT bianhao AS 编号, mingcheng AS 产品名称, jinjia AS 进价, kucun AS 数量,"
                            " pic AS 照片, rq AS 入库日期 FROM spinfo ORDER BY bianhao";
        const auto fileType = GridExport::FileType(type);

        std::unique_ptr<QSqlQueryModel> lazy = open(sql, {}, {});
        GridModel shown;
        listOn(shown, *lazy);
        // The web page is titled by the file's name: both files get the same.
        const QString name = "list." + GridExport::extension(fileType);
        QVERIFY(QDir(m_dir.path()).mkpath("bulk") && QDir(m_dir.path()).mkpath("reference"));
        const QString bulkPath = m_dir.filePath("bulk/" + name);
        QString error;
        // The lazily read list goes to the export as it is, so the export has to read every row
        // through WholeResult.
        QVERIFY2(GridExport::write(bulkPath, fileType, shown, GridExport::visibleColumns(shown), &error),
                 qPrintable(error));

        std::unique_ptr<QSqlQueryModel> fetched = open(sql, {}, {});
        GridModel reference;
        listOn(reference, *fetched);
        reference.fetchAll();
        QSortFilterProxyModel plain;   // not a list: fetched and read through Qt
        plain.setSourceModel(&reference);
        const QString refPath = m_dir.filePath("reference/" + name);
        QVERIFY2(GridExport::write(refPath, fileType, plain, GridExport::visibleColumns(reference), &error),
                 qPrintable(error));

        const QByteArray got = readFile(bulkPath);
        // The last code must be in the file, not only the first batch.
        QVERIFY(got.contains("CP000999"));
        QCOMPARE(got, readFile(refPath));
    }
};

QTEST_GUILESS_MAIN(TestWholeResult)
#include "tst_wholeresult.moc"
