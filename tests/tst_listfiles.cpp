/*
 * Checks the ListFiles helpers and the RundownLists store that keep two line-based list files: one
 * of eleven insert slots and one of writer names. The parse and encode helpers are tested on byte
 * arrays alone. The store is tested through DocFixture, whose folder receives the files and whose
 * dialogs record each message shown. The tests cover saving and loading, one signal per real
 * change, and failed saves and unreadable files that leave the held lists as they were. They also
 * cover the choice between two spellings of the writers file name, and the conversion between a
 * stored insert line and a nine-cell editor row.
 */
#include "files/ListFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// Gives slot k the text oldk, so after parsing, any slot still holding its old text is one the
// file did not reach.
ListFiles::Inserts numbered() {
    ListFiles::Inserts inter;
    for (int k = 0; k < ListFiles::kInsertSlots; ++k)
        inter[size_t(k)] = QStringLiteral("old%1").arg(k);
    return inter;
}
} // namespace

class TstListFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readingInserts_data();
    void readingInserts();
    void readingWriters_data();
    void readingWriters();
    void writtenFormats();
    void loadlistsAndTheWriterPopup();
    void writersFileSpellings();
    void theStoreTellsOncePerRealChange_data();
    void theStoreTellsOncePerRealChange();
    void savelistsFailures_data();
    void savelistsFailures();
    void unreadableListKeepsDefaults();
    void insertsEditor_data();
    void insertsEditor();
    void writersEditor();
};

void TstListFiles::readingInserts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // the first slots after reading; the rest stay "oldN"
    // An empty file still counts as one empty line: slot 0 becomes empty while slots 1 to 10 keep
    // old1 to old10.
    QTest::newRow("empty file empties slot 0") << QByteArray() << QStringList{""};
    // A lone CR ends a line; the two lines fill slots 0 and 1 and leave old2 onward in place.
    QTest::newRow("fewer lines keep the rest") << QByteArray("Commercial,Commercial,,,,,,,2:05\rTease,Tease,\r")
                                               << QStringList{"Commercial,Commercial,,,,,,,2:05", "Tease,Tease,"};
    // Empty lines are not skipped: each one empties its own slot, so Third lands in slot 2.
    QTest::newRow("empty lines are empty slots") << QByteArray("\n\nThird\n") << QStringList{"", "", "Third"};
    // CR LF ends one line, not two, so no empty slot appears between a and b.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QByteArray many;
    QStringList eleven;
    // Writes line0 to line14 but expects only line0 to line10 to be read, since there are eleven
    // slots.
    for (int k = 0; k < 15; ++k) {
        many += "line" + QByteArray::number(k) + "\r";
        if (k < 11)
            eleven.append(QStringLiteral("line%1").arg(k));
    }
    QTest::newRow("more than 11 lines: extras ignored") << many << eleven;
}

void TstListFiles::readingInserts() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    ListFiles::Inserts inter = numbered();
    // Parses into the given array instead of returning a new one, which is what lets untouched
    // slots keep their text.
    ListFiles::parseInserts(file, inter);
    for (int k = 0; k < ListFiles::kInsertSlots; ++k)
        QCOMPARE(inter[size_t(k)], k < expected.size() ? expected[k] : QStringLiteral("old%1").arg(k));
}

void TstListFiles::readingWriters_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("list");
    // The parsed list starts with an empty entry, the file's own empty lines are dropped, and
    // names keep their spaces, as " Bob " shows.
    QTest::newRow("as written") << QByteArray("\rAnn\r Bob \r\r") << QStringList{"", "Ann", " Bob "};
    // There is no leading empty line here, yet the result still begins with the empty entry.
    QTest::newRow("LF and empty lines between") << QByteArray("Ann\n\n\nCid") << QStringList{"", "Ann", "Cid"};
    // A UTF-8 byte-order mark before the first name does not become part of the name.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                   "Ann\r")
                                     << QStringList{"", "Ann"};
    // With no names at all, the list holds just the empty entry.
    QTest::newRow("only empty lines: no writers") << QByteArray("\r\r\r") << QStringList{""};
}

void TstListFiles::readingWriters() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, list);
    QCOMPARE(ListFiles::parseWriters(file), list);
}

void TstListFiles::writtenFormats() {
    ListFiles::Inserts inter;
    inter[0] = QStringLiteral("Commercial,Commercial,,,,,,,2:05");
    // The line break inside a slot is written as a space, so the slot cannot spill into the next
    // one; each of the eleven slots ends with CR, empty ones included.
    inter[2] = QStringLiteral("Line\nbreak");
    QCOMPARE(ListFiles::encodeInserts(inter),
             QByteArray("Commercial,Commercial,,,,,,,2:05\r\rLine break\r\r\r\r\r\r\r\r\r"));
    // The literal is split after the é bytes so the hex escape does not take the a as another hex
    // digit; the leading empty entry is written as an empty first line, and a final extra CR
    // closes the file.
    QCOMPARE(ListFiles::encodeWriters({QString(), QStringLiteral("Ann"), QStringLiteral("B\u00e9a")}),
             QByteArray("\rAnn\rB\xc3\xa9"
                        "a\r\r"));
}

void TstListFiles::loadlistsAndTheWriterPopup() {
    DocFixture f; // a first start: no list files
    // With no files, the store holds the empty entry and one default name, and the document's
    // writer popup shows the same list.
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "John Q. Writer"}));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", "John Q. Writer"}));

    f.globals.lists().setInsert(0, QStringLiteral("Tease,Tease,,,,,,,0:10,"));
    f.globals.lists().setWriters({QString(), QStringLiteral("Ann"), QStringLiteral("Bob")});
    // save writes both files; the writers file comes back exactly as encodeWriters forms it.
    QVERIFY(f.globals.lists().save());
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\rAnn\rBob\r\r"));
    // Eleven CRs means all eleven slots were written, one line each.
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDinserts.ini"))).count('\r'), 11);

    // Changing the held lists after the save means load can bring back the saved values only by
    // reading the files.
    f.globals.lists().setInsert(0, QStringLiteral("changed"));
    f.globals.lists().setWriters({QString(), QStringLiteral("changed")});
    // Created before load so that the popup's change signal from load is counted.
    QSignalSpy pop(f.doc.get(), &RundownDocument::writerpopChanged);
    f.globals.lists().load();
    QCOMPARE(f.globals.lists().inserts()[0], QStringLiteral("Tease,Tease,,,,,,,0:10,"));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", "Ann", "Bob"}));
    // The popup changed once, although both lists were reloaded.
    QCOMPARE(pop.size(), 1);
    QVERIFY(f.dialogs.informed.isEmpty());
}

void TstListFiles::writersFileSpellings() {
    QTemporaryDir dir;
    QStringList list;
    // Only the other spelling exists: it is read.
    writeFile(dir.filePath(QStringLiteral("KRDWriters.ini")), "\rOther\r\r");
    QVERIFY(ListFiles::readWriters(dir.path(), &list, nullptr));
    QCOMPARE(list, (QStringList{"", "Other"}));
    // Writing keeps one file under the name the program has always written.
    QVERIFY(ListFiles::writeWriters(dir.path(), {QString(), QStringLiteral("New")}, nullptr));
    // After writing, only the lowercase spelling is left in the folder, so the other spelling's
    // file was removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KRDwriters.ini")});
    QVERIFY(ListFiles::readWriters(dir.path(), &list, nullptr));
    QCOMPARE(list, (QStringList{"", "New"}));
    // With both present, the one we write wins.
    writeFile(dir.filePath(QStringLiteral("KRDWriters.ini")), "\rStale\r\r");
    QVERIFY(ListFiles::readWriters(dir.path(), &list, nullptr));
    QCOMPARE(list, (QStringList{"", "New"}));
}

void TstListFiles::theStoreTellsOncePerRealChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("inserts");
    QTest::addColumn<int>("writers");
    // Each row names a change and how many insertsChanged and writersChanged signals it must
    // cause.
    QTest::newRow("the same inserts") << "same inserts" << 0 << 0;
    QTest::newRow("one slot") << "slot" << 1 << 0;
    QTest::newRow("the same writers") << "same writers" << 0 << 0;
    QTest::newRow("the writers") << "writers" << 0 << 1;
    // Loading files that hold what the store already holds must not signal.
    QTest::newRow("reading what is held") << "load" << 0 << 0;
    QTest::newRow("reading changed files") << "load changed" << 1 << 1;
}

// Every window rebuilds its menus on each signal: an unchanged list must not cost them a rebuild.
void TstListFiles::theStoreTellsOncePerRealChange() {
    QFETCH(QString, change);
    QFETCH(int, inserts);
    QFETCH(int, writers);
    DocFixture f;
    RundownLists& lists = f.globals.lists();
    QVERIFY(lists.save()); // the files hold what the store holds
    // The spies start after the save, so only the change under test is counted.
    QSignalSpy insertsSpy(&lists, &RundownLists::insertsChanged);
    QSignalSpy writersSpy(&lists, &RundownLists::writersChanged);
    if (change == QLatin1String("same inserts")) {
        lists.setInserts(lists.inserts());
    } else if (change == QLatin1String("slot")) {
        lists.setInsert(9, QStringLiteral("New,New"));
    } else if (change == QLatin1String("same writers")) {
        lists.setWriters(lists.writers());
    } else if (change == QLatin1String("writers")) {
        lists.setWriters({QString(), QStringLiteral("Ann")});
    } else {
        // Both files are rewritten with other content before load, so each list really changes and
        // signals once.
        if (change == QLatin1String("load changed")) {
            writeFile(f.dir.filePath(QStringLiteral("KRDinserts.ini")), "Other,Other\r");
            writeFile(f.dir.filePath(QStringLiteral("KRDwriters.ini")), "\rZed\r\r");
        }
        lists.load();
    }
    QCOMPARE(insertsSpy.size(), inserts);
    QCOMPARE(writersSpy.size(), writers);
    QVERIFY(f.dialogs.informed.isEmpty());
}

void TstListFiles::savelistsFailures_data() {
    // blocked names the file to block; message is the first line of the report that save must
    // show.
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("message");
    QTest::newRow("inserts") << "KRDinserts.ini"
                             << "Error: Could not create inserts file. Please check permissions.";
    QTest::newRow("writers") << "KRDwriters.ini"
                             << "Error: Could not create writers file. Please check permissions.";
}

void TstListFiles::savelistsFailures() {
    QFETCH(QString, blocked);
    QFETCH(QString, message);
    DocFixture f;
    // A non-empty folder in the file's place cannot be replaced.
    QVERIFY(QDir(f.dir.path()).mkpath(blocked + QStringLiteral("/x")));
    // A held change made before the failed save, checked below to be kept.
    f.globals.lists().setInsert(3, QStringLiteral("kept"));
    const QStringList writers = f.globals.lists().writers();
    // save reports the failure both through its result and through exactly one message.
    QVERIFY(!f.globals.lists().save());
    QCOMPARE(f.dialogs.informed.size(), 1);
    // The message is followed by a newline and more text, which names the blocked file.
    QVERIFY2(f.dialogs.informed[0].startsWith(message + u'\n'), qPrintable(f.dialogs.informed[0]));
    QVERIFY(f.dialogs.informed[0].contains(blocked));
    QCOMPARE(f.globals.lists().inserts()[3], QStringLiteral("kept"));
    QCOMPARE(f.globals.lists().writers(), writers);
    // The inserts failure stops the save before the writers file.
    if (blocked == QLatin1String("KRDinserts.ini"))
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("KRDwriters.ini"))));
}

void TstListFiles::unreadableListKeepsDefaults() {
    DocFixture f;
    // Set before load so the test can see that a failed read keeps the held slot.
    f.globals.lists().setInsert(0, QStringLiteral("default"));
    // Folders in place of both files make both reads fail.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("KRDinserts.ini")));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("KRDwriters.ini")));
    f.globals.lists().load();
    QCOMPARE(f.globals.lists().inserts()[0], QStringLiteral("default"));
    QCOMPARE(f.globals.lists().writers(), (QStringList{"", "John Q. Writer"}));
    // One message per file, inserts first and then writers; the writers list keeps its first-start
    // defaults.
    QCOMPARE(f.dialogs.informed.size(), 2);
    QVERIFY(f.dialogs.informed[0].startsWith(QStringLiteral("Could not read the inserts file.")));
    QVERIFY(f.dialogs.informed[1].startsWith(QStringLiteral("Could not read the writers file.")));
}

void TstListFiles::insertsEditor_data() {
    // slot is a stored line, row is its nine editor cells, and stored is the line written back
    // from that row.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("stored");
    // In each case the written-back line has nine fields followed by a trailing comma.
    QTest::newRow("default line") << "Commercial,Commercial,,,,,,,2:05"
                                  << QStringList{"Commercial", "Commercial", "", "", "", "", "", "", "2:05"}
                                  << "Commercial,Commercial,,,,,,,2:05,";
    // Fields 10 to 12 (x, y, z) are lost on the way to the editor, and so on the way back.
    QTest::newRow("fields past 9 are dropped")
        << "A,B,n,d,Ann,V,Au,G,1:00,x,y,z" << QStringList{"A", "B", "n", "d", "Ann", "V", "Au", "G", "1:00"}
        << "A,B,n,d,Ann,V,Au,G,1:00,";
    // A line with two fields is padded with seven empty cells.
    QTest::newRow("short line") << "Tease,Tease" << QStringList{"Tease", "Tease", "", "", "", "", "", "", ""}
                                << "Tease,Tease,,,,,,,,";
    // An empty first field makes the whole row empty, dropping Slug and 1:00 as well.
    QTest::newRow("empty name shows an empty row") << ",Slug,,,,,,,1:00" << QStringList(9) << ",,,,,,,,,";
    QTest::newRow("empty slot") << "" << QStringList(9) << ",,,,,,,,,";
}

void TstListFiles::insertsEditor() {
    QFETCH(QString, slot);
    QFETCH(QStringList, row);
    QFETCH(QString, stored);
    QCOMPARE(ListFiles::insertEditorRow(slot), row);
    // stored differs from slot only as the rows above show: extra fields dropped, missing ones
    // added empty, and a trailing comma added.
    QCOMPARE(ListFiles::insertLineFromEditorRow(row), stored);
    // Both forms read the same.
    QCOMPARE(ListFiles::insertEditorRow(stored), row);
    // A comma typed into a cell would shift the Time into another field.
    QCOMPARE(ListFiles::insertLineFromEditorRow({"Promo", "Smith, John", "", "", "", "", "", "", "0:20"}),
             QStringLiteral("Promo,Smith  John,,,,,,,0:20,"));
}

void TstListFiles::writersEditor() {
    // The leading empty entry and the spaces around Bob pass through the editor unchanged.
    const QStringList list{QString(), QStringLiteral("Ann"), QStringLiteral(" Bob ")};
    QCOMPARE(ListFiles::writersEditorRows(list), list);
    // Closing without changes gives the same list back; rows left empty are dropped.
    QCOMPARE(ListFiles::writersFromEditorRows(ListFiles::writersEditorRows(list)), list);
    // The leading empty entry is kept while the empty row between Ann and Cid is dropped.
    QCOMPARE(ListFiles::writersFromEditorRows({QString(), QStringLiteral("Ann"), QString(), QStringLiteral("Cid")}),
             (QStringList{"", "Ann", "Cid"}));
}

QTEST_GUILESS_MAIN(TstListFiles)
#include "tst_listfiles.moc"
