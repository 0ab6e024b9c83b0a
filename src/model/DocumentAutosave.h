#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class QLockFile;
class RecoveryStore;
class RundownDocument;

// Keeps a recovery copy of one window's rundown while it holds work that is not saved: an edit, or
// text typed in an open cell editor, asks for a copy "AutosaveSeconds" later; further changes in the
// meantime ride along with that copy, so a crash loses at most that many seconds of work. A rundown as
// it was read, saved or opened new gets no copy. Saving (or "Don't Save", or undoing back to the saved
// state) removes the copy; a window torn down with unsaved work leaves it for the next start to offer.
// The timer itself belongs to the caller: writeDue asks for it, timerFired answers.
class DocumentAutosave : public QObject {
    Q_OBJECT
public:
    // The store, the document and the clock outlive this object; clock null means the system's time.
    DocumentAutosave(RundownDocument& document, const RecoveryStore& store, const Clock* clock,
                     QObject* parent = nullptr);
    // Lets go of the copy's lock; a copy still there holds unsaved work and stays to be recovered.
    ~DocumentAutosave() override;

    // The interval from the preferences, in seconds; 0 (or less) is off.
    int intervalSeconds() const;
    // The id of this window's copy; empty until the first one is written.
    QString id() const { return m_id; }
    bool hasCopy() const { return m_hasCopy; }

    // The timer asked for by writeDue ran out: writes the copy while there is unsaved work, else
    // removes it.
    void timerFired();
    // Writes the copy at once (a recovered rundown takes over its old copy this way). False when the
    // copy could not be written; the reason is logged.
    bool writeNow();

Q_SIGNALS:
    // Start a single-shot timer of this many milliseconds and call timerFired when it runs out.
    void writeDue(int milliseconds);

private:
    void changed();
    bool hasUnsavedWork() const;
    void written(bool saved);
    void removeCopy();

    RundownDocument& m_document;
    const RecoveryStore& m_store;
    const Clock* m_clock;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    bool m_pending = false;
    bool m_hasCopy = false;
};
