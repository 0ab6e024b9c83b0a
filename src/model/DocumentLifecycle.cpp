#include "model/DocumentLifecycle.h"

#include "files/DocumentFile.h"
#include "files/EasyPrefs.h"
#include "files/RecentFiles.h"
#include "files/Settings.h"
#include "files/TextFile.h"
#include "model/DocumentSharing.h"
#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"

#include <QFileInfo>
#include <QtDebug>

namespace {
const QString kTitlePrefix = QStringLiteral("Kestrel Rundown: ");
} // namespace

DocumentLifecycle::DocumentLifecycle(RundownDocument& document) : m_document(document) {}

// ---- Writing -------------------------------------------------------------------------------------

QString DocumentLifecycle::titleFor(const QString& fileName) const {
    const DocumentSharing* sharing = m_document.sharing();
    const bool readOnly = sharing && sharing->readOnly();
    return kTitlePrefix + fileName + (readOnly ? QStringLiteral(" (Read-Only)") : QString());
}

bool DocumentLifecycle::savetable(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    DocumentSharing* sharing = m_document.sharing();
    if (sharing) {
        switch (sharing->beforeWrite(path)) {
        case DocumentSharing::Write::Proceed:
            break;
        case DocumentSharing::Write::SaveAs:
            return Saveas();
        case DocumentSharing::Write::Cancel:
            return false;
        }
    }
    // Linux keeps no type and creator codes; the extension carries the document type.
    const QSize size = m_document.windowSize();
    const QByteArray bytes = DocumentFile::encode(m_document.rundown(), size.width(), size.height(), nullptr,
                                                  m_document.showSettings().toFields());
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
        if (sharing)
            sharing->writeFailed();
        return false;
    }
    if (sharing)
        sharing->stamp(info.absoluteFilePath());
    Settings::RecentFile.write(m_document.prefs(), info.absoluteFilePath());
    RecentFiles::add(m_document.prefs(), info.absoluteFilePath());
    setTitle(titleFor(info.fileName()));
    m_document.setSaveflag(true);
    m_document.pipeline().markClean();
    return true;
}

// ---- Reading -------------------------------------------------------------------------------------

bool DocumentLifecycle::opentable(const QString& path) {
    const QFileInfo info(path);
    // The whole file is read and checked before the window changes, so an unreadable one leaves it as
    // it was (for a fresh window: a new, empty rundown) and says why.
    DocumentFile::Contents contents;
    QString error;
    StyleGrid& grid = m_document.rundown();
    if (!DocumentFile::readFile(path, grid.Cols(), &contents, &error)) {
        reportError(QStringLiteral("The rundown \"%1\" could not be opened.").arg(info.fileName()), error);
        return false;
    }
    // Another program may hold the document: the person decides before the window changes.
    DocumentSharing* sharing = m_document.sharing();
    if (sharing && !sharing->claim(path))
        return false;

    m_nowopening = true;
    m_currentfilename = info.absoluteFilePath();
    {
        StyleGridDrawingLock lock(grid);
        grid.setRows(0);
        setTitle(titleFor(info.fileName()));

        m_document.setWindowSize(QSize(contents.windowWidth, contents.windowHeight));
        Q_EMIT m_document.windowSizeChanged(contents.windowWidth, contents.windowHeight);

        const Globals& globals = m_document.globals();
        DocumentFile::fillGrid(grid, contents, {globals.mystyle(), globals.breakstyle(), globals.skipstyle()});
        // The show's own settings ride on the window line; a document without them times as before.
        m_document.onAir().loadSettings(ShowSettings::fromFields(contents.windowExtras));
        m_document.onAir().rowsChanged();
        contents = DocumentFile::Contents(); // the grid has its copies; drop the file's text early

        m_document.additup(1, RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back);

        for (int y = 1; y <= grid.Rows(); ++y) {
            // A skipped row stays grey in every cell, trackers included, as skipping left it.
            if (!RowKinds::isSkipped(grid, y)) {
                m_document.setcellstate(RundownColumns::S, y, grid.CellText(RundownColumns::S, y), false);
                m_document.setcellstate(RundownColumns::V, y, grid.CellText(RundownColumns::V, y), false);
            }
            for (int x : {RundownColumns::Time, RundownColumns::TRT, RundownColumns::Back})
                grid.setCellIndents(x, y, -1, 3, 3);
        }

        m_document.resizerows();
    }
    m_nowopening = false;
    // A document just read is as its file holds it: nothing to save until it changes, and undoing back
    // to this state makes it so again. Nothing before the read can be undone into it.
    m_document.clearEditingText();
    m_document.pipeline().clear();
    m_document.pipeline().markClean();
    m_document.setSaveflag(true);
    if (sharing)
        sharing->stamp(m_currentfilename);
    // A recovery copy or a template is no document the person opened.
    if (!m_recovering)
        RecentFiles::add(m_document.prefs(), m_currentfilename);
    Q_EMIT m_document.documentRead(m_currentfilename);
    return true;
}

bool DocumentLifecycle::openRecovered(const QString& copyPath, const QString& originalPath) {
    // The copy is read as it is; the lock and the watch belong to the original.
    DocumentSharing* sharing = m_document.sharing();
    m_document.setSharing(nullptr);
    m_recovering = true;
    const bool read = opentable(copyPath);
    m_recovering = false;
    m_document.setSharing(sharing);
    if (!read)
        return false;
    // Unlike the file it came from, a recovered rundown holds work nobody saved yet.
    m_document.pipeline().clear();
    m_document.setSaveflag(false);
    if (sharing && !originalPath.isEmpty()) {
        sharing->claim(originalPath, true);
        sharing->stamp(originalPath);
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

bool DocumentLifecycle::save() {
    // A read-only window writes only under another name.
    const DocumentSharing* sharing = m_document.sharing();
    if (m_currentfilename.isEmpty() || (sharing && sharing->readOnly()))
        return Saveas();
    return savetable(m_currentfilename);
}

QString DocumentLifecycle::suggestedSaveName() const {
    const QDate today = m_document.clock().now().date();
    return QStringLiteral("%1-%2-%3").arg(today.month()).arg(today.day()).arg(today.year());
}

bool DocumentLifecycle::Saveas() {
    Dialogs* dialogs = m_document.dialogs();
    if (!dialogs)
        return false;
    const QString path =
        dialogs->chooseSaveFile(QStringLiteral("Save As"), DocumentFile::chooserFilters(), suggestedSaveName());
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

bool DocumentLifecycle::Event_CancelClose() {
    if (m_document.saveflag())
        return false;
    Dialogs* dialogs = m_document.dialogs();
    const Dialogs::Button answer =
        dialogs ? dialogs->ask(QStringLiteral("Do you want to save changes to this document before closing?"),
                               QStringLiteral("If you don't save, your changes will be lost. "), QStringLiteral("Save"),
                               QStringLiteral("Don't Save"), QStringLiteral("Cancel"))
                : Dialogs::Button::Cancel;
    switch (answer) {
    case Dialogs::Button::Action:
        save(); // sets saveflag only when the write succeeded
        break;
    case Dialogs::Button::Alternate:
        m_document.setSaveflag(true);
        break;
    case Dialogs::Button::Cancel:
        m_document.setSaveflag(false);
        break;
    }
    m_document.globals().setOktoquit(m_document.saveflag());
    return !m_document.saveflag();
}

// ---- What the window shows -----------------------------------------------------------------------

void DocumentLifecycle::setTitle(const QString& text) {
    if (m_title == text)
        return;
    m_title = text;
    Q_EMIT m_document.titleChanged(text);
}

void DocumentLifecycle::reportError(const QString& message, const QString& explanation) {
    m_lastError = explanation.isEmpty() ? message : message + u' ' + explanation;
    if (Dialogs* dialogs = m_document.dialogs())
        dialogs->inform(message, explanation);
}
