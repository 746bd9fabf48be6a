// A sales document on the large generated shop (ShopGenerator, scale
// "large": 300,000 goods, 5,000,000 sales lines), on a private copy of it
// kept in the build folder (bench_sales_shop/) so the cached shop stays as made.
//
// - BM_AddLine: one "单价与数量" 确定 on an open document (stock lowered and
//   the row inserted in one transaction); a document is given back and a new
//   one opened every 20 lines, outside the timing. Reported: p99 and max.
// - BM_Settle20: settling a 20-line document on credit with part paid now.
// - BM_BareAddLine: the stock update and the row insert of a line in one bare
//   transaction: what the disk alone costs a line.
// - BM_BareSettle20: one bare SQLite transaction writing the same rows
//   (header values onto the 20 rows, placeholder gone, the payment row, the
//   customer's debt), straight on the SQLite library.
// The copy gets the indexes an upgrade adds to an older shop. To see what an
// index costs these writes, name it in STATIONER_BENCH_DROP_INDEXES
// (comma-separated): it is left out of the copy.
// Repetitions of all four run interleaved, so both meet the same
// disk: a commit waits for its fsync.

#include "RecordingDialogs.h"
#include "ShopCache.h"
#include "SqliteLibrary.h"
#include "TargetReporter.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "sales/SalesDocument.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lines per document: BM_AddLine gives its document back every 20 adds, BM_Settle20 settles
// 20-line documents, and BM_BareAddLine gives every 20 consecutive adds the same "SA" number.
constexpr int kLines = 20;

QString shopCopy()
{
    // A function-local static, so the lambda runs on the first call only and every later call
    // returns the same copy's path.
    static const QString path = [] {
        std::fprintf(stderr, "bench_sales: copying the large shop (generated once, a few minutes)...\n");
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_sales_shop");
        QDir().mkpath(folder);
        return ShopCache::cachedShopCopy(ShopGenerator::Scale::large(), folder);
    }();
    return path;
}

// The program keeps its one connection open for the whole run.
struct Program
{
    // Makes the copy's indexes follow Schema::indexes(). An index named in the variable is dropped
    // if present; any other index is created if absent. Names that are not in Schema::indexes()
    // are never looked at. Example: "a,,b" gives the list a, b because SkipEmptyParts drops the
    // empty part, and an unset variable drops nothing.
    void matchTheSchemaIndexes()
    {
        const QStringList dropped =
            qEnvironmentVariable("STATIONER_BENCH_DROP_INDEXES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        QSqlDatabase db = dm.db();
        for (const Schema::Index &index : Schema::indexes()) {
            const bool exists = Schema::indexExists(db, index.name);
            if (dropped.contains(index.name) && exists)
                dm.ExecuteSQL(QStringLiteral("DROP INDEX %1").arg(index.name));
            else if (!dropped.contains(index.name) && !exists)
                dm.ExecuteSQL(index.sql);
        }
        std::fprintf(stderr, "bench_sales: indexes left out: %s\n", qPrintable(dropped.join(QLatin1Char(','))));
        // Truncating the write-ahead log after the index work means the timed writes start on an
        // empty log, not on one still holding the index builds.
        dm.OpenQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // Declared before dm because members are built in declaration order and dm is given this
    // object.
    RecordingDialogs dialogs;
    TDM_frm dm{ShopCache::cacheFolder(), dialogs};
    // Filled by the constructor; BM_Settle20 passes it to settle, and BM_BareSettle20 takes its
    // date, customer code and staff code from it.
    SalesHeader header;
    QStringList goods;

    Program()
    {
        const QString path = shopCopy();
        // The last business day is read from the file before the connection opens and becomes both
        // the program's today and the header's date.
        const QDate day = ShopGenerator::lastBusinessDay(path);
        dm.connectTo(path);
        dm.setToday(day);
        matchTheSchemaIndexes();
        header.date = day;
        // The eighth customer by code (offset 7) among those with no zhuangwu row whose jieyujine
        // is above zero.
        header.customerCode = dm.scalar(QStringLiteral("select [编号] from khinfo where [编号] not in"
                                                       " (select unitbianhao from zhuangwu where jieyujine > 0)"
                                                       " order by [编号] limit 1 offset 7"))
                                  .toString();
        header.customerName = dm.scalar(QStringLiteral("select [客户名称] from khinfo where [编号]=:b"),
                                        {{QStringLiteral("b"), header.customerCode}})
                                  .toString();
        header.staffCode = dm.scalar(QStringLiteral("select [编号] from zyinfo order by ID limit 1")).toString();
        header.staffName = dm.scalar(QStringLiteral("select [姓名] from zyinfo where [编号]=:b"),
                                     {{QStringLiteral("b"), header.staffCode}})
                               .toString();
        // Goods spread over the whole catalogue, so no page stays warm.
        QSqlQuery q = dm.OpenQuery(QStringLiteral("select bianhao from spinfo where rowid % 97 = 0 order by rowid"));
        // Every catalogue row whose rowid is a multiple of 97, kept in rowid order.
        while (q.next())
            goods << q.value(0).toString();
    }

    // Steps through the goods in strides of 7919, wrapping at the list's size. The product is
    // taken in 64 bits because offsets such as 900000 times 7919 pass the int range. Example: with
    // 3000 goods, n = 1 gives 7919 % 3000 = 1919.
    QString goodsFor(int n) const { return goods.at(int((qint64(n) * 7919) % goods.size())); }
};

std::unique_ptr<Program> g_program;
// The document BM_AddLine keeps open between repetitions; given back before
// the program's connection goes.
std::unique_ptr<SalesDocument> g_openDocument;

// Built on the first call. main calls it before any benchmark runs, so the copy and the index work
// stay outside the timings.
Program &program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

// Runs as 2000 repetitions of one iteration each. The static counter and the global document carry
// over between repetitions, so one document collects 20 lines across 20 repetitions before it is
// replaced, always outside the timing.
void BM_AddLine(benchmark::State &state)
{
    Program &p = program();
    std::unique_ptr<SalesDocument> &doc = g_openDocument;
    static int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Both conditions hold on the first call: no document exists yet and the counter is 0.
        if (!doc || added % kLines == 0) {
            // Resetting first gives the old document back before the new one is built. Assigning
            // make_unique directly would build the new document while the old one was still open.
            doc.reset();   // gives the open document back
            doc = std::make_unique<SalesDocument>(p.dm, p.dialogs, SalesDocument::Mode::Sales);
            if (!doc->open()) {
                state.SkipWithError(("open failed: " + p.dialogs.last).toStdString().c_str());
                break;
            }
        }
        const QString code = p.goodsFor(added++);
        state.ResumeTiming();

        // Price 3.5 and quantity 2, passed as the texts the dialog would hold.
        const bool ok = doc->addLine(code, QStringLiteral("3.5"), QStringLiteral("2"));

        if (!ok) {
            state.SkipWithError(("add failed: " + p.dialogs.last).toStdString().c_str());
            break;
        }
    }
}

// Each repetition builds and fills a fresh 20-line document while the timer is paused, so only
// settle is timed. The offset 100000 starts its goods at another point of the sequence than
// BM_AddLine.
void BM_Settle20(benchmark::State &state)
{
    Program &p = program();
    static int document = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++document;
        SalesDocument doc(p.dm, p.dialogs, SalesDocument::Mode::Sales);
        bool ok = doc.open();
        for (int i = 0; i < kLines && ok; ++i)
            ok = doc.addLine(p.goodsFor(100000 + document * kLines + i), QStringLiteral("2.25"),
                             QString::number(1 + i % 3));
        // The line count is checked as well, so a document short of 20 lines is never settled.
        if (!ok || doc.lineCount() != kLines) {
            state.SkipWithError(("lines not added: " + p.dialogs.last).toStdString().c_str());
            break;
        }
        const SettlementAmounts amounts{SalesDocument::plainText(doc.goodsTotal()), QStringLiteral("0"),
                                        QStringLiteral("10")};
        state.ResumeTiming();

        const bool settled = doc.settle(p.header, SettlementKind::Credit, SettlementMethod::Direct, amounts);

        // The result check and the error text are built with the timer paused.
        state.PauseTiming();
        if (!settled) {
            state.SkipWithError(("settle failed: " + p.dialogs.last).toStdString().c_str());
            break;
        }
        state.ResumeTiming();
    }
}

// One connection with its statements prepared once, open for the whole run.
struct Bare
{
    SqliteLibrary s;
    sqlite3 *db = nullptr;
    sqlite3_stmt *line = nullptr, *placeholder = nullptr, *header = nullptr, *payment = nullptr, *debt = nullptr,
                 *stock = nullptr;
    std::string error;

    Bare()
    {
        if (!s.load()) {
            error = "libsqlite3.so.0 not found";
            return;
        }
        // Calling program() first also means the index matching and the log truncation have run
        // before this connection opens.
        program();   // the copy exists and the customer is known
        const std::string path = shopCopy().toStdString();
        if (s.open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error = "open failed";
            return;
        }
        // The program's own connection settings.
        s.exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=10000;", nullptr, nullptr,
               nullptr);
        // Fixed values: 2.25 × 2 = 4.5 for the subtotal.
        s.prepare_v2(db,
                     "INSERT INTO xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang, xiaojijine,"
                     " AvgPrice) VALUES (?1, ?2, 2.25, 2, 4.5, 1)",
                     -1, &line, nullptr);
        // Removes the row with a NULL goods code that BM_BareSettle20 writes for a document number
        // before its lines.
        s.prepare_v2(db, "DELETE FROM xf WHERE chanpinbianhao IS NULL AND luishuihao = ?1", -1, &placeholder, nullptr);
        s.prepare_v2(db,
                     "UPDATE xf SET riqi = ?1, kehubianhao = ?2, zhiyuanbianhao = ?3, beizhu = ?4, bdss = ?5,"
                     " weixiufei = 0, weixiuxiangmu = NULL, weixiubeizhu = NULL WHERE luishuihao = ?6",
                     -1, &header, nullptr);
        s.prepare_v2(db,
                     "INSERT INTO khjiaofei_m (kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao,"
                     " pingzhenghao) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                     -1, &payment, nullptr);
        s.prepare_v2(db, "UPDATE zhuangwu SET quankuanjine = coalesce(quankuanjine, 0) + ?1 WHERE unitbianhao = ?2", -1,
                     &debt, nullptr);
        // Lowers stock by 2, the quantity the line insert writes.
        s.prepare_v2(db, "UPDATE spinfo SET kucun = coalesce(kucun, 0) - 2 WHERE bianhao = ?1", -1, &stock, nullptr);
        if (!line || !placeholder || !header || !payment || !debt || !stock)
            error = s.errmsg(db);
    }

    // Succeeds only on SQLITE_DONE. The statement is reset either way so it can run again;
    // sqlite3_reset keeps the bindings, which is why callers rebind only the parameters that
    // change.
    bool run(sqlite3_stmt *st) const
    {
        const bool ok = s.step(st) == SQLITE_DONE;
        s.reset(st);
        return ok;
    }
};

// Built on the first call from either bare benchmark and shared by both.
Bare &bare()
{
    static Bare connection;
    return connection;
}

// The floor under BM_AddLine: the same two writes in one bare transaction.
void BM_BareAddLine(benchmark::State &state)
{
    Bare &bare = ::bare();
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    const Program &p = program();
    SqliteLibrary &s = bare.s;
    static int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The number changes every 20 adds, and the counter is read before the increment on the
        // next line. Example: added 0 to 19 give SA100000000, and 20 gives SA100000001.
        const std::string number = "SA" + std::to_string(100000000 + added / kLines);
        const std::string code = p.goodsFor(900000 + added++).toStdString();
        state.ResumeTiming();

        bool ok = s.exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        s.bind_text(bare.stock, 1, code.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.line, 1, number.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.line, 2, code.c_str(), -1, SQLITE_STATIC);
        // Short-circuiting means a failed BEGIN runs no statement, and the transaction then ends
        // in ROLLBACK.
        ok = ok && bare.run(bare.stock) && bare.run(bare.line);
        // ok stays true only if every earlier step succeeded and COMMIT returned SQLITE_OK; taking
        // the ROLLBACK branch always leaves it false.
        ok = s.exec(bare.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok) {
            state.SkipWithError(s.errmsg(bare.db));
            break;
        }
    }
}

void BM_BareSettle20(benchmark::State &state)
{
    Bare &bare = ::bare();
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    const Program &p = program();
    // Held outside the loop because they are bound with SQLITE_STATIC, which requires the text to
    // stay unchanged while it is bound.
    const std::string date = p.header.date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string customer = p.header.customerCode.toStdString();
    const std::string staff = p.header.staffCode.toStdString();
    SqliteLibrary &s = bare.s;
    static int document = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed part writes the document to be settled in its own committed transaction: one
        // placeholder row and 20 goods rows under the same "SB" number.
        ++document;
        // A separate prefix: these rows never meet the program's numbering.
        const std::string number = "SB" + std::to_string(100000000 + document);
        const std::string voucher = "PB" + std::to_string(100000000 + document);
        bool ok = s.exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        std::vector<std::string> codes;
        for (int i = 0; i < kLines; ++i)
            codes.push_back(p.goodsFor(500000 + document * kLines + i).toStdString());
        s.bind_text(bare.line, 1, number.c_str(), -1, SQLITE_STATIC);
        // A null pointer binds SQL NULL, making this the placeholder row.
        s.bind_text(bare.line, 2, nullptr, -1, SQLITE_STATIC);
        ok = ok && bare.run(bare.line);
        for (int i = 0; i < kLines && ok; ++i) {
            s.bind_text(bare.line, 2, codes[size_t(i)].c_str(), -1, SQLITE_STATIC);
            ok = bare.run(bare.line);
        }
        ok = s.exec(bare.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok) {
            state.SkipWithError(s.errmsg(bare.db));
            break;
        }
        state.ResumeTiming();

        // The timed transaction first deletes the placeholder, so the header update that follows
        // touches only the 20 goods rows. It then adds one payment row of 10 and raises the
        // customer's quankuanjine by 80.
        ok = s.exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        s.bind_text(bare.placeholder, 1, number.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.header, 1, date.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.header, 2, customer.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.header, 3, staff.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.header, 4, "欠款结算", -1, SQLITE_STATIC);
        s.bind_double(bare.header, 5, 10);
        s.bind_text(bare.header, 6, number.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.payment, 1, customer.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.payment, 2, date.c_str(), -1, SQLITE_STATIC);
        s.bind_double(bare.payment, 3, 10);
        s.bind_text(bare.payment, 4, "欠款结算", -1, SQLITE_STATIC);
        s.bind_text(bare.payment, 5, staff.c_str(), -1, SQLITE_STATIC);
        s.bind_text(bare.payment, 6, voucher.c_str(), -1, SQLITE_STATIC);
        s.bind_double(bare.debt, 1, 80);
        s.bind_text(bare.debt, 2, customer.c_str(), -1, SQLITE_STATIC);
        ok = ok && bare.run(bare.placeholder) && bare.run(bare.header) && bare.run(bare.payment) && bare.run(bare.debt);
        ok = s.exec(bare.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok) {
            state.SkipWithError(s.errmsg(bare.db));
            break;
        }
    }
}

// Each run is one iteration, and p99 and max are computed over the 2000 repetitions.
BENCHMARK(BM_AddLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2000)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return percentile(v, 1.0); })
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_BareAddLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2000)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return percentile(v, 1.0); })
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
// No custom statistics here; main reads the median from the default aggregates.
BENCHMARK(BM_Settle20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_BareSettle20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // The interleaving flag is inserted right after the program name, ahead of the given
    // arguments.
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // The shop copy and the index work happen here, before the first benchmark runs.
    program();
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double p99 = reporter.figure("BM_AddLine/p99");
    const double settle = reporter.figure("BM_Settle20/median");
    const double bare = reporter.figure("BM_BareSettle20/median");
    // Each summary line is printed only when its figures are positive.
    if (p99 > 0)
        std::printf("\nadd a line: p99 %.3f ms, max %.3f ms (target: p99 < 5 ms);"
                    " the same two writes bare: p99 %.3f ms\n",
                    p99, reporter.figure("BM_AddLine/max"), reporter.figure("BM_BareAddLine/p99"));
    if (settle > 0 && bare > 0)
        std::printf("settle 20 lines: median %.3f ms, bare transaction %.3f ms, ratio %.2f (target <= 1.5)\n", settle,
                    bare, settle / bare);
    benchmark::Shutdown();
    g_openDocument.reset();
    g_program.reset();
    return 0;
}
