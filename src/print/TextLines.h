#pragma once

#include <QFontMetricsF>
#include <QStringList>
#include <QStringView>

// Wraps a cell text into printed lines: at spaces, so a word that fits a line of its own is never
// split; only a word wider than a whole line is broken, as late as it fits.
namespace TextLines {

// The lines of `text` for lines of `width` (at least one line; a width of 0 or less: no wrapping).
// Runs of spaces between words become one; spaces before the first word and after the last go.
QStringList wrap(QStringView text, qreal width, const QFontMetricsF& metrics);

} // namespace TextLines
