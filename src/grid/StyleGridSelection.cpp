/*
 * Tracks the current cell, an anchor row and a sorted list of selected rows. Set, extendTo and
 * toggleRow change these and finish in moveCurrent, which emits selectionChanged while counting
 * deliveries in progress. A Set made from inside that signal's handlers, onto a row already
 * selected, keeps the multi-row selection.
 */
#include "grid/StyleGridSelection.h"

#include "grid/StyleGrid.h"

#include <algorithm>
#include <numeric>

void StyleGridSelection::Set(int column, int row) {
    // A request outside the grid selects nothing.
    if (column < 1 || row < 1 || column > m_grid->Cols() || row > m_grid->Rows()) {
        column = 0;
        row = 0;
    }
    m_column = column;
    m_row = row;
    // Outside a delivery, or onto an unselected row, the selection collapses to this row and the
    // anchor moves there.
    if (m_delivering == 0 || !isRowSelected(row)) {
        m_anchor = row;
        collapse();
    }
    moveCurrent(column, row);
}

void StyleGridSelection::moveCurrent(int column, int row) {
    m_column = column;
    m_row = row;
    ++m_delivering;
    // The guard lowers the count on any exit from the emit, including an exception.
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{m_delivering};
    Q_EMIT m_grid->selectionChanged();
}

void StyleGridSelection::collapse() {
    m_rows.clear();
    // Row 0, meaning nothing selected, leaves the list empty.
    if (m_row >= 1)
        m_rows.push_back(m_row);
}

bool StyleGridSelection::isRowSelected(int row) const {
    return std::binary_search(m_rows.begin(), m_rows.end(), row);
}

void StyleGridSelection::extendTo(int column, int row) {
    if (column < 1 || row < 1 || column > m_grid->Cols() || row > m_grid->Rows())
        return Set(column, row);
    if (m_anchor < 1 || m_anchor > m_grid->Rows())
        m_anchor = m_row >= 1 ? m_row : row;
    const int first = std::min(m_anchor, row), last = std::max(m_anchor, row);
    // With anchor 3 and row 6 the list becomes 3, 4, 5, 6, already sorted.
    m_rows.resize(size_t(last - first + 1));
    std::iota(m_rows.begin(), m_rows.end(), first);
    moveCurrent(column, row);
}

void StyleGridSelection::toggleRow(int column, int row) {
    if (column < 1 || row < 1 || column > m_grid->Cols() || row > m_grid->Rows())
        return;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    if (at != m_rows.end() && *at == row) {
        // The only selected row is not removed; the current cell just moves.
        if (m_rows.size() == 1)
            return moveCurrent(column, row);
        const auto next = m_rows.erase(at);
        // The nearest selected row, the one below first.
        const int current = next != m_rows.end() ? *next : m_rows.back();
        m_anchor = current;
        return moveCurrent(column, current);
    }
    // Inserting at the lower bound keeps the list sorted for binary_search.
    m_rows.insert(at, row);
    m_anchor = row;
    moveCurrent(column, row);
}
