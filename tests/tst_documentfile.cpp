/*
 * Tests reading and writing the tab-separated rundown document. A file holds a window-size line, a
 * line of twelve column widths, then one line per row, each field followed by a TAB. Lines are
 * written with CR, and LF or CR LF are accepted on reading. DocumentFile::parse fills a Contents,
 * fillGrid puts it into a StyleGrid, and encode writes a grid back. The document's opentable and
 * savetable drive these and also set the title, file name, window size and timing.
 */
#include "files/DocumentFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace C = RundownColumns;

namespace {
// The twelve column widths a new document writes as its second line.
const QByteArray kWidths = "50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\r";

// Writes a fixture and stops the run with qFatal unless every byte was written, so no check reads
// a partial file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// Every cell text, row by row, cells joined by "|".
QStringList gridRows(const StyleGrid& g) {
    QStringList rows;
    for (int y = 1; y <= g.Rows(); ++y) {
        QStringList cells;
        for (int x = 1; x <= g.Cols(); ++x)
            cells.append(g.CellText(x, y));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Raw bytes of the sample document, whose lines end with CR.
QByteArray sampleBytes() {
    return readAll(QStringLiteral(KESTREL_TEST_DATA "/sample.rdk"));
}
} // namespace

class TstDocumentFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheFormatByteForByte();
    void textsThatWouldSplitARowAreWrittenAsSpaces();
    void readsTheSampleAndRecomputesTiming();
    void roundTripKeepsTextsAndWidths();
    void lineEndsReadAlike_data();
    void lineEndsReadAlike();
    void rowCount_data();
    void rowCount();
    void breakRowsInAnyCase_data();
    void breakRowsInAnyCase();
    void skippedAndTrackerLooks();
    void lenientContent_data();
    void lenientContent();
    void windowSizeFitsTheScreen_data();
    void windowSizeFitsTheScreen();
    void hugeInputStaysBounded();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void extrasRideWherePlainReadersLookAway();
};

// A new document's window is 640×423. Each row writes all twelve fields with a TAB after each one,
// including the last, so a break row with two texts still carries twelve TABs. Text is stored as
// UTF-8.
void TstDocumentFile::writesTheFormatByteForByte() {
    DocFixture f;
    f.addRows({QStringLiteral("A1|Open|n|N|Ann|VO|SOT|GFX|1:00|1:00 ||59:00"), QStringLiteral("Break|Block B"),
               QStringLiteral("B1|Gone|||||||0:30||*SKIP|"), QStringLiteral("B2|Wetter für München")});
    const QString path = f.dir.filePath(QStringLiteral("out.rdk"));
    QVERIFY(f.doc->savetable(path));
    const QByteArray expected = QByteArray("640\t423\r") + kWidths +
                                "A1\tOpen\tn\tN\tAnn\tVO\tSOT\tGFX\t1:00\t1:00 \t\t59:00\t\r"
                                "Break\tBlock B\t\t\t\t\t\t\t\t\t\t\t\r"
                                "B1\tGone\t\t\t\t\t\t\t0:30\t\t*SKIP\t\t\r"
                                "B2\tWetter f\xc3\xbcr M\xc3\xbcnchen\t\t\t\t\t\t\t\t\t\t\t\r";
    QCOMPARE(readAll(path), expected);

    // Saving again writes the same bytes; a rundown without rows is the two size lines only.
    QVERIFY(f.doc->savetable(path));
    QCOMPARE(readAll(path), expected);
    f.grid().setRows(0);
    QVERIFY(f.doc->savetable(path));
    QCOMPARE(readAll(path), QByteArray("640\t423\r") + kWidths);
}

// A TAB, CR or LF inside a cell would split a field or a row, so each is written as one space. A
// CR LF pair therefore becomes two spaces, and the file reads back as a single row.
void TstDocumentFile::textsThatWouldSplitARowAreWrittenAsSpaces() {
    DocFixture f;
    f.addRows({QStringLiteral("1|tab\there|line\rend|lf\nend|crlf\r\nend")});
    const QString path = f.dir.filePath(QStringLiteral("out.rdk"));
    QVERIFY(f.doc->savetable(path));
    QVERIFY(readAll(path).endsWith("1\ttab here\tline end\tlf end\tcrlf  end\t\t\t\t\t\t\t\t\r"));
    DocFixture g;
    QVERIFY(g.doc->opentable(path));
    QCOMPARE(g.grid().Rows(), 1);
    QCOMPARE(g.grid().CellText(C::Slug, 1), QStringLiteral("tab here"));
    QCOMPARE(g.grid().CellText(C::Writer, 1), QStringLiteral("crlf  end"));
}

// On opening, the stored TRT and Back are recomputed, TRT keeping a trailing space, and Back
// starts at 60:00 minus the 5:50 total, 54:10. The stored window size arrives through exactly one
// windowSizeChanged. Opening also clears the opening state and leaves drawing unlocked.
void TstDocumentFile::readsTheSampleAndRecomputesTiming() {
    DocFixture f;
    QSignalSpy sizes(f.doc.get(), &RundownDocument::windowSizeChanged);
    QVERIFY(f.doc->opentable(QStringLiteral(KESTREL_TEST_DATA "/sample.rdk")));
    const StyleGrid& g = f.grid();
    QCOMPARE(g.Rows(), 5);
    QCOMPARE(f.column(C::Slug),
             (QStringList{"Open", "Lead story", "Break One", "Skipped story", QString::fromUtf8("Weather été")}));
    // The stored TRT "9:99 " and Back "1:00:00" of row 2 are not relied on.
    QCOMPARE(f.column(C::TRT), (QStringList{"0:30 ", "2:45 ", "", "", "5:50 "}));
    QCOMPARE(f.column(C::Back), (QStringList{"54:10", "54:40", "", "", "56:55"}));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("5:50"));
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown: sample.rdk"));
    QCOMPARE(f.doc->currentfilename(), QStringLiteral(KESTREL_TEST_DATA "/sample.rdk"));
    QVERIFY(f.doc->saveflag()); // as its file holds it
    QVERIFY(!f.doc->nowopening());
    QVERIFY(!g.isDrawingLocked());
    // The stored 700 × 480, exactly.
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes.last(), (QList<QVariant>{700, 480}));
    QCOMPARE(f.doc->windowSize(), QSize(700, 480));
    // The time columns 9, 10 and 12 get a right and top indent of 3 in every row.
    for (int y = 1; y <= g.Rows(); ++y)
        for (int x : {9, 10, 12}) {
            QCOMPARE(g.cellRightIndent(x, y), 3);
            QCOMPARE(g.cellTopIndent(x, y), 3);
        }
}

// Widening the Slug column changes the saved widths line. The reopened grid is compared with the
// saved one cell by cell and width by width.
void TstDocumentFile::roundTripKeepsTextsAndWidths() {
    DocFixture f;
    const QByteArray sample = sampleBytes();
    const QString in = writeFile(f.dir, QStringLiteral("in.rdk"), sample);
    QVERIFY(f.doc->opentable(in));
    f.grid().setColumnWidth(C::Slug, 222);
    const QString out = f.dir.filePath(QStringLiteral("out.rdk"));
    QVERIFY(f.doc->savetable(out));
    const QByteArray first = readAll(out);
    QVERIFY(f.doc->savetable(out));
    QCOMPARE(readAll(out), first);

    // The window's size is kept exactly; only the changed column and the recomputed TRT and Back differ.
    QVERIFY(first.startsWith("700\t480\r50\t222\t20\t"));
    DocFixture g;
    QVERIFY(g.doc->opentable(out));
    QCOMPARE(gridRows(g.grid()), gridRows(f.grid()));
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(g.grid().ColumnWidth(x), f.grid().ColumnWidth(x));
    const QString again = f.dir.filePath(QStringLiteral("again.rdk"));
    QVERIFY(g.doc->savetable(again));
    QCOMPARE(readAll(again), first); // no creep across opens and saves
}

void TstDocumentFile::lineEndsReadAlike_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

// Every CR of the sample is replaced with LF or CR LF. The grid, window height and last width must
// equal those read from the CR original, so CR LF counts as one line end; counted as two, it would
// insert empty rows.
void TstDocumentFile::lineEndsReadAlike() {
    QFETCH(QByteArray, lineEnd);
    DocFixture cr, other;
    QVERIFY(cr.doc->opentable(writeFile(cr.dir, QStringLiteral("cr.rdk"), sampleBytes())));
    QByteArray bytes = sampleBytes();
    bytes.replace('\r', lineEnd);
    QVERIFY(other.doc->opentable(writeFile(other.dir, QStringLiteral("other.rdk"), bytes)));
    QCOMPARE(gridRows(other.grid()), gridRows(cr.grid()));
    QCOMPARE(other.doc->windowSize().height(), 480);
    QCOMPARE(other.grid().ColumnWidth(C::Back), 60);
}

// Each empty row is twelve empty cells, written as eleven bars. Even a file with no rows, a
// cut-off widths line or no bytes at all opens with one such row. A last line without a line end
// still makes a row, and an empty line between rows stays as an empty row.
void TstDocumentFile::rowCount_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    const QString empty = QStringLiteral("|||||||||||");
    const QByteArray head = QByteArray("640\t423\r") + kWidths;
    QTest::newRow("no rows reads one empty row") << head << QStringList{empty};
    QTest::newRow("no line end after the widths") << QByteArray("640\t423\r50") << QStringList{empty};
    QTest::newRow("empty file") << QByteArray() << QStringList{empty};
    QTest::newRow("last row without line end")
        << (head + "1\tA\r2\tB") << QStringList{"1|A||||||||||", "2|B||||||||||"};
    QTest::newRow("stray empty line is an empty row")
        << (head + "1\tA\r\r2\tB\r") << QStringList{"1|A||||||||||", empty, "2|B||||||||||"};
}

void TstDocumentFile::rowCount() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    DocFixture f;
    QVERIFY(f.doc->opentable(writeFile(f.dir, QStringLiteral("d.rdk"), bytes)));
    QCOMPARE(gridRows(f.grid()), rows);
}

void TstDocumentFile::breakRowsInAnyCase_data() {
    QTest::addColumn<QString>("marker");
    QTest::newRow("Break") << "Break";
    QTest::newRow("break") << "break";
    QTest::newRow("BREAK") << "BREAK";
}

// The marker is recognised in any case. PG and Slug take the break style, with Slug spanning
// columns 2 to 11, and Back keeps the plain style with a span of 1.
void TstDocumentFile::breakRowsInAnyCase() {
    QFETCH(QString, marker);
    DocFixture f;
    const QByteArray bytes = QByteArray("640\t423\r") + kWidths + marker.toUtf8() + "\tBlock\t\t\t\t\t\t\t\t\t\t\t\r";
    QVERIFY(f.doc->opentable(writeFile(f.dir, QStringLiteral("b.rdk"), bytes)));
    const StyleGrid& g = f.grid();
    QCOMPARE(g.cellStyle(C::PG, 1), f.globals.breakstyle());
    QCOMPARE(g.cellStyle(C::Slug, 1), f.globals.breakstyle());
    QCOMPARE(g.CellColSpan(C::Slug, 1), 10);
    QCOMPARE(g.cellStyle(C::Back, 1), f.globals.mystyle());
    QCOMPARE(g.CellColSpan(C::Back, 1), 1);
}

// N in S takes mycolors()[0] and w in V takes mycolors()[4], while x in S gets the plain style.
// The lower-case *skip marks row 2 as skipped, so its 2:00 is left out and TRT runs 1:00, empty,
// then 1:00 + 0:30 = 1:30.
void TstDocumentFile::skippedAndTrackerLooks() {
    DocFixture f;
    const QByteArray bytes = QByteArray("640\t423\r") + kWidths +
                             "1\tItem\tN\tw\t\t\t\t\t1:00\t\t\t\t\r"
                             "2\tSkipped\tn\tn\t\t\t\t\t2:00\t\t*skip\t\t\r"
                             "3\tItem\tx\t\t\t\t\t\t0:30\t\t\t\t\r";
    QVERIFY(f.doc->opentable(writeFile(f.dir, QStringLiteral("s.rdk"), bytes)));
    const StyleGrid& g = f.grid();
    // Trackers take their letter's colour, whatever its case and whether or not it is in the cycle.
    QCOMPARE(g.cellStyle(C::S, 1), f.globals.mycolors()[0]);
    QCOMPARE(g.cellStyle(C::V, 1), f.globals.mycolors()[4]);
    QCOMPARE(g.cellStyle(C::S, 3), f.globals.mystyle());
    // Item rows: column 1 keeps the default, the marker column is a plain cell, not the black bar.
    QVERIFY(!g.cellStyle(C::PG, 1));
    QCOMPARE(g.cellStyle(C::Marker, 1), f.globals.mystyle());
    // A skipped row is grey in every cell, trackers included, and does not count.
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(g.cellStyle(x, 2), f.globals.skipstyle());
    QCOMPARE(f.column(C::TRT), (QStringList{"1:00 ", "", "1:30 "}));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("1:30"));
}

void TstDocumentFile::lenientContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("rows");
    const QList<int> normal{50, 145, 20, 20, 65, 65, 65, 60, 60, 60, 3, 60};
    const QString empty = QStringLiteral("|||||||||||");

    // Missing fields read as empty, and the fields after the twelfth never reach the cells. i and
    // k sit in the TRT and Back columns, so the comparison blanks them.
    QTest::newRow("missing and extra fields")
        << (QByteArray("640\t423\r") + kWidths + "1\tShort\r2\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\textra\tmore\r")
        << QSize(640, 423) << normal << QStringList{"1|Short||||||||||", "2|a|b|c|d|e|f|g|h||j|"};
    // Sizes that are not numbers give 640×423. Widths that are not numbers take the listed values
    // rather than those of kWidths, and 7px in column 3 is not read as 7.
    QTest::newRow("sizes that are no numbers")
        << (QByteArray("wide\ttall\rx\t\t7px\r1\r")) << QSize(640, 423)
        << QList<int>{50, 45, 10, 20, 65, 65, 65, 60, 60, 60, 3, 60} << QStringList{"1|||||||||||"};
    // Sizes beyond the limit are capped at 32000, for both the window and column 1, and -5 in
    // column 2 reads as 45.
    QTest::newRow("huge sizes are clamped")
        << (QByteArray("99999999999\t99999999999\r99999999999\t-5\r1\r")) << QSize(32000, 32000)
        << QList<int>{32000, 45, 20, 20, 65, 65, 65, 60, 60, 60, 3, 60} << QStringList{"1|||||||||||"};
    QByteArray manyWidths;
    for (int k = 0; k < 10000; ++k)
        manyWidths += (k ? "\t" : "") + QByteArray::number(40 + k % 7);
    // Only the first twelve values are used: 40, 41, 42, 43, 44, 45, 46, 40, 41, 42, 43, 44.
    // Column 1 turns 40 into 50, and columns 2, 9, 10 and 12 raise 41, 41, 42 and 44 to 45. The
    // other columns keep their values.
    QTest::newRow("10,000 widths, extra ones ignored")
        << (QByteArray("640\t423\r") + manyWidths + "\r1\r") << QSize(640, 423)
        << QList<int>{50, 45, 42, 43, 44, 45, 46, 40, 45, 45, 43, 45} << QStringList{"1|||||||||||"};
    // The explicit length 12 keeps the NUL inside the literal. Invalid bytes are replaced rather
    // than refused, and the NUL stays inside the third cell.
    QTest::newRow("invalid UTF-8 and a NUL byte")
        << (QByteArray("640\t423\r") + kWidths + QByteArray("1\t\xff\xfe ok\ta\0b\r", 12)) << QSize(640, 423) << normal
        << QStringList{QString::fromUtf8("1|\xef\xbf\xbd\xef\xbf\xbd ok|a") + QChar(0) + "b|||||||||"};
    // The leading byte-order mark is skipped, so the width still reads as 700.
    QTest::newRow("byte-order mark") << (QByteArray("\xef\xbb\xbf"
                                                    "700\t423\r") +
                                         kWidths + "1\r")
                                     << QSize(700, 423) << normal << QStringList{"1|||||||||||"};
}

void TstDocumentFile::lenientContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, window);
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, rows);
    DocFixture f;
    QVERIFY(f.doc->opentable(writeFile(f.dir, QStringLiteral("l.rdk"), bytes)));
    QCOMPARE(QSize(f.doc->windowSize().width(), f.doc->windowSize().height()), window);
    QList<int> got;
    for (int x = 1; x <= C::Count; ++x)
        got.append(f.grid().ColumnWidth(x));
    QCOMPARE(got, widths);
    // TRT and Back are recomputed: compare the other columns.
    QStringList stored;
    for (const QString& r : gridRows(f.grid())) {
        QStringList cells = r.split(u'|');
        cells[9] = cells[11] = QString();
        stored.append(cells.join(u'|'));
    }
    QCOMPARE(stored, rows);
}

// fitWindowSize keeps a stored size that is in range. A positive side below 640 wide or 200 high
// is raised to that minimum. A side beyond the screen, or beyond 32000 with no screen, is lowered.
// Zero or negative sizes give a new window's 640×423, and the minimum wins over a screen smaller
// than it.
void TstDocumentFile::windowSizeFitsTheScreen_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("screen"); // invalid: no screen known
    QTest::addColumn<QSize>("window");
    const QSize hd(1920, 1050), none;
    QTest::newRow("kept exactly") << QSize(1400, 800) << hd << QSize(1400, 800);
    QTest::newRow("no screen: within the limits") << QSize(99999, 99999) << none << QSize(32000, 32000);
    QTest::newRow("absurd width, too short") << QSize(32000, 64) << hd << QSize(1920, 200);
    QTest::newRow("taller than the screen") << QSize(800, 5000) << hd << QSize(800, 1050);
    QTest::newRow("empty or no number: a new window's size") << QSize(0, 0) << hd << QSize(640, 423);
    QTest::newRow("negative") << QSize(-5, -1) << none << QSize(640, 423);
    QTest::newRow("too small") << QSize(100, 30) << hd << QSize(640, 200);
    QTest::newRow("screen smaller than the minimum") << QSize(1400, 800) << QSize(600, 150) << QSize(640, 200);
}

void TstDocumentFile::windowSizeFitsTheScreen() {
    QFETCH(QSize, stored);
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QCOMPARE(DocumentFile::fitWindowSize(stored, screen), window);
}

void TstDocumentFile::hugeInputStaysBounded() {
    // A 50 MB line without any line end: the window line; the rundown gets its one empty row.
    const QByteArray line(50 << 20, '7');
    DocumentFile::Contents c;
    // The 12 is the column count. The single line's digits are far too many for any int, so the
    // width is clamped to kMaxWindowSize.
    QVERIFY(DocumentFile::parse(line, 12, &c));
    QCOMPARE(c.windowWidth, DocumentFile::kMaxWindowSize);
    QCOMPARE(c.rowCount(), 1);

    // A megabyte-long Slug is kept whole, and measuring it does not stall the window.
    const QByteArray slug(2 << 20, 'w');
    DocFixture f;
    QVERIFY(DocumentFile::parse(QByteArray("640\t423\r") + kWidths + "1\t" + slug + "\r", 12, &c));
    // resizerows measures the two-megabyte slug, and the row's height stops at
    // StyleGrid::kMaxColumnWidth.
    DocumentFile::fillGrid(f.grid(), c, {f.globals.mystyle(), f.globals.breakstyle(), f.globals.skipstyle()});
    f.doc->resizerows();
    QCOMPARE(f.grid().CellText(C::Slug, 1).size(), slug.size());
    QCOMPARE(f.grid().RowHeight(1), StyleGrid::kMaxColumnWidth);

    // More rows than a rundown can hold is refused with a reason, and the window keeps its rundown.
    QVERIFY(!DocumentFile::parse(QByteArray("640\r50\r") + QByteArray(DocumentFile::kMaxRows + 1, '\r'), 12, &c));
    QByteArray many = QByteArray("640\t423\r") + kWidths + QByteArray(DocumentFile::kMaxRows + 1, '\r');
    // opentable refuses the same excess and leaves the one row the grid already had, and the
    // message it shows states the row limit.
    QVERIFY(!f.doc->opentable(writeFile(f.dir, QStringLiteral("many.rdk"), many)));
    QCOMPARE(f.grid().Rows(), 1);
    QVERIFY(f.dialogs.informed.last().contains(QStringLiteral("more than 200000 rows")));
}

void TstDocumentFile::unreadableFilesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.rdk"
                             << "does not exist";
    QTest::newRow("folder") << "folder.rdk"
                            << "folder";
    QTest::newRow("too large") << "large.rdk"
                               << "too large";
}

// Each refusal leaves the document as it was: no rows, a title without a file name, no current
// file name, and exactly one message naming both the file and the reason.
void TstDocumentFile::unreadableFilesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    DocFixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("folder.rdk")));
    {
        QFile large(f.dir.filePath(QStringLiteral("large.rdk"))); // sparse: no real disk use
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(DocumentFile::kMaxBytes + 1));
    }
    // The inner scope has already closed large.rdk, so its size is final when opentable checks it.
    QVERIFY(!f.doc->opentable(f.dir.filePath(name)));
    QCOMPARE(f.grid().Rows(), 0);
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown"));
    QVERIFY(f.doc->currentfilename().isEmpty());
    QCOMPARE(f.dialogs.informed.size(), 1);
    QVERIFY2(f.dialogs.informed[0].contains(name) && f.dialogs.informed[0].contains(reason),
             qPrintable(f.dialogs.informed[0]));
}

QTEST_GUILESS_MAIN(TstDocumentFile)
#include "tst_documentfile.moc"

// The show's settings and a row's on-air mark ride after the fields every reader knows: read by the
// plain rules the same document gives the same size, widths and rows, and they survive a round trip.
void TstDocumentFile::extrasRideWherePlainReadersLookAway() {
    const QByteArray plain = QByteArray("700\t480\r") + kWidths +
                             "A1\tOpen\t\t\t\t\t\t\t0:30\t\t\t\t\r"
                             "Break\tBlock B\t\t\t\t\t\t\t\t\t\t\t\r"
                             "B1\tStory\t\t\t\t\t\t\t1:00\t\t\t\t\r";
    // Extras are key=value fields. On the window line they follow the two sizes. On a row line
    // they follow the twelfth field's TAB and end with their own TAB. Row 3 has none.
    const QByteArray extended = QByteArray("700\t480\tshow=Evening%20News\tstart=63000\r") + kWidths +
                                "A1\tOpen\t\t\t\t\t\t\t0:30\t\t\t\tonair=1797000000\t\r"
                                "Break\tBlock B\t\t\t\t\t\t\t\t\t\t\tbudget=420\t\r"
                                "B1\tStory\t\t\t\t\t\t\t1:00\t\t\t\t\r";
    DocumentFile::Contents a, b;
    QVERIFY(DocumentFile::parse(plain, C::Count, &a));
    QVERIFY(DocumentFile::parse(extended, C::Count, &b));
    QCOMPARE(b.windowWidth, a.windowWidth);
    QCOMPARE(b.windowHeight, a.windowHeight);
    QCOMPARE(b.widths, a.widths);
    QCOMPARE(b.cells, a.cells);
    QCOMPARE(b.windowExtras, (QStringList{"show=Evening%20News", "start=63000"}));
    QCOMPARE(b.rowExtras.size(), size_t(2));
    // rowExtras lists only the rows that carry extras, each as a 1-based row number with its
    // fields.
    QCOMPARE(b.rowExtras[0].first, 1);
    QCOMPARE(b.rowExtras[0].second, QStringList{"onair=1797000000"});
    QCOMPARE(b.rowExtras[1].first, 2);
    QVERIFY(a.windowExtras.isEmpty() && a.rowExtras.empty());
    // sameRundown tells the two apart by their extras, though every plain part matches.
    QVERIFY(!DocumentFile::sameRundown(a, b));

    StyleGrid grid(C::Count);
    // An empty style set is enough here, as only texts and extras are checked.
    DocumentFile::fillGrid(grid, b, {});
    QCOMPARE(grid.rowExtras(2), QStringList{"budget=420"});
    // Given the window size and the parsed window extras, encode reproduces the extended bytes
    // exactly. With both rows' extras cleared and no window extras passed, it reproduces the plain
    // bytes.
    QCOMPARE(DocumentFile::encode(grid, 700, 480, nullptr, b.windowExtras), extended);
    grid.setRowExtras(1, {});
    grid.setRowExtras(2, {});
    QCOMPARE(DocumentFile::encode(grid, 700, 480), plain);
}
