#include "BenchSupport.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace C = RundownColumns;

namespace {

// A 10,000-row rundown document written once for the run.
const QString& documentOf10000Rows() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("long.rdk"));
        DocFixture f;
        fillSampleRundown(f, 10000, SampleRundown{12, true, true});
        f.doc->savetable(p);
        return p;
    }();
    return path;
}

// A shown window on the real font metrics, holding the 10,000-row document.
struct LongWindow : SeamsFixture {
    std::unique_ptr<Window1> window;
    LongWindow() {
        window = std::make_unique<Window1>(globals, *prefs, Window1::Seams{&clock, &dialogs, nullptr});
        window->show();
        QCoreApplication::processEvents();
        window->opentable(documentOf10000Rows());
        QCoreApplication::processEvents();
    }
    void edit(int x, int y) {
        StyleGridView* view = window->rundownView();
        window->rundown_OnEditCell(x, y, view->cellRect(x, y), QString());
    }
};

} // namespace

// Opening a long document into a new window and painting it once.
static void BM_windowOpen10000(benchmark::State& state) {
    documentOf10000Rows();
    SeamsFixture seams;
    for (auto _ : state) {
        Window1 w(seams.globals, *seams.prefs, Window1::Seams{&seams.clock, &seams.dialogs, nullptr});
        w.show();
        w.opentable(documentOf10000Rows());
        benchmark::DoNotOptimize(w.grab());
    }
}
BENCHMARK(BM_windowOpen10000)->Unit(benchmark::kMillisecond);

// Return in the Time cell of row 1: the text written, 10,000 rows retimed, the visible rows repainted.
static void BM_windowCommitTimeEdit(benchmark::State& state) {
    LongWindow f;
    WasteEdit* editor = f.window->myeditfield();
    QWidget* viewport = f.window->rundownView()->viewport();
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.edit(C::Time, 1);
        editor->setPlainText((flip++ % 2) ? QStringLiteral("1:30") : QStringLiteral("2:45"));
        state.ResumeTiming();
        QTest::keyClick(editor, Qt::Key_Return);
        viewport->repaint();
    }
}
BENCHMARK(BM_windowCommitTimeEdit)->Unit(benchmark::kMillisecond);

// One key typed into a Slug editor, with the check whether the editor and its row must grow.
static void BM_windowTypeInSlug(benchmark::State& state) {
    LongWindow f;
    WasteEdit* editor = f.window->myeditfield();
    f.edit(C::Slug, 1);
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 60 == 0) {
            state.PauseTiming();
            editor->setPlainText(QString());
            state.ResumeTiming();
        }
        QTest::keyClick(editor, Qt::Key_A);
    }
}
BENCHMARK(BM_windowTypeInSlug)->Unit(benchmark::kMicrosecond);

// One resize of a shown window holding 10,000 rows (one slug in seven wraps): the spare-width rule, the
// rows on screen measured, the repaint. The other rows are measured once resizing pauses.
static void BM_windowResize10000(benchmark::State& state) {
    LongWindow w;
    int flip = 0;
    for (auto _ : state) {
        w.window->resize((flip++ % 2) ? 700 : 820, 500);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_windowResize10000)->Unit(benchmark::kMillisecond);
