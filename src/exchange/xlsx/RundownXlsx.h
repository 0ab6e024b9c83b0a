#pragma once

#include "grid/StyleGrid.h"

#include <QString>

// A rundown as an Office Open XML workbook (.xlsx) that works as a spreadsheet: times are time values,
// each running time and the total are formulas, so the sheet recomputes when a time is edited there.
// Written through libxlsxwriter; this target is the only one that links it.
namespace RundownXlsx {

// Sheet row 1 holds the column names, rows 2 on the grid's rows in order, then one empty row and the
// total. Columns A to L are the grid's columns 1 to 12 (K the marker column, named "Skip").
// - Time: a time value shown [m]:ss when it reads as a time, else the text; empty stays empty.
// - TRT: a formula: empty for a row with no time or a skipped one, "X:XX" for a time that is no time,
//   else the sum of the counted times down to that row; under an hour M:SS, else H:MM:SS.
// - Skip: the skip marker on skipped rows only; they are grey and left out of every sum.
// - Back: the grid's text. Break rows are shaded across the row.
// The header row is frozen and repeated on printed pages; landscape, one page wide; columns as wide as
// their texts, in characters. The file replaces `path` only once it is complete.
bool writeFile(const QString& path, const StyleGrid& grid, QString* error = nullptr);

} // namespace RundownXlsx
