#pragma once

#include "files/DocumentLocks.h"

#include <QObject>
#include <QString>

class Dialogs;
class QFileSystemWatcher;
class RundownDocument;

// Keeps one window from silently overwriting someone else's work on a shared document: it holds the
// document's lock while the window shows it (or says who does and lets the person open it read-only or
// anyway), notices when the file changes on disk, asks before a save would replace such a change, and
// offers to reload a changed file while the window has no edits of its own.
class DocumentSharing : public QObject {
    Q_OBJECT
public:
    enum class Write { Proceed, SaveAs, Cancel };

    // The locks are the program's (shared by all its windows); all outlive this object.
    DocumentSharing(RundownDocument& document, DocumentLocks& locks, Dialogs* dialogs, QObject* parent = nullptr);
    ~DocumentSharing() override;

    // Before a document is read into the window: takes its lock. When another program holds it, asks
    // "Open Read-Only", "Open Anyway" or Cancel; false when cancelled (nothing changes then).
    // recovering: a recovered rundown cannot be refused, so Cancel opens it read-only.
    bool claim(const QString& path, bool recovering = false);
    // After a read or a write of path: what the file now is, and the watch on it.
    void stamp(const QString& path);
    // Before writing path: Proceed, or what the person chose instead. A file of another program's
    // (Save As onto a document open elsewhere) is refused with a message.
    Write beforeWrite(const QString& path);
    // The write that beforeWrite let through failed: a lock taken for a new name is let go.
    void writeFailed();

    bool readOnly() const { return m_readOnly; }
    QString path() const { return m_path; }
    bool holdsLock() const { return bool(m_lock); }
    // Changes made in the window since the file was read or written.
    bool editedSinceDisk() const { return m_edited; }

    // The file changed on disk (the watcher calls this; tests may too).
    void fileChanged();

Q_SIGNALS:
    void readOnlyChanged(bool readOnly);

private:
    void setReadOnly(bool on);
    void watch(const QString& path);

    RundownDocument& m_document;
    DocumentLocks& m_locks;
    Dialogs* m_dialogs;
    QFileSystemWatcher* m_watcher;
    DocumentLocks::Handle m_lock;
    QString m_path;
    DocumentLocks::Handle m_pending; // a Save As target's lock, until the file is written
    QString m_pendingPath;
    DiskStamp m_stamp;
    DiskStamp m_offered; // the last change offered for reloading
    bool m_readOnly = false;
    bool m_edited = false;
    bool m_asking = false;
};
