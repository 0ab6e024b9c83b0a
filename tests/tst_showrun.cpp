#include "model/RundownDocument.h"
#include "model/ShowReport.h"
#include "support/TestSupport.h"

#include <QTest>

namespace C = RundownColumns;

// The show through the document: its settings are saved with it and undone like any edit, its length
// drives the back times, and a live run marked through the edit pipeline saves, undoes and locks.
class TstShowRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsTravelWithTheDocument();
    void settingsAreOneUndoableStep();
    void aLiveRunIsEdits();
    void theLockKeepsHandsOff();
    void timeMeKnowsTheStart();
    void halfAnHourLive_data();
    void halfAnHourLive();
    void halfAnHourEndsAndLogs();
    void titleLinesOnlyWithAShow();
    void autoStartAtThePlannedStart();
};

namespace {
const QDate kDay(2026, 12, 12);
QDateTime at(int h, int m, int s = 0) {
    return QDateTime(kDay, QTime(h, m, s));
}
const QStringList kRows{"A1|Open|||||||5:00", "A3|Lead|||||||8:00", "Break|Break one", "B1|Close|||||||2:30"};

ShowSettings evening() {
    ShowSettings s;
    s.name = QStringLiteral("Evening News");
    s.start = 17 * 3600 + 30 * 60;
    s.length = 1710; // 28:30
    return s;
}

// A 30-minute show from 17:30 in three blocks (breaks are timed), 25:30 of it planned.
const QStringList kHalfHour{"A1|Open|||||||2:00",         "A3|Lead|||||||6:00",    "A5|Story|||||||4:00",
                            "Break|Break one|||||||2:00", "B1|Weather|||||||3:00", "B3|Sports|||||||5:00",
                            "Break|Break two|||||||2:00", "C1|Close|||||||1:30"};

// The half hour set up (block A budget 12:00, block B 9:00) and run: the first time starts the show,
// each later one is Next.
void runHalfHour(DocFixture& f, const QList<QTime>& marks) {
    f.addRows(kHalfHour);
    ShowSettings s;
    s.name = QStringLiteral("Evening News");
    s.start = 17 * 3600 + 30 * 60;
    s.length = 1800;
    f.doc->setShowSettings(s);
    f.doc->onAir().setBlockBudget(2, 720);
    f.doc->onAir().setBlockBudget(5, 540);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        f.clock.set(QDateTime(kDay, marks[i]));
        if (i == 0)
            f.doc->startShow();
        else
            f.doc->nextOnAir();
    }
}
} // namespace

void TstShowRun::settingsTravelWithTheDocument() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->setShowSettings(evening());
    QCOMPARE(f.doc->showLength(), 1710);
    QCOMPARE(f.column(C::Back), (QStringList{"13:00", "18:00", "", "26:00"})); // from 28:30, not the preference
    const QString path = f.dir.filePath(QStringLiteral("show.rdk"));
    QVERIFY(f.doc->savetable(path));
    QVERIFY(readAll(path).startsWith("640\t423\tshow=Evening News\tstart=63000\tlength=1710\r"));

    DocFixture g;
    QVERIFY(g.doc->opentable(path));
    QCOMPARE(g.doc->showSettings(), evening());
    QCOMPARE(g.column(C::Back), f.column(C::Back));
    // A change of the preference does not move a show that has its own length.
    Settings::ShowSeconds.write(*g.prefs, 1800);
    g.globals.settingsConfirmed();
    QCOMPARE(g.column(C::Back).first(), "13:00");
}

void TstShowRun::settingsAreOneUndoableStep() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->additup(1);
    const QStringList before = f.column(C::Back);
    QVERIFY(f.doc->saveflag());
    f.doc->setShowSettings(evening());
    QVERIFY(!f.doc->saveflag());
    QCOMPARE(f.doc->undoText(), "Undo Show Settings");
    f.doc->undo();
    QVERIFY(f.doc->showSettings().isEmpty());
    QCOMPARE(f.column(C::Back), before);
    QVERIFY(f.doc->saveflag());
    f.doc->redo();
    QCOMPARE(f.doc->showSettings(), evening());

    // With the back times as clock times, a row's Back is when it must start.
    f.doc->onAir().setBackAsClock(true);
    QCOMPARE(f.column(C::Back), (QStringList{"17:43:00", "17:48:00", "", "17:56:00"}));
    // The column widens for a time of day and goes back after.
    QVERIFY(f.grid().ColumnWidth(C::Back) >= 74);
    f.doc->onAir().setBackAsClock(false);
    QCOMPARE(f.grid().ColumnWidth(C::Back), 60);
}

void TstShowRun::aLiveRunIsEdits() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->setShowSettings(evening());
    f.clock.set(at(17, 30, 5));
    QVERIFY(f.doc->onAir().canStart());
    f.doc->startShow();
    QCOMPARE(f.doc->undoText(), "Undo Start Show");
    f.clock.set(at(17, 35, 30));
    f.doc->nextOnAir();
    f.clock.set(at(17, 44, 0));
    Live::Frame frame = f.doc->onAir().frame();
    QCOMPARE(frame.currentSlug, "Lead");
    QCOMPARE(frame.remaining, -30);
    QCOMPARE(frame.nextSlug, "Close");                       // over the break row
    QCOMPARE(frame.overUnder, 44 * 60 + 150 - 58 * 60 - 30); // ends 17:46:30 against 17:58:30

    // Undo takes the mark away; redo puts it back.
    f.doc->undo();
    QCOMPARE(f.doc->onAir().frame().currentSlug, "Open");
    f.doc->redo();
    QCOMPARE(f.doc->onAir().frame().currentSlug, "Lead");

    // Saved and read again, the show goes on where it was.
    const QString path = f.dir.filePath(QStringLiteral("live.rdk"));
    QVERIFY(f.doc->savetable(path));
    DocFixture g;
    g.clock.set(at(17, 44, 0));
    QVERIFY(g.doc->opentable(path));
    QCOMPARE(g.doc->onAir().frame().currentSlug, "Lead");
    g.clock.set(at(17, 46, 0));
    g.doc->nextOnAir();
    g.clock.set(at(17, 48, 40));
    g.doc->nextOnAir(); // off air
    QVERIFY(g.doc->onAir().live().ended());
    QVERIFY(!g.doc->onAir().canAdvance());
    QCOMPARE(g.doc->onAir().asRunCsv(),
             QStringLiteral("Page,Slug,Planned start,Actual start,Planned,Actual,Over/Under\r\n"
                            "A1,Open,17:30:00,17:30:05,5:00,5:25,+0:25\r\n"
                            "A3,Lead,17:35:00,17:35:30,8:00,10:30,+2:30\r\n"
                            "B1,Close,17:43:00,17:46:00,2:30,2:40,+0:10\r\n"));
    g.doc->resetShow();
    QVERIFY(!g.doc->onAir().live().started());
    g.doc->undo();
    QVERIFY(g.doc->onAir().live().ended());
}

void TstShowRun::theLockKeepsHandsOff() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->rundown().Selection().Set(C::Slug, 2);
    f.doc->onAir().setLocked(true);
    f.doc->myaddrow();
    f.doc->mydeleterow();
    f.doc->stepTracker(2, C::S);
    QCOMPARE(f.grid().Rows(), 4);
    QVERIFY(f.doc->saveflag());
    QCOMPARE(f.doc->rundown_OnEditCell(C::Slug, 2).editor, EditRules::Editor::None);
    f.clock.set(at(17, 30));
    f.doc->startShow(); // the show's own edits still land
    QVERIFY(f.doc->onAir().isLive());
    f.doc->onAir().setLocked(false);
    f.doc->myaddrow();
    QCOMPARE(f.grid().Rows(), 5);
}

// With a start, Time Me judges a row's due time of day: a row due at 17:43:00 (Back 13:00 into the
// show) at 17:44:30 is heavy by 1:30; by the minutes past the hour it would read light by 28:30.
void TstShowRun::timeMeKnowsTheStart() {
    DocFixture f;
    f.addRows(kRows);
    f.doc->setShowSettings(evening());
    f.clock.set(at(17, 44, 30));
    f.doc->rundown().Selection().Set(C::Slug, 1);
    f.doc->timeoverunder();
    QCOMPARE(f.doc->overunder(), "HEAVY BY +1:30");
    QCOMPARE(f.doc->rundown().Selection().FirstSelectedRow(), 2);
}

void TstShowRun::halfAnHourLive_data() {
    QTest::addColumn<QList<QTime>>("marks");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("current");
    QTest::addColumn<qint64>("overUnder");
    QTest::addColumn<qint64>("toNextBreak");
    QTest::addColumn<qint64>("toHardOut");
    QTest::addColumn<QStringList>("back");   // what the Back column shows live, rows 1..8
    QTest::addColumn<QString>("closeClock"); // the last row's, with back times as clock times
    QTest::addColumn<QString>("liveLine");
    QTest::addColumn<QString>("blockB"); // break one's bar
    const QTime t0(17, 30), lead(17, 32, 10), story(17, 40), br1(17, 44, 30), weather(17, 46, 30), sports(17, 49, 30);
    const QString b = QStringLiteral("\u2248");
    QTest::newRow("open on time") << QList<QTime>{t0} << QTime(17, 31) << "Open" << qint64(-270) << qint64(660)
                                  << qint64(1740) << QStringList{"0:00",      b + "2:00",  b + "8:00",  b + "12:00",
                                                                 b + "14:00", b + "17:00", b + "22:00", b + "24:00"}
                                  << b + "17:54:00"
                                  << "ON AIR Open  1:00 / 1:00 left   BREAK in 11:00   OUT in 29:00"
                                  << "Block B  10:00 of 9:00  OVER 1:00";
    // Lead was late and runs long: everything after it moves on with the clock.
    QTest::newRow("lead runs long") << QList<QTime>{t0, lead} << QTime(17, 39) << "Lead" << qint64(-210) << qint64(240)
                                    << qint64(1260) << QStringList{"0:00",      "2:10",      b + "9:00",  b + "13:00",
                                                                   b + "15:00", b + "18:00", b + "23:00", b + "25:00"}
                                    << b + "17:55:00"
                                    << "ON AIR Lead  6:50 / -0:50 left   BREAK in 4:00   OUT in 21:00"
                                    << "Block B  10:00 of 9:00  OVER 1:00";
    QTest::newRow("block B on air") << QList<QTime>{t0, lead, story, br1, weather} << QTime(17, 48) << "Weather"
                                    << qint64(-120) << qint64(390) << qint64(720)
                                    << QStringList{"0:00",  "2:10",      "10:00",     "14:30",
                                                   "16:30", b + "19:30", b + "24:30", b + "26:30"}
                                    << b + "17:56:30"
                                    << "ON AIR Weather  1:30 / 1:30 left   BREAK in 6:30   OUT in 12:00"
                                    << "Block B  10:00 of 9:00  OVER 1:00  ends in 6:30";
    QTest::newRow("sports overruns") << QList<QTime>{t0, lead, story, br1, weather, sports} << QTime(17, 56) << "Sports"
                                     << qint64(-30) << qint64(0) << qint64(240)
                                     << QStringList{"0:00",  "2:10",  "10:00",     "14:30",
                                                    "16:30", "19:30", b + "26:00", b + "28:00"}
                                     << b + "17:58:00"
                                     << "ON AIR Sports  6:30 / -1:30 left   BREAK in 0:00   OUT in 4:00"
                                     << "Block B  10:00 of 9:00  OVER 1:00  ends in 0:00";
}

// The show on air against the clock: the over/under (projected end against 18:00:00), the countdowns,
// each row's start as the Back column shows it live, and the blocks' lines.
void TstShowRun::halfAnHourLive() {
    QFETCH(QList<QTime>, marks);
    QFETCH(QTime, now);
    QFETCH(QString, current);
    QFETCH(qint64, overUnder);
    QFETCH(qint64, toNextBreak);
    QFETCH(qint64, toHardOut);
    QFETCH(QStringList, back);
    QFETCH(QString, closeClock);
    QFETCH(QString, liveLine);
    QFETCH(QString, blockB);
    DocFixture f;
    runHalfHour(f, marks);
    f.clock.set(QDateTime(kDay, now));
    const Live::Frame frame = f.doc->onAir().frame();
    QCOMPARE(frame.currentSlug, current);
    QCOMPARE(frame.overUnder, overUnder);
    QCOMPARE(frame.toNextBreak, std::optional<qint64>(toNextBreak));
    QCOMPARE(frame.toHardOut, toHardOut);
    const qint64 t = frame.now.toSecsSinceEpoch();
    QStringList shown;
    for (int y = 1; y <= 8; ++y)
        shown << ShowReport::liveBack(f.doc->onAir(), y, t).value_or(QStringLiteral("-"));
    QCOMPARE(shown, back);
    QCOMPARE(ShowReport::liveLine(frame), liveLine);
    QCOMPARE(ShowReport::blockLine(f.doc->onAir(), 4, t), blockB);
    QCOMPARE(ShowReport::blockLine(f.doc->onAir(), 7, t), "Block C  3:30");
    QCOMPARE(ShowReport::blockLine(f.doc->onAir(), 5, t), QString()); // not a break
    QCOMPARE(ShowReport::breakBar(f.doc->onAir(), 7, t), "Break two    Block C  3:30");
    // The grid's own Back cells stay the plan's, for the file and the printout.
    QCOMPARE(f.column(C::Back).first(), "4:30");
    f.doc->onAir().setBackAsClock(true);
    QCOMPARE(ShowReport::liveBack(f.doc->onAir(), 8, t), closeClock);
}

void TstShowRun::halfAnHourEndsAndLogs() {
    DocFixture f;
    runHalfHour(f, {QTime(17, 30), QTime(17, 32, 10), QTime(17, 40), QTime(17, 44, 30), QTime(17, 46, 30),
                    QTime(17, 49, 30), QTime(17, 56, 10), QTime(17, 58, 30), QTime(18, 0, 20)});
    f.clock.set(at(18, 1));
    const Live::Frame frame = f.doc->onAir().frame();
    QVERIFY(frame.ended);
    QCOMPARE(Live::overUnderText(frame.overUnder), "OVER 0:20");
    QCOMPARE(ShowReport::liveLine(frame), QString());
    QVERIFY(!ShowReport::liveBack(f.doc->onAir(), 3, frame.now.toSecsSinceEpoch()));
    QCOMPARE(f.doc->onAir().asRunCsv(),
             QStringLiteral("Page,Slug,Planned start,Actual start,Planned,Actual,Over/Under\r\n"
                            "A1,Open,17:30:00,17:30:00,2:00,2:10,+0:10\r\n"
                            "A3,Lead,17:32:00,17:32:10,6:00,7:50,+1:50\r\n"
                            "A5,Story,17:38:00,17:40:00,4:00,4:30,+0:30\r\n"
                            "Break,Break one,17:42:00,17:44:30,2:00,2:00,0:00\r\n"
                            "B1,Weather,17:44:00,17:46:30,3:00,3:00,0:00\r\n"
                            "B3,Sports,17:47:00,17:49:30,5:00,6:40,+1:40\r\n"
                            "Break,Break two,17:52:00,17:56:10,2:00,2:20,+0:20\r\n"
                            "C1,Close,17:54:00,17:58:30,1:30,1:50,+0:20\r\n"));
}

// The printout's and workbook's title lines: the show in words, and nothing at all without one.
void TstShowRun::titleLinesOnlyWithAShow() {
    DocFixture f;
    f.addRows(kHalfHour);
    f.doc->additup(1);
    QVERIFY(ShowReport::titleLines(*f.doc).isEmpty());
    DocFixture g;
    g.clock.set(at(17, 0));
    runHalfHour(g, {});
    QCOMPARE(ShowReport::titleLines(*g.doc),
             (QStringList{"Evening News", "Start 17:30:00  Length 30:00  Total 25:30  UNDER 4:30"}));
}

// With the preference on, the show starts itself at 17:30:00 sharp, whenever the next tick comes, and
// only once: a reset show stays reset. Off, or long after the show, nothing starts.
void TstShowRun::autoStartAtThePlannedStart() {
    DocFixture f;
    f.clock.set(at(17, 29, 59));
    runHalfHour(f, {});
    QVERIFY(!f.doc->onAir().startIfDue()); // the preference is off by default
    Settings::AutoStartShow.write(*f.prefs, true);
    QVERIFY(!f.doc->onAir().startIfDue()); // too early
    f.clock.set(at(17, 30, 1));
    QVERIFY(f.doc->onAir().startIfDue());
    QCOMPARE(f.doc->onAir().live().timeline(0).row(1).actualStart, at(17, 30).toSecsSinceEpoch());
    f.doc->resetShow();
    f.clock.set(at(17, 30, 2));
    QVERIFY(!f.doc->onAir().startIfDue());

    DocFixture late;
    late.clock.set(at(18, 0, 0));
    runHalfHour(late, {});
    Settings::AutoStartShow.write(*late.prefs, true);
    QVERIFY(!late.doc->onAir().startIfDue());
}

QTEST_GUILESS_MAIN(TstShowRun)
#include "tst_showrun.moc"
