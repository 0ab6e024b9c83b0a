#include "BenchSupport.h"
#include "timing/LiveTimeline.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"

#include <QCoreApplication>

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

// The live window's second at 10,000 rows, 200 rows into the show: the header, the status line and the
// row marks, and (second argument 1) the repaint of what changed on screen (the expected starts).
static void BM_windowShowTick(benchmark::State& state) {
    SeamsFixture seams;
    seams.clock.set(QDateTime(QDate(2026, 12, 12), QTime(17, 0)));
    Window1 w(seams.globals, *seams.prefs, Window1::Seams{&seams.clock, &seams.dialogs, nullptr});
    w.resize(1000, 700);
    w.show();
    RundownDocument& doc = w.document();
    addRowsAsRead(doc, sampleRundownRows(int(state.range(0))));
    doc.additup(1);
    ShowSettings settings;
    settings.name = QStringLiteral("Evening News");
    settings.start = 17 * 3600;
    settings.length = 86400 - 17 * 3600 - 1;
    doc.setShowSettings(settings);
    QDateTime now(QDate(2026, 12, 12), QTime(17, 0));
    seams.clock.set(now);
    doc.startShow();
    for (int i = 0; i < 200; ++i) {
        now = now.addSecs(60);
        seams.clock.set(now);
        doc.nextOnAir();
    }
    w.rundownView()->scrollTo(w.rundownView()->model()->index(doc.onAir().live().timeline(0).current() - 1, 0));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        now = now.addSecs(1);
        seams.clock.set(now);
        w.refreshShow();
        if (state.range(1))
            QCoreApplication::processEvents(); // the repaints the tick asked for
    }
}
// Second argument 1: with the repaints the tick asks for.
BENCHMARK(BM_windowShowTick)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
