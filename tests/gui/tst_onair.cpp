/*
 * Checks that OnAirView turns one Live::Frame into the texts a room reads. Each data row varies
 * only the live and ended flags and the over/under seconds, while showsAFrame fills every other
 * frame field with the same values. The test then reads each label back through view.text by role,
 * and reads the over/under label's accessible name. A second test resizes a shown window and
 * checks that the clock's pixel font size at least doubles.
 */
#include "ui/onair/OnAirView.h"

#include <QLabel>
#include <QTest>

// The on-air view shows a frame as a room reads it: the texts, the over/under's colour and words for
// a screen reader, and fonts that grow with the window.
class TstOnAir : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAFrame_data();
    void showsAFrame();
    void fontsGrowWithTheWindow();
};

void TstOnAir::showsAFrame_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<qint64>("overUnder");
    // The six expected strings must stay in this order, because showsAFrame pairs them by index
    // with its roles list.
    QTest::addColumn<QStringList>("expected"); // current, countdown, next, overunder, hardout, break
    QTest::addColumn<QString>("spoken");
    // These strings follow from the fixed frame values: remaining -20 reads "-0:20", toHardOut 720
    // seconds reads "HARD OUT 12:00", toNextBreak 150 reads "BREAK 2:30", and overUnder 45 reads
    // "OVER 0:45".
    QTest::newRow("on air, heavy") << true << false << qint64(45)
                                   << QStringList{"ON AIR: Fire downtown", "-0:20",     "NEXT: Weather", "OVER 0:45",
                                                  "HARD OUT 12:00",        "BREAK 2:30"}
                                   << "Show over/under: OVER 0:45, over";
    QTest::newRow("on air, a little over")
        << true << false << qint64(10)
        << QStringList{"ON AIR: Fire downtown", "-0:20", "NEXT: Weather", "OVER 0:10", "HARD OUT 12:00", "BREAK 2:30"}
        << "Show over/under: OVER 0:10, a little over";
    // When not live, the current text reads "STANDING BY", the countdown is blank and the next
    // slug is labelled "FIRST:". A negative over/under such as -80 reads "UNDER 1:20".
    QTest::newRow("standing by, light") << false << false << qint64(-80)
                                        << QStringList{"STANDING BY",    "",          "FIRST: Weather", "UNDER 1:20",
                                                       "HARD OUT 12:00", "BREAK 2:30"}
                                        << "Show over/under: UNDER 1:20, on time or under";
    // An ended show blanks the next, hard-out and break texts, and an over/under of zero reads "ON
    // TIME".
    QTest::newRow("off air") << false << true << qint64(0) << QStringList{"OFF AIR", "", "", "ON TIME", "", ""}
                             << "Show over/under: ON TIME, on time or under";
}

void TstOnAir::showsAFrame() {
    QFETCH(bool, live);
    QFETCH(bool, ended);
    QFETCH(qint64, overUnder);
    QFETCH(QStringList, expected);
    QFETCH(QString, spoken);
    Live::Frame f;
    f.live = live;
    f.ended = ended;
    f.now = QDateTime(QDate(2026, 12, 12), QTime(17, 48, 5));
    f.currentSlug = QStringLiteral("Fire downtown");
    f.remaining = -20;
    f.nextSlug = QStringLiteral("Weather");
    f.overUnder = overUnder;
    f.toHardOut = 720;
    f.toNextBreak = 150;
    OnAirView view;
    view.showFrame(f);
    const QStringList roles{"current", "countdown", "next", "overunder", "hardout", "break"};
    for (int i = 0; i < roles.size(); ++i)
        QCOMPARE(view.text(roles[i]), expected[i]);
    // The expected clock text comes from Live::clockText, so the test does not fix the clock's
    // format.
    QCOMPARE(view.text("clock"), Live::clockText(QTime(17, 48, 5)));
    QCOMPARE(view.findChild<QLabel*>("overunder")->accessibleName(), spoken);
}

void TstOnAir::fontsGrowWithTheWindow() {
    OnAirView view;
    view.resize(640, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int small = view.findChild<QLabel*>("clock")->font().pixelSize();
    view.resize(1920, 1080);
    // QTRY_VERIFY polls until the condition holds, because the resize may reach the labels only
    // after further events are processed.
    QTRY_VERIFY(view.findChild<QLabel*>("clock")->font().pixelSize() >= 2 * small);
}

QTEST_MAIN(TstOnAir)
#include "tst_onair.moc"
