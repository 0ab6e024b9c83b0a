#pragma once

#include "files/EasyPrefs.h"

#include <QString>
#include <QStringList>

// The program's settings: each one's key in the preferences file, its kind and its default, in one
// table that window opening, the command-line tool and the preferences window all read and write
// through. Keys compare without regard to letter case, so the spelling here is the one written.
namespace Settings {

struct NumberSetting {
    QLatin1String key;
    qint32 defaultValue;
    qint32 read(const EasyPrefs& prefs) const { return prefs.GetPrefNumber(key, defaultValue); }
    void write(EasyPrefs& prefs, qint32 value) const { prefs.SetPrefNumber(key, value); }
};

struct TextSetting {
    QLatin1String key;
    QLatin1String defaultValue;
    QString read(const EasyPrefs& prefs) const { return prefs.GetPrefString(key, defaultValue); }
    void write(EasyPrefs& prefs, const QString& value) const { prefs.SetPrefString(key, value); }
};

struct BooleanSetting {
    QLatin1String key;
    bool defaultValue;
    bool read(const EasyPrefs& prefs) const { return prefs.GetPrefBoolean(key, defaultValue); }
    void write(EasyPrefs& prefs, bool value) const { prefs.SetPrefBoolean(key, value); }
};

// A file's absolute path; written, never read back. An empty path removes the entry.
struct FileSetting {
    QLatin1String key;
    void write(EasyPrefs& prefs, const QString& absolutePath) const { prefs.SetPrefFolderItem(key, absolutePath); }
};

// A list of files' absolute paths, most recent first: one key per entry, the prefix and its number from 1.
struct FileListSetting {
    QLatin1String prefix;
    int count;
    QString key(int n) const { return prefix + QLatin1Char(' ') + QString::number(n); }
    QStringList read(const EasyPrefs& prefs) const {
        QStringList paths;
        for (int n = 1; n <= count; ++n) {
            const QString path = prefs.GetPrefString(key(n), QString());
            if (!path.isEmpty())
                paths << path;
        }
        return paths;
    }
    void write(EasyPrefs& prefs, const QStringList& paths) const {
        for (int n = 1; n <= count; ++n)
            prefs.SetPrefFolderItem(key(n), n <= paths.size() ? paths[n - 1] : QString());
    }
};

// Point size of the printed rundown.
inline constexpr NumberSetting PrintFontSize{QLatin1String("Printfontsize"), 10};
// Font of the grid and of the cell styles.
inline constexpr TextSetting FontName{QLatin1String("FontName"), QLatin1String("Lucida Grande")};
// Planned show length in seconds: back times and the over/under check count from it.
inline constexpr NumberSetting ShowSeconds{QLatin1String("ShowSeconds"), 3600};
// Automatic page numbering, switched from the Rundown menu.
inline constexpr BooleanSetting AutoPage{QLatin1String("AutoPage"), true};
// A rundown with a planned start starts its show by itself at that time.
inline constexpr BooleanSetting AutoStartShow{QLatin1String("AutoStartShow"), false};
// The feedback service's address; empty: the one the program was built with.
inline constexpr TextSetting FeedbackURL{QLatin1String("FeedbackURL"), QLatin1String("")};
// Seconds between an edit and the recovery copy it asks for; 0 writes none.
inline constexpr NumberSetting AutosaveSeconds{QLatin1String("AutosaveSeconds"), 30};
// The document written last.
inline constexpr FileSetting RecentFile{QLatin1String("Recent File")};
// The documents opened or saved last, for File > Open Recent.
inline constexpr FileListSetting RecentFiles{QLatin1String("Recent Files"), 10};
// The server connection used last (key=value words, never with a password).
inline constexpr TextSetting ServerConnection{QLatin1String("ServerConnection"), QLatin1String("")};
// Exported CSV files start with a byte-order mark, which spreadsheets on Windows need to read UTF-8.
inline constexpr BooleanSetting CsvByteOrderMark{QLatin1String("CsvByteOrderMark"), false};

} // namespace Settings
