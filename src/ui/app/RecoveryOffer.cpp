/*
 * Asks once at start-up what to do with the recovery copies the store reports as orphans, each of
 * which comes with its lock. One answer settles all the copies together. Cancel leaves every copy
 * untouched. Action opens each copy in a window made by the caller's newWindow, and any other
 * answer deletes them. Only copies that fail to read are kept after an answer other than Cancel.
 */
#include "ui/app/RecoveryOffer.h"

#include "files/RecoveryStore.h"
#include "model/DocumentAutosave.h"
#include "model/RundownDocument.h"
#include "seams/Dialogs.h"
#include "ui/app/WindowList.h"
#include "ui/window/Window1.h"

#include <QFileInfo>
#include <QLocale>
#include <QLockFile>

namespace RecoveryOffer {

int run(RecoveryStore& store, Dialogs& dialogs, const std::function<Window1*()>& newWindow, WindowList& windows) {
    const QList<RecoveryStore::Orphan> orphans = store.orphans();
    if (orphans.isEmpty())
        return 0;
    // Each line names the file, or "Untitled rundown" when it has no path, then its save time; the
    // lines are joined with newlines as the explanation.
    QStringList lines;
    for (const RecoveryStore::Orphan& o : orphans) {
        const QString name = o.copy.originalPath.isEmpty() ? QStringLiteral("Untitled rundown")
                                                           : QFileInfo(o.copy.originalPath).fileName();
        lines.append(name + QStringLiteral(", ") + QLocale().toString(o.copy.savedAt, QLocale::ShortFormat));
    }
    const Dialogs::Button answer =
        dialogs.ask(QStringLiteral("Some rundowns were not saved when Kestrel Rundown last stopped."),
                    lines.join(u'\n'), QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later"));
    if (answer == Dialogs::Button::Cancel)
        return 0; // the locks go with `orphans`: the next start offers them again
    int recovered = 0;
    for (const RecoveryStore::Orphan& o : orphans) {
        if (answer == Dialogs::Button::Action) {
            Window1* w = newWindow();
            if (!w->document().openRecovered(o.copy.documentPath, o.copy.originalPath)) {
                windows.discard(w);
                continue; // unreadable: kept, so nothing is lost by a reading fault
            }
            // The window's own copy replaces the old one before that goes.
            if (auto* autosave = w->findChild<DocumentAutosave*>())
                autosave->writeNow();
            ++recovered;
        }
        // This is reached for every copy except an unreadable one. Removing it from the store and
        // then unlocking frees it for good.
        store.remove(o.copy.id);
        o.lock->unlock();
    }
    return recovered;
}

} // namespace RecoveryOffer
