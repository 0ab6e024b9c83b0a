/*
 * Checks RowClipboard, which writes rundown rows as tab-separated text or HTML for a spreadsheet
 * and reads pasted text back as either one cell or whole rows. Rows are built with row(), which
 * fills cells in column order, and compared through joined(), which shows every cell of a row
 * between '|' bars. The fromText cases cover text laid out by a spreadsheet, with and without a
 * header, and comma-separated lines. The round trip feeds toText output straight into fromText.
 */
#include "exchange/RowClipboard.h"
#include "rundown/RundownColumns.h"

#include <QTest>

using namespace RundownColumns;

namespace {
// Empty cells stay visible as adjacent bars, so a row whose last cell is empty ends in '|'.
QString joined(const RundownCsv::Row& row) {
    return QStringList(row.begin(), row.end()).join(u'|');
}
// Texts beyond Count are dropped, and cells without a text stay empty.
RundownCsv::Row row(const QStringList& texts) {
    RundownCsv::Row r;
    for (int k = 0; k < texts.size() && k < Count; ++k)
        r[size_t(k)] = texts[k];
    return r;
}
} // namespace

// Rows to and from the clipboard forms spreadsheets use.
class TstRowClipboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridRowsLeaveComputedColumns();
    void toText_data();
    void toText();
    void toHtmlEscapes();
    void fromText_data();
    void fromText();
    void roundTrip();
};

void TstRowClipboard::gridRowsLeaveComputedColumns() {
    StyleGrid grid(Count);
    for (int y = 1; y <= 3; ++y) {
        grid.AppendRow();
        for (int x = 1; x <= Count; ++x)
            grid.setCellText(x, y, QStringLiteral("%1.%2").arg(y).arg(x));
    }
    // Row 9 is past the three-row grid and yields nothing; the rest come back in the order asked,
    // row 3 first.
    const auto rows = RowClipboard::gridRows(grid, {3, 1, 9});
    QCOMPARE(rows.size(), size_t(2));
    // Columns 10 and 12 come back empty although the grid holds 3.10 and 3.12.
    QCOMPARE(joined(rows[0]), QStringLiteral("3.1|3.2|3.3|3.4|3.5|3.6|3.7|3.8|3.9||3.11|"));
    // PG is grid column 1, which is index PG - 1 of a row.
    QCOMPARE(rows[1][PG - 1], QStringLiteral("1.1"));
}

void TstRowClipboard::toText_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("text");
    QTest::newRow("twelve fields, no header")
        << QStringList{"A1", "Open", "n", "d", "Ann", "VO", "SOT", "OTS", "0:30", "", "", ""}
        << QStringLiteral("A1\tOpen\tn\td\tAnn\tVO\tSOT\tOTS\t0:30\t\t\t\n");
    QTest::newRow("a quote is quoted and doubled, a comma is not")
        << QStringList{"A2", "The \"big\" one, live"}
        << QStringLiteral("A2\t\"The \"\"big\"\" one, live\"\t\t\t\t\t\t\t\t\t\t\n");
}

void TstRowClipboard::toText() {
    QFETCH(QStringList, cells);
    QFETCH(QString, text);
    QCOMPARE(RowClipboard::toText({row(cells)}), text);
}

void TstRowClipboard::toHtmlEscapes() {
    const QString html = RowClipboard::toHtml({row({"A1", "Q&A <live>"}), row({"Break", "Break One"})});
    QVERIFY(html.contains(QLatin1String("<tr><td>A1</td><td>Q&amp;A &lt;live&gt;</td>")));
    QCOMPARE(html.count(QLatin1String("<tr>")), 2);
    // Each row gets all Count cells, empty ones included.
    QCOMPARE(html.count(QLatin1String("<td>")), 2 * Count);
    QVERIFY(html.contains(QLatin1String("charset=\"utf-8\"")));
}

void TstRowClipboard::fromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QStringList>("result"); // the cell text, or the rows joined by '|'
    // The trailing line break is not part of the cell.
    QTest::newRow("one cell") << QStringLiteral("Fire downtown\n") << true << QStringList{"Fire downtown"};
    QTest::newRow("one line with commas is still one cell")
        << QStringLiteral("Fire, downtown") << true << QStringList{"Fire, downtown"};
    // A line break inside a quoted cell becomes a space.
    QTest::newRow("a cell a sheet quoted for its line break")
        << QStringLiteral("\"Fire\ndowntown\"\n") << true << QStringList{"Fire downtown"};
    // What Calc puts on the clipboard for a block of cells: TAB between, LF after each row, a cell with
    // a line break quoted, a comma never.
    QTest::newRow("calc block by position")
        << QStringLiteral("A1\tFire, downtown\tn\td\tAnn\tVO\t\"SOT\nlive\"\t\t90\t9:99\t\t1:00:00\n"
                          "Break\tBreak One\t\t\t\t\t\t\t\t\t\t\n")
        << false << QStringList{"A1|Fire, downtown|n|d|Ann|VO|SOT live||1:30|||", "Break|Break One||||||||||"};
    // Header names decide where each field goes, and 0:02:30 reads as 2:30. In the case above, a
    // Time of 90 becomes 1:30, while the 9:99 and 1:00:00 in columns 10 and 12 are dropped.
    QTest::newRow("calc block with a header in its own order")
        << QStringLiteral("Slug\tDuration\tPage\nWeather\t0:02:30\tB2\n") << false
        << QStringList{"B2|Weather|||||||2:30|||"};
    QTest::newRow("comma-separated lines") << QStringLiteral("A1,Open,n,n\r\nA2,\"Lead, live\",a,d\r\n") << false
                                           << QStringList{"A1|Open|n|n||||||||", "A2|Lead, live|a|d||||||||"};
    // With a tab, a single line is a row, while the comma line above stays one cell.
    QTest::newRow("one tab-separated line is a row")
        << QStringLiteral("A3\tKicker") << false << QStringList{"A3|Kicker||||||||||"};
}

void TstRowClipboard::fromText() {
    QFETCH(QString, text);
    QFETCH(bool, single);
    QFETCH(QStringList, result);
    RowClipboard::Pasted pasted;
    QVERIFY(RowClipboard::fromText(text, &pasted));
    QCOMPARE(pasted.singleCell, single);
    if (single) {
        QCOMPARE(QStringList{pasted.cellText}, result);
        return;
    }
    QStringList rows;
    for (const RundownCsv::Row& r : pasted.rows.rows)
        rows << joined(r);
    QCOMPARE(rows, result);
}

void TstRowClipboard::roundTrip() {
    // Columns 10 and 12 are left empty here, as the block case above shows they are read back
    // empty.
    const std::vector<RundownCsv::Row> rows{row({"A1", "Say \"hi\", then go", "n", "d", "Ann", "", "", "", "1:30"}),
                                            row({"Break", "Break One"}),
                                            row({"B1", "Gone", "w", "", "", "", "", "", "1:00", "", "*SKIP"})};
    RowClipboard::Pasted pasted;
    QVERIFY(RowClipboard::fromText(RowClipboard::toText(rows), &pasted));
    QVERIFY(!pasted.singleCell);
    QCOMPARE(pasted.rows.rows.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
        QCOMPARE(joined(pasted.rows.rows[k]), joined(rows[k]));
}

QTEST_GUILESS_MAIN(TstRowClipboard)
#include "tst_rowclipboard.moc"
