// The statistics on the large generated shop (ShopGenerator, scale "large":
// 5,000,000 sales lines, 2,000,000 stock movements, 300,000 goods): the
// business summary, gross profit and the customer and goods rankings over
// the last year; every statistics screen as it opens (the summaries and the
// business summary on all data, gross profit on its last 31 days, the lists
// of all sales and all return lines); the rankings on all data. Each is read
// as the screens read it: the first screen of rows and the footer totals.
//
// Targets: each one-year figure within 1.5 times the same rows from one
// statement run to its end by the sqlite3 shell (when sqlite3 is on the
// PATH; the median of three runs, like the program's figures); opening a
// screen under 500 ms. The figures against their targets close the report.
//
// The statistics only read, but opening a shop may tidy it, so they run on a
// private copy (bench_statistics_shop/ beside the program).

#include "RecordingDialogs.h"
#include "ShopCache.h"
#include "TargetReporter.h"
#include "data/TDM_frm.h"
#include "statistics/BusinessSummary.h"
#include "statistics/GrossProfit.h"
#include "statistics/SalesLines.h"
#include "statistics/SalesStatistics.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQueryModel>
#include <QStandardPaths>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// The number of rows taken as one screen when firstScreen decides whether to fetch more.
constexpr int kFirstScreen = 50;

// The shared fixture: a private copy of the large shop with one open connection. Its "today" is
// set to the shop's last business day.
struct Program
{
    RecordingDialogs dialogs;
    // Declared after dialogs so that the data module gets a fully built Dialogs object.
    TDM_frm dm{ShopCache::cacheFolder(), dialogs};
    QString path;
    QDate lastDay;

    Program()
    {
        std::fprintf(stderr, "bench_statistics: copying the large shop...\n");
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_statistics_shop");
        QDir().mkpath(folder);
        // cachedShopCopy puts the copy in bench_statistics_shop, so anything that tidies the shop
        // on open never touches the cached original.
        path = ShopCache::cachedShopCopy(ShopGenerator::Scale::large(), folder);
        lastDay = ShopGenerator::lastBusinessDay(path);
        dm.connectTo(path);
        // The screens' relative dates then fall inside the generated data.
        dm.setToday(lastDay);
    }
    // Covers 365 or 366 days that end on lastDay. For example, a lastDay of 2024-03-15 gives
    // 2023-03-16 to 2024-03-15.
    DateRange year() const { return DateRange::between(lastDay.addYears(-1).addDays(1), lastDay); }
};

// Released explicitly at the end of main, while the application object still exists.
std::unique_ptr<Program> g_program;

// Builds the fixture on first use. That first use is sqliteShellFigures when sqlite3 is found, and
// otherwise the first benchmark.
Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

// Makes at most one extra fetch. A model that already holds 50 or more rows, or has nothing left
// to fetch, is left as it is.
void firstScreen(QSqlQueryModel &rows)
{
    if (rows.rowCount() < kFirstScreen && rows.canFetchMore())
        rows.fetchMore();
    benchmark::DoNotOptimize(rows.rowCount());
}

// Fetches until the model is exhausted. This is used where the result feeds a footer or chart that
// needs every row.
void readAll(QSqlQueryModel &rows)
{
    while (rows.canFetchMore())
        rows.fetchMore();
    benchmark::DoNotOptimize(rows.rowCount());
}

void BM_BusinessSummaryYear(benchmark::State &state)
{
    Program &p = program();
    const BusinessSummary summary(p.dm);
    for (auto _ : state) {
        // Only the first screen of rows is loaded. The footer that comes with the result is kept
        // alive as the screen's totals.
        std::optional<ListRows> rows = summary.openList(p.year());
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
}

void BM_GrossProfitYear(benchmark::State &state)
{
    Program &p = program();
    const GrossProfit profit(p.dm);
    // The benchmark argument is the integer value of a Grouping, cast back here. The label shows
    // that grouping's title in the report.
    const auto grouping = GrossProfit::Grouping(state.range(0));
    state.SetLabel(GrossProfit::nameTitle(grouping).toStdString());
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> rows = profit.compute(grouping, p.year().from, p.year().to);
        readAll(*rows);   // the footer sums every row
    }
}

void BM_RankingYear(benchmark::State &state)
{
    Program &p = program();
    // The argument is a SalesSummaryKind value, and the title of that kind becomes the label.
    const SalesStatistics statistics(p.dm, SalesSummaryKind(state.range(0)));
    state.SetLabel(statistics.texts().title.toStdString());
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> rows = statistics.openTop(p.year());
        readAll(*rows);
    }
}

// Every summary as it opens: all data.
void BM_OpenSummary(benchmark::State &state)
{
    Program &p = program();
    const SalesStatistics statistics(p.dm, SalesSummaryKind(state.range(0)));
    state.SetLabel(statistics.texts().title.toStdString());
    for (auto _ : state) {
        // allData(lastDay) is the unbounded range each screen opens with.
        std::optional<ListRows> rows = statistics.openList(DateRange::allData(p.lastDay));
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
}

void BM_OpenBusinessSummary(benchmark::State &state)
{
    Program &p = program();
    const BusinessSummary summary(p.dm);
    for (auto _ : state) {
        std::optional<ListRows> rows = summary.openList(DateRange::allData(p.lastDay));
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
}

void BM_OpenGrossProfit(benchmark::State &state)
{
    Program &p = program();
    const GrossProfit profit(p.dm);
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> rows =
            profit.compute(GrossProfit::Grouping::Customer, p.lastDay.addDays(-30), p.lastDay);
        readAll(*rows);
    }
}

// "前10名" on all data: the ranking and its chart.
void BM_TopAllData(benchmark::State &state)
{
    Program &p = program();
    const SalesStatistics statistics(p.dm, SalesSummaryKind(state.range(0)));
    state.SetLabel(statistics.texts().title.toStdString());
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> rows = statistics.openTop(DateRange::allData(p.lastDay));
        readAll(*rows);
    }
}

void BM_BusinessTopAllData(benchmark::State &state)
{
    Program &p = program();
    const BusinessSummary summary(p.dm);
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> rows = summary.openTop(DateRange::allData(p.lastDay));
        readAll(*rows);
    }
}

void BM_OpenLineList(benchmark::State &state)
{
    Program &p = program();
    const SalesLines lines(p.dm, SalesLineKind(state.range(0)));
    state.SetLabel(lines.texts().title.toStdString());
    for (auto _ : state) {
        std::optional<ListRows> rows = lines.openLines(DateRange::allData(p.lastDay));
        firstScreen(*rows->rows);
        benchmark::DoNotOptimize(rows->footer);
    }
}

// The median of each benchmark by its name and argument, with its label.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // One benchmark's median, in the benchmark's unit (milliseconds throughout this file), with
    // its label.
    struct Median
    {
        double ms = 0;
        std::string label;
    };
    // Keyed as function name, or function/argument, for example "BM_RankingYear/2". These keys are
    // the ones that g_shell uses.
    std::map<std::string, Median> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // Only the median aggregate is kept. It exists because every benchmark here sets
            // Repetitions.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                std::string name = r.run_name.function_name;
                if (!r.run_name.args.empty())
                    name += "/" + r.run_name.args;
                medians[name] = {r.GetAdjustedRealTime(), r.report_label};
            }
        }
        // Still passes every run on to the normal console output.
        ConsoleReporter::ReportRuns(runs);
    }
};

// Integer forms of the kinds, passed as arguments and turned back into kinds through
// state.range(0).
const auto kCustomers = int(SalesSummaryKind::Customers);
const auto kStaff = int(SalesSummaryKind::Staff);
const auto kGoods = int(SalesSummaryKind::Goods);
const auto kActual = int(SalesSummaryKind::GoodsActual);
const auto kReturns = int(SalesSummaryKind::CustomerReturns);

// Each repetition is a single timed call. Three repetitions give the median that is set against
// the shell.
BENCHMARK(BM_BusinessSummaryYear)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// The shell figure is stored under "BM_GrossProfitYear/0", so it pairs with whichever grouping has
// the integer value 0.
BENCHMARK(BM_GrossProfitYear)
    ->Arg(int(GrossProfit::Grouping::Customer))
    ->Arg(int(GrossProfit::Grouping::Goods))
    ->Arg(int(GrossProfit::Grouping::Category))
    ->Arg(int(GrossProfit::Grouping::Day))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_RankingYear)->Arg(kCustomers)->Arg(kGoods)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// Two repetitions per kind. Only the median is compared with the 500 ms screen target.
BENCHMARK(BM_OpenSummary)
    ->Arg(kCustomers)
    ->Arg(kStaff)
    ->Arg(kGoods)
    ->Arg(kActual)
    ->Arg(kReturns)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_OpenBusinessSummary)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_OpenGrossProfit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_TopAllData)
    ->Arg(kCustomers)
    ->Arg(kStaff)
    ->Arg(kGoods)
    ->Arg(kActual)
    ->Arg(kReturns)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_BusinessTopAllData)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_OpenLineList)
    ->Arg(int(SalesLineKind::AllSales))
    ->Arg(int(SalesLineKind::AllReturns))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

// The shell's median per one-year figure, by the benchmark it stands beside.
std::map<std::string, double> g_shell;

// The best single statement for each one-year result, timed in the sqlite3
// shell: the whole result written to nowhere.
void sqliteShellFigures()
{
    // Without sqlite3 on the PATH, g_shell stays empty and the closing comparison prints no rows.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return;
    Program &p = program();
    // QString::arg fills every %1. So the summary's two subqueries get the same date filter, and
    // the profit's "WHERE 1%1" turns into a true constant followed by the date clause.
    const QString dated = QStringLiteral(" AND riqi BETWEEN '%1' AND '%2'")
                              .arg(DateRange::beginText(p.year().from), DateRange::endText(p.year().to));
    const QString summary = QStringLiteral(
        "SELECT s.bianhao, s.mingcheng, a.* FROM (SELECT cpbh, TOTAL(g1), TOTAL(g2), TOTAL(g3), TOTAL(k1), TOTAL(k2),"
        " TOTAL(k3) FROM (SELECT cpbh, CASE WHEN leibei='进货' THEN shuliang ELSE -shuliang END g1,"
        " CASE WHEN leibei='进货' THEN shuliang END g2, CASE WHEN leibei='退货' THEN -shuliang END g3, 0 k1, 0 k2, 0 k3"
        " FROM inout WHERE leibei IN ('进货','退货')%1 UNION ALL SELECT chanpinbianhao, 0, 0, 0, xiaoshoushuliang,"
        " CASE WHEN xiaoshoushuliang>0 THEN xiaoshoushuliang END, CASE WHEN xiaoshoushuliang<0 THEN xiaoshoushuliang"
        " END FROM xf WHERE xiaoshoushuliang<>0%1) GROUP BY cpbh) a JOIN spinfo s ON s.bianhao=a.cpbh");
    const QString profit = QStringLiteral(
        "SELECT k.客户名称, a.s, a.m FROM (SELECT kehubianhao, TOTAL(xiaoshoudanjia*xiaoshoushuliang) s,"
        " TOTAL((xiaoshoudanjia-COALESCE(AvgPrice,0))*xiaoshoushuliang) m FROM xf WHERE 1%1 GROUP BY kehubianhao) a"
        " JOIN khinfo k ON k.编号=a.kehubianhao");
    const QString customerTop = QStringLiteral(
        "SELECT k.编号, k.客户名称, a.q, a.b FROM (SELECT kehubianhao, TOTAL(q) q, TOTAL(bdss) b FROM (SELECT"
        " kehubianhao, bdss, TOTAL(xiaoshoushuliang) q FROM xf WHERE xiaoshoushuliang>0%1 GROUP BY luishuihao,"
        " kehubianhao, bdss) GROUP BY kehubianhao) a JOIN khinfo k ON k.编号=a.kehubianhao ORDER BY a.q DESC LIMIT 10");
    const QString goodsTop = QStringLiteral(
        "SELECT s.bianhao, s.mingcheng, a.q, a.m FROM (SELECT chanpinbianhao, TOTAL(xiaoshoushuliang) q,"
        " TOTAL(xiaoshoudanjia*xiaoshoushuliang) m FROM xf WHERE xiaoshoushuliang>0%1 GROUP BY chanpinbianhao"
        " ORDER BY q DESC LIMIT 10) a JOIN spinfo s ON s.bianhao=a.chanpinbianhao");
    // The second field of each entry must match a MedianReporter key, or that figure is never
    // compared.
    const QList<std::tuple<const char *, const char *, QString>> statements{
        {"business summary, one year", "BM_BusinessSummaryYear", summary.arg(dated)},
        {"gross profit by customer, one year", "BM_GrossProfitYear/0", profit.arg(dated)},
        {"customer ranking, one year", "BM_RankingYear/0", customerTop.arg(dated)},
        {"goods ranking, one year", "BM_RankingYear/2", goodsTop.arg(dated)}};
    for (const auto &[name, beside, sql] : statements) {
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i) {
            QProcess run;
            QElapsedTimer timer;
            timer.start();
            // sqlite3 runs the extra arguments as commands in order: first the output redirect,
            // then the statement. The elapsed time includes starting the process and opening the
            // file.
            run.start(shell, {p.path, QStringLiteral(".output /dev/null"), sql});
            // -1 waits with no timeout.
            run.waitForFinished(-1);
            runs.push_back(double(timer.elapsed()));
        }
        // The 0.5 percentile of the three wall times, stored under the benchmark it stands beside.
        g_shell[beside] = percentile(runs, 0.5);
        std::printf("sqlite3 shell, %s: median %.0f ms of 3\n", name, g_shell[beside]);
    }
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs before the benchmarks, so that the shell and the program share the same copied file.
    // This also builds the fixture.
    sqliteShellFigures();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nopening a screen (target < 500 ms), median:\n");
    for (const auto &[name, m] : reporter.medians) {
        // rfind(prefix, 0) == 0 tests whether the name starts with the prefix. It selects every
        // screen-opening benchmark, including the 31-day gross profit.
        if (name.rfind("BM_Open", 0) == 0 || name.rfind("BM_Top", 0) == 0 || name.rfind("BM_BusinessTop", 0) == 0)
            std::printf("  %-26s %-20s %9.1f ms%s\n", name.c_str(), m.label.c_str(), m.ms, m.ms < 500 ? "" : " (over)");
    }
    std::printf("one year against the sqlite3 shell (target <= 1.5), median:\n");
    for (const auto &[beside, shellMs] : g_shell) {
        const auto it = reporter.medians.find(beside);
        // A pair prints only if its benchmark ran, which a filter can prevent, and the shell time
        // is positive. For example, 120 ms over 100 ms prints 1.20, which is within the 1.5
        // target.
        if (it != reporter.medians.end() && shellMs > 0)
            std::printf("  %-26s %-20s %9.1f ms / %9.1f ms = %.2f\n", beside.c_str(), it->second.label.c_str(),
                        it->second.ms, shellMs, it->second.ms / shellMs);
    }
    benchmark::Shutdown();
    // Closes the connection before the application object is destroyed at the end of main.
    g_program.reset();
    return 0;
}
