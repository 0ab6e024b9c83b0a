#pragma once

#include "grid/GridAlign.h"
#include "grid/GridText.h"
#include "grid/StyleGridStyle.h"

#include <QString>
#include <QStringList>

#include <vector>

// How one cell looks. Indents of -1 take the column's default cell.
struct StyleGridCellLook {
    StyleGridStylePtr style; // null: the column's default cell style, else the grid's default style
    qint16 leftIndent = -1;
    qint16 rightIndent = -1;
    qint16 topIndent = -1;
    qint16 colSpan = 1;
    GridAlign alignment = GridAlign::AsColumn;
    bool borderLeft = false;
    bool borderRight = false;
    bool borderTop = false;
    bool borderBottom = false;
    quint8 borderWidth = 0;
    bool operator==(const StyleGridCellLook&) const = default; // the same style object, not an equal one
};

// A cell with its text: a column's header and default cell.
struct StyleGridCell : StyleGridCellLook {
    QString text;
    bool operator==(const StyleGridCell&) const = default;
};

// Everything one row holds: its texts and looks, column by column, its own height (0: the default) and
// its extras. Taking a row out and putting it back with these gives the very same row, shared styles
// included.
struct StyleGridRowContents {
    std::vector<GridText> texts;
    std::vector<StyleGridCellLook> looks;
    int height = 0;
    QStringList extras;
    bool operator==(const StyleGridRowContents& o) const;
};

struct StyleGridColumn {
    StyleGridCell header;      // Header: its text is the column's heading
    StyleGridCell defaultCell; // DefaultCell: indents and style a cell takes when it has none of its own
    int width = 80;
    int minWidth = 0;
    GridAlign alignment = GridAlign::Left;
};
