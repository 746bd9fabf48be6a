// How fast the shop generator fills a new database (rows written per second
// of wall time, index building included).

#include "data/ShopGenerator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_GenerateShop(benchmark::State &state, const ShopGenerator::Scale &scale)
{
    QTemporaryDir dir;
    qint64 rows = 0;
    int run = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("shop%1.db").arg(run++));
        rows += ShopGenerator::generateShop(path, scale, QDate(2024, 3, 15)).totalRows;
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows) / double(run);
    state.counters["rowsPerSecond"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

}

BENCHMARK_CAPTURE(BM_GenerateShop, small, ShopGenerator::Scale::small())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_GenerateShop, medium, ShopGenerator::Scale::medium())
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The SQLite driver is a plugin: it needs an application object.
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
