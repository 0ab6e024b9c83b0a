/*
 * Tests crash recovery, in which RecoveryStore keeps one copy per id and DocumentAutosave decides
 * when each window writes or drops its copy. A copy holds the document bytes, the original file
 * path and a time, and the store lists its copies oldest first. The store hands out lock files, so
 * orphans() offers only copies that no live owner holds. DocumentAutosave emits writeDue with the
 * interval in milliseconds on the first unsaved change, and writes when timerFired is called. It
 * removes its copy once the work is saved, undone or discarded. openRecovered loads a copy as an
 * unsaved document tied to its original path.
 */
#include "files/DocumentFile.h"
#include "files/RecoveryStore.h"
#include "files/Settings.h"
#include "model/DocumentAutosave.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

namespace C = RundownColumns;

namespace {
// Keeps the orphans' order, so a comparison checks order as well as membership.
QStringList ids(const QList<RecoveryStore::Orphan>& orphans) {
    QStringList out;
    for (const RecoveryStore::Orphan& o : orphans)
        out.append(o.copy.id);
    return out;
}
} // namespace

class TstRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeKeepsWhereFromWhenAndTheBytes();
    void onlyCopiesNobodyHoldsAreOrphans();
    void autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose_data();
    void autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose();
    void copiesAreOnlyForUnsavedWork_data();
    void copiesAreOnlyForUnsavedWork();
    void typedTextIsInTheCopyNotInTheRundown();
    void orphansAreOnlyCopiesWithChanges_data();
    void orphansAreOnlyCopiesWithChanges();
    void recoveredRundownIsUnwrittenAndNamedAfterItsFile_data();
    void recoveredRundownIsUnwrittenAndNamedAfterItsFile();
};

void TstRecovery::storeKeepsWhereFromWhenAndTheBytes() {
    QTemporaryDir dir;
    // The folder is made on the first write.
    const RecoveryStore store(dir.filePath(QStringLiteral("a/recovery")));
    // The 250 milliseconds make the later savedAt comparison show that the stored time keeps
    // millisecond precision.
    const QDateTime later(QDate(2026, 3, 7), QTime(14, 3, 5, 250));
    const QDateTime earlier(QDate(2026, 3, 7), QTime(9, 0));
    // A path with a space and an apostrophe must come back unchanged.
    QVERIFY(store.write(QStringLiteral("b"), QStringLiteral("/news/six o'clock.rdk"), later, "640\t423\r"));
    // An empty original path stands for a document never saved.
    QVERIFY(store.write(QStringLiteral("a"), QString(), earlier, "1\t2\r"));
    // A second write of one copy replaces it.
    QVERIFY(store.write(QStringLiteral("b"), QStringLiteral("/news/six o'clock.rdk"), later, "700\t423\r\tx\r"));

    const QList<RecoveryStore::Copy> copies = store.list();
    QCOMPARE(copies.size(), 2);
    // "a" was written after "b" but carries the earlier time, so the list is ordered by savedAt
    // rather than by write order or id.
    QCOMPARE(copies[0].id, QStringLiteral("a")); // oldest first
    QCOMPARE(copies[0].originalPath, QString());
    QCOMPARE(copies[0].savedAt, earlier);
    QCOMPARE(copies[1].originalPath, QStringLiteral("/news/six o'clock.rdk"));
    QCOMPARE(copies[1].savedAt, later);
    // The replacing write's bytes, not the first ones, are what the copy holds.
    QCOMPARE(readAll(copies[1].documentPath), QByteArray("700\t423\r\tx\r"));

    store.remove(QStringLiteral("b"));
    QCOMPARE(store.list().size(), 1);
    // No file whose name contains "b." is left, so remove deletes all of the copy's files, not
    // just its list entry.
    QVERIFY(QDir(store.folder()).entryList(QDir::Files).filter(QStringLiteral("b.")).isEmpty());
}

void TstRecovery::onlyCopiesNobodyHoldsAreOrphans() {
    QTemporaryDir dir;
    const RecoveryStore store(dir.path());
    QVERIFY(store.write(QStringLiteral("held"), QString(), QDateTime::currentDateTime(), "x"));
    QVERIFY(store.write(QStringLiteral("free"), QString(), QDateTime::currentDateTime(), "y"));
    std::unique_ptr<QLockFile> held = store.claim(QStringLiteral("held"));
    QVERIFY(held);
    // A second claim on an id fails for as long as the first lock object lives.
    QVERIFY(!store.claim(QStringLiteral("held"))); // a live owner, however long it has held it

    QList<RecoveryStore::Orphan> orphans = store.orphans();
    // Only the unclaimed copy is an orphan.
    QCOMPARE(ids(orphans), QStringList{"free"});
    // The orphans stay claimed while the caller decides: a second look finds none.
    QVERIFY(store.orphans().isEmpty());
    orphans.clear();
    held.reset();
    // Dropping the orphans list and the held lock releases both claims, so both copies are offered
    // again.
    QCOMPARE(ids(store.orphans()).size(), 2);
}

void TstRecovery::autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose_data() {
    QTest::addColumn<QString>("end"); // how the window's unsaved state ends
    QTest::addColumn<bool>("kept");   // the copy stays to be recovered
    QTest::newRow("saved") << "save" << false;
    QTest::newRow("closed with Don't Save") << "don't save" << false;
    QTest::newRow("torn down unsaved") << "teardown" << true;
}

void TstRecovery::autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose() {
    QFETCH(QString, end);
    QFETCH(bool, kept);
    DocFixture f;
    const RecoveryStore store(f.dir.filePath(QStringLiteral("recovery")));
    // A 5-second interval, which writeDue reports as 5000 milliseconds.
    Settings::AutosaveSeconds.write(*f.prefs, 5);
    auto autosave = std::make_unique<DocumentAutosave>(*f.doc, store, &f.clock);
    QSignalSpy due(autosave.get(), &DocumentAutosave::writeDue);
    f.addTimedRows({QStringLiteral("1:00"), QStringLiteral("0:30")});
    // addTimedRows does not count as an edit, so nothing is due yet.
    QVERIFY(due.isEmpty()); // building rows is not an edit

    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead"));
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.at(0).at(0).toInt(), 5000);
    f.doc->commitText(C::Slug, 2, QStringLiteral("Weather")); // rides along with the copy already due
    QCOMPARE(due.size(), 1);
    // Nothing is written until the timer fires.
    QVERIFY(store.list().isEmpty());

    autosave->timerFired();
    QCOMPARE(store.list().size(), 1);
    const RecoveryStore::Copy copy = store.list().constFirst();
    // savedAt comes from the fixture's clock, so the comparison is exact.
    QCOMPARE(copy.savedAt, f.clock.now());
    // The copy holds the grid encoded exactly as a save would write it at 640 by 423.
    QCOMPARE(readAll(copy.documentPath), DocumentFile::encode(f.grid(), 640, 423));
    QVERIFY(store.orphans().isEmpty()); // its window holds it

    // The next edit asks for the next copy.
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead story"));
    // Once a copy is written, the next edit asks for a new one.
    QCOMPARE(due.size(), 2);
    if (end == QLatin1String("save")) {
        QVERIFY(f.doc->savetable(f.dir.filePath(QStringLiteral("show.rdk"))));
        QVERIFY(store.list().isEmpty());
        // After the save removed the copy, a timer that still fires writes nothing.
        autosave->timerFired(); // the timer still running writes nothing for a saved rundown
        QVERIFY(store.list().isEmpty());
    } else if (end == QLatin1String("don't save")) {
        // Answering the close prompt with the alternate button discards the work, and
        // Event_CancelClose returning false lets the close go on.
        f.dialogs.setNextAnswer(Dialogs::Button::Alternate);
        QVERIFY(!f.doc->Event_CancelClose());
        autosave.reset();
        // Not even a hidden file stays in the folder once the discarded window's autosave is gone.
        QCOMPARE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    } else {
        // Destroying the autosave with unsaved work leaves the copy and releases its claim.
        autosave.reset();
    }
    if (end != QLatin1String("save")) {
        // Torn down with unsaved work (a crash), the copy is left for the next start to offer.
        const QList<RecoveryStore::Orphan> orphans = store.orphans();
        QCOMPARE(orphans.size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(orphans[0].copy.id, copy.id);
    }

    // Off: no copy is asked for.
    Settings::AutosaveSeconds.write(*f.prefs, 0);
    // With the interval at 0, a new DocumentAutosave never emits writeDue.
    DocumentAutosave off(*f.doc, store, &f.clock);
    QSignalSpy offDue(&off, &DocumentAutosave::writeDue);
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead again"));
    QVERIFY(offDue.isEmpty());
}

void TstRecovery::copiesAreOnlyForUnsavedWork_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("copy");
    QTest::newRow("new, untouched") << "new" << QStringList{} << false;
    QTest::newRow("opened, untouched") << "open" << QStringList{} << false;
    QTest::newRow("opened, edited") << "open" << QStringList{"edit"} << true;
    QTest::newRow("opened, edited and undone") << "open" << QStringList{"edit", "undo"} << false;
    QTest::newRow("new, edited and undone") << "new" << QStringList{"edit", "undo"} << false;
    QTest::newRow("opened, typing in an editor") << "open" << QStringList{"type"} << true;
    QTest::newRow("opened, typing abandoned") << "open" << QStringList{"type", "abandon"} << false;
    QTest::newRow("opened, editor opened on the same text") << "open" << QStringList{"same"} << false;
}

// A timer that runs out writes a copy only while there is work to lose, and removes one there is not.
void TstRecovery::copiesAreOnlyForUnsavedWork() {
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(bool, copy);
    DocFixture f;
    const RecoveryStore store(f.dir.filePath(QStringLiteral("recovery")));
    Settings::AutosaveSeconds.write(*f.prefs, 5);
    DocumentAutosave autosave(*f.doc, store, &f.clock);
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    // A saved rundown with one row, "Lead", that the "open" rows load as their starting point.
    writeFile(path, "640\t423\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r");
    if (start == "open")
        QVERIFY(f.doc->opentable(path));
    // Firing before any step shows that an untouched document gets no copy.
    autosave.timerFired();
    for (const QString& step : steps) {
        if (step == "edit")
            f.doc->myaddrow();
        else if (step == "undo")
            f.doc->undo();
        else if (step == "type")
            f.doc->setEditingText(C::Slug, 1, QStringLiteral("Lead, half"));
        else if (step == "same")
            f.doc->setEditingText(C::Slug, 1, QStringLiteral("Lead"));
        else if (step == "abandon")
            f.doc->clearEditingText();
        autosave.timerFired(); // every step had its copy, as a slow typist's would
    }
    // An edit followed by undo, abandoned typing or an editor holding the cell's own text leaves
    // nothing to lose, so no copy remains.
    QCOMPARE(store.list().size(), copy ? 1 : 0);
    // hasCopy must agree with what the store holds.
    QCOMPARE(autosave.hasCopy(), copy);
}

void TstRecovery::typedTextIsInTheCopyNotInTheRundown() {
    DocFixture f;
    const RecoveryStore store(f.dir.filePath(QStringLiteral("recovery")));
    Settings::AutosaveSeconds.write(*f.prefs, 5);
    DocumentAutosave autosave(*f.doc, store, &f.clock);
    QSignalSpy due(&autosave, &DocumentAutosave::writeDue);
    f.addRows({QStringLiteral("1|Lead|||||||1:00|||")});
    f.doc->setEditingText(C::Slug, 1, QStringLiteral("Lead story, still typing\r"));
    // Text held in an editor makes a copy due without any commit.
    QCOMPARE(due.size(), 1);
    autosave.timerFired();
    QCOMPARE(store.list().size(), 1);
    // The typed text, as a commit would store it, stands in for the cell's.
    const QByteArray bytes = readAll(store.list().constFirst().documentPath);
    // The trailing carriage return typed in the editor is not in the stored cell, which ends at
    // the tab.
    QVERIFY2(bytes.contains("\r1\tLead story, still typing\t\t"), bytes.constData());
    // The grid cell still holds the old text, and the held text adds no undo step.
    QCOMPARE(f.grid().CellText(C::Slug, 1), QStringLiteral("Lead"));
    QVERIFY(f.doc->saveflag());
    QVERIFY(!f.doc->canUndo());

    // Committing ends the held text: the cell has it now, and so does the next copy.
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead story"));
    // Committing ends editing, so the next copy reads the cell itself.
    QVERIFY(!f.doc->isEditing());
    autosave.timerFired();
    QVERIFY(readAll(store.list().constFirst().documentPath).contains("\r1\tLead story\t\t"));
}

void TstRecovery::orphansAreOnlyCopiesWithChanges_data() {
    QTest::addColumn<QByteArray>("original"); // empty: no original file (never saved, or gone)
    QTest::addColumn<bool>("named");          // the copy names an original file
    QTest::addColumn<bool>("offered");
    // The copy (below) as an older program wrote it for an untouched document: one pixel wider, times
    // recomputed.
    const QByteArray same = "700\t480\r50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\r"
                            "1\tLead\t\t\t\t\t\t\t1:00\t9:99 \t\t\t\r";
    // The copy differs from this file only in the first size field and the computed time columns,
    // so it is not offered and is deleted.
    QTest::newRow("same rundown (size and times aside)") << same << true << false;
    QTest::newRow("a cell differs") << QByteArray(same).replace("Lead", "Lede") << true << true;
    // A column width is part of the rundown, so 145 against 146 counts as a change.
    QTest::newRow("a width differs") << QByteArray(same).replace("\t145\t", "\t146\t") << true << true;
    QTest::newRow("a row more") << same + "2\r" << true << true;
    // The copy names a file that is missing, so it is offered.
    QTest::newRow("original gone") << QByteArray() << true << true;
    QTest::newRow("never saved") << QByteArray() << false << true;
}

void TstRecovery::orphansAreOnlyCopiesWithChanges() {
    QFETCH(QByteArray, original);
    QFETCH(bool, named);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    const RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
    const QString path = dir.filePath(QStringLiteral("six.rdk"));
    // An empty original means no file is written at the path.
    if (!original.isEmpty())
        writeFile(path, original);
    // The copy names the path only in the rows where named is true.
    QVERIFY(store.write(QStringLiteral("c"), named ? path : QString(), QDateTime::currentDateTime(),
                        "701\t480\r50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\r"
                        "1\tLead\t\t\t\t\t\t\t1:00\t1:00 \t\t59:00\t\r"));
    QCOMPARE(ids(store.orphans()), offered ? QStringList{"c"} : QStringList());
    // One with nothing to recover is gone, not offered again.
    QCOMPARE(store.list().size(), offered ? 1 : 0);
}

void TstRecovery::recoveredRundownIsUnwrittenAndNamedAfterItsFile_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("title");
    QTest::newRow("saved before") << "six.rdk"
                                  << "Kestrel Rundown: six.rdk";
    QTest::newRow("never saved") << ""
                                 << "Kestrel Rundown";
}

void TstRecovery::recoveredRundownIsUnwrittenAndNamedAfterItsFile() {
    QFETCH(QString, original);
    QFETCH(QString, title);
    DocFixture f;
    const QString copyPath = f.dir.filePath(QStringLiteral("copy.rdk"));
    // A copy with two rows and no computed times.
    writeFile(copyPath, "640\t423\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r2\tSports\t\t\t\t\t\t\t0:30\t\t\t\t\r");
    const QString originalPath = original.isEmpty() ? QString() : f.dir.filePath(original);
    // The copy is loaded, and the original path, possibly empty, becomes the document's file.
    QVERIFY(f.doc->openRecovered(copyPath, originalPath));
    QCOMPARE(f.doc->title(), title);
    QCOMPARE(f.doc->currentfilename(), originalPath);
    // The recovered rundown counts as not written.
    QVERIFY(!f.doc->saveflag());
    QCOMPARE(f.column(C::Slug), (QStringList{"Lead", "Sports"}));
    // The running totals are computed on load: 1:00, then 1:00 + 0:30 = 1:30.
    QCOMPARE(f.column(C::TRT), (QStringList{"1:00 ", "1:30 "}));

    // Save writes back to the original file, or asks where for one never saved.
    f.dialogs.savePaths.append(f.dir.filePath(QStringLiteral("chosen.rdk")));
    // save writes to the original path, or for a rundown never saved takes the next path from the
    // dialogs.
    QVERIFY(f.doc->save());
    QVERIFY(QFile::exists(original.isEmpty() ? f.dir.filePath(QStringLiteral("chosen.rdk")) : originalPath));
    // The save dialog is asked for a path only when there was no original.
    QCOMPARE(f.dialogs.suggested.size(), original.isEmpty() ? 1 : 0);
}

QTEST_GUILESS_MAIN(TstRecovery)
#include "tst_recovery.moc"
