#pragma once

#include "ui/window/MenuTable.h"

class QWidget;
class WindowCommands;

// The Edit menu of a rundown window. With a cell editor focused its items are the editor's own; without
// one, Undo and Redo step through the rundown's history and Cut, Copy, Paste and Clear work on the
// rundown: whole rows when several are selected, else the current cell.
class WindowEditCommands {
public:
    explicit WindowEditCommands(WindowCommands& commands);

    void run(MenuTable::Command command);
    // Undo and Redo: the focused text editor's when there is one, else the rundown's history.
    void refreshUndoItems();
    // Cut, Copy, Paste and Clear: the focused editor's state, else the rundown's.
    void refreshClipboardItems();
    // Delete or Backspace outside an editor: the current cell is cleared, undoably.
    void clearCell();

private:
    void runOnRundown(MenuTable::Command command);
    void setEnabled(const char* name, bool on);

    WindowCommands& m_commands;
};
