/*
 * Exercises the exporter that writes a StyleGrid as an XML spreadsheet file. Each test builds a
 * grid, exports it into a temporary folder, parses the file back with QDomDocument and checks the
 * metadata, table sizes, column widths, row indexes and heights, cell types, merges and the shared
 * Style elements that cells point to by ID. The helpers in the anonymous namespace turn the XML
 * back into comparable values: readBack parses the file or aborts, cellsOf rebuilds each cell's
 * absolute column, and stylesOf maps style IDs to their elements so alignment and fonts can be
 * looked up. Some tests also inspect the exporter's in-memory workbook and sheet directly.
 */
#include "output/StyleGridExcelExporter.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace C = RundownColumns;

namespace {
// Fixed export time, so the document's Created element can be compared against an exact string.
const QDateTime kNow(QDate(2026, 3, 7), QTime(12, 0, 5));

// Parses without namespace processing, which is why attributes are looked up by their prefixed
// names such as ss:Index. An unreadable or malformed file aborts the whole test run through qFatal
// instead of failing one check.
QDomDocument readBack(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read back %s", qPrintable(path));
    QDomDocument doc;
    QString message;
    int line = 0;
    if (!doc.setContent(f.readAll(), false, &message, &line))
        qFatal("not well-formed: %s at line %d", qPrintable(message), line);
    return doc;
}

// One written cell: its column (counting ss:Index and merges), text, type and style ID.
struct WrittenCell {
    // 1-based column where the cell starts.
    int column;
    QString text;
    QString type;
    QString style;
    // Number of extra columns the cell covers to its right; 0 when ss:MergeAcross is absent.
    int mergeAcross;
};

// Keeps a running column across the row's Cell children. An ss:Index jumps straight to that
// column; otherwise the cell takes the next column. After each cell the running column skips past
// any merged columns. For example, a cell at column 2 with MergeAcross 9 covers columns 2 to 11,
// so an unindexed cell after it lands on 12.
QList<WrittenCell> cellsOf(const QDomElement& row) {
    QList<WrittenCell> out;
    int column = 0;
    for (QDomElement c = row.firstChildElement(QStringLiteral("Cell")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("Cell"))) {
        column =
            c.hasAttribute(QStringLiteral("ss:Index")) ? c.attribute(QStringLiteral("ss:Index")).toInt() : column + 1;
        const QDomElement data = c.firstChildElement(QStringLiteral("Data"));
        const int merge = c.attribute(QStringLiteral("ss:MergeAcross"), QStringLiteral("0")).toInt();
        out.append({column, data.text(), data.attribute(QStringLiteral("ss:Type")),
                    c.attribute(QStringLiteral("ss:StyleID")), merge});
        column += merge;
    }
    return out;
}

// Style ID -> its element.
QHash<QString, QDomElement> stylesOf(const QDomElement& root) {
    QHash<QString, QDomElement> out;
    // A later Style with a duplicate ID replaces the earlier one in the hash.
    for (const QDomElement& s : elementsByTag(root, QStringLiteral("Style")))
        out.insert(s.attribute(QStringLiteral("ss:ID")), s);
    return out;
}

// Gives an empty string when the style has no Alignment child or no ss:Horizontal attribute. This
// includes the null element that styles.value returns for an unknown ID.
QString horizontalOf(const QDomElement& style) {
    return style.firstChildElement(QStringLiteral("Alignment")).attribute(QStringLiteral("ss:Horizontal"));
}
} // namespace

// QTest runs each private slot as a separate test case.
class TstStyleGridExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rundownExport();
    void emptyRundown();
    void gridLooksCarriedOver();
    void withoutHeader();
    void exportTwiceReplaces();
    void unwritableFile();
    void titleLinesSitAboveTheTable();
};

// Builds a five-row rundown through DocFixture: two numbered stories, a break, a lettered story
// and a skipped one. It then sets a custom row height, slug width, header height and selection,
// exports with the rundown setup, and checks the whole written document.
void TstStyleGridExport::rundownExport() {
    DocFixture f;
    f.addRows({"7|Open|n|n|Ann|VO|SOT|FS|0:30||", "07|Second|n|n|Ann|VO|SOT|FS|0:30||", "Break",
               "A3|Lettered|n|n|Bob|||FS|1:00||", "8|Skipped|||||||0:10||*SKIP|"});
    StyleGrid& g = f.grid();
    // Grid row 2 lands at sheet row 3 because the header takes sheet row 1, so rows[2] is the
    // element checked for this height below.
    g.setRowHeight(2, 40);
    g.setColumnWidth(C::Slug, 250);
    g.setHeaderHeight(19);
    g.Selection().Set(C::Slug, 2); // the Slug column: selecting it steps no tracker
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.xls"));
    StyleGridExcelExporter exporter;
    exporter.setUpForRundown(kNow);
    QString error;
    QVERIFY2(exporter.Export(g, path, &error), qPrintable(error));

    const QDomDocument doc = readBack(path);
    const QDomElement root = doc.documentElement();
    QCOMPARE(elementsByTag(root, QStringLiteral("Author"))[0].text(), QStringLiteral("Kestrel Rundown"));
    QCOMPARE(elementsByTag(root, QStringLiteral("LastAuthor"))[0].text(), QStringLiteral("Kestrel Rundown"));
    QCOMPARE(elementsByTag(root, QStringLiteral("Company"))[0].text(), QStringLiteral("Orrin Software"));
    QCOMPARE(elementsByTag(root, QStringLiteral("Created"))[0].text(), QStringLiteral("2026-03-07T12:00:05Z"));
    const QList<QDomElement> sheets = elementsByTag(root, QStringLiteral("Worksheet"));
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0].attribute(QStringLiteral("ss:Name")), QStringLiteral("Sheet1"));
    const QDomElement table = elementsByTag(root, QStringLiteral("Table"))[0];
    // 12 columns, and 6 rows: one header plus the five body rows, the break included.
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedColumnCount")), QStringLiteral("12"));
    QCOMPARE(table.attribute(QStringLiteral("ss:ExpandedRowCount")), QStringLiteral("6"));
    const QList<QDomElement> columns = elementsByTag(root, QStringLiteral("Column"));
    QCOMPARE(columns.size(), 12);
    // Column elements follow the grid's widths in order. columns[1] is therefore the Slug column
    // and must show the 250 set above.
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(columns[x - 1].attribute(QStringLiteral("ss:Width")), QString::number(g.ColumnWidth(x)));
    QCOMPARE(columns[1].attribute(QStringLiteral("ss:Width")), QStringLiteral("250"));

    const QHash<QString, QDomElement> styles = stylesOf(root);
    const QList<QDomElement> rows = elementsByTag(root, QStringLiteral("Row"));
    QCOMPARE(rows.size(), 6);

    // The header row: labels, header height, text cells.
    QCOMPARE(rows[0].attribute(QStringLiteral("ss:Index")), QStringLiteral("1"));
    // The header row takes the header height of 19, not a body row height.
    QCOMPARE(rows[0].attribute(QStringLiteral("ss:Height")), QStringLiteral("19"));
    QStringList labels;
    // Every header label is written as a string; the eleventh column's label is empty.
    for (const WrittenCell& c : cellsOf(rows[0])) {
        labels << c.text;
        QCOMPARE(c.type, QStringLiteral("String"));
    }
    QCOMPARE(labels,
             QStringList({"PG", "Slug", "S", "V", "Writer", "Video", "Audio", "Graphics", "Time", "TRT", "", "Back"}));

    // Body rows: numbered after the header, with their heights.
    QCOMPARE(rows[1].attribute(QStringLiteral("ss:Index")), QStringLiteral("2"));
    // rows[2] is grid row 2, given height 40 above; rows[1] keeps whatever height the grid has for
    // row 1.
    QCOMPARE(rows[2].attribute(QStringLiteral("ss:Height")), QStringLiteral("40"));
    QCOMPARE(rows[1].attribute(QStringLiteral("ss:Height")), QString::number(g.RowHeight(1)));

    // Page numbers: only a plain number is numeric.
    const QList<WrittenCell> r1 = cellsOf(rows[1]);
    // A story row writes one cell for each of the 12 columns, even where the text is empty.
    QCOMPARE(r1.size(), 12);
    // "7" is written as a Number, while "07" and "A3" in the later rows stay strings.
    QCOMPARE(r1[0].text, QStringLiteral("7"));
    QCOMPARE(r1[0].type, QStringLiteral("Number"));
    QCOMPARE(cellsOf(rows[2])[0].type, QStringLiteral("String")); // 07
    QCOMPARE(cellsOf(rows[4])[0].type, QStringLiteral("String")); // A3
    QCOMPARE(r1[8].text, QStringLiteral("0:30"));
    QCOMPARE(r1[8].type, QStringLiteral("String")); // only column 1 is numeric

    // Cells that take their column's alignment.
    const QStringList expected = {"Center", "Left",   "Center", "Center", "Center", "Center",
                                  "Center", "Center", "Right",  "Right",  "Right",  "Right"};
    // Each story cell's style carries its column's horizontal alignment: Slug left, the last four
    // columns right, the rest centered.
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(horizontalOf(styles.value(r1[x - 1].style)), expected[x - 1]);

    // Two rows styled alike share their styles.
    const QList<WrittenCell> r2 = cellsOf(rows[2]);
    // Equal style IDs mean the two rows' cells point at the same Style element. Column 1 is left
    // out of this comparison.
    for (int x = 2; x <= C::Count; ++x)
        QCOMPARE(r2[x - 1].style, r1[x - 1].style);

    // The break row: slug merged across to the marker column, the back time at column 12.
    const QList<WrittenCell> brk = cellsOf(rows[3]);
    // The break row writes only three cells: the PG text, the slug merged from column 2 across 9
    // more columns to column 11, and the back time at column 12.
    QCOMPARE(brk.size(), 3);
    QCOMPARE(brk[0].text, QStringLiteral("Break"));
    QCOMPARE(brk[0].type, QStringLiteral("String"));
    QCOMPARE(brk[1].column, 2);
    QCOMPARE(brk[1].mergeAcross, 9);
    QCOMPARE(brk[2].column, 12);
    // Checks the raw attribute as well as the computed column, because cellsOf would also reach 12
    // without an index once it steps past the 9-column merge.
    QCOMPARE(elementsByTag(rows[3], QStringLiteral("Cell"))[2].attribute(QStringLiteral("ss:Index")),
             QStringLiteral("12"));

    // The skipped row carries the skip style: a look of its own.
    const QList<WrittenCell> skipped = cellsOf(rows[5]);
    // skipped[10] is the eleventh column, where the row string put *SKIP. The slug cell is
    // compared with the normal row's Slug cell, which has the same column alignment.
    QCOMPARE(skipped[10].text, QStringLiteral("*SKIP"));
    QVERIFY(skipped[1].style != r1[1].style);

    // Page layout view and the active cell at the grid's selection (counted from 0, header included).
    const QDomElement options = elementsByTag(root, QStringLiteral("WorksheetOptions"))[0];
    QVERIFY(!options.firstChildElement(QStringLiteral("ShowPageLayoutZoom")).isNull());
    // Worked example: the selection (Slug, 2) is column 2 and grid row 2, which is sheet row 3
    // after the header; counted from 0, these become ActiveCol 1 and ActiveRow 2.
    QCOMPARE(elementsByTag(root, QStringLiteral("ActiveRow"))[0].text(), QStringLiteral("2"));
    QCOMPARE(elementsByTag(root, QStringLiteral("ActiveCol"))[0].text(), QStringLiteral("1"));
}

// With no body rows the sheet still holds the header row, so the expanded row count is 1. The
// active row is 0, the header itself.
void TstStyleGridExport::emptyRundown() {
    DocFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.xls"));
    StyleGridExcelExporter exporter;
    exporter.setUpForRundown(kNow);
    QVERIFY(exporter.Export(f.grid(), path));
    const QDomElement root = readBack(path).documentElement();
    QCOMPARE(elementsByTag(root, QStringLiteral("Table"))[0].attribute(QStringLiteral("ss:ExpandedRowCount")),
             QStringLiteral("1"));
    QCOMPARE(elementsByTag(root, QStringLiteral("Row")).size(), 1);
    QCOMPARE(elementsByTag(root, QStringLiteral("ActiveRow"))[0].text(), QStringLiteral("0"));
}

// Uses a bare four-column StyleGrid instead of the rundown fixture, with explicit metadata strings
// and ExportHeader turned on. It checks that per-cell settings reach the written styles: a full
// font and colors on cell (1,1), a cell alignment that overrides its column, a column span, and a
// header cell with text, alignment and a bottom border.
void TstStyleGridExport::gridLooksCarriedOver() {
    StyleGrid g(4);
    g.setRows(2);
    g.setColumnAlignment(1, GridAlign::Right);
    auto look = std::make_shared<StyleGridStyle>();
    look->FontName = QStringLiteral("Courier");
    look->FontSize = 14;
    look->FontBold = true;
    look->FontItalic = true;
    look->FontUnderline = true;
    // Expected back as #123456 on the Font element; the back color is expected as #FF0000 on
    // Interior.
    look->TextColor = gridRgb(0x12, 0x34, 0x56);
    look->setBackColor(gridRgb(255, 0, 0));
    g.setCellStyle(1, 1, look);
    g.setCellText(1, 1, QStringLiteral("styled"));
    g.setCellAlignment(2, 1, GridAlign::Center); // its own code beats the column's
    g.setCellColSpan(3, 2, 2);                   // spans to the last column
    g.setCellText(3, 2, QStringLiteral("wide"));
    StyleGridCell& h = g.Column(2).header;
    h.text = QStringLiteral("Two");
    h.alignment = GridAlign::Right;
    h.borderBottom = true;
    h.borderWidth = 2;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xls"));
    StyleGridExcelExporter exporter(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), kNow);
    exporter.ExportHeader = true;
    QVERIFY(exporter.Export(g, path));
    // This constructor names the first sheet "Sheet 1" with a space, unlike the "Sheet1" written
    // under the rundown setup.
    QCOMPARE(exporter.Workbook().Sheet(1).Name, QStringLiteral("Sheet 1"));
    const QDomElement root = readBack(path).documentElement();
    const QHash<QString, QDomElement> styles = stylesOf(root);
    const QList<QDomElement> rows = elementsByTag(root, QStringLiteral("Row"));

    const QList<WrittenCell> header = cellsOf(rows[0]);
    QCOMPARE(header[1].text, QStringLiteral("Two"));
    const QDomElement hs = styles.value(header[1].style);
    QCOMPARE(horizontalOf(hs), QStringLiteral("Right"));
    // Only the first Borders child is checked: the bottom border, whose weight is the header
    // cell's border width of 2.
    const QDomElement border = hs.firstChildElement(QStringLiteral("Borders")).firstChildElement();
    QCOMPARE(border.attribute(QStringLiteral("ss:Position")), QStringLiteral("Bottom"));
    QCOMPARE(border.attribute(QStringLiteral("ss:Weight")), QStringLiteral("2"));

    const QList<WrittenCell> r1 = cellsOf(rows[1]);
    const QDomElement s1 = styles.value(r1[0].style);
    // The styled cell keeps column 1's Right alignment while taking every font and fill setting
    // from its look.
    QCOMPARE(horizontalOf(s1), QStringLiteral("Right"));
    const QDomElement font = s1.firstChildElement(QStringLiteral("Font"));
    QCOMPARE(font.attribute(QStringLiteral("ss:FontName")), QStringLiteral("Courier"));
    // The size is written with one decimal place, so 14 becomes 14.0; bold and italic are written
    // as 1 and underline as Single.
    QCOMPARE(font.attribute(QStringLiteral("ss:Size")), QStringLiteral("14.0"));
    QCOMPARE(font.attribute(QStringLiteral("ss:Bold")), QStringLiteral("1"));
    QCOMPARE(font.attribute(QStringLiteral("ss:Italic")), QStringLiteral("1"));
    QCOMPARE(font.attribute(QStringLiteral("ss:Underline")), QStringLiteral("Single"));
    QCOMPARE(font.attribute(QStringLiteral("ss:Color")), QStringLiteral("#123456"));
    QCOMPARE(s1.firstChildElement(QStringLiteral("Interior")).attribute(QStringLiteral("ss:Color")),
             QStringLiteral("#FF0000"));
    QCOMPARE(horizontalOf(styles.value(r1[1].style)), QStringLiteral("Center"));

    const QList<WrittenCell> r2 = cellsOf(rows[2]);
    // Row 2 writes three cells: columns 1 and 2, then the span at column 3 with one extra merged
    // column. That span reaches the last column, so no fourth cell follows.
    QCOMPARE(r2.size(), 3);
    QCOMPARE(r2[2].column, 3);
    QCOMPARE(r2[2].mergeAcross, 1);
    QCOMPARE(r2[2].text, QStringLiteral("wide"));
    // The column count stays the grid's 4 even though the last cell is merged.
    QCOMPARE(elementsByTag(root, QStringLiteral("Table"))[0].attribute(QStringLiteral("ss:ExpandedColumnCount")),
             QStringLiteral("4"));
    // The grid is only read.
    QCOMPARE(g.CellColSpan(3, 2), 2);
    QCOMPARE(look->FontSize, 14);
}

// Calls PopulateSheet directly on the workbook's first sheet, with no file written and a
// default-constructed exporter. Grid rows map one to one onto sheet rows here, so the selection
// needs no header offset: grid (2, 3) becomes 0-based row 2 and column 1.
void TstStyleGridExport::withoutHeader() {
    StyleGrid g(3);
    g.setRows(3);
    g.setCellText(1, 1, QStringLiteral("12"));
    g.Selection().Set(2, 3);
    StyleGridExcelExporter exporter;
    ExcelExporterSheet& sheet = exporter.Workbook().Sheet(1);
    exporter.PopulateSheet(sheet, g);
    QCOMPARE(sheet.Name, QStringLiteral("Sheet2")); // "Sheet" and the sheet count plus 1
    QCOMPARE(sheet.Rows(), 3);
    QCOMPARE(sheet.Row(1).Index, 1);
    QCOMPARE(sheet.Row(3).Index, 3);
    // Under the rundown setup "12" in column 1 would be a Number; the default exporter writes it
    // as a string.
    QCOMPARE(sheet.Row(1).Cell(1).DataType, QStringLiteral("String")); // column 1 not numeric here
    QCOMPARE(sheet.SelectedRow, 2);
    QCOMPARE(sheet.SelectedColumn, 1);
    QCOMPARE(sheet.Cols(), 3);
}

// Exports three rows, shrinks the grid to one row, and exports to the same path with a fresh
// exporter. The file then holds only the header and one body row, so the second export replaced
// the file instead of appending to it or leaving old rows behind.
void TstStyleGridExport::exportTwiceReplaces() {
    DocFixture f;
    f.addRows({"1|One", "2|Two", "3|Three"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.xls"));
    StyleGridExcelExporter first;
    first.setUpForRundown(kNow);
    QVERIFY(first.Export(f.grid(), path));
    f.grid().setRows(1);
    StyleGridExcelExporter second;
    second.setUpForRundown(kNow);
    QVERIFY(second.Export(f.grid(), path));
    QCOMPARE(elementsByTag(readBack(path).documentElement(), QStringLiteral("Row")).size(), 2);
}

// Export returns false and fills the error string when the target's folder does not exist. It also
// returns false when the path names an existing folder.
void TstStyleGridExport::unwritableFile() {
    DocFixture f;
    f.addRows({"1|One"});
    QTemporaryDir dir;
    StyleGridExcelExporter exporter;
    exporter.setUpForRundown(kNow);
    QString error;
    QVERIFY(!exporter.Export(f.grid(), dir.filePath(QStringLiteral("gone/Test.xls")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!exporter.Export(f.grid(), dir.path(), &error)); // a folder in the way
}

// The show's lines come first, bold, then an empty row, then the table as it would be without them.
void TstStyleGridExport::titleLinesSitAboveTheTable() {
    DocFixture f;
    f.addRows({"A1|One", "A3|Two"});
    f.grid().Selection().Set(2, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Show.xls"));
    StyleGridExcelExporter exporter;
    exporter.setUpForRundown(kNow);
    // With two title lines, the titles take sheet rows 1 and 2, row 3 stays empty, the header sits
    // at row 4 and the body starts at row 5.
    exporter.TitleLines = {QStringLiteral("Evening News"), QStringLiteral("Start 17:30:00, length 28:30")};
    QVERIFY(exporter.Export(f.grid(), path));
    const ExcelExporterSheet& sheet = exporter.Workbook().Sheet(1);
    QCOMPARE(sheet.SelectedRow, 5); // the grid's row 2 is the sheet's sixth row
    const QDomElement root = readBack(path).documentElement();
    const QList<QDomElement> rows = elementsByTag(root, QStringLiteral("Row"));
    // Five Row elements, because the empty separator row is not written: two titles, the header
    // and two body rows.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(cellsOf(rows[0]).first().text, "Evening News");
    QCOMPARE(cellsOf(rows[1]).first().text, "Start 17:30:00, length 28:30");
    QCOMPARE(rows[2].attribute(QStringLiteral("ss:Index")), "4"); // the header, after an empty row
    QCOMPARE(cellsOf(rows[2]).first().text, "PG");
    QCOMPARE(cellsOf(rows[3]).at(1).text, "One");
    const QHash<QString, QDomElement> styles = stylesOf(root);
    const QDomElement title = styles.value(cellsOf(rows[0]).first().style);
    // The title cell's style has a bold Font.
    QCOMPARE(title.firstChildElement(QStringLiteral("Font")).attribute(QStringLiteral("ss:Bold")), "1");
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstStyleGridExport)
#include "tst_stylegridexport.moc"
