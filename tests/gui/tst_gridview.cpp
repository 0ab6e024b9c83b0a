#include "grid/ShownText.h"
#include "output/StyleGridExcelExporter.h"
#include "print/FontTextMeasurer.h"
#include "support/CliRunner.h"
#include "support/TestSupport.h"
#include "ui/grid/kuStyleGridRowReorderClass.h"
#include "ui/window/Window1.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace C = RundownColumns;

namespace {

// Stands for the window: records the keys the grid leaves to it (before its own Tab handling would
// move the focus).
class KeyCatcher : public QWidget {
public:
    // Each key press the catcher received, in order; windowKeysPassThrough expects exactly one.
    QList<int> keys;

protected:
    // Key presses are recorded and consumed here; every other event keeps the widget's ordinary
    // handling.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QWidget::event(event);
        keys.append(static_cast<QKeyEvent*>(event)->key());
        return true;
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false lets every paint through: the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The grid as the window shows it, over a document of rows "r1".."rn" (Slug texts), the drops and the
// end of a resize connected as the window connects them.
struct GridFixture : DocFixture {
    // Parent of the view and of the extra line edit, so both go when the fixture does.
    KeyCatcher window;
    kuStyleGridRowReorderClass* view;

    explicit GridFixture(int rows = 6, QSize size = QSize(640, 400)) {
        QStringList lines;
        for (int i = 1; i <= rows; ++i)
            lines.append(QStringLiteral("|r%1||||||||||").arg(i));
        addRows(lines);
        view = new kuStyleGridRowReorderClass(&window);
        view->setObjectName(QStringLiteral("rundown"));
        // The view reads the fixture's clock, which the tests advance by hand to time the drag
        // hold.
        view->setClock(&clock);
        view->setGeometry(QRect(QPoint(), size));
        window.resize(size);
        view->setGrid(&grid());
        // Something else that takes the focus, as the window's editors do: Tab must not go there.
        (new QLineEdit(&window))->setGeometry(0, size.height(), 100, 20);
        QObject::connect(view, &kuStyleGridRowReorderClass::RowWasDragged, doc.get(), &RundownDocument::DragRow);
        QObject::connect(view, &CColumnResize::columnResizeFinished, doc.get(),
                         qOverload<>(&RundownDocument::resizerows));
        window.show();
        // Lets the show and layout happen before any test measures cell rectangles.
        QCoreApplication::processEvents();
    }
    // Detaches the view from the grid before the window deletes the view.
    ~GridFixture() { view->setGrid(nullptr); }

    QWidget* cells() { return view->viewport(); }
    QWidget* header() { return view->horizontalHeader()->viewport(); }
    // Viewport coordinates of the centre of the cell at column x, row y, both counted from 1.
    QPoint centre(int x, int y) { return view->cellRect(x, y).center(); }
    // Header coordinates of the border right of column x.
    int borderRightOf(int x) {
        // Adds the widths of columns 1..x, so borderRightOf(0) is 0 and borderRightOf(2) is the
        // first two widths; this holds only while the header is not scrolled sideways.
        int edge = 0;
        for (int c = 1; c <= x; ++c)
            edge += grid().ColumnWidth(c);
        return edge;
    }
    // The pointer over the heading row with no button down.
    void hover(int x, int y = 10) {
        // Sent straight to the header's viewport with no button down, as a hover; the global
        // position is the mapped local one.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), header()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header(), &move);
    }
    QImage shot(const QString& name) {
        // Pending updates are processed first so the grab shows the latest state.
        QCoreApplication::processEvents();
        return keep(view->grab().toImage(), name);
    }
    // KESTREL_SHOT names a folder where the pictures are kept for a person to look at.
    static QImage keep(const QImage& img, const QString& name) {
        const QString out = qEnvironmentVariable("KESTREL_SHOT");
        if (!out.isEmpty())
            img.save(QStringLiteral("%1/%2.png").arg(out, name));
        return img;
    }
};

// The plain row-height rule, measured without any shortcut.
int plainRowHeight(const StyleGrid& g, const QFontMetrics& metrics, int row) {
    int tallest = 0;
    // The last column is left out; every other column's width covers the columns its cell spans,
    // clipped to the grid: a span of 5 from column 10 of 12 adds columns 10 to 12.
    for (int i = 1; i <= g.Cols() - 1; ++i) {
        int w = 0;
        for (int k = i; k <= std::min(g.Cols(), i + g.CellColSpan(i, row) - 1); ++k)
            w += g.ColumnWidth(k);
        // Cells 2 px wide or less add nothing; the indents are taken off only when more than 2 px
        // are left.
        if (w <= 2)
            continue;
        if (const int inside = w - g.cellLeftIndent(i, row) - g.cellRightIndent(i, row); inside > 2)
            w = inside;
        const QString text = g.CellText(i, row);
        // A text without a space between words stays on one line.
        const int wrapWidth = FontTextMeasurer::canBreak(text) ? w : 1 << 20;
        // An empty cell still counts one line of the font; a text that cannot break is measured at
        // a width of 1 << 20, so it stays on one line.
        const int h = text.isEmpty() ? metrics.height()
                                     : metrics
                                           .boundingRect(QRect(0, 0, wrapWidth, 1 << 20),
                                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
                                           .height();
        tallest = std::max(tallest, h);
    }
    // Five pixels are added to the tallest cell, and no row is lower than the grid's default
    // height.
    return std::max(g.DefaultRowHeight(), tallest + 5);
}

} // namespace

class TstGridView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editRequests_data();
    void editRequests();
    void windowKeysPassThrough_data();
    void windowKeysPassThrough();
    void borderDetection_data();
    void borderDetection();
    void resizeTradesWidth_data();
    void resizeTradesWidth();
    void dragWaitsForTheHold();
    void rowDrag_data();
    void rowDrag();
    void dragShowsOutlineAndDropLine();
    void rowHeightsEqualThePlainRule();
    void onlyASpaceBetweenWordsWraps_data();
    void onlyASpaceBetweenWordsWraps();
    void recomputationPaintsOnce();
    void accessibleTable();
    void selectingRows_data();
    void selectingRows();
    void selectedRowsShownAndRead();
    void dragPressDoesNothingOfItsOwn_data();
    void dragPressDoesNothingOfItsOwn();
    void linesShownInACell_data();
    void linesShownInACell();
    void exportEqualsTheCommandLine();
};

enum Gesture { Click, DoubleClick, Key };

// Each row is one gesture on the fixture's rows, with a break bar at row 4: whether an edit is
// asked for, the text it starts with, and how many CellAction signals the clicks give.
void TstGridView::editRequests_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QPoint>("cell"); // where the gesture happens
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("clicks"); // the click actions reported: one for each click, none for a key

    // Slug of row 2 is selected before every gesture except those on the bar, which select Slug of
    // row 4 instead.
    const QPoint selected(C::Slug, 2), other(C::Video, 3), bar(C::Slug, 4);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("click on the selected cell") << int(Click) << selected << 0 << "" << none << true << "" << 1;
    // A click on an unselected cell selects it without asking; a double click there asks.
    QTest::newRow("click on another cell selects it") << int(Click) << other << 0 << "" << none << false << "" << 1;
    QTest::newRow("double click on another cell") << int(DoubleClick) << other << 0 << "" << none << true << "" << 2;
    QTest::newRow("double click on the selected cell")
        << int(DoubleClick) << selected << 0 << "" << none << true << "" << 2;
    QTest::newRow("click on a selected break bar") << int(Click) << bar << 0 << "" << none << true << "" << 1;
    QTest::newRow("F2") << int(Key) << selected << int(Qt::Key_F2) << "" << none << true << "" << 0;
    // Keypad Enter asks for an edit, while Return passes to the window (windowKeysPassThrough).
    QTest::newRow("keypad Enter") << int(Key) << selected << int(Qt::Key_Enter) << "\r"
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << "" << 0;
    // A printable key asks for an edit and hands its text on as the editor's first text.
    QTest::newRow("a letter starts the text") << int(Key) << selected << int(Qt::Key_K) << "K"
                                              << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << "K" << 0;
    QTest::newRow("a digit") << int(Key) << selected << int(Qt::Key_1) << "1" << none << true << "1" << 0;
    QTest::newRow("a space") << int(Key) << selected << int(Qt::Key_Space) << " " << none << true << " " << 0;
    // Ctrl+C carries the text "c" but is a command: no edit and no text.
    QTest::newRow("a command key is no text") << int(Key) << selected << int(Qt::Key_C) << "c"
                                              << Qt::KeyboardModifiers(Qt::ControlModifier) << false << "" << 0;
    QTest::newRow("arrow") << int(Key) << selected << int(Qt::Key_Down) << "" << none << false << "" << 0;
}

void TstGridView::editRequests() {
    QFETCH(int, gesture);
    QFETCH(QPoint, cell);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, asked);
    QFETCH(QString, typed);
    QFETCH(int, clicks);

    GridFixture f;
    f.addRows({"Break|Commercial"}); // row 7, then moved to row 4 below
    // MoveRow(7, 4) puts the break bar at row 4 and shifts r4..r6 down to rows 5..7.
    f.grid().MoveRow(7, 4);
    f.grid().Selection().Set(C::Slug, cell.y() == 4 ? 4 : 2);
    QSignalSpy edits(f.view, &StyleGridView::OnEditCell);
    QSignalSpy actions(f.view, &StyleGridView::CellAction);

    switch (Gesture(gesture)) {
    case Click:
        QTest::mouseClick(f.cells(), Qt::LeftButton, {}, f.centre(cell.x(), cell.y()));
        break;
    case DoubleClick:
        // A double click is sent as a click, a double-click event and a release, so both clicks
        // report a CellAction.
        QTest::mouseClick(f.cells(), Qt::LeftButton, {}, f.centre(cell.x(), cell.y()));
        QTest::mouseDClick(f.cells(), Qt::LeftButton, {}, f.centre(cell.x(), cell.y()));
        QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, f.centre(cell.x(), cell.y()));
        break;
    case Key: {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(f.view, &press);
        break;
    }
    }

    QCOMPARE(edits.size(), asked ? 1 : 0);
    QCOMPARE(actions.size(), clicks);
    for (const QList<QVariant>& action : std::as_const(actions))
        QCOMPARE(QPoint(action.at(0).toInt(), action.at(1).toInt()), cell);
    if (!asked)
        return;
    const QList<QVariant> args = edits.takeFirst();
    QCOMPARE(args.at(0).toInt(), cell.x());
    QCOMPARE(args.at(1).toInt(), cell.y());
    // The editor's rectangle is the view's own cellRect for the cell, in viewport coordinates.
    QCOMPARE(args.at(2).toRect(), f.view->cellRect(cell.x(), cell.y()));
    QCOMPARE(args.at(3).toString(), typed);
    // The edit comes with its cell selected.
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), cell.y());
    if (cell.y() == 4) // a break bar: its rectangle covers columns 2 to 11
        QCOMPARE(args.at(2).toRect().width(), f.borderRightOf(11) - f.borderRightOf(1));

    // The editors' Tab: select the next cell, then ask for its edit.
    f.grid().Selection().Set(C::Writer, 5);
    f.view->EditCell(C::Writer, 5);
    QCOMPARE(edits.size(), 1);
    // takeFirst removed the gesture's request, so the spy's first entry now is the Writer cell's.
    QCOMPARE(edits.first().at(2).toRect(), f.view->cellRect(C::Writer, 5));
}

// Keys the grid leaves to the window, the grave accent among them though it carries text;
// Shift+Tab arrives as Key_Backtab.
void TstGridView::windowKeysPassThrough_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Return") << int(Qt::Key_Return) << "\r";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t";
    QTest::newRow("Shift Tab") << int(Qt::Key_Backtab) << "";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b";
    QTest::newRow("grave accent") << int(Qt::Key_QuoteLeft) << "`";
}

void TstGridView::windowKeysPassThrough() {
    QFETCH(int, key);
    QFETCH(QString, text);
    GridFixture f;
    f.view->setFocus();
    f.grid().Selection().Set(C::Slug, 3);
    QSignalSpy edits(f.view, &StyleGridView::OnEditCell);
    QTest::sendKeyEvent(QTest::KeyAction::Press, f.view, Qt::Key(key), text, Qt::NoModifier);
    // Exactly one key press reached the catcher: the view neither swallowed the key nor sent it
    // twice.
    QCOMPARE(f.window.keys, QList<int>{key});
    QCOMPARE(edits.size(), 0);
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 3);
    QCOMPARE(f.grid().Selection().FirstSelectedColumn(), int(C::Slug));
}

// Rows place the pointer dx pixels from the border right of a column: around Slug|S, -4 and +5
// count and +10 does not; the grid's outer edges are never borders; TRT|marker counts only when it
// lies clear of the scroll bar's strip.
void TstGridView::borderDetection_data() {
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("column"); // the border right of this column (0: the grid's left edge)
    QTest::addColumn<int>("dx");     // the pointer's distance from that border
    QTest::addColumn<bool>("onBorder");
    QTest::newRow("Slug|S from the Slug side") << 640 << 2 << -4 << true;
    QTest::newRow("Slug|S from the S side") << 640 << 2 << 5 << true;
    QTest::newRow("middle of S") << 640 << 2 << 10 << false;
    QTest::newRow("6 px left of PG|Slug") << 640 << 1 << -6 << false;
    QTest::newRow("grid's left edge") << 640 << 0 << 3 << false;
    QTest::newRow("last column's right edge") << 800 << 12 << -2 << false;
    QTest::newRow("past the last column") << 800 << 12 << 3 << false;
    QTest::newRow("TRT|marker") << 800 << 10 << -2 << true;
    QTest::newRow("TRT|marker in the scroll bar's strip") << 620 << 10 << -2 << false;
}

void TstGridView::borderDetection() {
    QFETCH(int, viewWidth);
    QFETCH(int, column);
    QFETCH(int, dx);
    QFETCH(bool, onBorder);
    // The width decides whether TRT|marker lies clear of the scroll bar strip: at 800 px it does,
    // at 620 px it does not.
    GridFixture f(6, QSize(viewWidth, 300));
    QHeaderView* header = f.view->horizontalHeader();
    // The first column's header section is fixed, so the header's own resizing cannot act on it.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);

    f.hover(f.borderRightOf(column) + dx);
    QCOMPARE(f.view->isOnBorder(), onBorder);
    // On a border the header shows the custom adjust cursor, a bitmap cursor; anywhere else, the
    // arrow.
    QCOMPARE(f.header()->cursor().shape(), onBorder ? Qt::BitmapCursor : Qt::ArrowCursor);
    if (onBorder) {
        const QCursor adjust = CColumnResize::adjustCursor();
        QCOMPARE(adjust.hotSpot(), QPoint(16, 16));
        // The cursor picture must exist; with KESTREL_SHOT set it is saved for a person to look
        // at.
        QVERIFY(!GridFixture::keep(adjust.pixmap().toImage(), QStringLiteral("adjustCursor")).isNull());
    }
    // Leaving the heading row puts the ordinary cursor back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.header(), &leave);
    QVERIFY(!f.view->isOnBorder());
    QCOMPARE(f.header()->cursor().shape(), Qt::ArrowCursor);
}

// Slug and S start at 145 and 20 px, 165 together, and a drag moves width from one to the other.
// Moves are offsets from the press and only the last counts: -40, +40, -5 ends at 140 and 25. S
// stops at 10 px and Slug at 45 px, the partner taking the rest; a press 40 px off the border
// changes nothing and finishes no resize.
void TstGridView::resizeTradesWidth_data() {
    QTest::addColumn<int>("pressDx"); // the press, from the Slug|S border
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("slug");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("finished");
    QTest::newRow("right, within the limits") << -2 << QList<int>{5} << 150 << 15 << 1;
    QTest::newRow("right past S's minimum: S stops at 10") << -2 << QList<int>{10, 30} << 155 << 10 << 1;
    QTest::newRow("far left: Slug stops at 45") << 3 << QList<int>{-50, -300} << 45 << 120 << 1;
    QTest::newRow("back and forth") << 0 << QList<int>{-40, 40, -5} << 140 << 25 << 1;
    // The pointer's x in header coordinates, 9999: into the strip at the grid's right edge.
    QTest::newRow("into the right strip, widths stay") << 0 << QList<int>{-20, 9999} << 125 << 40 << 1;
    QTest::newRow("a press off a border resizes nothing") << -40 << QList<int>{-30} << 145 << 20 << 0;
}

void TstGridView::resizeTradesWidth() {
    QFETCH(int, pressDx);
    QFETCH(QList<int>, moves);
    QFETCH(int, slug);
    QFETCH(int, s);
    QFETCH(int, finished);
    GridFixture f;
    f.grid().setCellText(C::Slug, 1, QStringLiteral("A slug long enough to wrap onto several lines"));
    f.doc->resizerows();
    f.grid().Selection().Set(C::Video, 2);
    QSignalSpy done(f.view, &CColumnResize::columnResizeFinished);

    const int border = f.borderRightOf(C::Slug);
    const int y = 10;
    // The pointer hovers there first, as a real pointer does before a press.
    f.hover(border + pressDx, y);
    QTest::mousePress(f.header(), Qt::LeftButton, {}, QPoint(border + pressDx, y));
    int x = border + pressDx;
    for (int m : moves) {
        // 9999 stands for a point 10 px inside the view's right edge.
        x = m == 9999 ? f.view->width() - 10 : border + pressDx + m;
        QTest::mouseMove(f.header(), QPoint(x, y));
        // At every step the two widths still add up to 165.
        QCOMPARE(f.grid().ColumnWidth(C::Slug) + f.grid().ColumnWidth(C::S), 165);
    }
    // The picture is named after the data tag's first 12 characters.
    f.shot(QStringLiteral("columnResize_") + QString::fromLatin1(QTest::currentDataTag()).left(12));
    QTest::mouseRelease(f.header(), Qt::LeftButton, {}, QPoint(x, y));

    QCOMPARE(f.grid().ColumnWidth(C::Slug), slug);
    QCOMPARE(f.grid().ColumnWidth(C::S), s);
    // View columns count from 0, grid columns from 1.
    QCOMPARE(f.view->columnWidth(C::Slug - 1), slug); // the view follows the grid
    QCOMPARE(done.size(), finished);
    // Row heights follow the new widths (the release recomputes them); the selection is untouched.
    QCOMPARE(f.grid().RowHeight(1), f.doc->findtallestcellheight(1));
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 2);
}

void TstGridView::dragWaitsForTheHold() {
    GridFixture f;
    QTest::mousePress(f.cells(), Qt::LeftButton, {}, f.centre(C::Slug, 5));
    // After exactly DragStartDelay ticks a move does not start a drag yet.
    f.clock.advanceTicks(kuStyleGridRowReorderClass::DragStartDelay);
    QTest::mouseMove(f.cells(), f.centre(C::Slug, 3));
    QVERIFY(!f.view->isDragging());
    // The same press, held one tick longer: the next move starts the drag.
    f.clock.advanceTicks(1);
    QTest::mouseMove(f.cells(), f.centre(C::Slug, 4));
    QVERIFY(f.view->isDragging());
    QCOMPARE(f.view->draggedRow(), 5);
    QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, f.centre(C::Slug, 4));
    QVERIFY(!f.view->isDragging());
    // Row 5 dropped on row 4 takes row 4's place, and r4 moves down one.
    QCOMPARE(f.column(C::Slug), QStringList({"r1", "r2", "r3", "r5", "r4", "r6"}));

    // A quick press and release moves nothing, however far the pointer went.
    QSignalSpy dropped(f.view, &kuStyleGridRowReorderClass::RowWasDragged);
    QTest::mousePress(f.cells(), Qt::LeftButton, {}, f.centre(C::Slug, 1));
    f.clock.advanceTicks(5);
    QTest::mouseMove(f.cells(), f.centre(C::Slug, 6));
    QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, f.centre(C::Slug, 6));
    QCOMPARE(dropped.size(), 0);
    // The quick press acted as a click and selected row 1.
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), 1);
}

void TstGridView::rowDrag_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // the row dropped on; 0 below the last row, -1 outside the grid
    QTest::addColumn<int>("reported");
    QTest::addColumn<QStringList>("slugs");
    QTest::addColumn<int>("selectedRow");
    // A dropped row takes the place of the row it lands on, and the rows between shift one toward
    // its old place: 2 onto 5 gives r1 r3 r4 r5 r2 r6.
    QTest::newRow("2 onto 5") << 2 << 5 << 5 << QStringList{"r1", "r3", "r4", "r5", "r2", "r6"} << 5;
    QTest::newRow("5 onto 2") << 5 << 2 << 2 << QStringList{"r1", "r5", "r2", "r3", "r4", "r6"} << 2;
    QTest::newRow("onto itself") << 3 << 3 << 3 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"} << 3;
    // Below the last row and outside the grid both report drop row 0, which still emits
    // RowWasDragged but moves nothing.
    QTest::newRow("below the rows") << 2 << 0 << 0 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"} << 2;
    QTest::newRow("outside the grid") << 2 << -1 << 0 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"} << 2;
}

void TstGridView::rowDrag() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, reported);
    QFETCH(QStringList, slugs);
    QFETCH(int, selectedRow);
    GridFixture f;
    QSignalSpy dropped(f.view, &kuStyleGridRowReorderClass::RowWasDragged);
    const int columnBefore = f.grid().Selection().FirstSelectedColumn();
    const QPoint target = to > 0    ? f.centre(C::Writer, to)
                          : to == 0 ? QPoint(100, f.view->cellRect(1, 6).bottom() + 30)
                                    : QPoint(f.cells()->width() + 20, f.centre(1, 3).y());

    QTest::mousePress(f.cells(), Qt::LeftButton, {}, f.centre(C::Video, from));
    // One tick past the delay, so the move in place starts the drag before the pointer goes to the
    // target.
    f.clock.advanceTicks(kuStyleGridRowReorderClass::DragStartDelay + 1);
    QTest::mouseMove(f.cells(), f.centre(C::Video, from));
    QVERIFY(f.view->isDragging());
    QTest::mouseMove(f.cells(), target);
    // dropRow is read while the pointer is over the target, before the release.
    QCOMPARE(f.view->dropRow(), reported);
    QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, target);

    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().at(0).toInt(), from);
    QCOMPARE(dropped.first().at(1).toInt(), reported);
    QCOMPARE(f.column(C::Slug), slugs);
    // The press that started the drag selected nothing: a drop outside the rows leaves the selection.
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), reported > 0 ? selectedRow : 0);
    QCOMPARE(f.grid().Selection().FirstSelectedColumn(), reported > 0 ? int(C::PG) : columnBefore);
}

void TstGridView::dragShowsOutlineAndDropLine() {
    // Forty rows in a 300 px view, so row 22 is reached only by scrolling.
    GridFixture f(40, QSize(640, 300));
    f.grid().setCellText(C::Slug, 22, QStringLiteral("A taller row: its slug wraps onto two lines"));
    // Row 22 is 37 px tall; the outline must take this height, not a default one.
    f.grid().setRowHeight(22, 37);
    f.grid().Selection().Set(C::Slug, 20);
    // Scrolls by row 17's offset from the viewport top, so row 17 becomes the first row shown.
    f.view->verticalScrollBar()->setValue(f.view->rowViewportPosition(17) + f.view->verticalScrollBar()->value());
    QCoreApplication::processEvents();

    // The outline is checked against the row's span from PG to Back.
    const QRect row = f.view->cellRect(C::PG, 22).united(f.view->cellRect(C::Back, 22));
    const QPoint press = f.centre(C::Slug, 22);
    QTest::mousePress(f.cells(), Qt::LeftButton, {}, press);
    f.clock.advanceTicks(30);
    // A move at the press point after the hold starts the drag.
    QTest::mouseMove(f.cells(), press);
    // The outline starts on the row's true place: scrolled, below a taller row.
    QCOMPARE(f.view->dragOutline().top(), row.top());
    QCOMPARE(f.view->dragOutline().height(), row.height());

    // Dragged down onto row 25: the outline follows the pointer, the line shows below row 25.
    const QPoint over = f.centre(C::Audio, 25);
    QTest::mouseMove(f.cells(), over);
    // The outline moves by exactly the pointer's vertical travel.
    QCOMPARE(f.view->dragOutline().top(), row.top() + over.y() - press.y());
    QCOMPARE(f.view->dropIndicator().y1(), f.view->cellRect(C::PG, 25).bottom());
    const QImage down = f.shot(QStringLiteral("rowDrag"));
    // The grab is of the whole view, so the viewport point is mapped into view coordinates before
    // the line's pixel is read at x 200.
    const QRgb line = down.pixel(f.view->viewport()->mapTo(f.view, QPoint(200, f.view->dropIndicator().y1())));
    QCOMPARE(line, qRgb(36, 104, 204));

    // Up onto row 19: the line shows above it.
    QTest::mouseMove(f.cells(), f.centre(C::Audio, 19));
    QCOMPARE(f.view->dropIndicator().y1(), f.view->cellRect(C::PG, 19).top());
    // Escape drops nothing.
    QTest::keyClick(f.view, Qt::Key_Escape);
    QVERIFY(!f.view->isDragging());
    // The release after Escape drops nothing; row 22 keeps its text.
    QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, f.centre(C::Audio, 19));
    QCOMPARE(f.grid().CellText(C::Slug, 22), QStringLiteral("A taller row: its slug wraps onto two lines"));
}

void TstGridView::rowHeightsEqualThePlainRule() {
    SeamsFixture s;
    QFont font;
    // A fixed 13 px font, so the document's measurer and the test's metrics measure alike.
    font.setPixelSize(13);
    const FontTextMeasurer measurer(font);
    // A document of its own, measured by this measurer rather than the fixture's.
    RundownDocument doc(s.globals, *s.prefs, s.clock, &s.dialogs, &measurer);
    doc.Event_Open();
    const QFontMetrics metrics(font);

    // Random words and widths around the place where a text starts to wrap.
    QRandomGenerator random(20260307);
    // The words include one too long to break, a dash, accented letters, a time, a lone space and
    // an empty word, so texts get runs of spaces and leading or trailing blanks.
    const QStringList words{"Council",
                            "votes",
                            "on",
                            "the",
                            "harbour",
                            "plan",
                            "a",
                            "night",
                            "of",
                            "protests",
                            "Wimbledonchampionshipfinal",
                            "—",
                            "ÅÄÖ",
                            "1:30",
                            " ",
                            ""};
    QStringList rows;
    for (int r = 0; r < 300; ++r) {
        QStringList cells;
        for (int c = 1; c <= 12; ++c) {
            QStringList text;
            // Slug gets 0 to 8 words, every other column 0 to 2.
            const int n = int(random.bounded(c == C::Slug ? 9 : 3));
            for (int i = 0; i < n; ++i)
                text.append(words.at(int(random.bounded(int(words.size())))));
            cells.append(text.join(u' '));
        }
        // Every tenth row starts with Break, so break rows are among those measured.
        if (r % 10 == 0)
            cells[0] = QStringLiteral("Break");
        rows.append(cells.join(u'|'));
    }
    addRowsAsRead(doc, rows);
    StyleGrid& g = doc.rundown();
    for (int round = 0; round < 4; ++round) {
        // Four rounds of random widths, Slug 45 to 244 px and Writer 30 to 109 px, each followed
        // by a full recomputation checked row by row.
        g.setColumnWidth(C::Slug, 45 + int(random.bounded(200)));
        g.setColumnWidth(C::Writer, 30 + int(random.bounded(80)));
        doc.resizerows();
        for (int y = 1; y <= g.Rows(); ++y)
            QCOMPARE(g.RowHeight(y), plainRowHeight(g, metrics, y));
    }
    // The measurer alone, at each width from well below to past the one-line width.
    for (int i = 0; i < 40; ++i) {
        // Three words from the list's first twelve, joined by single spaces.
        const QString text =
            QStringLiteral("%1 %2 %3").arg(words.at(i % 12), words.at((i * 7) % 12), words.at((i * 5) % 11));
        const int natural = metrics.horizontalAdvance(text);
        // Widths run from 30 px below the text's one-line width (at least 1) to 3 px above it,
        // across the point where it starts to wrap.
        for (int w = std::max(1, natural - 30); w <= natural + 3; ++w)
            QCOMPARE(
                measurer.textHeight(text, w),
                metrics.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
                    .height());
    }
}

void TstGridView::onlyASpaceBetweenWordsWraps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("two words") << "Fire downtown" << true;
    // Only a space between two words allows a break: a trailing blank, a slash, or blanks around a
    // single word do not.
    QTest::newRow("a long time with its blank") << "1:03:54 " << false;
    QTest::newRow("a slash") << "VO/SOT" << false;
    QTest::newRow("spaces around one word") << "  Weather  " << false;
    QTest::newRow("empty") << "" << false;
}

// Times and tags stay on one line in a narrow column: neither drawn nor measured as two.
void TstGridView::onlyASpaceBetweenWordsWraps() {
    QFETCH(QString, text);
    QFETCH(bool, wraps);
    QCOMPARE(FontTextMeasurer::canBreak(text), wraps);
    QFont font;
    font.setPixelSize(12);
    const FontTextMeasurer measurer(font);
    const QFontMetrics metrics(font);
    const int oneLine = metrics.height();
    // Half the trimmed text's width: a text that can break must then measure taller than one line,
    // and one that cannot must not; empty text is not measured.
    const int narrow = std::max(1, metrics.horizontalAdvance(text.trimmed()) / 2);
    if (!text.trimmed().isEmpty())
        QCOMPARE(measurer.textHeight(text, narrow) > oneLine, wraps);
}

void TstGridView::recomputationPaintsOnce() {
    // No rows from the fixture; 10000 timed rows are added instead.
    GridFixture f(0);
    QStringList times;
    // Times from 0:10 to 0:59, in turn.
    for (int i = 0; i < 10000; ++i)
        times.append(QStringLiteral("0:%1").arg(10 + i % 50));
    f.addTimedRows(times);
    // Runs before the filter is installed, so the first paints are not counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    f.cells()->installEventFilter(&counter);
    QSignalSpy changed(&f.grid(), &QAbstractItemModel::dataChanged);

    // A new time in row 1 rewrites TRT and Back of every row.
    f.grid().setCellText(C::Time, 1, QStringLiteral("5:00"));
    // additup(1) recomputes from row 1 on; the last row's TRT must be filled afterwards.
    f.doc->additup(1);
    QCoreApplication::processEvents();
    QCOMPARE(f.grid().CellText(C::TRT, 10000).trimmed().isEmpty(), false);
    QCOMPARE(changed.size(), 2); // the edit, then the whole recomputation as one batch
    // All of it reaches the screen as a single paint of the viewport.
    QCOMPARE(counter.paints, 1);
}

void TstGridView::accessibleTable() {
    GridFixture f;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.view);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    QVERIFY(t);
    // The accessible table counts rows and columns from 0: cellAt(2, Slug - 1) is the Slug of row
    // 3, "r3".
    QCOMPARE(t->rowCount(), 6);
    QCOMPARE(t->columnCount(), 12);
    QCOMPARE(t->columnDescription(C::Slug - 1), QStringLiteral("Slug"));
    QAccessibleInterface* cell = t->cellAt(2, C::Slug - 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("r3"));

    // A row's state is read with its cells, and is drawn as a bar and a tint.
    f.grid().setRowDescription(3, QStringLiteral("on air"));
    QCOMPARE(t->cellAt(2, C::Video - 1)->text(QAccessible::Description), QStringLiteral("on air"));
    QVERIFY(t->cellAt(1, C::Video - 1)->text(QAccessible::Description).isEmpty());
    // Row 3 gets a red mark: the bar at x 2 is pure red and the cell's middle is tinted toward
    // red, while row 2 keeps equal red and green.
    f.view->setRowMarks({{3, QColor(Qt::red)}});
    const QImage image = f.shot(QStringLiteral("rowmarks"));
    const QRect row3 = f.view->cellRect(C::Video, 3);
    QCOMPARE(image.pixelColor(f.view->viewport()->mapTo(f.view, QPoint(2, row3.center().y()))), QColor(Qt::red));
    const QColor tinted = image.pixelColor(f.view->viewport()->mapTo(f.view, row3.center()));
    QVERIFY2(tinted.red() > tinted.green() + 20, qPrintable(tinted.name()));
    const QColor plain = image.pixelColor(f.view->viewport()->mapTo(f.view, f.view->cellRect(C::Video, 2).center()));
    QCOMPARE(plain.red(), plain.green());
}

void TstGridView::selectingRows_data() {
    QTest::addColumn<QStringList>("gestures"); // "click|shift|ctrl column row", "key up|down|shift-up|shift-down"
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QPoint>("current");
    // A shift+click extends from the last plain click to the clicked row and makes the clicked
    // cell current: click 2 2, then shift 5 4, gives rows 2 to 4 with (5, 4) current.
    QTest::newRow("shift+click extends") << QStringList{"click 2 2", "shift 5 4"} << QList<int>{2, 3, 4}
                                         << QPoint(5, 4);
    QTest::newRow("shift+click upward") << QStringList{"click 2 5", "shift 2 3"} << QList<int>{3, 4, 5} << QPoint(2, 3);
    // Ctrl+click toggles a row: rows 3 and 5 are added, and row 1, clicked again, is taken out.
    QTest::newRow("ctrl+click adds and takes out")
        << QStringList{"click 2 1", "ctrl 6 3", "ctrl 6 5", "ctrl 2 1"} << QList<int>{3, 5} << QPoint(2, 3);
    QTest::newRow("shift+arrows") << QStringList{"click 2 3", "key shift-down", "key shift-down", "key shift-up"}
                                  << QList<int>{3, 4} << QPoint(2, 4);
    QTest::newRow("shift+up above the anchor")
        << QStringList{"click 2 3", "key shift-up", "key shift-up"} << QList<int>{1, 2, 3} << QPoint(2, 1);
    // A plain arrow or a plain click keeps only one row.
    QTest::newRow("a plain arrow collapses")
        << QStringList{"click 2 3", "shift 2 5", "key down"} << QList<int>{6} << QPoint(2, 6);
    QTest::newRow("a plain click collapses")
        << QStringList{"click 2 3", "ctrl 2 5", "click 7 4"} << QList<int>{4} << QPoint(7, 4);
}

// Shift and Ctrl with clicks and arrows choose rows; they neither step a tracker nor ask for an edit.
void TstGridView::selectingRows() {
    QFETCH(QStringList, gestures);
    QFETCH(QList<int>, rows);
    QFETCH(QPoint, current);
    GridFixture f;
    QSignalSpy edits(f.view, &StyleGridView::OnEditCell);
    QSignalSpy actions(f.view, &StyleGridView::CellAction);
    int plainClicks = 0;
    for (const QString& g : gestures) {
        const QStringList w = g.split(u' ');
        if (w[0] == QLatin1String("key")) {
            // A word ending in "up" is Key_Up, any other Key_Down; a "shift" prefix adds the Shift
            // modifier.
            const int key = w[1].endsWith(QLatin1String("up")) ? Qt::Key_Up : Qt::Key_Down;
            QTest::keyClick(f.view, Qt::Key(key),
                            w[1].startsWith(QLatin1String("shift")) ? Qt::ShiftModifier : Qt::NoModifier);
            continue;
        }
        const Qt::KeyboardModifiers mods = w[0] == QLatin1String("shift")  ? Qt::ShiftModifier
                                           : w[0] == QLatin1String("ctrl") ? Qt::ControlModifier
                                                                           : Qt::NoModifier;
        // Only plain clicks may report CellAction, so they are counted for the check below.
        plainClicks += mods == Qt::NoModifier;
        QTest::mouseClick(f.cells(), Qt::LeftButton, mods, f.centre(w[1].toInt(), w[2].toInt()));
    }
    const std::vector<int>& got = f.grid().Selection().selectedRows();
    QCOMPARE(QList<int>(got.begin(), got.end()), rows);
    // The current cell as (column, row).
    QCOMPARE(QPoint(f.grid().Selection().FirstSelectedColumn(), f.grid().Selection().FirstSelectedRow()), current);
    QCOMPARE(actions.size(), plainClicks);
    QCOMPARE(edits.size(), 0);
    QVERIFY(!f.view->isDragging());
}

void TstGridView::selectedRowsShownAndRead() {
    GridFixture f;
    f.grid().Selection().Set(C::Slug, 2);
    // extendTo selects rows 2 to 4, with Slug of row 4 current.
    f.grid().Selection().extendTo(C::Slug, 4);
    QCoreApplication::processEvents();
    // A screen reader reads the three rows as selected.
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(f.view)->tableInterface();
    // Accessible rows count from 0, so rows 2 to 4 are 1, 2 and 3.
    QCOMPARE(t->selectedRows(), (QList<int>{1, 2, 3}));
    QVERIFY(t->isRowSelected(2));
    QVERIFY(!t->isRowSelected(4));

    // Drawn: the current cell yellow, the other selected rows tinted blue, the rest plain.
    const QImage image = f.shot(QStringLiteral("selectedrows"));
    const auto colour = [&](int x, int y) {
        return image.pixelColor(f.view->viewport()->mapTo(f.view, f.view->cellRect(x, y).center()));
    };
    QCOMPARE(colour(C::Slug, 4), QColor(Qt::yellow));
    const QColor tinted = colour(C::Video, 3);
    QVERIFY2(tinted.blue() > tinted.red() + 30, qPrintable(tinted.name()));
    QCOMPARE(colour(C::Video, 2), tinted);
    QCOMPARE(colour(C::Video, 5), QColor(Qt::white));

    // Back to one row: the view's selection and the tint go with it.
    f.grid().Selection().Set(C::Slug, 5);
    QCoreApplication::processEvents();
    // A single selected row is not reported as a row selection.
    QCOMPARE(t->selectedRows(), QList<int>{});
    QCOMPARE(f.shot(QStringLiteral("onerow"))
                 .pixelColor(f.view->viewport()->mapTo(f.view, f.view->cellRect(C::Video, 3).center())),
             QColor(Qt::white));
}

void TstGridView::dragPressDoesNothingOfItsOwn_data() {
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moved");
    // Row 3 is dropped on itself or on row 5.
    QTest::newRow("dropped on its own place") << 3 << false;
    QTest::newRow("dropped on another row") << 5 << true;
}

// The press that starts a drag neither steps the tracker it is on nor asks for an edit of the selected
// cell; a drop where the row already is leaves the document as it was.
void TstGridView::dragPressDoesNothingOfItsOwn() {
    QFETCH(int, to);
    QFETCH(bool, moved);
    GridFixture f;
    f.grid().Selection().Set(C::S, 3);
    // The tracker cell under the press reads "n"; it must still read "n" wherever the row lands.
    f.grid().setCellText(C::S, 3, QStringLiteral("n"));
    // The save flag is set beforehand; it stays only if nothing moved.
    f.doc->setSaveflag(true);
    const QString undoBefore = f.doc->undoText();
    QSignalSpy edits(f.view, &StyleGridView::OnEditCell);

    QTest::mousePress(f.cells(), Qt::LeftButton, {}, f.centre(C::S, 3));
    f.clock.advanceTicks(kuStyleGridRowReorderClass::DragStartDelay + 1);
    QTest::mouseMove(f.cells(), f.centre(C::S, 3));
    QVERIFY(f.view->isDragging());
    QTest::mouseMove(f.cells(), f.centre(C::Slug, to));
    QTest::mouseRelease(f.cells(), Qt::LeftButton, {}, f.centre(C::Slug, to));

    QCOMPARE(edits.size(), 0);
    QCOMPARE(f.grid().CellText(C::S, to), QStringLiteral("n"));
    QCOMPARE(f.grid().CellText(C::Slug, to), QStringLiteral("r3"));
    QCOMPARE(f.grid().Selection().FirstSelectedRow(), to);
    // Only a real move leaves an undo entry.
    QCOMPARE(f.doc->undoText() != undoBefore, moved);
    QCOMPARE(f.doc->saveflag(), !moved);
}

void TstGridView::linesShownInACell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf");    // the cell is as wide as this text, plus one pixel
    QTest::addColumn<QStringList>("starts"); // what each shown line starts with
    QTest::addColumn<bool>("cut");           // the last line ends with an ellipsis
    QTest::newRow("fits") << "OTS BUDGET"
                          << "OTS BUDGET" << QStringList{"OTS BUDGET"} << false;
    QTest::newRow("wraps at the space") << "OTS BUDGET"
                                        << "BUDGET" << QStringList{"OTS", "BUDGET"} << false;
    // A word wider than the cell is cut at the cell's edge: the second line shows B and the
    // ellipsis.
    QTest::newRow("a word wider than the cell keeps its start") << "OTS BUDGET"
                                                                << "OTS" << QStringList{"OTS", "B"} << true;
    QTest::newRow("one long word") << "WIMBLEDONFINAL"
                                   << "WIMBLE" << QStringList{"WIM"} << true;
    // A time cannot break, so it stays on one cut line.
    QTest::newRow("a time never wraps") << "1:03:54"
                                        << "1:03" << QStringList{"1:"} << true;
    // A text longer than ShownText::kMaxChars characters, with 100000 more past it.
    QTest::newRow("a huge cell") << QString(ShownText::kMaxChars, u'x') + QString(100000, u'y') << "xxxxxxxx"
                                 << QStringList{"xxx"} << true;
}

void TstGridView::linesShownInACell() {
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QStringList, starts);
    QFETCH(bool, cut);
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(widthOf) + 1;
    const QStringList lines = StyleGridView::shownLines(ShownText::of(text), font, width, 50);
    QCOMPARE(lines.size(), starts.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
        // Every line, ellipsis included, fits the cell width.
        QVERIFY2(metrics.horizontalAdvance(lines[i]) <= width, qPrintable(lines[i]));
    }
    // U+2026 is the ellipsis, expected on the last line exactly when the text was cut.
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
}

// The window's Export and the command-line export of one document write the same workbook.
void TstGridView::exportEqualsTheCommandLine() {
    QTemporaryDir dir;
    QByteArray rdk = readAll(kSampleRundown);
    // The sample must contain this record, or the replace below would change nothing unnoticed.
    QVERIFY(rdk.contains("\rA1\tOpen"));
    // A slug that wraps in its column, so the row heights tell the measuring fonts apart.
    rdk.replace("\rA1\tOpen", "\rA1\tOpen with a slug long enough to wrap onto several lines in its column, "
                              "and then some more words, and more");
    const QString file = dir.filePath(QStringLiteral("show.rdk"));
    writeFile(file, rdk);

    SeamsFixture s;
    Window1 window(s.globals, *s.prefs, Window1::Seams{&s.clock, &s.dialogs, nullptr});
    QVERIFY(window.opentable(file));
    const QString fromWindow = dir.filePath(QStringLiteral("window.xls"));
    // What "Export to Excel" does with the window's rundown.
    StyleGridExcelExporter exporter;
    // Set up with the test clock's time before the window's rundown is written.
    exporter.setUpForRundown(s.clock.now());
    QVERIFY(exporter.Export(window.document().rundown(), fromWindow));

    const QString fromCli = dir.filePath(QStringLiteral("cli.xls"));
    const CliRun r = runCli({QStringLiteral("export"), file, fromCli}, s.dir.path());
    // The command-line run must write no error output and exit with 0.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);

    // Apart from the moment each was made.
    auto content = [](const QString& path) {
        // Each <Created> element is removed before comparing.
        return QString::fromUtf8(readAll(path)).remove(QRegularExpression(QStringLiteral("<Created>[^<]*</Created>")));
    };
    const QString windowBook = content(fromWindow);
    // The workbook holds row heights, so the comparison also covers the measured heights.
    QVERIFY(windowBook.contains(QStringLiteral("ss:Height=\"")));
    QCOMPARE(content(fromCli), windowBook);
}

QTEST_MAIN(TstGridView)
#include "tst_gridview.moc"
