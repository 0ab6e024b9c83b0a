/*
 * Turns grid rows into the forms spreadsheets exchange on the clipboard, and reads pasted text
 * back. gridRows copies cell texts into row values, which toText and toHtml then render. fromText
 * decides whether a paste is one cell's text or a set of rows, and passes rows through
 * RundownCsv's reader, so a paste is read the way a CSV file is.
 */
#include "exchange/RowClipboard.h"

#include "files/Csv.h"
#include "files/TextFile.h"

namespace RowClipboard {

using namespace RundownColumns;

std::vector<RundownCsv::Row> gridRows(const StyleGrid& grid, const std::vector<int>& ys) {
    std::vector<RundownCsv::Row> out;
    out.reserve(ys.size());
    // Columns beyond Count are not copied, and columns the grid lacks stay empty.
    const int cols = std::min(grid.Cols(), Count);
    for (int y : ys) {
        // Row numbers outside the grid are dropped silently, so the result can be shorter than ys.
        if (y < 1 || y > grid.Rows())
            continue;
        RundownCsv::Row row;
        for (int x = 1; x <= cols; ++x)
            if (x != TRT && x != Back)
                row[size_t(x - 1)] = grid.CellText(x, y);
        out.push_back(std::move(row));
    }
    return out;
}

namespace {
QString tabField(const QString& text) {
    // A cell never holds a TAB or a line end; a quote would start a quoted field when read back.
    if (!text.contains(u'"'))
        return text;
    // For example, ab"c is written as "ab""c".
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}
} // namespace

QString toText(const std::vector<RundownCsv::Row>& rows) {
    QString out;
    out.reserve(qsizetype(rows.size()) * Count * 8);
    for (const RundownCsv::Row& row : rows) {
        for (int x = 0; x < Count; ++x) {
            if (x > 0)
                out += u'\t';
            out += tabField(row[size_t(x)]);
        }
        out += u'\n';
    }
    return out;
}

QString toHtml(const std::vector<RundownCsv::Row>& rows) {
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (const RundownCsv::Row& row : rows) {
        out += QLatin1String("<tr>");
        for (const QString& text : row)
            out += QLatin1String("<td>") + text.toHtmlEscaped() + QLatin1String("</td>");
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table></body></html>\n");
    return out;
}

bool fromText(const QString& text, Pasted* out, QString* error) {
    *out = Pasted();
    QStringView body(text);
    // Trailing line ends are cut, so a copied cell's final newline does not count as a second
    // line.
    while (body.endsWith(u'\n') || body.endsWith(u'\r'))
        body.chop(1);
    const bool tabs = body.contains(u'\t');
    if (!tabs) {
        // One field, even one a sheet quoted for the line breaks inside it, is a cell's text.
        QList<QStringList> records;
        Csv::parse(body, u'\t', &records, 2);
        if (records.size() <= 1) {
            out->singleCell = true;
            // Empty text yields no record at all and gives an empty cell text.
            out->cellText = records.isEmpty() ? QString() : TextFile::oneLine(records.first().value(0));
            return true;
        }
    }
    // The whole text, trailing line ends included, goes to the row reader, which passes over blank
    // records.
    return RundownCsv::decodeText(text, tabs ? QChar(u'\t') : Csv::guessSeparator(text), &out->rows, error);
}

} // namespace RowClipboard
