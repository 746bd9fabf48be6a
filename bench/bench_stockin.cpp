// Saving a 50-line stock-in document on a shop with 300,000 goods, against
// one bare SQLite transaction doing the same inserts and updates (straight
// on the SQLite library, and the same through Qt SQL).
//
// The 300,000-goods database is made once and kept in the build folder
// (bench_stockin_300k.db); every run works on a fresh copy of it.
//
// To see what an index or a trigger costs a save, name it in
// STATIONER_BENCH_DROP_INDEXES or STATIONER_BENCH_DROP_TRIGGERS
// (comma-separated): it is dropped from the copy before anything is timed.
// With STATIONER_BENCH_HISTORY=n the shop also holds n purchase lines of ten
// years (kept as bench_stockin_300k_history<n>.db), so that the indexes and
// totals hold a shop's history rather than nothing.
// Each repetition is one save, so the "median" rows are per-save medians;
// repetitions of the three benchmarks run interleaved, each on its own
// connection kept open (WAL, synchronous=FULL, as the program's), so that
// all meet the same disk: a commit waits for its fsync.

#include "data/TDM_frm.h"
#include "purchasing/StockInDocument.h"
#include "RecordingDialogs.h"
#include "SqliteLibrary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGoods = 300000;
constexpr int kLines = 50;
constexpr int kRepetitions = 200;

QString buildDir()
{
    return QCoreApplication::applicationDirPath();
}

void removeDatabase(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The cached shop: 300,000 goods spread over 200 categories, each with a
// barcode, stock and an average cost.
QString cachedShop()
{
    const QString path = buildDir() + QStringLiteral("/bench_stockin_300k.db");
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    removeDatabase(building);
    RecordingDialogs dialogs;
    {
        TDM_frm dm(buildDir(), dialogs);
        dm.connectTo(building);
        dm.ExecuteSQL(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO spinfo (bianhao, pbianhao, mingcheng, pinyin, tiaoxingma, xinghao, guige,"
                           "  jiliangdanwei, jinjia, cankaoshoujia, kucun, cptype, AvgPrice)"
                           " SELECT printf('CP%06d', i), printf('T%06d', i % 200 + 1), '文具' || i, 'wj' || i,"
                           "  printf('69%011d', i), 'X-' || (i % 50), (i % 12 + 1) || '支装', '盒',"
                           "  1 + (i % 997) / 100.0, 2 + (i % 997) / 50.0, 100 + i % 50, '计库存产品',"
                           "  CASE WHEN i % 10 = 0 THEN NULL ELSE 1 + (i % 997) / 100.0 END"
                           " FROM n")
                .arg(kGoods));
        dm.close();
    }
    removeDatabase(path);
    QFile::rename(building, path);
    return path;
}

// The cached shop with `lines` purchase lines of ten years, made once
// (through every index and trigger) and kept beside it.
QString cachedShopWithHistory(int lines)
{
    if (lines <= 0)
        return cachedShop();
    const QString path = buildDir() + QStringLiteral("/bench_stockin_300k_history%1.db").arg(lines);
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    removeDatabase(building);
    QFile::copy(cachedShop(), building);
    RecordingDialogs dialogs;
    {
        TDM_frm dm(buildDir(), dialogs);
        dm.connectTo(building);
        QElapsedTimer timer;
        timer.start();
        dm.ExecuteSQL(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :lines),"
                " line(i, day) AS (SELECT i, date('1998-03-15', '+' || (i * 3650 / :lines) || ' days') FROM n)"
                " INSERT INTO inout (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                " SELECT 'GSJH' || strftime('%y%m%d', day) || printf('%06d', i % 7 + 1),"
                "  printf('CP%06d', (i * 7919) % :goods + 1), 1 + i % 20, 1 + (i % 997) / 100.0, day, '进货'"
                " FROM line"),
            {{QStringLiteral("lines"), lines}, {QStringLiteral("goods"), kGoods}});
        dm.ExecuteSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::fprintf(stderr, "bench_stockin: %d lines of history in %lld ms\n", lines,
                     static_cast<long long>(timer.elapsed()));
        dm.close();
    }
    removeDatabase(path);
    QFile::rename(building, path);
    return path;
}

// One fresh copy per run, made before anything is timed; its pages are on
// disk before the first commit is measured.
QString workCopy()
{
    static const QString work = [] {
        const QString cached = cachedShopWithHistory(qEnvironmentVariableIntValue("STATIONER_BENCH_HISTORY"));
        const QString path = buildDir() + QStringLiteral("/bench_stockin_work.db");
        removeDatabase(path);
        QFile::copy(cached, path);
        ::sync();
        return path;
    }();
    return work;
}

// The goods of the i-th document: 50 codes spread over the whole catalogue.
QString goodsCode(int document, int line)
{
    const qint64 n = (qint64(document) * 7919 + qint64(line) * 5987) % kGoods + 1;
    return QStringLiteral("CP%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The program keeps its one connection open for the whole run.
struct Program
{
    RecordingDialogs dialogs;
    TDM_frm dm{buildDir(), dialogs};
    Program() { dm.connectTo(workCopy()); }

    // On the program's own connection: opening a shop makes missing totals
    // triggers again, the bare connections do not.
    void prepareCopy()
    {
        const auto names = [](const char *variable) {
            return qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
        };
        for (const QString &name : names("STATIONER_BENCH_DROP_TRIGGERS"))
            dm.ExecuteSQL(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(name));
        for (const QString &name : names("STATIONER_BENCH_DROP_INDEXES"))
            dm.ExecuteSQL(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(name));
        QStringList left;
        QSqlQuery q =
            dm.OpenQuery(QStringLiteral("SELECT type, name FROM sqlite_master WHERE tbl_name = 'InOut' COLLATE NOCASE"
                                        " AND type IN ('index', 'trigger') ORDER BY type, name"));
        while (q.next())
            left << q.value(1).toString();
        std::fprintf(stderr, "bench_stockin: on InOut: %s\n", qPrintable(left.join(QStringLiteral(", "))));
    }
};

Program &program()
{
    static Program program;
    return program;
}

void BM_SaveStockInDocument(benchmark::State &state)
{
    TDM_frm &dm = program().dm;
    RecordingDialogs &dialogs = program().dialogs;
    static int document = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++document;
        // Five documents a day: the day's number series stays as short as a
        // shop's, however many repetitions run.
        const QDate day = QDate(2008, 3, 15).addDays(document / 5);
        dm.setToday(day);
        auto doc = std::make_unique<StockInDocument>(dm, dialogs);
        for (int i = 0; i < kLines; ++i) {
            const int line = doc->addGoods(goodsCode(document, i));
            doc->setQuantity(line, QString::number(1 + (document + i) % 20));
            doc->setPrice(line, QStringLiteral("%1.%2").arg(1 + i % 30).arg(i % 100, 2, 10, QLatin1Char('0')));
        }
        if (doc->lineCount() != kLines) {
            state.SkipWithError("lines not added");
            break;
        }
        state.ResumeTiming();

        const bool saved = doc->save(day);

        state.PauseTiming();
        if (!saved) {
            state.SkipWithError(("save failed: " + dialogs.last).toStdString().c_str());
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
}

// --- the bare transaction -------------------------------------------------

// One connection with its statements prepared once, open for the whole run.
struct Bare
{
    SqliteLibrary s;
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr, *average = nullptr, *stock = nullptr;
    std::string error;

    Bare()
    {
        if (!s.load()) {
            error = "libsqlite3.so.0 not found";
            return;
        }
        const std::string path = workCopy().toStdString();
        if (s.open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error = "open failed";
            return;
        }
        // The program's own connection settings.
        s.exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=10000;", nullptr, nullptr,
               nullptr);
        s.prepare_v2(db,
                     "INSERT INTO inout (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                     -1, &insert, nullptr);
        s.prepare_v2(db,
                     "UPDATE spinfo SET AvgPrice = CASE WHEN coalesce(AvgPrice, 0) = 0 THEN round(?1, 2)"
                     " ELSE round((AvgPrice * abs(kucun) + round(?1, 2) * ?2) / (abs(kucun) + ?2), 4) END"
                     " WHERE bianhao = ?3",
                     -1, &average, nullptr);
        s.prepare_v2(db, "UPDATE spinfo SET kucun = kucun + ?1 WHERE bianhao = ?2", -1, &stock, nullptr);
        if (!insert || !average || !stock)
            error = s.errmsg(db);
    }
};

void BM_BareSqliteTransaction(benchmark::State &state)
{
    static Bare bare;
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    SqliteLibrary &s = bare.s;
    sqlite3 *db = bare.db;
    sqlite3_stmt *insert = bare.insert, *average = bare.average, *stock = bare.stock;
    const auto run = [&s](sqlite3_stmt *st) {
        const bool ok = s.step(st) == SQLITE_DONE;
        s.reset(st);
        return ok;
    };
    static int document = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        ++document;
        std::string number = "GSJH080315" + std::to_string(900000 + document);
        std::string codes[kLines];
        for (int i = 0; i < kLines; ++i)
            codes[i] = goodsCode(document + 500000, i).toStdString();
        state.ResumeTiming();

        s.exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kLines && !failed; ++i) {
            const double q = 1 + (document + i) % 20;
            const double p = (1 + i % 30) + (i % 100) / 100.0;
            s.bind_text(insert, 1, number.c_str(), -1, SQLITE_STATIC);
            s.bind_text(insert, 2, codes[i].c_str(), -1, SQLITE_STATIC);
            s.bind_double(insert, 3, q);
            s.bind_double(insert, 4, p);
            s.bind_text(insert, 5, "2008-03-15", -1, SQLITE_STATIC);
            s.bind_text(insert, 6, "进货", -1, SQLITE_STATIC);
            s.bind_double(average, 1, p);
            s.bind_double(average, 2, q);
            s.bind_text(average, 3, codes[i].c_str(), -1, SQLITE_STATIC);
            s.bind_double(stock, 1, q);
            s.bind_text(stock, 2, codes[i].c_str(), -1, SQLITE_STATIC);
            failed = !run(insert) || !run(average) || !run(stock);
        }
        failed = s.exec(db, failed ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK || failed;
        if (failed) {
            state.SkipWithError(s.errmsg(db));
            break;
        }
    }
}

// The same transaction through Qt SQL, the program's only way to the
// database: what the statements cost on this stack without any logic.
struct BareQt
{
    QSqlDatabase db;
    QSqlQuery insert, average, stock;
    QString error;

    BareQt()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-bare-qt"));
        db.setDatabaseName(workCopy());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            error = db.lastError().text();
            return;
        }
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        insert = QSqlQuery(db);
        average = QSqlQuery(db);
        stock = QSqlQuery(db);
        for (QSqlQuery *q : {&insert, &average, &stock})
            q->setForwardOnly(true);
        const bool ok =
            insert.prepare(QStringLiteral(
                "INSERT INTO inout (liushuihao, cpbh, shuliang, jtjg, riqi, leibei) VALUES (?, ?, ?, ?, ?, ?)"))
            && average.prepare(
                QStringLiteral("UPDATE spinfo SET AvgPrice = CASE WHEN coalesce(AvgPrice, 0) = 0 THEN round(?, 2)"
                               " ELSE round((AvgPrice * abs(kucun) + round(?, 2) * ?) / (abs(kucun) + ?), 4) END"
                               " WHERE bianhao = ?"))
            && stock.prepare(QStringLiteral("UPDATE spinfo SET kucun = kucun + ? WHERE bianhao = ?"));
        if (!ok)
            error = QStringLiteral("prepare failed");
    }
};

void BM_BareQtSqlTransaction(benchmark::State &state)
{
    static BareQt bare;
    if (!bare.error.isEmpty()) {
        state.SkipWithError(bare.error.toStdString().c_str());
        return;
    }
    static int document = 0;
    QSqlQuery control(bare.db);
    for (auto _ : state) {
        state.PauseTiming();
        ++document;
        const QString number = QStringLiteral("GSJH080315%1").arg(800000 + document);
        QStringList codes;
        for (int i = 0; i < kLines; ++i)
            codes << goodsCode(document + 700000, i);
        state.ResumeTiming();

        bool ok = control.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (int i = 0; i < kLines && ok; ++i) {
            const double q = 1 + (document + i) % 20;
            const double p = (1 + i % 30) + (i % 100) / 100.0;
            bare.insert.bindValue(0, number);
            bare.insert.bindValue(1, codes.at(i));
            bare.insert.bindValue(2, q);
            bare.insert.bindValue(3, p);
            bare.insert.bindValue(4, QStringLiteral("2008-03-15"));
            bare.insert.bindValue(5, QStringLiteral("进货"));
            bare.average.bindValue(0, p);
            bare.average.bindValue(1, p);
            bare.average.bindValue(2, q);
            bare.average.bindValue(3, q);
            bare.average.bindValue(4, codes.at(i));
            bare.stock.bindValue(0, q);
            bare.stock.bindValue(1, codes.at(i));
            ok = bare.insert.exec() && bare.average.exec() && bare.stock.exec();
        }
        ok = control.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")) && ok;
        if (!ok) {
            QString why;
            for (const QSqlQuery *q : {&control, &bare.insert, &bare.average, &bare.stock})
                if (q->lastError().isValid())
                    why += q->lastError().text() + QLatin1Char(' ');
            state.SkipWithError(why.toStdString().c_str());
            break;
        }
    }
}

BENCHMARK(BM_SaveStockInDocument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_BareSqliteTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_BareQtSqlTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Prints the console report and, after it, the ratio of the two medians.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Repetitions run in random interleaved order, so that all three
    // benchmarks meet the same disk.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    workCopy();
    program().prepareCopy();
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&reporter](const char *name) {
        const auto it = reporter.medians.find(name);
        return it == reporter.medians.end() ? 0.0 : it->second;
    };
    const double save = median("BM_SaveStockInDocument");
    const double bare = median("BM_BareSqliteTransaction");
    const double bareQt = median("BM_BareQtSqlTransaction");
    if (save > 0 && bare > 0)
        std::printf("\nmedian save %.3f ms, bare SQLite transaction %.3f ms, ratio %.2f"
                    " (target: save < 20 ms, ratio <= 1.5)\n",
                    save, bare, save / bare);
    if (save > 0 && bareQt > 0)
        std::printf("median bare transaction through Qt SQL %.3f ms, save / that %.2f\n", bareQt, save / bareQt);
    benchmark::Shutdown();
    return 0;
}
