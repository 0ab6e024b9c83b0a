#pragma once

#include "grid/StyleGrid.h"

#include <algorithm>

// A row being written as a value before it reaches the grid: the same writes as the grid's cell setters,
// on a StyleGridRowContents. Edit steps are built with it, so that describing a change touches no cell.
namespace RowDraft {

// A row as the grid inserts it: empty texts, looks of the columns' defaults, the default height.
inline StyleGridRowContents blank(int cols) {
    StyleGridRowContents row;
    row.texts.resize(size_t(cols));
    row.looks.resize(size_t(cols));
    return row;
}

inline bool inRange(const StyleGridRowContents& row, int x) {
    return x >= 1 && size_t(x) <= row.looks.size() && size_t(x) <= row.texts.size();
}

inline void setText(StyleGridRowContents& row, int x, const QString& text) {
    if (inRange(row, x))
        row.texts[size_t(x - 1)].assign(text);
}

inline void setStyle(StyleGridRowContents& row, int x, StyleGridStylePtr style) {
    if (inRange(row, x))
        row.looks[size_t(x - 1)].style = std::move(style);
}

// As the grid's setCellIndents: a negative value leaves that indent as it is.
inline void setIndents(StyleGridRowContents& row, int x, int left, int right, int top) {
    if (!inRange(row, x))
        return;
    StyleGridCellLook& look = row.looks[size_t(x - 1)];
    if (left >= 0)
        look.leftIndent = qint16(std::min(left, 32767));
    if (right >= 0)
        look.rightIndent = qint16(std::min(right, 32767));
    if (top >= 0)
        look.topIndent = qint16(std::min(top, 32767));
}

inline void setColSpan(StyleGridRowContents& row, int x, int span) {
    if (inRange(row, x))
        row.looks[size_t(x - 1)].colSpan = qint16(std::clamp(span, 1, int(row.looks.size()) - x + 1));
}

} // namespace RowDraft
