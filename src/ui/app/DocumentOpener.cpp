/*
 * Opens rundowns, each into a fresh Window1 made by MyApp, and throws the window away again when
 * loading or connecting fails. openDocuments is the path for lists handed over by launches. Before
 * start-up they wait in m_pending; while a modal dialog runs, each list waits as one batch in
 * m_handedOver. openPending and openHandedOver empty those queues later.
 */
#include "ui/app/DocumentOpener.h"

#include "files/DocumentFile.h"
#include "model/RundownDocument.h"
#include "ui/GuiDialogs.h"
#include "ui/ModalScope.h"
#include "ui/app/MyApp.h"
#include "ui/app/WindowList.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/Window1.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

Window1* DocumentOpener::openDocument(const QString& path) {
    // The flag is set even for an empty path, before that path is refused.
    m_app.m_startedfromdocopen = true;
    if (path.isEmpty())
        return nullptr;
    // The count rises for the time a window is made and filled, and falls on either outcome.
    ++m_app.m_opening;
    Window1* w = m_app.newWindow();
    // A relative path is made absolute against the current working directory.
    const bool ok = w->opentable(QFileInfo(path).absoluteFilePath());
    if (!ok) {
        m_app.m_windows->discard(w);
        w = nullptr;
    }
    --m_app.m_opening;
    if (w) {
        w->raise();
        w->activateWindow();
    }
    return w;
}

Window1* DocumentOpener::openFromServer(const QString& conninfo, const QString& name) {
    ++m_app.m_opening;
    Window1* w = m_app.newWindow();
    QString error;
    ServerLink* link = ServerLink::open(w->document(), conninfo, name, &error);
    if (link) {
        ServerCommands::attach(w->document(), link, w);
        w->raise();
        w->activateWindow();
    } else {
        m_app.m_windows->discard(w);
        w = nullptr;
        m_app.appDialogs().inform(QStringLiteral("The rundown \"%1\" could not be opened from the server.").arg(name),
                                  error);
    }
    --m_app.m_opening;
    return w;
}

QStringList DocumentOpener::openDocuments(const QStringList& paths) {
    QStringList titles;
    // After the application has finished, handed-over documents are dropped.
    if (m_app.m_finished)
        return titles;
    if (!m_app.m_started) {
        m_pending += paths;
        return titles;
    }
    if (ModalScope::busy()) {
        m_handedOver.append(paths);
        ModalScope::bringForward();
        return titles;
    }
    // A launch without documents gets one new empty window.
    if (paths.isEmpty()) {
        Window1* w = m_app.newWindow();
        w->raise();
        w->activateWindow();
        titles.append(w->document().title());
        return titles;
    }
    // A document that fails adds no title, so the list can be shorter than paths.
    for (const QString& path : paths)
        if (Window1* w = openDocument(path))
            titles.append(w->document().title());
    return titles;
}

void DocumentOpener::openfile() {
    // The real chooser is attached to the window in front, and starts in its document's folder.
    const QPointer<Window1> front = m_app.frontWindow();
    GuiDialogs onFront(
        front, [front] { return front ? GuiDialogs::folderOf(front->document().currentfilename()) : QString(); });
    // A Dialogs object set in the app's seams takes the place of the real chooser.
    Dialogs& dialogs = m_app.m_seams.dialogs ? *m_app.m_seams.dialogs : static_cast<Dialogs&>(onFront);
    const QStringList paths = dialogs.chooseOpenFiles(QStringLiteral("Open"), DocumentFile::chooserFilters());
    // Each document gets its own new window, even one already open; a document that cannot be read
    // leaves its new window empty.
    for (const QString& path : paths)
        m_app.newWindow()->opentable(QFileInfo(path).absoluteFilePath());
}

void DocumentOpener::openPending() {
    // Documents a later launch handed over while this one was still starting.
    const QStringList pending = std::exchange(m_pending, QStringList());
    for (const QString& path : pending)
        openDocument(path);
}

void DocumentOpener::openHandedOver() {
    const QList<QStringList> handedOver = std::exchange(m_handedOver, {});
    // Each batch goes back through openDocuments, so one that meets another dialog is queued
    // again.
    for (const QStringList& paths : handedOver)
        openDocuments(paths);
}
