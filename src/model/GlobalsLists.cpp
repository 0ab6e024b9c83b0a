/*
 * Reads and writes the insert slots and the writers list in a folder of their own: the preference
 * folder, or the platform's generic configuration location when that is empty. A read or write
 * failure is reported through dialogs when one is set, and otherwise passes unreported. setInserts
 * emits interChanged only when the slots really change, while loadlists always emits
 * writerslistChanged.
 */
#include "model/Globals.h"

#include "files/ListFiles.h"
#include "seams/Dialogs.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

namespace {
QString listsFolder(const QString& prefsFolder) {
    return prefsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 : prefsFolder;
}
} // namespace

void Globals::resetDefaultInserts() {
    // Starts from the current slots, so slots past the defaults keep their lines; the defaults
    // overwrite as many leading slots as there are defaults.
    ListFiles::Inserts lines = inter;
    std::copy(std::begin(ListFiles::kDefaultInserts), std::end(ListFiles::kDefaultInserts), lines.begin());
    setInserts(lines);
}

void Globals::setInserts(const std::array<QString, 11>& lines) {
    if (lines == inter)
        return;
    inter = lines;
    Q_EMIT interChanged();
}

void Globals::loadlists() {
    const QString folder = listsFolder(prefsFolder);
    QString error;
    bool found = false;
    ListFiles::Inserts lines = inter;
    // A failed read is reported and the load goes on to the writers file; lines keep whatever
    // readInserts left in them.
    if (!ListFiles::readInserts(folder, lines, &found, &error) && dialogs)
        dialogs->inform(QStringLiteral("Could not read the inserts file."),
                        ListFiles::insertsPath(folder) + QStringLiteral(": ") + error);
    QStringList writers;
    if (!ListFiles::readWriters(folder, &writers, &error) && dialogs)
        dialogs->inform(QStringLiteral("Could not read the writers file."),
                        ListFiles::existingWritersPath(folder) + QStringLiteral(": ") + error);
    // Both lists are applied only after both files were read, so any failure report comes before
    // windows rebuild.
    setInserts(lines);
    // The writer pop-ups are rebuilt even for an equal list: a list set in place is shown this way.
    writerslist = writers;
    Q_EMIT writerslistChanged();
}

bool Globals::savelists() {
    const QString folder = listsFolder(prefsFolder);
    QString error;
    // Inserts are written first; a failure there returns before the writers file is tried.
    if (!ListFiles::writeInserts(folder, inter, &error)) {
        if (dialogs)
            dialogs->inform(QStringLiteral("Error: Could not create inserts file. Please check permissions."),
                            ListFiles::insertsPath(folder) + QStringLiteral(": ") + error);
        return false;
    }
    if (!ListFiles::writeWriters(folder, writerslist, &error)) {
        if (dialogs)
            dialogs->inform(QStringLiteral("Error: Could not create writers file. Please check permissions."),
                            QDir(folder).filePath(ListFiles::kWritersFileName) + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}
