#pragma once

#include "grid/GridAlign.h"

#include <array>

// The rundown's twelve columns, numbered from 1 as the grid numbers them. Code outside the timing calls
// names a column only through these (the timing calls take Globals' column numbers, which hold the same).
namespace RundownColumns {
constexpr int PG = 1;
constexpr int Slug = 2;
constexpr int S = 3;
constexpr int V = 4;
constexpr int Writer = 5;
constexpr int Video = 6;
constexpr int Audio = 7;
constexpr int Graphics = 8;
constexpr int Time = 9;
constexpr int TRT = 10;
constexpr int Marker = 11; // the narrow column before Back that holds the skip marker
constexpr int Back = 12;
constexpr int Count = 12;

// A break row's bar: the Slug cell spanning Slug through the marker column.
constexpr int BreakBarSpan = Marker - Slug + 1;

// The editor a column's cells get on a row that is not a break.
enum class Editor {
    None,        // no editor (trackers, computed columns)
    Text,        // the cell text editor
    WriterPopup, // the writer pop-up
};

// How the inserts editor shows a column's field of an insert line.
enum class InsertField {
    Absent, // not in the editor (the page, which a line's menu name stands in for, and computed columns)
    Hidden, // carried through unseen, so a hand-written line keeps it
    Shown,
};

// How wide a column prints on a page of printable width W.
struct PrintWidth {
    enum class Rule {
        Fixed,      // `units` wide
        PagePart,   // W / `divisor` + `units`
        SharesRest, // an equal share of what the columns before it and the room kept after it leave
        ToEdge,     // up to the right edge; `units` is the room kept for it when the rest is shared
    };
    Rule rule;
    int units;
    int divisor = 1;
};

// Everything the program says about one column, in one place: the grid set-up, the editors, the Tab
// chain, the printout and the inserts editor all read it, so a column is described here and nowhere else.
struct ColumnInfo {
    const char* heading; // the grid's heading
    int width;           // the width a new window starts with
    int minWidth;        // -1: none
    GridAlign alignment; // the column's, and its text editor's
    Editor editor;       // what editing one of its cells opens
    bool hidesPopup;     // an edit request in it hides a writer pop-up that is showing
    bool retimesAfter;   // its edit leaves the row to be retimed once the edit ends (Time)
    int tabTo;           // where Tab in its editor goes on the same row; 0: the next row's Slug
    const char* printLabel;
    bool printed;     // its cells are printed (the marker column's are not)
    bool printedBold; // its cells are printed in bold (the running total)
    InsertField insertField;
    const char* insertHeading; // its heading in the inserts editor
    PrintWidth printWidth;
};

namespace Detail {
using A = GridAlign;
using E = Editor;
using I = InsertField;
using P = PrintWidth::Rule;
// The fields in the order of ColumnInfo.
// clang-format off
constexpr std::array<ColumnInfo, Count> kColumns{{
//   heading     width min align      editor          hides  retime tabTo     print     printed bold   inserts     heading  print width
    {"PG",       50,   50, A::Center, E::Text,        false, false, Slug,     "Page",   true,   false, I::Absent, "",      {P::Fixed, 39}},
    {"Slug",     145,  45, A::Left,   E::Text,        true,  false, Writer,   "Slug",   true,   false, I::Shown,  "Slug",  {P::PagePart, -120, 2}},
    {"S",        20,   10, A::Center, E::None,        true,  false, 0,        "S",      true,   false, I::Hidden, "",      {P::Fixed, 20}},
    {"V",        20,   10, A::Center, E::None,        true,  false, 0,        "V",      true,   false, I::Hidden, "",      {P::Fixed, 20}},
    {"Writer",   65,   30, A::Center, E::WriterPopup, false, false, Video,    "Writer", true,   false, I::Hidden, "",      {P::PagePart, -75, 4}},
    {"Video",    65,   30, A::Center, E::Text,        true,  false, Audio,    "Video",  true,   false, I::Shown,  "Video", {P::SharesRest, 0}},
    {"Audio",    65,   30, A::Center, E::Text,        true,  false, Graphics, "Audio",  true,   false, I::Shown,  "Audio", {P::SharesRest, 0}},
    {"Graphics", 60,   30, A::Center, E::Text,        true,  false, 0,        "GFX",    true,   false, I::Shown,  "GFX",   {P::SharesRest, 0}},
    {"Time",     60,   45, A::Right,  E::Text,        true,  true,  0,        "Time",   true,   false, I::Shown,  "Time",  {P::Fixed, 45}},
    {"TRT",      60,   45, A::Right,  E::None,        false, false, 0,        "TRT",    true,   true,  I::Absent, "",      {P::Fixed, 45}},
    {"",         3,    -1, A::Right,  E::None,        true,  false, 0,        " ",      false,  false, I::Absent, "",      {P::Fixed, 1}},
    {"Back",     60,   45, A::Right,  E::None,        true,  false, 0,        "Back",   true,   false, I::Absent, "",      {P::ToEdge, 44}},
}};
// clang-format on
} // namespace Detail

// The description of column x (1..Count).
constexpr const ColumnInfo& info(int x) {
    return Detail::kColumns[size_t(x - 1)];
}

// Whether column x follows from the others (the running and back times; the page numbers while they
// are numbered automatically): every reader recomputes it, so it is nobody's text to compare or merge.
constexpr bool isDerived(int x, bool pagesDerived) {
    return x == TRT || x == Back || (pagesDerived && x == PG);
}

} // namespace RundownColumns
