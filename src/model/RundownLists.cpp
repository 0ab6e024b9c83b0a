/*
 * Keeps the shared insert lines and writers list in memory and moves them to and from two files in
 * one folder through ListFiles. Every change goes through setInserts or setWriters, which store
 * and signal only when the new list differs, so load and the slot edits stay quiet when nothing
 * changed. Read and write failures go to the optional Dialogs. save writes the inserts before the
 * writers and stops at the first failure.
 */
#include "model/RundownLists.h"

#include "seams/Dialogs.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

RundownLists::RundownLists(QObject* parent) : QObject(parent) {}

void RundownLists::setInserts(const ListFiles::Inserts& lines) {
    if (lines == m_inserts)
        return;
    m_inserts = lines;
    Q_EMIT insertsChanged();
}

void RundownLists::setInsert(int slot, const QString& line) {
    ListFiles::Inserts lines = m_inserts;
    // Only the copy is edited, then passed whole to setInserts, so writing a slot's current text
    // emits no signal.
    lines.at(size_t(slot)) = line;
    setInserts(lines);
}

void RundownLists::setWriters(const QStringList& writers) {
    if (writers == m_writers)
        return;
    m_writers = writers;
    Q_EMIT writersChanged();
}

void RundownLists::resetDefaultInserts() {
    ListFiles::Inserts lines = m_inserts;
    // Overwrites as many slots as kDefaultInserts holds, from slot 0 onward; every later slot
    // keeps its current text.
    std::copy(std::begin(ListFiles::kDefaultInserts), std::end(ListFiles::kDefaultInserts), lines.begin());
    setInserts(lines);
}

QString RundownLists::resolvedFolder() const {
    // An empty folder means the user's generic configuration location.
    return m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : m_folder;
}

void RundownLists::inform(const QString& message, const QString& path, const QString& error) const {
    // With no Dialogs set, failures are dropped. The detail joins path and error as "path: error".
    if (m_dialogs)
        m_dialogs->inform(message, path + QStringLiteral(": ") + error);
}

void RundownLists::load() {
    const QString folder = resolvedFolder();
    QString error;
    bool found = false;
    // The read starts from the current lines, so whatever readInserts leaves untouched keeps its
    // present value.
    ListFiles::Inserts lines = m_inserts;
    if (!ListFiles::readInserts(folder, lines, &found, &error))
        inform(QStringLiteral("Could not read the inserts file."), ListFiles::insertsPath(folder), error);
    // Starts empty and is applied below whether or not the read succeeded.
    QStringList writers;
    if (!ListFiles::readWriters(folder, &writers, &error))
        inform(QStringLiteral("Could not read the writers file."), ListFiles::existingWritersPath(folder), error);
    // Both lists are applied only after both reads, inserts first, so insertsChanged comes before
    // writersChanged.
    setInserts(lines);
    setWriters(writers);
}

bool RundownLists::save() {
    const QString folder = resolvedFolder();
    QString error;
    if (!ListFiles::writeInserts(folder, m_inserts, &error)) {
        inform(QStringLiteral("Error: Could not create inserts file. Please check permissions."),
               ListFiles::insertsPath(folder), error);
        return false;
    }
    if (!ListFiles::writeWriters(folder, m_writers, &error)) {
        inform(QStringLiteral("Error: Could not create writers file. Please check permissions."),
               QDir(folder).filePath(ListFiles::kWritersFileName), error);
        return false;
    }
    return true;
}
