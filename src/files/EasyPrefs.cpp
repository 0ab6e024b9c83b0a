/*
 * Keeps preferences as two parallel lists of names and values, looked up by name without regard to
 * case. Numbers and booleans are stored as their text and read back through the string getter. An
 * empty folder argument falls back to the platform's writable configuration folder.
 */
#include "files/EasyPrefs.h"

#include "rundown/LeadingNumber.h"

#include <QStandardPaths>

EasyPrefs::EasyPrefs(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Linear search that returns the first name matching regardless of case, or -1 when none does.
qsizetype EasyPrefs::find(const QString& name) const {
    for (qsizetype k = 0; k < m_names.size(); ++k)
        if (m_names[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString EasyPrefs::GetPrefString(const QString& name, const QString& defaultValue) const {
    const qsizetype k = find(name);
    return k >= 0 ? m_items[k] : defaultValue;
}

qint32 EasyPrefs::GetPrefNumber(const QString& name, qint32 defaultValue) const {
    // The default goes in as text, so a missing name reads back as the default passed through the
    // same conversion as a stored value.
    return Rundown::leadingNumber(GetPrefString(name, QString::number(defaultValue)));
}

bool EasyPrefs::GetPrefBoolean(const QString& name, bool defaultValue) const {
    // Only the text "true", in any case, reads as true; any other stored text, "yes" or "1"
    // included, reads as false.
    return GetPrefString(name, defaultValue ? QStringLiteral("true") : QStringLiteral("false"))
               .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void EasyPrefs::SetPrefString(const QString& name, const QString& value) {
    const qsizetype k = find(name);
    if (k >= 0) {
        m_items[k] = value;
        return;
    }
    // A new name goes at the end of both lists, which keeps the two lists the same length and
    // aligned by index.
    m_names.append(name);
    m_items.append(value);
}

void EasyPrefs::SetPrefNumber(const QString& name, qint32 value) {
    SetPrefString(name, QString::number(value));
}

void EasyPrefs::SetPrefBoolean(const QString& name, bool value) {
    SetPrefString(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void EasyPrefs::SetPrefFolderItem(const QString& name, const QString& absolutePath) {
    // An empty path removes the entry rather than storing an empty text, so a later read gets its
    // default.
    if (absolutePath.isEmpty())
        DeletePref(name);
    else
        SetPrefString(name, absolutePath);
}

void EasyPrefs::DeletePref(const QString& name) {
    const qsizetype k = find(name);
    if (k < 0)
        return;
    m_names.removeAt(k);
    m_items.removeAt(k);
}
