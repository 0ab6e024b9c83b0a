/*
 * Takes the hidden lock file beside a document for one window. A document this program has already
 * locked returns the shared lock kept in m_held under its absolute path; otherwise a new QLockFile
 * is tried once without waiting. m_held keeps only weak references, so the lock goes when the last
 * window drops its handle, and the next acquire then makes a new one.
 */
#include "files/DocumentLocks.h"

#include <QFileInfo>
#include <QLockFile>

QString DocumentLocks::lockPath(const QString& documentPath) {
    const QFileInfo info(documentPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

DocumentLocks::Outcome DocumentLocks::acquire(const QString& documentPath, Handle* handle, Holder* holder) {
    const QString key = QFileInfo(documentPath).absoluteFilePath();
    if (Handle held = m_held.value(key).lock()) {
        *handle = held;
        return Outcome::Taken;
    }
    auto lock = std::make_shared<QLockFile>(lockPath(documentPath));
    // A document stays open for hours: only a dead holder makes its lock stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_held.insert(key, lock);
        *handle = lock;
        return Outcome::Taken;
    }
    handle->reset();
    // Any failure other than a live holder, such as a folder that cannot be written, lets the
    // document open without a lock.
    if (lock->error() != QLockFile::LockFailedError)
        return Outcome::Unavailable;
    if (holder) {
        QString app;
        lock->getLockInfo(&holder->pid, &holder->host, &app);
        holder->user = QFileInfo(lockPath(documentPath)).owner();
    }
    return Outcome::HeldElsewhere;
}

DiskStamp DiskStamp::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.lastModified(), info.size()};
}
