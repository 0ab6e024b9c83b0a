#pragma once

#include <QFont>
#include <QString>

class StyleGridStyle;

// The font a rundown cell is drawn and measured with. The window paints with it and both the window
// and the command-line tool measure row heights with it, so one document gets the same row heights
// (and the same workbook) from either.
namespace CellFont {

// Cell font sizes are in pixels, as the grid's styles give them (0: this base size).
constexpr int kBasePixels = 12;

// The style's family, else `fallbackName` (the grid's StartupMacFont), in the style's size and weight.
// Names compare without regard to case; a family that is not installed (a newsroom's Mac font on
// Linux) falls back to the system's general sans.
QFont forStyle(const StyleGridStyle& style, const QString& fallbackName);

// The installed family a requested name stands for.
QString installedFamily(const QString& requested);

} // namespace CellFont
