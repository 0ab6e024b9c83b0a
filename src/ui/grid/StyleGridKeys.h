#pragma once

#include <Qt>

class QKeyEvent;
class StyleGrid;

// What the grid's keys do to its selection, apart from the view that receives them.
namespace StyleGridKeys {

// A key that starts an edit with its character.
bool startsEditWithText(const QKeyEvent* event);

// Where a navigation key takes the current cell: Select it, or Extend the selected rows to it (Shift
// with Up or Down). None for a key that is not the grid's.
struct Move {
    enum Kind { None, Select, Extend };
    Kind kind = None;
    int x = 0;
    int y = 0;
};
// Arrows move by a cell (a spanned cell counts once), Page Up and Down by `page` rows, Home and End to
// the row's ends (with Ctrl, the rundown's). With no current cell a move starts from the first cell.
Move move(const StyleGrid& grid, int key, Qt::KeyboardModifiers modifiers, int page);

} // namespace StyleGridKeys
