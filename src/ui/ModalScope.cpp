/*
 * Keeps a process-wide list of running modal dialogs, one entry per live ModalScope, each with
 * guarded pointers to the dialog and the window it serves. The static queries read that list. The
 * destructor of the last scope queues idle() on a notifier owned by the application object.
 */
#include "ui/ModalScope.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

struct Running {
    const ModalScope* scope;
    QPointer<QWidget> dialog;
    QPointer<QWidget> owner;
};

QList<Running>& running() {
    static QList<Running> list;
    return list;
}

} // namespace

ModalScope::ModalScope(QWidget* dialog, QWidget* owner) {
    // With no owner given, the window holding the dialog's parent stands in.
    if (!owner && dialog && dialog->parentWidget())
        owner = dialog->parentWidget()->window();
    running().append({this, dialog, owner});
}

ModalScope::~ModalScope() {
    // Removal is by scope identity, so nested scopes may end in any order.
    running().removeIf([this](const Running& r) { return r.scope == this; });
    if (!running().isEmpty())
        return;
    // Whoever waits for the dialogs to end runs from the event loop, not from inside the caller of
    // the dialog that just ended (its frame may still use the window).
    if (ModalIdle* n = notifier())
        QMetaObject::invokeMethod(
            n,
            [n] {
                // Checked again when the queued call runs: a dialog started in the meantime
                // suppresses idle().
                if (running().isEmpty())
                    Q_EMIT n->idle();
            },
            Qt::QueuedConnection);
}

bool ModalScope::busy() {
    return !running().isEmpty();
}

bool ModalScope::busyIn(const QWidget* window) {
    for (const Running& r : std::as_const(running())) {
        // A null owner, never given or since destroyed, matches no window.
        if (r.owner && (r.owner == window || window->isAncestorOf(r.owner)))
            return true;
    }
    return false;
}

bool ModalScope::bringForward() {
    // Searches from the end, so the most recently started dialog comes first; entries whose dialog
    // is gone are skipped.
    for (qsizetype i = running().size() - 1; i >= 0; --i) {
        const Running r = running().at(i);
        if (!r.dialog)
            continue;
        if (r.owner) {
            if (r.owner->isMinimized())
                r.owner->showNormal();
            r.owner->raise();
        }
        r.dialog->raise();
        r.dialog->activateWindow();
        return true;
    }
    // Only stale entries remain: nothing could be raised, yet the result stays true while any
    // scope lives.
    return busy();
}

ModalIdle* ModalScope::notifier() {
    static QPointer<ModalIdle> n;
    // Created lazily as a child of the application object; before it exists, null is returned.
    if (!n && QCoreApplication::instance())
        n = new ModalIdle(QCoreApplication::instance());
    return n.data();
}
