/*
 * Keeps the rundown windows as guarded pointers, front first, and watches each through an event
 * filter. A Close event is vetoed when the close check says no, and WindowActivate moves the
 * window to the front. A destroyed window is dropped and windowGone is emitted. A discarded window
 * leaves the list first, so its later deletion emits nothing.
 */
#include "ui/app/WindowList.h"

#include "ui/window/Window1.h"

#include <QEvent>

#include <utility>

WindowList::WindowList(CloseCheck mayClose, QObject* parent) : QObject(parent), m_mayClose(std::move(mayClose)) {}

WindowList::~WindowList() {
    deleteAll();
}

QList<Window1*> WindowList::windows() const {
    QList<Window1*> out;
    // Hidden or no longer Window1 entries are skipped, so this can be empty while isEmpty() is
    // still false.
    for (const QPointer<QObject>& o : m_windows)
        if (auto* w = qobject_cast<Window1*>(o.data()); w && w->isVisible())
            out.append(w);
    return out;
}

Window1* WindowList::frontWindow() const {
    const QList<Window1*> all = windows();
    return all.isEmpty() ? nullptr : all.constFirst();
}

void WindowList::add(Window1* w) {
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, &WindowList::forget);
    m_windows.prepend(w);
}

void WindowList::discard(Window1* w) {
    m_windows.removeIf([w](const QPointer<QObject>& o) { return o == w; });
    w->hide();
    w->deleteLater();
}

void WindowList::deleteAll() {
    // The list is emptied before deleting, so forget, run by each deletion, finds nothing and
    // emits no windowGone.
    const QList<QPointer<QObject>> windows = std::exchange(m_windows, {});
    for (const QPointer<QObject>& w : windows)
        delete w.data();
}

bool WindowList::eventFilter(QObject* watched, QEvent* event) {
    // A veto ignores the event and stops it here, so the window stays open.
    if (event->type() == QEvent::Close && m_mayClose && !m_mayClose(watched)) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        for (qsizetype i = 0; i < m_windows.size(); ++i) {
            if (m_windows[i] == watched) {
                m_windows.move(i, 0);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowList::forget(QObject* window) {
    // A widget tells it is going before its guards clear: drop it by address. A window discarded
    // earlier is no longer listed and ends nothing.
    if (m_windows.removeIf([window](const QPointer<QObject>& w) { return !w || w == window; }) > 0)
        Q_EMIT windowGone();
}
