#pragma once

class StyleGridNotifier;
class StyleGridRows;

// The heights of the grid's rows: each row's own (0 for the default), the default every other row
// takes, and the header's. Out-of-range reads give the default; out-of-range writes are ignored.
class StyleGridRowHeights {
public:
    StyleGridRowHeights(StyleGridRows& rows, StyleGridNotifier& notifier) : m_rows(rows), m_notifier(notifier) {}

    int defaultHeight() const { return m_defaultHeight; }
    void setDefaultHeight(int h) { m_defaultHeight = h; }
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int h) { m_headerHeight = h; }

    int height(int y) const;
    int ownHeight(int y) const;
    void setHeight(int y, int h);

private:
    StyleGridRows& m_rows;
    StyleGridNotifier& m_notifier;
    int m_defaultHeight = 22;
    int m_headerHeight = 22;
};
