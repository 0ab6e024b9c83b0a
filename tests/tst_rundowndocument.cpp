#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace C = RundownColumns;

// The rundown on its grid: set-up, styles, trackers, the current cell, skipping and Time Me.
class TstRundownDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnSetUp();
    void stylesAndNewRows();
    void setcellstateLooks_data();
    void setcellstateLooks();
    void trackerStepping_data();
    void trackerStepping();
    void selectingChangesNoCell_data();
    void selectingChangesNoCell();
    void breakRowsKeepTheirHiddenCells();
    void windowKeysPassOverTheBar_data();
    void windowKeysPassOverTheBar();
    void newRowSelectsItsSlug();
    void timeEditEndsRecomputeAtOnce();
    void pendingTimeEditRunsOnSelection();
    void editingSession_data();
    void editingSession();
    void timeEditPendingUntilItEnds_data();
    void timeEditPendingUntilItEnds();
    void writerEditEndsOnce();
    void skipAndUnskip();
    void skipBreakRowAndNoSelection();
    void skipLabelFollowsSelection();
    void timeMe();
    void preferencesLoaded();
    void resizeRuleSharesTheSpareWidth_data();
    void resizeRuleSharesTheSpareWidth();
    void readingKeepsTheDocumentsWidths();
};

void TstRundownDocument::columnSetUp() {
    DocFixture f;
    const StyleGrid& g = f.grid();
    const QStringList headers{"PG",    "Slug",     "S",    "V",   "Writer", "Video",
                              "Audio", "Graphics", "Time", "TRT", "",       "Back"};
    const QList<int> widths{50, 145, 20, 20, 65, 65, 65, 60, 60, 60, 3, 60};
    const QList<int> minimums{50, 45, 10, 10, 30, 30, 30, 30, 45, 45, 0, 45};
    const GridAlign centre = GridAlign::Center, left = GridAlign::Left, right = GridAlign::Right;
    const QList<GridAlign> align{centre, left,   centre, centre, centre, centre,
                                 centre, centre, right,  right,  right,  right};
    QCOMPARE(g.Cols(), 12);
    QCOMPARE(g.Rows(), 0);
    for (int x = 1; x <= C::Count; ++x) {
        QCOMPARE(g.Column(x).header.text, headers[x - 1]);
        QCOMPARE(g.ColumnWidth(x), widths[x - 1]);
        QCOMPARE(g.Column(x).minWidth, minimums[x - 1]);
        QCOMPARE(g.Column(x).alignment, align[x - 1]);
        QCOMPARE(g.Column(x).defaultCell.leftIndent, qint16(5));
        QCOMPARE(g.Column(x).defaultCell.rightIndent, qint16(10));
    }
    QCOMPARE(g.SelectionColor, gridRgb(255, 255, 0));
    QVERIFY(f.doc->rundownok());
    QCOMPARE(f.doc->currentx(), 0);
    QCOMPARE(f.doc->currenty(), 0);
    QVERIFY(f.doc->autopage());
    QVERIFY(f.doc->saveflag()); // nothing to save yet
}

void TstRundownDocument::stylesAndNewRows() {
    DocFixture f;
    const Globals& gl = f.globals;
    QCOMPARE(gl.skipstyle()->TextColor, gridRgb(170, 170, 170));
    QVERIFY(!gl.skipstyle()->HasBackColor);
    QCOMPARE(gl.breakstyle()->BackColor, gridRgb(100, 100, 100));
    QCOMPARE(f.doc->blackstyle()->BackColor, gridRgb(0, 0, 0));
    QCOMPARE(gl.mystyle()->BackColor, gridRgb(255, 255, 255));
    QCOMPARE(gl.mystyle()->FontName, QStringLiteral("Lucida Grande"));
    // Each opening builds new objects; cells styled earlier keep theirs.
    const StyleGridStylePtr old = gl.mystyle();
    f.doc->buildstyles();
    QVERIFY(gl.mystyle() != old);

    StyleGrid& g = f.grid();
    g.AppendRow();
    f.doc->initrow(1);
    for (int x : {3, 4}) {
        QCOMPARE(g.CellText(x, 1), QStringLiteral("n"));
        QCOMPARE(g.effectiveStyle(x, 1)->BackColor, gridRgb(255, 0, 0));
    }
    for (int x : {9, 10, 12}) {
        QCOMPARE(g.cellRightIndent(x, 1), 10);
        QCOMPARE(g.cellTopIndent(x, 1), 3);
    }
}

void TstRundownDocument::setcellstateLooks_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("slot"); // -1: mystyle
    QTest::newRow("n") << "n" << 0;
    QTest::newRow("N any case") << "N" << 0;
    QTest::newRow("a") << "a" << 1;
    QTest::newRow("p") << "p" << 2;
    QTest::newRow("d") << "d" << 3;
    QTest::newRow("w") << "w" << 4;
    QTest::newRow("e") << "E" << 5;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("other letter") << "x" << -1;
    QTest::newRow("two letters") << "nn" << -1;
}

void TstRundownDocument::setcellstateLooks() {
    QFETCH(QString, state);
    QFETCH(int, slot);
    DocFixture f;
    f.grid().AppendRow();
    f.grid().setCellText(C::S, 1, QStringLiteral("keep"));
    f.doc->setcellstate(C::S, 1, state, false); // text untouched
    QCOMPARE(f.grid().CellText(C::S, 1), QStringLiteral("keep"));
    const StyleGridStylePtr expected = slot < 0 ? f.globals.mystyle() : f.globals.mycolors()[size_t(slot)];
    QCOMPARE(f.grid().cellStyle(C::S, 1).get(), expected.get());
    f.doc->setcellstate(C::V, 1, state, true);
    QCOMPARE(f.grid().CellText(C::V, 1), state);
}

void TstRundownDocument::trackerStepping_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("script cycle") << C::S << "" << QStringList{"n", "w", "e", "a", "p", ""};
    QTest::newRow("video cycle") << C::V << "d" << QStringList{"", "n", "d"};
    QTest::newRow("capital N") << C::S << "N" << QStringList{"w"};
    QTest::newRow("w stays in video") << C::V << "w" << QStringList{"w", "w"};
    QTest::newRow("unknown stays") << C::S << "zz" << QStringList{"zz"};
}

void TstRundownDocument::trackerStepping() {
    QFETCH(int, column);
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    DocFixture f;
    f.addRows({"|a|||", "|b|" + start + "|" + start + "|"});
    f.grid().Selection().Set(C::Video, 1);
    int changes = 0;
    QString previous = start;
    for (const QString& expected : steps) {
        f.doc->stepTracker(2, column);
        QCOMPARE(f.grid().CellText(column, 2), expected);
        // The current cell stays where it was, and so does the selection.
        QCOMPARE(f.doc->currentx(), C::Video);
        QCOMPARE(f.doc->currenty(), 1);
        QCOMPARE(f.grid().Selection().FirstSelectedColumn(), C::Video);
        changes += expected != previous;
        previous = expected;
    }
    QCOMPARE(f.grid().cellStyle(column, 2).get(), f.doc->styleForState(steps.last()).get());
    // Every change is one step to undo, and only a change.
    QCOMPARE(f.doc->history().count(), changes);
}

// Selecting a cell, trackers included, changes no text: the current cell simply follows.
void TstRundownDocument::selectingChangesNoCell_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("S") << C::S;
    QTest::newRow("V") << C::V;
    QTest::newRow("Slug") << C::Slug;
}

void TstRundownDocument::selectingChangesNoCell() {
    QFETCH(int, column);
    DocFixture f;
    f.addRows({"A1|One|n|d||||||||", "A2|Two|e|n||||||||"});
    f.doc->setSaveflag(true);
    const QStringList s = f.column(C::S), v = f.column(C::V);
    for (int row : {1, 2, 1}) {
        f.grid().Selection().Set(column, row);
        QCOMPARE(f.doc->currentx(), column);
        QCOMPARE(f.doc->currenty(), row);
        QCOMPARE(f.grid().Selection().FirstSelectedColumn(), column);
    }
    QCOMPARE(f.column(C::S), s);
    QCOMPARE(f.column(C::V), v);
    QVERIFY(f.doc->saveflag());
    QVERIFY(!f.doc->canUndo());
}

// A break row shows only its PG, its bar and its Back cell: nothing steps the trackers under the bar,
// and a selection there rests on the bar.
void TstRundownDocument::breakRowsKeepTheirHiddenCells() {
    DocFixture f;
    f.addRows({"A1|One|n|n||||||||", "Break|Commercial 1||||||||||"});
    f.grid().setCellColSpan(C::Slug, 2, RundownColumns::BreakBarSpan);
    for (int column : {C::S, C::V}) {
        f.doc->stepTracker(2, column);
        QCOMPARE(f.grid().CellText(column, 2), QString());
    }
    QVERIFY(!f.doc->canUndo());
    for (int column : {C::S, C::V, C::Time, C::Marker}) {
        f.grid().Selection().Set(column, 2);
        QCOMPARE(f.grid().Selection().FirstSelectedColumn(), C::Slug);
        QCOMPARE(f.doc->currentx(), C::Slug);
        QCOMPARE(f.doc->currenty(), 2);
    }
    for (int column : {C::PG, C::Back}) {
        f.grid().Selection().Set(column, 2);
        QCOMPARE(f.doc->currentx(), column);
    }
    QCOMPARE(f.grid().CellText(C::S, 2), QString());
}

// Return and Tab of the window step right along a row but pass over the cells a bar hides.
void TstRundownDocument::windowKeysPassOverTheBar_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<QPoint>("to");
    const int ret = EditRules::kReturnLastColumn, tab = EditRules::kTabLastColumn;
    QTest::newRow("return onto S") << QPoint(C::Slug, 1) << ret << QPoint(C::S, 1);
    QTest::newRow("return onto the break's PG") << QPoint(C::Audio, 1) << ret << QPoint(C::PG, 2);
    QTest::newRow("return onto the bar") << QPoint(C::PG, 2) << ret << QPoint(C::Slug, 2);
    QTest::newRow("return off the bar") << QPoint(C::Slug, 2) << ret << QPoint(C::PG, 3);
    QTest::newRow("tab off the bar") << QPoint(C::Slug, 2) << tab << QPoint(C::PG, 3);
    QTest::newRow("tab past the last row") << QPoint(C::Time, 3) << tab << QPoint(C::PG, 1);
}

void TstRundownDocument::windowKeysPassOverTheBar() {
    QFETCH(QPoint, from);
    QFETCH(int, lastColumn);
    QFETCH(QPoint, to);
    DocFixture f;
    f.addRows({"A1|One|n|n||||||||", "Break|Commercial 1||||||||||", "B1|Two|n|n||||||||"});
    f.grid().setCellColSpan(C::Slug, 2, RundownColumns::BreakBarSpan);
    f.grid().Selection().Set(from.x(), from.y());
    QCOMPARE(f.doc->windowKeyTarget(lastColumn), to);
}

// A new row is selected at its Slug whatever column was current, so what is typed next is its slug.
void TstRundownDocument::newRowSelectsItsSlug() {
    DocFixture f;
    f.addTimedRows({"1:00", "2:00"});
    f.grid().Selection().Set(C::Time, 1);
    f.doc->myaddrow();
    QCOMPARE(f.grid().Selection().FirstSelectedColumn(), C::Slug);
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 2);
    QCOMPARE(QPoint(f.doc->currentx(), f.doc->currenty()), QPoint(C::Slug, 2));
    f.doc->undo();
    QCOMPARE(QPoint(f.doc->currentx(), f.doc->currenty()), QPoint(C::Time, 1));
}

// A Time edit, committed or dropped, leaves TRT, Back and the total up to date at once.
void TstRundownDocument::timeEditEndsRecomputeAtOnce() {
    DocFixture f;
    f.addTimedRows({"1:00", "1:00"});
    f.grid().Selection().Set(C::Slug, 1);
    QCOMPARE(f.doc->rundown_OnEditCell(C::Time, 1).editor, EditRules::Editor::Text);
    f.doc->commitText(C::Time, 1, QStringLiteral("3:00"));
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("4:00"));
    QCOMPARE(f.grid().CellText(C::TRT, 2), QStringLiteral("4:00 "));
    QCOMPARE(f.doc->history().count(), 1);

    // Dropped: the cell as it was, nothing recorded, the row's height back; the times still follow
    // (here a time written behind the timing's back).
    f.grid().setCellText(C::Time, 2, QStringLiteral("5:00"));
    f.grid().setRowHeight(2, 40);
    f.doc->rundown_OnEditCell(C::Time, 2);
    f.grid().setRowHeight(2, 90); // the editor grew the row while typing
    f.doc->cancelEdit();
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("8:00"));
    QCOMPARE(f.grid().RowHeight(2), 40);
    QCOMPARE(f.doc->history().count(), 1);
}

void TstRundownDocument::pendingTimeEditRunsOnSelection() {
    DocFixture f;
    f.addTimedRows({"1:00", "1:00"});
    f.grid().setCellText(C::Time, 2, QStringLiteral("5:00"));
    f.doc->setTimeedit(2);
    f.grid().Selection().Set(C::Slug, 1);
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("6:00"));
    QCOMPARE(f.grid().CellText(C::Back, 1), QStringLiteral("54:00"));
}

// An open edit from the request to its end: the session alone grows the row, writes the cell and
// records the step; a cancelled one leaves the row as it was and records nothing.
void TstRundownDocument::editingSession_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("commit"); // else cancelled
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("total");
    QTest::newRow("slug committed") << int(C::Slug) << "Lead" << true << "Lead"
                                    << "2:00";
    QTest::newRow("slug cancelled") << int(C::Slug) << "Lead" << false << ""
                                    << "2:00";
    QTest::newRow("time read as a time") << int(C::Time) << "90" << true << "1:30"
                                         << "2:30";
    QTest::newRow("time cancelled") << int(C::Time) << "90" << false << "1:00"
                                    << "2:00";
    QTest::newRow("writer committed") << int(C::Writer) << "Ann" << true << "Ann"
                                      << "2:00";
}

void TstRundownDocument::editingSession() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, commit);
    QFETCH(QString, cell);
    QFETCH(QString, total);
    DocFixture f;
    f.addTimedRows({"1:00", "1:00"});
    f.grid().setRowHeight(1, 40);
    const QString before = f.grid().CellText(column, 1);
    EditingSession& session = f.doc->session();
    QSignalSpy ended(&session, &EditingSession::ended);

    f.doc->rundown_OnEditCell(column, 1);
    QVERIFY(session.isOpen());
    QCOMPARE(session.cell(), QPoint(column, 1));
    session.type(column, 1, typed);
    QVERIFY(f.doc->editingDiffers());
    // The row follows the editor's text, never below what its committed texts need.
    QVERIFY(!session.growRow(10));
    QCOMPARE(f.grid().RowHeight(1), 40);
    QVERIFY(session.growRow(90));
    QCOMPARE(f.grid().RowHeight(1), 90);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("2:00"));

    if (commit)
        QVERIFY(session.commit(typed));
    else
        session.cancel();
    QVERIFY(!session.isOpen());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!f.doc->isEditing());
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.grid().CellText(column, 1), cell);
    QCOMPARE(f.doc->TotalTime(), total);
    QCOMPARE(f.doc->history().count(), commit ? 1 : 0);
    QCOMPARE(f.grid().RowHeight(1), commit ? f.grid().DefaultRowHeight() : 40);
    if (commit) {
        // The step holds the row as it was before the editor grew it.
        f.doc->undo();
        QCOMPARE(f.grid().CellText(column, 1), before);
        QCOMPARE(f.grid().RowHeight(1), 40);
    }
}

// Opening a Time cell leaves its row's running times pending; they follow the first of the commit,
// a selection change or the next edit request, and a refused time keeps the edit open.
void TstRundownDocument::timeEditPendingUntilItEnds_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("commit") << "commit";
    QTest::newRow("selection") << "selection";
    QTest::newRow("next request") << "request";
}

void TstRundownDocument::timeEditPendingUntilItEnds() {
    QFETCH(QString, end);
    DocFixture f;
    f.addTimedRows({"1:00", "1:00"});
    f.grid().Selection().Set(C::Slug, 1);
    EditingSession& session = f.doc->session();
    f.doc->rundown_OnEditCell(C::Time, 2);
    QCOMPARE(f.doc->timeedit(), 2);
    session.type(C::Time, 2, QStringLiteral("1:75"));
    QVERIFY(!session.commit(QStringLiteral("1:75")));
    QVERIFY(session.isOpen(EditRules::Editor::Text));
    QCOMPARE(f.grid().CellText(C::Time, 2), QStringLiteral("1:00"));
    QCOMPARE(f.doc->timeedit(), 2);

    if (end == u"commit") {
        QVERIFY(session.commit(QStringLiteral("5:00")));
    } else {
        f.grid().setCellText(C::Time, 2, QStringLiteral("5:00")); // as the window commits on leaving
        if (end == u"selection")
            f.grid().Selection().Set(C::Slug, 2);
        else
            f.doc->rundown_OnEditCell(C::Slug, 1);
    }
    QCOMPARE(f.doc->timeedit(), 0);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("6:00"));
    QCOMPARE(f.grid().CellText(C::Back, 1), QStringLiteral("54:00"));
}

// The writer edit writes once: a second commit finds it ended. A text edit opening while the pop-up
// is still open keeps the name typed there, as the pop-up losing the focus does.
void TstRundownDocument::writerEditEndsOnce() {
    DocFixture f;
    f.addTimedRows({"1:00", "1:00"});
    EditingSession& session = f.doc->session();
    QSignalSpy ended(&session, &EditingSession::ended);
    f.doc->rundown_OnEditCell(C::Writer, 2);
    QVERIFY(session.commit(QStringLiteral("Bob")));
    QVERIFY(session.commit(QStringLiteral("Zed")));
    QCOMPARE(f.grid().CellText(C::Writer, 2), QStringLiteral("Bob"));
    QCOMPARE(f.doc->history().count(), 1);
    QCOMPARE(ended.count(), 1);

    f.doc->rundown_OnEditCell(C::Writer, 1);
    session.type(C::Writer, 1, QStringLiteral("Ann"));
    f.doc->rundown_OnEditCell(C::PG, 1);
    QCOMPARE(f.grid().CellText(C::Writer, 1), QStringLiteral("Ann"));
    QCOMPARE(f.doc->history().count(), 2);
    QVERIFY(session.isOpen(EditRules::Editor::Text));
    QCOMPARE(ended.count(), 2);
    // Nothing typed: the page number edit just closes when another opens.
    f.doc->rundown_OnEditCell(C::Slug, 2);
    QCOMPARE(f.doc->history().count(), 2);
    QCOMPARE(ended.count(), 3);
}

void TstRundownDocument::skipAndUnskip() {
    DocFixture f;
    f.addTimedRows({"1:30", "2:00", "0:45"});
    const QStringList trt = f.column(C::TRT), back = f.column(C::Back);
    f.grid().Selection().Set(C::Slug, 2);
    f.doc->doskip();
    QCOMPARE(f.grid().CellText(C::Marker, 2), QStringLiteral("*SKIP"));
    QCOMPARE(f.column(C::TRT), (QStringList{"1:30 ", "", "2:15 "}));
    QCOMPARE(f.column(C::Back), (QStringList{"57:45", "", "59:15"}));
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("2:15"));
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(f.grid().cellStyle(x, 2).get(), f.globals.skipstyle().get());
    QVERIFY(!f.doc->canSkip());
    QCOMPARE(f.doc->skipCaption(), QStringLiteral("UnSkip"));

    f.doc->doskip();
    QCOMPARE(f.column(C::TRT), trt);
    QCOMPARE(f.column(C::Back), back);
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("4:15"));
    QCOMPARE(f.grid().CellText(C::Marker, 2), QString());
    for (int x = 1; x <= C::Count; ++x)
        QCOMPARE(f.grid().cellStyle(x, 2).get(), f.globals.mystyle().get());
    QCOMPARE(f.doc->skipCaption(), QStringLiteral("Skip"));
}

void TstRundownDocument::skipBreakRowAndNoSelection() {
    DocFixture f;
    f.addRows({"Break", "||||||||1:00"});
    f.doc->doskip(); // nothing selected: nothing happens
    QCOMPARE(f.grid().CellText(C::Marker, 1), QString());
    f.grid().Selection().Set(C::PG, 1);
    f.doc->doskip();
    QCOMPARE(f.grid().cellStyle(C::Slug, 1).get(), f.globals.skipstyle().get());
    f.doc->doskip();
    QCOMPARE(f.grid().cellStyle(C::Slug, 1).get(), f.globals.mystyle().get()); // the bar does not come back
    QCOMPARE(f.doc->TotalTime(), QStringLiteral("1:00"));
}

void TstRundownDocument::skipLabelFollowsSelection() {
    DocFixture f;
    f.addRows({"||||||||1:00||*SKIP", "||||||||1:00"});
    QSignalSpy label(f.doc.get(), &RundownDocument::skipLabelChanged);
    f.grid().Selection().Set(C::Slug, 1);
    QVERIFY(!f.doc->canSkip());
    f.grid().Selection().Set(C::Slug, 2);
    QVERIFY(f.doc->canSkip());
    QCOMPARE(label.count(), 2);
}

void TstRundownDocument::timeMe() {
    DocFixture f;
    f.addTimedRows({"1:30", "", "2:00"});
    f.addRows({"Break"});
    f.clock.set(QDateTime(QDate(2026, 3, 7), QTime(9, 56, 0)));
    // Nothing selected: neither the label nor the selection changes.
    f.doc->timeoverunder();
    QCOMPARE(f.doc->overunder(), QString());
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 0);

    f.grid().Selection().Set(C::Slug, 1); // back time 56:30
    f.doc->timeoverunder();
    QCOMPARE(f.doc->overunder(), QStringLiteral("LIGHT BY -0:30"));
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 2);
    QCOMPARE(f.doc->currenty(), 2);
    f.doc->timeoverunder(); // row without a back time: label cleared, selection moves on
    QCOMPARE(f.doc->overunder(), QString());
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 3);
    f.clock.set(QDateTime(QDate(2026, 3, 7), QTime(23, 58, 5)));
    f.doc->timeoverunder(); // back time 58:00
    QCOMPARE(f.doc->overunder(), QStringLiteral("HEAVY BY +0:05"));
    f.doc->timeoverunder(); // the break row
    QCOMPARE(f.doc->overunder(), QString());
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 4);
    f.doc->timeoverunder(); // last row: stays
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 4);
}

void TstRundownDocument::preferencesLoaded() {
    DocFixture f;
    f.prefs->SetPrefString(QStringLiteral("printfontsize"), QStringLiteral("12abc"));
    f.prefs->SetPrefString(QStringLiteral("FONTNAME"), QStringLiteral("DejaVu Sans"));
    f.prefs->SetPrefNumber(QStringLiteral("ShowSeconds"), 1800);
    f.prefs->SetPrefString(QStringLiteral("AutoPage"), QStringLiteral("FALSE"));
    f.doc->loadprefs();
    QCOMPARE(f.globals.printfontsize(), 12);
    QCOMPARE(f.globals.myfontname(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.globals.showseconds(), 1800);
    QVERIFY(!f.doc->autopage());
    QCOMPARE(f.grid().StartupMacFont, QStringLiteral("DejaVu Sans"));
    f.doc->buildstyles();
    QCOMPARE(f.globals.mystyle()->FontName, QStringLiteral("DejaVu Sans"));
}

void TstRundownDocument::resizeRuleSharesTheSpareWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("slug");
    QTest::addColumn<int>("writer");
    // The other ten columns take 463 pixels; 10 more are left free.
    QTest::newRow("minimum width") << 640 << 100 << 66;
    QTest::newRow("100 wider") << 740 << 160 << 106;
    QTest::newRow("fractions dropped") << 641 << 100 << 67;
    QTest::newRow("no spare width") << 473 << 145 << 65;
}

void TstRundownDocument::resizeRuleSharesTheSpareWidth() {
    QFETCH(int, width);
    QFETCH(int, slug);
    QFETCH(int, writer);
    DocFixture f;
    f.addRows({"A1|A slug long enough to wrap at a narrow width|n|n||||||||"});
    f.doc->Event_Resized(width);
    QCOMPARE(f.grid().ColumnWidth(C::Slug), slug);
    QCOMPARE(f.grid().ColumnWidth(C::Writer), writer);
    // The rows take their heights for new widths; without spare width nothing changes.
    QCOMPARE(f.grid().RowHeight(1), slug == 145 ? 22 : f.doc->findtallestcellheight(1));
}

// A document brings its own column widths and window size; the resize its size causes keeps them.
void TstRundownDocument::readingKeepsTheDocumentsWidths() {
    DocFixture f;
    const QString path = f.dir.filePath(QStringLiteral("wide.rdk"));
    writeFile(path, "900\t480\r50\t300\t20\t20\t120\t65\t65\t60\t60\t60\t3\t60\rA1\tSlug\r");
    connect(f.doc.get(), &RundownDocument::windowSizeChanged, f.doc.get(),
            [&](int w, int) { f.doc->Event_Resized(w); });
    QVERIFY(f.doc->opentable(path));
    QVERIFY(!f.doc->nowopening());
    QCOMPARE(f.grid().ColumnWidth(C::Slug), 300);
    QCOMPARE(f.grid().ColumnWidth(C::Writer), 120);
    f.doc->Event_Resized(900); // the next resize of the person's own applies the rule again
    QCOMPARE(f.grid().ColumnWidth(C::Slug), (900 + 300 + 120 - 883 - 10) * 6 / 10);
}

QTEST_GUILESS_MAIN(TstRundownDocument)
#include "tst_rundowndocument.moc"
