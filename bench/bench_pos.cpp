// The till on the large generated shop (ShopGenerator, scale "large":
// 300,000 goods, 5,000,000 sales lines), on a private copy of it kept in the
// build folder (bench_pos_shop/) so the cached shop stays as made.
//
// - BM_Scan: a barcode scanned until its line is in the grid's model.
//   Reported: p99 and max.
// - BM_SearchKeystroke: the search list filtered for a typed text, with the
//   catalogue read into memory. Reported: p99 and max.
// - BM_PolyphoneKeystroke: the same with two to four initials of a name
//   under another reading of its polyphonic characters. Reported: p99, max.
// - BM_BuildSearchIndex{Stored,Readings}: the whole search catalogue read
//   into memory with the stored text only (the index before names were held
//   under other readings) and with them. Reported: median time, index size.
// - BM_OpenTill: the till screen built and opened (groups, number, the first
//   slice of the search catalogue).
// - BM_Save20: checkout of a 20-line sale.
// - BM_BareSave20: one bare SQLite transaction writing the same rows (20
//   inserts, 20 stock updates, the group), straight on the SQLite library
//   through the program's own connection.

#include "RecordingDialogs.h"
#include "ShopCache.h"
#include "SqliteLibrary.h"
#include "TargetReporter.h"
#include "data/TDM_frm.h"
#include "pos/PosGoodsSearch.h"
#include "pos/PosSale.h"
#include "pos/ui/Tpos_frm.h"
#include "util/PolyphoneCodes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 20;

QString shopCopy()
{
    static const QString path = [] {
        std::fprintf(stderr, "bench_pos: copying the large shop (generated once, a few minutes)...\n");
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_pos_shop");
        QDir().mkpath(folder);
        return ShopCache::cachedShopCopy(ShopGenerator::Scale::large(), folder);
    }();
    return path;
}

// The program keeps its one connection open for the whole run.
struct Program
{
    RecordingDialogs dialogs;
    TDM_frm dm{ShopCache::cacheFolder(), dialogs};
    QStringList barcodes;
    QStringList names;
    QStringList otherCodes;   // of the names that have any
    std::unique_ptr<PosSale> sale;
    std::unique_ptr<PosGoodsSearch> search;

    Program()
    {
        const QString path = shopCopy();
        dm.connectTo(path);
        dm.setToday(ShopGenerator::lastBusinessDay(path));
        dm.CurrentUserCode = dm.scalar(QStringLiteral("select [编号] from zyinfo order by ID limit 1")).toString();
        dm.EnsureDefaultCustomer();
        // Goods spread over the whole catalogue, so no page stays warm.
        QSqlQuery q = dm.OpenQuery(QStringLiteral("select tiaoxingma, mingcheng from spinfo where rowid % 97 = 0"
                                                  " and tiaoxingma <> '' order by rowid"));
        while (q.next()) {
            barcodes << q.value(0).toString();
            names << q.value(1).toString();
            const QStringList others = PolyphoneCodes::otherCodes(names.last());
            if (!others.isEmpty())
                otherCodes << others.first();
        }
        sale = std::make_unique<PosSale>(dm, dialogs);
        sale->open();
        search = std::make_unique<PosGoodsSearch>(dm, dialogs);
        while (!search->buildStep()) {}
    }

    QString barcodeFor(int n) const { return barcodes.at(int((qint64(n) * 7919) % barcodes.size())); }
};

std::unique_ptr<Program> g_program;

Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void BM_Scan(benchmark::State &state)
{
    Program &p = program();
    static int scanned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (scanned % kLines == 0)
            p.sale->clearLines();
        const QString barcode = p.barcodeFor(scanned++);
        state.ResumeTiming();

        const PosSale::ScanResult result = p.sale->scanBarcode(barcode);

        if (result != PosSale::ScanResult::Added && result != PosSale::ScanResult::Raised) {
            state.SkipWithError(("scan failed: " + p.dialogs.last).toStdString().c_str());
            break;
        }
    }
}

void BM_SearchKeystroke(benchmark::State &state)
{
    Program &p = program();
    static int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One to three characters of a name, or a pinyin letter pair.
        const QString name = p.names.at((typed * 31) % p.names.size());
        const QString text = typed % 2 ? name.left(1 + typed % 3) : QStringLiteral("ab").left(1 + typed % 2);
        ++typed;
        state.ResumeTiming();

        p.search->setKeyword(text);
        benchmark::DoNotOptimize(p.search->rowCount());
    }
}

void BM_PolyphoneKeystroke(benchmark::State &state)
{
    Program &p = program();
    if (p.otherCodes.isEmpty()) {
        state.SkipWithError("no goods name has a polyphone");
        return;
    }
    static int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = p.otherCodes.at((typed * 31) % p.otherCodes.size());
        const QString text = code.left(2 + typed % 3);
        ++typed;
        state.ResumeTiming();

        p.search->setKeyword(text);
        benchmark::DoNotOptimize(p.search->rowCount());
    }
}

qsizetype g_indexBytes[2] = {0, 0};

void buildSearchIndex(benchmark::State &state, GoodsSearchIndex::Readings readings)
{
    Program &p = program();
    for (auto _ : state) {
        auto index = std::make_unique<GoodsSearchIndex>(PosGoodsSearch::searchedColumns(), readings);
        index->build(p.dm);
        state.PauseTiming();
        g_indexBytes[readings == GoodsSearchIndex::Readings::Other ? 1 : 0] = index->memoryBytes();
        index.reset();
        state.ResumeTiming();
    }
}

void BM_BuildSearchIndexStored(benchmark::State &state)
{
    buildSearchIndex(state, GoodsSearchIndex::Readings::StoredOnly);
}

void BM_BuildSearchIndexReadings(benchmark::State &state)
{
    buildSearchIndex(state, GoodsSearchIndex::Readings::Other);
}

void BM_OpenTill(benchmark::State &state)
{
    Program &p = program();
    for (auto _ : state) {
        Tpos_frm screen(p.dm, QString());
        const bool ok = screen.start();
        screen.search().buildStep();
        if (!ok) {
            state.SkipWithError(("open failed: " + p.dialogs.last).toStdString().c_str());
            break;
        }
    }
}

void BM_Save20(benchmark::State &state)
{
    Program &p = program();
    static int sale = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.sale->clearLines();
        for (int i = 0; i < kLines; ++i)
            p.sale->scanBarcode(p.barcodeFor(200000 + sale * kLines + i));
        ++sale;
        const Money total = p.sale->total();
        state.ResumeTiming();

        const bool ok = p.sale->checkout(total, QString(), QString()).has_value();

        if (!ok) {
            state.SkipWithError(("save failed: " + p.dialogs.last).toStdString().c_str());
            break;
        }
    }
}

// One connection with its statements prepared once, open for the whole run.
struct Bare
{
    SqliteLibrary s;
    sqlite3 *db = nullptr;
    sqlite3_stmt *line = nullptr, *stock = nullptr, *group = nullptr;
    std::string error;

    Bare()
    {
        if (!s.load()) {
            error = "libsqlite3.so.0 not found";
            return;
        }
        // The program's own connection: two connections taking turns on one
        // WAL wait on each other's writes, which is not what is measured.
        const QVariant handle = program().dm.db().driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
            error = "no SQLite handle";
            return;
        }
        db = *static_cast<sqlite3 *const *>(handle.data());
        s.prepare_v2(db,
                     "INSERT INTO xf (riqi, posGroupID, kehubianhao, luishuihao, AvgPrice, xiaojijine,"
                     " xiaoshoushuliang, xiaoshoudanjia, chanpinbianhao, zhiyuanbianhao, beizhu, posDiscount, bdss)"
                     " VALUES ('2026-01-01', 1, 'KH000001', ?1, 1, 2.5, 1, 2.5, ?2, 'ZY000001', 'pos结算', 0, 50)",
                     -1, &line, nullptr);
        s.prepare_v2(db, "UPDATE spinfo SET kucun = coalesce(kucun, 0) - 1 WHERE bianhao = ?1", -1, &stock, nullptr);
        s.prepare_v2(db, "UPDATE PosCustomer SET IsUsed = -1, InsDate = '2026-01-01' WHERE ID = 1", -1, &group,
                     nullptr);
        if (!line || !stock || !group)
            error = s.errmsg(db);
    }

    ~Bare()
    {
        for (sqlite3_stmt *st : {line, stock, group})
            if (st)
                s.finalize(st);
    }

    bool run(sqlite3_stmt *st) const
    {
        const bool ok = s.step(st) == SQLITE_DONE;
        s.reset(st);
        return ok;
    }
};

// Its statements are finalized before the program's connection closes.
std::unique_ptr<Bare> g_bare;

void BM_BareSave20(benchmark::State &state)
{
    if (!g_bare)
        g_bare = std::make_unique<Bare>();
    Bare &bare = *g_bare;
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    Program &p = program();
    SqliteLibrary &s = bare.s;
    static int sale = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A separate prefix: these rows never meet the program's numbering.
        const std::string number = "SP" + std::to_string(100000000 + sale);
        std::vector<std::string> codes;
        for (int i = 0; i < kLines; ++i)
            codes.push_back(p.dm.scalar(QStringLiteral("select bianhao from spinfo where tiaoxingma=:t limit 1"),
                                        {{QStringLiteral("t"), p.barcodeFor(600000 + sale * kLines + i)}})
                                .toString()
                                .toStdString());
        ++sale;
        state.ResumeTiming();

        bool ok = s.exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        s.bind_text(bare.line, 1, number.c_str(), -1, SQLITE_STATIC);
        for (int i = 0; i < kLines && ok; ++i) {
            s.bind_text(bare.line, 2, codes[size_t(i)].c_str(), -1, SQLITE_STATIC);
            ok = bare.run(bare.line);
        }
        for (int i = 0; i < kLines && ok; ++i) {
            s.bind_text(bare.stock, 1, codes[size_t(i)].c_str(), -1, SQLITE_STATIC);
            ok = bare.run(bare.stock);
        }
        ok = ok && bare.run(bare.group);
        ok = s.exec(bare.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok) {
            state.SkipWithError(s.errmsg(bare.db));
            break;
        }
    }
}

void tail(benchmark::internal::Benchmark *b, int repetitions)
{
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return percentile(v, 1.0); })
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

BENCHMARK(BM_Scan)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 2000); });
BENCHMARK(BM_SearchKeystroke)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 500); });
BENCHMARK(BM_PolyphoneKeystroke)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 500); });
BENCHMARK(BM_BuildSearchIndexStored)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 5); });
BENCHMARK(BM_BuildSearchIndexReadings)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 5); });
BENCHMARK(BM_OpenTill)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 30); });
BENCHMARK(BM_Save20)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 200); });
BENCHMARK(BM_BareSave20)->Apply([](benchmark::internal::Benchmark *b) { tail(b, 200); });

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    program();
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nscan to line: p99 %.3f ms (target < 5 ms)\n", reporter.figure("BM_Scan/p99"));
    std::printf("search keystroke: p99 %.3f ms (target < 30 ms)\n", reporter.figure("BM_SearchKeystroke/p99"));
    std::printf("search keystroke, other readings: p99 %.3f ms (target < 30 ms)\n",
                reporter.figure("BM_PolyphoneKeystroke/p99"));
    const double stored = reporter.figure("BM_BuildSearchIndexStored/median");
    const double readings = reporter.figure("BM_BuildSearchIndexReadings/median");
    if (stored > 0 && readings > 0 && g_indexBytes[0] > 0)
        std::printf("search index: stored text %.0f ms %.1f MB, with other readings %.0f ms %.1f MB;"
                    " ratios %.2f time, %.2f memory (target <= 1.5)\n",
                    stored, double(g_indexBytes[0]) / (1024.0 * 1024.0), readings,
                    double(g_indexBytes[1]) / (1024.0 * 1024.0), readings / stored,
                    double(g_indexBytes[1]) / double(g_indexBytes[0]));
    std::printf("open the till: max %.3f ms (target < 300 ms)\n", reporter.figure("BM_OpenTill/max"));
    const double save = reporter.figure("BM_Save20/median");
    const double bare = reporter.figure("BM_BareSave20/median");
    if (save > 0 && bare > 0)
        std::printf("save 20 lines: median %.3f ms, bare transaction %.3f ms, ratio %.2f (target <= 1.5)\n", save, bare,
                    save / bare);
    benchmark::Shutdown();
    g_bare.reset();
    g_program.reset();
    return 0;
}
