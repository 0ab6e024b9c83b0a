#pragma once

#include "timing/LiveTimeline.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

class StyleGrid;

// The timing engine on a grid: running totals (TRT), back times and the show's total.
namespace Timing {

// The TRT text a partial recomputation from `row` starts from: the first TRT cell above `row` that is
// neither empty nor "X:XX", else "0:00".
QString findstarttime(const StyleGrid& grid, int row, int sumcol);

// Rewrites the TRT cells from `first` (below 1 means 1) and the Back cells of every row; returns the
// total text. The marker column is Cols - 1. Does not lock drawing: the caller does.
QString additup(StyleGrid& grid, int first, int timecol, int sumcol, int backcol, qint64 showSeconds);

// How Back cells are written: as a point of the show (the plain form), or, for a show with a planned
// start, as the time of day the row must start ("18:03:35"; 12- or 24-hour as the locale has it).
struct BackForm {
    std::optional<qint64> clockStart; // the planned start, seconds after midnight; none: the plain form
    Live::ClockForm clock;
};
QString additup(StyleGrid& grid, int first, int timecol, int sumcol, int backcol, qint64 showSeconds,
                const BackForm& form);

// The back time of row y in seconds into the show (the show length less the durations of the row and
// every counted row below it); none for a row that is not counted or whose time cannot be read.
std::optional<qint64> backSeconds(const StyleGrid& grid, int y, int timecol, qint64 showSeconds);

// The verdict of Time Me for a Back text and the clock's position past the hour (0..3599);
// an empty Back text gives an empty verdict.
QString overUnder(QStringView backText, int clockPosition);
// The same verdict for a show with a start: the moment the row is due against now (both seconds since
// the epoch), so a show across midnight or longer than an hour is judged right.
QString overUnderAt(qint64 due, qint64 now);

} // namespace Timing
