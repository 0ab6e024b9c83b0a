#include "model/DocumentSharing.h"

#include "model/RundownDocument.h"
#include "seams/Dialogs.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopedValueRollback>

#include <utility>

DocumentSharing::DocumentSharing(RundownDocument& document, DocumentLocks& locks, Dialogs* dialogs, QObject* parent)
    : QObject(parent), m_document(document), m_locks(locks), m_dialogs(dialogs),
      m_watcher(new QFileSystemWatcher(this)) {
    connect(&document, &RundownDocument::edited, this, [this] { m_edited = true; });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentSharing::fileChanged);
}

DocumentSharing::~DocumentSharing() = default;

bool DocumentSharing::claim(const QString& path, bool recovering) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    DocumentLocks::Handle handle;
    DocumentLocks::Holder holder;
    bool readOnly = false;
    if (m_locks.acquire(absolute, &handle, &holder) == DocumentLocks::Outcome::HeldElsewhere) {
        const QString who = holder.user.isEmpty() ? QStringLiteral("someone") : holder.user;
        const QString where = holder.host.isEmpty() ? QString() : QStringLiteral(" on %1").arg(holder.host);
        const Dialogs::Button answer =
            m_dialogs ? m_dialogs->ask(QStringLiteral("\u201c%1\u201d is open in Kestrel Rundown by %2%3.")
                                           .arg(QFileInfo(absolute).fileName(), who, where),
                                       QStringLiteral("Open it read-only to look without getting in the way. If you "
                                                      "open it anyway, whoever saves last replaces the other's work."),
                                       QStringLiteral("Open Read-Only"), QStringLiteral("Open Anyway"),
                                       QStringLiteral("Cancel"))
                      : Dialogs::Button::Action;
        if (answer == Dialogs::Button::Cancel && !recovering)
            return false;
        readOnly = answer != Dialogs::Button::Alternate;
    }
    // The lock of the document shown before goes now (unless another window of ours still shows it).
    m_lock = handle;
    m_path = absolute;
    setReadOnly(readOnly);
    return true;
}

void DocumentSharing::stamp(const QString& path) {
    // A Save As took the new file's lock; now that the file is written the window is that file's.
    if (m_pending && QFileInfo(path).absoluteFilePath() == m_pendingPath) {
        m_lock = std::exchange(m_pending, {});
        m_path = m_pendingPath;
        setReadOnly(false);
    }
    m_pending.reset();
    m_stamp = DiskStamp::of(path);
    m_edited = false;
    watch(path);
}

void DocumentSharing::writeFailed() {
    m_pending.reset();
}

void DocumentSharing::watch(const QString& path) {
    const QStringList files = m_watcher->files();
    if (!files.isEmpty() && files != QStringList{path})
        m_watcher->removePaths(files);
    // A save elsewhere replaces the file (a new one renamed over it), which ends the watch: it is
    // renewed whenever the file is looked at.
    if (QFileInfo::exists(path) && !m_watcher->files().contains(path))
        m_watcher->addPath(path);
}

DocumentSharing::Write DocumentSharing::beforeWrite(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != m_path || !m_lock) {
        // Another file (Save As), or this one without our lock: it must not be open in another program.
        DocumentLocks::Handle handle;
        DocumentLocks::Holder holder;
        const bool elsewhere = m_locks.acquire(absolute, &handle, &holder) == DocumentLocks::Outcome::HeldElsewhere;
        if (elsewhere && (absolute != m_path || m_readOnly)) {
            if (m_dialogs)
                m_dialogs->inform(QStringLiteral("\u201c%1\u201d is open in Kestrel Rundown by %2.")
                                      .arg(QFileInfo(absolute).fileName(), holder.user),
                                  QStringLiteral("Choose another name, or ask them to close it first."));
            return Write::Cancel;
        }
        if (absolute != m_path) {
            // The lock moves with Save As once the new file is written (stamp); a failed write keeps
            // the window on its old file and lock.
            m_pending = handle;
            m_pendingPath = absolute;
            return Write::Proceed;
        }
        if (handle)
            m_lock = handle; // the other program let go since
    }
    if (DiskStamp::of(absolute) == m_stamp)
        return Write::Proceed;
    const Dialogs::Button answer =
        m_dialogs
            ? m_dialogs->ask(QStringLiteral("\u201c%1\u201d was changed by someone else since you opened it.")
                                 .arg(QFileInfo(absolute).fileName()),
                             QStringLiteral("Overwriting replaces their changes with yours."),
                             QStringLiteral("Overwrite"), QStringLiteral("Save As\u2026"), QStringLiteral("Cancel"))
            : Dialogs::Button::Cancel;
    switch (answer) {
    case Dialogs::Button::Action:
        return Write::Proceed;
    case Dialogs::Button::Alternate:
        return Write::SaveAs;
    case Dialogs::Button::Cancel:
        break;
    }
    return Write::Cancel;
}

void DocumentSharing::fileChanged() {
    if (m_path.isEmpty())
        return;
    watch(m_path);
    const DiskStamp now = DiskStamp::of(m_path);
    // One change is offered once, however many notices the watcher sends for it.
    if (now == m_stamp || now == m_offered || !now.exists || m_asking || m_edited || !m_dialogs)
        return;
    m_offered = now;
    // Unchanged here and changed there: the person may take the new version. A save of this window
    // asks again should they keep theirs.
    QScopedValueRollback<bool> asking(m_asking, true);
    const Dialogs::Button answer =
        m_dialogs->ask(QStringLiteral("\u201c%1\u201d was changed by someone else.").arg(QFileInfo(m_path).fileName()),
                       QStringLiteral("You have no changes of your own in it. Reload it to see theirs?"),
                       QStringLiteral("Reload"), QString(), QStringLiteral("Keep This Version"));
    if (answer == Dialogs::Button::Action)
        m_document.opentable(m_path);
}

void DocumentSharing::setReadOnly(bool on) {
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    Q_EMIT readOnlyChanged(on);
}
