#include "support/TestSupport.h"

#include "model/EditHistory.h"
#include "model/StepRebase.h"

#include <QTest>

// This person's recorded steps carried over someone else's step that added, removed or moved rows.
class TstStepRebase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void carriesOneStep_data();
    void carriesOneStep();
    void aLostStepTakesTheOlderOnesWithIt();
    void aLostUndoneStepTakesTheNewerOnesWithIt();
    void keepOthers_data();
    void keepOthers();
    void undoFollowsOthersRowsAndKeepsTheirCells();
};

namespace {

StyleGridRowContents row(const QString& text) {
    StyleGridRowContents r;
    r.texts = {GridText(text)};
    r.looks.resize(1);
    return r;
}

std::vector<StyleGridRowContents> rows(int n) {
    return std::vector<StyleGridRowContents>(size_t(n), row(QStringLiteral("x")));
}

EditStep rowsStep(int first, int before, int after) {
    EditStep s;
    s.change = EditRowsChange{first, rows(before), rows(after)};
    s.currentBefore = s.currentAfter = s.selectionBefore = s.selectionAfter = QPoint(2, first);
    s.unwrites = true;
    return s;
}
EditStep edit(int y) {
    return rowsStep(y, 1, 1);
}
EditStep added(int y, int n = 1) {
    return rowsStep(y, 0, n);
}
EditStep deleted(int y, int n = 1) {
    return rowsStep(y, n, 0);
}
EditStep moved(int from, int to) {
    EditStep s;
    s.change = EditRowMove{from, to};
    s.currentBefore = s.selectionBefore = QPoint(2, from);
    s.currentAfter = s.selectionAfter = QPoint(2, to);
    s.unwrites = true;
    return s;
}

// "rows FIRST BEFORE AFTER" or "move FROM TO"; and where the current cell is after the step.
QString describe(const EditStep& s) {
    if (const auto* r = std::get_if<EditRowsChange>(&s.change))
        return QStringLiteral("rows %1 %2 %3").arg(r->first).arg(r->before.size()).arg(r->after.size());
    if (const auto* m = std::get_if<EditRowMove>(&s.change))
        return QStringLiteral("move %1 %2").arg(m->from).arg(m->to);
    return QStringLiteral("other");
}

} // namespace

Q_DECLARE_METATYPE(EditStep)

// One step of this person's, done (its rows are those of the rundown now) or undone (the rundown now is
// the one before it); then someone else's step: where the recorded one now points, or "gone".
void TstStepRebase::carriesOneStep_data() {
    QTest::addColumn<EditStep>("recorded");
    QTest::addColumn<bool>("undone");
    QTest::addColumn<EditStep>("remote");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("currentAfter"); // the row of the recorded current cell after the step; 0: not checked

    QTest::newRow("edit, insert above") << edit(3) << false << added(1) << "rows 4 1 1" << 4;
    QTest::newRow("edit, insert at") << edit(3) << false << added(3) << "rows 4 1 1" << 4;
    QTest::newRow("edit, insert below") << edit(3) << false << added(4) << "rows 3 1 1" << 3;
    QTest::newRow("edit, paste above") << edit(3) << false << added(2, 3) << "rows 6 1 1" << 6;
    QTest::newRow("edit, delete above") << edit(3) << false << deleted(1) << "rows 2 1 1" << 2;
    QTest::newRow("edit, delete of the row") << edit(3) << false << deleted(3) << "gone" << 0;
    QTest::newRow("edit, delete below") << edit(3) << false << deleted(4) << "rows 3 1 1" << 3;
    QTest::newRow("edit, multi-delete around") << edit(3) << false << deleted(2, 3) << "gone" << 0;
    QTest::newRow("edit, multi-delete above") << edit(5) << false << deleted(2, 3) << "rows 2 1 1" << 2;
    QTest::newRow("edit, move across down") << edit(3) << false << moved(1, 5) << "rows 2 1 1" << 2;
    QTest::newRow("edit, move across up") << edit(3) << false << moved(5, 1) << "rows 4 1 1" << 4;
    QTest::newRow("edit, move below") << edit(3) << false << moved(4, 6) << "rows 3 1 1" << 3;
    QTest::newRow("edit, the row moved") << edit(3) << false << moved(3, 6) << "rows 6 1 1" << 6;
    QTest::newRow("edit, all rows replaced") << edit(3) << false << rowsStep(1, 5, 4) << "gone" << 0;
    QTest::newRow("edit, others' cell edit") << edit(3) << false << edit(3) << "rows 3 1 1" << 3;

    // Undo of a delete puts the row back between the same neighbours.
    QTest::newRow("delete, insert above") << deleted(3) << false << added(1) << "rows 4 1 0" << 4;
    QTest::newRow("delete, the next row deleted") << deleted(3) << false << deleted(3) << "rows 3 1 0" << 3;
    QTest::newRow("delete, the row above deleted") << deleted(3) << false << deleted(2) << "rows 2 1 0" << 2;
    QTest::newRow("multi-delete, delete above") << deleted(3, 3) << false << deleted(1) << "rows 2 3 0" << 2;
    QTest::newRow("multi-delete, move across") << deleted(3, 3) << false << moved(2, 5) << "rows 2 3 0" << 2;
    QTest::newRow("multi-delete, delete around") << deleted(3, 3) << false << deleted(2, 2) << "gone" << 0;

    QTest::newRow("add, delete of the row") << added(3) << false << deleted(3) << "gone" << 0;
    QTest::newRow("paste, delete inside") << added(3, 2) << false << deleted(4) << "gone" << 0;
    QTest::newRow("paste, insert inside") << added(3, 2) << false << added(4) << "gone" << 0;
    QTest::newRow("paste, insert right after") << added(3, 2) << false << added(5) << "rows 3 0 2" << 3;
    QTest::newRow("paste, delete below") << added(3, 2) << false << deleted(6) << "rows 3 0 2" << 3;
    QTest::newRow("paste, delete above") << added(3, 2) << false << deleted(1) << "rows 2 0 2" << 2;

    QTest::newRow("move, insert above") << moved(2, 6) << false << added(1) << "move 3 7" << 7;
    QTest::newRow("move, the moved row deleted") << moved(2, 6) << false << deleted(6) << "gone" << 0;
    QTest::newRow("move, a row between deleted") << moved(2, 6) << false << deleted(4) << "move 2 5" << 5;
    QTest::newRow("move, delete below") << moved(2, 6) << false << deleted(7) << "move 2 6" << 6;

    // An undone step names the rows of the rundown before it.
    QTest::newRow("redo edit, insert above") << edit(3) << true << added(1) << "rows 4 1 1" << 4;
    QTest::newRow("redo edit, delete of the row") << edit(3) << true << deleted(3) << "gone" << 0;
    QTest::newRow("redo add, the next row deleted") << added(3) << true << deleted(3) << "rows 3 0 1" << 3;
    QTest::newRow("redo delete, the row deleted") << deleted(3) << true << deleted(3) << "gone" << 0;
    QTest::newRow("redo paste, insert above") << added(3, 2) << true << added(1) << "rows 4 0 2" << 4;
    QTest::newRow("redo move, a row between deleted") << moved(2, 6) << true << deleted(4) << "move 2 5" << 5;
}

void TstStepRebase::carriesOneStep() {
    QFETCH(EditStep, recorded);
    QFETCH(bool, undone);
    QFETCH(EditStep, remote);
    QFETCH(QString, expected);
    QFETCH(int, currentAfter);
    EditHistory history;
    history.push(recorded);
    if (undone)
        history.stepBack();
    history.rebase(StepRebase::shiftsOf(remote));
    if (expected == QLatin1String("gone")) {
        QCOMPARE(history.count(), 0);
        QVERIFY(!history.canUndo() && !history.canRedo());
        return;
    }
    QCOMPARE(history.count(), 1);
    const EditStep& step = undone ? history.redoStep() : history.undoStep();
    QCOMPARE(describe(step), expected);
    QCOMPARE(step.currentAfter.y(), currentAfter);
}

// Steps: 0 edits row 5, 1 adds row 2, 2 edits row 6 (row 5 before the add). Someone deletes row 2:
// step 2 now edits row 5, step 1 cannot be undone and takes step 0 with it. The clean point (saved
// after `savedAt` steps) stays where it was, unless that state went with them.
void TstStepRebase::aLostStepTakesTheOlderOnesWithIt() {
    struct Case {
        int savedAt;
        bool cleanNow, cleanAfterUndo;
    };
    for (const Case c : {Case{1, false, false}, Case{2, false, true}, Case{3, true, false}}) {
        EditHistory history;
        const EditStep steps[] = {edit(5), added(2), edit(6)};
        for (int i = 0; i < 3; ++i) {
            history.push(steps[i]);
            if (i + 1 == c.savedAt)
                history.markClean();
        }
        history.rebase(StepRebase::shiftsOf(deleted(2)));
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.index(), 1);
        QCOMPARE(describe(history.undoStep()), QStringLiteral("rows 5 1 1"));
        QCOMPARE(history.isClean(), c.cleanNow);
        history.stepBack();
        QVERIFY(!history.canUndo());
        QCOMPARE(history.isClean(), c.cleanAfterUndo);
    }
}

// Steps: 0 edits row 3, 1 deletes row 4, 2 edits row 5; both later ones undone. Someone deletes row 4:
// the redo of the delete is gone, and so is the step after it; the edit of row 3 stays undoable.
void TstStepRebase::aLostUndoneStepTakesTheNewerOnesWithIt() {
    EditHistory history;
    history.push(edit(3));
    history.push(deleted(4));
    history.push(edit(5));
    history.markClean();
    history.stepBack();
    history.stepBack();
    history.rebase(StepRebase::shiftsOf(deleted(4)));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.index(), 1);
    QVERIFY(!history.canRedo());
    QCOMPARE(describe(history.undoStep()), QStringLiteral("rows 3 1 1"));
    QVERIFY(!history.isClean());
}

namespace {
StyleGridRowContents cells(const QStringList& texts, int height = 0, const QStringList& extras = {}) {
    StyleGridRowContents r;
    for (const QString& t : texts)
        r.texts.emplace_back(t);
    r.looks.resize(texts.size());
    r.height = height;
    r.extras = extras;
    return r;
}
} // namespace

Q_DECLARE_METATYPE(StyleGridRowContents)

// Undo writes `wanted` where the row still reads as the step left it (`expected`); the third column
// here is derived (recomputed after the write).
void TstStepRebase::keepOthers_data() {
    QTest::addColumn<StyleGridRowContents>("now");
    QTest::addColumn<StyleGridRowContents>("expected");
    QTest::addColumn<StyleGridRowContents>("wanted");
    QTest::addColumn<StyleGridRowContents>("written");
    const auto mine = cells({"Slug2", "Ann", "1:00"}, 40);
    const auto old = cells({"Slug", "Ann", "1:00"}, 20);
    QTest::newRow("untouched since") << mine << mine << old << old;
    QTest::newRow("another's cell kept") << cells({"Slug2", "Bob", "1:00"}, 40) << mine << old
                                         << cells({"Slug", "Bob", "1:00"}, 40);
    QTest::newRow("another changed my cell")
        << cells({"Theirs", "Ann", "1:00"}, 40) << mine << old << cells({"Theirs", "Ann", "1:00"}, 40);
    QTest::newRow("derived column decides nothing") << cells({"Slug2", "Ann", "9:00"}, 40) << mine << old << old;
    QTest::newRow("extras kept") << cells({"Slug2", "Ann", "1:00"}, 40, {"on=1"}) << mine << old
                                 << cells({"Slug", "Ann", "1:00"}, 40, {"on=1"});
}

void TstStepRebase::keepOthers() {
    QFETCH(StyleGridRowContents, now);
    QFETCH(StyleGridRowContents, expected);
    QFETCH(StyleGridRowContents, wanted);
    QFETCH(StyleGridRowContents, written);
    const int derived[] = {3};
    const StyleGridRowContents row = StepRebase::keepOthers(now, expected, wanted, derived);
    QCOMPARE(row.height, written.height);
    QCOMPARE(row.extras, written.extras);
    for (size_t x = 0; x < written.texts.size(); ++x)
        QCOMPARE(row.texts[x].toString(), written.texts[x].toString());
}

namespace {
// Someone else's step, as a shared rundown's window applies it.
void remote(RundownDocument& d, EditRowsChange change) {
    EditStep step;
    step.name = QStringLiteral("Remote Change");
    step.change = std::move(change);
    d.apply(std::move(step), EditPipeline::Direction::Remote);
}
} // namespace

// This person edits the Slug of row 3 and deletes row 5; someone else adds a row at the top, deletes
// row 2 and then writes the Writer of the row edited here. Both steps stay undoable; undo puts back the
// Slug and the deleted row, and keeps the other person's Writer; redo likewise.
void TstStepRebase::undoFollowsOthersRowsAndKeepsTheirCells() {
    namespace C = RundownColumns;
    DocFixture f;
    f.addRows({"1|A|||Ann", "2|B|||Ann", "3|C|||Ann", "4|D|||Ann", "5|E|||Ann", "6|F|||Ann"});
    RundownDocument& d = *f.doc;
    d.commitText(C::Slug, 3, QStringLiteral("Mine"));
    f.grid().Selection().Set(C::Slug, 5);
    d.mydeleterow();
    QCOMPARE(f.column(C::Slug), (QStringList{"A", "B", "Mine", "D", "F"}));

    remote(d, EditRowsChange{1, {}, {f.grid().rowContents(1)}});
    f.grid().setCellText(C::Slug, 1, QStringLiteral("New"));
    remote(d, EditRowsChange{3, {f.grid().rowContents(3)}, {}});
    StyleGridRowContents theirs = f.grid().rowContents(3);
    theirs.texts[size_t(C::Writer - 1)] = GridText(QStringLiteral("Bob"));
    remote(d, EditRowsChange{3, {f.grid().rowContents(3)}, {theirs}});
    QCOMPARE(f.column(C::Slug), (QStringList{"New", "A", "Mine", "D", "F"}));
    QCOMPARE(d.history().count(), 2);

    d.undo();
    d.undo();
    QCOMPARE(f.column(C::Slug), (QStringList{"New", "A", "C", "D", "E", "F"}));
    QCOMPARE(f.grid().CellText(C::Writer, 3), QStringLiteral("Bob"));
    QVERIFY(!d.canUndo());
    d.redo();
    QCOMPARE(f.column(C::Slug), (QStringList{"New", "A", "Mine", "D", "E", "F"}));
    QCOMPARE(f.grid().CellText(C::Writer, 3), QStringLiteral("Bob"));
}

QTEST_GUILESS_MAIN(TstStepRebase)
#include "tst_steprebase.moc"
