/*
 * Connects the server commands to windows: asking for a connection and rundown name, uploading a
 * document, and wiring a link to its window. A document's link is found as its direct ServerLink
 * child. Saving again deletes the old link only after the new upload has succeeded. attach adds
 * the refused-commit dialog, conflict handling, presence and locks. When given a window, it also
 * adds the offline banner, the presence view and the status line messages.
 */
#include "ui/server/ServerCommands.h"

#include "files/EasyPrefs.h"
#include "files/Settings.h"
#include "model/RundownDocument.h"
#include "seams/Dialogs.h"
#include "ui/ModalScope.h"
#include "ui/app/MyApp.h"
#include "ui/server/ConflictView.h"
#include "ui/server/PasswordStore.h"
#include "ui/server/PresenceView.h"
#include "ui/server/ServerBanner.h"
#include "ui/server/ServerLink.h"
#include "ui/server/ServerLocks.h"
#include "ui/server/ServerPresence.h"
#include "ui/window/Window1.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

#include <memory>

namespace ServerCommands {

std::optional<Choice> ask(ServerDialog::Mode mode, EasyPrefs& prefs, const QString& suggestedName, QWidget* parent) {
    // The QPointer shows whether the dialog was destroyed while exec ran, for example together
    // with its parent.
    QPointer<ServerDialog> dialog = new ServerDialog(mode, ConnInfo::fieldsOf(Settings::ServerConnection.read(prefs)),
                                                     suggestedName, parent, &PasswordStore::keyring());
    int result = QDialog::Rejected;
    {
        // The modal scope ends before the dialog's answers are read.
        const ModalScope busy(dialog.data(), parent);
        result = dialog->exec();
    }
    // With the dialog gone, there is no choice and nothing is written to the preferences.
    if (!dialog)
        return std::nullopt;
    std::optional<Choice> choice;
    if (result == QDialog::Accepted) {
        choice = Choice{dialog->conninfo(), dialog->rundownName(), dialog->replace()};
        // The preferences get conninfoToKeep, not the conninfo used for connecting, and only on
        // acceptance.
        Settings::ServerConnection.write(prefs, dialog->conninfoToKeep());
    }
    delete dialog.data();
    return choice;
}

void openFromServer(MyApp& app) {
    Window1* front = app.frontWindow();
    if (const std::optional<Choice> choice = ask(ServerDialog::Mode::Open, app.prefs(), QString(), front))
        app.openFromServer(choice->conninfo, choice->name);
}

bool saveToServer(RundownDocument& document, const Choice& choice, QMainWindow* window) {
    ServerLink* old = linkOf(document);
    QString error;
    ServerLink* link = ServerLink::upload(document, choice.conninfo, choice.name, choice.replace, &error);
    if (!link) {
        if (Dialogs* dialogs = document.dialogs())
            dialogs->inform(QStringLiteral("The rundown could not be saved to the server."), error);
        return false;
    }
    // The window follows the rundown it just put there, no longer one it followed before.
    delete old;
    // The new link is wired only after the old one is deleted.
    attach(document, link, window);
    return true;
}

void saveToServer(Window1& window) {
    RundownDocument& document = window.document();
    QString suggested = document.showSettings().name;
    if (suggested.isEmpty())
        suggested = document.suggestedSaveName();
    if (const std::optional<Choice> choice = ask(ServerDialog::Mode::Save, document.prefs(), suggested, &window))
        saveToServer(document, *choice, &window);
}

bool handles(MenuTable::Command command) {
    return command == MenuTable::Command::SaveToServer || command == MenuTable::Command::ConflictCopies;
}

void run(Window1& window, MenuTable::Command command) {
    if (command == MenuTable::Command::SaveToServer)
        saveToServer(window);
    else if (command == MenuTable::Command::ConflictCopies)
        ConflictView::showFor(window);
}

void describe(RundownDocument& document, MenuTable::FrontWindow& front) {
    // Without a link, hasConflictCopies keeps the value `front` came with.
    if (ServerLink* link = linkOf(document))
        front.hasConflictCopies = link->conflicts().count() > 0;
}

ServerLink* linkOf(RundownDocument& document) {
    return document.findChild<ServerLink*>(QString(), Qt::FindDirectChildrenOnly);
}

void attach(RundownDocument& document, ServerLink* link, QMainWindow* window) {
    QObject::connect(link, &ServerLink::commitRefused, &document, [&document](const QString& reason) {
        if (Dialogs* dialogs = document.dialogs())
            dialogs->inform(QStringLiteral("Your last change was not kept on the server."), reason);
    });
    ConflictView::follow(document, *link, window);
    auto* presence = new ServerPresence(*link, document);
    auto* locks = new ServerLocks(*link, document, *presence);
    // Without a window, only the refused-commit dialog, conflicts, presence and locks are set up.
    if (!window)
        return;
    ServerBanner::follow(*window, *link);
    if (auto* w = qobject_cast<Window1*>(window))
        PresenceView::follow(*w, *link, *presence, locks);
    QObject::connect(locks, &ServerLocks::takenOver, window,
                     [window](const QString& message) { window->statusBar()->showMessage(message, 15000); });
    // Back online, "every change is there" only when none of this person's met another's meanwhile.
    auto kept = std::make_shared<bool>(false);
    // Conflicts kept while the server was away set the flag, which the next reconnection reads.
    QObject::connect(link, &ServerLink::conflictsKept, window, [kept] { *kept = true; });
    // The flag is reset on every change of state, so a reconnection reports only conflicts kept
    // since the server went away.
    QObject::connect(link, &ServerLink::connectionChanged, window, [window, kept](bool online) {
        if (online)
            window->statusBar()->showMessage(
                *kept ? QStringLiteral("Connected to the server again; what met others' changes is in Edit > "
                                       "Conflict Copies...")
                      : QStringLiteral("Connected to the server again; every change is there."),
                10000);
        *kept = false;
        // Given no timeout, this message stays until another replaces it.
        if (!online)
            window->statusBar()->showMessage(QStringLiteral("The server does not answer. Editing goes on here; your "
                                                            "changes are sent when it is back."));
    });
}

} // namespace ServerCommands
