/*
 * Keeps at most one auxiliary window of each kind, in a hash of guarded pointers keyed by the
 * kind. show builds a window on first use, from a factory given to setFactory or else from make.
 * It marks the window delete-on-close, so its slot empties when it is closed, and brings it
 * forward. The on-air view also follows the live frames of rundown windows through
 * followLiveFrame, and showOnAirView moves it full screen onto another screen when one exists.
 */
#include "ui/app/AuxWindows.h"

#include "feedback/feedback_win.h"
#include "ui/app/MyApp.h"
#include "ui/dialogs/AboutWin.h"
#include "ui/dialogs/InsertsWin.h"
#include "ui/dialogs/PrefsWin.h"
#include "ui/dialogs/QuickHelpWin.h"
#include "ui/dialogs/WinEditWriters.h"
#include "ui/onair/OnAirView.h"
#include "ui/window/Window1.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

struct AuxInfo {
    const char* objectName;
    const char* title;
};

AuxInfo auxInfo(AuxWindows::Kind which) {
    switch (which) {
    case AuxWindows::Kind::Preferences:
        return {"PrefsWin", "Preferences"};
    case AuxWindows::Kind::Inserts:
        return {"InsertsWin", "Edit Inserts"};
    case AuxWindows::Kind::Writers:
        return {"WinEditWriters", "Edit Writers List"};
    case AuxWindows::Kind::QuickHelp:
        return {"QuickHelp", "Quick Help"};
    case AuxWindows::Kind::About:
        return {"About", "About Kestrel Rundown"};
    case AuxWindows::Kind::Feedback:
        return {"feedback_win", "Feedback"};
    case AuxWindows::Kind::OnAir:
        return {"OnAirView", "On Air"};
    }
    // Reached only for a value outside the enumerators; the empty name leaves such a window
    // unnamed.
    return {"", ""};
}

} // namespace

AuxWindows::AuxWindows(MyApp& app) : QObject(&app), m_app(app) {}

AuxWindows::~AuxWindows() {
    // Windows are closed first so each runs its close handling. Any still alive afterwards,
    // including those whose delete-on-close is still pending, are deleted here from a copy taken
    // out of the member.
    closeAll();
    const QHash<int, QPointer<QWidget>> windows = std::exchange(m_windows, {});
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

void AuxWindows::setFactory(Kind which, Factory factory) {
    m_factories.insert(int(which), std::move(factory));
}

QWidget* AuxWindows::window(Kind which) const {
    return m_windows.value(int(which)).data();
}

QWidget* AuxWindows::show(Kind which) {
    // The slot is a guarded pointer: after a closed window is deleted it reads null, and the next
    // show builds a new one.
    QPointer<QWidget>& slot = m_windows[int(which)];
    if (!slot) {
        const Factory factory = m_factories.value(int(which));
        // A factory that is unset or returns null falls back to make.
        QWidget* w = factory ? factory(m_app) : nullptr;
        if (!w)
            w = make(which);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (w->objectName().isEmpty())
            w->setObjectName(QString::fromLatin1(auxInfo(which).objectName));
        slot = w;
    }
    QWidget* w = slot.data();
    // A minimized window is restored; plain show would leave it minimized.
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The program's own window of each kind.
QWidget* AuxWindows::make(Kind which) {
    switch (which) {
    case Kind::Preferences:
        return new PrefsWin(m_app.globals(), m_app.prefs(), &m_app.appDialogs());
    case Kind::Inserts:
        return new InsertsWin(m_app.globals());
    case Kind::Writers:
        return new WinEditWriters(m_app.globals());
    case Kind::QuickHelp:
        return new QuickHelpWin();
    case Kind::About:
        return new AboutWin();
    case Kind::Feedback:
        return new feedback_win(m_app.prefs(), m_app.appDialogs());
    case Kind::OnAir:
        return new OnAirView();
    }
    return nullptr;
}

void AuxWindows::closeAll() {
    for (const QPointer<QWidget>& w : std::as_const(m_windows))
        if (w)
            w->close();
}

bool AuxWindows::feedbackMayGo() {
    auto* feedback = qobject_cast<feedback_win*>(window(Kind::Feedback));
    return !feedback || !feedback->isVisible() || feedback->okToDiscard();
}

void AuxWindows::followLiveFrame(Window1* from, const Live::Frame& frame) {
    // Another window takes over when none is followed, or the followed one was deleted, or when
    // the followed show was not live at its last frame and this frame is live. Example: A is
    // followed and its last frame was not live; B sends a live frame and is followed from then on.
    // A's frames are then ignored until B's last frame is not live and A sends a live one.
    if (m_onAirSource != from && (!m_onAirSource || (!m_onAirLive && frame.live)))
        m_onAirSource = from;
    if (m_onAirSource != from)
        return;
    m_onAirLive = frame.live;
    if (auto* view = qobject_cast<OnAirView*>(window(Kind::OnAir)))
        view->showFrame(frame);
}

void AuxWindows::showOnAirView(Window1* front) {
    QWidget* view = show(Kind::OnAir);
    if (!view)
        return;
    if (m_onAirSource)
        m_onAirSource->refreshShow();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With a single screen, or no front window to compare against, the view stays an ordinary
    // window.
    if (screens.size() < 2 || !front)
        return;
    QScreen* here = front->screen();
    // The first screen other than the front window's gets the view.
    for (QScreen* s : screens)
        if (s != here) {
            view->setGeometry(s->geometry());
            view->showFullScreen();
            return;
        }
}
