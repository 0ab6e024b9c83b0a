/*
 * Tests PrefsForm's static helpers, which turn the stored preferences into the form's shown values
 * (opening) and apply an edited form (accept). opening reads print size, font and show length from
 * Globals and the settings store, and maps each to a list entry or padded text. accept writes the
 * values into Globals and the pref file and sends Globals::settingsChanged once. It rewrites the
 * writers list only when a row changed, and still applies the settings when the file cannot be
 * written. Documents share the style object held by Globals, so a font change reaches every open
 * window's cells.
 */
#include "model/PrefsForm.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Name passed to InitPrefFile by the tests that need a real pref file on disk to read back.
const QString kPrefsName = QStringLiteral("KestrelRundownprefs");

// Builds Values in the field order print size, font, minutes, seconds, writers, so each expected
// form fits in one comparison.
PrefsForm::Values form(const QString& size, const QString& font, const QString& min, const QString& sec,
                       const QStringList& writers) {
    return {size, font, min, sec, writers};
}
} // namespace

class TstPrefsForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printSizeIndex_data();
    void printSizeIndex();
    void fontIndex_data();
    void fontIndex();
    void openingShowsTheSettingsOfThisRun();
    void okStoresTheSettingsAndTellsTheDocuments();
    void okStoresChangedWritersOnly();
    void okWithAFileThatCannotBeWritten();
    void confirmedSettingsReachEveryDocument();
    void theStoreIsTheOnlyCopy();
};

void TstPrefsForm::printSizeIndex_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << 10 << "10";
    QTest::newRow("first") << 6 << "6";
    QTest::newRow("last") << 16 << "16";
    // A size that is not in the list is not rounded to 10 or 12; it falls to index 0, which shows
    // "6".
    QTest::newRow("hand-edited 11 shows the first") << 11 << "6";
    QTest::newRow("unreadable value 0") << 0 << "6";
}

void TstPrefsForm::printSizeIndex() {
    QFETCH(int, size);
    QFETCH(QString, shown);
    // The size list is fixed; every expected index in the data rows depends on this exact order.
    QCOMPARE(PrefsForm::printSizes(), (QStringList{"6", "8", "9", "10", "12", "14", "16"}));
    // value() gives an empty string for an index out of range, so a bad index fails the comparison
    // instead of crashing.
    QCOMPARE(PrefsForm::printSizes().value(PrefsForm::printSizeIndex(size)), shown);
}

void TstPrefsForm::fontIndex_data() {
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<int>("index");
    const QStringList fonts{"Alpha", "DejaVu Sans", "dejavu sans", "Liberation Serif"};
    QTest::newRow("installed") << fonts << "Liberation Serif"
                               << "Alpha" << 3;
    // "DEJAVU SANS" matches both index 1 and index 2 when case is ignored; the expected 2 shows
    // the search keeps the later match.
    QTest::newRow("letter case ignored, the last match wins") << fonts << "DEJAVU SANS"
                                                              << "Alpha" << 2;
    // The fallback name is also matched ignoring case, so "liberation serif" finds index 3.
    QTest::newRow("missing font: the general font") << fonts << "Lucida Grande"
                                                    << "liberation serif" << 3;
    QTest::newRow("neither installed: the first") << fonts << "Lucida Grande"
                                                  << "Sans Serif" << 0;
    QTest::newRow("empty name") << fonts << ""
                                << "" << 0;
    // With no fonts there is no index to fall back to, so the result is -1 rather than 0.
    QTest::newRow("no fonts at all") << QStringList() << "Lucida Grande"
                                     << "Sans" << -1;
}

void TstPrefsForm::fontIndex() {
    QFETCH(QStringList, fonts);
    QFETCH(QString, name);
    QFETCH(QString, fallback);
    QFETCH(int, index);
    QCOMPARE(PrefsForm::fontIndex(fonts, name, fallback), index);
}

void TstPrefsForm::openingShowsTheSettingsOfThisRun() {
    const QStringList fonts{"Alpha", "Beta", "Gamma"};
    Globals fresh;
    // A fresh Globals gives size 10, a 60-minute show and a single empty writer row, and takes the
    // font from the third argument.
    QCOMPARE(PrefsForm::opening(fresh, fonts, "Beta"), form("10", "Beta", "60", "00", {""}));

    SeamsFixture f;
    f.globals.setUp(*f.prefs);
    Globals& changed = f.globals;
    Settings::PrintFontSize.write(*f.prefs, 11);
    Settings::FontName.write(*f.prefs, QStringLiteral("gamma"));
    // 5430 seconds is 90 minutes and 30 seconds; "gamma" matches "Gamma" ignoring case, and size
    // 11 shows "6".
    Settings::ShowSeconds.write(*f.prefs, 5430);
    changed.lists().setWriters({QString(), QStringLiteral("Ann"), QStringLiteral(" Bob ")});
    QCOMPARE(PrefsForm::opening(changed, fonts, "Beta"), form("6", "Gamma", "90", "30", {"", "Ann", " Bob "}));
    Settings::ShowSeconds.write(*f.prefs, 59);
    // 59 seconds is zero whole minutes, padded to two digits as "00".
    QCOMPARE(PrefsForm::opening(changed, fonts, "Beta").minutes, QStringLiteral("00"));
}

void TstPrefsForm::okStoresTheSettingsAndTellsTheDocuments() {
    SeamsFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.globals.setUp(*f.prefs);
    const quint64 generation = f.globals.mystyle()->generation();
    QSignalSpy settings(&f.globals, &Globals::settingsChanged);

    QString error;
    QVERIFY(PrefsForm::accept(form("14", "Liberation Serif", "90", "75", {""}), f.globals, *f.prefs, &error));
    QCOMPARE(f.globals.printfontsize(), 14);
    QCOMPARE(f.globals.myfontname(), QStringLiteral("Liberation Serif"));
    // The seconds field "75" is held to 59, so 90 * 60 + 59 = 5459, the value the file also holds.
    QCOMPARE(f.globals.showseconds(), 90 * 60 + 59); // the seconds field never holds more than 59
    QCOMPARE(f.globals.mystyle()->FontName, QStringLiteral("Liberation Serif"));
    // accept raises the shared style's generation counter when it changes the style.
    QVERIFY(f.globals.mystyle()->generation() > generation);
    // Each key and each value in the pref file is followed by a carriage return.
    QCOMPARE(readAll(f.prefs->prefFile()),
             QByteArray("Printfontsize\r14\rFontName\rLiberation Serif\rShowSeconds\r5459\r"));
    // One settingsChanged for the whole accept, not one per setting.
    QCOMPARE(settings.size(), 1);
}

void TstPrefsForm::okStoresChangedWritersOnly() {
    SeamsFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.globals.setUp(*f.prefs);
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann")});
    QSignalSpy writers(&f.globals.lists(), &RundownLists::writersChanged);
    const QString writersFile = f.dir.filePath(QStringLiteral("KRDwriters.ini"));

    // Unchanged rows (an empty row is no change): the list files are left alone.
    QVERIFY(PrefsForm::accept(form("10", "A", "60", "00", {"", "Ann", ""}), f.globals, *f.prefs));
    // No writers file is created when no row changed.
    QVERIFY(!QFileInfo::exists(writersFile));
    QCOMPARE(writers.size(), 0);

    // Changed rows are stored as the writers editor stores them, and read back.
    QVERIFY(PrefsForm::accept(form("10", "A", "60", "00", {"", " Cy ", "", "Ann"}), f.globals, *f.prefs));
    // Of input {"", " Cy ", "", "Ann"}, the empty row between the names is dropped; the leading
    // empty row and the spaces round " Cy " stay.
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", " Cy ", "Ann"}));
    QCOMPARE(readAll(writersFile), QByteArray("\r Cy \rAnn\r\r"));
    QCOMPARE(writers.size(), 1);
}

void TstPrefsForm::okWithAFileThatCannotBeWritten() {
    SeamsFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    // The file's place is taken by a folder.
    QVERIFY(QFile::remove(f.prefs->prefFile()) && QDir().mkpath(f.prefs->prefFile() + QStringLiteral("/x")));
    f.globals.setUp(*f.prefs);
    QSignalSpy settings(&f.globals, &Globals::settingsChanged);
    QString error;
    // accept returns false and fills error when the pref file cannot be written.
    QVERIFY(!PrefsForm::accept(form("8", "A", "1", "05", {""}), f.globals, *f.prefs, &error));
    QVERIFY(!error.isEmpty());
    // The run goes on with the confirmed settings.
    QCOMPARE(f.globals.printfontsize(), 8);
    // The form's "1" and "05" give 1 * 60 + 5 = 65 seconds, applied to Globals despite the failed
    // write.
    QCOMPARE(f.globals.showseconds(), 65);
    QCOMPARE(settings.size(), 1);
}

void TstPrefsForm::confirmedSettingsReachEveryDocument() {
    DocFixture f;
    f.prefs->InitPrefFile(kPrefsName);
    f.addTimedRows({"10:00", "5:00"});
    // With a 60-minute show, rows of 10:00 and 5:00 give back times 60 - 15 = 45:00 and 60 - 5 =
    // 55:00.
    QCOMPARE(f.column(12), (QStringList{"45:00", "55:00"})); // counted back from the hour
    // A second window opening shares the styles the first document's cells carry.
    RundownDocument second(f.globals, *f.prefs, f.clock, &f.dialogs, &f.measurer);
    second.Event_Open();
    addRowsAsRead(second, {"A1|Weather|n|n"});
    // The first document's cell style is the very object Globals holds, not a copy of it.
    const StyleGridStylePtr firstStyle = f.grid().effectiveStyle(2, 1);
    QCOMPARE(firstStyle, f.globals.mystyle());
    const bool saved = f.doc->saveflag();

    // Passing the current writers leaves the writers list unchanged, so only the settings are
    // applied.
    QVERIFY(PrefsForm::accept(form("10", "Liberation Serif", "30", "00", f.globals.lists().writers()), f.globals,
                              *f.prefs));
    for (RundownDocument* doc : {f.doc.get(), &second}) {
        QCOMPARE(doc->rundown().StartupMacFont, QStringLiteral("Liberation Serif"));
        QCOMPARE(doc->rundown().effectiveStyle(2, 1)->FontName, QStringLiteral("Liberation Serif"));
    }
    // The style pointer taken before accept sees the new font, so the object was changed in place.
    QCOMPARE(firstStyle->FontName, QStringLiteral("Liberation Serif"));
    // Tracker colours keep following the grid's font.
    QVERIFY(second.rundown().effectiveStyle(3, 1)->FontName.isEmpty());
    // The back times count from the new length at once; that is no edit of the rundown.
    QCOMPARE(f.column(12), (QStringList{"15:00", "25:00"}));
    // The recount leaves the save flag as it was before accept.
    QCOMPARE(f.doc->saveflag(), saved);
}

// A value in the store (put there by the command-line tool's show length, say) is what every reader
// sees at once: nothing holds an older copy that would need reloading.
void TstPrefsForm::theStoreIsTheOnlyCopy() {
    DocFixture f;
    f.addTimedRows({"10:00", "5:00"});
    Settings::PrintFontSize.write(*f.prefs, 12);
    Settings::FontName.write(*f.prefs, QStringLiteral("Beta"));
    Settings::ShowSeconds.write(*f.prefs, 1800);
    // opening reads the values written straight to the store, with no accept in between.
    QCOMPARE(PrefsForm::opening(f.globals, {"Alpha", "Beta"}, "Alpha"),
             form("12", "Beta", "30", "00", f.globals.lists().writers()));
    f.doc->additup(1);
    // additup recounts from the stored 1800 seconds: 30 - 15 = 15:00 and 30 - 5 = 25:00.
    QCOMPARE(f.column(12), (QStringList{"15:00", "25:00"}));
}

QTEST_GUILESS_MAIN(TstPrefsForm)
#include "tst_prefsform.moc"
