#pragma once

#include "grid/StyleGrid.h"

#include <QStringView>

#include <optional>

// Finding a story: the cells searched are the free-text ones a producer writes (slug, writer, video,
// audio and graphics notes), compared without regard to letter case.
namespace RowFind {

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// Whether column x is one that find looks in.
bool searched(int x);

// The first searched cell after (x, y), in reading order (along the row, then down), that contains
// `text`; past the last row it goes on from the first, ending with the cells of row y up to (x, y)
// itself. (0, 0) starts before the first row. Nothing for an empty text or when no cell holds it.
std::optional<Cell> findNext(const StyleGrid& grid, QStringView text, int x, int y);

} // namespace RowFind
