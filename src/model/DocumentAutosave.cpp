#include "model/DocumentAutosave.h"

#include "files/DocumentFile.h"
#include "files/RecoveryStore.h"
#include "files/Settings.h"
#include "model/RundownDocument.h"
#include "seams/Clock.h"

#include <QLockFile>
#include <QtDebug>

#include <algorithm>

namespace {
// A day: longer intervals are a typing slip, and the timer takes milliseconds in an int.
constexpr int kMaxIntervalSeconds = 24 * 60 * 60;
} // namespace

DocumentAutosave::DocumentAutosave(RundownDocument& document, const RecoveryStore& store, const Clock* clock,
                                   QObject* parent)
    : QObject(parent), m_document(document), m_store(store), m_clock(clock) {
    connect(&document, &RundownDocument::edited, this, &DocumentAutosave::changed);
    // Typing in an open editor counts as a change for the copy: ending the edit asks again, so a copy
    // of text abandoned in a saved rundown goes.
    connect(&document, &RundownDocument::editingTextChanged, this, &DocumentAutosave::changed);
    connect(&document, &RundownDocument::saveflagChanged, this, &DocumentAutosave::written);
}

// The document may be gone already (the window destroys it before its children): only the copy's
// state of this object is used.
DocumentAutosave::~DocumentAutosave() = default;

int DocumentAutosave::intervalSeconds() const {
    return std::clamp(Settings::AutosaveSeconds.read(m_document.prefs()), 0, kMaxIntervalSeconds);
}

void DocumentAutosave::changed() {
    if (m_pending)
        return;
    const int seconds = intervalSeconds();
    if (seconds <= 0)
        return;
    m_pending = true;
    Q_EMIT writeDue(seconds * 1000);
}

void DocumentAutosave::timerFired() {
    if (!m_pending)
        return;
    m_pending = false;
    if (hasUnsavedWork())
        writeNow();
    else
        removeCopy();
}

bool DocumentAutosave::hasUnsavedWork() const {
    return !m_document.saveflag() || m_document.editingDiffers();
}

bool DocumentAutosave::writeNow() {
    if (!m_lock) {
        // The lock tells later starts that this copy is alive; it is taken with the first copy.
        QString id = RecoveryStore::newId();
        m_lock = m_store.claim(id);
        if (!m_lock) {
            qWarning("Kestrel Rundown: the recovery folder %s cannot be used", qPrintable(m_store.folder()));
            return false;
        }
        m_id = id;
    }
    const QSize size = m_document.windowSize();
    // Text still being typed goes into the copy without being committed to the rundown.
    DocumentFile::PendingCell typed;
    if (m_document.editingDiffers())
        typed = {m_document.editingCell().x(), m_document.editingCell().y(),
                 RundownDocument::cellTextFromEditor(m_document.editingText())};
    const QByteArray bytes = DocumentFile::encode(m_document.rundown(), size.width(), size.height(),
                                                  typed.x > 0 ? &typed : nullptr, m_document.showSettings().toFields());
    const QDateTime now = m_clock ? m_clock->now() : QDateTime::currentDateTime();
    QString error;
    if (!m_store.write(m_id, m_document.currentfilename(), now, bytes, &error)) {
        qWarning("Kestrel Rundown: the recovery copy could not be written: %s", qPrintable(error));
        return false;
    }
    m_hasCopy = true;
    return true;
}

void DocumentAutosave::written(bool saved) {
    if (!saved)
        return;
    m_pending = false;
    removeCopy();
}

void DocumentAutosave::removeCopy() {
    if (!m_hasCopy)
        return;
    m_store.remove(m_id);
    m_hasCopy = false;
}
