/*
 * Reads and writes the inserts and writers list files through TextFile, and converts between their
 * stored lines and the rows of the two list editors. Inserts map file lines to slots one for one.
 * The writers list always begins with an empty entry 0. Encoding writes that entry as an empty
 * first line, and parsing recreates it because empty lines are skipped. The editor conversions
 * keep typed separators out of the stored lines.
 */
#include "files/ListFiles.h"

#include "files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ListFiles {

QString insertsPath(const QString& folder) {
    return QDir(folder).filePath(kInsertsFileName);
}

QString existingWritersPath(const QString& folder) {
    // The preferred spelling is tried first, so on a case-insensitive file system the first check
    // already finds the file under either name.
    for (const QString& name : {kWritersFileName, kWritersOtherName}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// ---- Inserts -------------------------------------------------------------------------------------

void parseInserts(const QByteArray& bytes, Inserts& inter) {
    const QString text = TextFile::decode(bytes);
    const QList<QStringView> lines = TextFile::lines(text);
    // An empty file still clears slot 0, while the other slots keep their values.
    if (lines.isEmpty()) {
        inter[0] = QString();
        return;
    }
    // At most kInsertSlots lines are taken: with 3 lines, slots 0 to 2 change and slots 3 to 10
    // keep their values.
    for (qsizetype k = 0; k < std::min<qsizetype>(lines.size(), kInsertSlots); ++k)
        inter[size_t(k)] = lines[k].toString();
}

QByteArray encodeInserts(const Inserts& inter) {
    QString out;
    for (const QString& slot : inter) {
        TextFile::appendOneLine(out, slot, true);
        out += u'\r';
    }
    return TextFile::encode(out);
}

bool readInserts(const QString& folder, Inserts& inter, bool* found, QString* error) {
    const QString path = insertsPath(folder);
    *found = QFileInfo::exists(path);
    if (!*found)
        return true;
    QByteArray bytes;
    if (!TextFile::read(path, TextFile::kMaxSettingsBytes, &bytes, error))
        return false;
    parseInserts(bytes, inter);
    return true;
}

bool writeInserts(const QString& folder, const Inserts& inter, QString* error) {
    return TextFile::write(insertsPath(folder), encodeInserts(inter), error);
}

// ---- Writers -------------------------------------------------------------------------------------

QStringList parseWriters(const QByteArray& bytes) {
    // Entry 0 is the empty text whatever the file holds; the empty first line that encodeWriters
    // writes is skipped like every other empty line.
    QStringList list{QString()};
    const QString text = TextFile::decode(bytes);
    for (const QStringView line : TextFile::lines(text))
        if (!line.isEmpty())
            list.append(line.toString());
    return list;
}

QByteArray encodeWriters(const QStringList& writerslist) {
    QString out;
    for (const QString& name : writerslist) {
        TextFile::appendOneLine(out, name, true);
        out += u'\r';
    }
    // The extra CR ends the file with one empty line after the last entry.
    out += u'\r';
    return TextFile::encode(out);
}

bool readWriters(const QString& folder, QStringList* writerslist, QString* error) {
    *writerslist = QStringList{QString(), kDefaultWriter};
    const QString path = existingWritersPath(folder);
    if (path.isEmpty())
        return true;
    QByteArray bytes;
    if (!TextFile::read(path, TextFile::kMaxSettingsBytes, &bytes, error))
        return false;
    *writerslist = parseWriters(bytes);
    return true;
}

bool writeWriters(const QString& folder, const QStringList& writerslist, QString* error) {
    const QDir dir(folder);
    if (!TextFile::write(dir.filePath(kWritersFileName), encodeWriters(writerslist), error))
        return false;
    // Only a separate file of the other spelling is removed: the folder's listing shows both names
    // only on a file system that tells them apart (elsewhere they are the one file just written).
    const QStringList present = dir.entryList({kWritersFileName}, QDir::Files | QDir::Hidden | QDir::System);
    // Both names must be listed exactly. On a case-insensitive file system the listing holds only
    // one name, and removing the other spelling there would delete the file just written.
    if (present.contains(kWritersFileName, Qt::CaseSensitive) && present.contains(kWritersOtherName, Qt::CaseSensitive))
        QFile::remove(dir.filePath(kWritersOtherName));
    return true;
}

// ---- The inserts editor --------------------------------------------------------------------------

QStringList insertEditorRow(const QString& insertLine) {
    QStringList cells(kInsertEditorColumns);
    const QStringList fields = insertLine.split(u',');
    // An empty first field blanks the whole row. "Tease,Tease,,,,,,,:30" gives nine cells:
    // "Tease", "Tease", six empty cells, then ":30". Fields past nine are dropped and missing ones
    // come back empty.
    if (fields.value(0).isEmpty())
        return cells;
    for (int k = 0; k < kInsertEditorColumns; ++k)
        cells[k] = fields.value(k);
    return cells;
}

QString insertLineFromEditorRow(const QStringList& cells) {
    QString line;
    for (int k = 0; k < kInsertEditorColumns; ++k) {
        QString cell = TextFile::oneLine(cells.value(k));
        cell.replace(u',', u' ');
        line += cell;
        // Every cell, the last included, ends with a comma, so the line splits back into ten
        // fields, the last one empty, of which the editor reads the first nine.
        line += u',';
    }
    return line;
}

// ---- The writers editor --------------------------------------------------------------------------

QStringList writersEditorRows(const QStringList& writerslist) {
    return writerslist;
}

QStringList writersFromEditorRows(const QStringList& rows) {
    // Rows left empty are dropped, including the editor's own empty entry 0 row; entry 0 is then
    // put back as the empty text.
    QStringList list{QString()};
    for (const QString& row : rows)
        if (!row.isEmpty())
            list.append(TextFile::oneLine(row, true));
    return list;
}

} // namespace ListFiles
