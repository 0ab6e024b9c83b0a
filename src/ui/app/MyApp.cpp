#include "ui/app/MyApp.h"

#include "files/EasyPrefs.h"
#include "files/RecoveryStore.h"
#include "model/DocumentAutosave.h"
#include "model/DocumentSharing.h"
#include "model/Globals.h"
#include "model/RundownDocument.h"
#include "ui/GuiDialogs.h"
#include "ui/ModalScope.h"
#include "ui/app/AppCommands.h"
#include "ui/app/RecoveryOffer.h"
#include "ui/app/WindowList.h"
#include "ui/window/Window1.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

#ifndef KESTREL_WEBSITE
#define KESTREL_WEBSITE "https://kestrel-rundown.example"
#endif

MyApp::MyApp(QObject* parent) : MyApp(Seams(), QString(), parent) {}

MyApp::MyApp(const Seams& seams, const QString& prefsFolder, QObject* parent)
    : QObject(parent), m_seams(seams), m_globals(std::make_unique<Globals>()),
      m_prefs(std::make_unique<EasyPrefs>(prefsFolder)),
      m_windows(std::make_unique<WindowList>([this](QObject* w) { return windowMayClose(w); })),
      m_aux(std::make_unique<AuxWindows>(*this)), m_opener(std::make_unique<DocumentOpener>(*this)) {
    setObjectName(QStringLiteral("MyApp"));
    if (!m_seams.openUrl)
        m_seams.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_globals->setDialogs(&appDialogs());
    QString recovery = m_seams.recoveryFolder;
    if (recovery.isEmpty())
        recovery = prefsFolder.isEmpty() ? RecoveryStore::defaultFolder() : prefsFolder + QStringLiteral("/recovery");
    m_recovery = std::make_unique<RecoveryStore>(recovery);
    m_commands = new AppCommands(*this);
    connect(m_windows.get(), &WindowList::windowGone, this, &MyApp::windowGone);
    connect(ModalScope::notifier(), &ModalIdle::idle, this, &MyApp::dialogsEnded);
}

MyApp::~MyApp() {
    m_finished = true; // tearing down is not the program ending
    m_windows->deleteAll();
    m_aux.reset(); // before the shared state its windows show
}

// ---- Actions -------------------------------------------------------------------------------------

QAction* MyApp::action(const QString& name) const {
    return m_commands->action(name);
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
    m_aux->setFactory(which, std::move(factory));
}

QWidget* MyApp::auxWindow(AuxWindow which) const {
    return m_aux->window(which);
}

QWidget* MyApp::showWindow(AuxWindow which) {
    return m_aux->show(which);
}

// ---- Rundown windows -----------------------------------------------------------------------------

QList<Window1*> MyApp::windows() const {
    return m_windows->windows();
}

Window1* MyApp::frontWindow() const {
    return m_windows->frontWindow();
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
    connect(w, &Window1::liveFrame, m_aux.get(),
            [aux = m_aux.get(), w](const Live::Frame& frame) { aux->followLiveFrame(w, frame); });
    auto* sharing = new DocumentSharing(w->document(), m_locks, w->document().dialogs(), w);
    w->document().setSharing(sharing);
    auto* autosave = new DocumentAutosave(w->document(), *m_recovery, m_seams.clock, w);
    autosave->setObjectName(QStringLiteral("autosave"));
    auto* timer = new QTimer(w);
    timer->setSingleShot(true);
    connect(autosave, &DocumentAutosave::writeDue, timer, [timer](int ms) { timer->start(ms); });
    connect(timer, &QTimer::timeout, autosave, &DocumentAutosave::timerFired);
    m_windows->add(w);
    w->show();
    return w;
}

bool MyApp::windowMayClose(QObject* window) {
    if (!m_started || m_quitting || m_finished)
        return true;
    const QList<Window1*> open = windows();
    return !(open.size() == 1 && open.constFirst() == window && !ModalScope::busyIn(open.constFirst()) &&
             !m_aux->feedbackMayGo());
}

void MyApp::windowGone() {
    // While a dialog runs, the program waits for it to end (dialogsEnded).
    if (m_windows->isEmpty() && m_started && m_opening == 0 && !ModalScope::busy())
        finish();
}

// The last dialog has ended: what waited for it goes on.
void MyApp::dialogsEnded() {
    if (!m_started || m_finished)
        return;
    if (m_windows->isEmpty()) {
        finish();
        return;
    }
    m_opener->openHandedOver();
}

// Linux has no menu bar outside a window: with no rundown window left nothing could start a command,
// so the program ends with its last window.
void MyApp::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_aux->closeAll();
    Q_EMIT finished();
}

// ---- Start-up, documents, quit -------------------------------------------------------------------

void MyApp::Event_Open(const QStringList& documents, bool resetRequested,
                       const QList<CommandLine::ServerRundown>& servers) {
    m_prefs->InitPrefFile(EasyPrefs::kFileName, &appDialogs(), resetRequested);
    // The shared styles, settings and lists are made here, once; windows only read them.
    m_globals->setUp(*m_prefs);
    ++m_opening;
    for (const QString& path : documents)
        Event_OpenDocument(path);
    for (const CommandLine::ServerRundown& s : servers) {
        m_startedfromdocopen = true; // one that cannot be read leaves the empty window to startup
        openFromServer(s.conninfo, s.name);
    }
    // Recovered rundowns take the place of the empty first window.
    if (offerRecovery() == 0 || m_startedfromdocopen)
        startup();
    --m_opening;
    m_started = true;
    m_opener->openPending();
}

int MyApp::offerRecovery() {
    return RecoveryOffer::run(
        *m_recovery, appDialogs(), [this] { return newWindow(); }, *m_windows);
}

void MyApp::startup() {
    // A document that could not be read leaves no window; the program still needs one to show.
    if (!m_startedfromdocopen || windows().isEmpty())
        newWindow();
}

bool MyApp::doquit() {
    // A dialog runs with its window and document below it on the stack: none of them may go now.
    if (ModalScope::busy() || m_quitting) {
        ModalScope::bringForward();
        m_globals->setOktoquit(false);
        return false;
    }
    if (!m_aux->feedbackMayGo()) {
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

void MyApp::Event_Close() {
    m_aux->closeAll();
    QString error;
    if (!m_prefs->WritePrefsFile(&error))
        qWarning("Kestrel Rundown: the preferences could not be written: %s", qPrintable(error));
}
