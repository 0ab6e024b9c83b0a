#include "output/PageFilterSurface.h"

#include "grid/StyleGrid.h"
#include "output/PrintLayout.h"

#include <algorithm>

int PageFilterSurface::pageOfRow(const StyleGrid& grid, const PrintJob& job, int row, PrintSurface& measurer) {
    row = std::clamp(row, 1, std::max(1, grid.Rows()));
    // Printing reads only cell texts: a grid of the rows down to this one prints them on the same pages.
    StyleGrid upTo(grid.Cols());
    upTo.setRows(std::min(row, grid.Rows()));
    for (int y = 1; y <= upTo.Rows(); ++y)
        for (int x = 1; x <= grid.Cols(); ++x)
            upTo.setCellText(x, y, grid.CellText(x, y));
    PageFilterSurface silent(measurer, 0);
    const PrintOutcome out = PrintLayout(upTo, job).print(silent);
    return std::max(1, out.pages);
}
