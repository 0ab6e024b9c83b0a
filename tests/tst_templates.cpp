/*
 * Tests the ways a new rundown starts from existing material. Templates lists, saves, reads and
 * names template files, merging a user folder with the shipped ones under kShipped. NextShow turns
 * an encoded document into the next show's document. RecentFiles keeps a most-recent list, both as
 * a pure function and inside preferences. Most checks round-trip bytes through
 * DocumentFile::encode and parse, then inspect the fields.
 */
#include "files/DocumentFile.h"
#include "files/NextShow.h"
#include "files/RecentFiles.h"
#include "files/Settings.h"
#include "files/Templates.h"
#include "rundown/RundownColumns.h"
#include "rundown/ShowSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace RundownColumns;

namespace {
// Prefixes shipped templates with "shipped:", so one list comparison checks both the order and
// where each template came from.
QStringList names(const std::vector<Templates::Template>& list) {
    QStringList out;
    for (const Templates::Template& t : list)
        out << (t.shipped ? QStringLiteral("shipped:") : QString()) + t.name;
    return out;
}
// Shipped templates are read from the source tree's resources folder, reached relative to the test
// data directory defined at build time.
const QString kShipped = QStringLiteral(KESTREL_TEST_DATA "/../../resources/templates");
} // namespace

// Starting a rundown from another: templates, tomorrow's show from tonight's, and the recent files.
class TstTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listAndSave();
    void shippedTemplatesAreRundowns();
    void fileName_data();
    void fileName();
    void nextShow();
    void recentAdded_data();
    void recentAdded();
    void recentInPreferences();
};

// The user folder does not exist at first: listing then shows only the shipped templates, and save
// must create the folder.
void TstTemplates::listAndSave() {
    QTemporaryDir home;
    const QString user = home.filePath(QStringLiteral("data/templates")); // not there yet
    QCOMPARE(names(Templates::list(user, kShipped)), (QStringList{"shipped:Half-Hour Newscast", "shipped:Two Blocks"}));

    QString path, error;
    // The bytes are written as given, tab and carriage return included, and read back unchanged
    // below. The file name keeps the name's lower case.
    QVERIFY2(Templates::save(QStringLiteral("two blocks"), "640\t423\r", user, &path, &error), qPrintable(error));
    QCOMPARE(path, QDir(user).filePath(QStringLiteral("two blocks.rdk")));
    // The colon and the slash each become a hyphen in the file name, as the list below shows.
    QVERIFY(Templates::save(QStringLiteral("Late: news/weekend"), "x", user));
    // The user's come first and replace a shipped one of the same name, whatever its case.
    QCOMPARE(names(Templates::list(user, kShipped)),
             (QStringList{"Late- news-weekend", "two blocks", "shipped:Half-Hour Newscast"}));
    QByteArray bytes;
    // Index 1 is the saved "two blocks", which hides the shipped template of the same name.
    QVERIFY(Templates::read(Templates::list(user, kShipped)[1], &bytes));
    QCOMPARE(bytes, QByteArray("640\t423\r"));

    // A name of only blanks gives an empty file name, so save fails and reports an error; a null
    // path pointer is accepted.
    QVERIFY(!Templates::save(QStringLiteral("  "), "x", user, nullptr, &error));
    QVERIFY(!error.isEmpty());
}

// Every shipped template must parse with Count columns, have at least three rows, and contain a
// row whose PG field is Break.
void TstTemplates::shippedTemplatesAreRundowns() {
    for (const Templates::Template& t : Templates::list(QString(), kShipped)) {
        QByteArray bytes;
        QVERIFY(Templates::read(t, &bytes));
        DocumentFile::Contents contents;
        QVERIFY(DocumentFile::parse(bytes, Count, &contents));
        QVERIFY2(contents.rowCount() >= 3, qPrintable(t.name));
        bool hasBreak = false;
        for (qsizetype y = 1; y <= contents.rowCount(); ++y)
            hasBreak = hasBreak || contents.field(y, PG) == QLatin1String("Break");
        QVERIFY2(hasBreak, qPrintable(t.name));
    }
}

// Separators and reserved characters each become a hyphen, runs of blanks collapse to one space
// and are trimmed, and leading dots are dropped. A blank name gives an empty string rather than a
// bare extension.
void TstTemplates::fileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Evening News"
                           << "Evening News.rdk";
    QTest::newRow("blanks collapse") << "  Evening \t News "
                                     << "Evening News.rdk";
    QTest::newRow("separators and reserved characters") << "a/b\\c:d*e?f\"g<h>i|j"
                                                        << "a-b-c-d-e-f-g-h-i-j.rdk";
    QTest::newRow("no hidden file") << "..news"
                                    << "news.rdk";
    QTest::newRow("blank") << "   "
                           << "";
}

void TstTemplates::fileName() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(Templates::fileName(name), file);
}

// Builds a four-row rundown with letters in S and V, a break, on-air times and a block budget,
// then encodes it with show settings and checks what NextShow keeps. Traced: row 1's "a" and "d"
// become "n", row 2's "w" stays, the break stays empty, and row 4's "P" becomes "n" while "e"
// stays.
void TstTemplates::nextShow() {
    StyleGrid grid(Count);
    const QStringList texts[] = {
        {"A1", "Open", "a", "d", "", "", "", "", "0:30"},
        {"A2", "Lead", "w", "n", "", "", "", "", "1:30"},
        {"Break", "Break One"},
        {"B1", "Later", "P", "e", "", "", "", "", "2:00"},
    };
    for (const QStringList& row : texts) {
        grid.AppendRow();
        for (int x = 1; x <= row.size(); ++x)
            grid.setCellText(x, grid.Rows(), row[x - 1]);
    }
    RowExtras aired;
    aired.onAir = 1'700'000'000;
    aired.otherFields << QStringLiteral("later=kept");
    // Row extras travel as field lists. The unknown later=kept field must survive while the on-air
    // time is cleared.
    grid.setRowExtras(1, aired.toFields());
    RowExtras last;
    last.onAir = 1'700'000'100;
    last.offAir = 1'700'000'300;
    grid.setRowExtras(4, last.toFields());
    RowExtras block;
    block.budget = 600;
    grid.setRowExtras(3, block.toFields());
    ShowSettings show;
    show.name = QStringLiteral("Late News");
    show.airDate = QDate(2026, 12, 31);
    show.start = 22 * 3600;

    QByteArray next;
    // Encoded with a window size of 700 by 480 and the show settings as window extras; NextShow
    // must keep the width.
    QVERIFY(NextShow::fromDocument(DocumentFile::encode(grid, 700, 480, nullptr, show.toFields()), &next));
    DocumentFile::Contents c;
    QVERIFY(DocumentFile::parse(next, Count, &c));
    QCOMPARE(c.rowCount(), 4);
    QCOMPARE(c.windowWidth, 700);
    // Done letters start over; work in progress and unknown letters stay.
    QStringList trackers;
    for (int y = 1; y <= 4; ++y)
        trackers << c.field(y, S).toString() + c.field(y, V).toString();
    QCOMPARE(trackers, (QStringList{"nn", "wn", "", "ne"}));
    QCOMPARE(c.field(2, Time), QStringView(u"1:30"));
    QCOMPARE(c.field(3, Slug), QStringView(u"Break One"));

    ShowSettings nextShow = ShowSettings::fromFields(c.windowExtras);
    // The air date moves to the following day, crossing into the next year here, while the name
    // and the start time carry over.
    QCOMPARE(nextShow.airDate, QDate(2027, 1, 1));
    QCOMPARE(nextShow.name, show.name);
    QCOMPARE(nextShow.start, show.start);

    std::map<qsizetype, RowExtras> extras;
    for (const auto& [y, fields] : c.rowExtras)
        extras[y] = RowExtras::fromFields(fields);
    QVERIFY(!extras[1].onAir);
    QCOMPARE(extras[1].otherFields, aired.otherFields);
    QCOMPARE(extras[3].budget, block.budget);
    // Row 4's on-air and off-air times are both dropped, leaving it with no extras.
    QVERIFY(extras[4].isEmpty());

    // Without an air date none is made up.
    QVERIFY(NextShow::fromDocument(DocumentFile::encode(grid, 700, 480), &next));
    QVERIFY(DocumentFile::parse(next, Count, &c));
    QVERIFY(c.windowExtras.isEmpty());
}

// The added path goes to the front. An existing entry equal after path cleaning is moved rather
// than repeated, as "/r/x/../a.rdk" matches "/r/a.rdk". The list keeps at most ten entries,
// dropping from the end.
void TstTemplates::recentAdded_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList{} << "/r/a.rdk" << QStringList{"/r/a.rdk"};
    QTest::newRow("to the front") << QStringList{"/r/b.rdk", "/r/c.rdk"} << "/r/a.rdk"
                                  << QStringList{"/r/a.rdk", "/r/b.rdk", "/r/c.rdk"};
    QTest::newRow("no duplicate, even spelled otherwise")
        << QStringList{"/r/b.rdk", "/r/a.rdk", "/r/c.rdk"} << "/r/x/../a.rdk"
        << QStringList{"/r/a.rdk", "/r/b.rdk", "/r/c.rdk"};
    // kept is the new path followed by the first nine of the ten, so "/r/10.rdk", the last entry,
    // is dropped.
    QStringList ten, kept{"/r/new.rdk"};
    for (int k = 1; k <= 10; ++k)
        ten << QStringLiteral("/r/%1.rdk").arg(k);
    kept << ten.mid(0, 9);
    QTest::newRow("the eleventh drops the oldest") << ten << "/r/new.rdk" << kept;
}

void TstTemplates::recentAdded() {
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(QStringList, after);
    QCOMPARE(RecentFiles::added(before, path), after);
}

// Writes one path under the single-entry setting, then adds a, a missing file, b and a again. read
// drops the missing file and returns a then b.
void TstTemplates::recentInPreferences() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.rdk")), b = dir.filePath(QStringLiteral("b.rdk"));
    writeFile(a, "x");
    writeFile(b, "x");
    EasyPrefs prefs(dir.path());
    Settings::RecentFile.write(prefs, a);
    RecentFiles::add(prefs, a);
    RecentFiles::add(prefs, dir.filePath(QStringLiteral("gone.rdk")));
    RecentFiles::add(prefs, b);
    RecentFiles::add(prefs, a);
    QCOMPARE(RecentFiles::read(prefs), (QStringList{a, b})); // the missing one pruned
    // The single entry written before stays where it was.
    QCOMPARE(prefs.GetPrefString(QStringLiteral("Recent File"), QString()), a);
    // Pruning happens on read, not in storage. Adding a, gone, b and then a again stores a, b,
    // gone, so the missing path still sits in slot 3.
    QCOMPARE(prefs.GetPrefString(QStringLiteral("Recent Files 3"), QString()),
             dir.filePath(QStringLiteral("gone.rdk")));
}

QTEST_GUILESS_MAIN(TstTemplates)
#include "tst_templates.moc"
