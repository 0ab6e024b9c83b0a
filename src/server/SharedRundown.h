#pragma once

#include "files/DocumentFile.h"
#include "grid/StyleGrid.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One row of a rundown on the server. The id never changes; the version counts the row's changes and
// is what an edit is checked against; the position orders the rows (see RowPosition).
struct SharedRow {
    qint64 id = 0;
    qint64 version = 0;
    QString position;
    QStringList cells;  // the twelve cell texts, column 1 first
    QStringList extras; // what the row keeps beyond its cells (StyleGrid::rowExtras)
    bool deleted = false;

    bool operator==(const SharedRow&) const = default;
};

// A rundown on the server, or the part of it that changed. `revision` counts the commits to it.
struct SharedRundown {
    qint64 id = 0;
    QString name;
    QStringList showFields; // the document's window-line extras: the show settings
    QList<qint32> widths;   // column widths
    qint64 revision = 0;
    std::vector<SharedRow> rows; // in order
    bool whole = true;           // false: only the rows changed after a revision (changesSince)

    static SharedRundown fromContents(const QString& name, const DocumentFile::Contents& contents);
    static SharedRundown fromGrid(const QString& name, const StyleGrid& grid, const QStringList& showFields);
    // The document a file would hold, so the rundown opens the way a file does.
    QByteArray toDocument(int windowWidth = DocumentFile::kDefaultWindowWidth,
                          int windowHeight = DocumentFile::kDefaultWindowHeight) const;
};

// A line of the server's list of rundowns.
struct SharedRundownInfo {
    qint64 id = 0;
    QString name;
    QDate airDate;
    QDateTime updatedAt;
    qint64 revision = 0;
};

// One row of a change. An insert names the row it follows; an update or a delete names the row and the
// version it was made against, and an update that also names a row to follow is a move.
struct SharedRowWrite {
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Update;
    qint64 id = 0;
    qint64 version = 0;
    // The row this one comes after; 0: the top. Several rows after the same row keep their order here.
    std::optional<qint64> after;
    QStringList cells;
    QStringList extras;
};

// One edit step as the server stores it: all of it lands, or none.
struct SharedChange {
    std::vector<SharedRowWrite> writes;
};

struct SharedCommit {
    bool ok = false;
    qint64 revision = 0;       // the rundown's revision after the commit
    qint64 conflictingRow = 0; // a row changed or deleted by someone else since the version given
    QString error;
    std::vector<SharedRow> rows; // the rows written, in the order of the writes, with their new versions
};

// What a notification says: the rundown's new revision and the rows that changed, with their versions
// (none when there were too many for a notification; fetch everything after the revision known).
struct SharedNotice {
    qint64 rundownId = 0;
    qint64 revision = 0;
    std::vector<std::pair<qint64, qint64>> rows;
};
