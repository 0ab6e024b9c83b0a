/*
 * Times how rundown rows move in and out as text and spreadsheets: CSV decoding and conversion to
 * row contents, a whole CSV import applied as one edit step, CSV and XLSX file writing, and a copy
 * and paste of selected rows through their clipboard text. Every benchmark starts from the shared
 * sample rundown with a break every 12 rows and page numbers. Benchmarks that change the document
 * build a fresh fixture each iteration with the timing paused, and also destroy it paused, so only
 * the operation itself is measured.
 */
#include "BenchSupport.h"
#include "exchange/RundownCsv.h"
#include "exchange/xlsx/RundownXlsx.h"
#include "model/EditStep.h"
#include "model/RowExchange.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Built from a real sample rundown, so the decoding benchmarks read text that the CSV encoder
// itself wrote.
QByteArray sampleCsv(int n) {
    DocFixture f;
    fillSampleRundown(f, n, SampleRundown{12, true});
    return RundownCsv::encode(f.grid());
}

// Pairs the default, break and skip styles from the document's globals with a state-to-style
// lookup; the lambda captures the document by reference, so the looks must not outlive it.
RundownCsv::RowLooks looksOf(RundownDocument& doc) {
    const Globals& g = doc.globals();
    return {{g.mystyle(), g.breakstyle(), g.skipstyle()}, [&doc](const QString& s) { return doc.styleForState(s); }};
}
} // namespace

// Reading a CSV into rows as values, ready to insert: parse, map the columns, normalise the times, style.
static void BM_csvImportRows(benchmark::State& state) {
    // Encoded once, outside the loop, so only decoding and conversion are timed.
    const QByteArray csv = sampleCsv(int(state.range(0)));
    DocFixture f;
    const RundownCsv::RowLooks looks = looksOf(*f.doc);
    for (auto _ : state) {
        RundownCsv::Imported imported;
        if (!RundownCsv::decode(csv, &imported))
            state.SkipWithError("decode failed");
        // Keeps the converted rows alive so that the conversion is not dropped as unused work.
        benchmark::DoNotOptimize(RundownCsv::rowContents(imported.rows, looks));
    }
    state.counters["bytes"] = double(csv.size());
    // The size is reported at both 1,000 and 10,000 rows, so the library can fit how the cost
    // grows.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_csvImportRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The whole import as the command-line tool does it: the rows into a new rundown as one step, which
// renumbers and times them.
static void BM_csvImportIntoRundown(benchmark::State& state) {
    const QByteArray csv = sampleCsv(int(state.range(0)));
    for (auto _ : state) {
        // The empty document is made untimed; only the decode, the conversion and the applied step
        // count.
        state.PauseTiming();
        auto f = std::make_unique<DocFixture>();
        state.ResumeTiming();
        RundownCsv::Imported imported;
        RundownCsv::decode(csv, &imported);
        EditStep step = f->doc->describe(QStringLiteral("Import CSV"), EditStep::Renumber::IfAuto);
        // The change starts at row 1 and carries the converted rows; retimeFrom 1 makes apply
        // recompute every time from the top.
        step.change = EditRowsChange{1, {}, RundownCsv::rowContents(imported.rows, looksOf(*f->doc))};
        step.retimeFrom = 1;
        f->doc->apply(std::move(step));
        state.PauseTiming();
        // Tearing down the 10,000-row document is kept out of the measurement.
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
    // Every iteration overwrites the same file, with default options.
    for (auto _ : state)
        if (!RundownCsv::writeFile(path, f.grid(), {}))
            state.SkipWithError("write failed");
    // The size comes from the last write, after the loop.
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

// Copy of 1,000 selected rows out of a 10,000-row rundown and their paste below row 5,000 as one step,
// as the clipboard commands do it: the text both ways, the insertion, renumbering and retiming.
static void BM_copyPasteRows(benchmark::State& state) {
    const int rows = int(state.range(0));
    const int copied = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<DocFixture>();
        fillSampleRundown(*f, rows, SampleRundown{12, true});
        // The selection runs from row 100 to 100 + copied - 1; with 1,000 copied that is rows 100
        // to 1,099.
        f->grid().Selection().Set(RundownColumns::Slug, 100);
        f->grid().Selection().extendTo(RundownColumns::Slug, 100 + copied - 1);
        state.ResumeTiming();
        const RowExchange::Copied out = RowExchange(*f->doc).copy();
        // The current cell moves to the middle (row 5,000 of 10,000) before the paste.
        f->grid().Selection().Set(RundownColumns::Slug, rows / 2);
        if (!RowExchange(*f->doc).paste(out.text))
            state.SkipWithError("paste failed");
        state.PauseTiming();
        // Untimed check that exactly the copied rows were added, for example 10,000 + 1,000 =
        // 11,000.
        if (f->grid().Rows() != rows + copied)
            state.SkipWithError("rows missing");
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_copyPasteRows)->Args({10000, 1000})->Unit(benchmark::kMillisecond);
