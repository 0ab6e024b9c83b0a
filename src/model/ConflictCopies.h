#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// A version of a row's texts that could not stay in a shared rundown, kept for the person who wrote it:
// the text of an edit someone took over, or a step that conflicted with what others did while this
// window was away. Nothing of it is lost; the person looks at both versions and picks.
struct ConflictCopy {
    enum class Kind {
        TakenOver, // someone took over the cell being edited here; `mine` holds the text typed so far
        Conflict,  // a step made here met another's change of the same row
    };
    Kind kind = Kind::Conflict;
    qint64 rowId = 0;   // the server's id of the row; 0 when it has none
    QString rowLabel;   // how the person knows the row: its page and slug
    int column = 0;     // the cell of a TakenOver copy (1-based); 0: the whole row
    QStringList mine;   // this person's texts, one per column (empty: the row was deleted here)
    QStringList theirs; // the texts the others left (empty: the row is gone there)
    QString who;        // who made the other version, when known
    QDateTime at;       // when the copy was kept
    bool operator==(const ConflictCopy&) const = default;
};

// The copies kept for one window, oldest first.
class ConflictCopies : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void add(ConflictCopy copy);
    // Forgets copy `index` (the person took one version, or dropped it).
    void remove(int index);
    void clear();
    int count() const { return int(m_copies.size()); }
    const ConflictCopy& at(int index) const { return m_copies[size_t(index)]; }
    const std::vector<ConflictCopy>& all() const { return m_copies; }

    // Keeps the copies in a file from now on: those already there are read back (after the copies held
    // here), and every change is written at once. A copy is the only place a person's version lives,
    // so it must outlive a crash as the recovery copy of the rundown does. Empty: no file.
    void keepIn(const QString& path);
    // Where the copies of the rundown named by `key` are kept: one file per rundown in the program's data
    // folder, beside the recovery copies, so after a crash the same rundown opened again finds them.
    static QString fileFor(const QString& key);
    QString file() const { return m_file; }
    // The copies as a file holds them, and back; nothing for a text that is not such a list.
    static QByteArray toJson(const std::vector<ConflictCopy>& copies);
    static std::vector<ConflictCopy> fromJson(const QByteArray& json);

Q_SIGNALS:
    // A copy came or went.
    void changed();

private:
    void write() const;

    std::vector<ConflictCopy> m_copies;
    QString m_file;
};
