/*
 * Builds ShowDialog from a ShowSettings, a fallback length in seconds and a date, finds its fields
 * by object name, and reads back what settings() returns. The first test checks what the fields
 * show on opening, both for empty settings and for filled ones; the second types into them and
 * checks the settings given back.
 */
#include "ui/dialogs/DurationField.h"
#include "ui/dialogs/ShowDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

// The Show dialog opens on the rundown's settings (or the preferences' length) and gives back what
// its fields hold, optional parts left out when switched off.
class TstShowDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheSettings();
    void givesBackTheFields();
};

void TstShowDialog::opensOnTheSettings() {
    // Empty settings take their length from the 3600 passed in, shown as 60 minutes and 00
    // seconds.
    ShowDialog fresh(ShowSettings{}, 3600, QDate(2026, 12, 12));
    QCOMPARE(fresh.findChild<QLineEdit*>("lengthMinutes")->text(), "60");
    QCOMPARE(fresh.findChild<QLineEdit*>("lengthSeconds")->text(), "00");
    QVERIFY(!fresh.findChild<QCheckBox*>("hasStart")->isChecked());
    QVERIFY(!fresh.findChild<QTimeEdit*>("start")->isEnabled());
    // The air date field shows the passed date even though its box is off, so settings() gives
    // back an invalid date.
    QCOMPARE(fresh.findChild<QDateEdit*>("airDate")->date(), QDate(2026, 12, 12));
    const ShowSettings untouched = fresh.settings();
    QVERIFY(!untouched.start && !untouched.airDate.isValid());
    QCOMPARE(untouched.length, 3600); // confirmed: the rundown keeps its own length from now on

    ShowSettings s;
    s.name = QStringLiteral("Evening News");
    // 17:30 as seconds since midnight, 63000.
    s.start = 17 * 3600 + 30 * 60;
    // 1710 seconds shows as 28 minutes and 30 seconds.
    s.length = 1710;
    // Fields the dialog does not show are carried through, so the whole settings compare equal.
    s.otherFields = {QStringLiteral("later=1")};
    ShowDialog dialog(s, 3600, QDate(2026, 12, 12));
    QCOMPARE(dialog.findChild<QLineEdit*>("lengthMinutes")->text(), "28");
    QCOMPARE(dialog.findChild<QLineEdit*>("lengthSeconds")->text(), "30");
    QVERIFY(dialog.findChild<QTimeEdit*>("start")->isEnabled());
    QCOMPARE(dialog.settings(), s);
}

void TstShowDialog::givesBackTheFields() {
    ShowDialog dialog(ShowSettings{}, 3600, QDate(2026, 12, 12));
    // Spaces at the ends are dropped and the run inside is cut to one, giving "Late Edition".
    QTest::keyClicks(dialog.findChild<QLineEdit*>("showName"), "  Late   Edition ");
    dialog.findChild<QCheckBox*>("hasStart")->setChecked(true);
    dialog.findChild<QTimeEdit*>("start")->setTime(QTime(23, 30, 15));
    dialog.findChild<QCheckBox*>("hasAirDate")->setChecked(true);
    dialog.findChild<QDateEdit*>("airDate")->setDate(QDate(2026, 12, 31));
    auto* minutes = dialog.findChild<QLineEdit*>("lengthMinutes");
    minutes->selectAll();
    // The x is dropped, leaving 29 minutes; the seconds stay 00, so the length is 1740.
    QTest::keyClicks(minutes, "2x9");
    const ShowSettings s = dialog.settings();
    QCOMPARE(s.name, "Late Edition");
    QCOMPARE(s.start, 23 * 3600 + 30 * 60 + 15);
    QCOMPARE(s.airDate, QDate(2026, 12, 31));
    QCOMPARE(s.length, 29 * 60);
    // Switching the box off leaves start empty, even though the time field still holds 23:30:15.
    dialog.findChild<QCheckBox*>("hasStart")->setChecked(false);
    QVERIFY(!dialog.settings().start);
}

QTEST_MAIN(TstShowDialog)
#include "tst_showdialog.moc"
