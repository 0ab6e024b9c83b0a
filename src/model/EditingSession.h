#pragma once

#include "model/EditRules.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class RundownDocument;

// The one in-cell edit a document may have open: which cell, which editor, the text typed so far, the
// row's height before the editor grew it, and the Time recomputation left pending by a Time edit.
// Opening, typing, growing the row, committing and cancelling happen here; the editor widgets only show
// the session and report keys, text and the height they want.
class EditingSession : public QObject {
    Q_OBJECT
public:
    explicit EditingSession(RundownDocument& document);

    // The grid asks for cell (column, row) to be edited: a pending Time recomputation runs first; then the
    // answer says which editor the cell gets (none on a break row), the session opens in it, and a Time
    // row becomes pending.
    EditRules::CellEdit request(int column, int row);
    // Opens an edit of cell (column, row) in `editor` (not None). An edit still open first ends as the
    // focus leaving it would: text typed there is committed, else it closes without writing.
    void open(int column, int row, EditRules::Editor editor);
    // Asked before an editor opens on cell (column, row) (a shared rundown locks the cell); false: none opens.
    void setOpenGuard(std::function<bool(int column, int row)> guard) { m_openGuard = std::move(guard); }
    bool isOpen() const { return m_open; }
    bool isOpen(EditRules::Editor editor) const { return m_open && m_editor == editor; }
    QPoint cell() const { return m_cell; }
    EditRules::Editor editor() const { return m_editor; }

    // The text typed so far in cell (x, y), not yet in the cell: the recovery copy holds it. Committing
    // clears it; an edit left without committing must clear it.
    void type(int x, int y, const QString& text);
    void clearTyped();
    bool hasTyped() const { return m_typed; }
    QPoint typedCell() const { return m_typedCell; }
    QString typedText() const { return m_typedText; }
    // Text is typed that differs from its cell's: work that is not in the rundown yet.
    bool typedDiffers() const;
    // A cell text as it may be stored: first carriage return removed, other TAB, CR, LF as spaces.
    static QString cellTextFromEditor(const QString& text);

    // The open editor's text needs `height` pixels: the row grows to it, never below its tallest
    // committed cell. True when the row took the height.
    bool growRow(int height);

    // Writes the editor's text into the open edit's cell and ends the edit. A Time text is read as a
    // time first; one that is none is refused (false) and the edit stays open.
    bool commit(const QString& editorText);
    // Ends the edit without writing: the row gets back its height, nothing is recorded, and a pending
    // Time recomputation runs.
    void cancel();

    // The row whose Time cell was opened and whose running times are still to be recomputed; 0 for none.
    int pendingTimeRow() const { return m_timeedit; }
    void setPendingTimeRow(int row) { m_timeedit = row; }
    // Recomputes the running times from the pending row, if any (which ends it).
    void runPendingTime();

    // The height the edited row had before the editor opened, when `row` is that row; the edit's row is
    // forgotten either way (a commit takes it once).
    std::optional<int> takeHeightBefore(int row);
    // A new document or history: no row height from before belongs to it.
    void forgetHeightBefore() { m_editRow = 0; }

Q_SIGNALS:
    // The open edit of `editor` ended (committed, cancelled or replaced): its widget hides.
    void ended(EditRules::Editor editor);
    // The typed text changed, or was cleared.
    void typedChanged();

private:
    void close();

    RundownDocument& m_document;
    bool m_open = false;
    QPoint m_cell;
    EditRules::Editor m_editor = EditRules::Editor::None;
    bool m_typed = false;
    QPoint m_typedCell;
    QString m_typedText;
    int m_timeedit = 0;
    int m_editRow = 0; // the row an editor was opened on, and its height then
    int m_editRowHeight = 0;
    int m_tallestCommitted = -1; // measured when the editor first asks to grow
    std::function<bool(int, int)> m_openGuard;
};
