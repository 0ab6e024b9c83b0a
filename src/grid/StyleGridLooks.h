#pragma once

#include "grid/StyleGridTypes.h"

#include <QString>

#include <vector>

class StyleGrid;
class StyleGridNotifier;
class StyleGridRows;

// How the grid's cells look: the columns (headings, widths, default cells, alignment), the grid's
// default style, and each cell's style, indents, alignment and span, with what a cell takes from its
// column when it has none of its own. Out-of-range reads give the defaults; out-of-range writes are
// ignored.
class StyleGridLooks {
public:
    static constexpr int kMaxColumnWidth = 32000;

    explicit StyleGridLooks(StyleGrid& grid);

    const StyleGridStylePtr& defaultStyle() const { return m_defaultStyle; }

    StyleGridStylePtr cellStyle(int x, int y) const;
    StyleGridStylePtr effectiveStyle(int x, int y) const;
    void setCellStyle(int x, int y, StyleGridStylePtr style);
    void setCellIndents(int x, int y, int left, int right, int top);
    int cellLeftIndent(int x, int y) const;
    int cellRightIndent(int x, int y) const;
    int cellTopIndent(int x, int y) const;
    GridAlign cellAlignment(int x, int y) const;
    void setCellAlignment(int x, int y, GridAlign alignment);
    GridAlign effectiveAlignment(int x, int y) const;
    int cellColSpan(int x, int y) const;
    void setCellColSpan(int x, int y, int span);

    StyleGridColumn& column(int x);
    const StyleGridColumn& column(int x) const;
    int columnWidth(int x) const;
    void setColumnWidth(int x, int width);
    void setColumnMinWidth(int x, int width);
    void setColumnAlignment(int x, GridAlign alignment);
    void setColumnHeader(int x, const QString& text);
    const QString& headerText(int section) const { return m_columns[size_t(section)].header.text; } // 0-based

private:
    bool hasColumn(int x) const { return x >= 1 && x <= int(m_columns.size()); }

    StyleGrid& m_grid;
    StyleGridRows& m_rows;
    StyleGridNotifier& m_notifier;
    std::vector<StyleGridColumn> m_columns;
    StyleGridStylePtr m_defaultStyle;
};
