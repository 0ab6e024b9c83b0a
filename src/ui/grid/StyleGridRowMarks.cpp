/*
 * Paints colour marks over whole rows, keyed by 1-based grid row (hence key - 1 for the view's
 * rows), and repaints only the rows whose mark changed.
 */
#include "ui/grid/StyleGridRowMarks.h"

#include <QPainter>
#include <QTableView>

void StyleGridRowMarks::paint(const QRect& exposed) const {
    if (m_marks.isEmpty())
        return;
    QPainter painter(m_view.viewport());
    const int width = m_view.viewport()->width();
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        const int top = m_view.rowViewportPosition(it.key() - 1);
        const int height = m_view.rowHeight(it.key() - 1);
        // A row wholly above the viewport is skipped; a row partly above still paints its visible
        // part.
        if (top < 0 && top + height <= 0)
            continue;
        const QRect row(0, top, width, height);
        if (!row.intersects(exposed))
            continue;
        QColor tint = it.value();
        // Alpha 48 lets the cells show through the tint; the 6-pixel bar at the left edge is the
        // mark's full colour.
        tint.setAlpha(48);
        painter.fillRect(row, tint);
        painter.fillRect(QRect(0, top, 6, height), it.value());
    }
}

void StyleGridRowMarks::set(const QHash<int, QColor>& marks) {
    if (marks == m_marks)
        return;
    QWidget* viewport = m_view.viewport();
    const auto repaintRow = [this, viewport](int y) {
        const int top = m_view.rowViewportPosition(y - 1);
        if (top > -m_view.rowHeight(y - 1) && top < viewport->height())
            viewport->update(QRect(0, top, viewport->width(), m_view.rowHeight(y - 1)));
    };
    // Old rows whose mark changed or went, then new or changed rows; a missing key gives an
    // invalid QColor, unequal to any set colour.
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
        if (marks.value(it.key()) != it.value())
            repaintRow(it.key());
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (m_marks.value(it.key()) != it.value())
            repaintRow(it.key());
    m_marks = marks;
}
