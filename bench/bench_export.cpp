/*
 * Times the Excel export of a rundown two ways: the exporter's own path, which fills a workbook
 * from the grid and writes it, and a comparison path that fills the same workbook, converts its
 * element tree into a QDomDocument and saves that. Both run on 1,000 and 10,000 rows of the shared
 * sample rundown with page numbers. A new exporter is set up each iteration, so its setup is part
 * of each measured export.
 */
#include "BenchSupport.h"
#include "output/ExcelXmlElement.h"
#include "output/StyleGridExcelExporter.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {
// A break every 12 rows with page numbers, the same shape the exchange benchmarks use.
void fillRundown(DocFixture& f, int n) {
    fillSampleRundown(f, n, SampleRundown{12, true});
}

// Recursively copies one element into the DOM: attributes in the order the element lists them,
// then its text, then each child in order, and only then attaches the finished node to its parent.
void appendDom(QDomDocument& doc, QDomNode& parent, const ExcelXmlElement& e) {
    QDomElement d = doc.createElement(e.name());
    for (const auto& a : e.attributes())
        d.setAttribute(a.first, a.second);
    if (e.hasText())
        d.appendChild(doc.createTextNode(e.text()));
    for (int i = 0; i < e.childCount(); ++i)
        appendDom(doc, d, e.child(i));
    parent.appendChild(d);
}
} // namespace

// "Export to Excel" of a whole rundown: fill the workbook from the grid, build the tree, write the file.
static void BM_exportRundown(benchmark::State& state) {
    DocFixture f;
    fillRundown(f, int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.xls"));
    for (auto _ : state) {
        StyleGridExcelExporter exporter;
        // Set up with the current time each iteration, as a real export would be.
        exporter.setUpForRundown(QDateTime::currentDateTime());
        if (!exporter.Export(f.grid(), path))
            state.SkipWithError("export failed");
    }
    // Size of the file from the last iteration.
    state.counters["bytes"] = double(QFile(path).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_exportRundown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The same workbook built as a QDom tree and written by QDomDocument::save, for comparison: QDom
// keeps attributes in a hash, so it also loses their order.
static void BM_exportRundownViaQDom(benchmark::State& state) {
    DocFixture f;
    fillRundown(f, int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.xls"));
    for (auto _ : state) {
        StyleGridExcelExporter exporter;
        exporter.setUpForRundown(QDateTime::currentDateTime());
        // Fills sheet 1 from the grid by hand, the same step Export performs before its own
        // writing.
        ExcelExporterSheet& sheet = exporter.Workbook().Sheet(1);
        exporter.PopulateSheet(sheet, f.grid());
        const std::unique_ptr<ExcelXmlElement> tree = exporter.Workbook().buildTree();
        QDomDocument doc;
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        // The document itself is the parent, so the root element follows the xml processing
        // instruction.
        appendDom(doc, doc, *tree);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write");
        QTextStream out(&file);
        // Indented by one space per level.
        doc.save(out, 1);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_exportRundownViaQDom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
