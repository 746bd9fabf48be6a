// Numbering on a large shop: the next document number and the next code are
// drawn inside the write transaction of every document and master-data row,
// so they must stay fast however much history the shop has.
//
// Runs on the cached large shop (5,000,000 sales lines, 300,000 goods),
// generated on first use. STATIONER_BENCH_SCALE=small|medium|N-goods picks
// another scale for a quick run.

#include "ShopCache.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

class NoDialogs : public Dialogs
{
public:
    void information(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void error(const QString &, const QString &) override {}
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> textInput(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QStringList &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QStringList &, int *) override { return {}; }
};

struct Shop
{
    QTemporaryDir home;
    NoDialogs dialogs;
    std::unique_ptr<TDM_frm> dm;
    QDate lastDay;
    qint64 salesLines = 0;
    qint64 goods = 0;
};

ShopGenerator::Scale benchScale()
{
    const QString name = qEnvironmentVariable("STATIONER_BENCH_SCALE");
    if (name.isEmpty())
        return ShopGenerator::Scale::large();
    const auto scale = ShopGenerator::Scale::parse(name);
    if (!scale) {
        std::fprintf(stderr, "unknown STATIONER_BENCH_SCALE \"%s\"\n", qPrintable(name));
        std::exit(2);
    }
    return *scale;
}

Shop &shop()
{
    static Shop *s = [] {
        auto *shop = new Shop;
        const QString path = ShopCache::cachedShop(benchScale());
        shop->lastDay = ShopGenerator::lastBusinessDay(path);
        shop->dm = std::make_unique<TDM_frm>(shop->home.path(), shop->dialogs);
        shop->dm->connectTo(path);
        shop->salesLines = shop->dm->scalar(QStringLiteral("select count(*) from XF")).toLongLong();
        shop->goods = shop->dm->scalar(QStringLiteral("select count(*) from spinfo")).toLongLong();
        return shop;
    }();
    return *s;
}

// Rows of `table` whose `column` starts with `prefix` (the rows the lookup
// has to consider), shown beside the timing.
qint64 seriesRows(const QString &table, const QString &column, const QString &prefix)
{
    return shop()
        .dm
        ->scalar(QStringLiteral("select count(*) from %1 where %2 >= :lo and %2 < :hi").arg(table, column),
                 {{QStringLiteral("lo"), prefix}, {QStringLiteral("hi"), prefix + QLatin1Char('~')}})
        .toLongLong();
}

void documentNumber(benchmark::State &state, const char *table, const char *column, const char *prefix, int dayOffset)
{
    Shop &s = shop();
    const QDate day = s.lastDay.addDays(dayOffset);
    s.dm->setToday(day);
    const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column), p = QString::fromLatin1(prefix);
    QString number;
    for (auto _ : state) {
        number = s.dm->NextDocumentNumber(c, t, p);
        benchmark::DoNotOptimize(number);
    }
    state.counters["tableRowsXF"] = double(s.salesLines);
    state.counters["rowsThatDay"] = double(seriesRows(t, c, p + day.toString(QStringLiteral("yyMMdd"))));
    state.SetLabel(number.toStdString());
}

void code(benchmark::State &state, const char *table, const char *column, const char *prefix)
{
    Shop &s = shop();
    const QString t = QString::fromUtf8(table), c = QString::fromUtf8(column), p = QString::fromLatin1(prefix);
    QString next;
    for (auto _ : state) {
        next = s.dm->NextCode(c, t, p);
        benchmark::DoNotOptimize(next);
    }
    state.counters["seriesRows"] = double(seriesRows(t, c, p));
    state.SetLabel(next.toStdString());
}

// Sales documents and POS sales on the shop's last business day (its newest
// documents), and on the next day, which has none yet.
void BM_NextDocumentNumber_Sales(benchmark::State &state)
{
    documentNumber(state, "xf", "luishuihao", "SF", 0);
}
void BM_NextDocumentNumber_SalesNewDay(benchmark::State &state)
{
    documentNumber(state, "xf", "luishuihao", "SF", 1);
}
void BM_NextDocumentNumber_CustomerReturn(benchmark::State &state)
{
    documentNumber(state, "xf", "luishuihao", "KHTH", 0);
}
void BM_NextDocumentNumber_StockIn(benchmark::State &state)
{
    documentNumber(state, "inout", "liushuihao", "GSJH", 0);
}
void BM_NextDocumentNumber_PaymentVoucher(benchmark::State &state)
{
    documentNumber(state, "khjiaofei_m", "pingzhenghao", "PZ", 0);
}
void BM_NextCode_Goods(benchmark::State &state)
{
    code(state, "spinfo", "bianhao", "CP");
}
void BM_NextCode_Customers(benchmark::State &state)
{
    code(state, "khinfo", "编号", "KH");
}

}

BENCHMARK(BM_NextDocumentNumber_Sales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextDocumentNumber_SalesNewDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextDocumentNumber_CustomerReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextDocumentNumber_StockIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextDocumentNumber_PaymentVoucher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextCode_Goods)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextCode_Customers)->Unit(benchmark::kMicrosecond);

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
