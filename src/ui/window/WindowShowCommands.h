#pragma once

#include "ui/window/MenuTable.h"

class WindowCommands;

// The show's commands of a rundown window: its settings, start, next, reset, lock, the back times'
// form and the as-run log, and the state of their items, which follows the show at once.
class WindowShowCommands {
public:
    explicit WindowShowCommands(WindowCommands& commands);

    static bool handles(MenuTable::Command command);
    void run(MenuTable::Command command);
    // The show's items follow its state (started, advanced, undone, locked), so F12 and the toolbar
    // never act on a stale state.
    void refresh();

private:
    void editShow();
    void exportAsRun();

    WindowCommands& m_commands;
};
