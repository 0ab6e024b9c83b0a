#pragma once

#include "ui/window/MenuTable.h"

#include <QPointer>

class FindBar;
class WindowCommands;

// The Rundown menu's and the toolbar's row commands (acting on every selected row where that means
// something), the canned inserts, and finding a story.
class WindowRowCommands {
public:
    explicit WindowRowCommands(WindowCommands& commands);

    static bool handles(MenuTable::Command command);
    void run(MenuTable::Command command);
    void insert(int tag);

private:
    void openFind();
    void findNext();

    WindowCommands& m_commands;
    QPointer<FindBar> m_findBar;
};
