#include "model/RowExchange.h"
#include "model/RowSelection.h"
#include "support/TestSupport.h"

#include <QTest>

namespace C = RundownColumns;

// Several rows at once, and rows and cells through the clipboard: each action is one step of the
// history, the running times follow, and the current cell stays on a row of the rundown.
class TstRowSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void severalRows_data();
    void severalRows();
    void deleteAllSelected();
    void skipSeveral();
    void copyRowsOrCell();
    void pasteRows();
    void pasteIntoCell_data();
    void pasteIntoCell();
    void clearCell();
    void duplicateRows();
};

namespace {
// Five timed rows, r1..r5, a minute each.
void addFive(DocFixture& f) {
    f.addRows(
        {"|r1|||||||1:00|||", "|r2|||||||1:00|||", "|r3|||||||1:00|||", "|r4|||||||1:00|||", "|r5|||||||1:00|||"});
    f.doc->additup(1);
}

// Selects `rows`, the current cell on the first one given, in `column`.
void select(DocFixture& f, const QList<int>& rows, int column = C::Video) {
    f.grid().Selection().Set(column, rows.value(1, rows.first()));
    for (qsizetype i = 2; i < rows.size(); ++i)
        f.grid().Selection().toggleRow(column, rows[i]);
    if (rows.size() > 1)
        f.grid().Selection().toggleRow(column, rows.first());
}

QStringList slugs(const DocFixture& f) {
    return f.column(C::Slug);
}
} // namespace

void TstRowSelection::severalRows_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QList<int>>("selected"); // the first is the current row
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("current"); // the current row after
    QTest::addColumn<QList<int>>("selectedAfter");

    QTest::newRow("delete two apart") << "delete" << QList<int>{2, 4} << QStringList{"r1", "r3", "r5"} << 2
                                      << QList<int>{2};
    QTest::newRow("delete the last two") << "delete" << QList<int>{4, 5} << QStringList{"r1", "r2", "r3"} << 3
                                         << QList<int>{3};
    QTest::newRow("up a block") << "up" << QList<int>{3, 4} << QStringList{"r1", "r3", "r4", "r2", "r5"} << 2
                                << QList<int>{2, 3};
    QTest::newRow("up two apart") << "up" << QList<int>{2, 4} << QStringList{"r2", "r1", "r4", "r3", "r5"} << 1
                                  << QList<int>{1, 3};
    QTest::newRow("up at the top stays") << "up" << QList<int>{1, 3} << QStringList{"r1", "r2", "r3", "r4", "r5"} << 1
                                         << QList<int>{1, 3};
    QTest::newRow("down a block") << "down" << QList<int>{2, 3} << QStringList{"r1", "r4", "r2", "r3", "r5"} << 3
                                  << QList<int>{3, 4};
    QTest::newRow("down at the bottom stays")
        << "down" << QList<int>{4, 5} << QStringList{"r1", "r2", "r3", "r4", "r5"} << 4 << QList<int>{4, 5};
    // A drag moves the block by the row held (the current one here), which lands on the drop row.
    QTest::newRow("drag a pair to the top")
        << "drag 1" << QList<int>{3, 5} << QStringList{"r3", "r5", "r1", "r2", "r4"} << 1 << QList<int>{1, 2};
    QTest::newRow("drag a block down by its second row")
        << "drag 4" << QList<int>{2, 1} << QStringList{"r3", "r4", "r1", "r2", "r5"} << 4 << QList<int>{3, 4};
    QTest::newRow("drag past the end stops there")
        << "drag 5" << QList<int>{1, 2} << QStringList{"r3", "r4", "r5", "r1", "r2"} << 4 << QList<int>{4, 5};
}

void TstRowSelection::severalRows() {
    QFETCH(QString, op);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, after);
    QFETCH(int, current);
    QFETCH(QList<int>, selectedAfter);
    DocFixture f;
    addFive(f);
    select(f, selected);
    const QStringList before = slugs(f);
    const int steps = f.doc->history().count();
    RowSelection rows(*f.doc);
    if (op == u"delete")
        rows.deleteRows();
    else if (op == u"up")
        rows.shiftUp();
    else if (op == u"down")
        rows.shiftDown();
    else
        rows.dragRows(selected.first(), op.section(u' ', 1).toInt());

    QCOMPARE(slugs(f), after);
    QCOMPARE(f.doc->currenty(), current);
    QCOMPARE(f.doc->currentx(), int(C::Video));
    QCOMPARE(QList<int>(f.grid().Selection().selectedRows().begin(), f.grid().Selection().selectedRows().end()),
             selectedAfter);
    // Retimed from the top of the change: every row's running time is its place in the show.
    for (int y = 1; y <= f.grid().Rows(); ++y)
        QCOMPARE(f.grid().CellText(C::TRT, y).trimmed(), QStringLiteral("%1:00").arg(y));
    if (after == before)
        return;
    QCOMPARE(f.doc->history().count(), steps + 1);
    f.doc->undo();
    QCOMPARE(slugs(f), before);
}

void TstRowSelection::deleteAllSelected() {
    DocFixture f;
    addFive(f);
    f.grid().Selection().Set(C::Slug, 1);
    f.grid().Selection().extendTo(C::Slug, 5);
    RowSelection(*f.doc).deleteRows();
    QCOMPARE(f.grid().Rows(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("0:00"));
    // The next New Row creates row 1, as after deleting a last single row.
    f.doc->myaddrow();
    QCOMPARE(f.grid().Rows(), 1);
}

void TstRowSelection::skipSeveral() {
    DocFixture f;
    addFive(f);
    select(f, {2, 4});
    RowSelection(*f.doc).skip();
    QVERIFY(RowKinds::isSkipped(f.grid(), 2));
    QVERIFY(!RowKinds::isSkipped(f.grid(), 3));
    QVERIFY(RowKinds::isSkipped(f.grid(), 4));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("3:00"));
    // One skipped among them: the rest are skipped too, rather than the toggle splitting them.
    f.doc->undo();
    select(f, {2});
    RowSelection(*f.doc).skip();
    select(f, {2, 3});
    RowSelection(*f.doc).skip();
    QVERIFY(RowKinds::isSkipped(f.grid(), 2) && RowKinds::isSkipped(f.grid(), 3));
    RowSelection(*f.doc).skip(); // all skipped: all come back
    QVERIFY(!RowKinds::isSkipped(f.grid(), 2) && !RowKinds::isSkipped(f.grid(), 3));
}

void TstRowSelection::copyRowsOrCell() {
    DocFixture f;
    f.addRows({"A1|Top \"story\"|n|w|Ann|VO|SOT|OTS|1:30|||", "Break|Commercial 1||||||||||"});
    f.doc->additup(1);
    select(f, {1, 2}, C::Slug);
    const RowExchange::Copied rows = RowExchange(*f.doc).copy();
    QVERIFY(rows.rows);
    // Twelve fields a row, TRT and Back left out: they are recomputed wherever the rows land.
    QCOMPARE(rows.text, QStringLiteral("A1\t\"Top \"\"story\"\"\"\tn\tw\tAnn\tVO\tSOT\tOTS\t1:30\t\t\t\n"
                                       "Break\tCommercial 1\t\t\t\t\t\t\t\t\t\t\n"));
    QVERIFY(rows.html.contains(QStringLiteral("<td>Top &quot;story&quot;</td>")));

    f.grid().Selection().Set(C::TRT, 1);
    const RowExchange::Copied cell = RowExchange(*f.doc).copy();
    QVERIFY(!cell.rows);
    QCOMPARE(cell.text, QStringLiteral("1:30")); // without the blank the grid pads it with
}

void TstRowSelection::pasteRows() {
    DocFixture f;
    addFive(f);
    f.grid().Selection().Set(C::Slug, 2);
    const int steps = f.doc->history().count();
    // A sheet's copy with a header line, its own TRT (ignored), a break and a bare number of seconds.
    const QString sheet = QStringLiteral("Slug\tTime\tTRT\n"
                                         "New one\t90\t9:99\n"
                                         "\t\t\n"
                                         "New two\t0:30\t\n");
    QVERIFY(RowExchange(*f.doc).paste(sheet));
    QCOMPARE(slugs(f), (QStringList{"r1", "r2", "New one", "New two", "r3", "r4", "r5"}));
    QCOMPARE(f.grid().CellText(C::Time, 3), QStringLiteral("1:30"));
    QCOMPARE(f.grid().CellText(C::TRT, 3).trimmed(), QStringLiteral("3:30"));
    QCOMPARE(f.grid().CellText(C::TRT, 7).trimmed(), QStringLiteral("7:00"));
    QCOMPARE(f.doc->currenty(), 3);
    QCOMPARE(f.doc->history().count(), steps + 1);
    f.doc->undo();
    QCOMPARE(slugs(f), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("5:00"));

    // Comma-separated lines by position; a break marker makes a break row. No current row: at the end.
    DocFixture g;
    QVERIFY(RowExchange(*g.doc).paste(QStringLiteral("A1,Open,,,,,,,0:20\nBreak,Block B\n")));
    QCOMPARE(slugs(g), (QStringList{"Open", "Block B"}));
    QVERIFY(RowKinds::isBreak(g.grid(), 2));
    QCOMPARE(g.grid().CellColSpan(C::Slug, 2), int(C::BreakBarSpan));
}

void TstRowSelection::pasteIntoCell_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("total");

    QTest::newRow("slug") << int(C::Slug) << "Breaking news\n"
                          << true << "Breaking news"
                          << "5:00";
    QTest::newRow("time, as typed") << int(C::Time) << "90" << true << "1:30"
                                    << "5:30";
    QTest::newRow("time from a sheet") << int(C::Time) << "0:02:00" << true << "2:00"
                                       << "6:00";
    QTest::newRow("running time, computed") << int(C::TRT) << "9:00" << false << "2:00 "
                                            << "5:00";
    QTest::newRow("tracker takes no text") << int(C::S) << "w" << false << ""
                                           << "5:00";
}

void TstRowSelection::pasteIntoCell() {
    QFETCH(int, column);
    QFETCH(QString, clipboard);
    QFETCH(bool, pasted);
    QFETCH(QString, cell);
    QFETCH(QString, total);
    DocFixture f;
    addFive(f);
    f.grid().Selection().Set(column, 2);
    QCOMPARE(RowExchange(*f.doc).paste(clipboard), pasted);
    QCOMPARE(f.grid().CellText(column, 2), cell);
    QCOMPARE(f.doc->TotalTime(), total);
    QCOMPARE(f.grid().Rows(), 5);
}

void TstRowSelection::clearCell() {
    DocFixture f;
    f.addRows({"A1|Top story|a|d|Ann|VO|||1:30|||", "Break|Commercial 1||||||||||"});
    f.doc->additup(1);
    f.grid().Selection().Set(C::Time, 1);
    QVERIFY(RowExchange(*f.doc).clearCell());
    QCOMPARE(f.grid().CellText(C::Time, 1), QString());
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("0:00"));
    QCOMPARE(f.doc->undoText(), QStringLiteral("Undo Clear"));
    f.doc->undo();
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("1:30"));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("1:30"));

    // A tracker goes back to no state, with its look.
    f.grid().Selection().Set(C::S, 1);
    QVERIFY(RowExchange(*f.doc).clearCell());
    QCOMPARE(f.grid().CellText(C::S, 1), QString());
    QCOMPARE(f.grid().cellStyle(C::S, 1), f.doc->styleForState(QString()));
    // A break row's bar is no cell to clear.
    f.grid().Selection().Set(C::Slug, 2);
    QVERIFY(!RowExchange(*f.doc).clearCell());
    QCOMPARE(f.grid().CellText(C::Slug, 2), QStringLiteral("Commercial 1"));
}

void TstRowSelection::duplicateRows() {
    DocFixture f;
    addFive(f);
    select(f, {2, 3});
    RowExchange(*f.doc).duplicateRows();
    QCOMPARE(slugs(f), (QStringList{"r1", "r2", "r3", "r2", "r3", "r4", "r5"}));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("7:00"));
    QCOMPARE(f.doc->currenty(), 4);
    f.doc->undo();
    QCOMPARE(f.grid().Rows(), 5);
}

QTEST_GUILESS_MAIN(TstRowSelection)
#include "tst_rowselection.moc"
