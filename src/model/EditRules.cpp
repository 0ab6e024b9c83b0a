/*
 * Answers per-column editing questions from the column table: which editor and alignment a cell
 * gets, and where Tab or the window's next-cell key moves.
 */
#include "model/EditRules.h"

#include "grid/StyleGrid.h"
#include "rundown/RowKinds.h"

namespace EditRules {

namespace C = RundownColumns;

CellEdit editFor(int column) {
    // Columns outside 1..Count get no editor and are centred.
    if (column < 1 || column > C::Count)
        return {Editor::None, GridAlign::Center, true, false};
    const C::ColumnInfo& c = C::info(column);
    // Only the text editor takes the column's alignment; the pop-up is centred.
    return {c.editor, c.editor == Editor::Text ? c.alignment : GridAlign::Center, c.hidesPopup, c.retimesAfter};
}

GridAlign alignmentOfWord(QStringView word) {
    return GridAlignWords::fromWord(word).value_or(GridAlign::Center);
}

namespace {
QPoint slugOfNextRow(int row, int rows) {
    // After the last row, it wraps back to row 1.
    return QPoint(C::Slug, row >= rows ? 1 : row + 1);
}
} // namespace

QPoint editorTabTarget(int column, int row, int rows) {
    const int next = column >= 1 && column <= C::Count ? C::info(column).tabTo : 0;
    if (next > 0)
        return QPoint(next, row);
    return slugOfNextRow(row, rows);
}

QPoint windowKeyTarget(int column, int row, int rows, int lastColumn) {
    if (column + 1 <= lastColumn)
        return QPoint(column + 1, row);
    // Past lastColumn it goes to column 1 of the next row, wrapping to row 1 after the last row.
    return QPoint(1, row >= rows ? 1 : row + 1);
}

} // namespace EditRules
