/*
 * Lists, names, saves and reads rundown templates, which are .rdk files in two folders. list
 * merges the user's folder with the shipped one through inFolder, and a user's template hides a
 * shipped one of the same name. save turns a name into a file name with fileName, creates the
 * folder and writes through TextFile. read loads a template up to the document size limit.
 */
#include "files/Templates.h"

#include "files/DocumentFile.h"
#include "files/TextFile.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace Templates {

QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/templates");
}

namespace {
// Returns one folder's templates sorted by name without regard to case. An empty folder path gives
// none, and a file named just ".rdk" is skipped because its name would be empty.
std::vector<Template> inFolder(const QString& folder, bool shipped) {
    std::vector<Template> out;
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    const QString suffix = QLatin1String(kSuffix);
    for (const QFileInfo& info : dir.entryInfoList({u'*' + suffix}, QDir::Files | QDir::Readable)) {
        QString name = info.fileName();
        name.chop(suffix.size());
        if (!name.isEmpty())
            out.push_back({name, info.absoluteFilePath(), shipped});
    }
    std::sort(out.begin(), out.end(), [](const Template& a, const Template& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}
} // namespace

std::vector<Template> list(const QString& user, const QString& shipped) {
    std::vector<Template> out = inFolder(user, false);
    const size_t own = out.size();
    for (Template& t : inFolder(shipped, true)) {
        // Only the first own entries, the user's, are compared, so shipped examples are never
        // checked against each other. With a user's "news" and a shipped "News", the shipped one
        // is dropped.
        const bool replaced = std::any_of(out.begin(), out.begin() + qsizetype(own), [&](const Template& u) {
            return QString::compare(u.name, t.name, Qt::CaseInsensitive) == 0;
        });
        if (!replaced)
            out.push_back(std::move(t));
    }
    return out;
}

QString fileName(const QString& name) {
    // simplified trims and collapses white space first. For " ..My / Show " the slash becomes "-"
    // and the leading dots go, giving "My - Show.rdk". An empty result gets no suffix, so save can
    // report the missing name.
    QString out = name.simplified();
    for (QChar& c : out)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'-';
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    return out.isEmpty() ? out : out + QLatin1String(kSuffix);
}

bool save(const QString& name, const QByteArray& document, const QString& user, QString* path, QString* error) {
    const QString file = fileName(name);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("A template needs a name.");
        return false;
    }
    if (!QDir().mkpath(user)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(user));
        return false;
    }
    // An existing template of the same file name is replaced, and *path is set only after the
    // write succeeded.
    const QString target = QDir(user).filePath(file);
    if (!TextFile::write(target, document, error))
        return false;
    if (path)
        *path = target;
    return true;
}

bool read(const Template& t, QByteArray* document, QString* error) {
    return TextFile::read(t.path, DocumentFile::kMaxBytes, document, error);
}

} // namespace Templates
