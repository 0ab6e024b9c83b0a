/*
 * Moves rows and cell texts between the rundown and the clipboard or an imported sheet. Each
 * operation reads the grid's current rows, builds an EditRowsChange of before and after row
 * contents, either with RowDraft or through contentsOf for CSV rows, and sets the step's
 * renumbering, retiming and selection before handing it to the document's apply, so each operation
 * is one undoable step. Cut, clearing a cell and a single-field paste all end in replaceCell.
 * Pasted rows and an imported sheet both go through insertion of converted rows.
 */
#include "model/RowExchange.h"

#include "exchange/RowClipboard.h"
#include "model/RowDraft.h"
#include "model/RowSelection.h"
#include "model/RundownDocument.h"

#include <algorithm>

using namespace RundownColumns;

RowExchange::RowExchange(RundownDocument& document) : m_document(document) {}

RowExchange::Copied RowExchange::copy() const {
    Copied out;
    const RowSelection selection(m_document);
    const std::vector<int> rows = selection.rows();
    const StyleGrid& grid = m_document.rundown();
    // Only a selection of more than one row is copied as rows; with one row selected, only the
    // current cell's text is copied.
    if (rows.size() > 1) {
        const std::vector<RundownCsv::Row> values = RowClipboard::gridRows(grid, rows);
        out.rows = true;
        out.text = RowClipboard::toText(values);
        out.html = RowClipboard::toHtml(values);
        return out;
    }
    const int x = grid.Selection().FirstSelectedColumn();
    const int y = grid.Selection().FirstSelectedRow();
    // A current cell outside the grid, such as column or row 0 when nothing is selected, leaves
    // the text empty and rows false.
    if (x >= 1 && y >= 1 && x <= grid.Cols() && y <= grid.Rows())
        out.text = grid.CellText(x, y).trimmed(); // the computed times carry a trailing blank
    return out;
}

RowExchange::Copied RowExchange::cut() {
    Copied out = copy();
    // Cut follows what copy returned, so rows are deleted only when they were copied as rows.
    if (out.rows)
        RowSelection(m_document).deleteRows();
    else
        clearCell();
    return out;
}

bool RowExchange::replaceCell(int x, int y, const QString& text, const QString& name) {
    StyleGrid& grid = m_document.rundown();
    // Break rows refuse every cell write, as do cells outside the grid.
    if (x < 1 || y < 1 || x > grid.Cols() || y > grid.Rows() || RowKinds::isBreak(grid, y))
        return false;
    const Editor editor = info(x).editor;
    const bool tracker = x == S || x == V;
    // Trackers take only an empty text (a cleared state); computed columns take nothing.
    if (editor == Editor::None && !(tracker && text.isEmpty()))
        return false;
    const QString cell =
        x == Time && !text.isEmpty() ? RundownCsv::importedTime(text) : RundownDocument::cellTextFromEditor(text);
    // Only a change to the page column can renumber pages, and only when automatic page numbers
    // are on.
    EditStep step = m_document.describe(name, x == PG ? EditStep::Renumber::IfAuto : EditStep::Renumber::None);
    StyleGridRowContents before = grid.rowContents(y);
    StyleGridRowContents after = before;
    RowDraft::setText(after, x, cell);
    // A tracker cell takes the style of its new state and a text cell takes the cell style with
    // left indent 4 and top indent 3 (right unchanged), but a skipped row keeps its skip look in
    // both cases.
    if (tracker) {
        if (!RowKinds::isSkipped(grid, y))
            RowDraft::setStyle(after, x, m_document.styleForState(cell));
    } else if (editor == Editor::Text && !RowKinds::isSkipped(grid, y)) {
        RowDraft::setStyle(after, x, m_document.globals().mystyle());
        RowDraft::setIndents(after, x, 4, -1, 3);
    }
    // The untouched copy of the row is kept as the before contents, so undo puts back both its
    // text and its look.
    step.change = EditRowsChange{y, {std::move(before)}, {std::move(after)}};
    step.unwrites = true;
    step.fitHeight = true;
    // Only a Time change alters the running times, and only from this row down.
    if (x == Time)
        step.retimeFrom = y;
    m_document.apply(std::move(step));
    return true;
}

bool RowExchange::clearCell() {
    const StyleGrid& grid = m_document.rundown();
    return replaceCell(grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow(), QString(),
                       QStringLiteral("Clear"));
}

bool RowExchange::paste(const QString& text, QString* error) {
    RowClipboard::Pasted pasted;
    if (!RowClipboard::fromText(text, &pasted, error))
        return false;
    const StyleGrid& grid = m_document.rundown();
    if (pasted.singleCell) {
        if (replaceCell(grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow(), pasted.cellText,
                        QStringLiteral("Paste")))
            return true;
        return false; // a cell no editor writes: no reason worth a message
    }
    // The text was read, but it yielded neither one field nor any row.
    if (pasted.rows.rows.empty()) {
        if (error)
            *error = QStringLiteral("The clipboard holds no rows.");
        return false;
    }
    const int current = m_document.currenty();
    // Worked example: with row 3 of 10 current, rows go in at 4; with no current row (0), they go
    // in at 11, after the last.
    const int at = current >= 1 && current <= grid.Rows() ? current + 1 : grid.Rows() + 1;
    insertRows(at, pasted.rows.rows, QStringLiteral("Paste"));
    return true;
}

void RowExchange::duplicateRows() {
    const std::vector<int> rows = RowSelection(m_document).rows();
    if (rows.empty())
        return;
    StyleGrid& grid = m_document.rundown();
    EditStep step = m_document.describe(QStringLiteral("Duplicate Row"), EditStep::Renumber::IfAuto);
    // The copies go in as one block after the last selected row, in selection order: with rows 2
    // and 5 selected, new rows 6 and 7 hold copies of rows 2 and 5.
    const int at = rows.back() + 1;
    EditRowsChange change{at, {}, {}};
    for (int y : rows)
        change.after.push_back(grid.rowContents(y));
    step.change = std::move(change);
    step.unwrites = true;
    step.retimeFrom = at;
    step.selectTo = QPoint(Slug, at);
    m_document.apply(std::move(step));
}

std::vector<StyleGridRowContents> RowExchange::contentsOf(const std::vector<RundownCsv::Row>& rows) const {
    const Globals& globals = m_document.globals();
    const RundownCsv::RowLooks looks{{globals.mystyle(), globals.breakstyle(), globals.skipstyle()},
                                     [this](const QString& letter) { return m_document.styleForState(letter); }};
    return RundownCsv::rowContents(rows, looks);
}

void RowExchange::insertRows(int at, const std::vector<RundownCsv::Row>& rows, const QString& name) {
    if (rows.empty())
        return;
    EditStep step = m_document.describe(name, EditStep::Renumber::IfAuto);
    step.change = EditRowsChange{at, {}, contentsOf(rows)};
    step.unwrites = true;
    step.fitHeight = true;
    step.retimeFrom = at;
    step.selectTo = QPoint(Slug, at);
    m_document.apply(std::move(step));
}

void RowExchange::fillFrom(const RundownCsv::Imported& imported) {
    const bool pagesGiven = std::any_of(imported.rows.begin(), imported.rows.end(), [](const RundownCsv::Row& r) {
        // A page column text counts as a given page only when it is non-empty and not the break
        // text, so a sheet whose page column holds only breaks and blanks still gets automatic
        // numbers.
        return !r[PG - 1].isEmpty() && !RowKinds::isBreakText(r[PG - 1]);
    });
    EditStep step = m_document.describe(QStringLiteral("Import CSV"),
                                        pagesGiven ? EditStep::Renumber::None : EditStep::Renumber::IfAuto);
    // The sheet's rows go in from row 1 with nothing removed, and every time is recomputed from
    // the top.
    step.change = EditRowsChange{1, {}, contentsOf(imported.rows)};
    step.unwrites = true;
    step.retimeFrom = 1;
    m_document.apply(std::move(step));
}
