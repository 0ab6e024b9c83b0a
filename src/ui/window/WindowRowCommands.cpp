/*
 * Carries out a rundown window's row commands and its find bar through the shared WindowCommands.
 * Most commands go straight to the document, or to a RowSelection or RowExchange built on it for
 * that one call. Find and FindNext share one find bar, created on first use and docked at the
 * bottom. findNext searches from the grid's first selected cell and moves the selection to the
 * hit.
 */
#include "ui/window/WindowRowCommands.h"

#include "model/RowExchange.h"
#include "model/RowSelection.h"
#include "model/RundownDocument.h"
#include "rundown/RowFind.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/FindBar.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QApplication>

using MenuTable::Command;

WindowRowCommands::WindowRowCommands(WindowCommands& commands) : m_commands(commands) {}

// These are the same thirteen commands that run() has cases for. insert() is not a Command;
// callers reach it directly.
bool WindowRowCommands::handles(Command c) {
    switch (c) {
    case Command::AddRow:
    case Command::DeleteRow:
    case Command::ShiftUp:
    case Command::ShiftDown:
    case Command::Skip:
    case Command::StepScript:
    case Command::StepVideo:
    case Command::AutoPage:
    case Command::RenumberPages:
    case Command::TimeMe:
    case Command::DuplicateRow:
    case Command::Find:
    case Command::FindNext:
        return true;
    default:
        return false;
    }
}

void WindowRowCommands::run(Command command) {
    RundownDocument& doc = m_commands.document();
    switch (command) {
    case Command::AddRow:
        doc.myaddrow();
        break;
    case Command::DeleteRow:
        RowSelection(doc).deleteRows();
        break;
    case Command::ShiftUp:
        RowSelection(doc).shiftUp();
        break;
    case Command::ShiftDown:
        RowSelection(doc).shiftDown();
        break;
    case Command::Skip:
        RowSelection(doc).skip();
        break;
    case Command::StepScript:
        doc.stepTracker(doc.currenty(), RundownColumns::S);
        break;
    case Command::StepVideo:
        doc.stepTracker(doc.currenty(), RundownColumns::V);
        break;
    case Command::AutoPage:
        doc.MenuAutoPage();
        break;
    case Command::RenumberPages:
        doc.Menurenumberpages();
        break;
    case Command::TimeMe:
        doc.timeoverunder();
        break;
    case Command::DuplicateRow:
        RowExchange(doc).duplicateRows();
        break;
    case Command::Find:
        openFind();
        break;
    case Command::FindNext:
        findNext();
        break;
    default:
        break;
    }
}

void WindowRowCommands::insert(int tag) {
    // The window's pending edits are committed first, so the insert works on the rows as shown.
    m_commands.window().commitEdits();
    m_commands.document().myinsert(tag);
}

void WindowRowCommands::openFind() {
    Window1& window = m_commands.window();
    // The bar is made only once, but m_findBar is a QPointer that clears if the bar is deleted,
    // and the next call then builds another. Both connections use the bar as context, so they end
    // with it.
    if (!m_findBar) {
        m_findBar = new FindBar(&window);
        window.addToolBar(Qt::BottomToolBarArea, m_findBar);
        QObject::connect(m_findBar, &FindBar::findNext, m_findBar, [this] { findNext(); });
        QObject::connect(m_findBar, &FindBar::closed, m_findBar, [this] {
            if (StyleGridView* view = m_commands.window().rundownView())
                view->setFocus(Qt::OtherFocusReason);
        });
    }
    m_findBar->open();
}

void WindowRowCommands::findNext() {
    // With no bar, or with empty text, Find Next opens the bar instead of searching.
    if (!m_findBar || m_findBar->text().isEmpty()) {
        openFind();
        return;
    }
    RundownDocument& doc = m_commands.document();
    StyleGrid& grid = doc.rundown();
    const std::optional<RowFind::Cell> hit = RowFind::findNext(
        grid, m_findBar->text(), grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow());
    // A hit clears the bar's not-found mark, and a miss sets it before the beep.
    m_findBar->setNotFound(!hit);
    if (!hit) {
        QApplication::beep();
        return;
    }
    grid.Selection().Set(hit->x, hit->y);
    // RowFind and Selection count x and y from 1, while the view's model index counts from 0,
    // hence the minus ones.
    if (StyleGridView* view = m_commands.window().rundownView())
        view->scrollTo(grid.index(hit->y - 1, hit->x - 1));
}
