/*
 * Tests the undo and redo history of a rundown document by driving its edit entry points as the
 * window would and comparing whole-state snapshots. Each test first builds and saves a document
 * through openSaved, so it starts with the saved flag set and an empty history. A snapshot is
 * taken before and after each operation, and undo and redo must give those snapshots back exactly.
 * When two snapshots differ, difference names the first place they part, for the failure message.
 * The tests also cover step names, the saved-state point, the 200-step limit, reading a file,
 * actions that make no step, multi-row steps and a pending Time recomputation.
 */
#include "support/TestSupport.h"

#include "model/RowDraft.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace C = RundownColumns;

class TstHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs each slot once for every row its matching _data function adds.
    void everyOperation_data();
    void everyOperation();
    void randomSequence();
    void keepsTheNewest200();
    void cleanPoint();
    void readingClearsTheHistory();
    void nonEditsMakeNoStep();
    void manyRowsAreOneStep();
    void pendingTimeEditIsRecomputed_data();
    void pendingTimeEditIsRecomputed();
};

namespace {

// Everything undo must give back: every row whole (texts; style objects by identity; indents, spans,
// alignment, borders; the row's own height), the current cell, the selection, the total, the saved flag
// and the numbering switch.
struct Snapshot {
    // Holds the rows in grid order: index 0 is grid row 1.
    std::vector<StyleGridRowContents> rows;
    // Only the first selected column and row are kept, so a change elsewhere in a wider selection
    // is not seen.
    QPoint current, selection;
    QString total;
    bool saveflag = false;
    bool autopage = false;
    // The defaulted comparison checks every field, so it also catches a changed current cell or
    // saved flag.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const RundownDocument& d) {
    Snapshot s;
    const StyleGrid& g = d.rundown();
    // Grid rows are numbered from 1.
    for (int y = 1; y <= g.Rows(); ++y)
        s.rows.push_back(g.rowContents(y));
    s.current = QPoint(d.currentx(), d.currenty());
    s.selection = QPoint(g.Selection().FirstSelectedColumn(), g.Selection().FirstSelectedRow());
    s.total = d.TotalTime();
    s.saveflag = d.saveflag();
    s.autopage = d.autopage();
    return s;
}

// Where two snapshots part, for the failure message.
QString difference(const Snapshot& a, const Snapshot& b) {
    // Row counts are checked first, because the loop below reads both vectors at the indexes of
    // the first.
    if (a.rows.size() != b.rows.size())
        return QStringLiteral("rows %1 vs %2").arg(a.rows.size()).arg(b.rows.size());
    for (size_t y = 0; y < a.rows.size(); ++y) {
        const StyleGridRowContents &ra = a.rows[y], &rb = b.rows[y];
        if (ra == rb)
            continue;
        for (size_t x = 0; x < ra.texts.size(); ++x)
            if (ra.texts[x].view() != rb.texts[x].view())
                return QStringLiteral("row %1 column %2: \"%3\" vs \"%4\"")
                    .arg(y + 1)
                    .arg(x + 1)
                    .arg(ra.texts[x].toString(), rb.texts[x].toString());
        return QStringLiteral("row %1: looks or height (%2 vs %3)").arg(y + 1).arg(ra.height).arg(rb.height);
    }
    // With all rows equal, the difference lies among the other fields. Every one of them is
    // listed, and the reader spots the one that differs.
    return QStringLiteral("current (%1,%2) vs (%3,%4), selection (%5,%6) vs (%7,%8), total %9 vs %10, "
                          "saveflag %11 vs %12, autopage %13 vs %14")
        .arg(a.current.x())
        .arg(a.current.y())
        .arg(b.current.x())
        .arg(b.current.y())
        .arg(a.selection.x())
        .arg(a.selection.y())
        .arg(b.selection.x())
        .arg(b.selection.y())
        .arg(a.total, b.total)
        .arg(a.saveflag)
        .arg(b.saveflag)
        .arg(a.autopage)
        .arg(b.autopage);
}

// Both expressions are copied into locals so each is evaluated once. The do/while(false) wrapper
// lets the macro stand as a single statement. QVERIFY2 returns from the calling test function on
// failure.
#define COMPARE_SNAPSHOT(actual, expected)                                                                             \
    do {                                                                                                               \
        const Snapshot a_ = (actual), e_ = (expected);                                                                 \
        QVERIFY2(a_ == e_, qPrintable(difference(a_, e_)));                                                            \
    } while (false)

// Hand-made page numbers (as a document brings them), a break, a skipped row, a blank row and a row of
// its own height.
const QStringList kRundown{
    "1|Open|n|n|Ann|VO|SOT||0:15|||",
    "x|Top story|w|d|Bob|PKG|||1:30|||",
    "Break|Commercial 1||||||||||",
    "7|Skipped story|a|d|Bob||||0:20||*SKIP|",
    "B2|Weather|p|n|Cy|PKG|||2:00|||",
    "|||||||||||",
    "B4|A long slug that wraps onto a second line|n||||||0:45|||",
};

// A saved rundown with the given rows of kRundown.
void openSaved(DocFixture& f, int rows) {
    // The last added row gets height 38, and the times are recomputed from row 1. The save then
    // sets the saved flag with an empty history, which everyOperation asserts.
    f.addRows(kRundown.mid(0, rows));
    f.grid().setRowHeight(rows, 38);
    f.doc->additup(1);
    QVERIFY(f.doc->savetable(f.dir.filePath(QStringLiteral("saved.rdk"))));
}

void select(DocFixture& f, int x, int y) {
    // The selected cell serves as the document's current cell. (0, 0) selects nothing, which the
    // "no current row" cases rely on.
    f.grid().Selection().Set(x, y);
}

// An edit as the window makes one: the edit request, then the editor's commit.
void type(DocFixture& f, int x, int y, const QString& text) {
    // The edit request comes before the commit, matching the order the window uses.
    f.doc->rundown_OnEditCell(x, y);
    f.doc->commitText(x, y, text);
    if (x == C::Time)
        f.doc->additup(y); // Return in a Time cell recomputes at once
}

// Each value names one user action that everyOperation drives. pendingTimeEditIsRecomputed reuses
// five of them.
enum class Op {
    AddRow,
    AddWithoutCurrent,
    DeleteRow,
    DeleteWithoutCurrent,
    DeleteOnlyRow,
    ShiftUp,
    ShiftDown,
    InsertBelow,
    InsertBreakOnBlank,
    DragDown,
    DragUp,
    Skip,
    UnSkip,
    RenumberPages,
    AutoPage,
    TypeSlug,
    TypePage,
    TypeTime,
    Writer,
    Tracker,
    RestyleOnly,
};

} // namespace

// Lets QTest::addColumn<Op> and QFETCH store Op values in the test data.
Q_DECLARE_METATYPE(Op)

void TstHistory::everyOperation_data() {
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name");
    // Whether the step clears the saved flag. It is false only for the auto page switch and a
    // restyle-only commit, which change nothing a save writes.
    QTest::addColumn<bool>("unwrites");
    // With all seven rows of kRundown.
    const int all = int(kRundown.size());
    QTest::newRow("add") << Op::AddRow << all << "New Row" << true;
    QTest::newRow("add, no current row") << Op::AddWithoutCurrent << all << "New Row" << true;
    QTest::newRow("delete") << Op::DeleteRow << all << "Delete Row" << true;
    QTest::newRow("delete, no current row") << Op::DeleteWithoutCurrent << all << "Delete Row" << true;
    // With one row, deleting removes the last row of the rundown.
    QTest::newRow("delete the only row") << Op::DeleteOnlyRow << 1 << "Delete Row" << true;
    QTest::newRow("shift up") << Op::ShiftUp << all << "Shift Up" << true;
    QTest::newRow("shift down") << Op::ShiftDown << all << "Shift Down" << true;
    QTest::newRow("insert below") << Op::InsertBelow << all << "Insert" << true;
    QTest::newRow("insert break on a blank row") << Op::InsertBreakOnBlank << all << "Insert" << true;
    QTest::newRow("drag down") << Op::DragDown << all << "Drag Row" << true;
    QTest::newRow("drag up") << Op::DragUp << all << "Drag Row" << true;
    QTest::newRow("skip") << Op::Skip << all << "Skip" << true;
    QTest::newRow("unskip") << Op::UnSkip << all << "UnSkip" << true;
    QTest::newRow("renumber pages") << Op::RenumberPages << all << "Renumber Pages" << true;
    QTest::newRow("auto page switch") << Op::AutoPage << all << "Auto Page Number" << false;
    QTest::newRow("typing, slug") << Op::TypeSlug << all << "Typing" << true;
    QTest::newRow("typing, page number") << Op::TypePage << all << "Typing" << true;
    QTest::newRow("typing, time") << Op::TypeTime << all << "Typing" << true;
    QTest::newRow("writer") << Op::Writer << all << "Writer" << true;
    QTest::newRow("tracker") << Op::Tracker << all << "Tracker" << true;
    QTest::newRow("commit that only restyles") << Op::RestyleOnly << all << "Edit Cell" << false;
}

void TstHistory::everyOperation() {
    QFETCH(Op, op);
    QFETCH(int, rows);
    QFETCH(QString, name);
    QFETCH(bool, unwrites);
    DocFixture f;
    openSaved(f, rows);
    RundownDocument& d = *f.doc;
    // By default the Slug cell of row 2 is current. The cases below move it: row 4 is the skipped
    // row, and row 6 is the blank row.
    select(f, C::Slug, 2);
    switch (op) {
    case Op::AddWithoutCurrent:
    case Op::DeleteWithoutCurrent:
        select(f, 0, 0);
        break;
    case Op::DeleteOnlyRow:
        select(f, C::Slug, 1);
        break;
    case Op::ShiftDown:
        select(f, C::Video, 4);
        break;
    case Op::InsertBreakOnBlank:
        select(f, C::Slug, 6);
        break;
    case Op::UnSkip:
        select(f, C::Slug, 4);
        break;
    case Op::RenumberPages:
        // Autopage is switched off before the snapshot, so the before state already holds it.
        d.setAutopage(false);
        break;
    default:
        break;
    }
    const Snapshot before = snap(d);
    // Precondition of every case: a saved document with nothing to undo.
    QVERIFY(before.saveflag);
    QVERIFY(!d.canUndo());

    switch (op) {
    case Op::AddRow:
    case Op::AddWithoutCurrent:
        d.myaddrow();
        break;
    case Op::DeleteRow:
    case Op::DeleteWithoutCurrent:
    case Op::DeleteOnlyRow:
        d.mydeleterow();
        break;
    case Op::ShiftUp:
        d.shiftup();
        break;
    case Op::ShiftDown:
        d.shiftdown();
        break;
    case Op::InsertBelow:
        d.myinsert(3);
        break;
    case Op::InsertBreakOnBlank:
        d.myinsert(0);
        break;
    case Op::DragDown:
        // Row 1 is dragged down to row 5, and row 7 up to row 2.
        d.DragRow(1, 5);
        break;
    case Op::DragUp:
        d.DragRow(7, 2);
        break;
    case Op::Skip:
    case Op::UnSkip:
        d.doskip();
        break;
    case Op::RenumberPages:
        d.Menurenumberpages();
        break;
    case Op::AutoPage:
        d.MenuAutoPage();
        break;
    case Op::TypeSlug:
        type(f, C::Slug, 2, QStringLiteral("A slug long enough to wrap onto a good many lines in its cell"));
        break;
    case Op::TypePage:
        type(f, C::PG, 5, QStringLiteral("q"));
        break;
    case Op::TypeTime:
        type(f, C::Time, 2, QStringLiteral("3:10"));
        break;
    case Op::Writer:
        d.rundown_OnEditCell(C::Writer, 2);
        d.commitWriter(C::Writer, 2, QStringLiteral("Zed"));
        break;
    case Op::Tracker:
        // Here the row comes first and the column second.
        d.stepTracker(5, C::S);
        break;
    case Op::RestyleOnly:
        type(f, C::Audio, 4, QString()); // the skipped row's grey cell takes the ordinary style
        break;
    }
    const Snapshot after = snap(d);
    // Guards against a case that passes trivially because nothing happened.
    QVERIFY2(!(after == before), "the operation changed nothing");
    QCOMPARE(after.saveflag, !unwrites);
    // One operation must make exactly one step, whatever number of rows it touched.
    QCOMPARE(d.history().count(), 1);
    QCOMPARE(d.undoText(), QStringLiteral("Undo ") + name);

    // Undo must restore the before state exactly, including the set saved flag. The second undo,
    // after a redo, shows that redo left the undo record intact.
    d.undo();
    COMPARE_SNAPSHOT(snap(d), before);
    QCOMPARE(d.redoText(), QStringLiteral("Redo ") + name);
    QVERIFY(!d.canUndo());
    d.redo();
    COMPARE_SNAPSHOT(snap(d), after);
    d.undo();
    COMPARE_SNAPSHOT(snap(d), before);
}

// 500 edits at random, among selections and Time Me, with undos and redos mixed in: every undo gives
// the state before its step, every redo the state after it; at the end, all of it undone gives the
// rundown back and all of it redone gives the last state.
void TstHistory::randomSequence() {
    DocFixture f;
    openSaved(f, int(kRundown.size()));
    RundownDocument& d = *f.doc;
    StyleGrid& g = f.grid();
    // Raised from the default of 200, so none of up to 500 steps drops out and a full undo reaches
    // the start.
    d.setHistoryLimit(1000);
    // A fixed seed makes every run repeat the same sequence.
    QRandomGenerator rng(20240611);
    const Snapshot original = snap(d);

    struct Recorded {
        Snapshot before, after;
    };
    // steps[i] holds the states around history step i, and done counts the steps currently
    // applied. Steps past done stay available for redo.
    std::vector<Recorded> steps;
    int done = 0;
    const QStringList times{"0:15", "1:30", "2:05", ":45", "10:00", ""};
    const QStringList words{"Fire", "Council vote", "Weather", "", "Sports", "A slug that wraps onto two lines"};
    // Returns a random row from 1 to Rows(), or 0 on an empty grid. Callers skip their action on
    // 0.
    auto row = [&] { return g.Rows() > 0 ? 1 + int(rng.bounded(g.Rows())) : 0; };
    for (int i = 0; i < 500; ++i) {
        // Picks 20 and 21 undo and redo only when possible. Otherwise they fall through, with 19,
        // to the default branch, which just moves the selection.
        const int pick = int(rng.bounded(22));
        if (pick == 20 && done > 0) {
            d.undo();
            --done;
            COMPARE_SNAPSHOT(snap(d), steps[size_t(done)].before);
            continue;
        }
        if (pick == 21 && done < int(steps.size())) {
            d.redo();
            COMPARE_SNAPSHOT(snap(d), steps[size_t(done)].after);
            ++done;
            continue;
        }
        const Snapshot before = snap(d);
        const int index = d.history().index();
        switch (pick) {
        case 0:
            select(f, QList<int>{1, 2, 5, 6, 7, 8, 9}[rng.bounded(7)], row());
            break;
        case 1:
            d.timeoverunder();
            break;
        case 2:
            // Caps growth at 30 rows, so deletes and adds stay balanced.
            if (g.Rows() < 30)
                d.myaddrow();
            break;
        case 3:
            d.mydeleterow();
            break;
        case 4:
            d.shiftup();
            break;
        case 5:
            d.shiftdown();
            break;
        case 6:
            d.myinsert(QList<int>{0, 2, 3, 4, 5, 6}[rng.bounded(6)]);
            break;
        case 7:
            d.DragRow(row(), row());
            break;
        case 8:
            d.doskip();
            break;
        case 9:
        case 10:
            if (const int y = row())
                type(f, QList<int>{C::Slug, C::Video, C::Audio, C::Graphics}[rng.bounded(4)], y,
                     words[rng.bounded(int(words.size()))]);
            break;
        case 11:
            if (const int y = row())
                type(f, C::Time, y, times[rng.bounded(int(times.size()))]);
            break;
        case 12:
            if (const int y = row())
                type(f, C::PG, y, QStringList{"", "x", "A3", "12", "b"}[rng.bounded(5)]);
            break;
        case 13:
            if (const int y = row()) {
                d.rundown_OnEditCell(C::Writer, y);
                d.commitWriter(C::Writer, y, QStringList{"", "Ann", "Bob"}[rng.bounded(3)]);
            }
            break;
        case 14:
        case 15:
            if (const int y = row())
                d.stepTracker(y, rng.bounded(2) ? C::S : C::V);
            break;
        case 16:
            d.Menurenumberpages();
            break;
        case 17:
            d.MenuAutoPage();
            break;
        case 18:
            // An editor opened and left as it was.
            if (const int y = row())
                type(f, C::Slug, y, g.CellText(C::Slug, y));
            break;
        default:
            if (const int y = row())
                select(f, C::Slug, y);
            break;
        }
        // An index one higher means the action made a step. Any redo-able records past done are
        // dropped before the new one is added, as a fresh step after undos leaves nothing to redo.
        if (d.history().index() == index + 1) {
            steps.resize(size_t(done));
            steps.push_back({before, snap(d)});
            ++done;
        } else {
            // No step: then the rows did not change either.
            QCOMPARE(d.history().index(), index);
            const Snapshot now = snap(d);
            QVERIFY2(now.rows == before.rows && now.total == before.total && now.autopage == before.autopage,
                     qPrintable(QStringLiteral("operation %1 changed the rundown without a step: %2")
                                    .arg(pick)
                                    .arg(difference(now, before))));
        }
    }
    // Makes sure the random mix exercised the history enough to mean something.
    QVERIFY(steps.size() > 100);
    while (done < int(steps.size())) {
        d.redo();
        ++done;
    }
    // The selection may have moved since the last step; the rundown may not.
    const Snapshot last = steps.back().after, now = snap(d);
    QVERIFY2(now.rows == last.rows && now.total == last.total && now.autopage == last.autopage,
             qPrintable(difference(now, last)));
    // Undoing to the start must match each recorded before state in full, selection included.
    while (d.canUndo()) {
        d.undo();
        --done;
        COMPARE_SNAPSHOT(snap(d), steps[size_t(done)].before);
    }
    QCOMPARE(done, 0);
    const Snapshot start = snap(d);
    // Only rows and total are compared, because selections made before the first step are not part
    // of any step.
    QVERIFY2(start.rows == original.rows && start.total == original.total, qPrintable(difference(start, original)));
    QVERIFY(start.saveflag); // back at the saved state
    while (d.canRedo())
        d.redo();
    // After a full redo, every field must match the after state of the last step.
    COMPARE_SNAPSHOT(snap(d), last);
}

void TstHistory::keepsTheNewest200() {
    DocFixture f;
    openSaved(f, 2);
    RundownDocument& d = *f.doc;
    QCOMPARE(d.history().limit(), 200);
    // Makes 205 steps. The oldest five are dropped, so after 200 undos the slug holds "take 5",
    // the state after step 5.
    for (int i = 1; i <= 205; ++i)
        type(f, C::Slug, 1, QStringLiteral("take %1").arg(i));
    QCOMPARE(d.history().count(), 200);
    int undone = 0;
    while (d.canUndo()) {
        d.undo();
        ++undone;
    }
    QCOMPARE(undone, 200);
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("take 5"));
    // The saved state was before step 1, which fell out of the history, so no undo reaches it.
    QVERIFY(!d.saveflag()); // the saved state went with the oldest steps
}

void TstHistory::cleanPoint() {
    DocFixture f;
    openSaved(f, 3);
    RundownDocument& d = *f.doc;
    const QString path = f.dir.filePath(QStringLiteral("saved.rdk"));
    type(f, C::Slug, 1, QStringLiteral("one"));
    type(f, C::Slug, 1, QStringLiteral("two"));
    QVERIFY(!d.saveflag());
    // Away from the saved state an undo or redo is an edit (the recovery copy follows it); back at it,
    // the document is written.
    QSignalSpy edits(&d, &RundownDocument::edited);
    // Steps here run from 2 back to 1: away from the saved point, so edited is emitted.
    d.undo();
    QCOMPARE(edits.size(), 1);
    // Step 1 back to 0 reaches the saved state, so no edited signal is added and the saved flag is
    // set again.
    d.undo();
    QCOMPARE(edits.size(), 1);
    QVERIFY(d.saveflag()); // the state last saved
    d.redo();
    QCOMPARE(edits.size(), 2);
    QVERIFY(!d.saveflag());
    // Saving at step 1 moves the clean point there, so step 0 is no longer clean.
    QVERIFY(d.savetable(path));
    d.undo();
    QVERIFY(!d.saveflag());
    d.redo();
    QVERIFY(d.saveflag()); // the new saved state
    // A step that changes nothing a save writes leaves the document written, both ways.
    d.MenuAutoPage();
    QVERIFY(d.saveflag());
    d.undo();
    QVERIFY(d.saveflag());
    // A new edit after an undo past the saved state leaves no way back to it.
    d.undo();
    type(f, C::Slug, 2, QStringLiteral("branch"));
    d.undo();
    QVERIFY(!d.saveflag());
    // A failed save keeps the clean point where it was.
    QVERIFY(!d.savetable(f.dir.filePath(QStringLiteral("missing/folder/x.rdk"))));
    QVERIFY(!d.saveflag());
}

void TstHistory::readingClearsTheHistory() {
    DocFixture f;
    openSaved(f, 3);
    RundownDocument& d = *f.doc;
    type(f, C::Slug, 1, QStringLiteral("edited"));
    QVERIFY(d.canUndo());
    // Reads back the file openSaved wrote, whose row 1 slug is "Open".
    QVERIFY(d.opentable(f.dir.filePath(QStringLiteral("saved.rdk"))));
    QVERIFY(!d.canUndo());
    QCOMPARE(d.undoText(), QStringLiteral("Undo"));
    QVERIFY(d.saveflag()); // a document just read is as its file holds it
    type(f, C::Slug, 1, QStringLiteral("again"));
    QVERIFY(!d.saveflag());
    d.undo();
    // Undo can only return to the state read, not to the edit made before reading.
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("Open"));
    QVERIFY(d.saveflag()); // back at the state read
}

void TstHistory::nonEditsMakeNoStep() {
    DocFixture f;
    openSaved(f, int(kRundown.size()));
    RundownDocument& d = *f.doc;
    select(f, C::Slug, 2);
    // Time Me makes no step.
    d.timeoverunder();
    select(f, C::Time, 3);
    // The first two shifts move the current row from 3 to 2 and then to 1, making two steps.
    d.shiftup();
    d.shiftup();
    d.shiftup(); // the third finds row 1 and does nothing
    QCOMPARE(d.history().count(), 2);
    type(f, C::Slug, 1, QStringLiteral("Open")); // committed once: the cell takes the editor's look
    // The first commit of the same text may make a restyle step, so the count is read only after
    // it.
    const int steps = d.history().count();
    type(f, C::Slug, 1, QStringLiteral("Open")); // and again: nothing changes
    QCOMPARE(d.history().count(), steps);
    // Setting the switch to its current value changes nothing and must make no step.
    d.switchautopage(d.autopage());
    QCOMPARE(d.history().count(), steps);
}

// A step that replaces one row by three (as a paste will) is done, undone and redone whole, and the
// running times follow the rows it wrote.
void TstHistory::manyRowsAreOneStep() {
    DocFixture f;
    openSaved(f, 3);
    RundownDocument& d = *f.doc;
    StyleGrid& g = f.grid();
    select(f, C::Slug, 1);
    const Snapshot before = snap(d);

    // describe builds a named step. The fields set below give its row change, its effect on the
    // saved flag and the row to recompute from.
    EditStep step = d.describe(QStringLiteral("Paste"), EditStep::Renumber::IfAuto);
    // Starting at row 2, one row before is replaced by the three built below. Three rows thus grow
    // to five, and the third pasted row lands at row 4.
    EditRowsChange rows{2, {g.rowContents(2)}, {}};
    for (const QString& time : {QStringLiteral("1:00"), QStringLiteral("2:00"), QStringLiteral("0:30")}) {
        StyleGridRowContents row = g.rowContents(2);
        RowDraft::setText(row, C::Slug, QStringLiteral("pasted ") + time);
        RowDraft::setText(row, C::Time, time);
        rows.after.push_back(std::move(row));
    }
    step.change = std::move(rows);
    step.unwrites = true;
    step.retimeFrom = 2;
    d.apply(std::move(step));

    const Snapshot after = snap(d);
    QCOMPARE(g.Rows(), 5);
    QCOMPARE(g.CellText(C::Slug, 4), QStringLiteral("pasted 0:30"));
    QCOMPARE(d.history().count(), 1);
    QCOMPARE(d.undoText(), QStringLiteral("Undo Paste"));
    QVERIFY(!d.saveflag());
    // If the step had left the running times stale, this full recomputation would change the
    // snapshot.
    d.additup(1); // the step left nothing for a full recomputation to change
    COMPARE_SNAPSHOT(snap(d), after);

    d.undo();
    COMPARE_SNAPSHOT(snap(d), before);
    QVERIFY(!d.canUndo());
    d.redo();
    COMPARE_SNAPSHOT(snap(d), after);
}

// A Time cell changed higher up whose recomputation is still pending is recomputed by every action
// that recomputes below it, not dropped.
void TstHistory::pendingTimeEditIsRecomputed_data() {
    QTest::addColumn<Op>("op");
    QTest::newRow("skip") << Op::Skip;
    QTest::newRow("delete") << Op::DeleteRow;
    QTest::newRow("shift down") << Op::ShiftDown;
    QTest::newRow("insert below") << Op::InsertBelow;
    QTest::newRow("drag down") << Op::DragDown;
}

void TstHistory::pendingTimeEditIsRecomputed() {
    QFETCH(Op, op);
    DocFixture f;
    openSaved(f, int(kRundown.size()));
    RundownDocument& d = *f.doc;
    select(f, C::Slug, 5);
    // The Time cell is written directly, without recomputing. setTimeedit(2) marks that row as
    // pending.
    f.grid().setCellText(C::Time, 2, QStringLiteral("9:00"));
    d.setTimeedit(2);
    switch (op) {
    case Op::Skip:
        d.doskip();
        break;
    case Op::DeleteRow:
        d.mydeleterow();
        break;
    case Op::ShiftDown:
        d.shiftdown();
        break;
    case Op::InsertBelow:
        d.myinsert(3);
        break;
    case Op::DragDown:
        // Drags row 5 down to row 7.
        d.DragRow(5, 7);
        break;
    default:
        // Guards against a data row that has no matching case.
        QFAIL("no such case");
    }
    // The action must have consumed the pending edit. The full recomputation after it must then
    // find nothing left to change.
    QCOMPARE(d.timeedit(), 0);
    const Snapshot done = snap(d);
    d.additup(1);
    COMPARE_SNAPSHOT(snap(d), done);
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstHistory)
#include "tst_history.moc"
