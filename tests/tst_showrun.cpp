#include "model/RundownDocument.h"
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

QTEST_GUILESS_MAIN(TstShowRun)
#include "tst_showrun.moc"
