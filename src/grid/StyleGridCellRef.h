#pragma once

#include "grid/GridAlign.h"
#include "grid/StyleGridStyle.h"

#include <QString>

class StyleGrid;

// A handle on one cell (Cell / WritableCell): reads and writes go through the grid, which notifies.
class StyleGridCellRef {
public:
    StyleGridCellRef(StyleGrid* grid, int x, int y) : m_grid(grid), m_x(x), m_y(y) {}
    QString Text() const;
    void setText(const QString& text);
    StyleGridStylePtr Style() const;
    void setStyle(StyleGridStylePtr style);
    int LeftIndent() const;
    int RightIndent() const;
    int TopIndent() const;
    void setLeftIndent(int v);
    void setRightIndent(int v);
    void setTopIndent(int v);
    GridAlign Alignment() const;
    void setAlignment(GridAlign a);

private:
    StyleGrid* m_grid;
    int m_x;
    int m_y;
};
