/*
 * Tests how a document window shares its file with other programs through lock files and checks
 * for changes on disk. Each case builds a SharedDoc, whose DocumentSharing ties the fixture's
 * document to one DocumentLocks, and usually a second DocumentLocks acts as another program
 * holding or probing the same path. The fixture's dialogs return queued answers and record what
 * was asked, suggested and reported. So each case queues its answer or save path before the call
 * that asks, then checks what was recorded and what is on disk.
 */
#include "files/DocumentFile.h"
#include "files/DocumentLocks.h"
#include "model/DocumentSharing.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

namespace C = RundownColumns;
using Button = Dialogs::Button;

namespace {
const QByteArray kMine = "640\t423\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r";
// The same file as kMine with a second "Their story" row, so a reload or a surviving foreign write
// shows up as that extra slug.
const QByteArray kTheirs = "640\t423\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r2\tTheir story\t\t\t\t\t\t\t0:30\t\t\t\t\r";

// A window's document that shares its file through a program's locks.
struct SharedDoc : DocFixture {
    DocumentSharing sharing;
    // Members are built after the DocFixture base, so doc already exists when sharing binds to it,
    // and setSharing lets the document route its opens and saves through sharing.
    explicit SharedDoc(DocumentLocks& locks) : sharing(*doc, locks, &dialogs) { doc->setSharing(&sharing); }
};
} // namespace

class TstSharing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void locksAreSharedInAProgramAndNameTheirHolder();
    void openingADocumentHeldElsewhere_data();
    void openingADocumentHeldElsewhere();
    void saveAsMovesTheLockAndEndsReadOnly();
    void failedSaveAsKeepsTheOldLock();
    void saveAsksWhenTheFileChangedOnDisk_data();
    void saveAsksWhenTheFileChangedOnDisk();
    void unchangedWindowOffersToReload_data();
    void unchangedWindowOffersToReload();
};

// Two DocumentLocks are two programs: a lock file names a live process either way.
void TstSharing::locksAreSharedInAProgramAndNameTheirHolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kMine);
    DocumentLocks mine;
    DocumentLocks theirs;
    DocumentLocks::Handle first, second, other;
    // A second acquire of the same path within one DocumentLocks is Taken again and yields the
    // same handle (checked next), so the lock is shared by every window of that program.
    QCOMPARE(mine.acquire(path, &first), DocumentLocks::Outcome::Taken);
    QCOMPARE(mine.acquire(path, &second), DocumentLocks::Outcome::Taken);
    QCOMPARE(first, second);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral(".six.rdk.lock"))));

    DocumentLocks::Holder holder;
    // Both DocumentLocks live in this test process, so the holder read back from the lock file
    // names this process's pid and host.
    QCOMPARE(theirs.acquire(path, &other, &holder), DocumentLocks::Outcome::HeldElsewhere);
    QVERIFY(!other);
    QCOMPARE(holder.pid, QCoreApplication::applicationPid());
    QCOMPARE(holder.host, QSysInfo::machineHostName());
    QVERIFY(!holder.user.isEmpty());

    // The lock file outlasts the first handle and goes only when the last one is reset; until then
    // the other program still sees HeldElsewhere.
    first.reset();
    QCOMPARE(theirs.acquire(path, &other), DocumentLocks::Outcome::HeldElsewhere); // a window still shows it
    second.reset();
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral(".six.rdk.lock"))));
    QCOMPARE(theirs.acquire(path, &other), DocumentLocks::Outcome::Taken);

    // Nowhere to put a lock: the document opens without one.
    QCOMPARE(mine.acquire(dir.filePath(QStringLiteral("missing/x.rdk")), &first), DocumentLocks::Outcome::Unavailable);
}

void TstSharing::openingADocumentHeldElsewhere_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("title");
    QTest::newRow("Open Read-Only") << Button::Action << true << "Kestrel Rundown: six.rdk (Read-Only)";
    QTest::newRow("Open Anyway") << Button::Alternate << true << "Kestrel Rundown: six.rdk";
    QTest::newRow("Cancel") << Button::Cancel << false << "Kestrel Rundown";
}

void TstSharing::openingADocumentHeldElsewhere() {
    QFETCH(Button, answer);
    QFETCH(bool, opened);
    QFETCH(QString, title);
    DocumentLocks theirLocks, myLocks;
    SharedDoc f(myLocks);
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kMine);
    DocumentLocks::Handle theirs;
    QCOMPARE(theirLocks.acquire(path, &theirs), DocumentLocks::Outcome::Taken);

    f.dialogs.setNextAnswer(answer);
    // Cancel makes opentable return false and leaves the grid empty, while both open answers load
    // the single row.
    QCOMPARE(f.doc->opentable(path), opened);
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY(f.dialogs.asked[0].startsWith(QStringLiteral("\u201csix.rdk\u201d is open in Kestrel Rundown by ")));
    QVERIFY(f.dialogs.asked[0].contains(QSysInfo::machineHostName()));
    QCOMPARE(f.doc->title(), title);
    QCOMPARE(f.grid().Rows(), opened ? 1 : 0);
    // Read-only: an untouched window closes without a second question, and Save turns into Save
    // As.
    if (answer == Button::Action) {
        QVERIFY(!f.doc->Event_CancelClose()); // untouched: closes without asking
        QCOMPARE(f.dialogs.asked.size(), 1);
        // Save becomes Save As, and the held file itself is refused.
        f.dialogs.savePaths.append(path);
        QVERIFY(!f.doc->save());
        QCOMPARE(f.dialogs.suggested.size(), 1);
        QCOMPARE(f.dialogs.informed.size(), 1);
        QCOMPARE(readAll(path), kMine);
    }
    if (answer == Button::Alternate) {
        // Open Anyway writes the file, but this window never took the lock, so holdsLock stays
        // false.
        QVERIFY(f.doc->save()); // writable, though the lock stays theirs
        QVERIFY(!f.sharing.holdsLock());
    }
}

void TstSharing::saveAsMovesTheLockAndEndsReadOnly() {
    DocumentLocks theirLocks, myLocks;
    SharedDoc f(myLocks);
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    const QString copy = f.dir.filePath(QStringLiteral("six copy.rdk"));
    writeFile(path, kMine);
    DocumentLocks::Handle theirs;
    QCOMPARE(theirLocks.acquire(path, &theirs), DocumentLocks::Outcome::Taken);
    f.dialogs.setNextAnswer(Button::Action); // read-only
    QVERIFY(f.doc->opentable(path));
    // Releasing their lock lets the later reopen of path succeed with no answer queued.
    theirs.reset();

    f.dialogs.savePaths.append(copy);
    QVERIFY(f.doc->save());
    QCOMPARE(f.doc->title(), QStringLiteral("Kestrel Rundown: six copy.rdk"));
    QVERIFY(!f.sharing.readOnly());
    DocumentLocks::Handle other;
    // After Save As the window holds the copy's lock, so the other program is refused there.
    QCOMPARE(theirLocks.acquire(copy, &other), DocumentLocks::Outcome::HeldElsewhere);

    // Reading another document lets go of this one.
    QVERIFY(f.doc->opentable(path));
    // Opening path again released the copy's lock, so the other program can now take it.
    QCOMPARE(theirLocks.acquire(copy, &other), DocumentLocks::Outcome::Taken);
}

// A Save As whose write fails leaves the window on its own file: its lock, not the new name's.
void TstSharing::failedSaveAsKeepsTheOldLock() {
    DocumentLocks theirLocks, myLocks;
    SharedDoc f(myLocks);
    const QString path = f.dir.filePath(QStringLiteral("seven.rdk"));
    writeFile(path, kMine);
    QVERIFY(f.doc->opentable(path));
    // A folder where the new file should go: the write fails, whoever runs the test.
    const QString blocked = f.dir.filePath(QStringLiteral("blocked.rdk"));
    // A directory at the target path makes the write fail regardless of permissions.
    QVERIFY(QDir().mkdir(blocked));
    f.dialogs.savePaths.append(blocked);
    // ignoreMessage also fails the test if this warning is never logged, so the failed write must
    // report it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kestrel Rundown Error: savtebale")));
    // The window stays on path and keeps its lock, and no lock is left behind at blocked.
    QVERIFY(!f.doc->Saveas());
    QCOMPARE(f.sharing.path(), path);
    QVERIFY(f.sharing.holdsLock());
    DocumentLocks::Handle other;
    QCOMPARE(theirLocks.acquire(path, &other), DocumentLocks::Outcome::HeldElsewhere);
    QCOMPARE(theirLocks.acquire(blocked, &other), DocumentLocks::Outcome::Taken);
}

void TstSharing::saveAsksWhenTheFileChangedOnDisk_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QByteArray>("onDisk"); // after the save
    QTest::addColumn<int>("saveAsDialogs");
    // An empty onDisk means the save went through, so the file must equal our own grid encoded
    // with the same header values.
    QTest::newRow("Overwrite") << Button::Action << QByteArray() << 0;
    QTest::newRow("Save As") << Button::Alternate << kTheirs << 1;
    QTest::newRow("Cancel") << Button::Cancel << kTheirs << 0;
}

void TstSharing::saveAsksWhenTheFileChangedOnDisk() {
    QFETCH(Button, answer);
    QFETCH(QByteArray, onDisk);
    QFETCH(int, saveAsDialogs);
    DocumentLocks myLocks;
    SharedDoc f(myLocks);
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kMine);
    QVERIFY(f.doc->opentable(path));
    // This save is the window's own write, and the empty asked list confirms it is not taken for a
    // change by someone else.
    QVERIFY(f.doc->save());
    QVERIFY(f.dialogs.asked.isEmpty()); // our own writes ask nothing

    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead, new top"));
    // Changing the file after our edit makes the next save ask before it writes.
    writeFile(path, kTheirs); // someone who opened it anyway
    f.dialogs.setNextAnswer(answer);
    f.doc->save();
    QCOMPARE(f.dialogs.asked, QStringList{"\u201csix.rdk\u201d was changed by someone else since you opened it."});
    // Only the Save As answer opens a save dialog; Cancel and Save As both leave their bytes on
    // disk.
    QCOMPARE(f.dialogs.suggested.size(), saveAsDialogs);
    QCOMPARE(readAll(path), onDisk.isEmpty() ? DocumentFile::encode(f.grid(), 640, 423) : onDisk);
}

void TstSharing::unchangedWindowOffersToReload_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QStringList>("slugs");
    QTest::newRow("reload") << false << Button::Action << QStringList{"Lead", "Their story"};
    QTest::newRow("keep") << false << Button::Cancel << QStringList{"Lead"};
    QTest::newRow("edited: not offered") << true << Button::Action << QStringList{"Mine"};
}

void TstSharing::unchangedWindowOffersToReload() {
    QFETCH(bool, edited);
    QFETCH(Button, answer);
    QFETCH(QStringList, slugs);
    DocumentLocks myLocks;
    SharedDoc f(myLocks);
    const QString path = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(path, kMine);
    QVERIFY(f.doc->opentable(path));
    if (edited)
        f.doc->commitText(C::Slug, 1, QStringLiteral("Mine"));
    f.dialogs.setNextAnswer(answer);
    writeFile(path, kTheirs);
    // The watcher tells; an edited window waits for its save to ask.
    if (edited) {
        // A fixed wait, because the check is that nothing is asked; polling could not prove
        // absence.
        QTest::qWait(300);
        QVERIFY(f.dialogs.asked.isEmpty());
    } else {
        // QTRY_COMPARE spins the event loop until the file watcher has fired and asked, or times
        // out.
        QTRY_COMPARE(f.dialogs.asked, QStringList{"\u201csix.rdk\u201d was changed by someone else."});
    }
    // Reload takes both of their rows, keep leaves ours, and an edited window keeps its own slug.
    QCOMPARE(f.column(C::Slug), slugs);
}

// QTEST_GUILESS_MAIN creates the QCoreApplication behind applicationPid and runs the event loop
// the file watcher and qWait need.
QTEST_GUILESS_MAIN(TstSharing)
#include "tst_sharing.moc"
