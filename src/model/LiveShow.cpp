/*
 * Reads the grid's Time cells and per-row extras into a Live::Timeline and answers live-show
 * questions from it: whether the show started, which row is next, a frame of clocks for a display,
 * and an as-run report. The timeline is rebuilt lazily while m_dirty is set, and its start is set
 * again on each call for the moment asked about. The on-air actions never touch the grid: each
 * returns an EditRowsChange of before and after row contents for the caller to apply, or nullopt
 * when there is nothing to do.
 */
#include "model/LiveShow.h"

#include "files/Csv.h"
#include "grid/StyleGrid.h"
#include "rundown/RowKinds.h"
#include "timing/TimeText.h"

namespace C = RundownColumns;

namespace {
RowExtras extrasOf(const StyleGrid& grid, int y) {
    const QStringList& fields = grid.rowExtras(y);
    // A row without extras gets default RowExtras rather than parsing an empty field list.
    return fields.isEmpty() ? RowExtras{} : RowExtras::fromFields(fields);
}

QString timeOfDay(qint64 moment) {
    // Seconds since the epoch shown as a local time of day.
    return QDateTime::fromSecsSinceEpoch(moment).time().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

std::optional<qint64> LiveShow::onAir(const StyleGrid& grid, int y) {
    // A row without extras has never gone on air.
    return grid.rowExtras(y).isEmpty() ? std::nullopt : extrasOf(grid, y).onAir;
}

void LiveShow::setShow(const ShowSettings& settings, qint64 length) {
    m_settings = settings;
    m_length = length;
    m_dirty = true;
}

void LiveShow::rebuild() const {
    const int rows = m_grid.Rows();
    std::vector<Live::Row> live(size_t(rows), Live::Row{});
    std::optional<qint64> offAir;
    for (int y = 1; y <= rows; ++y) {
        Live::Row& r = live[size_t(y - 1)];
        r.isBreak = RowKinds::isBreak(m_grid, y);
        // Skipped rows keep counted false and planned 0; so does a row whose Time text is not
        // valid.
        if (!RowKinds::isSkipped(m_grid, y)) {
            const TimeText::Reading t = TimeText::read(m_grid.cellTextView(C::Time, y));
            r.counted = t.kind == TimeText::Kind::Valid;
            r.planned = r.counted ? t.seconds : 0;
        }
        if (!m_grid.rowExtras(y).isEmpty()) {
            const RowExtras extras = extrasOf(m_grid, y);
            r.actualStart = extras.onAir;
            if (extras.onAir)
                offAir = extras.offAir; // only the last row on air can have ended the show
        }
    }
    m_timeline.setRows(std::move(live));
    m_timeline.setEnded(offAir);
    m_dirty = false;
}

bool LiveShow::started() const {
    // Most rundowns never go on air, and every window asks this after every edit: a row marked on
    // air carries extras, so without any the timeline need not be rebuilt just to say no.
    if (m_dirty) {
        // A scan for extras costs less than a rebuild and runs only while the timeline is stale.
        bool anyExtras = false;
        for (int y = 1; y <= m_grid.Rows() && !anyExtras; ++y)
            anyExtras = !m_grid.rowExtras(y).isEmpty();
        if (!anyExtras)
            return false;
    }
    return timeline(0).started();
}

const Live::Timeline& LiveShow::timeline(qint64 now) const {
    if (m_dirty)
        rebuild();
    // Without a planned start the show starts when it is started; until then it would start now.
    qint64 start = now;
    // nextStarted(0) is the first row with an actual start, 0 for none. The planned start is
    // resolved near that row's start, or near now; without one, the first actual start is used,
    // and with neither the show starts now.
    const int first = m_timeline.nextStarted(0);
    const QDateTime near = QDateTime::fromSecsSinceEpoch(first ? *m_timeline.row(first).actualStart : now);
    if (const auto planned = m_settings.plannedStart(near))
        start = planned->toSecsSinceEpoch();
    else if (first)
        start = *m_timeline.row(first).actualStart;
    m_timeline.setShow(start, m_length);
    return m_timeline;
}

Live::Frame LiveShow::frame(const QDateTime& now) const {
    const qint64 t = now.toSecsSinceEpoch();
    const Live::Timeline& line = timeline(t);
    const Live::Status s = line.status(t);
    Live::Frame f;
    f.now = now;
    // A current row above 0 means a row is on air.
    f.live = s.current > 0;
    f.ended = s.ended;
    f.showName = m_settings.name;
    if (s.current > 0)
        f.currentSlug = m_grid.CellText(C::Slug, s.current);
    f.elapsed = s.elapsed;
    f.remaining = s.remaining;
    if (s.next > 0)
        f.nextSlug = m_grid.CellText(C::Slug, s.next);
    f.overUnder = s.overUnder;
    f.toHardOut = s.toHardOut;
    // With no break ahead, toNextBreak keeps its default.
    if (s.nextBreak > 0)
        f.toNextBreak = s.toNextBreak;
    return f;
}

int LiveShow::nextRow() const {
    const Live::Timeline& line = timeline(0);
    // An ended show has no next row; otherwise it is the next counted row after the current one.
    return line.ended() ? 0 : line.nextCounted(line.current());
}

// One row's change of extras, as the pipeline takes it.
std::optional<EditRowsChange> LiveShow::changeExtras(int y, const std::function<void(RowExtras&)>& change) const {
    // An out-of-range row gives nullopt; after is a copy of before with only the extras replaced.
    if (y < 1 || y > m_grid.Rows())
        return std::nullopt;
    EditRowsChange rows;
    rows.first = y;
    rows.before = {m_grid.rowContents(y)};
    StyleGridRowContents after = rows.before.front();
    RowExtras extras = extrasOf(m_grid, y);
    change(extras);
    after.extras = extras.toFields();
    rows.after = {std::move(after)};
    return rows;
}

std::optional<EditRowsChange> LiveShow::markOnAir(int y, qint64 now) const {
    return changeExtras(y, [now](RowExtras& e) {
        e.onAir = now;
        // Marking a row on air clears any off-air time, so a row that had ended the show is live
        // again.
        e.offAir.reset();
    });
}

std::optional<EditRowsChange> LiveShow::setBudget(int y, std::optional<qint32> budget) const {
    // An equal budget gives nullopt, so no change is produced.
    if (y < 1 || y > m_grid.Rows() || extrasOf(m_grid, y).budget == budget)
        return std::nullopt;
    return changeExtras(y, [budget](RowExtras& e) { e.budget = budget; });
}

std::optional<EditRowsChange> LiveShow::startShow(qint64 now) const {
    // Nothing happens once started. Otherwise the first counted row goes on air; with no counted
    // row, nextCounted gives 0 and changeExtras returns nullopt.
    if (timeline(now).started())
        return std::nullopt;
    return markOnAir(timeline(now).nextCounted(0), now);
}

std::optional<EditRowsChange> LiveShow::next(qint64 now) const {
    const Live::Timeline& line = timeline(now);
    if (!line.started() || line.ended())
        return std::nullopt;
    // A following counted row goes on air; with none left, the current row gets its off-air time.
    if (const int y = line.nextCounted(line.current()))
        return markOnAir(y, now);
    // The last row comes off air: the show ends.
    return changeExtras(line.current(), [now](RowExtras& e) { e.offAir = now; });
}

std::optional<EditRowsChange> LiveShow::reset() const {
    // The marks lie between the first row that went on air and the last (the timeline knows both).
    const Live::Timeline& line = timeline(0);
    const int first = line.nextStarted(0);
    if (!first)
        return std::nullopt;
    EditRowsChange change;
    change.first = first;
    // Covers rows first to current one for one, so before and after stay the same size. Example:
    // first 3, current 6 gives rows 3 to 6. Only onAir and offAir are cleared; other extras such
    // as the budget are kept, and rows without extras are copied unchanged.
    for (int y = first; y <= line.current(); ++y) {
        change.before.push_back(m_grid.rowContents(y));
        StyleGridRowContents after = change.before.back();
        if (!after.extras.isEmpty()) {
            RowExtras e = RowExtras::fromFields(after.extras);
            e.onAir.reset();
            e.offAir.reset();
            after.extras = e.toFields();
        }
        change.after.push_back(std::move(after));
    }
    return change;
}

QString LiveShow::asRunCsv(const QDateTime& now) const {
    return Csv::table(asRunRecords(now));
}

QList<QStringList> LiveShow::asRunRecords(const QDateTime& now) const {
    const qint64 t = now.toSecsSinceEpoch();
    // The header row comes first, then one record per as-run entry.
    QList<QStringList> records{{QStringLiteral("Page"), QStringLiteral("Slug"), QStringLiteral("Planned start"),
                                QStringLiteral("Actual start"), QStringLiteral("Planned"), QStringLiteral("Actual"),
                                QStringLiteral("Over/Under")}};
    for (const Live::AsRunEntry& e : timeline(t).asRun(t)) {
        const qint64 d = e.overUnder();
        records.append({m_grid.CellText(C::PG, e.row), m_grid.CellText(C::Slug, e.row), timeOfDay(e.plannedStart),
                        timeOfDay(e.actualStart), TimeText::display(e.planned), TimeText::display(e.actual),
                        (d > 0 ? QStringLiteral("+") : QString()) + Live::signedDuration(d)});
    }
    return records;
}
