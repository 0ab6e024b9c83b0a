#pragma once

#include "grid/GridText.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The timing of a show on air. Rows carry their planned durations and, once marked on air, the clock
// time they started; from those and the clock the timeline tells where the show stands: the row on
// air, how long it has run and has left, when each coming row is expected to start, the time to the
// next break and to the hard out, and the projected end against the planned end.
//
// Every time is whole seconds since the epoch; durations are seconds. Building costs one pass over
// the rows; every question after that is answered in constant time, so the once-a-second update of a
// live window does not grow with the rundown.
namespace Live {

struct Row {
    qint64 planned = 0;   // the Time cell's duration; 0 when the row is not counted
    bool counted = false; // a valid Time and not skipped: the show spends time on it
    bool isBreak = false;
    std::optional<qint64> actualStart; // when the row went on air
};

struct Status {
    int current = 0;         // the row on air; 0 before the show starts
    int next = 0;            // the next counted row after it; 0 when none is left
    qint64 elapsed = 0;      // how long the row on air has run
    qint64 remaining = 0;    // its planned duration less that; negative once it runs long
    qint64 plannedEnd = 0;   // the planned start plus the show's length: the hard out
    qint64 projectedEnd = 0; // when the show will end, from the actual times so far and the plan
    qint64 overUnder = 0;    // projectedEnd - plannedEnd: above 0 the show runs over (heavy)
    qint64 toHardOut = 0;    // plannedEnd - now
    int nextBreak = 0;       // the next break row after the row on air; 0 when none is left
    qint64 toNextBreak = 0;  // until the next break is expected to start (when there is one)
    bool ended = false;      // the last row has come off air
};

// One block: the rows from one break row to the next (the first block starts at row 1, every other
// one at its break row).
struct Block {
    int first = 0;
    int last = 0;
    qint64 planned = 0; // the durations of its counted rows
};

// One line of the as-run log: a row that went on air, planned against actual.
struct AsRunEntry {
    int row = 0;
    qint64 plannedStart = 0;
    qint64 actualStart = 0;
    qint64 planned = 0;
    qint64 actual = 0; // up to now for the row on air
    qint64 overUnder() const { return actual - planned; }
};

class Timeline {
public:
    // The planned start (seconds since the epoch) and length of the show.
    void setShow(qint64 plannedStart, qint64 length);
    // The rows, in rundown order (row 1 first). Costs one pass.
    void setRows(std::vector<Row> rows);
    // The last row came off air at `time`; nullopt while the show runs.
    void setEnded(std::optional<qint64> time) { m_ended = time; }

    int rows() const { return int(m_rows.size()); }
    const Row& row(int y) const { return m_rows[size_t(y - 1)]; }
    qint64 plannedStart() const { return m_start; }
    qint64 length() const { return m_length; }
    // The durations of every counted row.
    qint64 plannedTotal() const { return m_prefix.back(); }
    // The row on air: the last row with an actual start; 0 before the show.
    int current() const { return m_current; }
    bool started() const { return m_current > 0; }
    bool ended() const { return m_ended.has_value(); }

    Status status(qint64 now) const;

    // The first counted row after `y` (0: from the top); 0 when none is left. "Next" marks it on air.
    int nextCounted(int y) const;
    // The first row after `y` (0: from the top) that went on air; 0 when none did.
    int nextStarted(int y) const;
    // When row y starts by the plan: the planned start plus the durations above it.
    qint64 plannedStartOf(int y) const;
    // When row y is expected to start: its actual start once it has one; for a row still to come, the
    // end of the row on air (never before now) plus the planned durations between. Rows passed over
    // without going on air have none.
    std::optional<qint64> expectedStart(int y, qint64 now) const;
    // How long row y ran (up to now for the row on air); none for a row that did not go on air.
    std::optional<qint64> actualDuration(int y, qint64 now) const;

    // The rows that went on air, in rundown order.
    std::vector<AsRunEntry> asRun(qint64 now) const;

    const std::vector<Block>& blocks() const { return m_blocks; }
    // The block holding row y (an index into blocks()).
    int blockOf(int y) const { return m_blockOf[size_t(y)]; }
    // When the block is expected to end: the expected start of the row after it, or the projected end.
    qint64 expectedBlockEnd(int block, qint64 now) const;

private:
    qint64 expectedEndOfCurrent(qint64 now) const;
    // The durations of counted rows from a to b inclusive (empty when b < a).
    qint64 plannedBetween(int a, int b) const { return b < a ? 0 : m_prefix[size_t(b)] - m_prefix[size_t(a - 1)]; }

    std::vector<Row> m_rows;
    std::vector<qint64> m_prefix{0};   // m_prefix[y]: durations of counted rows 1..y
    std::vector<int> m_nextCounted{0}; // m_nextCounted[y]: first counted row after y, 0 none
    std::vector<int> m_nextBreak{0};   // first break row after y, 0 none
    std::vector<int> m_nextStarted{0}; // first row after y with an actual start, 0 none
    std::vector<int> m_blockOf{0};
    std::vector<Block> m_blocks;
    int m_current = 0;
    qint64 m_start = 0;
    qint64 m_length = 0;
    std::optional<qint64> m_ended;
};

// What the on-air displays show each second, taken from one status and the rundown's texts.
struct Frame {
    bool live = false; // the show has started and not ended
    bool ended = false;
    QDateTime now;
    QString showName;
    QString currentSlug; // the row on air
    qint64 elapsed = 0;
    qint64 remaining = 0;
    QString nextSlug;
    qint64 overUnder = 0;
    qint64 toHardOut = 0;
    std::optional<qint64> toNextBreak;
};

// How an over/under looks: on time or under is good; a little over (up to kWarnOver) is a warning.
enum class Severity { Good, Warning, Bad };
constexpr qint64 kWarnOver = 30;
Severity severity(qint64 overUnder);
// Its colour (green, amber, red as "#rrggbb") and its words for a screen reader.
const char* severityColour(Severity s);
QString severityWords(Severity s);

// "OVER 0:20", "UNDER 1:20" or "ON TIME" for a difference (above 0: over).
QString overUnderText(qint64 difference);
// A time of day with seconds, in the locale's 12- or 24-hour form: "18:03:35", "6:03:35 PM".
QString clockText(const QTime& time, const QLocale& locale = QLocale());

// The same, written by hand into a buffer for the many Back cells of a recomputation.
struct ClockForm {
    bool twelveHour = false;
    QString am, pm;
    static ClockForm of(const QLocale& locale);
};
void appendClock(ShortText& out, qint64 secondsOfDay, const ClockForm& form);
// A signed duration as the live displays show it: "1:05", "-0:20", "1:02:05".
QString signedDuration(qint64 seconds);

} // namespace Live
