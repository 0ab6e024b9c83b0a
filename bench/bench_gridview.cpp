#include "BenchSupport.h"
#include "print/FontTextMeasurer.h"
#include "rundown/RundownColumns.h"
#include "ui/grid/kuStyleGridRowReorderClass.h"

#include <QCoreApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>

namespace {
// A grid of n rows as a rundown shows them: a break bar (spanning columns 2 to 11) every 12 rows and
// a taller row every 7.
void fill(StyleGrid& g, int n) {
    auto dark = g.GetDefaultStyle()->copy();
    dark->setBackColor(gridRgb(100, 100, 100));
    g.LockDrawing(true);
    g.setRows(n);
    for (int y = 1; y <= n; ++y) {
        if (y % 12 == 0) {
            g.setCellText(RundownColumns::PG, y, QStringLiteral("Break"));
            g.setCellStyle(RundownColumns::PG, y, dark);
            g.setCellStyle(RundownColumns::Slug, y, dark);
            g.setCellColSpan(RundownColumns::Slug, y, RundownColumns::BreakBarSpan);
        } else {
            g.setCellText(RundownColumns::Slug, y, QStringLiteral("Story %1").arg(y));
            g.setCellText(RundownColumns::Time, y, QStringLiteral("1:30"));
        }
        if (y % 7 == 0)
            g.setRowHeight(y, 37);
    }
    g.LockDrawing(false);
}
} // namespace

// Showing a filled grid: widths, every row height and every span taken over at once.
static void BM_viewAttach(benchmark::State& state) {
    StyleGrid g;
    fill(g, int(state.range(0)));
    for (auto _ : state) {
        StyleGridView v;
        v.setGrid(&g);
        benchmark::DoNotOptimize(v.columnSpan(11, RundownColumns::Slug - 1));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_viewAttach)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A row inserted with drawing locked, as a document read or a batch edit does: one model reset, then
// the heights and spans of the whole grid are set again.
static void BM_viewAfterReset(benchmark::State& state) {
    StyleGrid g;
    fill(g, int(state.range(0)));
    StyleGridView v;
    v.resize(640, 400);
    v.setGrid(&g);
    for (auto _ : state) {
        g.LockDrawing(true);
        g.InsertRow(1);
        g.LockDrawing(false);
        v.syncSpans();
        state.PauseTiming();
        g.RemoveRow(1);
        v.syncSpans();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_viewAfterReset)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// One span changed (a row becomes a break): one pass over the grid, one span set.
static void BM_viewOneSpanChange(benchmark::State& state) {
    StyleGrid g;
    fill(g, int(state.range(0)));
    StyleGridView v;
    v.setGrid(&g);
    int flip = 0;
    for (auto _ : state) {
        g.setCellColSpan(RundownColumns::Slug, 5, (flip++ % 2) ? 1 : RundownColumns::BreakBarSpan);
        v.syncSpans();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_viewOneSpanChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Painting one screenful in the middle of a long rundown.
static void BM_viewPaint(benchmark::State& state) {
    StyleGrid g;
    fill(g, int(state.range(0)));
    StyleGridView v;
    v.resize(640, 400);
    v.setGrid(&g);
    v.scrollTo(g.index(g.Rows() / 2, 0));
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(v.grab());
}
BENCHMARK(BM_viewPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

// One resize of the window at 10,000 rows, as the window does it: the spare-width rule, every row's
// height measured with the real font, and the visible rows painted (the view is shown: the events
// processed after the resize paint it). Second argument 1: every seventh slug is long enough to wrap,
// and wrapped texts are laid out again at each new width.
static void BM_windowResize(benchmark::State& state) {
    SeamsFixture seams;
    const FontTextMeasurer measurer;
    RundownDocument doc(seams.globals, *seams.prefs, seams.clock, &seams.dialogs, &measurer);
    doc.Event_Open();
    SampleRundown shape;
    shape.longSlugs = state.range(1) != 0;
    addRowsAsRead(doc, sampleRundownRows(int(state.range(0)), shape));
    doc.additup(1);
    doc.resizerows();
    kuStyleGridRowReorderClass view;
    view.resize(640, 400);
    view.setGrid(&doc.rundown());
    view.show();
    QCoreApplication::processEvents();
    int flip = 0;
    for (auto _ : state) {
        doc.Event_Resized((flip++ % 2) ? 640 : 760);
        QCoreApplication::processEvents(); // the layout and the paint that the resize asked for
    }
    view.setGrid(nullptr);
}
BENCHMARK(BM_windowResize)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// What a Shift+click 1,000 rows below the current cell does in a 10,000-row grid: the rows chosen,
// the view's selection set for a screen reader and the tinted rows repainted.
static void BM_shiftClickRows(benchmark::State& state) {
    StyleGrid g;
    fill(g, 10000);
    StyleGridView v;
    v.resize(640, 400);
    v.setGrid(&g);
    v.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        g.Selection().Set(RundownColumns::Slug, 4000);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        g.Selection().extendTo(RundownColumns::Slug, 4999);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(g.Selection().selectedRows().size());
    }
}
BENCHMARK(BM_shiftClickRows)->Unit(benchmark::kMillisecond);
