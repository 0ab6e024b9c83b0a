/*
 * Checks Live::Timeline at chosen clock times around T0. setShow gives the planned start and
 * length, setRows the rows and setEnded the end; status, expectedStart, actualDuration, blocks and
 * asRun then read the result for a given now. Row numbers in these calls count from 1, while the
 * vector from showRows counts from 0, so rows[4] is row 5. The over/under and duration texts, the
 * clock text per locale and the severity levels are checked as well.
 */
#include "timing/LiveTimeline.h"

#include <QTest>

#include <array>

// The live timing of a show against chosen clock times: what the row on air has run and has left,
// the expected starts, the break and hard-out countdowns and the projected over/under.
class TstLiveTimeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beforeTheShow();
    void runThroughTheShow();
    void floatingAStoryPullsTheShowIn();
    void blocks();
    void texts_data();
    void texts();
    void clockForms();
};

namespace {
// A 30-minute show starting at T0: open 0:30, two stories, a break, a story, a skipped story, close.
constexpr qint64 T0 = 1'797'000'000;
std::vector<Live::Row> showRows() {
    // Timed rows are counted; the third field marks the break that sits at row 4, and the
    // uncounted 60-second row is the skipped one.
    auto timed = [](qint64 s) { return Live::Row{s, true, false, {}}; };
    return {
        timed(30), timed(120), timed(90), Live::Row{0, false, true, {}}, timed(180), Live::Row{60, false, false, {}},
        timed(30)};
}
Live::Timeline timeline(std::vector<Live::Row> rows) {
    Live::Timeline t;
    t.setShow(T0, 1800);
    t.setRows(std::move(rows));
    return t;
}
} // namespace

void TstLiveTimeline::beforeTheShow() {
    const Live::Timeline t = timeline(showRows());
    // Only counted rows add up: 30 + 120 + 90 + 180 + 30 = 450, with the skipped 60 left out.
    QCOMPARE(t.plannedTotal(), 450);
    const Live::Status s = t.status(T0 - 60);
    // Nothing is on air before the start, shown as row 0.
    QCOMPARE(s.current, 0);
    QCOMPARE(s.next, 1);
    QCOMPARE(s.projectedEnd, T0 + 450);
    // 450 planned against 1800 gives 1350 seconds under.
    QCOMPARE(s.overUnder, 450 - 1800);
    // The hard out is at T0 + 1800, seen here from T0 - 60.
    QCOMPARE(s.toHardOut, 1860);
    QCOMPARE(s.nextBreak, 4);
    // The break is expected at T0 + 240, after the first three rows, which is 300 seconds away.
    QCOMPARE(s.toNextBreak, 300);
    // The break takes no time, so row 5 starts when the break does.
    QCOMPARE(t.expectedStart(5, T0 - 60), T0 + 240);
    QCOMPARE(t.expectedStart(7, T0 - 60), T0 + 420);
    QCOMPARE(t.plannedStartOf(7), T0 + 420);
    // Not started by the planned start: everything slides with the clock.
    QCOMPARE(t.status(T0 + 10).projectedEnd, T0 + 460);
    // Still unstarted at T0 + 10, row 2 is expected 30 seconds after now rather than at T0 + 30.
    QCOMPARE(t.expectedStart(2, T0 + 10), T0 + 40);
}

void TstLiveTimeline::runThroughTheShow() {
    std::vector<Live::Row> rows = showRows();
    rows[0].actualStart = T0 + 5; // a late start
    Live::Timeline t = timeline(rows);
    // Row 1 started at T0 + 5, so at T0 + 20 it has run 15 of its 30 seconds and is due off at T0
    // + 35; the break, 120 + 90 later, is 225 seconds away.
    Live::Status s = t.status(T0 + 20);
    QCOMPARE(s.current, 1);
    QCOMPARE(s.next, 2);
    QCOMPARE(s.elapsed, 15);
    QCOMPARE(s.remaining, 15);
    QCOMPARE(s.projectedEnd, T0 + 35 + 420);
    QCOMPARE(s.toNextBreak, 225);
    QCOMPARE(t.expectedStart(2, T0 + 20), T0 + 35);

    rows[1].actualStart = T0 + 40; // story A runs long: planned to end at 2:40, still on at 3:20
    t.setRows(rows);
    // At T0 + 200, row 2 has run 160 of its 120 seconds; since it has overrun, the rest (90 + 180
    // + 30 = 300) is projected from now.
    s = t.status(T0 + 200);
    QCOMPARE(s.current, 2);
    QCOMPARE(s.elapsed, 160);
    QCOMPARE(s.remaining, -40);
    QCOMPARE(s.projectedEnd, T0 + 200 + 300);
    QCOMPARE(s.overUnder, 500 - 1800);
    // An overrunning row pushes the next expected start to now.
    QCOMPARE(t.expectedStart(3, T0 + 200), T0 + 200);
    QCOMPARE(t.expectedStart(5, T0 + 200), T0 + 290);
    // A finished row lasts until the next row started (40 - 5); the row on air lasts until now.
    QCOMPARE(t.actualDuration(1, T0 + 200), 35);
    QCOMPARE(t.actualDuration(2, T0 + 200), 160);
    QVERIFY(!t.actualDuration(3, T0 + 200));
    QCOMPARE(t.expectedStart(1, T0 + 200), T0 + 5); // a row that went on air is expected when it went

    rows[2].actualStart = T0 + 210;
    rows[4].actualStart = T0 + 300; // the break row is not counted: Next passes over it
    t.setRows(rows);
    QCOMPARE(t.nextCounted(3), 5);
    QCOMPARE(t.nextCounted(5), 7); // the skipped row is passed over too
    s = t.status(T0 + 310);
    // No break lies ahead, shown as 0.
    QCOMPARE(s.nextBreak, 0);
    // Row 5 started at T0 + 300 and is due off at T0 + 480, with the close's 30 seconds following.
    QCOMPARE(s.projectedEnd, T0 + 480 + 30);
    // Row 3 ran until row 5 went on air (300 - 210), since break row 4 never started.
    QCOMPARE(t.actualDuration(3, T0 + 310), 90);

    rows[6].actualStart = T0 + 470;
    t.setRows(rows);
    // The end set at T0 + 505 closes row 7 at 35 seconds.
    t.setEnded(T0 + 505);
    s = t.status(T0 + 600);
    QVERIFY(s.ended);
    // After the end, no row is current or next, and the projected end is the real one.
    QCOMPARE(s.current, 0);
    QCOMPARE(s.next, 0);
    QCOMPARE(s.projectedEnd, T0 + 505);
    QCOMPARE(t.actualDuration(5, T0 + 600), 170);
    QCOMPARE(t.actualDuration(7, T0 + 600), 35);
    QVERIFY(!t.expectedStart(6, T0 + 600));

    // Only rows that went on air are logged; their planned starts accumulate from T0 over counted
    // rows.
    const std::vector<Live::AsRunEntry> log = t.asRun(T0 + 600);
    const std::vector<std::array<qint64, 5>> expected{{1, T0, T0 + 5, 30, 35},
                                                      {2, T0 + 30, T0 + 40, 120, 170},
                                                      {3, T0 + 150, T0 + 210, 90, 90},
                                                      {5, T0 + 240, T0 + 300, 180, 170},
                                                      {7, T0 + 420, T0 + 470, 30, 35}};
    QCOMPARE(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        const Live::AsRunEntry& e = log[i];
        QCOMPARE((std::array<qint64, 5>{e.row, e.plannedStart, e.actualStart, e.planned, e.actual}), expected[i]);
    }
    // Row 2 ran 170 seconds against 120 planned.
    QCOMPARE(log[1].overUnder(), 50);
}

void TstLiveTimeline::floatingAStoryPullsTheShowIn() {
    std::vector<Live::Row> rows = showRows();
    rows[0].actualStart = T0;
    rows[1].actualStart = T0 + 30;
    const qint64 before = timeline(rows).status(T0 + 60).projectedEnd;
    rows[4].counted = false; // story C floated
    const Live::Timeline t = timeline(rows);
    // Uncounting row 5 takes its 180 seconds off the projected end; row 7 now follows row 3, which
    // is due off at T0 + 150 + 90.
    QCOMPARE(t.status(T0 + 60).projectedEnd, before - 180);
    QCOMPARE(t.expectedStart(7, T0 + 60), T0 + 150 + 90);
}

void TstLiveTimeline::blocks() {
    const Live::Timeline t = timeline(showRows());
    // The break at row 4 opens the second block; block indexes count from 0, and block 1's 210 is
    // 180 + 30, without the skipped row.
    QCOMPARE(t.blocks().size(), size_t(2));
    QCOMPARE(t.blocks()[0].first, 1);
    QCOMPARE(t.blocks()[0].last, 3);
    QCOMPARE(t.blocks()[0].planned, 240);
    QCOMPARE(t.blocks()[1].first, 4);
    QCOMPARE(t.blocks()[1].planned, 210);
    QCOMPARE(t.blockOf(4), 1);
    QCOMPARE(t.expectedBlockEnd(0, T0 - 60), T0 + 240);
    QCOMPARE(t.expectedBlockEnd(1, T0 - 60), T0 + 450);
    // With no rows, the projected end is now.
    QCOMPARE(Live::Timeline().status(T0).projectedEnd, T0); // no rows at all
}

void TstLiveTimeline::texts_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("overUnder");
    QTest::addColumn<QString>("signedText");
    // A positive value means over, and an hour or more adds an hour field, as 3725 seconds giving
    // 1:02:05 shows.
    QTest::newRow("over") << qint64(20) << "OVER 0:20"
                          << "0:20";
    QTest::newRow("under") << qint64(-80) << "UNDER 1:20"
                           << "-1:20";
    QTest::newRow("on time") << qint64(0) << "ON TIME"
                             << "0:00";
    QTest::newRow("an hour over") << qint64(3725) << "OVER 1:02:05"
                                  << "1:02:05";
}

void TstLiveTimeline::texts() {
    QFETCH(qint64, seconds);
    QFETCH(QString, overUnder);
    QFETCH(QString, signedText);
    QCOMPARE(Live::overUnderText(seconds), overUnder);
    QCOMPARE(Live::signedDuration(seconds), signedText);
}

void TstLiveTimeline::clockForms() {
    // The clock text follows the locale's 24-hour or 12-hour form.
    QCOMPARE(Live::clockText(QTime(18, 3, 35), QLocale(QLocale::German)), "18:03:35");
    QCOMPARE(Live::clockText(QTime(18, 3, 35), QLocale(QLocale::English, QLocale::UnitedStates)), "6:03:35 PM");
    // Zero and below are Good, kWarnOver itself is still a Warning, and one second past it is Bad.
    QCOMPARE(Live::severity(-5), Live::Severity::Good);
    QCOMPARE(Live::severity(0), Live::Severity::Good);
    QCOMPARE(Live::severity(Live::kWarnOver), Live::Severity::Warning);
    QCOMPARE(Live::severity(Live::kWarnOver + 1), Live::Severity::Bad);
}

QTEST_GUILESS_MAIN(TstLiveTimeline)
#include "tst_livetimeline.moc"
