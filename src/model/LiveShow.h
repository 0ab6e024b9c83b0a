#pragma once

#include "model/EditStep.h"
#include "rundown/ShowSettings.h"
#include "timing/LiveTimeline.h"

#include <QList>

#include <QStringList>
#include <functional>

class StyleGrid;

// A rundown on air: its rows' actual starts (kept as row extras, so they save, move and undo with the
// rows) read into a Live::Timeline, and the edits that start, advance and reset the show described as
// row changes for the edit pipeline. It reads the grid only when told that the rundown changed, so the
// once-a-second frame costs the same whatever the rundown's size.
class LiveShow {
public:
    explicit LiveShow(const StyleGrid& grid) : m_grid(grid) {}

    // The rundown's rows or the show settings changed: the next question reads the grid again.
    void invalidate() { m_dirty = true; }
    // The show's settings and the length it times against (the settings' own, or the preferences').
    void setShow(const ShowSettings& settings, qint64 length);

    const Live::Timeline& timeline(qint64 now) const;
    bool started() const;
    bool ended() const { return timeline(0).ended(); }

    // What the on-air displays show at `now`.
    Live::Frame frame(const QDateTime& now) const;

    // The row changes of the show's edits, as steps' EditRowsChange; none when there is nothing to do.
    // Start Show: the first counted row goes on air at `now`.
    std::optional<EditRowsChange> startShow(qint64 now) const;
    // Next: the next counted row after the one on air goes on air at `now`; none left: none.
    std::optional<EditRowsChange> next(qint64 now) const;
    // Reset Show: every row's on-air mark is taken away.
    std::optional<EditRowsChange> reset() const;
    // A block's budget set on the break row y that starts it (none: taken away).
    std::optional<EditRowsChange> setBudget(int y, std::optional<qint32> budget) const;
    // The row that Next would put on air; 0 when none is left.
    int nextRow() const;

    // The as-run log as comma-separated values: a header, then per row on air its page, slug, planned
    // and actual start (times of day), planned and actual duration and over/under.
    QString asRunCsv(const QDateTime& now) const;
    // The same records, the header first; only the header before the show starts.
    QList<QStringList> asRunRecords(const QDateTime& now) const;

    // A row's on-air time, read from its extras.
    static std::optional<qint64> onAir(const StyleGrid& grid, int y);

private:
    std::optional<EditRowsChange> changeExtras(int y, const std::function<void(RowExtras&)>& change) const;
    std::optional<EditRowsChange> markOnAir(int y, qint64 now) const;
    void rebuild() const;

    const StyleGrid& m_grid;
    ShowSettings m_settings;
    qint64 m_length = 3600;
    mutable Live::Timeline m_timeline;
    mutable bool m_dirty = true;
};
