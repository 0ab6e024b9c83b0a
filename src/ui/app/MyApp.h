#pragma once

#include "files/DocumentLocks.h"
#include "timing/LiveTimeline.h"
#include "ui/app/AuxWindows.h"
#include "ui/app/CommandLine.h"
#include "ui/app/DocumentOpener.h"
#include "ui/window/WindowCommands.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class AppCommands;
class Clock;
class Dialogs;
class EasyPrefs;
class Globals;
class PrintDialogs;
class QAction;
class RecoveryStore;
class TextMeasurer;
class Window1;
class WindowList;

// The application: the state every rundown window shares (Globals, the preference store), the
// application-level commands, the rundown windows in activation order and the auxiliary windows, each
// of which exists at most once. A plain object owned by main, so tests build their own. The opening of
// documents is its part DocumentOpener.
class MyApp : public QObject {
    Q_OBJECT
public:
    using AuxWindow = AuxWindows::Kind;
    // Makes an auxiliary window (a top-level widget; the application shows it and deletes it when it
    // closes). Until one is set, the program's own window of that kind is made.
    using WindowFactory = AuxWindows::Factory;

    // The outside world; each null member gets the real one.
    struct Seams {
        const Clock* clock = nullptr;
        Dialogs* dialogs = nullptr; // the application's and every window's message boxes and choosers
        const TextMeasurer* measurer = nullptr;
        PrintDialogs* printDialogs = nullptr;
        std::function<void(QPrinter& printer, const WindowCommands::PaintPages& paint)> preview;
        std::function<bool(const QUrl& url)> openUrl; // the default browser
        // Where the recovery copies live; empty for the user's data folder, or for the preferences
        // folder's "recovery" when the application was given a preferences folder of its own.
        QString recoveryFolder;
    };

    // prefsFolder: where the preference and list files live; empty for the user's configuration folder.
    explicit MyApp(QObject* parent = nullptr);
    MyApp(const Seams& seams, const QString& prefsFolder, QObject* parent = nullptr);
    ~MyApp() override;

    Globals& globals() { return *m_globals; }
    EasyPrefs& prefs() { return *m_prefs; }

    void setWindowFactory(AuxWindow which, WindowFactory factory);
    // Creates the window when it is not open, else brings the open one forward.
    QWidget* showWindow(AuxWindow which);
    QWidget* auxWindow(AuxWindow which) const;

    // The application-level action of a menu item, by the item's name (MenuNew, MenuQuit, ...).
    QAction* action(const QString& name) const;
    // The open rundown windows, front to back.
    QList<Window1*> windows() const;
    Window1* frontWindow() const;

    // Start-up, once the application runs: opens the preference store (offering to reset it when asked,
    // the Alt key being held), opens each document and server rundown asked for in its own window, then
    // runs startup.
    void Event_Open(const QStringList& documents = QStringList(), bool resetRequested = false,
                    const QList<CommandLine::ServerRundown>& servers = {});
    // The first-window step: an empty rundown window, unless a document was asked for.
    void startup();
    // A request to open a document, at start-up or later: a new window with it, raised. A document that
    // cannot be read leaves no window behind (the reason has been shown). Null then.
    Window1* Event_OpenDocument(const QString& path) { return m_opener->openDocument(path); }
    // The rundown `name` on a server, in a new window, raised; null when it cannot be read (the reason
    // has been shown, and no window is left behind).
    Window1* openFromServer(const QString& conninfo, const QString& name) {
        return m_opener->openFromServer(conninfo, name);
    }
    // Documents handed over by a later launch, each in a new window; none asks for a new empty window.
    // Answers the titles of the windows opened. While a dialog runs nothing opens yet: the dialog comes
    // forward and the documents open once it has ended (the answer is then empty).
    QStringList openDocuments(const QStringList& paths) { return m_opener->openDocuments(paths); }
    bool startedfromdocopen() const { return m_startedfromdocopen; }
    // The recovery copies left by a program that stopped without closing its windows: "Recover" opens
    // each in a window of its own, "Discard" deletes them, "Later" keeps them for the next start.
    // Answers the number of windows recovered.
    int offerRecovery();
    const RecoveryStore& recoveryStore() const { return *m_recovery; }

    // "New": a new, empty rundown window, in front.
    Window1* newWindow();
    // "Open": the open dialog; each chosen document in its own new window.
    void openfile() { m_opener->openfile(); }
    // "Quit": asks each rundown window to close, front to back; the first one kept open stops the quit.
    // True when every window closed and the application is finishing. While any dialog runs, or when
    // the person keeps the unsent feedback, nothing closes: that dialog or window comes forward.
    bool doquit();
    // When the application finally ends: the preferences file is written.
    void Event_Close();

    // The online user guide's address.
    static QUrl onlineGuideUrl();

Q_SIGNALS:
    // No rundown window is left (the last one closed, or a quit went through): the program ends.
    void finished();

private:
    friend class AuxWindows;     // its windows share the application's dialogs
    friend class AppCommands;    // the commands reach the auxiliary windows and the browser
    friend class DocumentOpener; // it opens windows as the application does, and keeps its state
    Dialogs& appDialogs();
    void windowGone();
    // Closing the last rundown window ends the program: unsent feedback is asked about first.
    bool windowMayClose(QObject* window);
    void dialogsEnded();
    void finish();

    Seams m_seams;
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<EasyPrefs> m_prefs;
    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<RecoveryStore> m_recovery;
    DocumentLocks m_locks;             // the documents this program's windows hold
    AppCommands* m_commands = nullptr; // a child
    std::unique_ptr<WindowList> m_windows;
    std::unique_ptr<AuxWindows> m_aux;
    std::unique_ptr<DocumentOpener> m_opener;
    bool m_quitting = false; // doquit is closing the windows
    bool m_startedfromdocopen = false;
    bool m_started = false;
    int m_opening = 0;       // while a window is made and thrown away, its going ends nothing
    bool m_finished = false; // finished() was emitted, or the application is being torn down
};
