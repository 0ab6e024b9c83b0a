/*
 * Runs the Timing routines against the document's grid and show settings. It keeps the last total
 * and over/under texts and passes them out through the document's signals only when they change.
 * Time Me works on the first selected row and then moves the selection down.
 */
#include "model/RundownTiming.h"

#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "timing/Timing.h"

RundownTiming::RundownTiming(RundownDocument& document) : m_document(document) {}

void RundownTiming::additup(int first, int timecol, int sumcol, int backcol) {
    StyleGrid& grid = m_document.rundown();
    // Drawing is held while the sums and back times are rewritten. Clearing the time edit ends any
    // pending recomputation.
    StyleGridDrawingLock lock(grid);
    m_document.setTimeedit(0);
    const OnAir& show = m_document.onAir();
    setTotalTime(Timing::additup(grid, first, timecol, sumcol, backcol, show.length(), show.backForm()));
}

QString RundownTiming::findstarttime(int row, int sumcol) const {
    return Timing::findstarttime(m_document.rundown(), row, sumcol);
}

void RundownTiming::timeoverunder() {
    StyleGrid& grid = m_document.rundown();
    const int row = grid.Selection().FirstSelectedRow();
    // With no selected row, nothing is computed and the selection stays.
    if (row <= 0)
        return;
    setOverunder(overUnderVerdict(row));
    grid.MoveSelectionDown();
}

QString RundownTiming::overUnderVerdict(int row) const {
    const QString back = m_document.rundown().CellText(RundownColumns::Back, row);
    if (back.isEmpty())
        return QString();
    const QDateTime clockNow = m_document.clock().now();
    // A show with a planned start: the row's due moment against the full time of day.
    if (const auto start = m_document.showSettings().plannedStart(clockNow)) {
        const auto seconds =
            Timing::backSeconds(m_document.rundown(), row, RundownColumns::Time, m_document.showLength());
        return seconds ? Timing::overUnderAt(start->toSecsSinceEpoch() + *seconds, clockNow.toSecsSinceEpoch())
                       : QString();
    }
    // Otherwise only minutes and seconds count: at 17:42:05 this passes 42*60+5 = 2525, and the
    // hour is dropped.
    const QTime now = clockNow.time();
    return Timing::overUnder(back, now.minute() * 60 + now.second());
}

void RundownTiming::setTotalTime(const QString& text) {
    // The same text returns early, so repeated results emit nothing.
    if (m_totalTime == text)
        return;
    m_totalTime = text;
    Q_EMIT m_document.TotalTimeChanged(text);
}

void RundownTiming::setOverunder(const QString& text) {
    if (m_overunder == text)
        return;
    m_overunder = text;
    Q_EMIT m_document.overunderChanged(text);
}
