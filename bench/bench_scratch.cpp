/*
 * Times four fixed SQL statements on one SQLite file through a single TDM_frm connection that is
 * opened on first use. Three read paths are compared: a forward-only QSqlQuery that reads every
 * value, one that only steps through the rows, and the model from OpenDataSet fetched to its end.
 * Each benchmark reports the row count of its last iteration.
 */
#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <optional>
namespace {
// A Dialogs that never waits for anyone. error prints its title to stderr, question answers false,
// and text input and the file pickers return empty values.
class D : public Dialogs { public:
    void information(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void error(const QString &t, const QString &) override { fprintf(stderr, "%s\n", qPrintable(t)); }
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> textInput(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QStringList &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QStringList &, int *) override { return {}; }
};
// The function-local statics build the dialogs, the data module and the connection once, on the
// first call. The comma expression runs connectTo only while o is being initialised, and its
// result is dropped. The path comes from QCoreApplication, so dm must not run before main has made
// the application object.
TDM_frm &dm() { static D d; static TDM_frm m(QCoreApplication::applicationDirPath(), d); static bool o = (m.connectTo(QCoreApplication::applicationDirPath() + "/bench-cache/bench_stock_300k_2m.db"), true); (void)o; return m; }
// The benchmarks pick an entry by s.range(0). Entry 0 joins the per-cpbh sums to the spinfo
// columns and entry 1 is the bare grouped sum. Entry 2 wraps entry 0 with a window TOTAL over all
// rows, and entry 3 is entry 1 grouped with COLLATE BINARY.
const char *kSql[] = {
 "SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu, m.q FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout WHERE riqi BETWEEN '2024-01-01' AND '2024-12-31 23:59:59' AND leibei = '进货' GROUP BY cpbh) m JOIN spinfo ON spinfo.bianhao = m.cpbh",
 "SELECT cpbh, SUM(shuliang) AS q FROM inout WHERE riqi BETWEEN '2024-01-01' AND '2024-12-31 23:59:59' AND leibei = '进货' GROUP BY cpbh",
 "SELECT x.*, TOTAL(q) OVER () FROM (SELECT spinfo.bianhao, spinfo.mingcheng, spinfo.tiaoxingma, spinfo.xinghao, spinfo.guige, spinfo.miaoshu, m.q FROM (SELECT cpbh, SUM(shuliang) AS q FROM inout WHERE riqi BETWEEN '2024-01-01' AND '2024-12-31 23:59:59' AND leibei = '进货' GROUP BY cpbh) m JOIN spinfo ON spinfo.bianhao = m.cpbh) x",
 "SELECT cpbh, SUM(shuliang) AS q FROM inout WHERE riqi BETWEEN '2024-01-01' AND '2024-12-31 23:59:59' AND leibei = '进货' GROUP BY cpbh COLLATE BINARY",
};
// record().count() is read again for every row. DoNotOptimize keeps each value read.
void BM_ForwardOnly(benchmark::State &s) { for (auto _ : s) { QSqlQuery q(dm().db()); q.setForwardOnly(true); q.exec(kSql[s.range(0)]); int n=0; while (q.next()) { for (int c=0;c<q.record().count();++c) benchmark::DoNotOptimize(q.value(c)); ++n;} s.counters["rows"]=n; } }
// DenseRange(0,3) runs all four statements. The next two benchmarks only run statements 0–1 and
// statement 0.
BENCHMARK(BM_ForwardOnly)->DenseRange(0,3)->Unit(benchmark::kMillisecond);
void BM_ForwardNoValues(benchmark::State &s) { for (auto _ : s) { QSqlQuery q(dm().db()); q.setForwardOnly(true); q.exec(kSql[s.range(0)]); int n=0; while (q.next()) ++n; s.counters["rows"]=n; } }
BENCHMARK(BM_ForwardNoValues)->DenseRange(0,1)->Unit(benchmark::kMillisecond);
// The model is fetched until canFetchMore is false, so rowCount is the whole result.
void BM_Model(benchmark::State &s) { for (auto _ : s) { auto m = dm().OpenDataSet(kSql[s.range(0)]); while (m->canFetchMore()) m->fetchMore(); s.counters["rows"]=m->rowCount(); } }
BENCHMARK(BM_Model)->DenseRange(0,0)->Unit(benchmark::kMillisecond);
}
// The application object must exist before any benchmark calls dm.
int main(int argc, char **argv) { QCoreApplication app(argc, argv); benchmark::Initialize(&argc, argv); benchmark::RunSpecifiedBenchmarks(); }
