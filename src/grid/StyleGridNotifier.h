#pragma once

#include <algorithm>

class StyleGrid;

// The grid's drawing lock and the notifications it holds back. Unlocked, each change is announced at
// once; locked, cell changes only widen a dirty range and structural changes turn into one model
// reset, and the last unlock() announces what collected, once.
class StyleGridNotifier {
public:
    explicit StyleGridNotifier(StyleGrid& grid) : m_grid(grid) {}

    void lock() { ++m_lockDepth; }
    void unlock();
    bool isLocked() const { return m_lockDepth > 0; }

    // Inline: every cell write passes here, and a locked write only widens the range.
    void cellChanged(int x, int y) {
        if (m_lockDepth == 0)
            return announceCell(x, y);
        if (m_resetPending)
            return;
        if (m_dirtyBottom < m_dirtyTop) {
            m_dirtyTop = m_dirtyBottom = y;
            m_dirtyLeft = m_dirtyRight = x;
        } else {
            m_dirtyTop = std::min(m_dirtyTop, y);
            m_dirtyBottom = std::max(m_dirtyBottom, y);
            m_dirtyLeft = std::min(m_dirtyLeft, x);
            m_dirtyRight = std::max(m_dirtyRight, x);
        }
    }
    // Whole rows: texts, looks, heights and, unless the writer knows they stayed, spans (a view's span
    // sync walks the whole grid, so a row rewritten with the same spans should not ask for one).
    void rowsChanged(int first, int last, bool spansMayChange = true);
    void heightChanged(int y);
    void widthsChanged();
    void spansChanged();
    // Around a change of the rows' number or order that the model announces as a reset.
    void beginStructureChange();
    void endStructureChange();

private:
    void announceCell(int x, int y);

    StyleGrid& m_grid;
    int m_lockDepth = 0;
    bool m_resetPending = false;
    int m_dirtyTop = 0, m_dirtyBottom = -1, m_dirtyLeft = 0, m_dirtyRight = -1;
    int m_heightTop = 0, m_heightBottom = -1;
    bool m_widthsDirty = false;
    bool m_spansDirty = false;
};
