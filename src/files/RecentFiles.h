#pragma once

#include "files/EasyPrefs.h"

#include <QString>
#include <QStringList>

#include <functional>

// The documents opened or saved last, most recent first, kept in the preferences.
namespace RecentFiles {

constexpr int kMax = 10;

// `paths` with `path` put first: no path twice (compared as absolute, cleaned paths), at most kMax.
QStringList added(const QStringList& paths, const QString& path);
// `paths` without those that `exists` says are gone (by default: no longer a file).
QStringList pruned(const QStringList& paths, const std::function<bool(const QString&)>& exists = {});

// The list in the preferences, pruned of missing files.
QStringList read(const EasyPrefs& prefs);
// Puts `path` first in the preferences' list (in memory; the caller writes the preferences file).
void add(EasyPrefs& prefs, const QString& path);

} // namespace RecentFiles
