/*
 * Keeps each row's own height in the row store, answers the default for rows with 0 or out of
 * range, and reports a real change through heightChanged.
 */
#include "grid/StyleGridRowHeights.h"

#include "grid/StyleGridLooks.h"
#include "grid/StyleGridNotifier.h"
#include "grid/StyleGridRows.h"

#include <algorithm>

int StyleGridRowHeights::height(int y) const {
    if (!m_rows.hasRow(y))
        return m_defaultHeight;
    const int h = m_rows.row(y).height;
    return h > 0 ? h : m_defaultHeight;
}

int StyleGridRowHeights::ownHeight(int y) const {
    return m_rows.hasRow(y) ? m_rows.row(y).height : 0;
}

void StyleGridRowHeights::setHeight(int y, int h) {
    if (!m_rows.hasRow(y))
        return;
    // 0 gives the row back to the default height (a row's contents carry 0 for it).
    h = h == 0 ? 0 : std::clamp(h, 1, StyleGridLooks::kMaxColumnWidth);
    int& height = m_rows.row(y).height;
    if (height == h)
        return;
    height = h;
    m_notifier.heightChanged(y);
}
