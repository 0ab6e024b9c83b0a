#include "BenchSupport.h"
#include "print/Printing.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A document of three rows whose middle slug is `slug`, written once per text.
QString documentWithSlug(const QString& name, const QString& slug) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!QFile::exists(path)) {
        DocFixture f;
        f.addRows({QStringLiteral("1|Before|n|n|Ann|VO|SOT|OTS|1:00||"),
                   QStringLiteral("2|") + slug + QStringLiteral("|n|n"),
                   QStringLiteral("3|After|n|n|Bob|VO|SOT|OTS|0:30||")});
        f.doc->additup(1);
        f.doc->savetable(path);
    }
    return path;
}

// 50 MB of words: a cell that wraps, under the document size limit.
const QString& hugeCellDocument() {
    static const QString path = [] {
        const QString words = QStringLiteral("council votes on the harbour plan ");
        QString slug;
        slug.reserve(50 << 20);
        while (slug.size() < (50 << 20))
            slug += words;
        return documentWithSlug(QStringLiteral("huge-cell.rdk"), slug);
    }();
    return path;
}

} // namespace

// A document with a 50 MB cell opened into a shown window, painted, then resized twice (each resize
// measures the rows anew and repaints).
static void BM_hostileCellWindow(benchmark::State& state) {
    hugeCellDocument();
    SeamsFixture seams;
    for (auto _ : state) {
        Window1 w(seams.globals, *seams.prefs, Window1::Seams{&seams.clock, &seams.dialogs, nullptr});
        w.resize(900, 600);
        w.show();
        if (!w.opentable(hugeCellDocument())) {
            state.SkipWithError("the document was refused");
            break;
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grab());
        for (const QSize size : {QSize(1200, 700), QSize(800, 500)}) {
            w.resize(size);
            QCoreApplication::processEvents();
            w.document().resizerows();
            benchmark::DoNotOptimize(w.grab());
        }
    }
}
BENCHMARK(BM_hostileCellWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 1 MB slug without a space printed into a PDF file.
static void BM_hostileSlugPdf(benchmark::State& state) {
    DocFixture f;
    f.addRows({QStringLiteral("1|Before|n|n"), QStringLiteral("2|") + QString(1 << 20, u'W') + QStringLiteral("|n|n"),
               QStringLiteral("3|After|n|n")});
    const QString out = f.dir.filePath(QStringLiteral("hostile.pdf"));
    printToPdfEachIteration(state, f, out);
}
BENCHMARK(BM_hostileSlugPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
