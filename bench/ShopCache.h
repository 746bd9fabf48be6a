#pragma once

#include "data/ShopGenerator.h"

#include <QString>

// Generated shops kept for the benchmarks.
namespace ShopCache {

// A shop of the given scale kept in the benchmark cache folder
// ($STATIONER_BENCH_CACHE, else build/bench-cache): generated on first use (a
// few minutes for the large shop), reused afterwards. Read it only; a
// benchmark that writes works on cachedShopCopy().
QString cachedShop(const ShopGenerator::Scale &scale = ShopGenerator::Scale::large());
// A private copy of the cached shop in `folder`, for benchmarks that change
// data.
QString cachedShopCopy(const ShopGenerator::Scale &scale, const QString &folder);
QString cacheFolder();

}
