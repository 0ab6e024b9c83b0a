/*
 * Answers how cells and columns look, keeping each cell's look in the shared row store and each
 * column's settings in a vector sized to the grid's columns at construction. Reads fall back from
 * the cell to its column's default cell and then to the grid default or zero. Most writes check
 * the range, then report through the grid's notifier, so a locked grid gathers them until unlock.
 * Out-of-range cells come back as null from the row store and are ignored.
 */
#include "grid/StyleGridLooks.h"

#include "grid/StyleGrid.h"

#include <algorithm>

// The column vector is sized once here from the grid's column count; hasColumn checks against that
// size.
StyleGridLooks::StyleGridLooks(StyleGrid& grid)
    : m_grid(grid), m_rows(grid.m_store), m_notifier(grid.m_notifier), m_columns(size_t(grid.Cols())),
      m_defaultStyle(std::make_shared<StyleGridStyle>()) {}

StyleGridStylePtr StyleGridLooks::cellStyle(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    return c ? c->style : nullptr;
}

// Order of fallback: the cell's own style, then its column's default cell style, then the grid
// default. A cell without a style in column 2, whose default cell has style S, gets S.
StyleGridStylePtr StyleGridLooks::effectiveStyle(int x, int y) const {
    if (const StyleGridCellLook* c = m_rows.look(x, y); c && c->style)
        return c->style;
    if (hasColumn(x) && m_columns[size_t(x - 1)].defaultCell.style)
        return m_columns[size_t(x - 1)].defaultCell.style;
    return m_defaultStyle;
}

void StyleGridLooks::setCellStyle(int x, int y, StyleGridStylePtr style) {
    StyleGridCellLook* c = m_rows.look(x, y);
    // Compares shared pointers, so a different style object with the same settings still counts as
    // a change.
    if (!c || c->style == style)
        return;
    c->style = std::move(style);
    m_notifier.cellChanged(x, y);
}

void StyleGridLooks::setCellIndents(int x, int y, int left, int right, int top) {
    StyleGridCellLook* c = m_rows.look(x, y);
    if (!c)
        return;
    // A negative argument leaves that indent alone; others are capped to fit qint16, so 40000 is
    // stored as 32767.
    if (left >= 0)
        c->leftIndent = qint16(std::min(left, 32767));
    if (right >= 0)
        c->rightIndent = qint16(std::min(right, 32767));
    if (top >= 0)
        c->topIndent = qint16(std::min(top, 32767));
    m_notifier.cellChanged(x, y);
}

int StyleGridLooks::cellLeftIndent(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    // A negative stored indent means the cell has none of its own; the column's default is then
    // used, raised to at least 0, or 0 outside the columns.
    if (c && c->leftIndent >= 0)
        return c->leftIndent;
    return hasColumn(x) ? std::max<int>(0, m_columns[size_t(x - 1)].defaultCell.leftIndent) : 0;
}

int StyleGridLooks::cellRightIndent(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    if (c && c->rightIndent >= 0)
        return c->rightIndent;
    return hasColumn(x) ? std::max<int>(0, m_columns[size_t(x - 1)].defaultCell.rightIndent) : 0;
}

int StyleGridLooks::cellTopIndent(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    if (c && c->topIndent >= 0)
        return c->topIndent;
    return hasColumn(x) ? std::max<int>(0, m_columns[size_t(x - 1)].defaultCell.topIndent) : 0;
}

GridAlign StyleGridLooks::cellAlignment(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    // AsColumn marks a cell with no alignment of its own, and also answers for cells out of range,
    // so effectiveAlignment resolves both the same way.
    return c ? c->alignment : GridAlign::AsColumn;
}

void StyleGridLooks::setCellAlignment(int x, int y, GridAlign alignment) {
    StyleGridCellLook* c = m_rows.look(x, y);
    if (!c || c->alignment == alignment)
        return;
    c->alignment = alignment;
    m_notifier.cellChanged(x, y);
}

GridAlign StyleGridLooks::effectiveAlignment(int x, int y) const {
    const GridAlign a = cellAlignment(x, y);
    if (a != GridAlign::AsColumn)
        return a;
    // Outside the columns there is no column alignment to take, so Left.
    return hasColumn(x) ? m_columns[size_t(x - 1)].alignment : GridAlign::Left;
}

int StyleGridLooks::cellColSpan(int x, int y) const {
    const StyleGridCellLook* c = m_rows.look(x, y);
    return c ? c->colSpan : 1;
}

void StyleGridLooks::setCellColSpan(int x, int y, int span) {
    StyleGridCellLook* c = m_rows.look(x, y);
    if (!c)
        return;
    // The span may reach the last column but not beyond: at x = 3 in a 5-column grid it is kept
    // within 1..3.
    span = std::clamp(span, 1, m_rows.cols() - x + 1);
    if (c->colSpan == span)
        return;
    c->colSpan = qint16(span);
    m_notifier.cellChanged(x, y);
    m_notifier.spansChanged();
}

StyleGridColumn& StyleGridLooks::column(int x) {
    // Out-of-range x is clamped, so 0 gives column 1 and any x past the end gives the last column.
    return m_columns[size_t(std::clamp(x, 1, int(m_columns.size())) - 1)];
}
const StyleGridColumn& StyleGridLooks::column(int x) const {
    return m_columns[size_t(std::clamp(x, 1, int(m_columns.size())) - 1)];
}

int StyleGridLooks::columnWidth(int x) const {
    return hasColumn(x) ? m_columns[size_t(x - 1)].width : 0;
}

void StyleGridLooks::setColumnWidth(int x, int width) {
    if (!hasColumn(x))
        return;
    StyleGridColumn& c = m_columns[size_t(x - 1)];
    // The lower bound is the column's minimum width (never below 0); with a minimum of 40 a
    // request for 10 sets 40.
    width = std::clamp(width, std::max(0, c.minWidth), kMaxColumnWidth);
    if (c.width == width)
        return;
    c.width = width;
    m_notifier.widthsChanged();
}

void StyleGridLooks::setColumnMinWidth(int x, int width) {
    // Stores the minimum only; the current width is not re-clamped and nothing is announced.
    if (hasColumn(x))
        m_columns[size_t(x - 1)].minWidth = std::clamp(width, 0, kMaxColumnWidth);
}

void StyleGridLooks::setColumnAlignment(int x, GridAlign alignment) {
    if (!hasColumn(x))
        return;
    m_columns[size_t(x - 1)].alignment = alignment;
    // Every row is reported, since any cell taking its alignment from this column may now draw
    // differently.
    if (m_rows.count() > 0)
        m_notifier.rowsChanged(1, m_rows.count());
}

void StyleGridLooks::setColumnHeader(int x, const QString& text) {
    if (!hasColumn(x))
        return;
    m_columns[size_t(x - 1)].header.text = text;
    // Header sections are 0-based, hence x - 1.
    Q_EMIT m_grid.headerDataChanged(Qt::Horizontal, x - 1, x - 1);
}
