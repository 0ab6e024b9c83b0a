#include "model/RowSelection.h"
#include "model/RowsInUse.h"
#include "support/TestSupport.h"

#include <QTest>

namespace C = RundownColumns;

// Which rows an action removes or moves, read from its step before it lands: the question asked
// before a step takes a row from under someone else's editor. The step guard drops a refused step.
class TstRowsInUse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepsNameTheRowsTheyRemoveOrMove_data();
    void stepsNameTheRowsTheyRemoveOrMove();
};

void TstRowsInUse::stepsNameTheRowsTheyRemoveOrMove_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QList<int>>("selected"); // the first is the current row
    QTest::addColumn<QStringList>("touched"); // "row deleted" / "row moved", rows before the step
    QTest::addColumn<int>("edited");          // the row someone else edits
    QTest::addColumn<QString>("question");    // empty: the step lands without asking

    QTest::newRow("delete one") << "delete" << QList<int>{3} << QStringList{"3 deleted"} << 3
                                << "Anna is editing row 3. Delete it anyway?";
    QTest::newRow("delete another") << "delete" << QList<int>{3} << QStringList{"3 deleted"} << 2 << "";
    // The row between two deleted ones stays: its editor is left alone.
    QTest::newRow("delete two apart, row between")
        << "delete" << QList<int>{2, 4} << QStringList{"2 deleted", "4 deleted"} << 3 << "";
    QTest::newRow("delete two apart, the second")
        << "delete" << QList<int>{2, 4} << QStringList{"2 deleted", "4 deleted"} << 4
        << "Anna is editing row 4. Delete it anyway?";
    QTest::newRow("shift up") << "up" << QList<int>{4} << QStringList{"4 moved"} << 4
                              << "Anna is editing row 4. Move it anyway?";
    // A single shift moves the row alone; the neighbour keeps its place on the server.
    QTest::newRow("shift up, the row above") << "up" << QList<int>{4} << QStringList{"4 moved"} << 3 << "";
    QTest::newRow("shift a block down") << "down" << QList<int>{2, 3} << QStringList{"2 moved", "3 moved", "4 moved"}
                                        << 4 << "Anna is editing row 4. Move it anyway?";
    QTest::newRow("drag one") << "drag 5" << QList<int>{1} << QStringList{"1 moved"} << 1
                              << "Anna is editing row 1. Move it anyway?";
    QTest::newRow("drag a pair to the top")
        << "drag 1" << QList<int>{3, 5} << QStringList{"1 moved", "2 moved", "3 moved", "4 moved", "5 moved"} << 5
        << "Anna is editing row 5. Move it anyway?";
    QTest::newRow("cell edit") << "edit" << QList<int>{2} << QStringList{} << 2 << "";
    QTest::newRow("new row") << "add" << QList<int>{2} << QStringList{} << 2 << "";
}

void TstRowsInUse::stepsNameTheRowsTheyRemoveOrMove() {
    QFETCH(QString, op);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, touched);
    QFETCH(int, edited);
    QFETCH(QString, question);
    DocFixture f;
    f.addRows(
        {"|r1|||||||1:00|||", "|r2|||||||1:00|||", "|r3|||||||1:00|||", "|r4|||||||1:00|||", "|r5|||||||1:00|||"});
    f.doc->additup(1);
    f.grid().Selection().Set(C::Video, selected.value(1, selected.first()));
    if (selected.size() > 1)
        f.grid().Selection().toggleRow(C::Video, selected.first());
    const QStringList before = f.column(C::Slug);

    std::optional<EditStep> step;
    f.doc->setStepGuard([&](const EditStep& s) {
        step = s;
        return false;
    });
    RowSelection rows(*f.doc);
    if (op == u"delete")
        rows.deleteRows();
    else if (op == u"up")
        rows.shiftUp();
    else if (op == u"down")
        rows.shiftDown();
    else if (op == u"edit")
        f.doc->commitText(C::Slug, selected.first(), QStringLiteral("Changed"));
    else if (op == u"add")
        f.doc->myaddrow();
    else
        rows.dragRows(selected.first(), op.section(u' ', 1).toInt());
    QVERIFY(step);
    QCOMPARE(f.column(C::Slug), before); // refused: nothing landed
    QCOMPARE(f.doc->history().count(), 0);

    QStringList got;
    for (const RowsInUse::Touched& t : RowsInUse::removedOrMoved(*step))
        got.append(QStringLiteral("%1 %2").arg(t.row).arg(t.removed ? "deleted" : "moved"));
    QCOMPARE(got, touched);
    const auto asked =
        RowsInUse::firstInUse(*step, [&](int row) { return row == edited ? QStringLiteral("Anna") : QString(); });
    QCOMPARE(asked ? RowsInUse::questionText(*asked) : QString(), question);
}

QTEST_GUILESS_MAIN(TstRowsInUse)
#include "tst_rowsinuse.moc"
