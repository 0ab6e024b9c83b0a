#pragma once

#include "files/DocumentFile.h"
#include "grid/StyleGrid.h"
#include "rundown/RundownColumns.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <vector>

// A rundown as comma-separated values, for spreadsheets: a header line with the column names, then one
// record per row with the texts of its twelve columns. Reading takes what spreadsheets write and gives
// rows as values, to be inserted as one step or written as a new document.
namespace RundownCsv {

// The header name of the marker column, whose grid header is blank.
inline const QString kSkipColumnName = QStringLiteral("Skip");

struct WriteOptions {
    bool byteOrderMark = false; // spreadsheets on Windows read UTF-8 only with it
};

// The grid as CSV: UTF-8, CR LF after every record, a header line first. The running and back times
// are written without the blank the grid pads them with.
QByteArray encode(const StyleGrid& grid, WriteOptions options = {});
bool writeFile(const QString& path, const StyleGrid& grid, WriteOptions options, QString* error = nullptr);

// One imported row: the texts of columns 1 to 12, TRT and Back always empty (they are recomputed).
using Row = std::array<QString, RundownColumns::Count>;

struct Imported {
    std::vector<Row> rows;
    bool header = false; // the first record named the columns
};

// The bounds of a document hold for a CSV too.
constexpr qint64 kMaxBytes = DocumentFile::kMaxBytes;
constexpr int kMaxRows = DocumentFile::kMaxRows;

// The rows of CSV bytes. Columns are taken by a header line when the first record is one (names in any
// case: the program's own and common aliases), else by position. Records with only blank fields are
// passed over. A record whose first field is "Break" becomes a break row with its slug; a Skip column
// holding the skip marker (or x, yes, true, 1) makes the row skipped. Times are read as the Time editor
// reads them ("90" is 1:30); a sheet's H:MM:SS (with AM or PM too) becomes minutes and seconds. TAB and
// line ends inside a field become spaces, since no cell can hold them. UTF-8 (with or without a
// byte-order mark), UTF-16 with one, or Latin-1 when the bytes are not UTF-8; comma, semicolon or TAB
// separated. False with a reason only for more than kMaxRows rows.
bool decode(const QByteArray& bytes, Imported* out, QString* error = nullptr);
// The same for text already decoded, with a known separator (a TAB for what a spreadsheet copies).
bool decodeText(QStringView text, QChar separator, Imported* out, QString* error = nullptr);
// Reads and decodes a file of at most kMaxBytes; false with a reason when it cannot be read.
bool readFile(const QString& path, Imported* out, QString* error = nullptr);

// Which column a header name names, 0 for none.
int columnForName(QStringView name);
// A Time text from a sheet as the Time editor would store it.
QString importedTime(QStringView text);

// The looks imported rows take: as rows read from a document, with the tracker cells styled by their
// letters.
struct RowLooks {
    DocumentFile::RowStyles styles;
    std::function<StyleGridStylePtr(const QString&)> trackerStyle; // may be empty
};
std::vector<StyleGridRowContents> rowContents(const std::vector<Row>& rows, const RowLooks& looks);

} // namespace RundownCsv
