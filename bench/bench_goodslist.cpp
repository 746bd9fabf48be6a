// The goods list on a large catalogue (300,000 goods): time until the first
// screen of rows is painted, keyword search by a pinyin code, barcode search,
// the build of the keyword index, the export of every goods from the screen,
// and the resident memory of the process.
//
// The catalogue is generated once into <build dir>/bench_goods_300k/ and
// reused by later runs.

#include "ProcessMemory.h"
#include "data/DbError.h"
#include "data/ExportGrid.h"
#include "data/GridModel.h"
#include "data/WholeResult.h"
#include "data/TDM_frm.h"
#include "masterdata/GoodsListModel.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kGoods = 300000;

// Resident memory of the process in MB (VmRSS).
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
            return kb.toDouble() / 1024.0;
        }
    }
    return -1;
}

using ProcessMemory::resetPeakMemory;
using ProcessMemory::statusMb;

class BenchDialogs : public QtDialogs
{
public:
    // A benchmark must never stop at a message box.
    void information(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "info: %s\n", qPrintable(text));
    }
    void warning(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    }
    void error(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

struct Shop
{
    BenchDialogs dialogs;
    std::unique_ptr<TDM_frm> dm;
};

Shop *g_shop = nullptr;

void generate(TDM_frm &dm)
{
    // Ten top-level categories with five leaves each; goods spread over the
    // leaves. Names and quick codes are built from brand and article words
    // so that a quick code picks out a handful of goods.
    dm.ExecuteSQL(QStringLiteral("delete from spinfo"));
    dm.ExecuteSQL(QStringLiteral("delete from sptype"));
    dm.ExecuteSQL(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60)"
                       " INSERT INTO sptype (CataID, ParentID, CataName)"
                       " SELECT printf('T%06d', i), CASE WHEN i<=10 THEN NULL ELSE printf('T%06d', 1+(i-11)/5) END,"
                       " CASE WHEN i<=10 THEN '大类'||i ELSE '小类'||i END FROM n"));
    dm.ExecuteSQL(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<:count),"
            " brand(k, w, p) AS (VALUES (0,'得力','dl'),(1,'晨光','cg'),(2,'齐心','qx'),(3,'真彩','zc'),(4,'白雪','bx')),"
            " item(k, w, p, u) AS (VALUES (0,'中性笔','zxb','支'),(1,'铅笔','qb','支'),(2,'橡皮擦','xpc','块'),"
            "  (3,'笔记本','bjb','本'),(4,'文件夹','wjj','个'),(5,'订书机','dsj','台'),(6,'固体胶','gtj','支'),"
            "  (7,'美工刀','mgd','把'),(8,'直尺','zc','把'),(9,'便利贴','blt','本'))"
            " INSERT INTO spinfo (bianhao,pbianhao,mingcheng,pinyin,tiaoxingma,xinghao,guige,miaoshu,jiliangdanwei,"
            "  jinjia,cankaoshoujia,beizhu,kucun,cptype,bottom2,top2,PosDiscount,Discount)"
            " SELECT printf('CP%06d', i), printf('T%06d', 11 + i % 50), b.w || it.w || i, b.p || it.p || i,"
            "  printf('69%011d', i), 'M-' || (i % 300), (i % 7 + 3) || '号', '办公文具 ' || b.w || '系列',"
            "  it.u, round(1 + (i % 500) / 10.0, 2), round(2 + (i % 700) / 10.0, 2), '',"
            "  i % 90, CASE WHEN i % 20 = 0 THEN '不计库存产品' ELSE '计库存产品' END, 0, 1000000, 0, 0"
            " FROM n JOIN brand b ON b.k = i % 5 JOIN item it ON it.k = (i / 5) % 10"),
        {{QStringLiteral("count"), kGoods}});
}

void openShop()
{
    const QString home = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_goods_300k");
    QDir().mkpath(home);
    g_shop = new Shop;
    g_shop->dm = std::make_unique<TDM_frm>(home, g_shop->dialogs);
    g_shop->dm->connectTo(g_shop->dm->userDatabasePath());
    const int count = g_shop->dm->scalar(QStringLiteral("select count(*) from spinfo")).toInt();
    if (count != kGoods) {
        std::fprintf(stderr, "generating %d goods in %s ...\n", kGoods, qPrintable(home));
        QElapsedTimer t;
        t.start();
        generate(*g_shop->dm);
        g_shop->dm->ExecuteSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::fprintf(stderr, "generated in %lld ms\n", t.elapsed());
    }
}

// The goods list screen opened, shown, its pending layout work done and
// painted: the rows of the first screen are read to paint it.
void BM_GoodsList_FirstScreen(benchmark::State &state)
{
    double rss = 0;
    int cached = 0;
    bool complete = true;
    for (auto _ : state) {
        Tchanpin_frm screen(*g_shop->dm);
        screen.resize(1280, 800);
        screen.show();
        QCoreApplication::processEvents();
        const QPixmap painted = screen.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        state.PauseTiming();
        rss = residentMb();
        cached = screen.catalog().list().cachedRows();
        complete = complete && screen.catalog().list().rowCount() == kGoods;
        screen.hide();
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("the list does not show every goods");
    state.counters["rss_MB"] = rss;
    state.counters["rows_read"] = cached;
}

// The list model alone: list query and the rows of one screen.
void BM_GoodsList_ModelFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        GoodsListModel list(*g_shop->dm);
        list.refresh();
        for (int r = 0; r < 40; ++r)
            benchmark::DoNotOptimize(list.value(r, GoodsListModel::Name));
    }
}

// Reading the text of every goods for keyword search (done once after the
// list is first shown, and after each refresh).
void BM_GoodsList_BuildKeywordIndex(benchmark::State &state)
{
    GoodsListModel list(*g_shop->dm);
    list.refresh();
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.refresh();   // drops the index
        state.ResumeTiming();
        list.prepareSearch();
    }
    rss = residentMb();
    state.counters["index_MB"] = double(list.searchIndexBytes()) / (1024.0 * 1024.0);
    state.counters["rss_MB"] = rss;
}

// Enter in "或者全文检索：" with a pinyin quick code, on the open list; the
// first screen of the result is read. A full code finds one goods, a short
// one ("dlzxb", brand and article) thousands.
void searchPinyin(benchmark::State &state, const std::vector<QString> &codes)
{
    Tchanpin_frm screen(*g_shop->dm);
    screen.resize(1280, 800);
    screen.show();
    screen.grab();
    screen.catalog().list().prepareSearch();
    size_t i = 0;
    int rows = 0;
    bool matched = true;
    for (auto _ : state) {
        screen.keywordEdit()->setText(codes[i++ % codes.size()]);
        screen.searchKeyword();
        rows = screen.catalog().list().rowCount();
        for (int r = 0; r < std::min(rows, 40); ++r)
            benchmark::DoNotOptimize(screen.catalog().list().value(r, GoodsListModel::Name));
        state.PauseTiming();
        matched = matched && rows < kGoods;
        screen.keywordEdit()->clear();
        screen.searchKeyword();
        state.ResumeTiming();
    }
    if (!matched)
        state.SkipWithError("a quick code matched nothing");
    state.counters["rows_found"] = rows;
    state.counters["rss_MB"] = residentMb();
}

void BM_GoodsList_SearchPinyin(benchmark::State &state)
{
    searchPinyin(state,
                 {QStringLiteral("dlblt12345"), QStringLiteral("dlzxb2900"), QStringLiteral("cgwjj7721"),
                  QStringLiteral("zcxpc15013")});
}

void BM_GoodsList_SearchPinyinBroad(benchmark::State &state)
{
    searchPinyin(state, {QStringLiteral("dlzxb")});
}

// A keyword three goods in ten hold ("笔") and one every goods holds ("CP").
void BM_GoodsList_SearchCommonWord(benchmark::State &state)
{
    GoodsListModel list(*g_shop->dm);
    list.refresh();
    list.prepareSearch();
    const QString word = state.range(0) == 0 ? QStringLiteral("笔") : QStringLiteral("CP");
    for (auto _ : state) {
        list.setKeywordFilter(word);
        benchmark::DoNotOptimize(list.value(0, GoodsListModel::Name));
        state.PauseTiming();
        list.setKeywordFilter(QString());
        state.ResumeTiming();
    }
    list.setKeywordFilter(word);
    state.counters["rows_found"] = list.rowCount();
}

// A keyword found nowhere: the whole list stays.
void BM_GoodsList_SearchNoMatch(benchmark::State &state)
{
    GoodsListModel list(*g_shop->dm);
    list.refresh();
    list.prepareSearch();
    bool whole = true;
    for (auto _ : state) {
        list.setKeywordFilter(QStringLiteral("找不到的东西"));
        whole = whole && list.rowCount() == kGoods;
        benchmark::DoNotOptimize(list.value(0, GoodsListModel::Name));
    }
    if (!whole)
        state.SkipWithError("a keyword without match must keep every row");
}

// Enter in "条形码：", then an empty barcode restoring the full list.
void BM_GoodsList_SearchBarcode(benchmark::State &state)
{
    Tchanpin_frm screen(*g_shop->dm);
    screen.resize(1280, 800);
    screen.show();
    screen.grab();
    int n = 1;
    bool found = true;
    for (auto _ : state) {
        n = (n * 7919) % kGoods + 1;
        screen.barcodeEdit()->setText(QStringLiteral("69%1").arg(n, 11, 10, QLatin1Char('0')));
        screen.searchBarcode();
        found = found && screen.catalog().list().rowCount() == 1;
        benchmark::DoNotOptimize(screen.catalog().list().value(0, GoodsListModel::Name));
    }
    if (!found)
        state.SkipWithError("the barcode did not find its goods");
}

void BM_GoodsList_ClearBarcode(benchmark::State &state)
{
    Tchanpin_frm screen(*g_shop->dm);
    screen.resize(1280, 800);
    screen.show();
    screen.grab();
    for (auto _ : state) {
        state.PauseTiming();
        screen.barcodeEdit()->setText(QStringLiteral("6900000012345"));
        screen.searchBarcode();
        screen.barcodeEdit()->clear();
        state.ResumeTiming();
        screen.searchBarcode();
        for (int r = 0; r < 40; ++r)
            benchmark::DoNotOptimize(screen.catalog().list().value(r, GoodsListModel::Name));
    }
    if (screen.catalog().list().rowCount() != kGoods)
        state.SkipWithError("an empty barcode must restore the whole list");
}

// Selecting a top-level category (five leaves, 30,000 goods).
void BM_GoodsList_CategoryFilter(benchmark::State &state)
{
    GoodsListModel list(*g_shop->dm);
    list.refresh();
    const QSet<QString> keys{QStringLiteral("T000001"), QStringLiteral("T000011"), QStringLiteral("T000012"),
                             QStringLiteral("T000013"), QStringLiteral("T000014"), QStringLiteral("T000015")};
    for (auto _ : state) {
        list.setCategoryFilter(keys);
        benchmark::DoNotOptimize(list.value(0, GoodsListModel::Name));
        state.PauseTiming();
        list.setCategoryFilter(std::nullopt);
        state.ResumeTiming();
    }
    state.counters["rows"] = list.rowCount();
}

// Scrolling to the end of the list: rows are read a page at a time and old
// pages are dropped, so memory stays flat.
void BM_GoodsList_ScrollToEnd(benchmark::State &state)
{
    GoodsListModel list(*g_shop->dm);
    list.refresh();
    for (auto _ : state) {
        for (int r = 0; r < kGoods; r += GoodsListModel::PageSize)
            benchmark::DoNotOptimize(list.value(r, GoodsListModel::Name));
    }
    state.counters["cached_rows"] = list.cachedRows();
    state.counters["rss_MB"] = residentMb();
}

// "导出" of every goods from the goods screen to CSV, with the screen's
// columns: time, and the peak memory the export adds (VmHWM after a reset,
// less VmRSS before). Arg 1: as the screen exports (the rows read in one
// pass); arg 0: through the list's own pages, as before, for comparison.
void BM_GoodsList_ExportAll(benchmark::State &state)
{
    const bool bulk = state.range(0) == 1;
    Tchanpin_frm screen(*g_shop->dm);
    GridModel &list = screen.grid()->model();
    QSortFilterProxyModel pages;   // not a list: read row by row through the model
    pages.setSourceModel(&list);
    const QList<GridExport::Column> columns = GridExport::visibleColumns(list);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.csv"));
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        const double before = statusMb("VmRSS:");
        state.ResumeTiming();
        QString error;
        const bool ok = bulk ? GridExport::write(path, GridExport::FileType::Csv, list, columns, &error)
                             : GridExport::write(path, GridExport::FileType::Csv, pages, columns, &error);
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.PauseTiming();
        peakMb = std::max(peakMb, statusMb("VmHWM:") - before);
        state.ResumeTiming();
    }
    if (bulk && !WholeResult(list).bulk())
        state.SkipWithError("the goods were not read in one pass");
    state.counters["peak_added_MB"] = peakMb;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["rows"] = list.rowCount();
}

}

BENCHMARK(BM_GoodsList_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GoodsList_ModelFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_BuildKeywordIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GoodsList_SearchPinyin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_SearchPinyinBroad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_SearchCommonWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_SearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_SearchBarcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_ClearBarcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_CategoryFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsList_ScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GoodsList_ExportAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application font of the program: Chinese glyphs in every cell.
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    std::fprintf(stderr, "resident at start: %.1f MB\n", residentMb());
    try {
        openShop();
    } catch (const DbError &e) {
        std::fprintf(stderr, "cannot prepare the catalogue: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "resident with the catalogue open: %.1f MB\n", residentMb());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "resident at the end: %.1f MB\n", residentMb());
    delete g_shop;
    return 0;
}
