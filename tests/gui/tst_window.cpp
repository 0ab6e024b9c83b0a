#include "support/WindowFixture.h"
#include "ui/GuiDialogs.h"
#include "ui/editing/MyPopup.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace C = RundownColumns;

class TstWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAsAnEmptyRundown();
    void looksOfTheRundown();
    void skippedTextIsGrey();
    void spansFollowTheGrid();
    void widthsAndHeightsFollowTheGrid();
    void clickSelectsTheCell();
    void clickOnTrackerStepsIt();
    void arrowKeysMoveTheSelection_data();
    void arrowKeysMoveTheSelection();
    void selectionFromCodeShows();
    void rowOperationsKeepTheScrollPlace();
    void labelsFollowTheDocument();
    void missingFontFallsBack();
    void dialogsAnswerWithTheButtonPressed_data();
    void dialogsAnswerWithTheButtonPressed();
    void saveDialogSuffix_data();
    void saveDialogSuffix();

    void editorsLieOverTheCell_data();
    void editorsLieOverTheCell();
    void typingInCells_data();
    void typingInCells();
    void editStartedByTyping_data();
    void editStartedByTyping();
    void returnCommits_data();
    void returnCommits();
    void tabChainsAlongTheRundown();
    void writerPopupPickAndLeave();
    void writerPopupKeepsTypesAndDrops();
    void escapeDropsTheEdit_data();
    void escapeDropsTheEdit();
    void everyWayOutOfATimeEditRecomputes_data();
    void everyWayOutOfATimeEditRecomputes();
    void refusedTimeKeepsTheEditorOpen();
    void escapeClosingAMenuKeepsTheEdit();
    void trackersStepFromTheRundownMenu();
    void printOneNeedsACurrentRow();
    void breakRowsNeverEdit();
    void clickAwayRecomputesWithTheEditedTime_data();
    void clickAwayRecomputesWithTheEditedTime();
    void pastedLinesAreStoredWithSpaces();
    void editorGrowsWithWrappedText();
    void resizeCommitsAnOpenEditor();
    void resizeMeasuresShownRowsFirst();
    void windowKeys_data();
    void windowKeys();
    void opensWithTheColumnsFitting();
};

namespace {

// Opens the editor of cell (x, y) with a double click, as a user does: a click, then the double click
// event (QTest sends the latter alone), which lands on the editor when the click opened one.
void doubleClickCell(WindowFixture& f, int x, int y) {
    const QPoint at = f.view()->cellRect(x, y).center();
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, at);
    if (!f.window->myeditfield()->isVisible() && !f.window->writerpop()->isVisible())
        QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, at);
}

QStringList columnTexts(const StyleGrid& grid, int x) {
    QStringList texts;
    for (int y = 1; y <= grid.Rows(); ++y)
        texts << grid.CellText(x, y);
    return texts;
}

// Gives the window its menus and toolbar, as the application does.
WindowCommands* installCommands(WindowFixture& f) {
    return WindowCommands::install(*f.window, {&f.dialogs, nullptr, &f.clock, {}}, {});
}

// Four plain timed rows: the chains of Tab and Return meet no break.
const QStringList kPlainRows{"A1|One|n|n|Ann||||1:00|||", "A3|Two|n|n|||||2:00|||", "A5|Three|n|n|||||0:30|||",
                             "A7|Four|n|n|||||||"};

} // namespace

void TstWindow::opensAsAnEmptyRundown() {
    WindowFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Kestrel Rundown[*]")); // "[*]": shown while unsaved
    QVERIFY(!f.window->isWindowModified());
    QCOMPARE(f.window->size(), QSize(640, 423));
    QCOMPARE(f.window->minimumWidth(), 640);
    QCOMPARE(f.window->total_lbl()->text(), QStringLiteral("Total:"));
    QCOMPARE(f.window->overunder()->text(), QString());
    QVERIFY(f.view()->verticalHeader()->isHidden());
    const QStringList headers{"PG",    "Slug",     "S",    "V",   "Writer", "Video",
                              "Audio", "Graphics", "Time", "TRT", "",       "Back"};
    for (int x = 1; x <= 12; ++x)
        QCOMPARE(f.view()->model()->headerData(x - 1, Qt::Horizontal).toString(), headers[x - 1]);
    QCOMPARE(f.doc().currentx(), 0);
    QCOMPARE(f.doc().currenty(), 0);
}

void TstWindow::looksOfTheRundown() {
    WindowFixture f;
    f.addSample();
    const QImage img = f.shot();
    const QRgb darkGrey = qRgb(100, 100, 100);

    // The break row (2) is one dark grey bar from column 1 to column 11; its Back cell is ordinary.
    for (int x : {C::PG, C::Slug})
        QCOMPARE(img.pixel(f.inCell(x, 2, 3, 3)), darkGrey);
    const QRect bar = f.view()->cellRect(C::Slug, 2);
    QCOMPARE(bar.right() + 1, f.view()->cellRect(C::Back, 2).left());
    for (int col : {C::S, C::V, C::Audio, C::TRT, C::Marker}) {
        const QRect colRect(f.view()->columnViewportPosition(col - 1), bar.top(), f.view()->columnWidth(col - 1),
                            bar.height());
        const QPoint p = f.view()->viewport()->mapTo(f.window.get(), colRect.topLeft() + QPoint(1, 3));
        QCOMPARE(img.pixel(p), darkGrey);
    }
    QCOMPARE(img.pixel(f.inCell(C::Back, 2, 3, 3)), qRgb(255, 255, 255));

    // Trackers: "n" red, "w" yellow, "d" green, "e" blue; the text of a red cell is drawn over it.
    QCOMPARE(img.pixel(f.inCell(C::S, 1, 1, 1)), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(f.inCell(C::V, 1, 1, 1)), qRgb(255, 255, 0));
    QCOMPARE(img.pixel(f.inCell(C::S, 5, 1, 1)), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(f.inCell(C::V, 4, 1, 1)), qRgb(255, 0, 0));
    // Grid lines in their own colour at the right edge of a white cell.
    const QRect slug = f.view()->cellRect(C::Slug, 1);
    QCOMPARE(img.pixel(f.view()->viewport()->mapTo(f.window.get(), QPoint(slug.right(), slug.top() + 5))),
             qRgb(180, 180, 180));

    // Timed rows add up, and the window shows the total.
    QCOMPARE(f.grid().CellText(C::TRT, 5), QStringLiteral("4:15 "));
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("4:15"));
    // Some dark text is painted where the total sits.
    const QRect totalRect(f.window->TotalTime()->mapTo(f.window.get(), QPoint(0, 0)), f.window->TotalTime()->size());
    bool dark = false;
    for (int y = totalRect.top(); y <= totalRect.bottom() && !dark; ++y)
        for (int x = totalRect.left(); x <= totalRect.right() && !dark; ++x)
            dark = qGray(img.pixel(x, y)) < 80;
    QVERIFY2(dark, "the total time is drawn");
    // The Total label sits left of the total, the over/under left of both, all right of the middle.
    QVERIFY(f.window->total_lbl()->geometry().right() < f.window->TotalTime()->geometry().left());
    QVERIFY(f.window->overunder()->geometry().right() < f.window->total_lbl()->geometry().left());
}

void TstWindow::skippedTextIsGrey() {
    WindowFixture f;
    f.addSample();
    const QImage img = f.shot();
    auto inkOf = [&](int x, int y) {
        const QRect r = f.view()->cellRect(x, y).adjusted(1, 1, -2, -2);
        int darkest = 255;
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px)
                darkest =
                    std::min(darkest, qGray(img.pixel(f.view()->viewport()->mapTo(f.window.get(), QPoint(px, py)))));
        return darkest;
    };
    QVERIFY2(inkOf(C::Slug, 1) < 60, "an item's text is black");
    const int skipped = inkOf(C::Slug, 3);
    QVERIFY2(skipped < 230, "the skipped row's text is drawn");
    QVERIFY2(skipped > 120, qPrintable(QStringLiteral("the skipped row's text is grey, not black (%1)").arg(skipped)));

    // A long slug in a taller row wraps: ink in the lower half of its cell too.
    const QRect tall = f.view()->cellRect(C::Slug, 6);
    // The window's resize rule gives every row the height of its wrapped text.
    QCOMPARE(tall.height(), f.grid().RowHeight(6));
    QVERIFY(tall.height() >= 38);
    int lowInk = 255;
    for (int py = tall.center().y() + 2; py < tall.bottom() - 1; ++py)
        for (int px = tall.left() + 1; px < tall.right() - 1; ++px)
            lowInk = std::min(lowInk, qGray(img.pixel(f.view()->viewport()->mapTo(f.window.get(), QPoint(px, py)))));
    QVERIFY2(lowInk < 100, "the second line is drawn");
}

void TstWindow::spansFollowTheGrid() {
    WindowFixture f;
    f.addSample();
    f.view()->syncSpans();
    QCOMPARE(f.view()->columnSpan(1, 1), 10);
    QCOMPARE(f.view()->columnSpan(0, 1), 1);

    // A row inserted above moves the break down; the bar goes with it.
    f.grid().InsertRow(1);
    f.view()->syncSpans();
    QCOMPARE(f.view()->columnSpan(2, 1), 10);
    QCOMPARE(f.view()->columnSpan(1, 1), 1);

    // Undone span, and swapped rows, with drawing locked.
    f.grid().LockDrawing(true);
    f.grid().setCellColSpan(C::Slug, 3, 1);
    f.grid().setCellColSpan(C::Slug, 5, C::BreakBarSpan);
    f.grid().LockDrawing(false);
    f.view()->syncSpans();
    QCOMPARE(f.view()->columnSpan(2, 1), 1);
    QCOMPARE(f.view()->columnSpan(4, 1), 10);

    // Removing rows and a reset leave no stale bar behind.
    f.grid().RemoveRow(1);
    f.view()->syncSpans();
    QCOMPARE(f.view()->columnSpan(3, 1), 10);
    QCOMPARE(f.view()->columnSpan(4, 1), 1);
    f.grid().setRows(0);
    f.view()->syncSpans();
    f.grid().setRows(6);
    f.view()->syncSpans();
    for (int r = 0; r < 6; ++r)
        QCOMPARE(f.view()->columnSpan(r, 1), 1);
}

void TstWindow::widthsAndHeightsFollowTheGrid() {
    WindowFixture f;
    f.addSample();
    const int widths[12] = {50, 145, 20, 20, 65, 65, 65, 60, 60, 60, 3, 60};
    for (int x = 1; x <= 12; ++x)
        QCOMPARE(f.view()->columnWidth(x - 1), widths[x - 1]);
    f.grid().setColumnWidth(C::Slug, 200);
    QCOMPARE(f.view()->columnWidth(1), 200);
    QCOMPARE(f.view()->rowHeight(0), 22);
    f.grid().setRowHeight(2, 40);
    QCOMPARE(f.view()->rowHeight(1), 40);
    // Heights set while drawing is locked arrive at the unlock.
    f.grid().LockDrawing(true);
    f.grid().setRowHeight(4, 55);
    f.grid().LockDrawing(false);
    QCOMPARE(f.view()->rowHeight(3), 55);
    QCOMPARE(f.view()->rowHeight(1), 40);
}

void TstWindow::clickSelectsTheCell() {
    WindowFixture f;
    f.addSample();
    f.shot();
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Writer, 4).center());
    QCOMPARE(f.grid().Selection().FirstSelectedColumn(), C::Writer);
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 4);
    QCOMPARE(f.doc().currentx(), C::Writer);
    QCOMPARE(f.doc().currenty(), 4);
    // The selected cell shows in the selection colour.
    const QImage img = f.shot();
    QCOMPARE(img.pixel(f.inCell(C::Writer, 4, 2, 2)), qRgb(255, 255, 0));
    // A click on the break bar selects its spanning cell, column 2.
    const QRect bar = f.view()->cellRect(C::Slug, 2);
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {},
                      QPoint(bar.left() + bar.width() * 3 / 4, bar.center().y()));
    QCOMPARE(f.doc().currentx(), C::Slug);
    QCOMPARE(f.doc().currenty(), 2);
    // Below the last row nothing changes.
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, QPoint(100, f.view()->viewport()->height() - 3));
    QCOMPARE(f.doc().currenty(), 2);
}

// Every click on a tracker steps it; the tracker cell is then the current cell, and selecting another
// cell changes nothing.
void TstWindow::clickOnTrackerStepsIt() {
    WindowFixture f;
    f.addSample();
    f.shot();
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Slug, 4).center());
    const QPoint s = f.view()->cellRect(C::S, 1).center();
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // A quick second click arrives as a double click: it steps the tracker again.
        if (i == 1)
            QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, s);
        else
            QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, s);
        seen << f.grid().CellText(C::S, 1);
    }
    QCOMPARE(seen, QStringList({"w", "e", "a"}));
    QCOMPARE(QPoint(f.doc().currentx(), f.doc().currenty()), QPoint(C::S, 1));
    QCOMPARE(f.grid().Selection().FirstSelectedColumn(), C::S);
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 1);
    // Typing on the selected tracker opens nothing and changes nothing.
    f.view()->setFocus();
    QTest::keyClicks(f.view(), QStringLiteral("x"));
    QVERIFY(!f.window->myeditfield()->isVisible());
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Slug, 4).center());
    QCOMPARE(f.grid().CellText(C::S, 1), QStringLiteral("a"));
    const QImage img = f.shot();
    QCOMPARE(img.pixel(f.inCell(C::S, 1, 1, 1)), qRgb(0, 255, 0)); // "a" is green
    QCOMPARE(img.pixel(f.inCell(C::Slug, 4, 2, 2)), qRgb(255, 255, 0));
}

void TstWindow::arrowKeysMoveTheSelection_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down") << QPoint(C::Slug, 1) << int(Qt::Key_Down) << QPoint(C::Slug, 2);
    QTest::newRow("up at the top stays") << QPoint(C::Slug, 1) << int(Qt::Key_Up) << QPoint(C::Slug, 1);
    QTest::newRow("down at the bottom stays") << QPoint(C::Time, 6) << int(Qt::Key_Down) << QPoint(C::Time, 6);
    QTest::newRow("down onto the bar") << QPoint(C::Writer, 1) << int(Qt::Key_Down) << QPoint(C::Slug, 2);
    QTest::newRow("right over the bar") << QPoint(C::Slug, 2) << int(Qt::Key_Right) << QPoint(C::Back, 2);
    QTest::newRow("left off the Back cell") << QPoint(C::Back, 2) << int(Qt::Key_Left) << QPoint(C::Slug, 2);
    QTest::newRow("right at the edge stays") << QPoint(C::Back, 1) << int(Qt::Key_Right) << QPoint(C::Back, 1);
    QTest::newRow("nothing selected") << QPoint(0, 0) << int(Qt::Key_Down) << QPoint(1, 1);
    QTest::newRow("ctrl+end") << QPoint(C::Slug, 1) << (int(Qt::Key_End) | int(Qt::ControlModifier))
                              << QPoint(C::Slug, 6);
    // Onto a tracker and past it: the selection crosses S and V and steps neither.
    QTest::newRow("right onto S") << QPoint(C::Slug, 4) << int(Qt::Key_Right) << QPoint(C::S, 4);
    QTest::newRow("left onto V") << QPoint(C::Writer, 4) << int(Qt::Key_Left) << QPoint(C::V, 4);
}

void TstWindow::arrowKeysMoveTheSelection() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(QPoint, to);
    WindowFixture f;
    f.addSample();
    f.shot();
    f.grid().Selection().Set(from.x(), from.y());
    const QStringList s = columnTexts(f.grid(), C::S), v = columnTexts(f.grid(), C::V);
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(QPoint(f.grid().Selection().FirstSelectedColumn(), f.grid().Selection().FirstSelectedRow()), to);
    QCOMPARE(QPoint(f.doc().currentx(), f.doc().currenty()), to);
    QCOMPARE(columnTexts(f.grid(), C::S), s);
    QCOMPARE(columnTexts(f.grid(), C::V), v);
}

void TstWindow::selectionFromCodeShows() {
    WindowFixture f;
    f.addSample();
    f.shot();
    f.grid().Selection().Set(C::Audio, 4);
    QCOMPARE(f.view()->currentIndex(), f.grid().index(3, C::Audio - 1));
    QImage img = f.shot();
    QCOMPARE(img.pixel(f.inCell(C::Audio, 4, 2, 2)), qRgb(255, 255, 0));
    // Selected in the middle of a locked batch that inserts a row, as row operations do.
    f.grid().LockDrawing(true);
    f.grid().InsertRow(1);
    f.grid().Selection().Set(C::Video, 5);
    f.grid().LockDrawing(false);
    img = f.shot();
    QCOMPARE(f.view()->currentIndex(), f.grid().index(4, C::Video - 1));
    QCOMPARE(img.pixel(f.inCell(C::Video, 5, 2, 2)), qRgb(255, 255, 0));
    QVERIFY(img.pixel(f.inCell(C::Audio, 4, 2, 2)) != qRgb(255, 255, 0));
    // Deleting the last row leaves no selection: nothing is painted yellow any more.
    f.grid().setRows(0);
    img = f.shot();
    QVERIFY(!f.view()->selectionModel()->hasSelection());
    const QRect vp(f.view()->viewport()->mapTo(f.window.get(), QPoint(0, 0)), f.view()->viewport()->size());
    for (int y = vp.top(); y < vp.bottom(); y += 3)
        for (int x = vp.left(); x < vp.right(); x += 3)
            QVERIFY(img.pixel(x, y) != qRgb(255, 255, 0));
}

void TstWindow::rowOperationsKeepTheScrollPlace() {
    // A producer working deep in a long rundown must not be thrown back to the top by an Add or a
    // Delete (they change rows under LockDrawing, which the view sees as a model reset).
    WindowFixture f;
    QStringList rows;
    for (int i = 1; i <= 400; ++i)
        rows.append(QStringLiteral("|Story %1||||||||1:00").arg(i));
    f.addRows(rows);
    f.shot();
    f.grid().Selection().Set(C::Slug, 300);
    QCoreApplication::processEvents();
    QScrollBar* bar = f.view()->verticalScrollBar();
    const int before = bar->value();
    QVERIFY(before > 0);
    f.doc().myaddrow();
    QCoreApplication::processEvents();
    QCOMPARE(f.doc().currenty(), 301);
    QVERIFY2(std::abs(bar->value() - before) < 3 * 22, qPrintable(QString::number(bar->value())));
    QVERIFY(f.view()->viewport()->rect().intersects(f.view()->visualRect(f.grid().index(300, C::Slug - 1))));
    f.doc().mydeleterow();
    QCoreApplication::processEvents();
    QVERIFY2(std::abs(bar->value() - before) < 3 * 22, qPrintable(QString::number(bar->value())));
}

void TstWindow::labelsFollowTheDocument() {
    WindowFixture f;
    f.addSample();
    // Time Me at 12:00:00 on row 1, whose Back time is 55:45 of the hour: light.
    f.grid().Selection().Set(C::Slug, 1);
    f.doc().timeoverunder();
    QVERIFY(!f.window->overunder()->text().isEmpty());
    QCOMPARE(f.window->overunder()->text(), f.doc().overunder());
    f.grid().setCellText(C::Time, 4, QStringLiteral("10:00"));
    f.doc().additup(4);
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("12:15"));
}

void TstWindow::missingFontFallsBack() {
    WindowFixture f;
    StyleGridStyle style;
    style.FontName = QStringLiteral("No Such Font Anywhere");
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QCOMPARE(f.view()->fontFor(style).family(), general);
    // Names compare without regard to case.
    const QString installed = QFontDatabase::families().value(0);
    QVERIFY(!installed.isEmpty());
    style.FontName = installed.toUpper();
    QCOMPARE(f.view()->fontFor(style).family(), installed);
    // An unnamed style takes the grid's start-up font ("Lucida Grande" by default, not on this machine).
    style.FontName.clear();
    style.FontSize = 20;
    style.FontBold = true;
    const QFont font = f.view()->fontFor(style);
    QCOMPARE(font.pixelSize(), 20);
    QVERIFY(font.bold());
    if (!QFontDatabase::hasFamily(f.grid().StartupMacFont))
        QCOMPARE(font.family(), general);
}

void TstWindow::dialogsAnswerWithTheButtonPressed_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("action") << "Save" << int(Dialogs::Button::Action);
    QTest::newRow("alternate") << "Don't Save" << int(Dialogs::Button::Alternate);
    QTest::newRow("cancel") << "Cancel" << int(Dialogs::Button::Cancel);
    QTest::newRow("escape") << "" << int(Dialogs::Button::Cancel);
}

void TstWindow::dialogsAnswerWithTheButtonPressed() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    QWidget parent;
    parent.show();
    GuiDialogs dialogs(&parent);
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    const Dialogs::Button b =
        dialogs.ask("Save changes?", "Your changes will be lost.", "Save", "Don't Save", "Cancel");
    QCOMPARE(int(b), answer);
    captions.sort();
    QCOMPARE(captions, QStringList({"Cancel", "Don't Save", "Save"}));
}

void TstWindow::saveDialogSuffix_data() {
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("rundown") << QStringList{"Rundown documents (*.rdk)", "All files (*)"} << "rdk";
    QTest::newRow("workbook") << QStringList{"Spreadsheet (*.xls *.xml)"} << "xls";
    QTest::newRow("any") << QStringList{"All files (*)"} << "";
    QTest::newRow("none") << QStringList{} << "";
}

void TstWindow::saveDialogSuffix() {
    QFETCH(QStringList, filters);
    QFETCH(QString, suffix);
    QCOMPARE(GuiDialogs::defaultSuffix(filters), suffix);
}

// The editor sits exactly on the cell it edits, in the rundown font, and says what it is.
void TstWindow::editorsLieOverTheCell_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("Slug") << C::Slug << 1 << "Slug";
    QTest::newRow("Time") << C::Time << 4 << "Time";
    QTest::newRow("Video, tall row") << C::Video << 6 << "Video";
    QTest::newRow("Writer") << C::Writer << 5 << "Writer";
}

void TstWindow::editorsLieOverTheCell() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, name);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, column, row);
    QWidget* editor = column == C::Writer ? static_cast<QWidget*>(f.window->writerpop()) : f.window->myeditfield();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->accessibleName(), name);
    QCOMPARE(editor->geometry(), f.view()->cellRect(column, row));
    StyleGridStyle rundownFont;
    rundownFont.FontName = f.globals.myfontname();
    QCOMPARE(editor->font().family(), f.view()->fontFor(rundownFont).family());
    QCOMPARE(editor->font().pixelSize(), 12);
    // The other editor stays hidden; the text editor starts with the cell's text.
    QWidget* other = column == C::Writer ? static_cast<QWidget*>(f.window->myeditfield()) : f.window->writerpop();
    QVERIFY(!other->isVisible());
    if (column != C::Writer)
        QCOMPARE(f.window->myeditfield()->toPlainText(), f.grid().CellText(column, row));
    const QString out = qEnvironmentVariable("KESTREL_SHOT");
    if (!out.isEmpty())
        f.window->grab().save(
            QStringLiteral("%1/editing-%2.png").arg(out, QString::fromLatin1(QTest::currentDataTag())));
}

void TstWindow::typingInCells_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::newRow("slug") << C::Slug << "Fire downtown"
                          << "Fire downtown";
    QTest::newRow("video") << C::Video << "VO/SOT 0:20"
                           << "VO/SOT 0:20";
    QTest::newRow("time") << C::Time << "1:07"
                          << "1:07";
    QTest::newRow("time: no 7 after the colon") << C::Time << "1:7"
                                                << "1:";
    QTest::newRow("time: 7 later is fine") << C::Time << "97:57"
                                           << "97:57";
    QTest::newRow("time: second colon refused") << C::Time << "1::2:3"
                                                << "1:23";
    QTest::newRow("time: letters and blanks refused") << C::Time << "a1 m:b3x0"
                                                      << "1:30";
    QTest::newRow("time: backspace") << C::Time << "1:5<07"
                                     << "1:07";
    QTest::newRow("time: select all, type over") << C::Time << "1:30^2:15"
                                                 << "2:15";
    QTest::newRow("slug: select all, type over") << C::Slug << "Fire^Flood"
                                                 << "Flood";
    QTest::newRow("time: plain seconds") << C::Time << "90"
                                         << "1:30";
    QTest::newRow("time: plain seconds under a minute") << C::Time << "30"
                                                        << "0:30";
}

// Typing into an empty cell of a plain row, then Return.
void TstWindow::typingInCells() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    WindowFixture f;
    f.addRows({"A1||||||||||||"});
    QVERIFY(f.showActive());
    doubleClickCell(f, column, 1);
    WasteEdit* editor = f.window->myeditfield();
    QVERIFY(editor->isVisible());
    // "<" stands for Backspace, "^" for Select All.
    for (const QChar c : keys) {
        if (c == u'<')
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (c == u'^')
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClicks(editor, QString(c));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.grid().CellText(column, 1), stored);
    QVERIFY(f.view()->hasFocus());
}

// An edit started by typing a character adds it at the end of the cell's text, where the column's
// filter takes it; the caret stays at the end, so more typing goes on from there.
void TstWindow::editStartedByTyping_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("slug") << C::Slug << 1 << "xy"
                          << "Firexy";
    QTest::newRow("empty slug") << C::Slug << 2 << "x"
                                << "x";
    QTest::newRow("time: the seconds go on") << C::Time << 1 << "4"
                                             << "5:4";
    QTest::newRow("time: a number is seconds") << C::Time << 2 << "75"
                                               << "1:15";
    QTest::newRow("time letter keeps the time") << C::Time << 1 << "a"
                                                << "5:";
    QTest::newRow("writer") << C::Writer << 1 << "e"
                            << "Anne";
}

void TstWindow::editStartedByTyping() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    WindowFixture f;
    f.addRows({"A1|Fire|n|n|Ann||||5:|||", "A2|||||||||||"});
    QVERIFY(f.showActive());
    f.grid().Selection().Set(column, row);
    f.view()->setFocus();
    QTest::keyClicks(f.view(), typed.left(1));
    QWidget* editor = column == C::Writer ? static_cast<QWidget*>(f.window->writerpop()) : f.window->myeditfield();
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, typed.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.grid().CellText(column, row), stored);
}

// Return in the Time editor recomputes at once; in any other column it only writes the text.
void TstWindow::returnCommits_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("total");
    QTest::newRow("time") << C::Time << "11:45";
    QTest::newRow("slug") << C::Slug << "4:15";
}

void TstWindow::returnCommits() {
    QFETCH(int, column);
    QFETCH(QString, total);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    // A time written behind the timing's back: only a recomputation counts it.
    f.grid().setCellText(C::Time, 4, QStringLiteral("9:30"));
    doubleClickCell(f, column, 1);
    WasteEdit* editor = f.window->myeditfield();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1:30"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.grid().CellText(column, 1), QStringLiteral("1:30"));
    QCOMPARE(f.window->TotalTime()->text(), total);
    QCOMPARE(f.doc().timeedit(), 0);
    QCOMPARE(f.doc().currentx(), column);
}

// Tab goes along the row's text columns (through the writer pop-up) and on to the next row; from the
// last row it comes back to row 1.
void TstWindow::tabChainsAlongTheRundown() {
    WindowFixture f;
    f.addRows(kPlainRows);
    f.doc().additup(1);
    QVERIFY(f.showActive());
    WasteEdit* editor = f.window->myeditfield();
    MyPopup* pop = f.window->writerpop();
    auto editing = [&] {
        if (pop->isVisible())
            return QPoint(-C::Writer, f.grid().Selection().FirstSelectedRow());
        return editor->isVisible() ? QPoint(editor->myx(), editor->myy()) : QPoint();
    };
    doubleClickCell(f, C::Slug, 3);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editing(), QPoint(-C::Writer, 3));
    QCOMPARE(f.grid().CellText(C::Slug, 3), QStringLiteral("Three!"));
    QTest::keyClick(pop, Qt::Key_Tab);
    for (int x : {C::Video, C::Audio, C::Graphics}) {
        QCOMPARE(editing(), QPoint(x, 3));
        QCOMPARE(f.grid().Selection().FirstSelectedColumn(), x);
        QTest::keyClicks(editor, QStringLiteral("g"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(f.grid().CellText(x, 3), QStringLiteral("g"));
    }
    QCOMPARE(editing(), QPoint(C::Slug, 4));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClick(pop, Qt::Key_Tab);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editing(), QPoint(C::Graphics, 4));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editing(), QPoint(C::Slug, 1));

    // Tab in a Time cell writes it, recomputes, and goes to the next row's Slug; after the last row, row 1.
    QTest::keyClick(editor, Qt::Key_Return);
    doubleClickCell(f, C::Time, 3);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_1);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(f.grid().CellText(C::Time, 3), QStringLiteral("0:31"));
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("3:31"));
    QCOMPARE(editing(), QPoint(C::Slug, 4));
    QTest::keyClick(editor, Qt::Key_Return);
    doubleClickCell(f, C::Time, 4);
    QTest::keyClicks(editor, QStringLiteral("1:00"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("4:31"));
    QCOMPARE(editing(), QPoint(C::Slug, 1));
}

// The pop-up opens on its empty first item; a pick writes the writer, leaving without one clears the cell.
void TstWindow::writerPopupPickAndLeave() {
    WindowFixture f;
    f.globals.lists().setWriters(QStringList{QString(), "Ann", "Bob", "Cy"});
    f.addRows(kPlainRows);
    QVERIFY(f.showActive());
    MyPopup* pop = f.window->writerpop();
    QCOMPARE(pop->count(), 4);

    doubleClickCell(f, C::Writer, 2);
    QVERIFY(pop->isVisible());
    QCOMPARE(pop->currentText(), QString());
    QVERIFY(!pop->hasbeenset());
    // Opening the list is not leaving the pop-up; choosing a name in it is a pick.
    pop->showPopup();
    QAbstractItemView* list = pop->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(pop->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!pop->isVisible());
    QCOMPARE(f.grid().CellText(C::Writer, 2), QStringLiteral("Bob"));
    QVERIFY(pop->hasbeenset());
    QCOMPARE(pop->currentIndex(), 0);

    // A pick by keyboard writes at once.
    doubleClickCell(f, C::Writer, 3);
    QTest::keyClick(pop, Qt::Key_Down);
    QCOMPARE(f.grid().CellText(C::Writer, 3), QStringLiteral("Ann"));
    QVERIFY(!pop->isVisible());

    // Opened on "Ann" and left by a click elsewhere, or by Tab: the writer stays, and nothing is recorded.
    const int steps = f.doc().history().count();
    doubleClickCell(f, C::Writer, 1);
    QCOMPARE(pop->currentText(), QStringLiteral("Ann"));
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Slug, 4).center());
    QVERIFY(!pop->isVisible());
    QCOMPARE(f.grid().CellText(C::Writer, 1), QStringLiteral("Ann"));
    doubleClickCell(f, C::Writer, 2);
    QTest::keyClick(pop, Qt::Key_Tab);
    QCOMPARE(f.grid().CellText(C::Writer, 2), QStringLiteral("Bob"));
    QCOMPARE(f.doc().history().count(), steps);
}

// A writer not in this user's list shows as an extra entry and is kept; a name may be typed; Escape
// drops the edit; the pop-up's own keys win over the window's shortcuts.
void TstWindow::writerPopupKeepsTypesAndDrops() {
    WindowFixture f;
    installCommands(f);
    f.globals.lists().setWriters(QStringList{QString(), "Ann", "Bob"});
    f.addRows({"A1|One|n|n|Zed||||1:00|||", "A2|Two|n|n|||||||", "A3|Three|n|n|||||||"});
    f.doc().additup(1);
    QVERIFY(f.showActive());
    MyPopup* pop = f.window->writerpop();

    doubleClickCell(f, C::Writer, 1);
    QCOMPARE(pop->currentText(), QStringLiteral("Zed"));
    QCOMPARE(pop->count(), 4);
    QTest::keyClick(pop, Qt::Key_Tab);
    QCOMPARE(f.grid().CellText(C::Writer, 1), QStringLiteral("Zed"));
    QVERIFY(!f.doc().canUndo());
    QTest::keyClick(f.window->myeditfield(), Qt::Key_Escape); // Tab went on to Video
    QCOMPARE(pop->count(), 3);

    // A typed name is written as typed; the list is left as it was.
    doubleClickCell(f, C::Writer, 2);
    QTest::keyClicks(pop, QStringLiteral("Dana"));
    QTest::keyClick(pop, Qt::Key_Return);
    QCOMPARE(f.grid().CellText(C::Writer, 2), QStringLiteral("Dana"));
    QCOMPARE(pop->count(), 3);

    // Escape: the writer as it was, nothing recorded, no Time Me.
    const int steps = f.doc().history().count();
    doubleClickCell(f, C::Writer, 1);
    QTest::keyClicks(pop, QStringLiteral("xx"));
    QTest::keyClick(pop, Qt::Key_Escape);
    QVERIFY(!pop->isVisible());
    QCOMPARE(f.grid().CellText(C::Writer, 1), QStringLiteral("Zed"));
    QCOMPARE(f.doc().history().count(), steps);
    QCOMPARE(f.window->overunder()->text(), QString());
    QVERIFY(f.view()->hasFocus());

    // Alt+Down opens the list; the row stays where it is (it is the window's Shift Down outside).
    doubleClickCell(f, C::Writer, 1);
    QVERIFY(pop->isEditing());
    QTest::keyClick(pop, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(pop->view()->isVisible());
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("One"));
    QTest::keyClick(pop->view(), Qt::Key_Escape);
    QTRY_VERIFY(!pop->view()->isVisible());
    QVERIFY(pop->isVisible());
    QTest::keyClick(pop, Qt::Key_Return);
    QCOMPARE(f.grid().CellText(C::Writer, 1), QStringLiteral("Zed"));
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("One"));
}

// Escape in the text editor: the cell keeps its text, nothing is recorded, Time Me does not run.
void TstWindow::escapeDropsTheEdit_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("slug") << C::Slug;
    QTest::newRow("time") << C::Time;
}

void TstWindow::escapeDropsTheEdit() {
    QFETCH(int, column);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    const QString before = f.grid().CellText(column, 1);
    const int height = f.grid().RowHeight(1);
    doubleClickCell(f, column, 1);
    WasteEdit* editor = f.window->myeditfield();
    QTest::keyClicks(editor, column == C::Time ? QStringLiteral("5") : QStringLiteral(" and a long tail that wraps"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.grid().CellText(column, 1), before);
    QCOMPARE(f.grid().RowHeight(1), height);
    QVERIFY(!f.doc().canUndo());
    QVERIFY(!f.doc().editingDiffers());
    QCOMPARE(f.window->overunder()->text(), QString());
    QVERIFY(f.view()->hasFocus());
    // Outside the editor Escape is Time Me again.
    QTest::keyClick(f.view(), Qt::Key_Escape);
    QVERIFY(!f.window->overunder()->text().isEmpty());
}

// However a Time edit ends, TRT, Back and the total follow at once (a time written behind the
// timing's back shows when they are recomputed).
void TstWindow::everyWayOutOfATimeEditRecomputes_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("return") << "return";
    QTest::newRow("tab") << "tab";
    QTest::newRow("escape") << "escape";
    QTest::newRow("click on empty grid") << "click";
}

void TstWindow::everyWayOutOfATimeEditRecomputes() {
    QFETCH(QString, way);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    f.grid().setCellText(C::Time, 4, QStringLiteral("9:30"));
    doubleClickCell(f, C::Time, 1);
    WasteEdit* editor = f.window->myeditfield();
    QVERIFY(editor->isVisible());
    if (way == "return")
        QTest::keyClick(editor, Qt::Key_Return);
    else if (way == "tab")
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (way == "escape")
        QTest::keyClick(editor, Qt::Key_Escape);
    else
        QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, QPoint(100, f.view()->viewport()->height() - 3));
    QVERIFY(!editor->isVisible() || editor->myy() != 1);
    QCOMPARE(f.doc().timeedit(), 0);
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("11:45"));
    QCOMPARE(f.grid().CellText(C::TRT, 4), QStringLiteral("11:00 "));
}

// A seconds part of 60 or more is refused: the editor stays open on what was typed, the cell keeps its
// time; a forced end (a click elsewhere) drops it.
void TstWindow::refusedTimeKeepsTheEditorOpen() {
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, C::Time, 1);
    WasteEdit* editor = f.window->myeditfield();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1:100"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->toPlainText(), QStringLiteral("1:100"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->myy(), 1);
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("1:30"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("1:10"));

    doubleClickCell(f, C::Time, 1);
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("0"));
    QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Slug, 5).center());
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("1:10"));
}

// Escape that closes a menu leaves the menu bar with the keyboard for a moment: the edit stays open and
// gets the keyboard back.
void TstWindow::escapeClosingAMenuKeepsTheEdit() {
    WindowFixture f;
    WindowCommands* commands = installCommands(f);
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, C::Slug, 1);
    WasteEdit* editor = f.window->myeditfield();
    QTest::keyClicks(editor, QStringLiteral(" now"));
    QMenu* menu = commands->menu(QStringLiteral("MenuRundown"));
    f.window->menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEditing());
    QTest::keyClick(f.window->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("Top story now"));
}

// The trackers of the current row step from the keyboard through the Rundown menu, never on a break.
void TstWindow::trackersStepFromTheRundownMenu() {
    WindowFixture f;
    installCommands(f);
    f.addSample();
    QVERIFY(f.showActive());
    f.grid().Selection().Set(C::Time, 1);
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(f.view(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(f.grid().CellText(C::S, 1), QStringLiteral("w"));
    QCOMPARE(f.grid().CellText(C::V, 1), QStringLiteral("w")); // not in the video cycle: kept
    QTest::keyClick(f.view(), Qt::Key_2, Qt::ControlModifier);
    f.grid().Selection().Set(C::Time, 4);
    QTest::keyClick(f.view(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(f.grid().CellText(C::V, 4), QStringLiteral("d"));
    QCOMPARE(QPoint(f.doc().currentx(), f.doc().currenty()), QPoint(C::Time, 4));
    f.grid().Selection().Set(C::Slug, 2);
    QTest::keyClick(f.view(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(f.grid().CellText(C::S, 2), QString());
    QCOMPARE(f.doc().history().count(), 2);
}

void TstWindow::printOneNeedsACurrentRow() {
    WindowFixture f;
    WindowCommands* commands = installCommands(f);
    f.addSample();
    QAction* printOne = commands->action(QStringLiteral("MenuPrintone"));
    QVERIFY(printOne);
    Q_EMIT commands->menu(QStringLiteral("UntitledMenu4"))->aboutToShow();
    QVERIFY(!printOne->isEnabled());
    // It follows the selection at once, for whatever triggers it without showing the menu.
    f.grid().Selection().Set(C::Slug, 3);
    QVERIFY(printOne->isEnabled());
}

void TstWindow::breakRowsNeverEdit() {
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    for (int x : {1, 2, 12}) {
        doubleClickCell(f, x, 2);
        Q_EMIT f.view()->OnEditCell(x, 2, f.view()->cellRect(x, 2), QStringLiteral("z"));
        QVERIFY(!f.window->myeditfield()->isVisible());
        QVERIFY(!f.window->writerpop()->isVisible());
    }
    QCOMPARE(f.grid().CellText(1, 2), QStringLiteral("Break"));
    QCOMPARE(f.grid().CellText(2, 2), QStringLiteral("Commercial 1"));
    QCOMPARE(f.doc().timeedit(), 0);
}

// However the click on another cell arrives (the focus leaving the editor first, or the selection
// changing first), the running times are recomputed with the time just typed.
void TstWindow::clickAwayRecomputesWithTheEditedTime_data() {
    QTest::addColumn<bool>("focusFirst");
    QTest::newRow("focus leaves first") << true;
    QTest::newRow("selection changes first") << false;
}

void TstWindow::clickAwayRecomputesWithTheEditedTime() {
    QFETCH(bool, focusFirst);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, C::Time, 1);
    WasteEdit* editor = f.window->myeditfield();
    QCOMPARE(f.doc().timeedit(), 1);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3:00"));
    if (focusFirst) {
        QTest::mouseClick(f.view()->viewport(), Qt::LeftButton, {}, f.view()->cellRect(C::Slug, 5).center());
    } else {
        // The selection handler runs while the editor still has the keyboard.
        QVERIFY(editor->hasFocus());
        f.grid().Selection().Set(C::Slug, 5);
    }
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.doc().timeedit(), 0);
    QCOMPARE(f.grid().CellText(C::Time, 1), QStringLiteral("3:00"));
    QCOMPARE(f.grid().CellText(C::TRT, 1), QStringLiteral("3:00 "));
    QCOMPARE(f.grid().CellText(C::Back, 1), QStringLiteral("54:15"));
    QCOMPARE(f.grid().CellText(C::TRT, 5), QStringLiteral("5:45 "));
    QCOMPARE(f.window->TotalTime()->text(), QStringLiteral("5:45"));
}

void TstWindow::pastedLinesAreStoredWithSpaces() {
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, C::Slug, 1);
    WasteEdit* editor = f.window->myeditfield();
    editor->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Fire\r\ndowntown\nthird\tline"));
    editor->paste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Fire downtown third line"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("Fire downtown third line"));
}

// A text that wraps grows the editor and its row as it is typed; a row made tall by another cell keeps
// its height under a short edit.
void TstWindow::editorGrowsWithWrappedText() {
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    doubleClickCell(f, C::Slug, 1);
    WasteEdit* editor = f.window->myeditfield();
    QCOMPARE(editor->height(), 22);
    QTest::keyClicks(editor, QStringLiteral(" with more words than one line of the Slug column holds"));
    QVERIFY2(editor->height() > 2 * 22, qPrintable(QString::number(editor->height())));
    QCOMPARE(f.grid().RowHeight(1), editor->height());
    QCOMPARE(f.view()->rowHeight(0), editor->height());
    QCOMPARE(editor->geometry().top(), f.view()->cellRect(C::Slug, 1).top());
    // The whole text shows: nothing is scrolled out of the editor, nor could be.
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.grid().RowHeight(1), f.doc().findtallestcellheight(1));
    QVERIFY(f.grid().RowHeight(1) > 22);

    const int tall = f.grid().RowHeight(6);
    QVERIFY(tall > 22);
    doubleClickCell(f, C::Video, 6);
    QTest::keyClicks(editor, QStringLiteral("VO"));
    QCOMPARE(editor->height(), tall);
    QCOMPARE(f.grid().RowHeight(6), tall);
}

void TstWindow::resizeCommitsAnOpenEditor() {
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    const int shared = f.grid().ColumnWidth(C::Slug) + f.grid().ColumnWidth(C::Writer);
    doubleClickCell(f, C::Slug, 4);
    QTest::keyClicks(f.window->myeditfield(), QStringLiteral(" update"));
    f.window->resize(800, 500);
    QTRY_COMPARE(f.window->width(), 800);
    QVERIFY(!f.window->myeditfield()->isVisible());
    QCOMPARE(f.grid().CellText(C::Slug, 4), QStringLiteral("Weather update"));
    // The 160 pixels wider window went to Slug and Writer (fractions dropped).
    const int now = f.grid().ColumnWidth(C::Slug) + f.grid().ColumnWidth(C::Writer);
    QVERIFY2(std::abs(now - shared - 160) <= 1, qPrintable(QStringLiteral("%1 -> %2").arg(shared).arg(now)));
}

// A wider window: the rows on screen take their new heights at once, every row once resizing pauses.
void TstWindow::resizeMeasuresShownRowsFirst() {
    WindowFixture f;
    QStringList rows;
    for (int i = 1; i <= 400; ++i)
        rows.append(
            QStringLiteral("|Slug %1 long enough to wrap onto a second line at the narrow width|n|n|||||1:00|||")
                .arg(i));
    f.addRows(rows);
    f.doc().resizerows();
    QVERIFY(f.showActive());
    const int narrow = f.grid().RowHeight(400);
    f.window->resize(1400, 500);
    QTRY_COMPARE(f.window->width(), 1400);
    for (int y = 1; y <= 10; ++y)
        QCOMPARE(f.grid().RowHeight(y), f.doc().findtallestcellheight(y));
    QVERIFY(f.doc().findtallestcellheight(400) < narrow);
    QTRY_COMPARE(f.grid().RowHeight(400), f.doc().findtallestcellheight(400));
}

// Keys that reach the window while a cell is current (the editors are closed).
void TstWindow::windowKeys_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("timeMe");
    QTest::newRow("escape") << QPoint(C::Slug, 1) << int(Qt::Key_Escape) << QPoint(C::Slug, 2) << true;
    QTest::newRow("grave accent") << QPoint(C::Slug, 1) << int(Qt::Key_QuoteLeft) << QPoint(C::Slug, 2) << true;
    QTest::newRow("escape, no current cell") << QPoint(0, 0) << int(Qt::Key_Escape) << QPoint(0, 0) << false;
    QTest::newRow("return") << QPoint(C::Writer, 1) << int(Qt::Key_Return) << QPoint(C::Video, 1) << false;
    QTest::newRow("return past Audio") << QPoint(C::Audio, 1) << int(Qt::Key_Return) << QPoint(1, 2) << false;
    QTest::newRow("return onto S") << QPoint(C::Slug, 3) << int(Qt::Key_Return) << QPoint(C::S, 3) << false;
    QTest::newRow("tab onto Time") << QPoint(C::Graphics, 1) << int(Qt::Key_Tab) << QPoint(C::Time, 1) << false;
    QTest::newRow("tab past Time") << QPoint(C::Time, 1) << int(Qt::Key_Tab) << QPoint(1, 2) << false;
    QTest::newRow("tab on the last row") << QPoint(C::Time, 4) << int(Qt::Key_Tab) << QPoint(1, 1) << false;
}

void TstWindow::windowKeys() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(QPoint, to);
    QFETCH(bool, timeMe);
    WindowFixture f;
    f.addRows(kPlainRows);
    f.doc().additup(1);
    QVERIFY(f.showActive());
    f.grid().Selection().Set(from.x(), from.y());
    f.view()->setFocus();
    QTest::keyClick(f.view(), Qt::Key(key));
    QCOMPARE(QPoint(f.grid().Selection().FirstSelectedColumn(), f.grid().Selection().FirstSelectedRow()), to);
    QCOMPARE(!f.window->overunder()->text().isEmpty(), timeMe);
    QVERIFY2(!f.window->myeditfield()->isVisible() && !f.window->writerpop()->isVisible(), "no editor opens");
    QVERIFY(f.view()->hasFocus());
    QCOMPARE(columnTexts(f.grid(), C::S), QStringList({"n", "n", "n", "n"}));
}

// At its starting size the window shows all twelve columns side by side: no horizontal scrolling.
void TstWindow::opensWithTheColumnsFitting() {
    WindowFixture f;
    QStringList rows;
    for (int i = 1; i <= 60; ++i)
        rows.append(QStringLiteral("|Story %1||||||||1:00").arg(i));
    f.addRows(rows);
    f.shot();
    QCOMPARE(f.window->size(), QSize(640, 423));
    QVERIFY(f.view()->verticalScrollBar()->isVisible());
    QVERIFY(!f.view()->horizontalScrollBar()->isVisible());
    const int right = f.view()->columnViewportPosition(C::Back - 1) + f.view()->columnWidth(C::Back - 1);
    QVERIFY2(right <= f.view()->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(right).arg(f.view()->viewport()->width())));
    QVERIFY2(right >= f.view()->viewport()->width() - 2, "the columns fill the width");
    // The Slug and Writer columns shared what the others left, 60 to 40.
    const int slug = f.grid().ColumnWidth(C::Slug), writer = f.grid().ColumnWidth(C::Writer);
    QVERIFY(std::abs(slug * 2 - writer * 3) <= 3);
}

QTEST_MAIN(TstWindow)
#include "tst_window.moc"
