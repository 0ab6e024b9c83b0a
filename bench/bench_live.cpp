#include "timing/LiveTimeline.h"

#include <benchmark/benchmark.h>

namespace {
// A show of n rows, a break every 12, the first half already on air.
std::vector<Live::Row> liveRows(int n) {
    std::vector<Live::Row> rows{size_t(n), Live::Row{}};
    qint64 t = 1'797'000'000;
    for (int i = 0; i < n; ++i) {
        Live::Row& r = rows[size_t(i)];
        r.isBreak = (i + 1) % 12 == 0;
        r.counted = !r.isBreak;
        r.planned = r.counted ? 60 + i % 90 : 0;
        if (i < n / 2 && r.counted) {
            r.actualStart = t;
            t += r.planned + i % 7 - 3;
        }
    }
    return rows;
}
} // namespace

// What a live window asks each second when nothing changed: the status and the expected starts of the
// rows it shows.
static void BM_liveTick(benchmark::State& state) {
    Live::Timeline t;
    t.setShow(1'797'000'000, 86400);
    t.setRows(liveRows(int(state.range(0))));
    qint64 now = 1'797'000'000 + 86400 / 2;
    const int first = t.current();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.status(++now));
        for (int y = first; y < first + 40; ++y)
            benchmark::DoNotOptimize(t.expectedStart(y, now));
    }
}
BENCHMARK(BM_liveTick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What a change to the rundown costs the live timing (Next, an edit, a skip): one rebuild.
static void BM_liveRebuild(benchmark::State& state) {
    const std::vector<Live::Row> rows = liveRows(int(state.range(0)));
    Live::Timeline t;
    t.setShow(1'797'000'000, 86400);
    for (auto _ : state)
        t.setRows(rows);
}
BENCHMARK(BM_liveRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
