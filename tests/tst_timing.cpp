/*
 * Tests the rundown timing engine by building rows in a DocFixture, running the document's
 * recomputation and comparing the TRT, Back and total texts it writes. The data-driven cases trace
 * running totals, Back times, skipped and break rows, bad times, wrapping and clamping. Other
 * checks cover partial recomputation from any row, the notifications a recomputation sends, the
 * over/under verdict strings, Back written as clock times, and per-row Back seconds judged against
 * a full time of day.
 */
#include "support/TestSupport.h"
#include "timing/TimeText.h"
#include "timing/Timing.h"

#include <QSignalSpy>
#include <QTest>

namespace C = RundownColumns;

// The timing engine through the document: TRT, Back, the total and partial recomputation.
class TstTiming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recompute_data();
    void recompute();
    void emptyRundownWritesNothing();
    void partialEqualsFull();
    void partialStartsFromTrtAbove();
    void drawingLockedOnce();
    void overUnderVerdict_data();
    void overUnderVerdict();
    void backAsClockTimes_data();
    void backAsClockTimes();
    void timeMeWithAStart();
};

void TstTiming::recompute_data() {
    // Rows as "PG|Time|marker"; expected TRT and Back per row, and the total.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("showSeconds");
    QTest::addColumn<QStringList>("trt");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QString>("total");
    // Back is the show length minus the time from the row's start to the end. With 3600 and a
    // total of 4:15, row 1 gets 60:00 - 4:15 = 55:45, row 2 adds row 1's 1:30 to reach 57:15, and
    // row 3 adds 2:00 to reach 59:15.
    QTest::newRow("three rows") << QStringList{"|1:30|", "|2:00|", "|0:45|"} << 3600
                                << QStringList{"1:30 ", "3:30 ", "4:15 "} << QStringList{"55:45", "57:15", "59:15"}
                                << "4:15";
    QTest::newRow("middle skipped") << QStringList{"|1:30|", "|2:00|*SKIP", "|0:45|"} << 3600
                                    << QStringList{"1:30 ", "", "2:15 "} << QStringList{"57:45", "", "59:15"} << "2:15";
    QTest::newRow("skip marker any case") << QStringList{"|1:00|*skip", "|1:00|"} << 3600 << QStringList{"", "1:00 "}
                                          << QStringList{"", "59:00"} << "1:00";
    QTest::newRow("invalid time") << QStringList{"|1:00|", "|5|", "|1:00|"} << 3600
                                  << QStringList{"1:00 ", "X:XX", "2:00 "} << QStringList{"58:00", "X:XX", "59:00"}
                                  << "2:00";
    QTest::newRow("break between") << QStringList{"|1:00|", "Break||", "|1:00|"} << 3600
                                   << QStringList{"1:00 ", "", "2:00 "} << QStringList{"58:00", "", "59:00"} << "2:00";
    // The total of 62:30 overruns the hour, so row 1's Back is 60:00 - 62:30 = -2:30.
    QTest::newRow("over an hour, early back time")
        << QStringList{"|60:00|", "|2:30|"} << 3600 << QStringList{"1:00:00 ", "1:02:30 "}
        << QStringList{"-2:30", "57:30"} << "1:02:30";
    // 1500 minutes is 25 hours, yet the TRT reads 1:00:00. Back is 3600 - 90000 = -86400, which
    // shows as 0:00, so both texts wrap at a day.
    QTest::newRow("25 hours wraps") << QStringList{"|1500:00|"} << 3600 << QStringList{"1:00:00 "}
                                    << QStringList{"0:00"} << "1:00:00";
    QTest::newRow("twelve-hour show") << QStringList{"|5:00|", "|5:00|"} << 12 * 3600 << QStringList{"5:00 ", "10:00 "}
                                      << QStringList{"?50:00", "?55:00"} << "10:00";
    QTest::newRow("zero is timed") << QStringList{"|0:00|"} << 3600 << QStringList{"0:00 "} << QStringList{"1:00:00"}
                                   << "0:00";
    // Each time is expected to clamp to the 32-bit range of minutes. The TRT then runs 2147483647
    // min, then 2147483647 - 2147483648 = -1 min. Back for row 2 is 3600 minus -2147483648
    // minutes.
    QTest::newRow("absurd numbers do not wrap")
        << QStringList{"|99999999999999999999:00|", "|-99999999999999999999:00|"} << 3600
        << QStringList{TimeText::display(2147483647LL * 60) + u' ', TimeText::display(-60) + u' '}
        << QStringList{TimeText::backTime(3600 + 60), TimeText::backTime(3600 + 2147483648LL * 60)}
        << TimeText::display(-60);
}

void TstTiming::recompute() {
    QFETCH(QStringList, rows);
    QFETCH(int, showSeconds);
    QFETCH(QStringList, trt);
    QFETCH(QStringList, back);
    QFETCH(QString, total);
    DocFixture f;
    Settings::ShowSeconds.write(*f.prefs, showSeconds);
    QStringList lines;
    for (const QString& r : rows) {
        const QStringList p = r.split(u'|');
        // Builds a 12-cell row: the first part goes into cell 1 (PG), the second into cell 9
        // (Time) and the third into cell 11 (Skip). Cells 10 and 12, TRT and Back, are left for
        // the engine.
        lines.append(QStringLiteral("%1||||||||%2||%3|").arg(p[0], p[1], p[2]));
    }
    f.addRows(lines);
    // Marks a pending time edit so the check at the end can show that a full recomputation clears
    // it to 0.
    f.doc->setTimeedit(3);
    f.doc->additup(1);
    QCOMPARE(f.column(C::TRT), trt);
    QCOMPARE(f.column(C::Back), back);
    QCOMPARE(f.doc->TotalTime(), total);
    QCOMPARE(f.doc->timeedit(), 0);
}

void TstTiming::emptyRundownWritesNothing() {
    DocFixture f;
    // A rundown with no rows must still report "0:00" and must not touch the grid at all.
    QSignalSpy changes(&f.grid(), &StyleGrid::dataChanged);
    f.doc->additup(1);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("0:00"));
    QCOMPARE(changes.count(), 0);
}

void TstTiming::partialEqualsFull() {
    // Recomputing from any row after an edit there gives what a full recomputation gives.
    DocFixture f;
    f.addTimedRows({"1:00", "", "abc", "10:00", "59:00", "0:30", "", "3:15"});
    // Starts run from 0 through one past the last row, so out-of-range starts are covered too.
    // Only in-range rows get their Time edited before the partial pass. That result is then
    // compared with a full pass from row 1.
    for (int first = 0; first <= f.grid().Rows() + 1; ++first) {
        if (first >= 1 && first <= f.grid().Rows())
            f.grid().setCellText(C::Time, first, QStringLiteral("%1:07").arg(first));
        f.doc->additup(first);
        const QStringList trt = f.column(C::TRT), back = f.column(C::Back);
        const QString total = f.doc->TotalTime();
        f.doc->additup(1);
        QCOMPARE(f.column(C::TRT), trt);
        QCOMPARE(f.column(C::Back), back);
        QCOMPARE(f.doc->TotalTime(), total);
    }
}

void TstTiming::partialStartsFromTrtAbove() {
    DocFixture f;
    f.addRows({"||||||||1:00", "||||||||", "||||||||1:00"});
    // Row 2 has no TRT, so the search for row 3's start has to pass over it and reach row 1.
    // Adding row 3's 1:00 to 1:10:00 gives 1:11:00.
    f.grid().setCellText(C::TRT, 1, QStringLiteral("1:10:00 "));
    QCOMPARE(f.doc->findstarttime(3, C::TRT), QStringLiteral("1:10:00 "));
    f.doc->additup(3);
    QCOMPARE(f.grid().CellText(C::TRT, 3), QStringLiteral("1:11:00 "));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("1:11:00"));
    // "X:XX" above is passed over; nothing above gives "0:00".
    f.grid().setCellText(C::TRT, 1, QStringLiteral("x:xx"));
    QCOMPARE(f.doc->findstarttime(3, C::TRT), QStringLiteral("0:00"));
    QCOMPARE(f.doc->findstarttime(1, C::TRT), QStringLiteral("0:00"));
}

void TstTiming::drawingLockedOnce() {
    // A recomputation of many rows reaches a view as a handful of notifications, not one per cell.
    DocFixture f;
    QStringList times;
    // 2000 rows with times cycling 0:00 through 0:59. Editing row 1 forces every running total
    // below it to change, yet exactly one dataChanged is expected and the drawing lock must be
    // released afterwards.
    for (int i = 0; i < 2000; ++i)
        times.append(QStringLiteral("0:%1").arg(i % 60));
    f.addTimedRows(times);
    f.grid().setCellText(C::Time, 1, QStringLiteral("9:00"));
    QSignalSpy changes(&f.grid(), &StyleGrid::dataChanged);
    f.doc->additup(1);
    QCOMPARE(changes.count(), 1);
    QVERIFY(!f.grid().isDrawingLocked());
}

void TstTiming::overUnderVerdict_data() {
    QTest::addColumn<QString>("back");
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("verdict");
    // The clock is seconds past the hour: 12*60 is 12:00. Set against a Back of 12:30, the show is
    // 30 s light. At 13:05 it is 35 s heavy.
    QTest::newRow("light") << "12:30" << 12 * 60 << "LIGHT BY -0:30";
    QTest::newRow("heavy") << "12:30" << 13 * 60 + 5 << "HEAVY BY +0:35";
    QTest::newRow("exact") << "59:59" << 3599 << "EXACTLY ON TIME!!!!";
    QTest::newRow("zero back, ten past") << "0:00" << 10 << "HEAVY BY +0:10";
    // At 59:50 with Back 0:00 the verdict stays +59:50 and does not wrap to ten seconds light.
    QTest::newRow("hour not looked at") << "0:00" << 59 * 60 + 50 << "HEAVY BY +59:50";
    QTest::newRow("early back time") << "-2:30" << 0 << "HEAVY BY +2:30";
    QTest::newRow("X:XX reads as zero") << "X:XX" << 0 << "EXACTLY ON TIME!!!!";
    // An empty Back yields an empty verdict, while "X:XX" counts as 0:00.
    QTest::newRow("no back time") << "" << 100 << "";
}

void TstTiming::overUnderVerdict() {
    QFETCH(QString, back);
    QFETCH(int, clock);
    QFETCH(QString, verdict);
    QCOMPARE(Timing::overUnder(back, clock), verdict);
}

void TstTiming::backAsClockTimes_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<QStringList>("back");
    // Rows 1:30, 2:00 (skipped), 0:45; the plain Back texts would be 57:45, "", 59:15.
    QTest::newRow("17:30") << 17 * 3600 + 30 * 60 << 3600 << false << QStringList{"18:27:45", "", "18:29:15"};
    QTest::newRow("across midnight") << 23 * 3600 + 30 * 60 << 3600 << false << QStringList{"00:27:45", "", "00:29:15"};
    QTest::newRow("twelve-hour") << 17 * 3600 + 30 * 60 << 3600 << true << QStringList{"6:27:45 PM", "", "6:29:15 PM"};
    // A 60 s show gives plain Backs of 60 - 135 = -75 s and 60 - 45 = 15 s. From 12:00 these
    // become 11:58:45 AM and 12:00:15 PM.
    QTest::newRow("starting before the start")
        << 12 * 3600 << 60 << true << QStringList{"11:58:45 AM", "", "12:00:15 PM"};
}

void TstTiming::backAsClockTimes() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, twelveHour);
    QFETCH(QStringList, back);
    DocFixture f;
    f.addRows({"||||||||1:30", "||||||||2:00||*SKIP", "||||||||0:45"});
    Timing::BackForm form;
    form.clockStart = start;
    form.clock.twelveHour = twelveHour;
    form.clock.am = QStringLiteral("AM");
    form.clock.pm = QStringLiteral("PM");
    QCOMPARE(Timing::additup(f.grid(), 1, C::Time, C::TRT, C::Back, length, form), QStringLiteral("2:15"));
    QCOMPARE(f.column(C::Back), back);
    QCOMPARE(f.column(C::TRT), (QStringList{"1:30 ", "", "2:15 "})); // running totals keep their form
}

// With a start the row's due moment is judged against the full time of day: past midnight, and more
// than an hour into the show, where the minutes past the hour would mislead.
void TstTiming::timeMeWithAStart() {
    DocFixture f;
    f.addRows({"||||||||40:00", "||||||||30:00", "||||||||2:00||*SKIP", "||||||||10:00"});
    // Length 4800 s (80 min) against a total of 40 + 30 + 10 = 80 min, with the skipped 2:00 left
    // out, so row 1 is due at 0 and row 2 at 4800 - 2400.
    QCOMPARE(Timing::backSeconds(f.grid(), 1, C::Time, 4800), 0);
    QCOMPARE(Timing::backSeconds(f.grid(), 2, C::Time, 4800), 2400);
    QVERIFY(!Timing::backSeconds(f.grid(), 3, C::Time, 4800)); // skipped
    // Row 9 lies past the last row and, like the skipped row, yields no value.
    QVERIFY(!Timing::backSeconds(f.grid(), 9, C::Time, 4800));
    const qint64 start = QDateTime(QDate(2026, 12, 12), QTime(23, 30)).toSecsSinceEpoch();
    // Row 4's Back is 4800 - 600 = 4200 s, 70 min after a 23:30 start.
    const qint64 due = start + *Timing::backSeconds(f.grid(), 4, C::Time, 4800); // 00:40 next day
    QCOMPARE(Timing::overUnderAt(due, due - 90), QStringLiteral("LIGHT BY -1:30"));
    QCOMPARE(Timing::overUnderAt(due, due), QStringLiteral("EXACTLY ON TIME!!!!"));
    // 3725 s late is 62:05. Minutes past 60 are kept rather than folded into an hour.
    QCOMPARE(Timing::overUnderAt(due, due + 3725), QStringLiteral("HEAVY BY +62:05"));
}

QTEST_GUILESS_MAIN(TstTiming)
#include "tst_timing.moc"
