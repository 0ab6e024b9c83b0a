#include "BenchSupport.h"
#include "exchange/RundownCsv.h"
#include "exchange/xlsx/RundownXlsx.h"
#include "model/EditStep.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QByteArray sampleCsv(int n) {
    DocFixture f;
    fillSampleRundown(f, n, SampleRundown{12, true});
    return RundownCsv::encode(f.grid());
}

RundownCsv::RowLooks looksOf(RundownDocument& doc) {
    const Globals& g = doc.globals();
    return {{g.mystyle(), g.breakstyle(), g.skipstyle()}, [&doc](const QString& s) { return doc.styleForState(s); }};
}
} // namespace

// Reading a CSV into rows as values, ready to insert: parse, map the columns, normalise the times, style.
static void BM_csvImportRows(benchmark::State& state) {
    const QByteArray csv = sampleCsv(int(state.range(0)));
    DocFixture f;
    const RundownCsv::RowLooks looks = looksOf(*f.doc);
    for (auto _ : state) {
        RundownCsv::Imported imported;
        if (!RundownCsv::decode(csv, &imported))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(RundownCsv::rowContents(imported.rows, looks));
    }
    state.counters["bytes"] = double(csv.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_csvImportRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The whole import as the command-line tool does it: the rows into a new rundown as one step, which
// renumbers and times them.
static void BM_csvImportIntoRundown(benchmark::State& state) {
    const QByteArray csv = sampleCsv(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<DocFixture>();
        state.ResumeTiming();
        RundownCsv::Imported imported;
        RundownCsv::decode(csv, &imported);
        EditStep step = f->doc->describe(QStringLiteral("Import CSV"), EditStep::Renumber::IfAuto);
        step.change = EditRowsChange{1, {}, RundownCsv::rowContents(imported.rows, looksOf(*f->doc))};
        step.retimeFrom = 1;
        f->doc->apply(std::move(step));
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_csvImportIntoRundown)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_csvExport(benchmark::State& state) {
    DocFixture f;
    fillSampleRundown(f, int(state.range(0)), SampleRundown{12, true});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.csv"));
    for (auto _ : state)
        if (!RundownCsv::writeFile(path, f.grid(), {}))
            state.SkipWithError("write failed");
    state.counters["bytes"] = double(QFile(path).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_csvExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

static void BM_xlsxExport(benchmark::State& state) {
    DocFixture f;
    fillSampleRundown(f, int(state.range(0)), SampleRundown{12, true});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.xlsx"));
    for (auto _ : state) {
        QString error;
        if (!RundownXlsx::writeFile(path, f.grid(), &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["bytes"] = double(QFile(path).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_xlsxExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
