/*
 * Drives a window's row commands, mostly by triggering its actions by object name through the
 * fixture, and checks the grid's slugs, total time and Undo afterwards. RowsFixture adds helpers
 * to AppFixture: fill adds one-minute rows and recomputes the times, select builds a selection of
 * several rows, slugs reads the Slug column of the front window or a given one, and showActive
 * gets focus for tests that send keys. Save and open dialogs are answered from the fixture's
 * dialogs paths, and its informed and asked lists record what was said. initTestCase must run
 * first so saved templates land in a private data folder.
 */
#include "files/RecentFiles.h"
#include "files/Settings.h"
#include "model/RundownDocument.h"
#include "support/AppFixture.h"
#include "support/TestSupport.h"
#include "ui/PrintDialogs.h"
#include "ui/app/MyApp.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/grid/kuStyleGridRowReorderClass.h"
#include "ui/window/FindBar.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace C = RundownColumns;

// Rows in and out of a real window: several rows at once, the clipboard, files, templates, recent
// documents and find, each reached through its menu item or key.
class TstRowsIo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void rowCommandsActOnTheSelection_data();
    void rowCommandsActOnTheSelection();
    void dropMovesTheSelectedRows();
    void deleteKeyClearsTheCellOutsideTheEditor();
    void clipboardCarriesRows();
    void clipboardCarriesOneCell();
    void importAndExport();
    void templatesAndNextShow();
    void openRecentAndClose();
    void findSelectsTheMatch();
};

namespace {

// The application with the rows these tests work on.
struct RowsFixture : AppFixture {
    StyleGrid& grid() { return doc().rundown(); }
    // Rows r1..rN, a minute each.
    void fill(int rows) {
        QStringList lines;
        // Each line is a row in read form, fields split by '|': an empty first field, the slug rN,
        // two "n" fields and 1:00 in the ninth field, so five rows total 5:00.
        for (int i = 1; i <= rows; ++i)
            lines.append(QStringLiteral("|r%1|n|n|||||1:00|||").arg(i));
        addRowsAsRead(doc(), lines);
        // The times are recomputed after the rows go in, so the totals the tests compare already
        // count them.
        doc().additup(1);
    }
    // Rows are numbered from 1 up to Rows() inclusive; with no window given, the front window is
    // read.
    QStringList slugs(Window1* w = nullptr) {
        const StyleGrid& g = (w ? w : front())->document().rundown();
        QStringList out;
        for (int y = 1; y <= g.Rows(); ++y)
            out.append(g.CellText(C::Slug, y));
        return out;
    }
    // rows must not be empty. Set replaces the selection with one cell and toggleRow adds each
    // further row, so {2, 4} selects rows 2 and 4 but not 3.
    void select(const QList<int>& rows, int column = C::Slug) {
        grid().Selection().Set(column, rows.first());
        for (qsizetype i = 1; i < rows.size(); ++i)
            grid().Selection().toggleRow(column, rows[i]);
    }
    // Key presses reach the view or editor only when the window is active; this returns false if
    // activation never arrives.
    bool showActive() {
        Window1* w = front();
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
};

} // namespace

void TstRowsIo::initTestCase() {
    // The user's templates live under the data folder: a private one for the run.
    static QTemporaryDir data;
    // The folder is static so it outlives initTestCase and stays valid for every test; a local one
    // would be deleted when this returns.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
}

void TstRowsIo::rowCommandsActOnTheSelection_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("total");

    // Two rows with a gap, so each command has to handle rows that are not next to each other.
    const QList<int> two{2, 4};
    QTest::newRow("Delete Row") << "MenuDeleteRow" << two << QStringList{"r1", "r3", "r5"} << "3:00";
    QTest::newRow("toolbar Delete") << "TBDel" << two << QStringList{"r1", "r3", "r5"} << "3:00";
    // Shift Up moves each selected row up by one: r2 trades places with r1 and r4 with r3. Shift
    // Down does the reverse, with r2 below r3 and r4 below r5.
    QTest::newRow("Shift Up") << "MenuMup" << two << QStringList{"r2", "r1", "r4", "r3", "r5"} << "5:00";
    QTest::newRow("Shift Down") << "MenuMDwn" << two << QStringList{"r1", "r3", "r2", "r5", "r4"} << "5:00";
    // Skip keeps the order but drops the total from 5:00 to 3:00, because the two skipped minutes
    // no longer count.
    QTest::newRow("Skip") << "TBSkip" << two << QStringList{"r1", "r2", "r3", "r4", "r5"} << "3:00";
    // The copies of r2 and r4 go in after r4, the last selected row, adding two minutes for 7:00.
    QTest::newRow("Duplicate Row") << "MenuDuplicateRow" << two << QStringList{"r1", "r2", "r3", "r4", "r2", "r4", "r5"}
                                   << "7:00";
}

void TstRowsIo::rowCommandsActOnTheSelection() {
    QFETCH(QString, item);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, after);
    QFETCH(QString, total);
    RowsFixture f;
    f.fill(5);
    f.select(selected);
    // Rows name actions by object name; trigger takes a const char*.
    f.trigger(item.toLatin1().constData());
    QCOMPARE(f.slugs(), after);
    QCOMPARE(f.doc().TotalTime(), total);
    // One step, whatever the number of rows: one Undo puts the rundown back.
    f.trigger("EditUndo");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("5:00"));
    // Besides order and total, Skip leaves a mark on its rows; row 2 was one of the skipped rows,
    // so this also checks that Undo clears it.
    QVERIFY(!RowKinds::isSkipped(f.grid(), 2));
}

// A row dragged out of a selection of several takes the others with it, in one step; one outside the
// selection moves alone.
void TstRowsIo::dropMovesTheSelectedRows() {
    RowsFixture f;
    f.fill(5);
    auto* reorder = f.front()->findChild<kuStyleGridRowReorderClass*>();
    QVERIFY(reorder);
    f.select({2, 3});
    // The signal is emitted directly rather than made with the mouse. Row 3 lies in the selection
    // {2, 3}, so r2 and r3 move together and end up last.
    Q_EMIT reorder->RowWasDragged(3, 5);
    QCOMPARE(f.slugs(), (QStringList{"r1", "r4", "r5", "r2", "r3"}));
    f.trigger("EditUndo");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
    // The selection is set again after Undo, so the drag below starts from rows 2 and 3.
    f.select({2, 3});
    // Row 5 is outside the selection, so only r5 moves, to the top.
    Q_EMIT reorder->RowWasDragged(5, 1);
    QCOMPARE(f.slugs(), (QStringList{"r5", "r1", "r2", "r3", "r4"}));
}

void TstRowsIo::deleteKeyClearsTheCellOutsideTheEditor() {
    RowsFixture f;
    f.fill(3);
    QVERIFY(f.showActive());
    Window1* w = f.front();
    StyleGridView* view = w->rundownView();
    view->setFocus();
    f.grid().Selection().Set(C::Time, 2);
    // Clearing the 1:00 in row 2 drops the total from 3:00 to 2:00.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(f.grid().CellText(C::Time, 2), QString());
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("2:00"));
    f.grid().Selection().Set(C::Slug, 3);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(f.grid().CellText(C::Slug, 3), QString());
    // Edit > Clear is there for it too, and everything is undoable.
    f.grid().Selection().Set(C::Slug, 1);
    QVERIFY(f.item(w, "EditClear")->isEnabled());
    f.trigger("EditClear");
    QCOMPARE(f.grid().CellText(C::Slug, 1), QString());
    // Three clears were made (Delete, Backspace, Edit > Clear), each its own step, so it takes
    // three Undos to get r1..r3 and 3:00 back.
    f.trigger("EditUndo");
    f.trigger("EditUndo");
    f.trigger("EditUndo");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r2", "r3"}));
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("3:00"));

    // In an open editor the keys edit its text, and the cell is left alone.
    w->rundown_OnEditCell(C::Slug, 1, view->cellRect(C::Slug, 1), QString());
    WasteEdit* editor = w->myeditfield();
    // Focus moves to the editor after events are processed, so this waits for it.
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // End then Backspace takes the last character off "r1"; nothing is committed, so the grid
    // still holds r1.
    QCOMPARE(editor->toPlainText(), QStringLiteral("r"));
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("r1"));
}

void TstRowsIo::clipboardCarriesRows() {
    RowsFixture f;
    f.fill(4);
    QClipboard* clipboard = QGuiApplication::clipboard();
    f.select({2, 3});
    f.trigger("EditCopy");
    // Each row becomes its read form with tabs for '|', ending in a newline; an HTML table goes on
    // the clipboard too.
    QCOMPARE(clipboard->text(), QStringLiteral("\tr2\tn\tn\t\t\t\t\t1:00\t\t\t\n\tr3\tn\tn\t\t\t\t\t1:00\t\t\t\n"));
    QVERIFY(clipboard->mimeData()->html().contains(QStringLiteral("<td>r2</td>")));

    f.trigger("EditCut");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r4"}));
    // With row 2 (r4) selected, the paste goes in after it, so r2 and r3 follow r4 and the running
    // total of row 4 is four minutes.
    f.grid().Selection().Set(C::Slug, 2);
    f.trigger("EditPaste");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r4", "r2", "r3"}));
    QCOMPARE(f.grid().CellText(C::TRT, 4).trimmed(), QStringLiteral("4:00"));
    // A paste of many rows is one step.
    f.trigger("EditUndo");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r4"}));

    // What a spreadsheet copies: its header line picks the columns.
    clipboard->setText(QStringLiteral("Time\tSlug\n0:45\tFrom the sheet\n"));
    f.trigger("EditPaste");
    QCOMPARE(f.slugs(), (QStringList{"r1", "r4", "From the sheet"}));
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("2:45"));
}

void TstRowsIo::clipboardCarriesOneCell() {
    RowsFixture f;
    f.fill(2);
    QClipboard* clipboard = QGuiApplication::clipboard();
    f.grid().Selection().Set(C::Slug, 2);
    f.trigger("EditCopy");
    // A single cell copies only its own text, without the row form.
    QCOMPARE(clipboard->text(), QStringLiteral("r2"));
    clipboard->setText(QStringLiteral("90"));
    f.grid().Selection().Set(C::Time, 1);
    // "90" pasted into a Time cell reads as 1:30, the total becomes 1:30 plus 1:00, and no row is
    // added.
    f.trigger("EditPaste");
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("1:30"));
    QCOMPARE(f.doc().TotalTime(), QStringLiteral("2:30"));
    QCOMPARE(f.grid().Rows(), 2);
}

void TstRowsIo::importAndExport() {
    RowsFixture f;
    f.fill(2);
    f.doc().setSaveflag(true);
    const QString csv = f.dir.filePath(QStringLiteral("out.csv"));
    const QString xlsx = f.dir.filePath(QStringLiteral("out.xlsx"));
    // A path is given again before each export; each save dialog takes one from this list.
    f.dialogs.savePaths = {csv};
    f.trigger("MenuExportCsv");
    QFile written(csv);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QByteArray bytes = written.readAll();
    // Without the preference, the file starts straight with the header.
    QVERIFY(bytes.startsWith("PG,Slug,"));
    written.close();

    // The byte-order mark is a preference, switched from the menu and shown checked in every window.
    f.trigger("MenuCsvBom");
    QVERIFY(Settings::CsvByteOrderMark.read(f.doc().prefs()));
    QVERIFY(f.item(f.front(), "MenuCsvBom")->isChecked());
    f.dialogs.savePaths = {csv};
    f.trigger("MenuExportCsv");
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The same header now follows the three-byte UTF-8 byte-order mark.
    QVERIFY(written.readAll().startsWith("\xEF\xBB\xBFPG,Slug,"));
    written.close();

    f.dialogs.savePaths = {xlsx};
    f.trigger("MenuExportXlsx");
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, so its first two bytes are "PK".
    QVERIFY(book.read(2) == "PK");

    // Import opens the rows in a new window; the one in front stays as it was.
    Window1* first = f.front();
    f.dialogs.openPaths = {csv};
    // The new window comes to the front, so front() now returns it.
    f.trigger("MenuImportCsv");
    QCOMPARE(f.app->windows().size(), 2);
    Window1* imported = f.front();
    QVERIFY(imported != first);
    QCOMPARE(f.slugs(imported), (QStringList{"r1", "r2"}));
    QCOMPARE(imported->document().TotalTime(), QStringLiteral("2:00"));
    QVERIFY(!imported->document().saveflag());
    QCOMPARE(f.slugs(first), (QStringList{"r1", "r2"}));

    // A file that is no CSV of a rundown says why, and opens nothing.
    f.dialogs.openPaths = {f.dir.filePath(QStringLiteral("missing.csv"))};
    f.trigger("MenuImportCsv");
    QCOMPARE(f.app->windows().size(), 2);
    QCOMPARE(f.dialogs.informed.size(), 1);
}

void TstRowsIo::templatesAndNextShow() {
    RowsFixture f;
    // Read-form rows with a page, a slug, two flag fields and a time, 1:00 and 0:30, for 1:30 in
    // all.
    addRowsAsRead(f.doc(), {"A1|Open|a|d|||||1:00|||", "A2|Close|p|d|||||0:30|||"});
    f.doc().additup(1);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/templates";
    // The folder chosen in the dialog is not used: the file keeps its name but is written into the
    // templates folder.
    f.dialogs.savePaths = {QStringLiteral("/elsewhere/Late Show.rdk")};
    f.trigger("MenuSaveTemplate");
    QVERIFY(QFile::exists(folder + QStringLiteral("/Late Show.rdk")));

    QMenu* templates = f.item(f.front(), "MenuNewFromTemplate")->menu();
    QVERIFY(templates);
    // The menu fills its items only when it is about to show, so the signal is emitted to build
    // them. The saved template comes first, without its extension.
    Q_EMIT templates->aboutToShow();
    QStringList names;
    for (QAction* a : templates->actions())
        names.append(a->text());
    QCOMPARE(names, (QStringList{"Late Show", "Half-Hour Newscast", "Two Blocks"}));
    Window1* source = f.front();
    templates->actions().first()->trigger();
    Window1* fromTemplate = f.front();
    QVERIFY(fromTemplate != source);
    QCOMPARE(f.slugs(fromTemplate), (QStringList{"Open", "Close"}));
    QVERIFY(fromTemplate->document().currentfilename().isEmpty());
    QVERIFY(!fromTemplate->document().saveflag());

    // Tomorrow from tonight: the rows and times stay, the finished trackers start over.
    fromTemplate->document().setSaveflag(true);
    fromTemplate->close();
    // The closed window is deleted later; delivering the deferred deletes makes front() return the
    // source window again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.front(), source);
    f.trigger("MenuNewFromThis");
    Window1* next = f.front();
    QVERIFY(next != source);
    QCOMPARE(f.slugs(next), (QStringList{"Open", "Close"}));
    QCOMPARE(next->document().TotalTime(), QStringLiteral("1:30"));
    QCOMPARE(next->document().rundown().CellText(C::S, 1), QStringLiteral("n"));
    QCOMPARE(next->document().rundown().CellText(C::V, 2), QStringLiteral("n"));
}

void TstRowsIo::openRecentAndClose() {
    RowsFixture f;
    f.fill(2);
    const QString kept = f.dir.filePath(QStringLiteral("kept.rdk"));
    const QString gone = f.dir.filePath(QStringLiteral("gone.rdk"));
    // Saving both files puts them in the recent list; gone.rdk is then removed from disk.
    QVERIFY(f.doc().savetable(gone));
    QVERIFY(f.doc().savetable(kept));
    QVERIFY(QFile::remove(gone));
    QMenu* recent = f.item(f.front(), "MenuOpenRecent")->menu();
    QVERIFY(recent);
    Q_EMIT recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 1); // the missing file is pruned
    QCOMPARE(recent->actions().first()->text(), QStringLiteral("kept.rdk"));

    // The file opens in a second window rather than replacing the first.
    recent->actions().first()->trigger();
    QCOMPARE(f.app->windows().size(), 2);
    QCOMPARE(f.front()->document().currentfilename(), kept);

    // Close (Ctrl+W) closes the window in front, asking nothing of a saved rundown.
    QCOMPARE(f.item(f.front(), "MenuClose")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    f.trigger("MenuClose");
    // Close deletes the window later, so deferred deletes are delivered before counting windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.app->windows().size(), 1);
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TstRowsIo::findSelectsTheMatch() {
    RowsFixture f;
    // Rows 1 to 3, then 60 fillers at rows 4 to 63, then "Late WEATHER" at row 64, far enough down
    // that the view has to scroll to reach it.
    addRowsAsRead(f.doc(), {"|Top story|||||||||", "|Weather||||VO weather|||||", "|Kicker|||||||||"});
    for (int i = 0; i < 60; ++i)
        addRowsAsRead(f.doc(), {QStringLiteral("|Filler %1|||||||||").arg(i)});
    addRowsAsRead(f.doc(), {"|Late WEATHER|||||||||"});
    QVERIFY(f.showActive());
    // The search starts from the selection on Slug of row 1.
    f.grid().Selection().Set(C::Slug, 1);
    f.trigger("EditFind");
    auto* bar = f.front()->findChild<FindBar*>();
    QVERIFY(bar && bar->isVisible());
    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("FindText"));
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("weather"));
    QTest::keyClick(field, Qt::Key_Return);
    // The selection is compared as (column, row). The match ignores case: "weather" finds
    // "Weather" here and "WEATHER" at row 64.
    QCOMPARE(QPoint(f.grid().Selection().FirstSelectedColumn(), f.grid().Selection().FirstSelectedRow()),
             QPoint(C::Slug, 2));
    // F3: the next match, in a note; then the one far down, scrolled into view.
    f.trigger("EditFindNext");
    // The next match is in the same row, in the Video column holding "VO weather".
    QCOMPARE(QPoint(f.grid().Selection().FirstSelectedColumn(), f.grid().Selection().FirstSelectedRow()),
             QPoint(C::Video, 2));
    f.trigger("EditFindNext");
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 64);
    StyleGridView* view = f.front()->rundownView();
    // The matched cell has to lie inside the visible part of the view.
    QVERIFY(view->viewport()->rect().intersects(view->cellRect(C::Slug, 64)));
    // Past the end it goes round; a text nowhere leaves the selection and says so.
    f.trigger("EditFindNext");
    // After row 64 the search wraps round to the first match.
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 2);
    field->setText(QStringLiteral("nowhere"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 2);
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("FindStatus"))->text(), QStringLiteral("Not found"));
}

QTEST_MAIN(TstRowsIo)
#include "tst_rowsio.moc"
