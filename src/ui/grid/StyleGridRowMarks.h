#pragma once

#include <QColor>
#include <QHash>

class QRect;
class QTableView;

// Rows marked with a colour, from 1: a bar at the row's left edge and a light tint over it (the live
// show's done, on-air and next rows), painted over the cells.
class StyleGridRowMarks {
public:
    explicit StyleGridRowMarks(QTableView& view) : m_view(view) {}

    const QHash<int, QColor>& marks() const { return m_marks; }
    // Replaces every mark; only rows whose mark changed repaint.
    void set(const QHash<int, QColor>& marks);
    // Paints the marks over the cells in the exposed part of the viewport.
    void paint(const QRect& exposed) const;

private:
    QTableView& m_view;
    QHash<int, QColor> m_marks;
};
