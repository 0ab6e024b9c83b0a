#include "ui/grid/StyleGridGeometry.h"

#include "grid/StyleGrid.h"
#include "ui/grid/StyleGridView.h"

#include <QHeaderView>

#include <algorithm>

namespace {
quint64 spanKey(int row, int column) {
    return (quint64(quint32(row)) << 32) | quint32(column);
}
} // namespace

void StyleGridGeometry::syncColumnWidths() {
    const StyleGrid* grid = m_view.grid();
    if (!grid)
        return;
    for (int x = 1; x <= grid->Cols(); ++x)
        if (m_view.columnWidth(x - 1) != grid->ColumnWidth(x))
            m_view.setColumnWidth(x - 1, grid->ColumnWidth(x));
}

void StyleGridGeometry::syncRowHeights(int first, int last) {
    const StyleGrid* grid = m_view.grid();
    if (!grid)
        return;
    QHeaderView* header = m_view.verticalHeader();
    // Setting the default size resizes every row to it: only when it changes, and then all rows follow.
    if (header->defaultSectionSize() != grid->DefaultRowHeight()) {
        header->setDefaultSectionSize(grid->DefaultRowHeight());
        first = 1;
        last = grid->Rows();
    }
    first = std::max(1, first);
    last = std::min(last, grid->Rows());
    // With updates on, every resizeSection asks for the section's position, which recounts all the
    // positions above it: thousands of taller rows would cost seconds. Off, the view lays out once.
    const bool wasEnabled = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    bool changed = false;
    for (int y = first; y <= last; ++y) {
        const int h = grid->RowHeight(y);
        if (header->sectionSize(y - 1) != h) {
            header->resizeSection(y - 1, h);
            changed = true;
        }
    }
    header->setUpdatesEnabled(wasEnabled);
    if (changed)
        m_view.viewport()->update();
}

void StyleGridGeometry::scheduleSpanSync() {
    if (m_spansDirty)
        return;
    m_spansDirty = true;
    // Many span changes in one go cost one pass over the grid, made before the next paint.
    QMetaObject::invokeMethod(&m_view, &StyleGridView::syncSpans, Qt::QueuedConnection);
}

void StyleGridGeometry::syncSpans() {
    const StyleGrid* grid = m_view.grid();
    if (!m_spansDirty || !grid)
        return;
    m_spansDirty = false;
    QHash<quint64, int> wanted;
    const int rows = grid->Rows(), cols = grid->Cols();
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x < cols; ++x)
            if (const StyleGridCellLook* c = grid->cellData(x, y); c->colSpan > 1)
                wanted.insert(spanKey(y - 1, x - 1), c->colSpan);
    if (wanted == m_spans)
        return;
    for (auto it = m_spans.cbegin(); it != m_spans.cend(); ++it)
        if (!wanted.contains(it.key()))
            m_view.setSpan(int(it.key() >> 32), int(it.key() & 0xffffffffu), 1, 1);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (m_spans.value(it.key()) != it.value())
            m_view.setSpan(int(it.key() >> 32), int(it.key() & 0xffffffffu), 1, it.value());
    m_spans = std::move(wanted);
}

void StyleGridGeometry::clearSpans() {
    m_view.clearSpans();
    m_spans.clear();
}

void StyleGridGeometry::forgetSpans() {
    clearSpans();
    scheduleSpanSync();
}
