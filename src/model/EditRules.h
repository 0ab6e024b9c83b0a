#pragma once

#include "grid/GridAlign.h"
#include "rundown/RundownColumns.h"

#include <QPoint>
#include <QStringView>

// What editing a rundown cell means, without widgets: which editor a column gets and how it is aligned,
// where Tab goes from an editor, and where the window's own Return and Tab move the selection.
namespace EditRules {

// No editor also for any cell of a break row.
using Editor = RundownColumns::Editor;

// The answer to an edit request for one column.
struct CellEdit {
    Editor editor = Editor::None;
    // How the text editor aligns the text.
    GridAlign align = GridAlign::Center;
    // Whether the request hides a writer pop-up that is showing.
    bool hidesPopup = true;
    // Whether the row's running times are to be recomputed once the edit ends (the Time column).
    bool marksTimeedit = false;

    bool operator==(const CellEdit&) const = default;
};

// The editor a column calls for on a non-break row.
CellEdit editFor(int column);

// The alignment of an editor's alignment word: "left", "rght", and centre for any other word.
GridAlign alignmentOfWord(QStringView word);

// Where Tab in the text editor goes from cell (column, row) of a rundown of `rows` rows, as the column
// table chains them: PG → Slug → Writer → Video → Audio → Graphics, then the next row's Slug; the Time
// column goes straight to the next row's Slug. After the last row comes row 1.
QPoint editorTabTarget(int column, int row, int rows);

// The window's Return and Tab move the selection one cell to the right, to column 1 of the next row past
// `lastColumn`, and to row 1 past the last row. Return wraps after Audio, Tab after Time.
constexpr int kReturnLastColumn = RundownColumns::Audio;
constexpr int kTabLastColumn = RundownColumns::Time;
QPoint windowKeyTarget(int column, int row, int rows, int lastColumn);

} // namespace EditRules
