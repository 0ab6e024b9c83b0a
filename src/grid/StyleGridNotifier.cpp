/*
 * Turns the grid's change reports into the model's Qt signals. Unlocked, each report is emitted at
 * once; locked, cell and row reports widen dirty ranges (empty while bottom < top), and flags
 * record width and span changes. A structural change under the lock begins one model reset that
 * stays open until the last unlock, which ends it or emits the collected ranges, then clears every
 * range and flag.
 */
#include "grid/StyleGridNotifier.h"

#include "grid/StyleGrid.h"

void StyleGridNotifier::announceCell(int x, int y) {
    // The model's indexes take 0-based row then column, while the grid uses 1-based x then y.
    const QModelIndex i = m_grid.index(y - 1, x - 1);
    Q_EMIT m_grid.dataChanged(i, i);
}

void StyleGridNotifier::rowsChanged(int first, int last, bool spansMayChange) {
    if (m_lockDepth > 0) {
        // A pending reset will redraw everything, so no range is needed.
        if (m_resetPending)
            return;
        // An empty range is replaced rather than merged, so the starting values 0 and -1 never
        // widen it.
        if (m_dirtyBottom < m_dirtyTop) {
            m_dirtyTop = first;
            m_dirtyBottom = last;
        } else {
            m_dirtyTop = std::min(m_dirtyTop, first);
            m_dirtyBottom = std::max(m_dirtyBottom, last);
        }
        // Whole rows changed, so the column range spans every column.
        m_dirtyLeft = 1;
        m_dirtyRight = m_grid.Cols();
        m_heightTop = m_heightBottom < m_heightTop ? first : std::min(m_heightTop, first);
        m_heightBottom = std::max(m_heightBottom, last);
        m_spansDirty = m_spansDirty || spansMayChange;
        return;
    }
    Q_EMIT m_grid.dataChanged(m_grid.index(first - 1, 0), m_grid.index(last - 1, m_grid.Cols() - 1));
    Q_EMIT m_grid.rowHeightsChanged(first, last);
    if (spansMayChange)
        Q_EMIT m_grid.spansChanged();
}

void StyleGridNotifier::heightChanged(int y) {
    if (m_lockDepth > 0) {
        m_heightTop = m_heightBottom < m_heightTop ? y : std::min(m_heightTop, y);
        m_heightBottom = std::max(m_heightBottom, y);
        return;
    }
    Q_EMIT m_grid.rowHeightsChanged(y, y);
}

void StyleGridNotifier::widthsChanged() {
    if (m_lockDepth > 0)
        m_widthsDirty = true;
    else
        Q_EMIT m_grid.columnWidthsChanged();
}

void StyleGridNotifier::spansChanged() {
    if (m_lockDepth > 0)
        m_spansDirty = true;
    else
        Q_EMIT m_grid.spansChanged();
}

void StyleGridNotifier::beginStructureChange() {
    // Only the first structural change under the lock begins a reset; the matching end waits for
    // unlock.
    if (m_lockDepth > 0) {
        if (!m_resetPending) {
            m_grid.beginResetModel();
            m_resetPending = true;
        }
        return;
    }
    m_grid.beginResetModel();
}

void StyleGridNotifier::endStructureChange() {
    // Under the lock the reset stays open; unlock ends it once.
    if (m_lockDepth > 0)
        return;
    m_grid.endResetModel();
    Q_EMIT m_grid.spansChanged();
    Q_EMIT m_grid.rowHeightsChanged(1, m_grid.Rows());
}

void StyleGridNotifier::unlock() {
    // Only the unlock that brings the depth to zero flushes; an unlock with no lock held is
    // ignored.
    if (m_lockDepth == 0 || --m_lockDepth > 0)
        return;
    const bool hadReset = m_resetPending;
    if (m_resetPending) {
        m_resetPending = false;
        m_grid.endResetModel();
    } else if (m_dirtyBottom >= m_dirtyTop) {
        // Rows may have been removed while locked, so the range is cut to the current count: dirty
        // rows 5..9 after shrinking to 7 rows become 5..7.
        const int top = std::min(m_dirtyTop, m_grid.Rows()), bottom = std::min(m_dirtyBottom, m_grid.Rows());
        if (top >= 1 && bottom >= top)
            Q_EMIT m_grid.dataChanged(m_grid.index(top - 1, m_dirtyLeft - 1),
                                      m_grid.index(bottom - 1, m_dirtyRight - 1));
    }
    m_dirtyTop = 0;
    m_dirtyBottom = -1;
    if (hadReset || m_heightBottom >= m_heightTop)
        Q_EMIT m_grid.rowHeightsChanged(hadReset ? 1 : m_heightTop,
                                        hadReset ? m_grid.Rows() : std::min(m_heightBottom, m_grid.Rows()));
    m_heightTop = 0;
    m_heightBottom = -1;
    if (hadReset || m_spansDirty)
        Q_EMIT m_grid.spansChanged();
    m_spansDirty = false;
    if (m_widthsDirty)
        Q_EMIT m_grid.columnWidthsChanged();
    m_widthsDirty = false;
}
