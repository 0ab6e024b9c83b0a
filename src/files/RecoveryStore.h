#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

// The recovery copies of unsaved rundowns, one folder for all windows of all running programs. Each
// copy is a pair: "<id>.rdk" holds the document bytes (a plain rundown, so a person can open it by
// hand) and "<id>.info" where it came from and when. "<id>.lock" is held by the program whose window
// writes the copy: a copy whose lock nobody alive holds was left behind by a crash.
class RecoveryStore {
public:
    struct Copy {
        QString id;
        QString originalPath; // empty for a rundown never saved
        QDateTime savedAt;
        QString documentPath; // the "<id>.rdk" file
    };

    explicit RecoveryStore(QString folder);

    // AppDataLocation + "/recovery".
    static QString defaultFolder();
    // A name no other window of any program will pick.
    static QString newId();

    QString folder() const { return m_folder; }
    QString documentPath(const QString& id) const;
    QString lockPath(const QString& id) const;

    // Takes the lock of a copy for this program; stale locks of dead programs are reclaimed. Null when
    // a live program holds it (or the folder cannot be made).
    std::unique_ptr<QLockFile> claim(const QString& id) const;

    // Writes the copy atomically (the bytes through the document writer, which replaces the file only
    // once complete). False with a reason.
    bool write(const QString& id, const QString& originalPath, const QDateTime& savedAt, const QByteArray& document,
               QString* error = nullptr) const;
    // Removes the copy and its record (not its lock).
    void remove(const QString& id) const;

    // Every copy in the folder, oldest first.
    QList<Copy> list() const;
    // The copies no running program owns that hold unsaved work, each claimed: the caller holds their
    // locks while it decides. A copy that reads as the same rundown as its original file has nothing
    // to recover: it is removed instead.
    struct Orphan {
        Copy copy;
        std::shared_ptr<QLockFile> lock;
    };
    QList<Orphan> orphans() const;

private:
    static bool sameAsOriginal(const Copy& copy);
    QString infoPath(const QString& id) const;
    QString m_folder;
};
