/*
 * Carries out the Edit menu's commands for one window and keeps their items' states. run sends a
 * command to the window's focused QLineEdit or QPlainTextEdit when there is one, else to the
 * rundown, where copy, cut, paste and clear go through RowExchange on the document. Both refresh
 * methods look up the same focused editor to choose between its state and the document's, and they
 * change only this window's own actions, found through WindowCommands::ownAction.
 */
#include "ui/window/WindowEditCommands.h"

#include "model/RowExchange.h"
#include "model/RundownDocument.h"
#include "seams/Dialogs.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

using MenuTable::Command;

namespace {

// The focused text editor of the window (the cell editor while it is open), or null.
QWidget* focusedTextEditor(QWidget& window) {
    QWidget* f = QApplication::focusWidget();
    // The application's focus widget counts only if it lies in this window; otherwise the window's
    // last focused child is used, so the cell editor is still found when the focus sits somewhere
    // else.
    if (!f || f->window() != &window)
        f = window.focusWidget();
    // A hidden or disabled editor yields null, so the command goes to the rundown instead.
    if (!f || !f->isVisible() || !f->isEnabled())
        return nullptr;
    if (qobject_cast<QLineEdit*>(f) || qobject_cast<QPlainTextEdit*>(f))
        return f;
    return nullptr;
}

// What the Edit items need from an editor; for null, or a widget of another kind, every flag stays
// false.
struct EditorState {
    bool undo = false;
    bool redo = false;
    bool selection = false;
    bool writable = false;
};

EditorState editorState(QWidget* editor) {
    EditorState s;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A read-only editor offers no Undo or Redo, since it can change nothing.
        s.undo = line->isUndoAvailable() && !line->isReadOnly();
        s.redo = line->isRedoAvailable() && !line->isReadOnly();
        s.selection = line->hasSelectedText();
        s.writable = !line->isReadOnly();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        s.undo = plain->document()->isUndoAvailable() && !plain->isReadOnly();
        s.redo = plain->document()->isRedoAvailable() && !plain->isReadOnly();
        s.selection = plain->textCursor().hasSelection();
        s.writable = !plain->isReadOnly();
    }
    return s;
}

// Deletes the selected text, and nothing when none is selected.
void clearSelection(QLineEdit* e) {
    // QLineEdit::del removes the character after the cursor when nothing is selected, so it runs
    // only with a selection.
    if (e->hasSelectedText())
        e->del();
}
void clearSelection(QPlainTextEdit* e) {
    // The cursor is a copy, so it is set back on the editor for the removal to take effect; with
    // no selection nothing is removed.
    QTextCursor cursor = e->textCursor();
    cursor.removeSelectedText();
    e->setTextCursor(cursor);
}

// Commands other than these six are ignored here.
template <typename TextEdit> void runOnTextEdit(TextEdit* e, Command c) {
    switch (c) {
    case Command::Undo:
        e->undo();
        break;
    case Command::Redo:
        e->redo();
        break;
    case Command::Cut:
        e->cut();
        break;
    case Command::Copy:
        e->copy();
        break;
    case Command::Paste:
        e->paste();
        break;
    case Command::Clear:
        clearSelection(e);
        break;
    default:
        break;
    }
}

// Rows go out as spreadsheets paste them: tab-separated text, and an HTML table for those that prefer it.
void putOnClipboard(const RowExchange::Copied& copied) {
    // The clipboard takes ownership of the QMimeData it is given.
    auto* data = new QMimeData;
    data->setText(copied.text);
    if (!copied.html.isEmpty())
        data->setHtml(copied.html);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

WindowEditCommands::WindowEditCommands(WindowCommands& commands) : m_commands(commands) {}

void WindowEditCommands::run(Command command) {
    QWidget* editor = focusedTextEditor(m_commands.window());
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        runOnTextEdit(line, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        runOnTextEdit(plain, command);
    else
        runOnRundown(command);
}

void WindowEditCommands::runOnRundown(Command command) {
    RundownDocument& doc = m_commands.document();
    // An open pop-up or a pending Time recomputation belongs to the rundown before it changes.
    m_commands.window().commitEdits();
    switch (command) {
    case Command::Undo:
        doc.undo();
        break;
    case Command::Redo:
        doc.redo();
        break;
    case Command::Copy:
        putOnClipboard(RowExchange(doc).copy());
        break;
    case Command::Cut:
        putOnClipboard(RowExchange(doc).cut());
        break;
    case Command::Paste: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // A clipboard without text makes Paste do nothing, without a beep.
        if (!data || !data->hasText())
            break;
        QString error;
        if (!RowExchange(doc).paste(data->text(), &error)) {
            // A failed paste with no error text only beeps; one with a text shows it in a message.
            if (error.isEmpty())
                QApplication::beep();
            else
                m_commands.dialogs().inform(QStringLiteral("The clipboard could not be pasted."), error);
        }
        break;
    }
    case Command::Clear:
        clearCell();
        break;
    default:
        break;
    }
    // Cut, paste and clear can change the selection and the cells, so the items are set again
    // afterwards.
    refreshClipboardItems();
}

void WindowEditCommands::clearCell() {
    RundownDocument& doc = m_commands.document();
    // While the writer pop-up's session is open, nothing is committed or cleared.
    if (doc.session().isOpen())
        return; // the writer pop-up's own keys
    m_commands.window().commitEdits();
    if (!RowExchange(doc).clearCell())
        QApplication::beep();
}

void WindowEditCommands::setEnabled(const char* name, bool on) {
    if (QAction* a = m_commands.ownAction(QString::fromLatin1(name)))
        a->setEnabled(on);
}

void WindowEditCommands::refreshUndoItems() {
    RundownDocument& doc = m_commands.document();
    QWidget* editor = focusedTextEditor(m_commands.window());
    const EditorState e = editorState(editor);
    if (QAction* undo = m_commands.ownAction(QStringLiteral("EditUndo"))) {
        // With an editor focused the item is named plainly; without one, the document supplies a
        // text naming the step.
        undo->setEnabled(editor ? e.undo : doc.canUndo());
        undo->setText(editor ? QStringLiteral("Undo") : doc.undoText());
    }
    if (QAction* redo = m_commands.ownAction(QStringLiteral("EditRedo"))) {
        redo->setEnabled(editor ? e.redo : doc.canRedo());
        redo->setText(editor ? QStringLiteral("Redo") : doc.redoText());
    }
}

void WindowEditCommands::refreshClipboardItems() {
    QWidget* editor = focusedTextEditor(m_commands.window());
    if (editor) {
        const EditorState e = editorState(editor);
        setEnabled("EditCut", e.selection && e.writable);
        setEnabled("EditCopy", e.selection);
        setEnabled("EditPaste", e.writable);
        setEnabled("EditClear", e.selection && e.writable);
        return;
    }
    const RundownDocument& doc = m_commands.document();
    const StyleGrid& grid = doc.rundown();
    const int y = grid.Selection().FirstSelectedRow();
    // For example, a first selected row of 0, a row past Rows() or a first selected column of 0
    // disables Cut, Copy and Clear.
    const bool cell =
        !doc.session().isOpen() && y >= 1 && y <= grid.Rows() && grid.Selection().FirstSelectedColumn() >= 1;
    setEnabled("EditCut", cell);
    setEnabled("EditCopy", cell);
    // What the clipboard holds is asked only on a paste: asking another program on every selection
    // change would wait on it.
    setEnabled("EditPaste", !doc.session().isOpen());
    setEnabled("EditClear", cell);
}
