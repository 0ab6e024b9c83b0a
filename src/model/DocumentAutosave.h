#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class QLockFile;
class RecoveryStore;
class RundownDocument;

// Keeps a recovery copy of one window's rundown while it has unsaved changes: an edit (or a document
// read into the window, which this program treats as unsaved too) asks for a copy "AutosaveSeconds"
// later; further edits in the meantime ride along with that copy, so a crash loses at most that many
// seconds of work. Saving removes the copy; so does closing the window, whatever was answered.
// The timer itself belongs to the caller: writeDue asks for it, timerFired answers.
class DocumentAutosave : public QObject {
    Q_OBJECT
public:
    // The store, the document and the clock outlive this object; clock null means the system's time.
    DocumentAutosave(RundownDocument& document, const RecoveryStore& store, const Clock* clock,
                     QObject* parent = nullptr);
    // The copy goes with its window: only a crash leaves one behind.
    ~DocumentAutosave() override;

    // The interval from the preferences, in seconds; 0 (or less) is off.
    int intervalSeconds() const;
    // The id of this window's copy; empty until the first one is written.
    QString id() const { return m_id; }
    bool hasCopy() const { return m_hasCopy; }

    // The timer asked for by writeDue ran out: writes the copy unless the rundown was saved meanwhile.
    void timerFired();
    // Writes the copy at once (a recovered rundown takes over its old copy this way). False when the
    // copy could not be written; the reason is logged.
    bool writeNow();

Q_SIGNALS:
    // Start a single-shot timer of this many milliseconds and call timerFired when it runs out.
    void writeDue(int milliseconds);

private:
    void changed();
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
