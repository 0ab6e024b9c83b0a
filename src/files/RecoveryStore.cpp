/*
 * Keeps recovery copies of documents in one folder, each under an id as three files: the copy
 * (.rdk), a record (.info) with the original path and save time, and a lock (.lock). orphans lists
 * copies whose lock no live program holds. Each one is claimed; copies that match their original
 * file are deleted, and the rest are handed back with their lock.
 */
#include "files/RecoveryStore.h"

#include "files/DocumentFile.h"
#include "files/TextFile.h"
#include "rundown/RundownColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {
const QString kOriginalKey = QStringLiteral("Original");
const QString kSavedKey = QStringLiteral("Saved");
// Cap on reading a record: one that cannot be read within it leaves the copy with only its file's
// time and no original path.
constexpr qint64 kMaxInfoBytes = 64 * 1024;
} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder)) {}

QString RecoveryStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

QString RecoveryStore::newId() {
    // A random id, written without braces, names all three files of a copy.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString RecoveryStore::documentPath(const QString& id) const {
    return QDir(m_folder).filePath(id + QStringLiteral(".rdk"));
}

QString RecoveryStore::infoPath(const QString& id) const {
    return QDir(m_folder).filePath(id + QStringLiteral(".info"));
}

QString RecoveryStore::lockPath(const QString& id) const {
    return QDir(m_folder).filePath(id + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> RecoveryStore::claim(const QString& id) const {
    // The folder is made first, since no lock file can be created in a missing folder.
    if (!QDir().mkpath(m_folder))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(lockPath(id));
    // A window lives for hours: only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    // Zero wait: a lock held by a live owner fails at once, while one left by a dead owner is
    // reclaimed.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool RecoveryStore::write(const QString& id, const QString& originalPath, const QDateTime& savedAt,
                          const QByteArray& document, QString* error) const {
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(m_folder);
        return false;
    }
    QString info;
    info += kOriginalKey + u'\t';
    TextFile::appendOneLine(info, originalPath);
    // The record is two CR-ended lines of key, TAB, value; the path goes through appendOneLine so
    // that it stays on one line.
    info += u'\r' + kSavedKey + u'\t' + savedAt.toString(Qt::ISODateWithMs) + u'\r';
    // The record first: a copy is never newer than what its record says about it.
    return TextFile::write(infoPath(id), TextFile::encode(info), error) &&
           TextFile::write(documentPath(id), document, error);
}

void RecoveryStore::remove(const QString& id) const {
    // The lock file is left alone: it belongs to whoever holds the claim.
    QFile::remove(documentPath(id));
    QFile::remove(infoPath(id));
}

QList<RecoveryStore::Copy> RecoveryStore::list() const {
    QList<Copy> out;
    // Only .rdk files count as copies, in name order; a record without its copy is not listed.
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.rdk")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        Copy copy;
        copy.id = file.completeBaseName();
        copy.documentPath = file.absoluteFilePath();
        // The file's modification time is kept unless the record gives a valid saved time.
        copy.savedAt = file.lastModified();
        QByteArray bytes;
        QString error;
        if (TextFile::read(infoPath(copy.id), kMaxInfoBytes, &bytes, &error)) {
            const QString text = TextFile::decode(bytes);
            for (QStringView line : TextFile::lines(text)) {
                const qsizetype tab = line.indexOf(u'\t');
                // Lines without a TAB and unknown keys are skipped; a later line with the same key
                // overrides an earlier one.
                if (tab < 0)
                    continue;
                const QStringView key = line.left(tab);
                const QStringView value = line.mid(tab + 1);
                if (key == kOriginalKey)
                    copy.originalPath = value.toString();
                else if (key == kSavedKey) {
                    const QDateTime t = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
                    if (t.isValid())
                        copy.savedAt = t;
                }
            }
        }
        out.append(copy);
    }
    // Oldest first; the sort is stable, so copies with equal times keep their name order.
    std::stable_sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) { return a.savedAt < b.savedAt; });
    return out;
}

bool RecoveryStore::sameAsOriginal(const Copy& copy) {
    // A copy with no known original never counts as matching, so it is always kept.
    if (copy.originalPath.isEmpty())
        return false;
    DocumentFile::Contents saved, copied;
    // If either file fails to read, the two count as different and the copy is kept.
    return DocumentFile::readFile(copy.originalPath, RundownColumns::Count, &saved) &&
           DocumentFile::readFile(copy.documentPath, RundownColumns::Count, &copied) &&
           DocumentFile::sameRundown(saved, copied);
}

QList<RecoveryStore::Orphan> RecoveryStore::orphans() const {
    QList<Orphan> out;
    for (const Copy& copy : list()) {
        // Copies whose lock a live owner holds are skipped. The claim is held through the
        // comparison, so no other claimant can remove or offer the same copy meanwhile.
        std::unique_ptr<QLockFile> lock = claim(copy.id);
        if (!lock)
            continue;
        if (sameAsOriginal(copy)) {
            remove(copy.id);
            continue;
        }
        // The claimed lock is returned with the copy, keeping others off it until the caller lets
        // go.
        out.append({copy, std::shared_ptr<QLockFile>(std::move(lock))});
    }
    return out;
}
