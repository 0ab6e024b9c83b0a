#pragma once

#include "exchange/RundownCsv.h"

#include <QString>

#include <vector>

// Rows on the clipboard, in the forms spreadsheets exchange: tab-separated text (what LibreOffice Calc
// and web sheets paste as cells) and an HTML table. Pure functions; the window puts and takes them.
namespace RowClipboard {

// The texts of the grid's rows `ys` (from 1, in the order given), TRT and Back left empty: they are
// recomputed wherever the rows land.
std::vector<RundownCsv::Row> gridRows(const StyleGrid& grid, const std::vector<int>& ys);

// One line per row, the twelve fields separated by TAB, each line ending in LF; no header. A field
// holding a double quote is quoted with the quote doubled, as spreadsheets read it back.
QString toText(const std::vector<RundownCsv::Row>& rows);
// A complete HTML document holding one table, one <tr> per row and one <td> per column.
QString toHtml(const std::vector<RundownCsv::Row>& rows);

struct Pasted {
    bool singleCell = false; // one line without a TAB: a cell's text
    QString cellText;
    RundownCsv::Imported rows;
};

// What clipboard text pastes as. Text with a TAB is read as tab-separated, any other text of more than
// one line as comma-separated (or semicolon-separated), both as a CSV file is read: columns by a header
// line when one is recognised, else by position; times normalised; a "Break" first field gives a break
// row; TRT and Back never taken. False with a reason only for more rows than a document may hold.
bool fromText(const QString& text, Pasted* out, QString* error = nullptr);

} // namespace RowClipboard
