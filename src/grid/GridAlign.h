#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// How a column or a cell aligns its text. The numbers are the grid's own codes (0 left, 1 centre,
// -1 right; a cell's 20 means "as its column"), kept so a code read back from anywhere means the same.
enum class GridAlign : qint8 {
    Left = 0,
    Center = 1,
    Right = -1,
    AsColumn = 20,
};

// The alignment words of the cell editor ("left", "cent", "rght") and the alignments they stand for.
// The one place where an alignment turns into text and back.
namespace GridAlignWords {

// The word of an alignment; "cent" for AsColumn, which no editor is started with.
constexpr QStringView word(GridAlign a) {
    switch (a) {
    case GridAlign::Left:
        return u"left";
    case GridAlign::Right:
        return u"rght";
    default:
        return u"cent";
    }
}

// The alignment a word names; none for any other text.
inline std::optional<GridAlign> fromWord(QStringView text) {
    for (GridAlign a : {GridAlign::Left, GridAlign::Center, GridAlign::Right})
        if (text == word(a))
            return a;
    return std::nullopt;
}

} // namespace GridAlignWords
