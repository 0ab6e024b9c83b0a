#pragma once

#include <QString>

class RundownDocument;

// The file a rundown window is about: reading and writing it, Save As, the close prompt, the window's
// title and the last error told to the person.
class DocumentLifecycle {
public:
    explicit DocumentLifecycle(RundownDocument& document);

    bool savetable(const QString& path);
    bool opentable(const QString& path);
    // Reads a recovery copy: the rundown opens unwritten, named after the file it came from (empty for
    // one never saved), so that Save writes back there.
    bool openRecovered(const QString& copyPath, const QString& originalPath);
    bool save();
    bool Saveas();
    bool Event_CancelClose(); // true keeps the window open
    QString suggestedSaveName() const;

    // Absolute path of the document's file; empty for a rundown never saved or read.
    QString currentfilename() const { return m_currentfilename; }
    void setCurrentfilename(const QString& path) { m_currentfilename = path; }
    // True while a document is being read: the window's resize rule then keeps the widths it brings.
    bool nowopening() const { return m_nowopening; }
    QString title() const { return m_title; }
    void setTitle(const QString& text);
    QString lastError() const { return m_lastError; }

private:
    // "Kestrel Rundown: " and the file's name, marked when the window may not write it.
    QString titleFor(const QString& fileName) const;
    void reportError(const QString& message, const QString& explanation = QString());

    RundownDocument& m_document;
    QString m_currentfilename;
    bool m_nowopening = false;
    bool m_recovering = false; // openRecovered is reading a copy
    QString m_title = QStringLiteral("Kestrel Rundown");
    QString m_lastError;
};
