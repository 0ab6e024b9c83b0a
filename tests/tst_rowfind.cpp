/*
 * Checks RowFind::findNext on a four-row grid. Starting from the cell after the given one, it runs
 * along the row, then down the rows, and wraps from the last row to the first until it reaches the
 * start cell. It returns the first cell whose text contains the search text in any case, or
 * nothing.
 */
#include "rundown/RowFind.h"
#include "rundown/RundownColumns.h"

#include <QTest>

using namespace RundownColumns;

// Find: the next cell holding a text, from a given cell on, wrapping round.
class TstRowFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findNext_data();
    void findNext();
};

void TstRowFind::findNext_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("foundX"); // 0: nothing found
    QTest::addColumn<int>("foundY");
    // Row 1: Open | Ann ; row 2: FIRE downtown | video "fire truck" ; row 3: Weather | graphics "Fire map"
    // row 4: page "fire" only (not searched), tracker "f"
    QTest::newRow("from before the first row") << "fire" << 0 << 0 << Slug << 2;
    // The text may span words of one cell.
    QTest::newRow("case does not matter") << "Fire Down" << 0 << 0 << Slug << 2;
    QTest::newRow("later column of the same row") << "fire" << Slug << 2 << Video << 2;
    QTest::newRow("next row") << "fire" << Video << 2 << Graphics << 3;
    QTest::newRow("wraps past the end, page not searched") << "fire" << Graphics << 3 << Slug << 2;
    // The start cell is checked last, after a full wrap.
    QTest::newRow("the only match is the start cell") << "weather" << Slug << 3 << Slug << 3;
    QTest::newRow("earlier column of the start row, after wrapping") << "ann" << Video << 1 << Writer << 1;
    QTest::newRow("writer column") << "ann" << Slug << 2 << Writer << 1;
    QTest::newRow("nothing") << "flood" << 0 << 0 << 0 << 0;
    // An empty text matches nothing rather than every cell.
    QTest::newRow("empty text finds nothing") << "" << 0 << 0 << 0 << 0;
}

void TstRowFind::findNext() {
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, foundX);
    QFETCH(int, foundY);
    StyleGrid grid(Count);
    for (int k = 0; k < 4; ++k)
        grid.AppendRow();
    grid.setCellText(Slug, 1, QStringLiteral("Open"));
    grid.setCellText(Writer, 1, QStringLiteral("Ann"));
    grid.setCellText(Slug, 2, QStringLiteral("FIRE downtown"));
    grid.setCellText(Video, 2, QStringLiteral("fire truck"));
    grid.setCellText(Slug, 3, QStringLiteral("Weather"));
    grid.setCellText(Graphics, 3, QStringLiteral("Fire map"));
    // Row 4 has "fire" only in PG and just "f" in S, so each "fire" search passes it by.
    grid.setCellText(PG, 4, QStringLiteral("fire"));
    grid.setCellText(S, 4, QStringLiteral("f"));
    const std::optional<RowFind::Cell> found = RowFind::findNext(grid, text, x, y);
    if (foundX == 0) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->x, foundX);
    QCOMPARE(found->y, foundY);
}

QTEST_GUILESS_MAIN(TstRowFind)
#include "tst_rowfind.moc"
