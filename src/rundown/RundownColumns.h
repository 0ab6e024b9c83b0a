#pragma once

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
} // namespace RundownColumns
