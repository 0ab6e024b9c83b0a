#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

class QLockFile;

// The locks this program holds on the documents its windows show: a hidden lock file beside each
// document tells other programs (on this machine or another sharing the folder) who has it open.
// Windows of one program on one file share its lock; it goes when the last of them lets go.
class DocumentLocks {
public:
    using Handle = std::shared_ptr<QLockFile>;

    struct Holder {
        QString user;
        QString host;
        qint64 pid = 0;
    };

    enum class Outcome {
        Taken,         // the handle holds the lock (perhaps with another window of this program)
        HeldElsewhere, // another program holds it: holder says who
        Unavailable    // no lock can be made there (a read-only folder): the document opens without one
    };

    // ".<name>.lock" in the document's folder.
    static QString lockPath(const QString& documentPath);

    // Takes the lock of the document, reclaiming one a dead program left behind.
    Outcome acquire(const QString& documentPath, Handle* handle, Holder* holder = nullptr);

private:
    QHash<QString, std::weak_ptr<QLockFile>> m_held;
};

// What a document file looked like when this window last read or wrote it: a save compares it with the
// file as it is now to notice someone else's write.
struct DiskStamp {
    bool exists = false;
    QDateTime modified;
    qint64 size = -1;

    static DiskStamp of(const QString& path);
    bool operator==(const DiskStamp&) const = default;
};
