#include "rundown/RowFind.h"

#include "rundown/RundownColumns.h"

namespace RowFind {

using namespace RundownColumns;

namespace {
constexpr int kColumns[] = {Slug, Writer, Video, Audio, Graphics};
}

bool searched(int x) {
    for (int c : kColumns)
        if (c == x)
            return true;
    return false;
}

std::optional<Cell> findNext(const StyleGrid& grid, QStringView text, int x, int y) {
    const int rows = grid.Rows();
    if (text.isEmpty() || rows == 0)
        return std::nullopt;
    if (y < 1 || y > rows) {
        y = rows; // before the first row: as if after the last cell of the last one
        x = grid.Cols() + 1;
    }
    const auto holds = [&](int cx, int cy) {
        return cx <= grid.Cols() && grid.cellTextView(cx, cy).contains(text, Qt::CaseInsensitive);
    };
    // The rest of the starting row, then every other row, then the start of the starting row.
    for (int c : kColumns)
        if (c > x && holds(c, y))
            return Cell{c, y};
    for (int k = 1; k < rows; ++k) {
        const int cy = (y - 1 + k) % rows + 1;
        for (int c : kColumns)
            if (holds(c, cy))
                return Cell{c, cy};
    }
    for (int c : kColumns)
        if (c <= x && holds(c, y))
            return Cell{c, y};
    return std::nullopt;
}

} // namespace RowFind
