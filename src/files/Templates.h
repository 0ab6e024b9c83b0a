#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Rundown templates: documents a new rundown starts from. The user's are kept in the templates folder
// of the program's data folder; a few examples come with the program.
namespace Templates {

// The shipped examples, in the program's resources.
inline const QString kShippedFolder = QStringLiteral(":/templates");
constexpr const char* kSuffix = ".rdk";

struct Template {
    QString name; // the file name without its suffix
    QString path;
    bool shipped = false;
    bool operator==(const Template&) const = default;
};

// The user's templates folder (it may not exist yet).
QString userFolder();

// The templates of both folders, the user's first, each group by name without regard to case; a
// shipped example that a user's template of the same name replaces is left out.
std::vector<Template> list(const QString& user = userFolder(), const QString& shipped = kShippedFolder);

// A file name for a template name: characters no file name on any desktop may hold become "-".
QString fileName(const QString& name);

// Writes `document` as the user's template `name` (replacing one of that name), creating the folder.
// False with a reason when the name is blank or the file cannot be written.
bool save(const QString& name, const QByteArray& document, const QString& user = userFolder(), QString* path = nullptr,
          QString* error = nullptr);

// The bytes of a template, for opening as a new untitled rundown.
bool read(const Template& t, QByteArray* document, QString* error = nullptr);

} // namespace Templates
