#pragma once

#include "grid/StyleGrid.h"
#include "rundown/RundownColumns.h"

// Row kinds on the grid, told by marker texts. Every comparison with a fixed text ignores letter case.
namespace RowKinds {

inline const QString kBreak = QStringLiteral("Break");
inline const QString kSkip = QStringLiteral("*SKIP");

enum class Kind { Item, Break, Skipped };

inline bool isBreakText(QStringView pg) {
    return pg.compare(kBreak, Qt::CaseInsensitive) == 0;
}
inline bool isSkipText(QStringView marker) {
    return marker.compare(kSkip, Qt::CaseInsensitive) == 0;
}

inline bool isBreak(const StyleGrid& grid, int y) {
    return isBreakText(grid.cellTextView(RundownColumns::PG, y));
}
inline bool isSkipped(const StyleGrid& grid, int y) {
    return isSkipText(grid.cellTextView(RundownColumns::Marker, y));
}

// A break row is tested before the skip marker.
inline Kind kind(const StyleGrid& grid, int y) {
    if (isBreak(grid, y))
        return Kind::Break;
    if (isSkipped(grid, y))
        return Kind::Skipped;
    return Kind::Item;
}

} // namespace RowKinds
