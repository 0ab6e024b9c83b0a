/*
 * Tests for EasyPrefs, which keeps preferences as name and value lines in one file inside a config
 * folder. Each test writes a raw file into a temporary folder, or points the config path at one,
 * and builds EasyPrefs on that folder. It then calls InitPrefFile to load the file, and reads or
 * changes values through the GetPref and SetPref calls. Changes reach the disk only when
 * WritePrefsFile runs. ScriptedDialogs records every question and notice and gives back scripted
 * answers, so the reset offer and the error messages can be checked without a window.
 */
#include "files/EasyPrefs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Button = Dialogs::Button;

namespace {
// The one file name every test uses; the first test checks that the prefs file path ends in
// exactly this name.
const QString kName = QStringLiteral("KestrelRundownprefs");

} // namespace

// Qt Test runs each slot once, and each slot with a _data partner once for every row its table
// adds.
class TstEasyPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesAnEmptyFileInTheConfigFolder();
    void reading_data();
    void reading();
    void writingKeepsOrderAndDuplicates();
    void valuesCannotBreakThePairs();
    void resetOffer_data();
    void resetOffer();
    void unusableFiles_data();
    void unusableFiles();
    void failedWriteSaysWhy();
    void loadprefsFillsTheSettings();
};

// XDG_CONFIG_HOME is changed only around the constructor and then restored; folder() still matches
// afterwards, so the folder is fixed when the object is built. The path's parent folders do not
// exist yet.
void TstEasyPrefs::firstStartCreatesAnEmptyFileInTheConfigFolder() {
    QTemporaryDir home;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    const QString config = home.filePath(QStringLiteral("not/yet/there"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    EasyPrefs prefs;
    qputenv("XDG_CONFIG_HOME", old);
    QCOMPARE(prefs.folder(), config);

    // A tool that only reads leaves no file behind.
    QVERIFY(prefs.readPrefFile(kName));
    QVERIFY(!QFileInfo::exists(prefs.prefFile()));

    ScriptedDialogs dialogs;
    // InitPrefFile with a dialogs object creates the missing folders and an empty file, and shows
    // no notice while doing so.
    prefs.InitPrefFile(kName, &dialogs);
    QCOMPARE(prefs.prefFile(), config + QStringLiteral("/KestrelRundownprefs"));
    QCOMPARE(readAll(prefs.prefFile()), QByteArray());
    QVERIFY(dialogs.informed.isEmpty());
    // No key is stored, so each getter returns exactly the default it was given.
    QCOMPARE(prefs.GetPrefNumber(QStringLiteral("ShowSeconds"), 3600), 3600);
    QCOMPARE(prefs.GetPrefString(QStringLiteral("FontName"), QStringLiteral("Lucida Grande")),
             QStringLiteral("Lucida Grande"));
    QCOMPARE(prefs.GetPrefBoolean(QStringLiteral("AutoPage"), true), true);
    QVERIFY(prefs.prefNames().isEmpty()); // reading a key never adds it
}

// Each row gives a raw file, a key, and what GetPrefString, GetPrefNumber and GetPrefBoolean
// should return. Pairs may end in CR, LF or CR LF, keys match in any case, and the first matching
// pair wins. A number takes its leading digits (12abc gives 12, abc gives 0) and saturates at the
// int maximum. Only true, in any case, reads as true; yes is false.
void TstEasyPrefs::reading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("key in other case") << QByteArray("Printfontsize\r12\r") << "PrintFontsize"
                                       << "12" << 12 << false;
    QTest::newRow("first match wins") << QByteArray("a\r1\rA\r2\r") << "a"
                                      << "1" << 1 << false;
    QTest::newRow("12abc") << QByteArray("n\r12abc\r") << "n"
                           << "12abc" << 12 << false;
    QTest::newRow("abc") << QByteArray("n\rabc\r") << "n"
                         << "abc" << 0 << false;
    QTest::newRow("huge number saturates") << QByteArray("n\r99999999999\r") << "n"
                                           << "99999999999" << 2147483647 << false;
    QTest::newRow("TRUE") << QByteArray("b\rTRUE\r") << "b"
                          << "TRUE" << 0 << true;
    QTest::newRow("yes is false") << QByteArray("b\ryes\r") << "b"
                                  << "yes" << 0 << false;
    // A trailing name with no value line still counts as a key with an empty value: the string
    // default is not used, the number reads 0 and the boolean false.
    QTest::newRow("odd number of lines") << QByteArray("x\r1\rlast") << "last"
                                         << "" << 0 << false;
    QTest::newRow("LF ends") << QByteArray("x\n1\ny\ntrue\n") << "y"
                             << "true" << 0 << true;
    QTest::newRow("CR LF ends") << QByteArray("x\r\n1\r\ny\r\n7\r\n") << "Y"
                                << "7" << 7 << false;
    // Two marks in a row before the first key are both skipped, so the key still reads as n.
    QTest::newRow("byte-order marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfn\r5\r") << "n"
                                      << "5" << 5 << false;
    QTest::newRow("invalid UTF-8") << QByteArray("f\r\xff"
                                                 "font\r")
                                   << "F"
                                   << QString::fromUtf8("\xef\xbf\xbd"
                                                        "font")
                                   << 0 << false;
}

void TstEasyPrefs::reading() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(bool, boolean);
    QTemporaryDir dir;
    writeFile(dir.filePath(kName), file);
    // The folder is given directly here, so no environment variable is needed.
    EasyPrefs prefs(dir.path());
    ScriptedDialogs dialogs;
    prefs.InitPrefFile(kName, &dialogs);
    QVERIFY(dialogs.informed.isEmpty());
    QCOMPARE(prefs.GetPrefString(key, QStringLiteral("default")), text);
    QCOMPARE(prefs.GetPrefNumber(key, -1), number);
    // Each default differs from the expected value (-1 for numbers, the opposite for booleans), so
    // a getter that fell back to its default would fail the check.
    QCOMPARE(prefs.GetPrefBoolean(key, !boolean), boolean);
}

// The file is read with LF endings and mixed-case duplicates of one key.
void TstEasyPrefs::writingKeepsOrderAndDuplicates() {
    QTemporaryDir dir;
    writeFile(dir.filePath(kName), "FontName\nCourier\nshowseconds\n1800\nFONTNAME\nTimes\n");
    EasyPrefs prefs(dir.path());
    prefs.InitPrefFile(kName);
    // A key set in another case overwrites only the first match, in place, and keeps the stored
    // spelling FontName; the later FONTNAME is left alone.
    prefs.SetPrefString(QStringLiteral("fontname"), QStringLiteral("Helvetica"));
    prefs.SetPrefNumber(QStringLiteral("ShowSeconds"), -30);
    // Keys not in the file are added at the end, in the order they were set; booleans are written
    // as false and true.
    prefs.SetPrefBoolean(QStringLiteral("AutoPage"), false);
    prefs.SetPrefFolderItem(QStringLiteral("Recent File"), QStringLiteral("/shows/late.rdk"));
    // Nothing reaches the disk before WritePrefsFile.
    QCOMPARE(readAll(prefs.prefFile()), QByteArray("FontName\nCourier\nshowseconds\n1800\nFONTNAME\nTimes\n"));
    QVERIFY(prefs.WritePrefsFile());
    // The rewrite ends every line with CR, even though the file was read with LF.
    QCOMPARE(readAll(prefs.prefFile()), QByteArray("FontName\rHelvetica\rshowseconds\r-30\rFONTNAME\rTimes\r"
                                                   "AutoPage\rfalse\rRecent File\r/shows/late.rdk\r"));
    prefs.SetPrefFolderItem(QStringLiteral("recent file"), QString()); // a null file deletes the key
    // DeletePref also removes only the first match, so FONTNAME with Times survives.
    prefs.DeletePref(QStringLiteral("fontname"));
    QVERIFY(prefs.WritePrefsFile());
    QCOMPARE(readAll(prefs.prefFile()), QByteArray("showseconds\r-30\rFONTNAME\rTimes\rAutoPage\rfalse\r"));
}

// A CR or LF inside a value would add a line and shift every later pair. The test expects each
// line break in a value to be written as a space, while a tab is kept as it is.
void TstEasyPrefs::valuesCannotBreakThePairs() {
    QTemporaryDir dir;
    EasyPrefs prefs(dir.path());
    prefs.InitPrefFile(kName);
    prefs.SetPrefString(QStringLiteral("Recent File"), QStringLiteral("/odd\nname\r.rdk"));
    prefs.SetPrefString(QStringLiteral("After"), QStringLiteral("tab\tkept"));
    QVERIFY(prefs.WritePrefsFile());
    EasyPrefs again(dir.path());
    again.InitPrefFile(kName);
    QCOMPARE(again.prefNames(), (QStringList{"Recent File", "After"}));
    QCOMPARE(again.prefItems(), (QStringList{"/odd name .rdk", "tab\tkept"}));
}

// requested is the reset flag passed to InitPrefFile, answers are the scripted replies, asked is
// how many questions are expected, and value is what ShowSeconds should read afterwards.
void TstEasyPrefs::resetOffer_data() {
    QTest::addColumn<bool>("requested");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("value");
    QTest::newRow("not requested") << false << QList<Button>{} << 0 << "1800";
    // Answering Action clears the stored pairs, so the default 3600 comes back; the file still
    // exists afterwards.
    QTest::newRow("Yes deletes") << true << QList<Button>{Button::Action} << 1 << "3600";
    QTest::newRow("No keeps") << true << QList<Button>{Button::Cancel} << 1 << "1800";
}

void TstEasyPrefs::resetOffer() {
    QFETCH(bool, requested);
    QFETCH(QList<Button>, answers);
    QFETCH(int, asked);
    QFETCH(QString, value);
    QTemporaryDir dir;
    writeFile(dir.filePath(kName), "ShowSeconds\r1800\r");
    EasyPrefs prefs(dir.path());
    ScriptedDialogs dialogs;
    dialogs.answers = answers;
    // The question is asked only when a reset is requested, and no notice follows whatever the
    // answer.
    prefs.InitPrefFile(kName, &dialogs, requested);
    QCOMPARE(dialogs.asked.size(), asked);
    if (asked)
        QCOMPARE(dialogs.asked[0], QStringLiteral("Reset preferences to default?"));
    QVERIFY(dialogs.informed.isEmpty());
    QCOMPARE(prefs.GetPrefString(QStringLiteral("ShowSeconds"), QStringLiteral("3600")), value);
    QVERIFY(QFileInfo(prefs.prefFile()).isFile());
}

// Each row sets up a case where InitPrefFile cannot use the file, and lists the notices expected
// in order; each notice is compared only by its start.
void TstEasyPrefs::unusableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QStringList>("messages");
    const QString cannot = QStringLiteral("Cannot init prefs file");
    QTest::newRow("a folder where the file should be") << "folder" << false << QStringList{cannot};
    QTest::newRow("the folder cannot be made") << "file as folder" << false << QStringList{cannot};
    // An 8 MiB file (8 << 20 bytes) is refused for its size.
    QTest::newRow("too large") << "large" << false << QStringList{cannot};
    // With a reset requested and answered Action, deleting a folder fails first and then loading
    // fails, giving two notices.
    QTest::newRow("reset cannot delete it")
        << "folder" << true
        << QStringList{QStringLiteral("Failed to delete preferences. Please check permissions for "), cannot};
}

void TstEasyPrefs::unusableFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, reset);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder).mkpath(kName + QStringLiteral("/inside")));
    } else if (kind == QLatin1String("file as folder")) {
        // A plain file named config makes the folder config/sub impossible to create.
        writeFile(dir.filePath(QStringLiteral("config")), "x");
        folder = dir.filePath(QStringLiteral("config/sub"));
    } else {
        QFile large(dir.filePath(kName));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(8 << 20));
    }
    EasyPrefs prefs(folder);
    ScriptedDialogs dialogs;
    // Action answers a reset question if one is asked; rows without a reset never ask one.
    dialogs.setNextAnswer(Button::Action);
    prefs.InitPrefFile(kName, &dialogs, reset);
    QCOMPARE(dialogs.informed.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(dialogs.informed[i].startsWith(messages[i]), qPrintable(dialogs.informed[i]));
    if (reset)
        QVERIFY(dialogs.informed[0].endsWith(QFileInfo(prefs.prefFile()).absoluteFilePath()));
    // The program runs on with the defaults.
    QVERIFY(prefs.prefNames().isEmpty());
    QCOMPARE(prefs.GetPrefNumber(QStringLiteral("ShowSeconds"), 3600), 3600);
}

// A good write comes first, so the later failure comes only from the folder that takes the file's
// place.
void TstEasyPrefs::failedWriteSaysWhy() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("prefs"));
    EasyPrefs prefs(folder);
    prefs.InitPrefFile(kName);
    prefs.SetPrefNumber(QStringLiteral("ShowSeconds"), 1800);
    QVERIFY(prefs.WritePrefsFile());
    // The file's place is taken by a folder: the write fails, says why, and the folder stays.
    QVERIFY(QFile::remove(prefs.prefFile()) && QDir().mkpath(prefs.prefFile() + QStringLiteral("/x")));
    QString error;
    // The write must fail and fill error, and it must not remove the folder in its way.
    QVERIFY(!prefs.WritePrefsFile(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(prefs.prefFile()).isDir());

    // This object never ran InitPrefFile, so it has no file to write to, and WritePrefsFile must
    // still report a reason.
    EasyPrefs never(folder);
    QVERIFY(!never.WritePrefsFile(&error)); // InitPrefFile was never run
    QVERIFY(!error.isEmpty());
}

// readPrefText loads pairs from text without a file; loadprefs then copies them into the globals
// and the document. Keys match in any case, 1800x reads as 1800 under the leading-digits rule, and
// False turns autopage off.
void TstEasyPrefs::loadprefsFillsTheSettings() {
    DocFixture f;
    f.prefs->readPrefText("printfontsize\r14\rFontName\rDejaVu Sans\rShowSeconds\r1800x\rAutoPage\rFalse\r");
    f.doc->loadprefs();
    QCOMPARE(f.globals.printfontsize(), 14);
    QCOMPARE(f.globals.myfontname(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.globals.showseconds(), 1800);
    QVERIFY(!f.doc->autopage());
}

QTEST_GUILESS_MAIN(TstEasyPrefs)
#include "tst_easyprefs.moc"
