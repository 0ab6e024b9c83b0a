/*
 * Builds read-only text about the show from OnAir's settings, its live timeline and its grid.
 * blockName and blockBudget name a block and find its budget. blockLine uses them for a break row,
 * and breakBar puts the row's slug in front. titleLines and liveLine format the header and the
 * status line, and liveBack renders a row's start in the Back column's form.
 */
#include "model/ShowReport.h"

#include "grid/StyleGrid.h"
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "timing/TimeText.h"

namespace {
constexpr int kLetteredBlocks = 16; // A to P, as the page numbers letter them

QString clockOf(qint64 moment) {
    return Live::clockText(QDateTime::fromSecsSinceEpoch(moment).time());
}

QString twoSpaced(const QStringList& parts) {
    return parts.join(QStringLiteral("  "));
}
} // namespace

namespace ShowReport {

QString blockName(int block) {
    // Block 0 gives "A" and block 15 gives "P". Block 16 gives "17", the one-based number.
    return block < kLetteredBlocks ? QString(QChar(u'A' + block)) : QString::number(block + 1);
}

std::optional<qint32> blockBudget(const OnAir& show, int block) {
    // The first block's budget comes from the settings without looking at the timeline, so it
    // exists even when there are no blocks.
    if (block == 0)
        return show.settings().firstBlockBudget;
    const Live::Timeline& line = show.live().timeline(0);
    if (block < 0 || size_t(block) >= line.blocks().size())
        return std::nullopt;
    const QStringList& fields = show.grid().rowExtras(line.blocks()[size_t(block)].first);
    // A break row without extras has no budget. Otherwise the budget is whatever the parsed fields
    // hold, which may itself be empty.
    return fields.isEmpty() ? std::nullopt : RowExtras::fromFields(fields).budget;
}

QStringList titleLines(const RundownDocument& doc) {
    const OnAir& show = doc.onAir();
    const ShowSettings& s = show.settings();
    // Without show settings there are no title lines at all.
    if (s.isEmpty())
        return {};
    QStringList first;
    if (!s.name.isEmpty())
        first << s.name;
    if (s.airDate.isValid())
        first << QLocale().toString(s.airDate, QLocale::ShortFormat);
    QStringList second;
    if (s.start)
        second << QStringLiteral("Start ") + Live::clockText(QTime(0, 0).addSecs(*s.start));
    second << QStringLiteral("Length ") + TimeText::display(show.length());
    second << QStringLiteral("Total ") + doc.TotalTime();
    second << Live::overUnderText(show.frame().overUnder);
    QStringList lines;
    // The first line appears only when there is a name or a valid air date. The second always
    // carries length, total and over/under.
    if (!first.isEmpty())
        lines << twoSpaced(first);
    lines << twoSpaced(second);
    return lines;
}

QString blockLine(const OnAir& show, int y, qint64 now) {
    const Live::Timeline& line = show.live().timeline(now);
    if (y < 1 || y > line.rows() || !line.row(y).isBreak)
        return {};
    const int block = line.blockOf(y);
    const Live::Block& b = line.blocks()[size_t(block)];
    // A break row that is not the first row of its block gets no line.
    if (b.first != y)
        return {};
    QStringList parts{QStringLiteral("Block ") + blockName(block), TimeText::display(b.planned)};
    if (const auto budget = blockBudget(show, block)) {
        parts.last() += QStringLiteral(" of ") + TimeText::display(*budget);
        // The over/under is planned minus budget, for example 6:30 against 7:00 gives -30 seconds.
        parts << Live::overUnderText(b.planned - *budget);
    }
    // "ends in" appears only while live and while the current row belongs to this block.
    if (show.isLive() && line.blockOf(line.current()) == block)
        parts << QStringLiteral("ends in ") + Live::signedDuration(line.expectedBlockEnd(block, now) - now);
    return twoSpaced(parts);
}

QString breakBar(const OnAir& show, int y, qint64 now) {
    const QString block = blockLine(show, y, now);
    if (block.isEmpty())
        return {};
    const QString slug = show.grid().CellText(RundownColumns::Slug, y);
    return slug.isEmpty() ? block : slug + QStringLiteral("    ") + block;
}

QString liveLine(const Live::Frame& frame) {
    // Empty before going live and after the show has ended.
    if (!frame.live || frame.ended)
        return {};
    QStringList parts{QStringLiteral("ON AIR ") + frame.currentSlug + QStringLiteral("  ") +
                      TimeText::display(frame.elapsed) + QStringLiteral(" / ") + Live::signedDuration(frame.remaining) +
                      QStringLiteral(" left")};
    // The BREAK part appears only when a next break exists.
    if (frame.toNextBreak)
        parts << QStringLiteral("BREAK in ") + Live::signedDuration(*frame.toNextBreak);
    parts << QStringLiteral("OUT in ") + Live::signedDuration(frame.toHardOut);
    return parts.join(QStringLiteral("   "));
}

std::optional<QString> liveBack(const OnAir& show, int y, qint64 now) {
    if (!show.isLive())
        return std::nullopt;
    const Live::Timeline& line = show.live().timeline(now);
    if (y < 1 || y > line.rows())
        return std::nullopt;
    // In the Back column's own form: a time of day with back times as clock times, else the point of
    // the show, as a back time is.
    const bool clock = show.backForm().clockStart.has_value();
    const auto form = [&](qint64 moment) {
        if (clock)
            return clockOf(moment);
        // As a point of the show, the time counts seconds from the planned start. A moment 30
        // seconds before it shows as "-" followed by the display of 30.
        const qint64 into = moment - line.plannedStart();
        return into < 0 ? QLatin1Char('-') + TimeText::display(-into) : TimeText::display(into);
    };
    // An actual start always wins, even for rows already passed.
    if (const auto actual = line.row(y).actualStart)
        return form(*actual);
    // A row above the current one with no actual start, or a row that is neither counted nor a
    // break, gets nothing.
    if (y < line.current() || !(line.row(y).counted || line.row(y).isBreak))
        return std::nullopt;
    if (const auto expected = line.expectedStart(y, now))
        return QChar(0x2248) + form(*expected);
    return std::nullopt;
}

} // namespace ShowReport
