#pragma once

#include "files/ListFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;

// The eleven insert slots and the writers list every window shares, and the only reader and writer of
// their two files. Each setter tells the windows once when, and only when, the list really changed.
class RundownLists : public QObject {
    Q_OBJECT
public:
    explicit RundownLists(QObject* parent = nullptr);

    const ListFiles::Inserts& inserts() const { return m_inserts; }
    // Entry 0 is always the empty text.
    const QStringList& writers() const { return m_writers; }

    void setInserts(const ListFiles::Inserts& lines);
    void setInsert(int slot, const QString& line);
    void setWriters(const QStringList& writers);
    // The default insert lines in slots 0 to 4; the other slots keep theirs.
    void resetDefaultInserts();

    // The folder of both files; empty for the user's configuration folder.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }
    // Where a file that cannot be read or written is told; none by default.
    Dialogs* dialogs() const { return m_dialogs; }
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    // Reads both files; a file that cannot be read is told and the defaults it stands for are kept.
    void load();
    // Writes both files, the inserts first; the first failure is told and stops the save. False then.
    bool save();

Q_SIGNALS:
    void insertsChanged(); // every window rebuilds its Insert menu
    void writersChanged(); // every window rebuilds its writer pop-up

private:
    QString resolvedFolder() const;
    void inform(const QString& message, const QString& path, const QString& error) const;

    ListFiles::Inserts m_inserts;
    QStringList m_writers{QString()};
    QString m_folder;
    Dialogs* m_dialogs = nullptr;
};
