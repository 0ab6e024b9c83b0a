#pragma once

#include "exchange/RundownCsv.h"

#include <QString>

class RundownDocument;

// Rows and cells in and out of a rundown: the clipboard's copy, cut and paste, clearing a cell,
// duplicating rows, and filling a new rundown from a sheet. Every change is one step of the history.
class RowExchange {
public:
    explicit RowExchange(RundownDocument& document);

    // What a copy puts on the clipboard: the selected rows when there are several (tab-separated text
    // and an HTML table), else the current cell's text.
    struct Copied {
        bool rows = false;
        QString text;
        QString html; // empty for a cell
    };
    Copied copy() const;
    // Copy, then the rows go (one step) or the cell is cleared.
    Copied cut();

    // Clipboard text pasted at the current cell: one field replaces the cell's text, anything else is
    // rows inserted below the current row (at the end with none) as one step, TRT and Back recomputed.
    // False when nothing was pasted, with a reason when the text could not be read as rows.
    bool paste(const QString& text, QString* error = nullptr);
    // Writes `text` into cell (x, y) as one step named `name`; false for a cell no editor writes.
    bool replaceCell(int x, int y, const QString& text, const QString& name);
    // Delete or Backspace on the current cell outside an editor.
    bool clearCell();
    // The selected rows (or the current one) again, right below the last of them.
    void duplicateRows();
    // Rows inserted before row `at` as one step; the first of them becomes current.
    void insertRows(int at, const std::vector<RundownCsv::Row>& rows, const QString& name);
    // A new rundown's rows from a sheet: its own page numbers are kept, and only a sheet without any
    // gets automatic ones.
    void fillFrom(const RundownCsv::Imported& imported);

private:
    std::vector<StyleGridRowContents> contentsOf(const std::vector<RundownCsv::Row>& rows) const;

    RundownDocument& m_document;
};
