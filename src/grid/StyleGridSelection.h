#pragma once

#include <vector>

class StyleGrid;

// The selection: one current cell, which every rule of the rundown reads, and the rows selected with
// it (always including the current cell's row). Set() makes the current cell the one selected row;
// extendTo() and toggleRow() grow or shrink the rows, Shift and Ctrl with a click or arrow. Each of the
// three delivers StyleGrid::selectionChanged before it returns. A Set() of a selected row made while that
// signal is being delivered (a handler putting the current cell back) keeps the rows. A change of the
// grid's rows leaves only the current cell's row selected.
class StyleGridSelection {
public:
    explicit StyleGridSelection(StyleGrid* grid) : m_grid(grid) {}
    int FirstSelectedRow() const { return m_row; }
    int FirstSelectedColumn() const { return m_column; }
    void Set(int column, int row);

    // The current cell becomes (column, row); the rows from the anchor (the row last set or toggled
    // on) to `row` are the selection.
    void extendTo(int column, int row);
    // Adds `row` to the selection, the current cell becoming (column, row) and the anchor `row`; or, when
    // it was selected with others, takes it out, the current cell moving to the nearest selected row.
    void toggleRow(int column, int row);

    const std::vector<int>& selectedRows() const { return m_rows; } // ascending, from 1
    bool isRowSelected(int row) const;
    int anchorRow() const { return m_anchor; }

private:
    friend class StyleGrid;
    void moveCurrent(int column, int row);
    void collapse(); // to the current row alone, without a signal
    StyleGrid* m_grid;
    int m_column = 0;
    int m_row = 0;
    int m_anchor = 0;
    std::vector<int> m_rows;
    int m_delivering = 0;
};
