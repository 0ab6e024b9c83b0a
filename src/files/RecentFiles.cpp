/*
 * Keeps the recent-documents list in the preferences. add puts a path first and trims the list to
 * kMax, and read drops entries that no longer name a file before returning the list.
 */
#include "files/RecentFiles.h"

#include "files/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace RecentFiles {

namespace {
QString normal(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

// The new path is normalised and put first, then old entries follow in order, each normalised and
// skipped if already present. Adding a new path to a full list of ten drops the old tenth.
QStringList added(const QStringList& paths, const QString& path) {
    QStringList out;
    if (!path.isEmpty())
        out << normal(path);
    for (const QString& p : paths) {
        if (out.size() == kMax)
            break;
        if (!p.isEmpty() && !out.contains(normal(p)))
            out << normal(p);
    }
    return out;
}

QStringList pruned(const QStringList& paths, const std::function<bool(const QString&)>& exists) {
    QStringList out;
    for (const QString& p : paths)
        if (exists ? exists(p) : QFileInfo(p).isFile())
            out << p;
    return out;
}

QStringList read(const EasyPrefs& prefs) {
    return pruned(Settings::RecentFiles.read(prefs));
}

void add(EasyPrefs& prefs, const QString& path) {
    Settings::RecentFiles.write(prefs, added(Settings::RecentFiles.read(prefs), path));
}

} // namespace RecentFiles
