#pragma once

#include <QHash>

class StyleGridView;

// Mirrors the grid's geometry on its view: column widths, row heights and column spans. Spans are
// collected and set once before the next paint; the view's own spans are kept as (Qt row, Qt column)
// → column count, so a resync touches only what changed.
class StyleGridGeometry {
public:
    explicit StyleGridGeometry(StyleGridView& view) : m_view(view) {}

    void syncColumnWidths();
    void syncRowHeights(int first, int last);
    void scheduleSpanSync();
    void syncSpans(); // applies pending span changes now
    // The view's spans are gone (a reset, rows inserted, removed or moved): set them again.
    void forgetSpans();
    // Drops the spans without resyncing (another grid is shown).
    void clearSpans();
    void markSpansDirty() { m_spansDirty = true; }

private:
    StyleGridView& m_view;
    bool m_spansDirty = false;
    QHash<quint64, int> m_spans;
};
