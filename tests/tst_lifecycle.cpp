/*
 * Tests a rundown document's save, Save As, open and close-prompt lifecycle, plus its row-height
 * measuring, each test on a fresh DocFixture. The fixture's scripted dialogs, clock, preferences
 * and temporary folder let each test set answers and paths first, then drive the document and
 * check what it recorded. Failures are made real by putting a folder where a file should go, using
 * a missing folder, or lowering the process file-size limit. Each expected warning is declared
 * with QTest::ignoreMessage before the call that logs it. The saveflag checks pin down that
 * "written" means unchanged since the last open or save, across undo, redo and recovery.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace C = RundownColumns;

using Button = Dialogs::Button;
namespace C = RundownColumns;

namespace {
// Matches the save-failure warning whatever text follows the prefix, for cases whose failing step
// the test does not fix.
const QRegularExpression kSaveLog(QStringLiteral("^Kestrel Rundown Error: savtebale .+$"));
} // namespace

class TstLifecycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedSaveChangesNothingAndSaysWhy_data();
    void failedSaveChangesNothingAndSaysWhy();
    void failedWriteKeepsThePreviousDocument();
    void saveAsThenSave();
    void saveAsCancelledOrFailed();
    void suggestedName_data();
    void suggestedName();
    void closePrompt_data();
    void closePrompt();
    void openingAndSavingAskNothingUntilChanged();
    void saveflagFollowsChangesSinceOpenedOrSaved_data();
    void saveflagFollowsChangesSinceOpenedOrSaved();
    void everyChangeMakesTheDocumentUnwritten_data();
    void everyChangeMakesTheDocumentUnwritten();
    void rowHeights();
};

// Each row names a save target inside the fixture folder and the failing step the warning must
// name, or an empty string when any step is accepted.
void TstLifecycle::failedSaveChangesNothingAndSaysWhy_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("stage");
    QTest::newRow("missing folder") << "nofolder/x.rdk"
                                    << "Creating Text File";
    QTest::newRow("a folder in the way") << "folder.rdk"
                                         << "";
}

// The single timed row plus a committed Slug edit make a change to save. The test then checks that
// nothing about the window moved: the flag, title, recent-file preference, row count and the
// blocking folder.
void TstLifecycle::failedSaveChangesNothingAndSaysWhy() {
    QFETCH(QString, target);
    QFETCH(QString, stage);
    DocFixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder.rdk")));
    f.addTimedRows({QStringLiteral("1:00")});
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead")); // a change to save
    const QString path = f.dir.filePath(target);
    // An empty stage falls back to the prefix-only pattern. Otherwise the warning must be exactly
    // the prefix followed by the stage name.
    if (stage.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, kSaveLog);
    else
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Kestrel Rundown Error: savtebale ") + stage));
    QVERIFY(!f.doc->savetable(path));
    QVERIFY(!f.doc->saveflag());
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown"));
    // The fallback "none" proves no recent-file preference was stored by the failed save.
    QCOMPARE(f.prefs->GetPrefString(QStringLiteral("Recent File"), QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(f.dialogs.informed.size(), 1);
    QVERIFY2(f.dialogs.informed[0].contains(QFileInfo(path).fileName()), qPrintable(f.dialogs.informed[0]));
    // lastError holds the same text the user was told, with each newline turned into a space.
    QCOMPARE(f.doc->lastError(), QString(f.dialogs.informed[0]).replace(u'\n', u' '));
    QCOMPARE(f.grid().Rows(), 1);
    QVERIFY(QFileInfo(f.dir.filePath(QStringLiteral("folder.rdk"))).isDir());
}

void TstLifecycle::failedWriteKeepsThePreviousDocument() {
    // A write that runs out of room half-way (here: the file size limit) must leave the old file whole.
    DocFixture f;
    const QString path = f.dir.filePath(QStringLiteral("show.rdk"));
    f.addTimedRows({QStringLiteral("1:00")});
    QVERIFY(f.doc->savetable(path));
    const QByteArray before = readAll(path);
    QStringList times;
    // 3000 more rows make the second write far larger than the first, so it runs past the
    // 4096-byte limit set below.
    for (int i = 0; i < 3000; ++i)
        times.append(QStringLiteral("0:10"));
    f.addTimedRows(times);
    // Clearing the flag makes the document count as changed, as a real edit would.
    f.doc->setSaveflag(false);

    // The limit is lowered only around the save and restored before any check. A failing QVERIFY
    // returns early and would otherwise leave later tests under the 4096-byte cap.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // turns the overrun into a write error the save must handle.
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::ignoreMessage(QtWarningMsg, kSaveLog);
    const bool saved = f.doc->savetable(path);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

    QVERIFY(!saved);
    QCOMPARE(readAll(path), before);
    QVERIFY(!f.doc->saveflag());
    QCOMPARE(f.dialogs.informed.size(), 1);
    // Only the original file remains, so the failed attempt leaves no extra file behind in the
    // folder.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.rdk")});
}

void TstLifecycle::saveAsThenSave() {
    DocFixture f;
    f.addTimedRows({QStringLiteral("1:00")});
    const QString path = f.dir.filePath(QStringLiteral("Evening.rdk"));
    f.dialogs.savePaths = {path};
    // savePaths scripts the path the Save As dialog returns.
    QVERIFY(f.doc->save()); // no file yet: Save As
    // The suggested name comes from the fixture clock, as month-day-year without leading zeros.
    QCOMPARE(f.dialogs.suggested, QStringList{QStringLiteral("3-7-2026")});
    QCOMPARE(f.doc->currentfilename(), path);
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown: Evening.rdk"));
    QCOMPARE(f.prefs->GetPrefString(QStringLiteral("recent file"), QString()), path);
    QVERIFY(f.doc->saveflag());

    // Save now writes to that file without asking.
    f.grid().setCellText(C::Slug, 1, QStringLiteral("Changed"));
    QVERIFY(f.doc->save());
    // Still one suggestion: the second save went to the known file without opening the dialog.
    QCOMPARE(f.dialogs.suggested.size(), 1);
    QVERIFY(readAll(path).contains("\tChanged\t"));
}

void TstLifecycle::saveAsCancelledOrFailed() {
    DocFixture f;
    const QString first = f.dir.filePath(QStringLiteral("first.rdk"));
    f.dialogs.savePaths = {first};
    // A first Save As gives the window a file, so the cancelled and failed attempts below have
    // something to keep.
    QVERIFY(f.doc->Saveas());
    f.doc->setSaveflag(false);

    // savePaths is now used up, so the dialog returns nothing, which the document treats as
    // cancel.
    QVERIFY(!f.doc->Saveas()); // cancelled: nothing changes
    QCOMPARE(f.doc->currentfilename(), first);
    QVERIFY(!f.doc->saveflag());

    // A failed Save As keeps the window on its old file, so title and Save still agree.
    f.dialogs.savePaths = {f.dir.filePath(QStringLiteral("missing/second.rdk"))};
    QTest::ignoreMessage(QtWarningMsg, "Kestrel Rundown Error: savtebale Creating Text File");
    QVERIFY(!f.doc->Saveas());
    QCOMPARE(f.doc->currentfilename(), first);
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown: first.rdk"));
    QVERIFY(!f.doc->saveflag());
}

void TstLifecycle::suggestedName_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("7 March") << QDate(2026, 3, 7) << "3-7-2026";
    QTest::newRow("25 December") << QDate(2026, 12, 25) << "12-25-2026";
    QTest::newRow("1 January") << QDate(2027, 1, 1) << "1-1-2027";
}

// The clock is set to one minute before midnight, so the name must come from the date alone with
// no rounding into the next day.
void TstLifecycle::suggestedName() {
    QFETCH(QDate, date);
    QFETCH(QString, name);
    DocFixture f;
    f.clock.set(QDateTime(date, QTime(23, 59)));
    QCOMPARE(f.doc->suggestedSaveName(), name);
}

// keptOpen is what Event_CancelClose returns: true means the close is cancelled. Alternate is
// "Don't Save", Action is "Save" and Cancel is Cancel.
void TstLifecycle::closePrompt_data() {
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<bool>("savePathGiven");
    QTest::addColumn<bool>("keptOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("Don't Save") << false << QList<Button>{Button::Alternate} << false << false << false;
    QTest::newRow("Cancel") << false << QList<Button>{Button::Cancel} << false << true << false;
    QTest::newRow("Save, no file, dialog cancelled")
        << false << QList<Button>{Button::Action} << false << true << false;
    QTest::newRow("Save, no file, file chosen") << false << QList<Button>{Button::Action} << true << false << true;
    QTest::newRow("Save to its file") << true << QList<Button>{Button::Action} << false << false << true;
}

void TstLifecycle::closePrompt() {
    QFETCH(bool, hasFile);
    QFETCH(QList<Button>, answers);
    QFETCH(bool, savePathGiven);
    QFETCH(bool, keptOpen);
    QFETCH(bool, written);
    DocFixture f;
    const QString path = f.dir.filePath(QStringLiteral("doc.rdk"));
    // With a file already set, Save writes straight to it; without one it goes through Save As,
    // which needs savePathGiven to get a path.
    if (hasFile)
        f.doc->setCurrentfilename(path);
    if (savePathGiven)
        f.dialogs.savePaths = {path};
    f.dialogs.answers = answers;
    f.doc->myaddrow(); // a change: an untouched rundown closes without asking
    // oktoquit starts true as if a quit were under way; a cancelled close must clear it again.
    f.globals.setOktoquit(true);
    QCOMPARE(f.doc->Event_CancelClose(), keptOpen);
    QCOMPARE(f.dialogs.asked,
             QStringList{QStringLiteral("Do you want to save changes to this document before closing?")});
    QCOMPARE(f.globals.oktoquit(), !keptOpen);
    // Whenever the window closes, whether saved or discarded, the flag ends up set.
    QCOMPARE(f.doc->saveflag(), !keptOpen);
    QCOMPARE(QFileInfo::exists(path), written);
}

void TstLifecycle::openingAndSavingAskNothingUntilChanged() {
    DocFixture f;
    const QString path = f.dir.filePath(QStringLiteral("doc.rdk"));
    f.doc->setCurrentfilename(path);
    // Saving with a file set writes without any dialog, so asked stays empty.
    QVERIFY(f.doc->save());
    QVERIFY(!f.doc->Event_CancelClose()); // just saved: closes without asking
    QVERIFY(f.dialogs.asked.isEmpty());

    QVERIFY(f.doc->opentable(path)); // just opened: nothing to save either
    QVERIFY(f.doc->saveflag());
    QVERIFY(!f.doc->Event_CancelClose());
    QVERIFY(f.dialogs.asked.isEmpty());

    f.doc->myaddrow();
    QVERIFY(f.doc->Event_CancelClose());
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY(!f.globals.oktoquit());

    // Save in the prompt, but the write fails: the window stays open and the quit stops.
    QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    f.dialogs.setNextAnswer(Button::Action);
    QTest::ignoreMessage(QtWarningMsg, kSaveLog);
    QVERIFY(f.doc->Event_CancelClose());
    QVERIFY(!f.globals.oktoquit());
}

// Each start is checked with the same step lists: a new window with only a filename, and an opened
// file. A recovered document is checked once and never counts as written.
void TstLifecycle::saveflagFollowsChangesSinceOpenedOrSaved_data() {
    QTest::addColumn<QString>("start"); // how the rundown came into the window
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("written");
    const QStringList starts{"new", "opened"};
    for (const QString& start : starts) {
        const QByteArray s = start.toLatin1();
        QTest::newRow(s + ", untouched") << start << QStringList{} << true;
        QTest::newRow(s + ", edited") << start << QStringList{"edit"} << false;
        QTest::newRow(s + ", edited and undone") << start << QStringList{"edit", "edit", "undo", "undo"} << true;
        QTest::newRow(s + ", undone and redone") << start << QStringList{"edit", "undo", "redo"} << false;
        // Undoing an edit made after a save returns to the saved state.
        QTest::newRow(s + ", saved, edited, undone") << start << QStringList{"edit", "save", "edit", "undo"} << true;
        // Undoing past the save leaves a state different from the file, so the flag is cleared.
        QTest::newRow(s + ", undone past the save") << start << QStringList{"edit", "save", "undo"} << false;
    }
    QTest::newRow("recovered") << "recovered" << QStringList{} << false;
}

// "*" and the close prompt mean "changed since opened or saved".
void TstLifecycle::saveflagFollowsChangesSinceOpenedOrSaved() {
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(bool, written);
    DocFixture f;
    const QString path = f.dir.filePath(QStringLiteral("doc.rdk"));
    // A one-row rundown file with CR line ends, used by both the "opened" and "recovered" starts.
    writeFile(path, "700\t480\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r");
    if (start == "opened")
        QVERIFY(f.doc->opentable(path));
    else if (start == "recovered")
        QVERIFY(f.doc->openRecovered(path, path));
    else
        f.doc->setCurrentfilename(path);
    for (const QString& step : steps) {
        if (step == "edit")
            f.doc->myaddrow();
        else if (step == "undo")
            f.doc->undo();
        else if (step == "redo")
            f.doc->redo();
        else if (step == "save")
            QVERIFY(f.doc->save());
    }
    QCOMPARE(f.doc->saveflag(), written);
    QCOMPARE(f.doc->Event_CancelClose(), !written); // Cancel keeps a changed window open
    // The prompt is shown exactly when the document is unwritten.
    QCOMPARE(f.dialogs.asked.size(), written ? 0 : 1);
}

void TstLifecycle::everyChangeMakesTheDocumentUnwritten_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unwritten");
    // Every listed change must clear the flag and emit saveflagChanged exactly once.
    for (const char* change : {"text commit", "writer pick", "tracker step", "add", "delete", "shift up", "shift down",
                               "insert", "drag", "skip", "renumber"})
        QTest::newRow(change) << QString::fromLatin1(change) << true;
    // Leaving an editor without changing the text, or moving the selection, changes nothing; a document
    // just read is as its file holds it.
    QTest::newRow("same text committed") << "same text" << false;
    QTest::newRow("selection moved") << "select" << false;
    QTest::newRow("open") << "open" << false;
}

// Edits made after a save must not be lost on close: each one makes the document unwritten again.
void TstLifecycle::everyChangeMakesTheDocumentUnwritten() {
    QFETCH(QString, change);
    QFETCH(bool, unwritten);
    DocFixture f;
    // Cells are separated by "|"; each of the three rows has a time in the ninth cell.
    f.addRows({"1|One|n|n|||||1:00|||", "3|Two|n|n|||||2:00|||", "7|Three|n|n|||||0:30|||"});
    f.doc->additup(1);
    // Selecting row 2 gives the row-based actions below (delete, shift, insert, skip) a target.
    f.grid().Selection().Set(C::Slug, 2);
    const QString path = f.dir.filePath(QStringLiteral("doc.rdk"));
    f.doc->setCurrentfilename(path);
    QVERIFY(f.doc->save());
    QVERIFY(f.doc->saveflag());
    // Attached after the save, so only the change under test is counted.
    QSignalSpy flag(f.doc.get(), &RundownDocument::saveflagChanged);

    if (change == "text commit")
        f.doc->commitText(C::Slug, 2, QStringLiteral("Two, rewritten"));
    else if (change == "same text")
        f.doc->commitText(C::Slug, 2, QStringLiteral("Two"));
    else if (change == "writer pick")
        f.doc->commitWriter(C::Writer, 2, QStringLiteral("Ann"));
    else if (change == "tracker step")
        f.doc->stepTracker(1, C::S);
    else if (change == "select")
        f.grid().Selection().Set(C::Video, 3);
    else if (change == "add")
        f.doc->myaddrow();
    else if (change == "delete")
        f.doc->mydeleterow();
    else if (change == "shift up")
        f.doc->shiftup();
    else if (change == "shift down")
        f.doc->shiftdown();
    else if (change == "insert")
        f.doc->myinsert(0);
    else if (change == "drag")
        f.doc->DragRow(1, 3);
    else if (change == "skip")
        f.doc->doskip();
    else if (change == "renumber")
        f.doc->Menurenumberpages();
    else if (change == "open")
        QVERIFY(f.doc->opentable(QStringLiteral(KESTREL_TEST_DATA "/sample.rdk")));

    QCOMPARE(f.doc->saveflag(), !unwritten);
    QCOMPARE(flag.size(), unwritten ? 1 : 0);
    QCOMPARE(f.doc->Event_CancelClose(), unwritten); // Cancel: an unwritten document stays open
    QCOMPARE(f.dialogs.asked.size(), unwritten ? 1 : 0);
}

void TstLifecycle::rowHeights() {
    // A single line is 15 pixels, and the height adds 5, so three lines give 3 × 15 + 5 = 50.
    DocFixture f; // measures 15 pixels a line and 7 pixels a character
    StyleGrid& g = f.grid();
    QSignalSpy refresh(&g, &StyleGrid::refreshRequested);
    // The refresh is counted even though there are no rows to size.
    f.doc->resizerows(); // an empty rundown: nothing to set, but it repaints
    QCOMPARE(refresh.size(), 1);

    const QString words = QStringLiteral("A slug long enough to wrap onto three lines");
    // The second row puts a long text after ten separators, in the Back column, with a short Slug.
    // The third row is a break row with a long Slug.
    f.addRows({QStringLiteral("1|") + words, QStringLiteral("2|short||||||||||") + words.repeated(5),
               QStringLiteral("Break|") + words});
    f.doc->resizerows();
    // Slug 145 pixels, 130 inside its indents: 18 characters a line, 43 characters need 3 lines: 45 + 5.
    QCOMPARE(g.RowHeight(1), 50);
    // The Back column never makes a row taller.
    QCOMPARE(g.RowHeight(2), 22);
    // A break row's Slug is measured across columns 2 to 11 (563 pixels: one line).
    QCOMPARE(g.RowHeight(3), 22);

    g.setCellText(C::Slug, 1, QStringLiteral("short"));
    // A short Slug gives 22, the same default height a document without a measurer keeps below.
    QCOMPARE(f.doc->findtallestcellheight(1), 22);
    g.setColumnWidth(C::Slug, 45);
    g.setCellText(C::Slug, 1, words);
    // 45 pixels less the cell's indents (5 and 10) hold 4 characters a line: 43 characters, 11 lines.
    QCOMPARE(f.doc->findtallestcellheight(1), 15 * 11 + 5);

    // Without a measurer rows keep the default height.
    RundownDocument plain(f.globals, *f.prefs, f.clock);
    plain.Event_Open();
    plain.rundown().AppendRow(words.repeated(20));
    plain.resizerows();
    QCOMPARE(plain.rundown().RowHeight(1), 22);
}

QTEST_GUILESS_MAIN(TstLifecycle)
#include "tst_lifecycle.moc"
