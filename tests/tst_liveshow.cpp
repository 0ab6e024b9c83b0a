#include "model/LiveShow.h"
#include "support/TestSupport.h"

#include <QTest>

namespace C = RundownColumns;

// A 30-minute show with a 17:30 start, run live against chosen clock times: each row is put on air
// through the show's own edits, and the frames and the as-run log are exact.
class TstLiveShow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runAThirtyMinuteShow();
    void withoutAStartTheShowStartsWhenStarted();
    void resetTakesEveryMarkAway();
};

namespace {
const QDate kDay(2026, 12, 12);
QDateTime at(int h, int m, int s) {
    return QDateTime(kDay, QTime(h, m, s));
}

// 5:00 + 8:00 + 6:30 + 8:00 + 2:30 = 30:00; the break has no time and the floated story does not count.
const QStringList kRows{"A1|Open|||||||5:00", "A3|Lead|||||||8:00",    "A5|Fire|||||||6:30",
                        "Break|Break one",    "B1|Weather|||||||8:00", "B3|Floated|||||||1:00||*SKIP",
                        "B5|Close|||||||2:30"};

struct Show : DocFixture {
    LiveShow live{grid()};
    Show() {
        addRows(kRows);
        ShowSettings s;
        s.name = QStringLiteral("Evening News");
        s.start = 17 * 3600 + 30 * 60;
        live.setShow(s, 1800);
    }
    void put(const std::optional<EditRowsChange>& change) {
        QVERIFY(change);
        for (size_t i = 0; i < change->after.size(); ++i)
            grid().setRowContents(change->first + int(i), change->after[i]);
        live.invalidate();
    }
};
} // namespace

void TstLiveShow::runAThirtyMinuteShow() {
    Show show;
    Live::Frame f = show.live.frame(at(17, 29, 0));
    QVERIFY(!f.live);
    QCOMPARE(f.overUnder, 0);
    QCOMPARE(f.toHardOut, 31 * 60);
    QCOMPARE(f.nextSlug, "Open");
    QVERIFY(!show.live.next(at(17, 29, 0).toSecsSinceEpoch())); // nothing to advance before the start

    show.put(show.live.startShow(at(17, 30, 5).toSecsSinceEpoch()));
    QVERIFY(!show.live.startShow(at(17, 30, 6).toSecsSinceEpoch())); // once
    f = show.live.frame(at(17, 32, 0));
    QVERIFY(f.live);
    QCOMPARE(f.showName, "Evening News");
    QCOMPARE(f.currentSlug, "Open");
    QCOMPARE(f.elapsed, 115);
    QCOMPARE(f.remaining, 185);
    QCOMPARE(f.nextSlug, "Lead");
    QCOMPARE(f.overUnder, 5);
    QCOMPARE(f.toHardOut, 28 * 60);
    QCOMPARE(f.toNextBreak, 17 * 60 + 35); // the break is expected at 17:49:35

    show.put(show.live.next(at(17, 35, 30).toSecsSinceEpoch()));
    f = show.live.frame(at(17, 44, 0)); // Lead runs long
    QCOMPARE(f.currentSlug, "Lead");
    QCOMPARE(f.remaining, -30);
    QCOMPARE(f.overUnder, 60);
    QCOMPARE(f.toNextBreak, 390);
    const qint64 now = at(17, 44, 0).toSecsSinceEpoch();
    QCOMPARE(show.live.timeline(now).expectedStart(7, now), at(17, 58, 30).toSecsSinceEpoch());

    // Floating the close brings the show in at once.
    show.grid().setCellText(C::Marker, 7, QStringLiteral("*SKIP"));
    show.live.invalidate();
    QCOMPARE(show.live.frame(at(17, 44, 0)).overUnder, -90);
    show.grid().setCellText(C::Marker, 7, QString());
    show.live.invalidate();

    show.put(show.live.next(at(17, 44, 10).toSecsSinceEpoch()));
    QCOMPARE(show.live.nextRow(), 5); // the break row has no time: Next passes over it
    show.put(show.live.next(at(17, 50, 30).toSecsSinceEpoch()));
    QCOMPARE(show.live.nextRow(), 7); // and over the floated story
    show.put(show.live.next(at(17, 58, 40).toSecsSinceEpoch()));
    f = show.live.frame(at(18, 0, 0));
    QCOMPARE(f.currentSlug, "Close");
    QCOMPARE(f.nextSlug, QString());
    QVERIFY(f.nextSlug.isNull());
    QVERIFY(!f.toNextBreak);

    show.put(show.live.next(at(18, 1, 5).toSecsSinceEpoch())); // off air
    QVERIFY(!show.live.next(at(18, 1, 6).toSecsSinceEpoch()));
    f = show.live.frame(at(18, 2, 0));
    QVERIFY(f.ended);
    QVERIFY(!f.live);
    QCOMPARE(f.overUnder, 65);

    QCOMPARE(show.live.asRunCsv(at(18, 2, 0)), QStringLiteral("Page,Slug,Planned start,Actual start,Planned,Actual,"
                                                              "Over/Under\r\n"
                                                              "A1,Open,17:30:00,17:30:05,5:00,5:25,+0:25\r\n"
                                                              "A3,Lead,17:35:00,17:35:30,8:00,8:40,+0:40\r\n"
                                                              "A5,Fire,17:43:00,17:44:10,6:30,6:20,-0:10\r\n"
                                                              "B1,Weather,17:49:30,17:50:30,8:00,8:10,+0:10\r\n"
                                                              "B5,Close,17:57:30,17:58:40,2:30,2:25,-0:05\r\n"));
}

void TstLiveShow::withoutAStartTheShowStartsWhenStarted() {
    Show show;
    show.live.setShow(ShowSettings{}, 1800);
    // Before it starts, the over/under is the rundown's total against its length.
    QCOMPARE(show.live.frame(at(9, 0, 0)).overUnder, 0);
    QCOMPARE(show.live.frame(at(9, 0, 0)).toHardOut, 1800);
    show.put(show.live.startShow(at(9, 0, 0).toSecsSinceEpoch()));
    const Live::Frame f = show.live.frame(at(9, 10, 0));
    QCOMPARE(f.toHardOut, 20 * 60);
    QCOMPARE(f.currentSlug, "Open");
    QCOMPARE(f.overUnder, 300); // Open planned 5:00, still on after 10:00
}

void TstLiveShow::resetTakesEveryMarkAway() {
    Show show;
    QVERIFY(!show.live.reset());
    show.grid().setRowExtras(5, {QStringLiteral("budget=480")});
    show.put(show.live.startShow(at(17, 30, 0).toSecsSinceEpoch()));
    show.put(show.live.next(at(17, 35, 0).toSecsSinceEpoch()));
    show.put(show.live.next(at(17, 43, 0).toSecsSinceEpoch()));
    show.put(show.live.next(at(17, 49, 30).toSecsSinceEpoch()));
    const std::optional<EditRowsChange> reset = show.live.reset();
    QVERIFY(reset);
    QCOMPARE(reset->first, 1);
    QCOMPARE(reset->after.size(), size_t(5));
    show.put(reset);
    QVERIFY(!show.live.started());
    for (int y = 1; y <= show.grid().Rows(); ++y)
        QVERIFY(!LiveShow::onAir(show.grid(), y));
    QCOMPARE(show.grid().rowExtras(5), QStringList{"budget=480"}); // what is not the show's marks stays
}

QTEST_GUILESS_MAIN(TstLiveShow)
#include "tst_liveshow.moc"
