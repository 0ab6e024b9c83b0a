#pragma once

#include "grid/StyleGrid.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The rundown document: a window line (content width TAB height), a line of column widths separated by
// TAB, then one line per row with every cell's text followed by a TAB. UTF-8 without a byte-order mark,
// CR after every line; the reader takes CR, LF or CR LF and is lenient about everything else.
namespace DocumentFile {

// What the Open and Save As choosers offer.
inline QStringList chooserFilters() {
    return {QStringLiteral("Rundown documents (*.rdk)"), QStringLiteral("All files (*)")};
}

// The window's limits: a stored size outside them is clamped, so no file can ask for a window the
// desktop cannot make, or one too short to show a row. A size that is missing or no number (an empty
// or garbage file) gives the size a new window has.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 200;
constexpr int kMaxWindowSize = 32000;
constexpr int kDefaultWindowWidth = 640;
constexpr int kDefaultWindowHeight = 423;

// The size a window asking for `wanted` opens at on a screen with `available` room: within the limits
// above and no larger than the room (the minimum wins on a screen smaller than it). An invalid
// `available` means no screen is known.
QSize fitWindowSize(QSize wanted, QSize available);

// A rundown is a few hundred rows; these bounds keep a hostile or mistaken file from taking all memory.
constexpr qint64 kMaxBytes = qint64(64) << 20;
constexpr int kMaxRows = 200000;

// A parsed document. The cell texts are views into one decoded text (a QString per field would cost
// a million allocations for a large rundown); moving a Contents keeps them valid.
struct Contents {
    int windowWidth = kDefaultWindowWidth;
    int windowHeight = kDefaultWindowHeight;
    QList<qint32> widths; // the values of the widths line, at most one per column
    int cols = 0;
    QString text;
    std::vector<QStringView> cells; // row by row, exactly `cols` per row
    // Fields a plain reader passes over: after the size on the window line, and after the last cell of
    // a row line (row number from 1, in order, only rows that have some). Empty fields are dropped.
    QStringList windowExtras;
    std::vector<std::pair<qsizetype, QStringList>> rowExtras;

    qsizetype rowCount() const { return cols > 0 ? qsizetype(cells.size()) / cols : 0; }
    // Field x (from 1) of row y (from 1).
    QStringView field(qsizetype y, int x) const { return cells[size_t((y - 1) * cols + (x - 1))]; }
};

// Reads the document's bytes for a grid of `cols` columns. Every content is accepted (missing fields
// are empty, extra ones ignored, a size that is no number reads as 0 and is then clamped); only a
// document beyond kMaxRows is refused, with a reason.
bool parse(const QByteArray& bytes, int cols, Contents* out, QString* error = nullptr);

// Whether two parsed documents hold the same rundown: the same column widths, cell texts and extras.
// The window's size and the running and back times (recomputed on every read) do not count.
bool sameRundown(const Contents& a, const Contents& b);

// Reads and parses a file; false with a reason when it cannot be read (missing, a folder, too large).
bool readFile(const QString& path, int cols, Contents* out, QString* error = nullptr);

// A cell text that is written in place of the grid's own (an edit still being typed).
struct PendingCell {
    int x = 0;
    int y = 0;
    QString text;
};

// The bytes of the document for the grid and the window's content size, with `pending`, if given, in
// place of its cell's text. The window line carries `windowExtras` after the size, and each row line
// its row's extras after its last cell; without any, the document is what a plain writer writes.
QByteArray encode(const StyleGrid& grid, int windowWidth, int windowHeight, const PendingCell* pending = nullptr,
                  const QStringList& windowExtras = {});

// The pieces of the format, for every writer of it: the window line (size, then its extra fields), the
// widths line, one cell of a row line (TAB and line ends inside turned into spaces) and the end of a row
// line (its extra fields, then CR).
void appendWindowLine(QString& out, int windowWidth, int windowHeight, const QStringList& extras);
void appendWidthsLine(QString& out, const QList<qint32>& widths);
void appendCell(QString& out, QStringView text);
void endRow(QString& out, const QStringList& extras);

// The looks a row read from a document gets from its marker texts.
struct RowStyles {
    StyleGridStylePtr mystyle;
    StyleGridStylePtr breakstyle;
    StyleGridStylePtr skipstyle;
};

// Replaces the grid's rows with the document's rows and sets the column widths it holds (clamped by
// the grid to each column's limits). Break rows get breakstyle on cells 1 and 2 and a span of ten
// over cell 2; skipped rows get skipstyle everywhere; every other cell from column 2 on gets mystyle.
// Rows take their extras.
// The caller locks drawing around it.
void fillGrid(StyleGrid& grid, const Contents& contents, const RowStyles& styles);

} // namespace DocumentFile
