// The stock screen and the purchase summary with its top 10 on the large
// generated shop (ShopGenerator, scale "large": 300,000 goods, 2,000,000
// stock movement lines over ten years), read only. "One year" is the last
// full calendar year before the shop's last business day.
//
// The summary and the ranking are compared with the best single SQL query
// for the same rows run by the sqlite3 shell on the same file: every
// candidate below runs several times in one shell, the fastest "real" time
// counts. The counters give that time (shell_ms), the query that won
// (shell_query, an index into the candidates), our fastest run (best_ms)
// and our fastest and mean runs over the shell's (vs_shell, mean_vs_shell).

#include "ProcessMemory.h"
#include "ShopCache.h"
#include "data/DateRange.h"
#include "data/ExportGrid.h"
#include "data/GridModel.h"
#include "data/TDM_frm.h"
#include "data/WholeResult.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/StockQuery.h"
#include "purchasing/ui/MovementSummaryScreen.h"
#include "purchasing/ui/Tkucun_frm.h"
#include "RecordingDialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

QString shopPath()
{
    static const QString path = [] {
        std::fprintf(stderr, "bench_stock: the large shop (generated once, a few minutes)...\n");
        return ShopCache::cachedShop(ShopGenerator::Scale::large());
    }();
    return path;
}

QDate lastDay()
{
    static const QDate day = ShopGenerator::lastBusinessDay(shopPath());
    return day;
}

DateRange year()
{
    const int y = lastDay().year() - 1;
    return DateRange::between(QDate(y, 1, 1), QDate(y, 12, 31));
}

// The program keeps its one connection open for the whole run.
struct Program
{
    RecordingDialogs dialogs;
    TDM_frm dm{ShopCache::cacheFolder(), dialogs};
    Program()
    {
        dm.connectTo(shopPath());
        dm.setToday(lastDay());
        dm.CurrentUserRole = QStringLiteral("管理人员");
    }
};

// Everything that holds a connection or a widget is released in main(), before
// the application object goes: statics destroyed after it crash at exit.
std::unique_ptr<Program> g_program;
std::vector<std::unique_ptr<QWidget>> g_screens;

Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

// A screen kept open across iterations and runs of one benchmark.
template<class Screen>
Screen &keptScreen()
{
    static Screen *screen = nullptr;
    if (!screen) {
        auto owned = std::make_unique<Screen>(program().dm);
        screen = owned.get();
        g_screens.push_back(std::move(owned));
    }
    return *screen;
}

void failOnMessage(benchmark::State &state)
{
    if (!program().dialogs.last.isEmpty())
        state.SkipWithError(qPrintable(program().dialogs.last));
}

// --- the sqlite3 shell --------------------------------------------------------

const char *const kSummaryCandidates[] = {
    // The list as the old program wrote it: join, then group by every goods column.
    "SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu,"
    " SUM(inout.shuliang) FROM inout, spinfo WHERE spinfo.bianhao = inout.cpbh"
    " AND inout.riqi BETWEEN '{from}' AND '{to}' AND inout.leibei = '进货'"
    " GROUP BY spinfo.bianhao, spinfo.xinghao, spinfo.guige, spinfo.miaoshu, spinfo.tiaoxingma, spinfo.mingcheng",
    // Join, group by the code only.
    "SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu,"
    " SUM(inout.shuliang) FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh"
    " WHERE inout.riqi BETWEEN '{from}' AND '{to}' AND inout.leibei = '进货'"
    " GROUP BY spinfo.bianhao",
    // Sum per code first, then the goods' columns.
    "SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu,"
    " m.q FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout"
    " WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货' GROUP BY cpbh) m"
    " JOIN spinfo ON spinfo.bianhao = m.cpbh",
    // The same as a materialized table.
    "WITH m AS MATERIALIZED (SELECT cpbh, SUM(shuliang) AS q FROM inout"
    " WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货' GROUP BY cpbh)"
    " SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu, m.q"
    " FROM m JOIN spinfo ON spinfo.bianhao = m.cpbh",
    // Sum per code first, the date index forced.
    "SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu,"
    " m.q FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout INDEXED BY ix_inout_riqi"
    " WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货' GROUP BY cpbh) m"
    " JOIN spinfo ON spinfo.bianhao = m.cpbh",
};

const char *const kRankingCandidates[] = {
    "SELECT * FROM (SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige,"
    " spinfo.miaoshu, SUM(inout.shuliang) AS q, RANK() OVER (ORDER BY SUM(inout.shuliang) DESC) AS r"
    " FROM inout JOIN spinfo ON spinfo.bianhao = inout.cpbh"
    " WHERE inout.riqi BETWEEN '{from}' AND '{to}' AND inout.leibei = '进货'"
    " GROUP BY spinfo.bianhao) WHERE r <= 10 ORDER BY r",
    "SELECT * FROM (SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige,"
    " spinfo.miaoshu, m.q, RANK() OVER (ORDER BY m.q DESC) AS r FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout"
    " WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货' GROUP BY cpbh) m"
    " JOIN spinfo ON spinfo.bianhao = m.cpbh) WHERE r <= 10 ORDER BY r",
    "SELECT * FROM (SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige,"
    " spinfo.miaoshu, m.q, RANK() OVER (ORDER BY m.q DESC) AS r FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout"
    " INDEXED BY ix_inout_riqi WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货'"
    " GROUP BY cpbh) m JOIN spinfo ON spinfo.bianhao = m.cpbh) WHERE r <= 10 ORDER BY r",
    // The tenth quantity by a partial sort, then only the goods at or above it ranked.
    "WITH m AS MATERIALIZED (SELECT cpbh, SUM(shuliang) AS q FROM inout"
    " WHERE riqi BETWEEN '{from}' AND '{to}' AND leibei = '进货' GROUP BY cpbh),"
    " cut AS (SELECT o.q FROM (SELECT cpbh, q FROM m ORDER BY q DESC LIMIT -1) o"
    " WHERE EXISTS (SELECT 1 FROM spinfo WHERE bianhao = o.cpbh) LIMIT 1 OFFSET 9)"
    " SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu,"
    " m.q, RANK() OVER (ORDER BY m.q DESC) AS r FROM m JOIN spinfo ON spinfo.bianhao = m.cpbh"
    " WHERE m.q >= COALESCE((SELECT q FROM cut), -1e308) ORDER BY r, spinfo.bianhao",
};

// A candidate for the benchmark's year, as literal text (the shell binds nothing).
QString candidateText(const char *candidate)
{
    const DateRange y = year();
    return QString::fromUtf8(candidate)
        .replace(QStringLiteral("{from}"), DateRange::beginText(y.from))
        .replace(QStringLiteral("{to}"), DateRange::endText(y.to));
}

struct ShellResult
{
    double ms = std::numeric_limits<double>::infinity();
    int query = -1;
};

// Each candidate `runs` times in one shell (the first run warms the cache and
// is not counted); the fastest real time of all.
ShellResult shellBestOf(const QStringList &candidates, int runs = 4)
{
    ShellResult best;
    const QRegularExpression timeLine(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (qsizetype c = 0; c < candidates.size(); ++c) {
        QString script = QStringLiteral(".output /dev/null\n");
        for (int r = 0; r <= runs; ++r) {
            if (r == 1)
                script += QStringLiteral(".timer on\n");
            script += candidates.at(c) + QStringLiteral(";\n");
        }
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), shopPath()});
        if (!shell.waitForStarted())
            return best;
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QString out = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
        for (auto it = timeLine.globalMatch(out); it.hasNext();) {
            const double ms = it.next().captured(1).toDouble() * 1000.0;
            if (ms < best.ms) {
                best.ms = ms;
                best.query = int(c);
            }
        }
    }
    return best;
}

template<size_t N>
ShellResult shellBest(const char *const (&candidates)[N], int runs = 4)
{
    QStringList texts;
    for (const char *c : candidates)
        texts.append(candidateText(c));
    return shellBestOf(texts, runs);
}

const ShellResult &shellSummary()
{
    static const ShellResult r = shellBest(kSummaryCandidates);
    return r;
}

const ShellResult &shellRanking()
{
    static const ShellResult r = shellBest(kRankingCandidates);
    return r;
}

// Our fastest run against the shell's fastest, both best cases on a machine
// shared with other work; the mean is in the benchmark's own columns.
struct Runs
{
    double totalMs = 0;
    double bestMs = std::numeric_limits<double>::infinity();
    void add(double ms)
    {
        totalMs += ms;
        bestMs = std::min(bestMs, ms);
    }
};

void reportAgainst(benchmark::State &state, const ShellResult &shell, const Runs &runs)
{
    state.counters["shell_ms"] = shell.ms;
    state.counters["shell_query"] = shell.query;
    state.counters["best_ms"] = runs.bestMs;
    state.counters["vs_shell"] = runs.bestMs / shell.ms;
    if (state.iterations() > 0)
        state.counters["mean_vs_shell"] = runs.totalMs / double(state.iterations()) / shell.ms;
}

int readAll(QSqlQueryModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
    return model.rowCount();
}

// --- benchmarks -----------------------------------------------------------------

// What the stock screen runs when it opens: the list (first page) and its totals.
void BM_StockQueryOpen(benchmark::State &state)
{
    TDM_frm &dm = program().dm;
    int rows = 0;
    for (auto _ : state) {
        StockQuery query(dm);
        const StockQuery::Totals totals = query.totals();
        std::unique_ptr<QSqlQueryModel> list = query.open();
        rows = list->rowCount();
        benchmark::DoNotOptimize(totals);
    }
    state.counters["rows_shown"] = rows;
    state.counters["goods"] = double(StockQuery(dm).totals().goods);
    failOnMessage(state);
}
BENCHMARK(BM_StockQueryOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The whole stock screen made and shown: tree, list, footers.
void BM_StockScreenOpen(benchmark::State &state)
{
    TDM_frm &dm = program().dm;
    for (auto _ : state) {
        Tkucun_frm screen(dm);
        screen.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(screen.grid()->rowCount());
    }
    failOnMessage(state);
}
BENCHMARK(BM_StockScreenOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The purchase summary of one year as the screen gets it: the sums made,
// the first page of rows and the footer total.
void BM_PurchaseSummaryYear(benchmark::State &state)
{
    PurchaseLists lists(program().dm, MovementKind::Purchase);
    const ShellResult &shell = shellSummary();
    Runs runs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QSqlQueryModel> summary = lists.summary(year());
        benchmark::DoNotOptimize(lists.summaryFooterValues(*summary));
        runs.add(t.nsecsElapsed() / 1e6);
    }
    reportAgainst(state, shell, runs);
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseSummaryYear)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The same with every row read, as the shell reads them (a user scrolling
// to the end, or printing).
void BM_PurchaseSummaryYearAllRows(benchmark::State &state)
{
    PurchaseLists lists(program().dm, MovementKind::Purchase);
    const ShellResult &shell = shellSummary();
    Runs runs;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QSqlQueryModel> summary = lists.summary(year());
        rows = readAll(*summary);
        runs.add(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = rows;
    reportAgainst(state, shell, runs);
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseSummaryYearAllRows)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The same on the summary screen: "查询" for one year, the list with its
// footer and the columns fitted.
void BM_PurchaseSummaryScreenYear(benchmark::State &state)
{
    Tjinhuo_all_frm &screen = keptScreen<Tjinhuo_all_frm>();
    screen.show();
    for (auto _ : state) {
        screen.rangeBar()->setDates(year().from, year().to);
        screen.rangeBar()->query();
        benchmark::DoNotOptimize(screen.grid()->footerText(QStringLiteral("进货数量")));
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = screen.grid()->rowCount();
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseSummaryScreenYear)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// "前10名" of one year.
void BM_PurchaseRankingYear(benchmark::State &state)
{
    PurchaseLists lists(program().dm, MovementKind::Purchase);
    const ShellResult &shell = shellRanking();
    Runs runs;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QSqlQueryModel> top = lists.summaryTop(year());
        rows = readAll(*top);
        runs.add(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = rows;
    reportAgainst(state, shell, runs);
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseRankingYear)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// "前10名" on the summary screen: list and chart.
void BM_PurchaseRankingScreenYear(benchmark::State &state)
{
    Tjinhuo_all_frm &screen = keptScreen<Tjinhuo_all_frm>();
    screen.show();
    screen.rangeBar()->setDates(year().from, year().to);
    screen.rangeBar()->query();
    for (auto _ : state) {
        screen.topButton()->click();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = screen.grid()->rowCount();
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseRankingScreenYear)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// For the record: the summary of all ten years, as the screen opens.
void BM_PurchaseSummaryAllData(benchmark::State &state)
{
    PurchaseLists lists(program().dm, MovementKind::Purchase);
    int rows = 0;
    for (auto _ : state) {
        std::unique_ptr<QSqlQueryModel> summary = lists.summary(DateRange::allData(lastDay()));
        rows = readAll(*summary);
    }
    state.counters["rows"] = rows;
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseSummaryAllData)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- whole results --------------------------------------------------------------

// Every column of a query result as a list.
std::unique_ptr<GridModel> listOf(QSqlQueryModel &rows)
{
    auto grid = std::make_unique<GridModel>();
    grid->setSourceModel(&rows);
    QList<GridColumn> columns;
    const QSqlRecord record = rows.record();
    for (int c = 0; c < record.count(); ++c)
        columns.append(GridColumn(record.fieldName(c)));
    grid->setColumns(columns);
    return grid;
}

// The one-year summary on screen read whole through the bulk path (print,
// export), against the shell running exactly the same statement in the same
// run. The list is open already, as on the screen; the read is timed.
void BM_PurchaseSummaryYearBulk(benchmark::State &state)
{
    PurchaseLists lists(program().dm, MovementKind::Purchase);
    std::unique_ptr<QSqlQueryModel> summary = lists.summary(year());
    std::unique_ptr<GridModel> list = listOf(*summary);
    const ShellResult shell = shellBestOf({CompactRows::expandedSql(summary->query())});
    Runs runs;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        WholeResult whole(*list);
        if (!whole.bulk()) {
            state.SkipWithError("the summary was not read through the bulk path");
            return;
        }
        rows = whole.model().rowCount();
        runs.add(t.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = rows;
    reportAgainst(state, shell, runs);
    failOnMessage(state);
}
BENCHMARK(BM_PurchaseSummaryYearBulk)->Unit(benchmark::kMillisecond)->MinTime(5.0);

using ProcessMemory::resetPeakMemory;
using ProcessMemory::statusMb;

// Every one of the 300,000 goods exported to CSV from a list on the goods
// table: time and the peak memory added while exporting. Arg 1 exports
// through the list (bulk path), arg 0 through the bare Qt model, fetched
// to the end, for comparison.
void BM_ExportAllGoods(benchmark::State &state)
{
    const bool bulk = state.range(0) == 1;
    QTemporaryDir dir;
    double peakMb = 0;
    int rows = 0;
    for (auto _ : state) {
        QSqlQueryModel goods;
        goods.setQuery(QStringLiteral("SELECT * FROM spinfo ORDER BY bianhao"), program().dm.db());
        std::unique_ptr<GridModel> list = listOf(goods);
        QList<GridExport::Column> columns = GridExport::visibleColumns(*list);
        resetPeakMemory();
        const double before = statusMb("VmRSS:");
        QString error;
        const QString path = dir.filePath(QStringLiteral("goods.csv"));
        const bool ok = bulk ? GridExport::write(path, GridExport::FileType::Csv, *list, columns, &error)
                             : GridExport::write(
                                 path, GridExport::FileType::Csv, goods,
                                 [&] {
                                     QList<GridExport::Column> plain;
                                     for (int c = 0; c < goods.columnCount(); ++c)
                                         plain.append({c, goods.record().fieldName(c)});
                                     return plain;
                                 }(),
                                 &error);
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        peakMb = std::max(peakMb, statusMb("VmHWM:") - before);
        rows = goods.rowCount();
    }
    state.counters["peak_added_mb"] = peakMb;
    state.counters["model_rows_fetched"] = rows;
    failOnMessage(state);
}
BENCHMARK(BM_ExportAllGoods)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::fprintf(stderr, "bench_stock: %s, one year = %s to %s\n", qPrintable(shopPath()),
                 qPrintable(year().from.toString(Qt::ISODate)), qPrintable(year().to.toString(Qt::ISODate)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The queries the shell figures come from.
    std::printf("\nshell candidates, summary:\n");
    for (size_t i = 0; i < std::size(kSummaryCandidates); ++i)
        std::printf("  [%zu] %s\n", i, qPrintable(candidateText(kSummaryCandidates[i])));
    std::printf("shell candidates, ranking:\n");
    for (size_t i = 0; i < std::size(kRankingCandidates); ++i)
        std::printf("  [%zu] %s\n", i, qPrintable(candidateText(kRankingCandidates[i])));
    g_screens.clear();
    g_program.reset();
    return 0;
}
