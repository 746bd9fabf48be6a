// The sales list ("客户销售列表") and "实际销售" on the large generated shop
// (ShopGenerator, scale "large": 5,000,000 sales lines), each over the last
// year and over all data: the first screen of rows (what the grid reads
// before it shows) and the footer totals, as the screens read them.
//
// Targets: one year under 300 ms, all data under 1 s. Set beside them: the
// same result from one statement run to its end by the sqlite3 shell
// (printed once at the start when sqlite3 is on the PATH).
//
// The lists only read, but opening a shop may tidy it, so they run on a
// private copy (bench_saleslists_shop/ beside the program). A cached shop made
// before the lists' indexes existed gets them there, as the upgrade gives them
// to an existing shop; the time each takes is printed.

#include "RecordingDialogs.h"
#include "ShopCache.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "purchasing/PurchaseLists.h"
#include "sales/ActualSales.h"
#include "sales/SalesList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQueryModel>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

// What the grid reads before its first screen is drawn.
constexpr int kFirstScreen = 50;

struct Program
{
    RecordingDialogs dialogs;
    TDM_frm dm{ShopCache::cacheFolder(), dialogs};
    QString path;
    QDate lastDay;

    Program()
    {
        std::fprintf(stderr, "bench_saleslists: copying the large shop (generated once, a few minutes)...\n");
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_saleslists_shop");
        QDir().mkpath(folder);
        path = ShopCache::cachedShopCopy(ShopGenerator::Scale::large(), folder);
        lastDay = ShopGenerator::lastBusinessDay(path);
        dm.connectTo(path);
        dm.setToday(lastDay);
        addMissingIndexes();
    }
    void addMissingIndexes()
    {
        QSqlDatabase db = dm.db();
        for (const Schema::Index &index : Schema::indexes()) {
            if (Schema::indexExists(db, index.name))
                continue;
            QElapsedTimer timer;
            timer.start();
            dm.ExecuteSQL(index.sql);
            std::printf("index %s added to the copy: %lld ms\n", qPrintable(index.name),
                        static_cast<long long>(timer.elapsed()));
        }
        // The lists are timed on the file as a restarted program finds it,
        // not read back through a write-ahead log of the new indexes.
        dm.OpenQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    DateRange year() const { return DateRange::between(lastDay.addYears(-1).addDays(1), lastDay); }
};

std::unique_ptr<Program> g_program;

Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void firstScreen(QSqlQueryModel &rows)
{
    if (rows.rowCount() < kFirstScreen && rows.canFetchMore())
        rows.fetchMore();
    benchmark::DoNotOptimize(rows.rowCount());
}

void BM_SalesList(benchmark::State &state)
{
    Program &p = program();
    const bool all = state.range(0) == 1;
    const SalesList list(p.dm, SalesList::Mode::Sales);
    const SalesList::View view = all ? SalesList::View::All : SalesList::View::Dated;
    for (auto _ : state) {
        std::optional<ListRows> rows = list.open(view, p.year());
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
    state.SetLabel(all ? "all data" : "one year");
}

void BM_ActualSales(benchmark::State &state)
{
    Program &p = program();
    const bool all = state.range(0) == 1;
    const ActualSales actual(p.dm);
    const DateRange range = all ? DateRange::allData(p.lastDay) : p.year();
    for (auto _ : state) {
        std::optional<ListRows> rows = actual.openList(range);
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
    state.SetLabel(all ? "all data" : "one year");
}

// The footer of the purchase list of all lines ("进货明细"), which counts
// only lines of goods that still exist. Target: all data under 1 s.
void BM_PurchaseLineTotals(benchmark::State &state)
{
    Program &p = program();
    const bool all = state.range(0) == 1;
    const PurchaseLists lists(p.dm, MovementKind::Purchase);
    const DateRange range = all ? DateRange::allData(p.lastDay) : p.year();
    for (auto _ : state)
        benchmark::DoNotOptimize(lists.lineTotals(range).lines);
    state.SetLabel(all ? "all data" : "one year");
}

BENCHMARK(BM_SalesList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_ActualSales)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_PurchaseLineTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The best single statement for each result, timed in the sqlite3 shell:
// the whole result written to nowhere.
void sqliteShellFigures()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return;
    Program &p = program();
    const auto literal = [&](QString sql, const DateRange &range) {
        const QVariantMap params = range.params();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            sql.replace(QLatin1Char(':') + it.key(), QLatin1Char('\'') + it.value().toString() + QLatin1Char('\''));
        return sql;
    };
    const SalesList list(p.dm, SalesList::Mode::Sales);
    const ActualSales actual(p.dm);
    const DateRange all = DateRange::allData(p.lastDay);
    // The footers are what reads the whole period; the shell is given the
    // footers' statements and, for the list, its whole result, each as the
    // list runs it on a shop whose documents are one row of totals each
    // (the check for that is timed apart).
    const QList<std::pair<const char *, QString>> statements{
        {"sales list, split documents check, one year", literal(list.splitStatement(SalesList::View::Dated), p.year())},
        {"sales list footer, one year", literal(list.footerStatement(SalesList::View::Dated, false), p.year())},
        {"sales list rows, one year", literal(list.statement(SalesList::View::Dated, false), p.year())},
        {"sales list rows without the texts, one year",
         literal(QStringLiteral("SELECT 流水号, 日期, 客户名称, 总数量, 总金额, 本单实收金额, 经办职员 FROM (%1)")
                     .arg(list.statement(SalesList::View::Dated, false)),
                 p.year())},
        {"sales list, split documents check, all data", list.splitStatement(SalesList::View::All)},
        {"sales list footer, all data", list.footerStatement(SalesList::View::All, false)},
        {"actual sales, one year",
         literal(QStringLiteral("SELECT count(*), TOTAL(实际销售数量) FROM (%1)").arg(actual.statement(p.year())),
                 p.year())},
        {"actual sales, all data",
         QStringLiteral("SELECT count(*), TOTAL(实际销售数量) FROM (%1)").arg(actual.statement(all))},
        // The purchase lines' footer as it was, goods looked up for every line.
        {"purchase line totals, all data, joined per line",
         QStringLiteral("SELECT COUNT(*), TOTAL(inout.shuliang), ROUND(TOTAL(ROUND(inout.jtjg * inout.shuliang, 4)), 4)"
                        " FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh WHERE inout.leibei = '进货'")},
        {"purchase line totals, all data, goods looked up per code",
         QStringLiteral("SELECT COUNT(*), TOTAL(shuliang), ROUND(TOTAL(ROUND(jtjg * shuliang, 4)), 4) FROM inout"
                        " WHERE leibei = '进货' AND cpbh IS NOT NULL AND cpbh NOT IN (SELECT moved.cpbh FROM"
                        " (SELECT DISTINCT cpbh FROM inout WHERE leibei = '进货' AND cpbh IS NOT NULL) AS moved"
                        " WHERE NOT EXISTS (SELECT 1 FROM spinfo WHERE spinfo.bianhao = moved.cpbh))")}};
    for (const auto &[name, sql] : statements) {
        QProcess run;
        QElapsedTimer timer;
        timer.start();
        run.start(shell, {p.path, QStringLiteral(".output /dev/null"), sql});
        run.waitForFinished(-1);
        std::printf("sqlite3 shell, %s: %lld ms\n", name, static_cast<long long>(timer.elapsed()));
    }
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sqliteShellFigures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
