/*
 * Computes live show timing from each row's planned duration and actual start time. setRows makes
 * one pass that fills prefix sums of counted durations, per-row lookups of the next counted, break
 * and started row, and the break-delimited blocks, and takes the row on air to be the last one
 * with an actual start. status, expectedStart, actualDuration, asRun and expectedBlockEnd then
 * answer from those tables, the clock value passed in, and the planned start, length and end set
 * by setShow and setEnded. The free functions turn the results into severity, colours and text for
 * the displays.
 */
#include "timing/LiveTimeline.h"

#include "timing/TimeText.h"

#include <algorithm>

namespace Live {

void Timeline::setShow(qint64 plannedStart, qint64 length) {
    m_start = plannedStart;
    m_length = length;
}

// Every table has n + 1 entries, so index y means "after row y" and index 0 means "from the top".
// Example: rows counted 60, uncounted, and counted 30 give m_prefix [0, 60, 60, 90] and
// m_nextCounted [1, 3, 3, 0].
void Timeline::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    const size_t n = m_rows.size();
    m_prefix.assign(n + 1, 0);
    m_nextCounted.assign(n + 1, 0);
    m_nextBreak.assign(n + 1, 0);
    m_nextStarted.assign(n + 1, 0);
    m_blockOf.assign(n + 1, 0);
    m_blocks.clear();
    m_current = 0;

    // The open block starts at row 1. A break row at y > 1 closes it at y - 1 and opens the next
    // block at y, so a break in row 1 does not make an empty first block.
    Block block{1, 0, 0};
    for (size_t y = 1; y <= n; ++y) {
        const Row& r = m_rows[y - 1];
        if (r.isBreak && y > 1) {
            block.last = int(y) - 1;
            m_blocks.push_back(block);
            block = Block{int(y), 0, 0};
        }
        const qint64 planned = r.counted ? r.planned : 0;
        m_prefix[y] = m_prefix[y - 1] + planned;
        block.planned += planned;
        // The open block will be pushed at index m_blocks.size(), so every row in it gets that
        // index.
        m_blockOf[y] = int(m_blocks.size());
        // Later rows overwrite earlier ones, which leaves m_current as the last row with an actual
        // start.
        if (r.actualStart)
            m_current = int(y);
    }
    if (n > 0) {
        block.last = int(n);
        m_blocks.push_back(block);
    }
    // Walks upward so each entry copies the one below it unless row y itself matches. The index is
    // unsigned, so the loop stops once y reaches 0 and does not run at all for no rows.
    for (size_t y = n; y >= 1; --y) {
        const Row& below = m_rows[y - 1];
        m_nextCounted[y - 1] = below.counted ? int(y) : m_nextCounted[y];
        m_nextBreak[y - 1] = below.isBreak ? int(y) : m_nextBreak[y];
        m_nextStarted[y - 1] = below.actualStart ? int(y) : m_nextStarted[y];
    }
}

int Timeline::nextCounted(int y) const {
    return y >= 0 && y < int(m_nextCounted.size()) ? m_nextCounted[size_t(y)] : 0;
}

int Timeline::nextStarted(int y) const {
    return y >= 0 && y < int(m_nextStarted.size()) ? m_nextStarted[size_t(y)] : 0;
}

// The clamp sends y = 0 or rows past the end to the first or last prefix. With the rows above, y =
// 3 gives start + 60.
qint64 Timeline::plannedStartOf(int y) const {
    return m_start + m_prefix[size_t(std::clamp(y - 1, 0, rows()))];
}

// The row on air ends at its planned end, or now when it runs long. Before the show the first row is
// expected at the planned start, or now once that has passed.
qint64 Timeline::expectedEndOfCurrent(qint64 now) const {
    if (m_ended)
        return *m_ended;
    if (m_current == 0)
        return std::max(now, m_start);
    const Row& r = row(m_current);
    // Example: a row started at 1000 with 60 planned ends at 1060 when now is 1030. At now 1075 it
    // runs long, and the end follows now.
    return std::max(now, *r.actualStart + (r.counted ? r.planned : 0));
}

std::optional<qint64> Timeline::expectedStart(int y, qint64 now) const {
    if (y < 1 || y > rows())
        return std::nullopt;
    if (const auto& actual = row(y).actualStart)
        return actual;
    // A row at or above the one on air without an actual start was passed over. Once the show has
    // ended, no row is still to come.
    if (y <= m_current || m_ended)
        return std::nullopt;
    // Example: the row on air ends at 1060, and rows 2 (counted, 30) and 3 (uncounted) lie before
    // row 4, so row 4 is expected at 1090.
    return expectedEndOfCurrent(now) + plannedBetween(m_current + 1, y - 1);
}

std::optional<qint64> Timeline::actualDuration(int y, qint64 now) const {
    if (y < 1 || y > rows() || !row(y).actualStart)
        return std::nullopt;
    // A row ends when the next started row began. For the row on air, the end is the show's end,
    // or now while live.
    const int after = m_nextStarted[size_t(y)];
    const qint64 end = after ? *row(after).actualStart : m_ended ? *m_ended : now;
    return end - *row(y).actualStart;
}

std::vector<AsRunEntry> Timeline::asRun(qint64 now) const {
    std::vector<AsRunEntry> log;
    // Follows the m_nextStarted chain from the top, visiting only rows with an actual start, so
    // actualDuration always has a value here.
    for (int y = m_nextStarted[0]; y > 0; y = m_nextStarted[size_t(y)]) {
        const Row& r = row(y);
        log.push_back(
            AsRunEntry{y, plannedStartOf(y), *r.actualStart, r.counted ? r.planned : 0, *actualDuration(y, now)});
    }
    return log;
}

qint64 Timeline::expectedBlockEnd(int block, qint64 now) const {
    const Block& b = m_blocks[size_t(block)];
    // The row after the block's last row is its next break. If that row was passed over, or the
    // show ended before it started, the projected end is used instead.
    if (b.last < rows())
        if (const auto start = expectedStart(b.last + 1, now))
            return *start;
    return status(now).projectedEnd;
}

Status Timeline::status(qint64 now) const {
    Status s;
    // Once the show has ended, current and next read 0 while projectedEnd keeps the end time.
    s.current = m_ended ? 0 : m_current;
    s.next = m_ended ? 0 : nextCounted(m_current);
    s.plannedEnd = m_start + m_length;
    s.toHardOut = s.plannedEnd - now;
    s.ended = m_ended.has_value();
    // Elapsed and remaining stay 0 before the start and after the end. An uncounted row on air
    // gives remaining = -elapsed.
    if (m_current > 0 && !m_ended) {
        const Row& r = row(m_current);
        s.elapsed = now - *r.actualStart;
        s.remaining = (r.counted ? r.planned : 0) - s.elapsed;
    }
    s.projectedEnd = m_ended ? *m_ended : expectedEndOfCurrent(now) + plannedBetween(m_current + 1, rows());
    s.overUnder = s.projectedEnd - s.plannedEnd;
    if (!m_ended) {
        // With no row on air this reads m_nextBreak[0], the first break from the top. Rows after
        // the one on air have no actual start, so expectedStart gives the break a value.
        s.nextBreak = m_nextBreak[size_t(m_current)];
        if (s.nextBreak)
            s.toNextBreak = *expectedStart(s.nextBreak, now) - now;
    }
    return s;
}

Severity severity(qint64 overUnder) {
    // Example: 0 or less is Good, 30 is Warning, 31 is Bad.
    return overUnder <= 0 ? Severity::Good : overUnder <= kWarnOver ? Severity::Warning : Severity::Bad;
}

ClockForm ClockForm::of(const QLocale& locale) {
    ClockForm f;
    // The locale counts as 12-hour when its short time format contains an AM/PM marker, a or A.
    f.twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1String("a"), Qt::CaseInsensitive);
    f.am = locale.amText();
    f.pm = locale.pmText();
    return f;
}

void appendClock(ShortText& out, qint64 secondsOfDay, const ClockForm& form) {
    const qint64 v = TimeText::dayClock(secondsOfDay);
    // Example: 65015 seconds is 18:03:35. In 12-hour form h % 12 gives 6 with no leading zero, and
    // midnight and noon show as 12.
    const qint64 h = v / 3600, m = v % 3600 / 60, s = v % 60;
    const auto two = [&out](qint64 n) {
        out.append(char16_t(u'0' + n / 10));
        out.append(char16_t(u'0' + n % 10));
    };
    if (form.twelveHour)
        out.appendNumber(quint64(h % 12 == 0 ? 12 : h % 12));
    else
        two(h);
    out.append(u':');
    two(m);
    out.append(u':');
    two(s);
    if (form.twelveHour) {
        out.append(u' ');
        for (QChar c : h < 12 ? form.am : form.pm)
            out.append(c.unicode());
    }
}

const char* severityColour(Severity s) {
    switch (s) {
    case Severity::Good:
        return "#1b7f2a";
    case Severity::Warning:
        return "#c77700";
    case Severity::Bad:
        return "#c62828";
    }
    // Reached only for a value outside the enum's three names; it returns the Good colour.
    return "#1b7f2a";
}

QString severityWords(Severity s) {
    switch (s) {
    case Severity::Good:
        return QStringLiteral("on time or under");
    case Severity::Warning:
        return QStringLiteral("a little over");
    case Severity::Bad:
        return QStringLiteral("over");
    }
    return QString();
}

QString clockText(const QTime& time, const QLocale& locale) {
    ShortText t;
    // Whole seconds of the day; the milliseconds are dropped.
    appendClock(t, time.msecsSinceStartOfDay() / 1000, ClockForm::of(locale));
    return t.toString();
}

QString overUnderText(qint64 difference) {
    if (difference == 0)
        return QStringLiteral("ON TIME");
    // The sign picks the word and the magnitude is formatted, so -80 gives UNDER 1:20.
    return (difference > 0 ? QStringLiteral("OVER ") : QStringLiteral("UNDER ")) +
           TimeText::display(difference > 0 ? difference : -difference);
}

QString signedDuration(qint64 seconds) {
    // Example: -20 gives -0:20 and 3725 gives 1:02:05.
    return seconds < 0 ? QLatin1Char('-') + TimeText::display(-seconds) : TimeText::display(seconds);
}

} // namespace Live
