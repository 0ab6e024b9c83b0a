#include "support/WindowFixture.h"

#include <QResizeEvent>
#include <QScreen>
#include <QTest>

namespace C = RundownColumns;

namespace {
// Slug 200 and Writer 80: far from what the resize rule would make of them at 700 pixels.
const QByteArray kDocument = "700\t423\r40\t200\t20\t20\t80\t60\t60\t60\t50\t50\t4\t50\r"
                             "1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r";

QList<int> widths(const StyleGrid& g) {
    QList<int> out;
    for (int x = 1; x <= g.Cols(); ++x)
        out.append(g.ColumnWidth(x));
    return out;
}

// What a window manager sends: the size again without a change.
void repeatResize(QWidget* w) {
    QResizeEvent again(w->size(), w->size());
    QCoreApplication::sendEvent(w, &again);
}
} // namespace

class TstWindowState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentWidthsSurviveOpening_data();
    void documentWidthsSurviveOpening();
    void windowKeepsTheDocumentsSizeExactly();
    void absurdSizesOpenOnScreen_data();
    void absurdSizesOpenOnScreen();
    void untouchedWindowShowsNoChange();
};

void TstWindowState::documentWidthsSurviveOpening_data() {
    QTest::addColumn<QList<QSize>>("events"); // sizes the window manager answers with after the read
    QTest::newRow("none") << QList<QSize>{};
    QTest::newRow("duplicated") << QList<QSize>{{700, 423}, {700, 423}};
    QTest::newRow("late: the size before reading, then the document's")
        << QList<QSize>{{640, 423}, {700, 423}, {700, 423}};
    QTest::newRow("late, height only") << QList<QSize>{{700, 400}, {700, 423}};
}

// The widths a document brings survive whatever resize events arrive while the window settles, and
// after it; only a size change of the window's own applies the resize rule.
void TstWindowState::documentWidthsSurviveOpening() {
    QFETCH(QList<QSize>, events);
    WindowFixture f;
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kDocument);
    f.window->show(); // the program shows a window before it reads the document into it
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(f.window->opentable(path));
    const QList<int> read = widths(f.grid());
    QCOMPARE(read[C::Slug - 1], 200);
    for (const QSize& size : events) {
        f.window->resize(size);
        QCoreApplication::processEvents();
        repeatResize(f.window.get());
    }
    QCOMPARE(widths(f.grid()), read);
    QTRY_VERIFY(!f.window->holdsDocumentWidths());
    QCOMPARE(f.window->size(), QSize(700, 423));
    repeatResize(f.window.get()); // a late repeat after settling changes nothing either
    QCOMPARE(widths(f.grid()), read);

    // The person widens the window: Slug and Writer share the new width again.
    f.window->resize(760, 423);
    QCoreApplication::processEvents();
    QVERIFY(f.grid().ColumnWidth(C::Slug) != 200);
    QCOMPARE(f.grid().ColumnWidth(C::Video), 60);
}

// Reading and saving again writes the size read, however often.
void TstWindowState::windowKeepsTheDocumentsSizeExactly() {
    WindowFixture f;
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kDocument);
    f.window->show();
    for (int round = 0; round < 3; ++round) {
        QVERIFY(f.window->opentable(path));
        QCoreApplication::processEvents();
        QTRY_VERIFY(!f.window->holdsDocumentWidths());
        QVERIFY(f.doc().save());
    }
    QCOMPARE(f.window->size(), QSize(700, 423));
    QVERIFY2(readAll(path).startsWith("700\t423\r50\t200\t20\t20\t80\t"), readAll(path).left(40).constData());
}

void TstWindowState::absurdSizesOpenOnScreen_data() {
    QTest::addColumn<QByteArray>("windowLine");
    QTest::newRow("32000 wide, 64 high") << QByteArray("32000\t64");
    QTest::newRow("huge") << QByteArray("99999999\t99999999");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x01\x02zz");
}

void TstWindowState::absurdSizesOpenOnScreen() {
    QFETCH(QByteArray, windowLine);
    WindowFixture f;
    const QString path = f.dir.filePath(QStringLiteral("odd.rdk"));
    writeFile(path, windowLine + "\r40\t200\t20\t20\t80\t60\t60\t60\t50\t50\t4\t50\r1\tLead\r");
    f.window->show();
    f.window->move(-3000, 5000);
    QVERIFY(f.window->opentable(path));
    QCoreApplication::processEvents();
    const QRect screen = f.window->screen()->availableGeometry();
    QVERIFY(screen.contains(f.window->frameGeometry()));
    // Tall enough for the toolbar, the header and rows.
    QVERIFY(f.window->height() >= 200);
    QVERIFY(f.window->width() >= 640);
}

void TstWindowState::untouchedWindowShowsNoChange() {
    WindowFixture f;
    QVERIFY(!f.window->isWindowModified());
    f.doc().myaddrow();
    QVERIFY(f.window->isWindowModified());
    f.doc().undo();
    QVERIFY(!f.window->isWindowModified());
    QVERIFY(f.window->close()); // no prompt for a rundown back as it was
    QVERIFY(f.dialogs.asked.isEmpty());
}

QTEST_MAIN(TstWindowState)
#include "tst_windowstate.moc"
