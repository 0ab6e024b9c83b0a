#pragma once

#include "timing/LiveTimeline.h"

#include <QString>
#include <QStringList>

#include <optional>

class OnAir;
class RundownDocument;

// The show put into words for the window, the printout and the workbook: the title lines, a block's
// line on its break bar, the live status line and a coming row's expected start. Everything here reads
// the show; nothing changes it.
namespace ShowReport {

// The block's name as its page numbers letter it: "A" for the first, "B" after the first break, ...,
// bare numbers past "P".
QString blockName(int block);
// The budget of a block (an index into the timeline's blocks), if one is set: the first block's lives
// in the show settings, every other one's on its break row.
std::optional<qint32> blockBudget(const OnAir& show, int block);

// "Evening News  12/13/26" and "Start 17:30:00  Length 30:00  Total 28:30  UNDER 1:30": the title lines of
// a printout or workbook; none for a rundown without show settings, whose output stays as it always was.
QStringList titleLines(const RundownDocument& doc);

// The line on break row y's bar: "Block B  6:30", with a budget "Block B  6:30 of 7:00  UNDER 0:30", and
// while the block is on air "… ends in 3:10". Empty for a row that starts no block.
QString blockLine(const OnAir& show, int y, qint64 now);

// What break row y's bar shows with a show: its slug, then its block line; empty when it has none.
QString breakBar(const OnAir& show, int y, qint64 now);

// While live: "ON AIR Lead  5:50 / 2:10 left   BREAK in 5:30   OUT in 12:00"; empty otherwise.
QString liveLine(const Live::Frame& frame);

// What the Back column shows for row y while the show is live, in its own form (the point of the show,
// or a time of day with back times as clock times): when a row on air or done started ("2:10"), when
// one to come is expected to start ("≈12:40"); none when the show is not live or the row gets no
// start (skipped, or passed over).
std::optional<QString> liveBack(const OnAir& show, int y, qint64 now);

} // namespace ShowReport
