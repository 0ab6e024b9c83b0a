/*
 * Table-driven tests for TimeText, which reads rundown time strings into seconds and formats
 * seconds as clock text and back-time text. It also filters keys in the Time editor and the
 * show-length fields, and normalises typed entries before they are stored. Each _data slot feeds
 * rows to the check slot of the same name through QFETCH.
 */
#include "timing/TimeText.h"

#include <QTest>

class TstTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void displayForms_data();
    void displayForms();
    void backTimeForms_data();
    void backTimeForms();
    void editorKeys_data();
    void editorKeys();
    void typedTimes_data();
    void typedTimes();
    void showLengthFields();
};

// Worked examples: "1:75" is 60 + 75 = 135; "1:2:3" ignores the text after the second colon and
// gives 62; "-1:30" is -60 + 30 = -30, because the sign belongs to the minutes; "1.9:2.9"
// truncates both parts to 62. Minutes saturate at the int maximum before the multiplication by 60,
// and seconds saturate at the int minimum. Only text without a colon is Invalid.
void TstTimeText::reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("seconds");
    const int none = int(TimeText::Kind::NoTime), bad = int(TimeText::Kind::Invalid), ok = int(TimeText::Kind::Valid);
    QTest::newRow("empty") << "" << none << qint64(0);
    QTest::newRow(":30") << ":30" << ok << qint64(30);
    QTest::newRow("5:") << "5:" << ok << qint64(300);
    QTest::newRow("0:00 still timed") << "0:00" << ok << qint64(0);
    QTest::newRow("90:00") << "90:00" << ok << qint64(5400);
    QTest::newRow("1:75") << "1:75" << ok << qint64(135);
    QTest::newRow("trailing words") << "2:30 approx" << ok << qint64(150);
    QTest::newRow("no colon") << "abc" << bad << qint64(0);
    QTest::newRow("letters around colon") << "ab:cd" << ok << qint64(0);
    QTest::newRow("second colon is not a separator") << "1:2:3" << ok << qint64(62);
    QTest::newRow("negative minutes") << "-1:30" << ok << qint64(-30);
    QTest::newRow("fraction truncates") << "1.9:2.9" << ok << qint64(62);
    QTest::newRow("negative fraction toward zero") << "-0.9:10" << ok << qint64(10);
    QTest::newRow("minutes saturate") << "99999999999999999999:00" << ok << qint64(2147483647) * 60;
    QTest::newRow("seconds saturate low") << "0:-99999999999999" << ok << qint64(-2147483648LL);
    QTest::newRow("exponent is not read") << "1e400:5" << ok << qint64(65);
    QTest::newRow("leading blank") << " 2:05" << ok << qint64(125);
}

void TstTimeText::reading() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(qint64, seconds);
    const TimeText::Reading r = TimeText::read(text);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.seconds, seconds);
}

// Values wrap within a day before display: 90000 becomes 90000 - 86400 = 3600, shown as "1:00:00",
// and -30 becomes 86370, shown as "23:59:30". Hours appear only from one hour up.
void TstTimeText::displayForms_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00";
    QTest::newRow("4:05") << qint64(245) << "4:05";
    QTest::newRow("59:59") << qint64(3599) << "59:59";
    QTest::newRow("one hour") << qint64(3600) << "1:00:00";
    QTest::newRow("2:15:30") << qint64(8130) << "2:15:30";
    QTest::newRow("25 hours wraps") << qint64(90000) << "1:00:00";
    QTest::newRow("negative wraps late") << qint64(-30) << "23:59:30";
    // The expected text comes from display itself, applied to the value already reduced modulo one
    // day.
    QTest::newRow("huge") << qint64(2147483647) * 60 << TimeText::display((qint64(2147483647) * 60) % 86400);
}

void TstTimeText::displayForms() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(TimeText::display(value), text);
}

// Back times show no wrap. Early values take a minus sign with minutes up to 60, so -725 gives
// "-12:05". The last two rows produce a leading "?" instead.
void TstTimeText::backTimeForms_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << qint64(3345) << "55:45";
    QTest::newRow("long") << qint64(3600 * 10 + 5) << "10:00:05";
    QTest::newRow("just early") << qint64(-30) << "-0:30";
    QTest::newRow("early 12:05") << qint64(-725) << "-12:05";
    QTest::newRow("early one hour") << qint64(-3600) << "-60:00";
    QTest::newRow("eleven hours") << qint64(11 * 3600 + 65) << "?1:05";
    QTest::newRow("more than an hour early") << qint64(-3601) << "?59:59";
}

void TstTimeText::backTimeForms() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(TimeText::backTime(value), text);
}

void TstTimeText::editorKeys_data() {
    // Types the keys one by one, caret at the end, as the Time editor's filter lets them through.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    // Keys are checked one at a time at the caret. Right after the colon a 7 is refused but a 0 is
    // taken, and a refused letter or second colon is simply dropped, so later keys still join what
    // came before.
    QTest::newRow("7 refused after colon") << "4:7"
                                           << "4:";
    QTest::newRow("0 then 7") << "4:07"
                              << "4:07";
    QTest::newRow("long minutes") << "75:30"
                                  << "75:30";
    QTest::newRow("second colon refused") << "1:2:3"
                                          << "1:23";
    QTest::newRow("letters refused") << "a1b:c5"
                                     << "1:5";
}

void TstTimeText::editorKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QString text;
    for (QChar k : keys)
        if (TimeText::timeEditorKey(text, int(text.size()), k) == TimeText::KeyAction::Accept)
            text.append(k);
    QCOMPARE(text, result);
    // Carriage return commits, tab moves to the next cell, and backspace is accepted like an edit
    // key.
    QCOMPARE(TimeText::timeEditorKey(u"1:", 2, QChar(13)), TimeText::KeyAction::Commit);
    QCOMPARE(TimeText::timeEditorKey(u"1:", 2, QChar(9)), TimeText::KeyAction::NextCell);
    QCOMPARE(TimeText::timeEditorKey(u"1:", 2, QChar(8)), TimeText::KeyAction::Accept);
    // A 7 is fine anywhere but right after the colon.
    QCOMPARE(TimeText::timeEditorKey(u"1:", 1, QChar(u'7')), TimeText::KeyAction::Accept);
}

// What the Time editor stores; "(refused)" where the text is not taken.
void TstTimeText::typedTimes_data() {
    // A bare number counts seconds and becomes minutes:seconds with no hour part, so 90 gives 1:30
    // and 3600 gives 60:00. Text with a colon is kept as typed unless its seconds reach 60 or have
    // three digits. Non-numeric text is stored unchanged, and a number too large is refused.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString refused = QStringLiteral("(refused)");
    QTest::newRow("seconds") << "30"
                             << "0:30";
    QTest::newRow("over a minute") << "90"
                                   << "1:30";
    QTest::newRow("zero") << "0"
                          << "0:00";
    QTest::newRow("leading zeros") << "007"
                                   << "0:07";
    QTest::newRow("an hour stays minutes") << "3600"
                                           << "60:00";
    QTest::newRow("empty: no time") << ""
                                    << "";
    QTest::newRow("minutes and seconds kept") << "1:30"
                                              << "1:30";
    QTest::newRow("minutes only") << "5:"
                                  << "5:";
    QTest::newRow("seconds only") << ":59"
                                  << ":59";
    QTest::newRow("seconds of 60") << "1:60" << refused;
    QTest::newRow("seconds of 75") << "1:75" << refused;
    QTest::newRow("three-digit seconds") << "1:075" << refused;
    QTest::newRow("absurd number") << "99999999999999999999" << refused;
    QTest::newRow("not a number, as it was") << "abc"
                                             << "abc";
}

void TstTimeText::typedTimes() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // A refused entry comes back as an empty optional, shown here as "(refused)".
    const std::optional<QString> got = TimeText::typedTime(typed);
    QCOMPARE(got.value_or(QStringLiteral("(refused)")), stored);
    // A number of seconds is stored as a time that reads as that many seconds.
    if (got && !typed.contains(u':') && got->contains(u':'))
        QCOMPARE(TimeText::read(*got).seconds, typed.toLongLong());
}

// Minutes are the whole length in minutes, zero-padded to two digits with no hours, and seconds
// always take two digits. clampSecondsField caps the seconds at 59. showLengthFromFields reads
// empty fields as 0 and saturates at the int maximum: "90" and "30" give 90 * 60 + 30 = 5430.
void TstTimeText::showLengthFields() {
    QCOMPARE(TimeText::showMinutesField(3600), QStringLiteral("60"));
    QCOMPARE(TimeText::showSecondsField(3600), QStringLiteral("00"));
    QCOMPARE(TimeText::showMinutesField(65), QStringLiteral("01"));
    QCOMPARE(TimeText::clampSecondsField(QStringLiteral("75")), QStringLiteral("59"));
    QCOMPARE(TimeText::clampSecondsField(QStringLiteral("5")), QStringLiteral("5"));
    QCOMPARE(TimeText::showLengthFromFields(u"90", u"30"), 5430);
    QCOMPARE(TimeText::showLengthFromFields(u"", u""), 0);
    QCOMPARE(TimeText::showLengthFromFields(u"99999999999", u"59"), 2147483647);
    QVERIFY(!TimeText::showFieldKeyAccepted(QChar(u'a')));
    QVERIFY(TimeText::showFieldKeyAccepted(QChar(u'7')));
    QVERIFY(TimeText::showFieldKeyAccepted(QChar(8)));
}

QTEST_GUILESS_MAIN(TstTimeText)
#include "tst_timetext.moc"
