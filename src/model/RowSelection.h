#pragma once

#include <vector>

class RundownDocument;
class StyleGrid;

// The row operations on every selected row at once: Delete Row, Shift Up and Down, Skip and dragging
// a block. Each is one step of the history, however many rows it touches; with one row selected each
// is the document's own single-row operation, so the current cell keeps every rule it has there.
class RowSelection {
public:
    explicit RowSelection(RundownDocument& document);

    // The selected rows, ascending; the current row alone when the grid has no rows selected with it.
    std::vector<int> rows() const;
    bool several() const { return rows().size() > 1; }

    void deleteRows();
    void shiftUp();
    void shiftDown();
    // Skips every selected row when any of them is not skipped, else brings them all back.
    void skip();
    // A drop of row `from` on row `to`: when `from` is one of several selected rows they all move, kept
    // in their order and together, `from` landing on `to` where the rundown allows.
    void dragRows(int from, int to);

private:
    // Rows [first, first + order.size()) take the rows of the numbers in `order`, in that order.
    void reorder(const char* name, int first, const std::vector<int>& order, const std::vector<int>& moved);
    // Selects `rows` (numbers after the step), the current cell on `current` in the column it had.
    void reselect(const std::vector<int>& rows, int current, int column);

    RundownDocument& m_document;
    StyleGrid& m_rundown;
};
