#pragma once

#include "ui/window/MenuTable.h"

#include <QObject>

class Clock;
class Dialogs;
class RundownDocument;
class Window1;
class WindowCommands;

// The show's commands of a rundown window (Show…, Start Show, Next, Reset Show, the lock, Back as clock
// times, the as-run log) and their items' states, which follow the show as it starts, moves on and is
// locked, so F12 and the toolbar never act on a stale state. WindowCommands routes the show's commands
// here after committing the window's edits.
class ShowCommands : public QObject {
    Q_OBJECT
public:
    ShowCommands(WindowCommands& commands, Window1& window, Dialogs& dialogs, const Clock& clock);

    static bool handles(MenuTable::Command command);
    // The show's part of the state the menus show.
    static void describe(const RundownDocument& doc, MenuTable::FrontWindow& front);

    void run(MenuTable::Command command);
    // The show's menu and toolbar items, enabled and worded for its state.
    void refreshItems();

private:
    void editShow();
    void exportAsRun();
    void editBlockBudget();

    WindowCommands& m_commands;
    Window1& m_window;
    RundownDocument& m_doc;
    Dialogs& m_dialogs;
    const Clock& m_clock;
};
