/*
 * Reads and writes the rundown document: a text of lines where the first holds the window width
 * and height, the second the column widths, and each further line one grid row of TAB-ended cells.
 * Non-empty fields beyond the columns are kept as extras and written back. parse turns bytes into
 * Contents whose cells are views into its decoded text, so text and cells must stay together.
 * fillGrid loads the cells into a StyleGrid with break and skip styles, and encode writes a grid
 * back in the same layout.
 */
#include "files/DocumentFile.h"

#include "files/TextFile.h"
#include "rundown/LeadingNumber.h"
#include "rundown/RowKinds.h"

#include <algorithm>

namespace DocumentFile {

namespace {
// Splits at TAB into exactly `count` fields appended to out; missing fields are empty. Only the fields
// used are looked at, so a line of 10,000 values costs no more than one of twelve. Returns where the
// rest of the line starts (past its end when nothing is left).
template <typename Out> qsizetype fieldsOf(QStringView line, int count, Out& out) {
    // A start past the line's end means an earlier field already took the last text. For example
    // "a\tb" read as three fields gives a, b and an empty field.
    qsizetype start = 0;
    for (int k = 0; k < count; ++k) {
        if (start > line.size()) {
            out.push_back(QStringView());
            continue;
        }
        qsizetype tab = line.indexOf(u'\t', start);
        if (tab < 0)
            tab = line.size();
        out.push_back(line.sliced(start, tab - start));
        start = tab + 1;
    }
    return start;
}

// The non-empty TAB fields of the line from `start` on.
QStringList extrasOf(QStringView line, qsizetype start) {
    QStringList extras;
    if (start >= line.size())
        return extras;
    // Empty fields are dropped, so "x\t\ty" after the columns gives two extras.
    for (QStringView f : line.sliced(start).split(u'\t'))
        if (!f.isEmpty())
            extras.append(f.toString());
    return extras;
}

} // namespace

void appendWindowLine(QString& out, int windowWidth, int windowHeight, const QStringList& extras) {
    out += QString::number(windowWidth);
    out += u'\t';
    out += QString::number(windowHeight);
    for (const QString& f : extras) {
        out += u'\t';
        TextFile::appendOneLine(out, f);
    }
    // Each line ends with CR alone.
    out += u'\r';
}

void appendWidthsLine(QString& out, const QList<qint32>& widths) {
    for (qsizetype x = 0; x < widths.size(); ++x) {
        if (x > 0)
            out += u'\t';
        out += QString::number(widths[x]);
    }
    out += u'\r';
}

void appendCell(QString& out, QStringView text) {
    TextFile::appendOneLine(out, text);
    // Every cell is followed by a TAB, the last one too, so extras written by endRow line up after
    // the columns.
    out += u'\t';
}

void endRow(QString& out, const QStringList& extras) {
    for (const QString& f : extras)
        appendCell(out, f);
    out += u'\r';
}

QSize fitWindowSize(QSize wanted, QSize available) {
    const auto fit = [](int value, int fallback, int minimum, int room) {
        // A value of zero or less takes the fallback, and any other value is capped at
        // kMaxWindowSize. A positive room then caps it at the screen size, and the minimum is
        // applied last, so it wins even over a small screen.
        int v = value > 0 ? std::min(value, kMaxWindowSize) : fallback;
        if (room > 0)
            v = std::min(v, room);
        return std::max(v, minimum);
    };
    // An invalid available size, as parse passes, means there is no screen limit.
    const bool screen = available.isValid();
    return QSize(fit(wanted.width(), kDefaultWindowWidth, kMinWindowWidth, screen ? available.width() : 0),
                 fit(wanted.height(), kDefaultWindowHeight, kMinWindowHeight, screen ? available.height() : 0));
}

bool parse(const QByteArray& bytes, int cols, Contents* out, QString* error) {
    // Fewer than one column is taken as one, so every row yields at least one cell and the modulo
    // in sameRundown never divides by zero.
    cols = std::max(1, cols);
    Contents c;
    c.cols = cols;
    c.text = TextFile::decode(bytes);
    const QList<QStringView> lines = TextFile::lines(c.text);
    // Past the end a line reads as the empty text, as a stream at its end would give.
    auto line = [&lines](qsizetype k) { return k < lines.size() ? lines[k] : QStringView(); };

    // The row loop reads once before it tests for the end, so a document always has a row.
    const qsizetype rowCount = std::max<qsizetype>(1, lines.size() - 2);
    if (rowCount > kMaxRows) {
        if (error)
            *error = QStringLiteral("It has more than %1 rows, more than a rundown can hold.").arg(kMaxRows);
        return false;
    }

    std::vector<QStringView> fields;
    c.windowExtras = extrasOf(line(0), fieldsOf(line(0), 2, fields));
    const QSize stored(Rundown::leadingNumber(fields[0]), Rundown::leadingNumber(fields[1]));
    const QSize size = fitWindowSize(stored, QSize());
    c.windowWidth = size.width();
    c.windowHeight = size.height();

    // Every value present counts, an empty one as 0; values beyond the grid's columns are ignored.
    const QStringView widthLine = line(1);
    // The widths are counted by TABs and capped at the grid's columns. For example "80\t\t120"
    // with 12 columns gives three widths, the middle one 0.
    const int widthCount = int(std::min<qsizetype>(widthLine.count(u'\t') + 1, cols));
    fields.clear();
    fieldsOf(widthLine, widthCount, fields);
    c.widths.reserve(widthCount);
    for (QStringView w : fields)
        c.widths.append(Rundown::leadingNumber(w));

    // Cells are flat and row-major, and fieldsOf adds exactly cols views per row.
    c.cells.reserve(size_t(rowCount) * size_t(cols));
    for (qsizetype k = 0; k < rowCount; ++k) {
        const QStringView row = line(k + 2);
        const qsizetype rest = fieldsOf(row, cols, c.cells);
        if (rest < row.size())
            if (QStringList extras = extrasOf(row, rest); !extras.isEmpty())
                c.rowExtras.emplace_back(k + 1, std::move(extras));
    }
    *out = std::move(c);
    return true;
}

bool sameRundown(const Contents& a, const Contents& b) {
    if (a.cols != b.cols || a.widths != b.widths || a.cells.size() != b.cells.size() ||
        a.windowExtras != b.windowExtras || a.rowExtras != b.rowExtras)
        return false;
    for (size_t k = 0; k < a.cells.size(); ++k) {
        // The column comes from the flat index: with 12 columns, k = 13 is column 2 of the second
        // row.
        const int x = int(k % size_t(a.cols)) + 1;
        if (x != RundownColumns::TRT && x != RundownColumns::Back && a.cells[k] != b.cells[k])
            return false;
    }
    return true;
}

bool readFile(const QString& path, int cols, Contents* out, QString* error) {
    QByteArray bytes;
    if (!TextFile::read(path, kMaxBytes, &bytes, error))
        return false;
    return parse(bytes, cols, out, error);
}

QByteArray encode(const StyleGrid& grid, int windowWidth, int windowHeight, const PendingCell* pending,
                  const QStringList& windowExtras) {
    const int cols = grid.Cols();
    QString out;
    // The reserve assumes about eight characters per cell, counting the two header lines as rows.
    out.reserve(qsizetype(grid.Rows() + 2) * cols * 8);
    appendWindowLine(out, windowWidth, windowHeight, windowExtras);
    QList<qint32> widths;
    for (int x = 1; x <= cols; ++x)
        widths.append(grid.ColumnWidth(x));
    appendWidthsLine(out, widths);
    for (int y = 1; y <= grid.Rows(); ++y) {
        for (int x = 1; x <= cols; ++x)
            appendCell(out, pending && pending->x == x && pending->y == y ? QStringView(pending->text)
                                                                          : grid.cellTextView(x, y));
        endRow(out, grid.rowExtras(y));
    }
    return TextFile::encode(out);
}

void fillGrid(StyleGrid& grid, const Contents& contents, const RowStyles& styles) {
    const int cols = grid.Cols();
    // Rows are cleared first, while column widths from the file overwrite only the columns present
    // in both.
    grid.setRows(0);
    for (int k = 0; k < std::min<int>(int(contents.widths.size()), cols); ++k)
        grid.setColumnWidth(k + 1, contents.widths[k]);
    const qsizetype rows = contents.rowCount();
    // Columns the file does not have read as empty.
    auto field = [&contents](qsizetype y, int x) { return x <= contents.cols ? contents.field(y, x) : QStringView(); };
    grid.reserveRows(int(rows));
    for (qsizetype k = 1; k <= rows; ++k) {
        grid.AppendRow();
        const int y = grid.Rows();
        const QStringView pg = field(k, RundownColumns::PG);
        grid.setCellTextView(RundownColumns::PG, y, pg);
        // On break rows, PG and Slug take the break style and Slug spans the bar; every other
        // column takes mystyle.
        const bool isBreak = RowKinds::isBreakText(pg);
        if (isBreak) {
            grid.setCellStyle(RundownColumns::PG, y, styles.breakstyle);
            grid.setCellStyle(RundownColumns::Slug, y, styles.breakstyle);
            grid.setCellColSpan(RundownColumns::Slug, y, RundownColumns::BreakBarSpan);
        }
        for (int x = RundownColumns::PG + 1; x <= cols; ++x) {
            grid.setCellTextView(x, y, field(k, x));
            if (!(isBreak && x == RundownColumns::Slug))
                grid.setCellStyle(x, y, styles.mystyle);
        }
        // The skip style is set last, so it covers every cell of a skipped row, break cells
        // included.
        if (RowKinds::isSkipText(field(k, RundownColumns::Marker)))
            for (int x = 1; x <= cols; ++x)
                grid.setCellStyle(x, y, styles.skipstyle);
    }
    // Extras are set only after all rows exist, since their row numbers refer to the filled grid.
    for (const auto& [row, extras] : contents.rowExtras)
        grid.setRowExtras(int(row), extras);
}

} // namespace DocumentFile
