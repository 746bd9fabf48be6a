// Pinyin initials and spelling of long mixed texts, and of short names the
// way the edit screens call the data module on every keystroke.

#include "data/TDM_frm.h"
#include "util/THzSpell.h"

#include <QStringDecoder>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// About `gbkBytes` bytes of GBK: runs of Chinese characters from the GB2312
// area mixed with runs of ASCII words, digits and punctuation, as in goods
// names and remarks. Fixed seed, so every run measures the same text.
QString mixedText(qsizetype gbkBytes)
{
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    static const char ascii[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.()/#";
    QStringDecoder decoder("GBK");
    QByteArray gbk;
    gbk.reserve(gbkBytes + 32);
    while (gbk.size() < gbkBytes) {
        const int run = 1 + int(next() % 8);
        if (next() % 10 < 6) {
            for (int i = 0; i < run; ++i) {
                gbk.append(char(0xB0 + next() % (0xF7 - 0xB0 + 1)));
                gbk.append(char(0xA1 + next() % (0xFE - 0xA1 + 1)));
            }
        } else {
            for (int i = 0; i < run; ++i)
                gbk.append(ascii[next() % (sizeof(ascii) - 1)]);
        }
    }
    return decoder(gbk);
}

const QString &megabyte()
{
    static const QString text = mixedText(1 << 20);
    return text;
}

void BM_GetPyHeadOf(benchmark::State &state)
{
    const QString &text = megabyte();
    const qsizetype bytes = THzSpell::toGbk(text).size();
    for (auto _ : state) {
        QString initials = THzSpell::GetPyHeadOf(text);
        benchmark::DoNotOptimize(initials);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["gbk_bytes"] = double(bytes);
}
BENCHMARK(BM_GetPyHeadOf)->Unit(benchmark::kMillisecond);

// The table walk alone, without the encoder.
void BM_InitialsOfGbk(benchmark::State &state)
{
    const QByteArray gbk = THzSpell::toGbk(megabyte());
    for (auto _ : state) {
        QString initials = THzSpell::initialsOfGbk(gbk);
        benchmark::DoNotOptimize(initials);
    }
    state.SetBytesProcessed(state.iterations() * gbk.size());
}
BENCHMARK(BM_InitialsOfGbk)->Unit(benchmark::kMillisecond);

void BM_GetHzSpellOf(benchmark::State &state)
{
    const QString &text = megabyte();
    const qsizetype bytes = THzSpell::toGbk(text).size();
    for (auto _ : state) {
        QString spelling = THzSpell::GetHzSpellOf(text);
        benchmark::DoNotOptimize(spelling);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_GetHzSpellOf)->Unit(benchmark::kMillisecond);

// One short name per call, as a name field asks on every change.
void BM_ShortName(benchmark::State &state)
{
    const QString name = QStringLiteral("晨光中性笔0.5mm黑色");
    for (auto _ : state) {
        QString initials = THzSpell::GetPyHeadOf(name);
        benchmark::DoNotOptimize(initials);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortName);

}

BENCHMARK_MAIN();
