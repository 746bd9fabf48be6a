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
// private copy (bench_saleslists_shop/ beside the program).

#include "RecordingDialogs.h"
#include "ShopCache.h"
#include "data/TDM_frm.h"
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

BENCHMARK(BM_SalesList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_ActualSales)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// The best single statement for each result, timed in the sqlite3 shell:
// the whole result written to nowhere, its totals included.
void sqliteShellFigures()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return;
    Program &p = program();
    const QString from = DateRange::beginText(p.year().from);
    const QString to = DateRange::endText(p.year().to);
    const QString salesPerDocument = QStringLiteral(
        "SELECT xf.luishuihao, count(*), TOTAL(xf.xiaoshoushuliang), TOTAL(xf.xiaoshoudanjia*xf.xiaoshoushuliang),"
        " min(xf.bdss) FROM xf JOIN khinfo ON khinfo.编号=xf.kehubianhao JOIN spinfo ON spinfo.bianhao=xf.chanpinbianhao"
        " JOIN zyinfo ON zyinfo.编号=xf.zhiyuanbianhao WHERE xf.xiaoshoushuliang>0 %1 GROUP BY xf.luishuihao");
    const QString perCustomer = QStringLiteral(
        "SELECT khinfo.编号, s.a, s.b, s.c FROM (SELECT kehubianhao, TOTAL(xiaoshoushuliang) a,"
        " TOTAL(CASE WHEN xiaoshoushuliang>0 THEN xiaoshoushuliang END) b,"
        " TOTAL(CASE WHEN xiaoshoushuliang<0 THEN xiaoshoushuliang END) c FROM xf WHERE xiaoshoushuliang<>0 %1"
        " GROUP BY kehubianhao) s JOIN khinfo ON khinfo.编号=s.kehubianhao");
    const QString yearCondition = QStringLiteral("AND xf.riqi BETWEEN '%1' AND '%2'").arg(from, to);
    const QString yearConditionBare = QStringLiteral("AND riqi BETWEEN '%1' AND '%2'").arg(from, to);
    const QList<std::pair<const char *, QString>> statements{
        {"sales list, one year", salesPerDocument.arg(yearCondition)},
        {"sales list, all data", salesPerDocument.arg(QString())},
        {"actual sales, one year", perCustomer.arg(yearConditionBare)},
        {"actual sales, all data", perCustomer.arg(QString())}};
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
