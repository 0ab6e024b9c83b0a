#include "model/RundownDocument.h"

#include "files/DocumentFile.h"
#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "files/TextFile.h"
#include "model/DocumentSharing.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "seams/TextMeasurer.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
const QString kTitlePrefix = QStringLiteral("Kestrel Rundown: ");
const QStringList kDocumentFilters{QStringLiteral("Rundown documents (*.rdk)"), QStringLiteral("All files (*)")};

// Text beyond this length cannot change a row's height any more (heights stop at 32,000 pixels), and
// measuring a pathological megabyte-long cell would stall the window.
constexpr qsizetype kMaxMeasuredChars = 1 << 16;
} // namespace

// ---- Writing -------------------------------------------------------------------------------------

QString RundownDocument::titleFor(const QString& fileName) const {
    const bool readOnly = m_sharing && m_sharing->readOnly();
    return kTitlePrefix + fileName + (readOnly ? QStringLiteral(" (Read-Only)") : QString());
}

bool RundownDocument::savetable(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (m_sharing) {
        switch (m_sharing->beforeWrite(path)) {
        case DocumentSharing::Write::Proceed:
            break;
        case DocumentSharing::Write::SaveAs:
            return Saveas();
        case DocumentSharing::Write::Cancel:
            return false;
        }
    }
    // Linux keeps no type and creator codes; the extension carries the document type.
    const QByteArray bytes = DocumentFile::encode(m_rundown, m_windowWidth, m_windowHeight);
    // Written beside the file and put in its place only once complete, so a failed save leaves the
    // previous document whole.
    QString reason;
    TextFile::WriteStep failed = TextFile::WriteStep::Create;
    if (!TextFile::write(path, bytes, &reason, &failed)) {
        const QString stage = failed == TextFile::WriteStep::Create  ? QStringLiteral("Creating Text File")
                              : failed == TextFile::WriteStep::Write ? QStringLiteral("Starting WriteOut")
                                                                     : QStringLiteral("Closing Text File");
        qWarning().noquote() << QStringLiteral("Kestrel Rundown Error: savtebale ") + stage;
        while (reason.endsWith(u'.'))
            reason.chop(1);
        reportError(QStringLiteral("The rundown could not be saved to \"%1\".").arg(info.fileName()),
                    reason + QStringLiteral(". Any earlier version of the file is unchanged."));
        if (m_sharing)
            m_sharing->writeFailed();
        return false;
    }
    if (m_sharing)
        m_sharing->stamp(info.absoluteFilePath());
    Settings::RecentFile.write(m_prefs, info.absoluteFilePath());
    setTitle(titleFor(info.fileName()));
    setSaveflag(true);
    m_history.markClean();
    return true;
}

// ---- Reading -------------------------------------------------------------------------------------

bool RundownDocument::opentable(const QString& path) {
    const QFileInfo info(path);
    // The whole file is read and checked before the window changes, so an unreadable one leaves it as
    // it was (for a fresh window: a new, empty rundown) and says why.
    DocumentFile::Contents contents;
    QString error;
    if (!DocumentFile::readFile(path, m_rundown.Cols(), &contents, &error)) {
        reportError(QStringLiteral("The rundown \"%1\" could not be opened.").arg(info.fileName()), error);
        return false;
    }
    // Another program may hold the document: the person decides before the window changes.
    if (m_sharing && !m_sharing->claim(path))
        return false;

    m_nowopening = true;
    m_currentfilename = info.absoluteFilePath();
    {
        StyleGridDrawingLock lock(m_rundown);
        m_rundown.setRows(0);
        setTitle(titleFor(info.fileName()));

        m_windowWidth = contents.windowWidth;
        m_windowHeight = contents.windowHeight;
        Q_EMIT windowSizeChanged(m_windowWidth, m_windowHeight);

        DocumentFile::fillGrid(m_rundown, contents,
                               {m_globals.mystyle(), m_globals.breakstyle(), m_globals.skipstyle()});
        contents = DocumentFile::Contents(); // the grid has its copies; drop the file's text early

        additup(1, RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back);

        for (int y = 1; y <= m_rundown.Rows(); ++y) {
            // A skipped row stays grey in every cell, trackers included, as skipping left it.
            if (!RowKinds::isSkipped(m_rundown, y)) {
                setcellstate(RundownColumns::S, y, m_rundown.CellText(RundownColumns::S, y), false);
                setcellstate(RundownColumns::V, y, m_rundown.CellText(RundownColumns::V, y), false);
            }
            for (int x : {RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back})
                m_rundown.setCellIndents(x, y, -1, 3, 3);
        }

        resizerows();
    }
    m_nowopening = false;
    // A document just read is as its file holds it: nothing to save until it changes, and undoing back
    // to this state makes it so again. Nothing before the read can be undone into it.
    clearEditingText();
    clearHistory();
    m_history.markClean();
    setSaveflag(true);
    if (m_sharing)
        m_sharing->stamp(m_currentfilename);
    Q_EMIT documentRead(m_currentfilename);
    return true;
}

bool RundownDocument::openRecovered(const QString& copyPath, const QString& originalPath) {
    // The copy is read as it is; the lock and the watch belong to the original.
    DocumentSharing* sharing = std::exchange(m_sharing, nullptr);
    const bool read = opentable(copyPath);
    m_sharing = sharing;
    if (!read)
        return false;
    // Unlike the file it came from, a recovered rundown holds work nobody saved yet.
    clearHistory();
    setSaveflag(false);
    if (m_sharing && !originalPath.isEmpty()) {
        m_sharing->claim(originalPath, true);
        m_sharing->stamp(originalPath);
    }
    if (originalPath.isEmpty()) {
        m_currentfilename.clear();
        setTitle(QStringLiteral("Kestrel Rundown"));
    } else {
        const QFileInfo original(originalPath);
        m_currentfilename = original.absoluteFilePath();
        setTitle(titleFor(original.fileName()));
    }
    return true;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

bool RundownDocument::save() {
    // A read-only window writes only under another name.
    if (m_currentfilename.isEmpty() || (m_sharing && m_sharing->readOnly()))
        return Saveas();
    return savetable(m_currentfilename);
}

QString RundownDocument::suggestedSaveName() const {
    const QDate today = m_clock.now().date();
    return QStringLiteral("%1-%2-%3").arg(today.month()).arg(today.day()).arg(today.year());
}

bool RundownDocument::Saveas() {
    if (!m_dialogs)
        return false;
    const QString path = m_dialogs->chooseSaveFile(QStringLiteral("Save As"), kDocumentFilters, suggestedSaveName());
    if (path.isEmpty())
        return false;
    // The window keeps naming its old file when the new one could not be written, so that title and
    // "Save" stay in step.
    const QString previous = m_currentfilename;
    m_currentfilename = QFileInfo(path).absoluteFilePath();
    if (savetable(path))
        return true;
    m_currentfilename = previous;
    return false;
}

bool RundownDocument::Event_CancelClose() {
    if (m_saveflag)
        return false;
    const Dialogs::Button answer =
        m_dialogs ? m_dialogs->ask(QStringLiteral("Do you want to save changes to this document before closing?"),
                                   QStringLiteral("If you don't save, your changes will be lost. "),
                                   QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel"))
                  : Dialogs::Button::Cancel;
    switch (answer) {
    case Dialogs::Button::Action:
        save(); // sets saveflag only when the write succeeded
        break;
    case Dialogs::Button::Alternate:
        setSaveflag(true);
        break;
    case Dialogs::Button::Cancel:
        setSaveflag(false);
        break;
    }
    m_globals.setOktoquit(m_saveflag);
    return !m_saveflag;
}

// ---- Row heights ---------------------------------------------------------------------------------

namespace {
// Right edges of the columns from the left of column 1: columns i..j are edges[j] - edges[i - 1] wide.
std::vector<qint64> columnEdges(const StyleGrid& grid) {
    std::vector<qint64> edges(size_t(grid.Cols()) + 1, 0);
    for (int x = 1; x <= grid.Cols(); ++x)
        edges[size_t(x)] = edges[size_t(x) - 1] + grid.ColumnWidth(x);
    return edges;
}

// The height row `row` needs: its tallest cell text wrapped to the cell's width (spans included, the
// last column not measured, cells narrower than 3 pixels skipped), plus 5, at least the default.
// The width is the one the text is drawn in, inside the cell's left and right indents; a cell too
// narrow for its indents (a tracker) draws in its whole width.
int tallestCellHeight(const StyleGrid& grid, const TextMeasurer& measurer, const std::vector<qint64>& edges, int row) {
    const int cols = grid.Cols();
    qint64 tallest = 0;
    bool emptyMeasured = false;
    for (int i = 1; i <= cols - 1; ++i) {
        const int span = grid.CellColSpan(i, row);
        qint64 w = edges[size_t(std::max(i - 1, std::min(cols, i + span - 1)))] - edges[size_t(i) - 1];
        if (w <= 2)
            continue;
        if (const qint64 inside = w - grid.cellLeftIndent(i, row) - grid.cellRightIndent(i, row); inside > 2)
            w = inside;
        QStringView view = grid.cellTextView(i, row);
        // An empty text has no words to wrap: one of them tells the height of all. Most cells of a
        // rundown are empty or short, so this saves most of the calls.
        if (view.isEmpty()) {
            if (emptyMeasured)
                continue;
            emptyMeasured = true;
        }
        if (view.size() > kMaxMeasuredChars)
            view.truncate(kMaxMeasuredChars);
        // The measurer reads the text during the call only: no copy of the cell's text is needed.
        const QString text = QString::fromRawData(view.data(), view.size());
        tallest =
            std::max<qint64>(tallest, measurer.textHeight(text, int(std::min<qint64>(w, StyleGrid::kMaxColumnWidth))));
    }
    tallest += 5;
    const int defaultHeight = grid.DefaultRowHeight();
    return tallest < defaultHeight ? defaultHeight : int(std::min<qint64>(tallest, StyleGrid::kMaxColumnWidth));
}
} // namespace

int RundownDocument::findtallestcellheight(int row) const {
    if (!m_measurer)
        return m_rundown.DefaultRowHeight();
    return tallestCellHeight(m_rundown, *m_measurer, columnEdges(m_rundown), row);
}

void RundownDocument::resizerows() {
    resizerows(1, m_rundown.Rows());
}

void RundownDocument::resizerows(int first, int last) {
    {
        StyleGridDrawingLock lock(m_rundown);
        const std::vector<qint64> edges = columnEdges(m_rundown);
        for (int r = std::max(1, first); r <= std::min(last, m_rundown.Rows()); ++r)
            m_rundown.setRowHeight(r, m_measurer ? tallestCellHeight(m_rundown, *m_measurer, edges, r)
                                                 : m_rundown.DefaultRowHeight());
    }
    m_rundown.Refresh();
}
