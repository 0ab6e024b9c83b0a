#include "ui/app/MyApp.h"

#include "feedback/feedback_win.h"
#include "files/EasyPrefs.h"
#include "files/RecoveryStore.h"
#include "model/DocumentAutosave.h"
#include "model/DocumentSharing.h"
#include "model/Globals.h"
#include "model/RundownDocument.h"
#include "ui/GuiDialogs.h"
#include "ui/ModalScope.h"
#include "ui/dialogs/AboutWin.h"
#include "ui/dialogs/InsertsWin.h"
#include "ui/dialogs/PrefsWin.h"
#include "ui/dialogs/QuickHelpWin.h"
#include "ui/dialogs/WinEditWriters.h"
#include "ui/onair/OnAirView.h"
#include "ui/window/Window1.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <utility>

#ifndef KESTREL_WEBSITE
#define KESTREL_WEBSITE "https://kestrel-rundown.example"
#endif

using MenuTable::Command;

namespace {

const QStringList kDocumentFilters{QStringLiteral("Rundown documents (*.rdk)"), QStringLiteral("All files (*)")};

struct AuxInfo {
    const char* objectName;
    const char* title;
};

AuxInfo auxInfo(MyApp::AuxWindow which) {
    switch (which) {
    case MyApp::AuxWindow::Preferences:
        return {"PrefsWin", "Preferences"};
    case MyApp::AuxWindow::Inserts:
        return {"InsertsWin", "Edit Inserts"};
    case MyApp::AuxWindow::Writers:
        return {"WinEditWriters", "Edit Writers List"};
    case MyApp::AuxWindow::QuickHelp:
        return {"QuickHelp", "Quick Help"};
    case MyApp::AuxWindow::About:
        return {"About", "About Kestrel Rundown"};
    case MyApp::AuxWindow::Feedback:
        return {"feedback_win", "Feedback"};
    case MyApp::AuxWindow::OnAir:
        return {"OnAirView", "On Air"};
    }
    return {"", ""};
}

} // namespace

MyApp::MyApp(QObject* parent) : MyApp(Seams(), QString(), parent) {}

MyApp::MyApp(const Seams& seams, const QString& prefsFolder, QObject* parent)
    : QObject(parent), m_seams(seams), m_globals(std::make_unique<Globals>()),
      m_prefs(std::make_unique<EasyPrefs>(prefsFolder)) {
    setObjectName(QStringLiteral("MyApp"));
    if (!m_seams.openUrl)
        m_seams.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_globals->setDialogs(&appDialogs());
    QString recovery = m_seams.recoveryFolder;
    if (recovery.isEmpty())
        recovery = prefsFolder.isEmpty() ? RecoveryStore::defaultFolder() : prefsFolder + QStringLiteral("/recovery");
    m_recovery = std::make_unique<RecoveryStore>(recovery);
    createActions();
    connect(ModalScope::notifier(), &ModalIdle::idle, this, &MyApp::dialogsEnded);
}

MyApp::~MyApp() {
    m_finished = true; // tearing down is not the program ending
    const QList<QPointer<QObject>> windows = std::exchange(m_windows, {});
    for (const QPointer<QObject>& w : windows)
        delete w.data();
    closeAuxWindows();
    const QHash<int, QPointer<QWidget>> aux = std::exchange(m_aux, {});
    for (const QPointer<QWidget>& w : aux)
        delete w.data();
}

// ---- Actions -------------------------------------------------------------------------------------

void MyApp::createActions() {
    for (const MenuTable::Item& item : MenuTable::items()) {
        if (MenuTable::levelOf(item.command) != MenuTable::Level::Application)
            continue;
        auto* a = new QAction(QString::fromLatin1(item.text), this);
        a->setObjectName(QString::fromLatin1(item.name));
        a->setShortcuts(MenuTable::shortcuts(item));
        switch (item.command) {
        case Command::About:
            a->setMenuRole(QAction::AboutRole);
            break;
        case Command::Preferences:
            a->setMenuRole(QAction::PreferencesRole);
            break;
        case Command::Quit:
            a->setMenuRole(QAction::QuitRole);
            break;
        default:
            a->setMenuRole(QAction::NoRole);
            break;
        }
        connect(a, &QAction::triggered, this, [this, c = item.command] { runCommand(c); });
        m_actions.insert(a->objectName(), a);
    }
}

QAction* MyApp::action(const QString& name) const {
    return m_actions.value(name);
}

void MyApp::runCommand(Command command) {
    switch (command) {
    case Command::New:
        newWindow();
        break;
    case Command::Open:
        openfile();
        break;
    case Command::Quit:
        doquit();
        break;
    case Command::EditInserts:
        showWindow(AuxWindow::Inserts);
        break;
    case Command::EditWriters:
        showWindow(AuxWindow::Writers);
        break;
    case Command::Preferences:
        showWindow(AuxWindow::Preferences);
        break;
    case Command::About:
        showWindow(AuxWindow::About);
        break;
    case Command::QuickHelp:
        showWindow(AuxWindow::QuickHelp);
        break;
    case Command::OnAirView:
        showOnAirView();
        break;
    case Command::Feedback:
        showWindow(AuxWindow::Feedback);
        break;
    case Command::OnlineGuide:
        m_seams.openUrl(onlineGuideUrl());
        break;
    default:
        break;
    }
}

QUrl MyApp::onlineGuideUrl() {
    QString base = QStringLiteral(KESTREL_WEBSITE);
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + QStringLiteral("/software/docs/KestrelRundowndocs.pdf"));
}

Dialogs& MyApp::appDialogs() {
    if (m_seams.dialogs)
        return *m_seams.dialogs;
    if (!m_ownDialogs)
        m_ownDialogs = std::make_unique<GuiDialogs>(); // application-modal: they belong to no window
    return *m_ownDialogs;
}

// ---- Auxiliary windows ---------------------------------------------------------------------------

void MyApp::setWindowFactory(AuxWindow which, WindowFactory factory) {
    m_factories.insert(int(which), std::move(factory));
}

QWidget* MyApp::auxWindow(AuxWindow which) const {
    return m_aux.value(int(which)).data();
}

QWidget* MyApp::showWindow(AuxWindow which) {
    QPointer<QWidget>& slot = m_aux[int(which)];
    if (!slot) {
        const WindowFactory factory = m_factories.value(int(which));
        QWidget* w = factory ? factory(*this) : nullptr;
        if (!w)
            w = makeWindow(which);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (w->objectName().isEmpty())
            w->setObjectName(QString::fromLatin1(auxInfo(which).objectName));
        slot = w;
    }
    QWidget* w = slot.data();
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The program's own window of each kind.
QWidget* MyApp::makeWindow(AuxWindow which) {
    switch (which) {
    case AuxWindow::Preferences:
        return new PrefsWin(*m_globals, *m_prefs, &appDialogs());
    case AuxWindow::Inserts:
        return new InsertsWin(*m_globals);
    case AuxWindow::Writers:
        return new WinEditWriters(*m_globals);
    case AuxWindow::QuickHelp:
        return new QuickHelpWin();
    case AuxWindow::About:
        return new AboutWin();
    case AuxWindow::Feedback:
        return new feedback_win(*m_prefs, appDialogs());
    case AuxWindow::OnAir:
        return new OnAirView();
    }
    return nullptr;
}

// ---- Rundown windows -----------------------------------------------------------------------------

QList<Window1*> MyApp::windows() const {
    QList<Window1*> out;
    for (const QPointer<QObject>& o : m_windows)
        if (auto* w = qobject_cast<Window1*>(o.data()); w && w->isVisible())
            out.append(w);
    return out;
}

Window1* MyApp::frontWindow() const {
    const QList<Window1*> all = windows();
    return all.isEmpty() ? nullptr : all.constFirst();
}

Window1* MyApp::newWindow() {
    auto* w = new Window1(*m_globals, *m_prefs, Window1::Seams{m_seams.clock, m_seams.dialogs, m_seams.measurer});
    w->setAttribute(Qt::WA_DeleteOnClose);
    WindowCommands::AppSide side;
    side.action = [this](const QString& name) { return action(name); };
    side.windows = [this] {
        QList<QWidget*> out;
        for (Window1* win : windows())
            out.append(win);
        return out;
    };
    side.newWindow = [this] { return newWindow(); };
    side.openDocument = [this](const QString& path) { return Event_OpenDocument(path); };
    WindowCommands::install(*w, {m_seams.dialogs, m_seams.printDialogs, m_seams.clock, m_seams.preview}, side);
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, &MyApp::windowGone);
    connect(w, &Window1::liveFrame, this, [this, w](const Live::Frame& frame) { followLiveFrame(w, frame); });
    auto* sharing = new DocumentSharing(w->document(), m_locks, w->document().dialogs(), w);
    w->document().setSharing(sharing);
    auto* autosave = new DocumentAutosave(w->document(), *m_recovery, m_seams.clock, w);
    autosave->setObjectName(QStringLiteral("autosave"));
    auto* timer = new QTimer(w);
    timer->setSingleShot(true);
    connect(autosave, &DocumentAutosave::writeDue, timer, [timer](int ms) { timer->start(ms); });
    connect(timer, &QTimer::timeout, autosave, &DocumentAutosave::timerFired);
    m_windows.prepend(w);
    w->show();
    return w;
}

// A window made for a document that could not be read goes again, leaving no trace. Later, not now:
// the caller may still be inside the window's code.
void MyApp::discardWindow(Window1* w) {
    m_windows.removeIf([w](const QPointer<QObject>& o) { return o == w; });
    w->hide();
    w->deleteLater();
}

bool MyApp::eventFilter(QObject* watched, QEvent* event) {
    // Closing the last rundown window ends the program: unsent feedback is asked about first.
    if (event->type() == QEvent::Close && m_started && !m_quitting && !m_finished) {
        const QList<Window1*> open = windows();
        if (open.size() == 1 && open.constFirst() == watched && !ModalScope::busyIn(open.constFirst()) &&
            !feedbackMayGo()) {
            event->ignore();
            return true;
        }
    }
    // The window list keeps activation order: the window just activated goes to the front.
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

void MyApp::windowGone(QObject* window) {
    // A widget tells it is going before its guards clear: drop it by address. A window discarded
    // earlier is no longer listed and ends nothing.
    const qsizetype gone = m_windows.removeIf([window](const QPointer<QObject>& w) { return !w || w == window; });
    // While a dialog runs, the program waits for it to end (dialogsEnded).
    if (gone > 0 && m_windows.isEmpty() && m_started && m_opening == 0 && !ModalScope::busy())
        finish();
}

// The last dialog has ended: what waited for it goes on.
void MyApp::dialogsEnded() {
    if (!m_started || m_finished)
        return;
    if (m_windows.isEmpty()) {
        finish();
        return;
    }
    const QList<QStringList> handedOver = std::exchange(m_handedOver, {});
    for (const QStringList& paths : handedOver)
        openDocuments(paths);
}

bool MyApp::feedbackMayGo() {
    auto* feedback = qobject_cast<feedback_win*>(auxWindow(AuxWindow::Feedback));
    return !feedback || !feedback->isVisible() || feedback->okToDiscard();
}

// Linux has no menu bar outside a window: with no rundown window left nothing could start a command,
// so the program ends with its last window.
void MyApp::finish() {
    if (m_finished)
        return;
    m_finished = true;
    closeAuxWindows();
    Q_EMIT finished();
}

// ---- Start-up, documents, quit -------------------------------------------------------------------

void MyApp::Event_Open(const QStringList& documents, bool resetRequested) {
    m_prefs->InitPrefFile(EasyPrefs::kFileName, &appDialogs(), resetRequested);
    // The shared styles, settings and lists are made here, once; windows only read them.
    m_globals->setUp(*m_prefs);
    ++m_opening;
    for (const QString& path : documents)
        Event_OpenDocument(path);
    // Recovered rundowns take the place of the empty first window.
    if (offerRecovery() == 0 || m_startedfromdocopen)
        startup();
    --m_opening;
    m_started = true;
    // Documents a later launch handed over while this one was still starting.
    const QStringList pending = std::exchange(m_pending, QStringList());
    for (const QString& path : pending)
        Event_OpenDocument(path);
}

int MyApp::offerRecovery() {
    const QList<RecoveryStore::Orphan> orphans = m_recovery->orphans();
    if (orphans.isEmpty())
        return 0;
    QStringList lines;
    for (const RecoveryStore::Orphan& o : orphans) {
        const QString name = o.copy.originalPath.isEmpty() ? QStringLiteral("Untitled rundown")
                                                           : QFileInfo(o.copy.originalPath).fileName();
        lines.append(name + QStringLiteral(", ") + QLocale().toString(o.copy.savedAt, QLocale::ShortFormat));
    }
    const Dialogs::Button answer = appDialogs().ask(
        QStringLiteral("Some rundowns were not saved when Kestrel Rundown last stopped."), lines.join(u'\n'),
        QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later"));
    if (answer == Dialogs::Button::Cancel)
        return 0; // the locks go with `orphans`: the next start offers them again
    int recovered = 0;
    for (const RecoveryStore::Orphan& o : orphans) {
        if (answer == Dialogs::Button::Action) {
            Window1* w = newWindow();
            if (!w->document().openRecovered(o.copy.documentPath, o.copy.originalPath)) {
                discardWindow(w);
                continue; // unreadable: kept, so nothing is lost by a reading fault
            }
            // The window's own copy replaces the old one before that goes.
            if (auto* autosave = w->findChild<DocumentAutosave*>())
                autosave->writeNow();
            ++recovered;
        }
        m_recovery->remove(o.copy.id);
        o.lock->unlock();
    }
    return recovered;
}

void MyApp::startup() {
    // A document that could not be read leaves no window; the program still needs one to show.
    if (!m_startedfromdocopen || windows().isEmpty())
        newWindow();
}

Window1* MyApp::Event_OpenDocument(const QString& path) {
    m_startedfromdocopen = true;
    if (path.isEmpty())
        return nullptr;
    ++m_opening;
    Window1* w = newWindow();
    const bool ok = w->opentable(QFileInfo(path).absoluteFilePath());
    if (!ok) {
        discardWindow(w);
        w = nullptr;
    }
    --m_opening;
    if (w) {
        w->raise();
        w->activateWindow();
    }
    return w;
}

QStringList MyApp::openDocuments(const QStringList& paths) {
    QStringList titles;
    if (m_finished)
        return titles;
    if (!m_started) {
        m_pending += paths;
        return titles;
    }
    if (ModalScope::busy()) {
        m_handedOver.append(paths);
        ModalScope::bringForward();
        return titles;
    }
    if (paths.isEmpty()) {
        Window1* w = newWindow();
        w->raise();
        w->activateWindow();
        titles.append(w->document().title());
        return titles;
    }
    for (const QString& path : paths)
        if (Window1* w = Event_OpenDocument(path))
            titles.append(w->document().title());
    return titles;
}

void MyApp::openfile() {
    // The real chooser is attached to the window in front, and starts in its document's folder.
    const QPointer<Window1> front = frontWindow();
    GuiDialogs onFront(
        front, [front] { return front ? GuiDialogs::folderOf(front->document().currentfilename()) : QString(); });
    Dialogs& dialogs = m_seams.dialogs ? *m_seams.dialogs : static_cast<Dialogs&>(onFront);
    const QStringList paths = dialogs.chooseOpenFiles(QStringLiteral("Open"), kDocumentFilters);
    // Each document gets its own new window, even one already open; a document that cannot be read
    // leaves its new window empty.
    for (const QString& path : paths)
        newWindow()->opentable(QFileInfo(path).absoluteFilePath());
}

bool MyApp::doquit() {
    // A dialog runs with its window and document below it on the stack: none of them may go now.
    if (ModalScope::busy() || m_quitting) {
        ModalScope::bringForward();
        m_globals->setOktoquit(false);
        return false;
    }
    if (!feedbackMayGo()) {
        m_globals->setOktoquit(false);
        return false;
    }
    m_globals->setOktoquit(true);
    m_quitting = true;
    const auto done = qScopeGuard([this] { m_quitting = false; });
    // Guarded: a window may be closed by hand while another one's prompt is open.
    QList<QPointer<Window1>> order;
    for (Window1* w : windows())
        order.append(w);
    for (const QPointer<Window1>& w : order) {
        if (!w)
            continue;
        // Closing runs the window's save prompt, which clears oktoquit when the user cancels.
        if (!w->close() || !m_globals->oktoquit())
            return false;
    }
    finish();
    return true;
}

// Closed, not just deleted: the writers editor stores its list when it closes.
void MyApp::closeAuxWindows() {
    for (const QPointer<QWidget>& w : std::as_const(m_aux))
        if (w)
            w->close();
}

void MyApp::Event_Close() {
    closeAuxWindows();
    QString error;
    if (!m_prefs->WritePrefsFile(&error))
        qWarning("Kestrel Rundown: the preferences could not be written: %s", qPrintable(error));
}

// ---- The on-air view ----------------------------------------------------------------------------

void MyApp::followLiveFrame(Window1* from, const Live::Frame& frame) {
    if (m_onAirSource != from && (!m_onAirSource || (!m_onAirLive && frame.live)))
        m_onAirSource = from;
    if (m_onAirSource != from)
        return;
    m_onAirLive = frame.live;
    if (auto* view = qobject_cast<OnAirView*>(auxWindow(AuxWindow::OnAir)))
        view->showFrame(frame);
}

// With a second screen the view goes there, full screen, as the control room's wall wants it.
void MyApp::showOnAirView() {
    QWidget* view = showWindow(AuxWindow::OnAir);
    if (!view)
        return;
    if (m_onAirSource)
        m_onAirSource->refreshShow();
    const QList<QScreen*> screens = QGuiApplication::screens();
    Window1* front = frontWindow();
    if (screens.size() < 2 || !front)
        return;
    QScreen* here = front->screen();
    for (QScreen* s : screens)
        if (s != here) {
            view->setGeometry(s->geometry());
            view->showFullScreen();
            return;
        }
}
