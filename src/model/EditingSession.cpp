/*
 * Keeps the single in-cell edit of a RundownDocument and its side state. request decides whether
 * an editor may open and opens it; type records editor text not yet in the cell; growRow enlarges
 * the row as that text grows; commit or cancel ends the edit. Opening remembers the row and its
 * height, so cancel can restore the height and takeHeightBefore can hand it to whatever records
 * the commit. A Time edit leaves its row in m_timeedit, and that recomputation runs at the next
 * request or at cancel. close emits ended, which is how the editor widgets learn to hide.
 */
#include "model/EditingSession.h"

#include "model/RundownDocument.h"
#include "rundown/RowKinds.h"
#include "timing/TimeText.h"

EditingSession::EditingSession(RundownDocument& document) : m_document(document) {}

EditRules::CellEdit EditingSession::request(int column, int row) {
    // Runs before any check, so a pending Time row is recomputed even when this request is then
    // refused.
    runPendingTime();
    const StyleGrid& grid = m_document.rundown();
    // No editor opens on a break row, nor anywhere while the show is locked on air or the rundown may
    // only be read.
    if (row < 1 || row > grid.Rows() || RowKinds::isBreak(grid, row) || m_document.onAir().locked() ||
        !m_document.editable())
        return {EditRules::Editor::None, GridAlign::Center, false, false};
    const EditRules::CellEdit edit = EditRules::editFor(column);
    // The guard is asked only for columns that would get an editor; a refused cell gets the same
    // empty answer as a break row, with hidesPopup false.
    if (edit.editor != EditRules::Editor::None && m_openGuard && !m_openGuard(column, row))
        return {EditRules::Editor::None, GridAlign::Center, false, false};
    if (edit.editor != EditRules::Editor::None)
        open(column, row, edit.editor);
    // Reached only after every check passed, so a refused Time cell leaves the pending row as it
    // was.
    if (edit.marksTimeedit)
        m_timeedit = row;
    return edit;
}

QString EditingSession::cellTextFromEditor(const QString& text) {
    QString out = text;
    // Only the first carriage return is dropped outright; later ones, TABs and LFs become spaces.
    // Example: "a\r\nb\tc" loses its \r to give "a\nb\tc", then "a b c".
    const qsizetype cr = out.indexOf(u'\r');
    if (cr >= 0)
        out.remove(cr, 1);
    for (QChar& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

void EditingSession::open(int column, int row, EditRules::Editor editor) {
    // The open edit is replaced. If text was typed in that same cell and commit accepts it, commit
    // has already closed the edit; otherwise (nothing typed, typed elsewhere, or a Time text
    // refused) it closes without writing.
    if (m_open && !(m_typed && m_typedCell == m_cell && commit(m_typedText)))
        close();
    // The editor grows its row while the person types: the row's height before belongs to the step.
    m_open = true;
    m_cell = QPoint(column, row);
    m_editor = editor;
    m_editRow = row;
    // Taken before any growth, so cancel and takeHeightBefore see the row as it was.
    m_editRowHeight = m_document.rundown().rowOwnHeight(row);
    // Reset so growRow measures this row's committed cells afresh.
    m_tallestCommitted = -1;
}

void EditingSession::close() {
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT ended(m_editor);
}

void EditingSession::type(int x, int y, const QString& text) {
    // The same text for the same cell emits nothing, so listeners are not told twice.
    if (m_typed && m_typedCell == QPoint(x, y) && m_typedText == text)
        return;
    m_typed = true;
    m_typedCell = QPoint(x, y);
    m_typedText = text;
    Q_EMIT typedChanged();
}

void EditingSession::clearTyped() {
    if (!m_typed)
        return;
    m_typed = false;
    m_typedText.clear();
    Q_EMIT typedChanged();
}

bool EditingSession::typedDiffers() const {
    const StyleGrid& grid = m_document.rundown();
    const int x = m_typedCell.x(), y = m_typedCell.y();
    // Compares with the stored form of the typed text: typing "a\tb" into a cell holding "a b"
    // does not count as different.
    return m_typed && x >= 1 && y >= 1 && x <= grid.Cols() && y <= grid.Rows() &&
           grid.cellTextView(x, y) != cellTextFromEditor(m_typedText);
}

bool EditingSession::growRow(int height) {
    const int row = m_cell.y();
    if (!m_open || row < 1 || row > m_document.rundown().Rows())
        return false;
    // The committed texts do not change while the editor is open: measured once.
    if (m_tallestCommitted < 0)
        m_tallestCommitted = m_document.findtallestcellheight(row);
    // The row never drops below its committed content: with the tallest committed cell at 40, a
    // request for 32 changes nothing and returns false, while a request for 56 sets the row to 56.
    if (m_tallestCommitted >= height)
        return false;
    m_document.rundown().setRowHeight(row, height);
    return true;
}

bool EditingSession::commit(const QString& editorText) {
    if (!m_open)
        return true;
    QString text = editorText;
    // Only the Time column in the text editor is parsed; when typedTime gives nothing, the edit
    // stays open and nothing is written.
    if (m_editor == EditRules::Editor::Text && m_cell.x() == RundownColumns::Time) {
        const std::optional<QString> time = TimeText::typedTime(text);
        if (!time)
            return false;
        text = *time;
    }
    const QPoint cell = m_cell;
    const EditRules::Editor editor = m_editor;
    // The edit closes, emitting ended, before the document is written; cell and editor were copied
    // first for that write.
    close();
    if (editor == EditRules::Editor::WriterPopup)
        m_document.commitWriter(cell.x(), cell.y(), text);
    else
        m_document.commitText(cell.x(), cell.y(), text);
    return true;
}

void EditingSession::cancel() {
    close();
    // Abandoned text must not live on in the recovery copy.
    clearTyped();
    StyleGrid& grid = m_document.rundown();
    // The height is restored only while the row still exists.
    if (m_editRow >= 1 && m_editRow <= grid.Rows())
        grid.setRowHeight(m_editRow, m_editRowHeight);
    // Cleared so that a later takeHeightBefore gives nothing for this abandoned edit.
    m_editRow = 0;
    runPendingTime();
    grid.Refresh();
}

void EditingSession::runPendingTime() {
    if (m_timeedit > 0)
        m_document.additup(m_timeedit);
}

std::optional<int> EditingSession::takeHeightBefore(int row) {
    std::optional<int> height;
    // Example: an edit opened on row 4 at height 20 makes takeHeightBefore(4) give 20 and a second
    // call give none; takeHeightBefore(5) gives none and forgets row 4 as well.
    if (m_editRow == row && row > 0)
        height = m_editRowHeight;
    m_editRow = 0;
    return height;
}
