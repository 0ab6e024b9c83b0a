/*
 * Qt Test cases for ShowSettings and RowExtras. roundTrip writes every field out and reads it
 * back. The data-driven fromFile checks which malformed numbers leave start or length unset.
 * plannedStartAcrossMidnight checks which day a 23:30 start lands on relative to a reference
 * moment. Each slot builds its own objects and shares no state.
 */
#include "rundown/ShowSettings.h"

#include <QTest>

// The show's own settings and a row's extras as document fields: they round-trip, empty ones write
// nothing, values from a file are bounded, and fields of a later version are kept.
class TstShowSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void emptyWritesNothing();
    void fromFile_data();
    void fromFile();
    void plannedStartAcrossMidnight_data();
    void plannedStartAcrossMidnight();
};

void TstShowSettings::roundTrip() {
    ShowSettings s;
    // The name holds a tab, CR and LF plus '=' and '%', so the loop shows toFields leaves no line
    // separator in any field while fromFields still restores the exact name.
    s.name = QStringLiteral("Evening\tNews = 100% live\r\n");
    s.airDate = QDate(2026, 12, 12);
    // 17*3600 + 30*60 = 63000 seconds after midnight, i.e. 17:30.
    s.start = 17 * 3600 + 30 * 60;
    s.length = 1710;
    s.firstBlockBudget = 480;
    s.otherFields = {QStringLiteral("later=1")};
    const QStringList fields = s.toFields();
    for (const QString& f : fields)
        QVERIFY2(!f.contains(QLatin1Char('\t')) && !f.contains(QLatin1Char('\r')) && !f.contains(QLatin1Char('\n')),
                 qPrintable(f));
    QCOMPARE(ShowSettings::fromFields(fields), s);

    RowExtras r{1'797'000'123, 1'797'000'200, 300, {QStringLiteral("x=y")}};
    QCOMPARE(RowExtras::fromFields(r.toFields()), r);
}

void TstShowSettings::emptyWritesNothing() {
    QVERIFY(ShowSettings().isEmpty());
    QVERIFY(ShowSettings().toFields().isEmpty());
    QVERIFY(RowExtras().toFields().isEmpty());
    // Two empty strings must parse to settings that are still empty, not to kept unknown fields.
    QVERIFY(ShowSettings::fromFields({QString(), QString()}).isEmpty()); // stray empty fields
    // With no length set, lengthOr returns its argument.
    QCOMPARE(ShowSettings().lengthOr(3600), 3600);
}

void TstShowSettings::fromFile_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("hasStart");
    QTest::addColumn<bool>("hasLength");
    // 86400 is one full day in seconds, so a start must stay below it; "start=0" in the good row
    // is accepted.
    QTest::newRow("start past midnight") << QStringList{"start=86400"} << false << false;
    QTest::newRow("negative length") << QStringList{"length=-5"} << false << false;
    QTest::newRow("no number") << QStringList{"start=5pm", "length=1e3"} << false << false;
    QTest::newRow("huge length") << QStringList{"length=99999999999"} << false << false;
    QTest::newRow("good") << QStringList{"start=0", "length=1800"} << true << true;
    // A key with no '=', an empty key and an empty value each leave their field unset.
    QTest::newRow("key without value") << QStringList{"start", "=5", "length="} << false << false;
}

void TstShowSettings::fromFile() {
    QFETCH(QStringList, fields);
    QFETCH(bool, hasStart);
    QFETCH(bool, hasLength);
    const ShowSettings s = ShowSettings::fromFields(fields);
    QCOMPARE(s.start.has_value(), hasStart);
    QCOMPARE(s.length.has_value(), hasLength);
}

void TstShowSettings::plannedStartAcrossMidnight_data() {
    QTest::addColumn<QDateTime>("near");
    QTest::addColumn<QDateTime>("start");
    const QDate d(2026, 12, 12);
    QTest::newRow("before the show") << QDateTime(d, QTime(22, 0)) << QDateTime(d, QTime(23, 30));
    // At 00:10 the next day the expected start is the previous evening's 23:30, the show still on
    // air; by noon it is that day's 23:30.
    QTest::newRow("on air past midnight") << QDateTime(d.addDays(1), QTime(0, 10)) << QDateTime(d, QTime(23, 30));
    QTest::newRow("next morning") << QDateTime(d.addDays(1), QTime(12, 0)) << QDateTime(d.addDays(1), QTime(23, 30));
}

void TstShowSettings::plannedStartAcrossMidnight() {
    QFETCH(QDateTime, near);
    QFETCH(QDateTime, start);
    ShowSettings s;
    // With no start set, plannedStart has no value.
    QVERIFY(!s.plannedStart(near));
    s.start = 23 * 3600 + 30 * 60;
    QCOMPARE(*s.plannedStart(near), start);
    // A set airDate wins over the date picked from near, whatever near is.
    s.airDate = QDate(2027, 1, 1);
    QCOMPARE(*s.plannedStart(near), QDateTime(QDate(2027, 1, 1), QTime(23, 30)));
}

QTEST_GUILESS_MAIN(TstShowSettings)
#include "tst_showsettings.moc"
