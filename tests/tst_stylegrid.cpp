/*
 * Qt Test cases for StyleGrid, a table model addressed by 1-based column x and row y. They cover
 * row insert, remove, swap and move, cell text, per-cell styles with column fallbacks, row extras
 * and the selection. Many check notifications. While LockDrawing is held, even nested, cell
 * changes fold into one dataChanged and structural changes into one modelReset, both sent at the
 * outermost unlock. selectionChanged is emitted before the selecting call returns, so a handler
 * can move the cell back during it. QAbstractItemModelTester checks that the signals agree with
 * rowCount and data.
 */
#include "grid/StyleGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TstStyleGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsAndTexts();
    void moveRow_data();
    void moveRow();
    void lockedChangesAreBatched();
    void unlockedChangesNotifyPerCell();
    void selectionIsSynchronous();
    void selectionVanishesWithLastRow();
    void selectedRows_data();
    void selectedRows();
    void selectedRowsSurviveTheHandlerPuttingTheCellBack();
    void columnWidthLimits();
    void sharedStyleAndDefaults();
    void textsShortAndLong();
    void modelSignalsStayConsistent();
    void extrasTravelWithTheirRow();
    void rowRewriteAsksForSpansOnlyWhenTheyChange_data();
    void rowRewriteAsksForSpansOnlyWhenTheyChange();
};

namespace {
// Reads column 1 from top to bottom; rows start at 1, so the loop runs from 1 to Rows().
QStringList column1(const StyleGrid& g) {
    QStringList out;
    for (int y = 1; y <= g.Rows(); ++y)
        out.append(g.CellText(1, y));
    return out;
}
// AppendRow's text lands in column 1 as "1".."n", so later order checks can see where each row
// went.
void fill(StyleGrid& g, int n) {
    for (int i = 1; i <= n; ++i)
        g.AppendRow(QString::number(i));
}
} // namespace

void TstStyleGrid::rowsAndTexts() {
    // Twelve columns: column 12 is the last one that accepts writes and 13 is outside, as shown
    // below.
    StyleGrid g(12);
    fill(g, 3);
    g.InsertRow(2, QStringLiteral("new"));
    QCOMPARE(column1(g), (QStringList{"1", "new", "2", "3"}));
    // Trace: 1,new,2,3 becomes new,2,3 after removing row 1, then 3,2,new after swapping rows 1
    // and 3.
    g.RemoveRow(1);
    g.SwapRows(1, 3);
    QCOMPARE(column1(g), (QStringList{"3", "2", "new"}));
    g.setCellText(12, 3, QStringLiteral("b"));
    QCOMPARE(g.CellText(12, 3), QStringLiteral("b"));
    // Outside the grid: reads are empty, writes are ignored.
    g.setCellText(13, 1, QStringLiteral("x"));
    g.setCellText(1, 0, QStringLiteral("x"));
    QCOMPARE(g.CellText(13, 1), QString());
    QCOMPARE(g.CellText(1, 4), QString());
    // Row 0 and row 4, one past the three rows, are both ignored, so the count stays 3.
    g.RemoveRow(0);
    g.RemoveRow(4);
    QCOMPARE(g.Rows(), 3);
    g.setRows(0);
    QCOMPARE(g.Rows(), 0);
}

void TstStyleGrid::moveRow_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    // The row is taken out and put at `to`: moving 2 to 5 shifts 3, 4 and 5 up one and "2" ends at
    // position 5.
    QTest::newRow("down") << 2 << 5 << QStringList{"1", "3", "4", "5", "2", "6"};
    QTest::newRow("up") << 5 << 2 << QStringList{"1", "5", "2", "3", "4", "6"};
    QTest::newRow("onto itself") << 3 << 3 << QStringList{"1", "2", "3", "4", "5", "6"};
    // A source row of 0 is outside, so the order is left unchanged.
    QTest::newRow("outside") << 0 << 3 << QStringList{"1", "2", "3", "4", "5", "6"};
}

void TstStyleGrid::moveRow() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    StyleGrid g(12);
    fill(g, 6);
    g.MoveRow(from, to);
    QCOMPARE(column1(g), order);
}

void TstStyleGrid::lockedChangesAreBatched() {
    StyleGrid g(12);
    fill(g, 100);
    QSignalSpy data(&g, &StyleGrid::dataChanged);
    QSignalSpy inserted(&g, &StyleGrid::rowsInserted);
    QSignalSpy reset(&g, &StyleGrid::modelReset);
    // 1200 cell writes while locked must send no per-cell dataChanged; only the outermost unlock
    // sends one.
    g.LockDrawing(true);
    for (int y = 1; y <= 100; ++y)
        for (int x = 1; x <= 12; ++x)
            g.setCellText(x, y, QStringLiteral("t"));
    g.LockDrawing(true); // nested: only the outermost unlock notifies
    g.setRowHeight(7, 40);
    g.LockDrawing(false);
    QCOMPARE(data.count(), 0);
    g.LockDrawing(false);
    QCOMPARE(data.count(), 1);
    const auto args = data.takeFirst();
    // The one signal spans model indices (0,0) to (99,11), which are grid rows 1..100 and columns
    // 1..12 shifted to 0-based.
    QCOMPARE(args[0].toModelIndex(), g.index(0, 0));
    QCOMPARE(args[1].toModelIndex(), g.index(99, 11));

    // Structural changes while locked become one reset at the end.
    g.LockDrawing(true);
    // 100 + 50 appended - 1 removed = 149 rows. No rowsInserted fires: one modelReset stands in
    // for them and for the cell write.
    for (int i = 0; i < 50; ++i)
        g.AppendRow();
    g.RemoveRow(3);
    g.setCellText(1, 1, QStringLiteral("changed"));
    g.LockDrawing(false);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(data.count(), 0);
    QCOMPARE(g.Rows(), 149);
    QCOMPARE(g.rowCount(), 149);
    QCOMPARE(g.data(g.index(0, 0)).toString(), QStringLiteral("changed"));
    // The count of unlocks past zero is not carried over, so the grid reports unlocked.
    g.LockDrawing(false); // an unbalanced unlock is harmless
    QVERIFY(!g.isDrawingLocked());
}

void TstStyleGrid::unlockedChangesNotifyPerCell() {
    StyleGrid g(12);
    fill(g, 3);
    QSignalSpy data(&g, &StyleGrid::dataChanged);
    QSignalSpy inserted(&g, &StyleGrid::rowsInserted);
    g.setCellText(2, 2, QStringLiteral("a"));
    // The second identical write adds nothing, so the one dataChanged is from the first; InsertRow
    // outside a lock sends rowsInserted at once.
    g.setCellText(2, 2, QStringLiteral("a")); // unchanged: no notification
    g.InsertRow(1);
    QCOMPARE(data.count(), 1);
    QCOMPARE(inserted.count(), 1);
}

void TstStyleGrid::selectionIsSynchronous() {
    StyleGrid g(12);
    fill(g, 3);
    QList<QPoint> seen;
    // The lambda reads the selection inside the signal, so the recorded points show the state at
    // emission, before Set or MoveSelectionDown returns.
    connect(&g, &StyleGrid::selectionChanged, this,
            [&] { seen.append(QPoint(g.Selection().FirstSelectedColumn(), g.Selection().FirstSelectedRow())); });
    g.Selection().Set(2, 3);
    QCOMPARE(seen, QList<QPoint>{QPoint(2, 3)});
    // Row 3 is the last of three rows, so the selection does not change and no signal is sent.
    g.MoveSelectionDown(); // on the last row: stays
    QCOMPARE(seen.size(), 1);
    g.Selection().Set(5, 1);
    g.MoveSelectionDown();
    QCOMPARE(seen.last(), QPoint(5, 2));
    // Column 13 is past the twelve columns, so Set clears the selection and both FirstSelected
    // values read 0.
    g.Selection().Set(13, 1); // outside: nothing selected
    QCOMPARE(seen.last(), QPoint(0, 0));
    g.MoveSelectionDown(); // nothing selected: nothing happens
    QCOMPARE(seen.last(), QPoint(0, 0));
}

void TstStyleGrid::selectedRows_data() {
    QTest::addColumn<QStringList>("steps"); // "set|extend|toggle column row", or "remove row"
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QPoint>("current");
    QTest::newRow("set is one row") << QStringList{"set 2 3"} << QList<int>{3} << QPoint(2, 3);
    QTest::newRow("extend down from the anchor")
        << QStringList{"set 2 3", "extend 4 6"} << QList<int>{3, 4, 5, 6} << QPoint(4, 6);
    QTest::newRow("extend again from the same anchor, upward")
        << QStringList{"set 2 3", "extend 2 6", "extend 2 1"} << QList<int>{1, 2, 3} << QPoint(2, 1);
    QTest::newRow("toggle adds and becomes the anchor")
        << QStringList{"set 2 2", "toggle 3 5", "extend 3 7"} << QList<int>{5, 6, 7} << QPoint(3, 7);
    QTest::newRow("toggle adds a gap") << QStringList{"set 2 2", "toggle 3 5"} << QList<int>{2, 5} << QPoint(3, 5);
    // With rows 2..4 chosen, toggling row 3 off moves the current cell to row 4, keeping the
    // toggle's column 6.
    QTest::newRow("toggle off moves the current cell to the next row")
        << QStringList{"set 2 2", "extend 2 4", "toggle 6 3"} << QList<int>{2, 4} << QPoint(6, 4);
    // Toggling off row 4, the last chosen row, puts the current cell on row 3, the row above.
    QTest::newRow("toggle off the last, current goes up")
        << QStringList{"set 2 2", "extend 2 4", "toggle 6 4"} << QList<int>{2, 3} << QPoint(6, 3);
    // Toggling the only chosen row leaves it chosen; only the column of the current cell moves, to
    // 4.
    QTest::newRow("the only row stays") << QStringList{"set 2 2", "toggle 4 2"} << QList<int>{2} << QPoint(4, 2);
    QTest::newRow("a plain set collapses")
        << QStringList{"set 2 2", "extend 2 5", "set 1 4"} << QList<int>{4} << QPoint(1, 4);
    QTest::newRow("extend with nothing selected starts at the row")
        << QStringList{"extend 2 4"} << QList<int>{4} << QPoint(2, 4);
    // Row 99 is past the eight rows, so the whole selection is cleared, current cell included.
    QTest::newRow("extend outside selects nothing")
        << QStringList{"set 2 2", "extend 2 99"} << QList<int>{} << QPoint(0, 0);
    // Removing row 7, outside the chosen rows, collapses the choice to the current row 5. Remove
    // steps do not raise expectedSignals, so this must send no selectionChanged.
    QTest::newRow("a row change keeps only the current row")
        << QStringList{"set 2 2", "extend 2 5", "remove 7"} << QList<int>{5} << QPoint(2, 5);
}

void TstStyleGrid::selectedRows() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, rows);
    QFETCH(QPoint, current);
    StyleGrid g(12);
    fill(g, 8);
    int signals_ = 0;
    connect(&g, &StyleGrid::selectionChanged, this, [&] { ++signals_; });
    int expectedSignals = 0;
    for (const QString& step : steps) {
        const QStringList w = step.split(u' ');
        if (w[0] == QLatin1String("remove")) {
            g.RemoveRow(w[1].toInt());
            continue;
        }
        const int x = w[1].toInt(), y = w[2].toInt();
        // Each set, extend or toggle must send exactly one selectionChanged.
        ++expectedSignals;
        if (w[0] == QLatin1String("set"))
            g.Selection().Set(x, y);
        else if (w[0] == QLatin1String("extend"))
            g.Selection().extendTo(x, y);
        else
            g.Selection().toggleRow(x, y);
    }
    const std::vector<int>& got = g.Selection().selectedRows();
    QCOMPARE(QList<int>(got.begin(), got.end()), rows);
    QCOMPARE(QPoint(g.Selection().FirstSelectedColumn(), g.Selection().FirstSelectedRow()), current);
    QCOMPARE(signals_, expectedSignals);
    // Rows 0 and 9 lie outside the eight rows; isRowSelected must be false there too.
    for (int y = 0; y <= 9; ++y)
        QCOMPARE(g.Selection().isRowSelected(y), rows.contains(y));
}

// The window's handler puts the current cell back where the rundown's rules want it: the rows chosen
// stay, unless it puts it outside them.
void TstStyleGrid::selectedRowsSurviveTheHandlerPuttingTheCellBack() {
    StyleGrid g(12);
    fill(g, 8);
    g.Selection().Set(2, 2);
    QPoint back(2, 4);
    connect(&g, &StyleGrid::selectionChanged, this, [&] {
        if (g.Selection().FirstSelectedColumn() == 3) // a tracker: stepped, then the cell put back
            g.Selection().Set(back.x(), back.y());
    });
    // extendTo(3,5) from anchor row 2 chooses rows 2..5. The handler sees column 3 and puts the
    // cell on (2,4), inside that range, so all four rows stay.
    g.Selection().extendTo(3, 5);
    QCOMPARE(QPoint(g.Selection().FirstSelectedColumn(), g.Selection().FirstSelectedRow()), back);
    QCOMPARE(g.Selection().selectedRows(), (std::vector<int>{2, 3, 4, 5}));
    back = QPoint(2, 7);
    // Toggling row 6 on, the handler puts the cell on row 7, outside the chosen rows, so the
    // choice collapses to row 7.
    g.Selection().toggleRow(3, 6);
    QCOMPARE(g.Selection().selectedRows(), std::vector<int>{7});
}

void TstStyleGrid::selectionVanishesWithLastRow() {
    StyleGrid g(12);
    fill(g, 2);
    g.Selection().Set(3, 2);
    QSignalSpy sel(&g, &StyleGrid::selectionChanged);
    g.RemoveRow(2); // the selected row went; the selection stays within the rows, silently
    QCOMPARE(sel.count(), 0);
    QCOMPARE(g.Selection().FirstSelectedRow(), 1);
    // Removing the only remaining row empties the selection, and that does send one signal.
    g.RemoveRow(1);
    QCOMPARE(sel.count(), 1);
    QCOMPARE(g.Selection().FirstSelectedRow(), 0);
    QCOMPARE(g.Selection().FirstSelectedColumn(), 0);
}

void TstStyleGrid::columnWidthLimits() {
    StyleGrid g(12);
    // The minimum of 45 raises a request of 10 to 45; an oversized request is clamped to
    // kMaxColumnWidth.
    g.setColumnMinWidth(2, 45);
    g.setColumnWidth(2, 10);
    QCOMPARE(g.ColumnWidth(2), 45);
    g.setColumnWidth(2, 2000000000);
    QCOMPARE(g.ColumnWidth(2), StyleGrid::kMaxColumnWidth);
    QSignalSpy widths(&g, &StyleGrid::columnWidthsChanged);
    // Two width changes inside one lock give a single columnWidthsChanged at unlock.
    g.LockDrawing(true);
    g.setColumnWidth(1, 70);
    g.setColumnWidth(3, 70);
    g.LockDrawing(false);
    QCOMPARE(widths.count(), 1);
}

void TstStyleGrid::sharedStyleAndDefaults() {
    StyleGrid g(12);
    fill(g, 2);
    // Both cells store the same style object, so changing shared afterwards shows up in cell
    // (2,2), and both cells return one pointer. Cell (3,1) has no style and returns the default
    // object itself.
    auto shared = g.GetDefaultStyle()->copy();
    g.setCellStyle(1, 1, shared);
    g.setCellStyle(2, 2, shared);
    shared->TextColor = gridRgb(1, 2, 3);
    QCOMPARE(g.effectiveStyle(2, 2)->TextColor, gridRgb(1, 2, 3));
    QCOMPARE(g.effectiveStyle(1, 1).get(), g.effectiveStyle(2, 2).get());
    QCOMPARE(g.effectiveStyle(3, 1).get(), g.GetDefaultStyle().get());
    // Indents and alignment fall back to the column.
    g.Column(4).defaultCell.leftIndent = 5;
    g.setColumnAlignment(4, GridAlign::Right);
    QCOMPARE(g.cellLeftIndent(4, 1), 5);
    // The cell's own left indent of 7 overrides the column's 5.
    g.setCellIndents(4, 1, 7, -1, -1);
    QCOMPARE(g.cellLeftIndent(4, 1), 7);
    QCOMPARE(g.effectiveAlignment(4, 2), GridAlign::Right);
    g.setCellAlignment(4, 2, GridAlign::Center);
    QCOMPARE(g.effectiveAlignment(4, 2), GridAlign::Center);
    // Spans never reach past the last column.
    g.setCellColSpan(2, 1, 50);
    // A span starting at column 2 can cover at most columns 2..12, i.e. 12 - 2 + 1 = 11, so 50 is
    // clamped.
    QCOMPARE(g.CellColSpan(2, 1), 11);
}

void TstStyleGrid::textsShortAndLong() {
    // Texts on both sides of the inline size survive every way rows move and are rewritten.
    const QStringList texts{"",
                            "n",
                            "1:02:03 ",
                            "12345678901",
                            "123456789012",
                            "a much longer slug text",
                            QString(5000, u'x'),
                            QStringLiteral("caf\u00e9 \U0001F600")};
    // Three columns, each filled by a different setter (AppendRow, setCellText, setCellTextView),
    // so every write path gets every text.
    StyleGrid g(3);
    for (const QString& t : texts) {
        g.AppendRow(t);
        g.setCellText(2, g.Rows(), t);
        g.setCellTextView(3, g.Rows(), t);
    }
    // The second move undoes the first, the second swap undoes the first, and the insert is
    // removed again. Each row y must therefore end with texts[y-1] in all three columns.
    g.SwapRows(1, 7);
    g.MoveRow(2, 6);
    g.MoveRow(6, 2);
    g.SwapRows(1, 7);
    g.InsertRow(1);
    g.RemoveRow(1);
    for (int y = 1; y <= g.Rows(); ++y)
        for (int x = 1; x <= 3; ++x)
            QCOMPARE(g.CellText(x, y), texts[y - 1]);
    for (int y = 1; y <= g.Rows(); ++y) {
        // (y + 3) % 8 pairs each row with a text four places on; row 1, for example, gets
        // "123456789012".
        g.setCellText(1, y, texts[(y + 3) % texts.size()]); // long over short, short over long
        QCOMPARE(g.cellTextView(1, y), texts[(y + 3) % texts.size()]);
    }
    // d is move-constructed from b, then swap exchanges a and d, so each ends with the other's
    // text, across both sizes.
    GridText a(QStringLiteral("short")), b(QString(40, u'y'));
    GridText c(a), d(std::move(b));
    a.swap(d);
    QCOMPARE(a.view(), QString(40, u'y'));
    QCOMPARE(d.view(), QStringLiteral("short"));
    c = a;
    QCOMPARE(c.toString(), QString(40, u'y'));
    // Assigning a default-constructed GridText leaves c empty.
    c = GridText();
    QVERIFY(c.isEmpty());
}

// The view trusts the model's signals; Qt's own checker fails the test on the first inconsistent one.
void TstStyleGrid::modelSignalsStayConsistent() {
    StyleGrid g(12);
    // The QtTest reporting mode makes each inconsistency fail this test through QTest.
    QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(g, 6);
    g.InsertRow(1, QStringLiteral("first"));
    g.InsertRow(g.Rows() + 1, QStringLiteral("last"));
    g.RemoveRow(3);
    g.RemoveRow(g.Rows());
    g.SwapRows(1, 2);
    g.MoveRow(1, 4);
    g.MoveRow(5, 2);
    g.setCellText(3, 2, QStringLiteral("text"));
    g.setCellColSpan(2, 2, 10);
    g.setRowHeight(2, 40);
    g.setColumnWidth(2, 200);
    {
        // The scoped lock covers structural and cell changes together. The inner lock's release
        // sends nothing; the outer one's does.
        StyleGridDrawingLock lock(g);
        g.AppendRow(QStringLiteral("batched"));
        g.RemoveRow(1);
        g.MoveRow(1, 3);
        g.setCellText(1, 1, QStringLiteral("changed"));
        {
            StyleGridDrawingLock inner(g);
            g.InsertRow(2);
        }
    }
    {
        // Unlike the block above, this lock holds only cell writes, so it ends in a dataChanged
        // rather than a reset.
        StyleGridDrawingLock lock(g); // cell changes only
        for (int y = 1; y <= g.Rows(); ++y)
            g.setCellText(10, y, QStringLiteral("1:00 "));
    }
    // setRows grows the grid by three, then shrinks it to 2 and to 0; the tester checks each
    // step's signals.
    g.setRows(g.Rows() + 3);
    g.setRows(2);
    g.setRows(0);
    QCOMPARE(g.Rows(), 0);
    fill(g, 2);
    QCOMPARE(g.rowCount(), 2);
}

// A row's extras follow it through every move and through taking the row out and putting it back.
void TstStyleGrid::extrasTravelWithTheirRow() {
    StyleGrid g(12);
    fill(g, 4);
    const QStringList mark{QStringLiteral("onair=5")};
    // Trace: row 2 moves to 4, the swap with row 1 brings it to 1, and inserting above pushes it
    // to 2.
    g.setRowExtras(2, mark);
    g.MoveRow(2, 4);
    QCOMPARE(g.rowExtras(4), mark);
    QVERIFY(g.rowExtras(2).isEmpty());
    g.SwapRows(4, 1);
    QCOMPARE(g.rowExtras(1), mark);
    g.InsertRow(1);
    QCOMPARE(g.rowExtras(2), mark);
    const StyleGridRowContents taken = g.rowContents(2);
    QCOMPARE(taken.extras, mark);
    // rowContents carries extras, so the taken row does not compare equal to row 3.
    QVERIFY(!(taken == g.rowContents(3)));
    g.RemoveRow(2);
    // After removing row 2 there are four rows; inserting at 5 appends the taken row with its
    // extras.
    g.insertRowContents(5, taken);
    QCOMPARE(g.rowExtras(5), mark);
    // A row outside the grid reads as empty extras.
    QVERIFY(g.rowExtras(99).isEmpty());
    g.setRowExtras(99, mark); // out of range: ignored
}

// A view answers spansChanged with a pass over every row, so rewriting a row (as every edit step does)
// must ask for one only when a cell's span really changed.
void TstStyleGrid::rowRewriteAsksForSpansOnlyWhenTheyChange_data() {
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("newSpan");
    QTest::addColumn<int>("spanSignals");
    QTest::newRow("same spans") << false << 1 << 0;
    QTest::newRow("same spans, locked") << true << 1 << 0;
    QTest::newRow("a new span") << false << 3 << 1;
    QTest::newRow("a new span, locked") << true << 3 << 1;
}

void TstStyleGrid::rowRewriteAsksForSpansOnlyWhenTheyChange() {
    QFETCH(bool, locked);
    QFETCH(int, newSpan);
    QFETCH(int, spanSignals);
    StyleGrid g(12);
    fill(g, 3);
    StyleGridRowContents row = g.rowContents(2);
    // texts[1] and looks[1] are column 2: the vectors are 0-based while columns start at 1, as
    // CellText(2,2) confirms.
    row.texts[1].assign(QStringLiteral("rewritten"));
    row.looks[1].colSpan = qint16(newSpan);
    QSignalSpy spans(&g, &StyleGrid::spansChanged);
    QSignalSpy data(&g, &StyleGrid::dataChanged);
    if (locked)
        g.LockDrawing(true);
    g.setRowContents(2, row);
    if (locked)
        g.LockDrawing(false);
    QCOMPARE(spans.count(), spanSignals);
    // Exactly one dataChanged whether locked or not. spansChanged fires only when the span differs
    // from the existing 1.
    QCOMPARE(data.count(), 1);
    QCOMPARE(g.CellText(2, 2), QStringLiteral("rewritten"));
    QCOMPARE(g.CellColSpan(2, 2), newSpan);
}

QTEST_GUILESS_MAIN(TstStyleGrid)
#include "tst_stylegrid.moc"
