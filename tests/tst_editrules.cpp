/*
 * Tests EditRules, which decides for each rundown column which editor opens, how the editor aligns
 * its text, whether the popup hides and whether a Time edit is marked pending, and where Tab and
 * Return move next. The first tests check these pure functions against fixed tables, and one
 * builds its rows from the column table itself. The later tests drive a DocFixture document
 * through rundown_OnEditCell, commitText and commitWriter. These calls also recompute times, row
 * heights, styles, page numbers and the save flag, so the tests check their effects on the grid.
 */
#include "model/EditRules.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// What an edit request, a commit and the Tab and Return keys mean, decided without a window.
namespace C = RundownColumns;
using EditRules::Editor;

// Each slot with a _data partner runs once for every row of its table.
class TstEditRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorByColumn_data();
    void editorByColumn();
    void alignmentWords_data();
    void alignmentWords();
    void alignmentWordRoundTrip_data();
    void alignmentWordRoundTrip();
    void tabChainLandsOnEditors_data();
    void tabChainLandsOnEditors();
    void editorTab_data();
    void editorTab();
    void windowKeys_data();
    void windowKeys();
    void editRequest();
    void committedTexts_data();
    void committedTexts();
    void commitWritesStyleHeightAndPages();
};

// One row per column gives the editor kind, the alignment word (checked only for Text editors),
// whether the popup hides and whether a Time edit is marked.
void TstEditRules::editorByColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("align");
    QTest::addColumn<bool>("hidesPopup");
    QTest::addColumn<bool>("marksTimeedit");
    QTest::newRow("PG") << C::PG << int(Editor::Text) << "cent" << false << false;
    QTest::newRow("Slug") << C::Slug << int(Editor::Text) << "left" << true << false;
    QTest::newRow("S") << C::S << int(Editor::None) << "cent" << true << false;
    QTest::newRow("V") << C::V << int(Editor::None) << "cent" << true << false;
    QTest::newRow("Writer") << C::Writer << int(Editor::WriterPopup) << "cent" << false << false;
    QTest::newRow("Video") << C::Video << int(Editor::Text) << "cent" << true << false;
    QTest::newRow("Audio") << C::Audio << int(Editor::Text) << "cent" << true << false;
    QTest::newRow("Graphics") << C::Graphics << int(Editor::Text) << "cent" << true << false;
    // Time is the only column that marks a Time edit, and its text is right-aligned.
    QTest::newRow("Time") << C::Time << int(Editor::Text) << "rght" << true << true;
    // TRT gets no editor and leaves the popup alone, like PG and Writer.
    QTest::newRow("TRT changes nothing") << C::TRT << int(Editor::None) << "cent" << false << false;
    QTest::newRow("marker") << C::Marker << int(Editor::None) << "cent" << true << false;
    QTest::newRow("Back") << C::Back << int(Editor::None) << "cent" << true << false;
}

void TstEditRules::editorByColumn() {
    QFETCH(int, column);
    QFETCH(int, editor);
    QFETCH(QString, align);
    QFETCH(bool, hidesPopup);
    QFETCH(bool, marksTimeedit);
    const EditRules::CellEdit e = EditRules::editFor(column);
    QCOMPARE(int(e.editor), editor);
    // Alignment is compared through its word, so this also checks that GridAlignWords::word knows
    // every alignment the table uses.
    if (e.editor == Editor::Text)
        QCOMPARE(GridAlignWords::word(e.align).toString(), align);
    QCOMPARE(e.hidesPopup, hidesPopup);
    QCOMPARE(e.marksTimeedit, marksTimeedit);
}

// alignmentOfWord falls back to Center for any text that is not one of the three exact words,
// including right and the empty string.
void TstEditRules::alignmentWords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<GridAlign>("alignment");
    QTest::newRow("left") << "left" << GridAlign::Left;
    QTest::newRow("cent") << "cent" << GridAlign::Center;
    QTest::newRow("rght") << "rght" << GridAlign::Right;
    QTest::newRow("right is not a word") << "right" << GridAlign::Center;
    QTest::newRow("empty") << "" << GridAlign::Center;
}

void TstEditRules::alignmentWords() {
    QFETCH(QString, word);
    QFETCH(GridAlign, alignment);
    QCOMPARE(EditRules::alignmentOfWord(word), alignment);
}

// The words are the one text form of an alignment: each turns back into the alignment it came from,
// and a text that is no word (the checks are exact) names none.
void TstEditRules::alignmentWordRoundTrip_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::addColumn<GridAlign>("alignment");
    QTest::newRow("left") << "left" << true << GridAlign::Left;
    QTest::newRow("cent") << "cent" << true << GridAlign::Center;
    QTest::newRow("rght") << "rght" << true << GridAlign::Right;
    QTest::newRow("right") << "right" << false << GridAlign::Center;
    QTest::newRow("capitals") << "Left" << false << GridAlign::Center;
    QTest::newRow("trailing blank") << "cent " << false << GridAlign::Center;
    QTest::newRow("empty") << "" << false << GridAlign::Center;
}

void TstEditRules::alignmentWordRoundTrip() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    QFETCH(GridAlign, alignment);
    // fromWord gives no value for unknown text, unlike alignmentOfWord, which falls back to
    // Center.
    const std::optional<GridAlign> read = GridAlignWords::fromWord(word);
    QCOMPARE(read.has_value(), known);
    if (known) {
        QCOMPARE(*read, alignment);
        // Turning the alignment back into a word must give the very text that was read, so no
        // alignment has two words.
        QCOMPARE(GridAlignWords::word(alignment).toString(), word);
    }
}

// Read from the column table for every column: Tab from a cell with an editor goes right along its row
// to a cell that has an editor too, or on to the next row's Slug; the text editor aligns its text as
// the grid shows the cell.
void TstEditRules::tabChainLandsOnEditors_data() {
    QTest::addColumn<int>("column");
    // Columns run from 1 to C::Count inclusive, and only columns with an editor become rows, so
    // the table follows any change to editFor.
    for (int x = 1; x <= C::Count; ++x)
        if (EditRules::editFor(x).editor != Editor::None)
            QTest::newRow(qPrintable(QStringLiteral("column %1").arg(x))) << x;
}

void TstEditRules::tabChainLandsOnEditors() {
    QFETCH(int, column);
    // Row 2 of 5 is a middle row, so the target can only be a later column in row 2 or the Slug of
    // row 3, never a wrap to row 1.
    const QPoint next = EditRules::editorTabTarget(column, 2, 5);
    QVERIFY(next == QPoint(C::Slug, 3) || (next.y() == 2 && next.x() > column && next.x() <= C::Count));
    QVERIFY(EditRules::editFor(next.x()).editor != Editor::None);
    if (EditRules::editFor(column).editor == Editor::Text) {
        DocFixture f;
        // The Text editor's alignment must equal the alignment that the fixture's grid gives that
        // column.
        QCOMPARE(EditRules::editFor(column).align, f.grid().Column(column).alignment);
    }
}

void TstEditRules::editorTab_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // A rundown of 5 rows.
    QTest::newRow("PG to Slug") << QPoint(C::PG, 2) << QPoint(C::Slug, 2);
    QTest::newRow("Slug skips the trackers") << QPoint(C::Slug, 2) << QPoint(C::Writer, 2);
    QTest::newRow("Writer to Video") << QPoint(C::Writer, 2) << QPoint(C::Video, 2);
    QTest::newRow("Video to Audio") << QPoint(C::Video, 2) << QPoint(C::Audio, 2);
    QTest::newRow("Audio to Graphics") << QPoint(C::Audio, 2) << QPoint(C::Graphics, 2);
    QTest::newRow("Graphics to next Slug") << QPoint(C::Graphics, 2) << QPoint(C::Slug, 3);
    QTest::newRow("Time to next Slug") << QPoint(C::Time, 2) << QPoint(C::Slug, 3);
    QTest::newRow("second-to-last row") << QPoint(C::Graphics, 4) << QPoint(C::Slug, 5);
    QTest::newRow("last row Graphics wraps") << QPoint(C::Graphics, 5) << QPoint(C::Slug, 1);
    QTest::newRow("last row Time wraps") << QPoint(C::Time, 5) << QPoint(C::Slug, 1);
}

void TstEditRules::editorTab() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QCOMPARE(EditRules::editorTabTarget(from.x(), from.y(), 5), to);
}

// windowKeyTarget moves one column right until it passes the given last column, then goes to
// column 1 of the next row, and after the last row to row 1. Return's limit is Audio and Tab's is
// Time, so Return from Time goes to the next row at once. Return from Slug lands on S even though
// S has no editor.
void TstEditRules::windowKeys_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<QPoint>("to");
    const int ret = EditRules::kReturnLastColumn, tab = EditRules::kTabLastColumn;
    QTest::newRow("Return steps right") << QPoint(C::Slug, 2) << ret << QPoint(C::S, 2);
    QTest::newRow("Return onto Audio") << QPoint(C::Video, 2) << ret << QPoint(C::Audio, 2);
    QTest::newRow("Return past Audio") << QPoint(C::Audio, 2) << ret << QPoint(1, 3);
    QTest::newRow("Return from Time") << QPoint(C::Time, 2) << ret << QPoint(1, 3);
    QTest::newRow("Return past the last row") << QPoint(C::Audio, 5) << ret << QPoint(1, 1);
    QTest::newRow("Tab onto Graphics") << QPoint(C::Audio, 2) << tab << QPoint(C::Graphics, 2);
    QTest::newRow("Tab onto Time") << QPoint(C::Graphics, 2) << tab << QPoint(C::Time, 2);
    QTest::newRow("Tab past Time") << QPoint(C::Time, 2) << tab << QPoint(1, 3);
    QTest::newRow("Tab past the last row") << QPoint(C::Time, 5) << tab << QPoint(1, 1);
}

void TstEditRules::windowKeys() {
    QFETCH(QPoint, from);
    QFETCH(int, lastColumn);
    QFETCH(QPoint, to);
    QCOMPARE(EditRules::windowKeyTarget(from.x(), from.y(), 5, lastColumn), to);
}

// The document's answer to an edit request: break rows get nothing, Time rows become pending, and a
// pending Time row is recomputed first.
void TstEditRules::editRequest() {
    // Row 2 is a break row; the other two rows carry 1:00 each in the Time column.
    DocFixture f;
    f.addRows({"A1|One|||||||1:00", "Break|Commercial", "A2|Two|||||||1:00"});
    f.doc->additup(1);

    // Every column from 1 to 12 of the break row gets no editor and no popup change, and timeedit
    // stays 0.
    for (int x = 1; x <= 12; ++x) {
        const EditRules::CellEdit e = f.doc->rundown_OnEditCell(x, 2);
        QCOMPARE(int(e.editor), int(Editor::None));
        QVERIFY2(!e.hidesPopup, "a request on a break row is ignored altogether");
    }
    QCOMPARE(f.doc->timeedit(), 0);
    // A non-Time cell gets exactly editFor's answer and leaves timeedit at 0; a Time cell sets
    // timeedit to its row, here 3.
    QCOMPARE(f.doc->rundown_OnEditCell(C::Slug, 1), EditRules::editFor(C::Slug));
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->rundown_OnEditCell(C::Time, 3), EditRules::editFor(C::Time));
    QCOMPARE(f.doc->timeedit(), 3);

    // The edited time is written; the next request recomputes from row 3 before it answers.
    f.grid().setCellText(C::Time, 3, QStringLiteral("4:00"));
    // This request is for Writer, yet it first recomputes from row 3 and clears timeedit. Then
    // 1:00 plus 4:00 gives a total of 5:00, and row 3's TRT shows it with a trailing space.
    QCOMPARE(int(f.doc->rundown_OnEditCell(C::Writer, 1).editor), int(Editor::WriterPopup));
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("5:00"));
    QCOMPARE(f.grid().CellText(C::TRT, 3), QStringLiteral("5:00 "));
    // Outside the rows nothing is edited.
    QCOMPARE(int(f.doc->rundown_OnEditCell(C::Slug, 4).editor), int(Editor::None));
}

// The first CR is dropped, and every later CR, LF or tab becomes a space. So a\rb\rc loses its
// first CR and turns the second into a space, giving ab c. In a\r\nb the CR is dropped and the LF
// becomes a space.
void TstEditRules::committedTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "Fire downtown"
                           << "Fire downtown";
    QTest::newRow("first CR removed") << "Fire\rdowntown"
                                      << "Firedowntown";
    QTest::newRow("later CRs become spaces") << "a\rb\rc"
                                             << "ab c";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a b";
    QTest::newRow("LF and TAB") << "a\nb\tc"
                                << "a b c";
}

void TstEditRules::committedTexts() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    DocFixture f;
    f.addRows({"|old"});
    f.doc->commitText(C::Slug, 1, typed);
    QCOMPARE(f.grid().CellText(C::Slug, 1), stored);
    // commitWriter cleans the Writer column's text the same way.
    f.doc->commitWriter(C::Writer, 1, typed);
    QCOMPARE(f.grid().CellText(C::Writer, 1), stored);
}

void TstEditRules::commitWritesStyleHeightAndPages() {
    DocFixture f;
    f.addRows({"|One", "|Two", "Break|Commercial", "|Three"});
    // A true saveflag turns false on a real change and stays true on a commit that changes
    // nothing.
    f.doc->setSaveflag(true);
    // Measured at 7 pixels a character and 15 a line, the Slug column (145) holds 20 characters a line.
    f.doc->commitText(C::Slug, 1, QString(50, u'x'));
    // 50 characters at 20 a line need 3 lines, so the row is 3 × 15 + 5 = 50 pixels high.
    QCOMPARE(f.grid().RowHeight(1), 3 * 15 + 5);
    QVERIFY(!f.doc->saveflag());
    // A commit also gives the cell the global style and fixed indents of 4 left and 3 top.
    QCOMPARE(f.grid().cellStyle(C::Slug, 1), f.globals.mystyle());
    QCOMPARE(f.grid().cellLeftIndent(C::Slug, 1), 4);
    QCOMPARE(f.grid().cellTopIndent(C::Slug, 1), 3);
    f.doc->commitText(C::Slug, 1, QStringLiteral("short"));
    // Text that fits on one line brings the row back to the grid's default height.
    QCOMPARE(f.grid().RowHeight(1), f.grid().DefaultRowHeight());

    // Only a PG edit renumbers the pages: here row 2 becomes a follow-on page.
    QCOMPARE(f.column(C::PG), QStringList({"", "", "Break", ""}));
    f.doc->commitText(C::PG, 2, QStringLiteral("x"));
    // The break row splits the pages, so rows 1 and 2 become A1 and A2 and the row after the break
    // starts B1.
    QCOMPARE(f.column(C::PG), QStringList({"A1", "A2", "Break", "B1"}));
    // Committing the same text again changes nothing that needs saving.
    f.doc->setSaveflag(true);
    f.doc->commitText(C::Slug, 2, QStringLiteral("Two"));
    QVERIFY(f.doc->saveflag());
}

QTEST_GUILESS_MAIN(TstEditRules)
#include "tst_editrules.moc"
