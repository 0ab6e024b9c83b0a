#include "BenchSupport.h"

#include <benchmark/benchmark.h>

// Undo and redo at 10,000 rows, each with the renumbering and the recomputation it runs; and the memory
// of the history after single-cell edits. The rundown has no breaks, so a change in the middle
// renumbers and retimes half of it (the worst case).

namespace {
enum Action { AddRow, DeleteRow, ShiftUp, ShiftDown, Insert, Drag, Skip, TimeEdit, ActionCount };
const char* const kNames[ActionCount] = {"add", "delete", "shiftUp", "shiftDown", "insert", "drag", "skip", "time"};

void fill(DocFixture& f, int rows) {
    fillSampleRundown(f, rows, SampleRundown{0});
    f.doc->doautopage(1);
}

void act(DocFixture& f, Action a) {
    RundownDocument& d = *f.doc;
    const int y = f.grid().Rows() / 2;
    f.grid().Selection().Set(RundownColumns::Slug, y);
    switch (a) {
    case AddRow:
        d.myaddrow();
        break;
    case DeleteRow:
        d.mydeleterow();
        break;
    case ShiftUp:
        d.shiftup();
        break;
    case ShiftDown:
        d.shiftdown();
        break;
    case Insert:
        d.myinsert(3);
        break;
    case Drag:
        d.DragRow(y, y / 2);
        break;
    case Skip:
        d.doskip();
        break;
    case TimeEdit:
        d.rundown_OnEditCell(RundownColumns::Time, y);
        d.commitText(RundownColumns::Time, y, QStringLiteral("4:44"));
        d.additup(y);
        break;
    case ActionCount:
        break;
    }
}

// Undo (state.range(1) == 0) or redo of one action; the other direction runs untimed in between.
void BM_undoRedo(benchmark::State& state) {
    DocFixture f;
    fill(f, int(state.range(0)));
    const auto a = Action(state.range(1));
    const bool undo = state.range(2) == 0;
    state.SetLabel(std::string(kNames[a]) + (undo ? " undo" : " redo"));
    act(f, a);
    for (auto _ : state) {
        if (undo) {
            f.doc->undo();
            state.PauseTiming();
            f.doc->redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            f.doc->undo();
            state.ResumeTiming();
            f.doc->redo();
        }
    }
}
BENCHMARK(BM_undoRedo)
    ->ArgsProduct({{10000}, benchmark::CreateDenseRange(0, ActionCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// 200 edits of one cell each (slugs of rows spread over the rundown): the history's own estimate of
// what it holds, in all and per step.
void BM_memoryOfCellSteps(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DocFixture f;
        fill(f, rows);
        state.ResumeTiming();
        for (int i = 0; i < 200; ++i) {
            const int y = 1 + (i * 47) % rows;
            f.doc->rundown_OnEditCell(RundownColumns::Slug, y);
            f.doc->commitText(RundownColumns::Slug, y, QStringLiteral("Edited story %1").arg(i));
        }
        const auto bytes = double(f.doc->history().bytes());
        state.counters["historyBytes"] = bytes;
        state.counters["bytesPerStep"] = bytes / f.doc->history().count();
    }
}
BENCHMARK(BM_memoryOfCellSteps)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
