/*
 * Tests the list editors that change the shared inserts and writers lists held in Globals. Each
 * accept or close stores the edited rows in the lists, writes a CR-separated list file in the
 * fixture folder and signals once. Open documents pick up the new lists through the same Globals.
 * When the file cannot be written, the edit stays in memory for the run and a dialog reports it. A
 * second RundownDocument opened on the same Globals must reuse the shared styles, font and lists
 * as they stand, without re-reading files that changed on disk.
 */
#include "model/ListEditors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

class TstListEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertsOkStoresEveryRow();
    void writersClosingStoresAndReloads();
    void writersClosingWhenTheFileCannotBeWritten();
    void anotherWindowKeepsAnUnsavedInsert();
    void anotherWindowLeavesTheSharedLookAlone();
};

void TstListEditors::insertsOkStoresEveryRow() {
    DocFixture f; // a first start: the default inserts in slots 0 to 4
    QList<QStringList> rows = ListEditors::insertsRows(f.globals);
    // Eleven insert slots, each shown to the editor as a list of nine cells.
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows[1], (QStringList{"Commercial", "Commercial", "", "", "", "", "", "", "2:05"}));
    rows[7] = QStringList{"Promo", "Promo", "n", "", "Ann", "VO", "", "FS", "0:30"};
    rows[1][0].clear(); // a row without a name still stores its other cells
    QSignalSpy inter(&f.globals.lists(), &RundownLists::insertsChanged);

    QVERIFY(ListEditors::acceptInserts(f.globals, rows));
    // Each cell is stored followed by a comma, empty cells included, so nine cells give nine
    // commas.
    QCOMPARE(f.globals.lists().inserts()[7], QStringLiteral("Promo,Promo,n,,Ann,VO,,FS,0:30,"));
    // The emptied name cell leaves a leading comma, while the remaining cells are still stored.
    QCOMPARE(f.globals.lists().inserts()[1], QStringLiteral(",Commercial,,,,,,,2:05,"));
    QCOMPARE(inter.size(), 1);
    // The menu item for slot 7 carries "9". Below, slot 0 carries "2", so the second field is the
    // slot plus two.
    QVERIFY(f.doc->insertMenu().contains(InsertMenuItem{QStringLiteral("Promo"), QStringLiteral("9")}));
    const QList<QByteArray> lines = readAll(f.dir.filePath(QStringLiteral("KRDinserts.ini"))).split('\r');
    // Splitting on CR leaves an empty twelfth piece after the last terminator.
    QCOMPARE(lines.size(), 12); // eleven lines, each ended by CR
    for (int k = 0; k < 11; ++k)
        QVERIFY2(lines[k].endsWith(','), lines[k].constData());
}

void TstListEditors::writersClosingStoresAndReloads() {
    DocFixture f;
    QSignalSpy writers(&f.globals.lists(), &RundownLists::writersChanged);
    QVERIFY(ListEditors::closeWriters(f.globals, {"", " Ann ", "", "Bob"}));
    // Blank entries after the first are dropped; the leading empty entry and the spaces around
    // names stay.
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", " Ann ", "Bob"}));
    // Each kept entry is followed by CR, and one more CR ends the file.
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\r Ann \rBob\r\r"));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", " Ann ", "Bob"}));
    QCOMPARE(writers.size(), 1);
}

void TstListEditors::writersClosingWhenTheFileCannotBeWritten() {
    DocFixture f;
    // A folder at the writers file's path makes the write fail.
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("KRDwriters.ini/x")));
    QVERIFY(!ListEditors::closeWriters(f.globals, {"", "Ann"}));
    QCOMPARE(f.dialogs.informed.size(), 1);
    // The edit stays for this run instead of being replaced by what the files held.
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "Ann"}));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", "Ann"}));
}

void TstListEditors::anotherWindowKeepsAnUnsavedInsert() {
    DocFixture a;
    QVERIFY(QDir(a.dir.path()).mkpath(QStringLiteral("KRDinserts.ini/x"))); // the inserts file cannot be written
    QList<QStringList> rows = ListEditors::insertsRows(a.globals);
    rows[0][0] = rows[0][1] = QStringLiteral("Lead");
    QVERIFY(!ListEditors::acceptInserts(a.globals, rows));

    // A second document shares a's Globals, preferences, clock, dialogs and measurer.
    RundownDocument b(a.globals, *a.prefs, a.clock, &a.dialogs, &a.measurer);
    b.Event_Open();
    // Opening b must not reload the inserts from disk, which would lose the edit that could not be
    // saved.
    QVERIFY(a.globals.lists().inserts()[0].startsWith(QStringLiteral("Lead,Lead,")));
    for (RundownDocument* doc : {a.doc.get(), &b})
        QCOMPARE(doc->insertMenu().value(1), (InsertMenuItem{QStringLiteral("Lead"), QStringLiteral("2")}));
    a.addRows({"A1|Story"});
    a.grid().Selection().Set(RundownColumns::Slug, 1);
    // The argument 2 matches the menu id shown for slot 0, so the inserted row takes that slot's
    // "Lead" Slug.
    a.doc->myinsert(2);
    QCOMPARE(a.grid().CellText(RundownColumns::Slug, 2), QStringLiteral("Lead"));
}

void TstListEditors::anotherWindowLeavesTheSharedLookAlone() {
    DocFixture f;
    Globals& g = f.globals;
    // Style pointers are kept so the comparison below checks that the same objects survive, not
    // just equal ones.
    const std::array<StyleGridStylePtr, 9> styles{g.mystyle(),     g.skipstyle(),   g.breakstyle(),
                                                  g.mycolors()[0], g.mycolors()[1], g.mycolors()[2],
                                                  g.mycolors()[3], g.mycolors()[4], g.mycolors()[5]};
    const quint64 generation = g.mystyle()->generation();
    // Slot 0 is given a custom value, so any reset to the default slots would show up in the
    // comparison.
    g.lists().setInsert(0, QStringLiteral("Mine,Mine")); // a reset of the default slots would undo it
    const auto inter = g.lists().inserts();
    const QStringList writers = g.lists().writers();
    // List files and a preferences file a re-read would pick up.
    writeFile(f.dir.filePath(QStringLiteral("KRDinserts.ini")), "Other,Other\r");
    writeFile(f.dir.filePath(QStringLiteral("KRDwriters.ini")), "\rZed\r\r");
    writeFile(f.dir.filePath(EasyPrefs::kFileName), "FontName\rDejaVu Sans\r");
    QSignalSpy interSpy(&g.lists(), &RundownLists::insertsChanged);
    QSignalSpy writersSpy(&g.lists(), &RundownLists::writersChanged);

    RundownDocument second(g, *f.prefs, f.clock, &f.dialogs, &f.measurer);
    second.Event_Open();
    const std::array<StyleGridStylePtr, 9> after{g.mystyle(),     g.skipstyle(),   g.breakstyle(),
                                                 g.mycolors()[0], g.mycolors()[1], g.mycolors()[2],
                                                 g.mycolors()[3], g.mycolors()[4], g.mycolors()[5]};
    QVERIFY(after == styles);
    QCOMPARE(g.mystyle()->generation(), generation);
    // The font name stays at its default although the preferences file just written names another
    // font.
    QCOMPARE(g.myfontname(), QStringLiteral("Lucida Grande"));
    QCOMPARE(g.lists().inserts(), inter);
    QCOMPARE(g.lists().writers(), writers);
    QCOMPARE(interSpy.size(), 0);
    QCOMPARE(writersSpy.size(), 0);
    QVERIFY(f.dialogs.informed.isEmpty());
}

QTEST_GUILESS_MAIN(TstListEditors)
#include "tst_listeditors.moc"
