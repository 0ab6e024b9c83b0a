/*
 * Computes the running totals (TRT) and back times of a rundown grid, plus the Time Me verdict.
 * additup reads each counted row's Time cell once into a per-thread cache. It then walks down from
 * `first`, adding valid durations to a start taken from the nearest readable TRT cell above. Next
 * it walks up from the bottom, summing durations below each row to write the Back cells.
 * backSeconds recomputes one row's back time on its own, and overUnder and overUnderAt turn a
 * difference in seconds into a LIGHT or HEAVY text.
 */
#include "timing/Timing.h"

#include "grid/StyleGrid.h"
#include "rundown/RowKinds.h"
#include "timing/LiveTimeline.h"
#include "timing/TimeText.h"

#include <vector>

namespace Timing {

namespace {
// Written to a TRT or Back cell whose Time text cannot be read; findstarttime skips it, in any
// case, when looking for a start.
const QString kInvalid = QStringLiteral("X:XX");

// The grid writes only when the text differs, so an unchanged rundown costs no notification.
void put(StyleGrid& grid, int x, int y, const QString& text) {
    grid.setCellText(x, y, text);
}
void put(StyleGrid& grid, int x, int y, const ShortText& text) {
    grid.setCellTextView(x, y, text.view());
}
} // namespace

QString findstarttime(const StyleGrid& grid, int row, int sumcol) {
    // Starts one row above `row`, capped at the last row; a `row` of 1 or below runs no iteration
    // and gives the "0:00" start.
    for (int y = std::min(row - 1, grid.Rows()); y >= 1; --y) {
        const QStringView t = grid.cellTextView(sumcol, y);
        if (!t.isEmpty() && t.compare(kInvalid, Qt::CaseInsensitive) != 0)
            return t.toString();
    }
    return QStringLiteral("0:00");
}

QString additup(StyleGrid& grid, int first, int timecol, int sumcol, int backcol, qint64 showSeconds) {
    return additup(grid, first, timecol, sumcol, backcol, showSeconds, BackForm{});
}

QString additup(StyleGrid& grid, int first, int timecol, int sumcol, int backcol, qint64 showSeconds,
                const BackForm& form) {
    if (first < 1)
        first = 1;
    const int rows = grid.Rows();

    // Each row's time is read once, in the forward pass (rows above `first` only for the back times).
    // Kept between calls: a fresh large block each time makes malloc consolidate and trim its heap,
    // which costs more than the whole recomputation on a big rundown.
    static thread_local std::vector<TimeText::Reading> times;
    // Index 0 is unused so rows index directly; assign resets every slot to NoTime, which a
    // skipped row keeps because readRow leaves its slot untouched.
    times.assign(size_t(rows) + 1, TimeText::Reading{});
    auto readRow = [&](int y) -> const TimeText::Reading& {
        TimeText::Reading& t = times[size_t(y)];
        if (!RowKinds::isSkipped(grid, y))
            t = TimeText::read(grid.cellTextView(timecol, y));
        return t;
    };
    // Rows above `first` keep their TRT cells, but their times are still needed by the back pass,
    // which covers every row.
    for (int y = 1; y < first && y <= rows; ++y)
        readRow(y);

    ShortText buf;
    // A partial recomputation continues from the last readable TRT above `first`: with first = 5
    // and row 4 showing "3:20 ", running starts at 200.
    qint64 running = TimeText::readDisplayed(findstarttime(grid, first, sumcol));
    for (int y = first; y <= rows; ++y) {
        const TimeText::Reading& t = readRow(y);
        switch (t.kind) {
        case TimeText::Kind::NoTime:
            put(grid, sumcol, y, QString());
            break;
        case TimeText::Kind::Invalid:
            put(grid, sumcol, y, kInvalid);
            break;
        case TimeText::Kind::Valid:
            running += t.seconds;
            buf.clear();
            TimeText::appendDisplay(buf, running);
            // TRT cells carry a trailing blank, which readDisplayed ignores when findstarttime
            // later hands one back as a start.
            buf.append(u' ');
            put(grid, sumcol, y, buf);
            break;
        }
    }
    const QString total = TimeText::display(running);

    // Bottom-up, so `below` holds this row's duration plus every valid one beneath it; invalid and
    // skipped rows add nothing. With a show of 1800 and rows of 60 then 120 seconds at the bottom,
    // the last row gets 1680 and the one above 1620.
    qint64 below = 0;
    for (int y = rows; y >= 1; --y) {
        const TimeText::Reading& t = times[size_t(y)];
        switch (t.kind) {
        case TimeText::Kind::NoTime:
            put(grid, backcol, y, QString());
            break;
        case TimeText::Kind::Invalid:
            put(grid, backcol, y, kInvalid);
            break;
        case TimeText::Kind::Valid:
            below += t.seconds;
            buf.clear();
            if (form.clockStart)
                Live::appendClock(buf, *form.clockStart + showSeconds - below, form.clock);
            else
                TimeText::appendBackTime(buf, showSeconds - below);
            put(grid, backcol, y, buf);
            break;
        }
    }
    // The running value after the last row, including the start taken from above `first`.
    return total;
}

// Unlike additup, it has no cache: every row from y to the bottom is read again on each call.
std::optional<qint64> backSeconds(const StyleGrid& grid, int y, int timecol, qint64 showSeconds) {
    if (y < 1 || y > grid.Rows() || RowKinds::isSkipped(grid, y))
        return std::nullopt;
    if (TimeText::read(grid.cellTextView(timecol, y)).kind != TimeText::Kind::Valid)
        return std::nullopt;
    qint64 below = 0;
    for (int k = y; k <= grid.Rows(); ++k) {
        if (RowKinds::isSkipped(grid, k))
            continue;
        const TimeText::Reading t = TimeText::read(grid.cellTextView(timecol, k));
        if (t.kind == TimeText::Kind::Valid)
            below += t.seconds;
    }
    return showSeconds - below;
}

namespace {
// A positive d reads LIGHT and a negative one HEAVY, each as minutes and two-digit seconds of its
// size: d = -75 gives "HEAVY BY +1:15".
QString verdict(qint64 d) {
    if (d == 0)
        return QStringLiteral("EXACTLY ON TIME!!!!");
    const qint64 size = d > 0 ? d : -d;
    QString out = d > 0 ? QStringLiteral("LIGHT BY -") : QStringLiteral("HEAVY BY +");
    out += QString::number(size / 60) + u':' + QString::number(size % 60).rightJustified(2, u'0');
    return out;
}
} // namespace

QString overUnder(QStringView backText, int clockPosition) {
    if (backText.isEmpty())
        return QString();
    qint64 back = 0;
    // A leading "-" is the late-in-the-day form of a Back cell; the rest is read as minutes and
    // seconds and negated, so "-5:00" gives -300.
    if (backText.startsWith(u'-')) {
        back = -TimeText::read(backText.mid(1)).seconds;
    } else {
        back = TimeText::read(backText).seconds;
    }
    return verdict(back - clockPosition);
}

QString overUnderAt(qint64 due, qint64 now) {
    return verdict(due - now);
}

} // namespace Timing
