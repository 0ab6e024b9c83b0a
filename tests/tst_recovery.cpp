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
    void recoveredRundownIsUnwrittenAndNamedAfterItsFile_data();
    void recoveredRundownIsUnwrittenAndNamedAfterItsFile();
};

void TstRecovery::storeKeepsWhereFromWhenAndTheBytes() {
    QTemporaryDir dir;
    // The folder is made on the first write.
    const RecoveryStore store(dir.filePath(QStringLiteral("a/recovery")));
    const QDateTime later(QDate(2026, 3, 7), QTime(14, 3, 5, 250));
    const QDateTime earlier(QDate(2026, 3, 7), QTime(9, 0));
    QVERIFY(store.write(QStringLiteral("b"), QStringLiteral("/news/six o'clock.rdk"), later, "640\t423\r"));
    QVERIFY(store.write(QStringLiteral("a"), QString(), earlier, "1\t2\r"));
    // A second write of one copy replaces it.
    QVERIFY(store.write(QStringLiteral("b"), QStringLiteral("/news/six o'clock.rdk"), later, "700\t423\r\tx\r"));

    const QList<RecoveryStore::Copy> copies = store.list();
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies[0].id, QStringLiteral("a")); // oldest first
    QCOMPARE(copies[0].originalPath, QString());
    QCOMPARE(copies[0].savedAt, earlier);
    QCOMPARE(copies[1].originalPath, QStringLiteral("/news/six o'clock.rdk"));
    QCOMPARE(copies[1].savedAt, later);
    QCOMPARE(readAll(copies[1].documentPath), QByteArray("700\t423\r\tx\r"));

    store.remove(QStringLiteral("b"));
    QCOMPARE(store.list().size(), 1);
    QVERIFY(QDir(store.folder()).entryList(QDir::Files).filter(QStringLiteral("b.")).isEmpty());
}

void TstRecovery::onlyCopiesNobodyHoldsAreOrphans() {
    QTemporaryDir dir;
    const RecoveryStore store(dir.path());
    QVERIFY(store.write(QStringLiteral("held"), QString(), QDateTime::currentDateTime(), "x"));
    QVERIFY(store.write(QStringLiteral("free"), QString(), QDateTime::currentDateTime(), "y"));
    std::unique_ptr<QLockFile> held = store.claim(QStringLiteral("held"));
    QVERIFY(held);
    QVERIFY(!store.claim(QStringLiteral("held"))); // a live owner, however long it has held it

    QList<RecoveryStore::Orphan> orphans = store.orphans();
    QCOMPARE(ids(orphans), QStringList{"free"});
    // The orphans stay claimed while the caller decides: a second look finds none.
    QVERIFY(store.orphans().isEmpty());
    orphans.clear();
    held.reset();
    QCOMPARE(ids(store.orphans()).size(), 2);
}

void TstRecovery::autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose_data() {
    QTest::addColumn<QString>("end"); // how the window's unsaved state ends
    QTest::newRow("saved") << "save";
    QTest::newRow("closed") << "close";
}

void TstRecovery::autosaveWritesAfterTheIntervalAndGoesWithSaveOrClose() {
    QFETCH(QString, end);
    DocFixture f;
    const RecoveryStore store(f.dir.filePath(QStringLiteral("recovery")));
    Settings::AutosaveSeconds.write(*f.prefs, 5);
    auto autosave = std::make_unique<DocumentAutosave>(*f.doc, store, &f.clock);
    QSignalSpy due(autosave.get(), &DocumentAutosave::writeDue);
    f.addTimedRows({QStringLiteral("1:00"), QStringLiteral("0:30")});
    QVERIFY(due.isEmpty()); // building rows is not an edit

    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead"));
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.at(0).at(0).toInt(), 5000);
    f.doc->commitText(C::Slug, 2, QStringLiteral("Weather")); // rides along with the copy already due
    QCOMPARE(due.size(), 1);
    QVERIFY(store.list().isEmpty());

    autosave->timerFired();
    QCOMPARE(store.list().size(), 1);
    const RecoveryStore::Copy copy = store.list().constFirst();
    QCOMPARE(copy.savedAt, f.clock.now());
    QCOMPARE(readAll(copy.documentPath), DocumentFile::encode(f.grid(), 640, 423));
    QVERIFY(store.orphans().isEmpty()); // its window holds it

    // The next edit asks for the next copy.
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead story"));
    QCOMPARE(due.size(), 2);
    if (end == QLatin1String("save")) {
        QVERIFY(f.doc->savetable(f.dir.filePath(QStringLiteral("show.rdk"))));
        QVERIFY(store.list().isEmpty());
        autosave->timerFired(); // the timer still running writes nothing for a saved rundown
        QVERIFY(store.list().isEmpty());
    } else {
        autosave.reset();
        QVERIFY(store.list().isEmpty());
        QCOMPARE(QDir(store.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Off: no copy is asked for.
    Settings::AutosaveSeconds.write(*f.prefs, 0);
    DocumentAutosave off(*f.doc, store, &f.clock);
    QSignalSpy offDue(&off, &DocumentAutosave::writeDue);
    f.doc->commitText(C::Slug, 1, QStringLiteral("Lead again"));
    QVERIFY(offDue.isEmpty());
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
    writeFile(copyPath, "640\t423\r\r1\tLead\t\t\t\t\t\t\t1:00\t\t\t\t\r2\tSports\t\t\t\t\t\t\t0:30\t\t\t\t\r");
    const QString originalPath = original.isEmpty() ? QString() : f.dir.filePath(original);
    QVERIFY(f.doc->openRecovered(copyPath, originalPath));
    QCOMPARE(f.doc->title(), title);
    QCOMPARE(f.doc->currentfilename(), originalPath);
    QVERIFY(!f.doc->saveflag());
    QCOMPARE(f.column(C::Slug), (QStringList{"Lead", "Sports"}));
    QCOMPARE(f.column(C::TRT), (QStringList{"1:00 ", "1:30 "}));

    // Save writes back to the original file, or asks where for one never saved.
    f.dialogs.savePaths.append(f.dir.filePath(QStringLiteral("chosen.rdk")));
    QVERIFY(f.doc->save());
    QVERIFY(QFile::exists(original.isEmpty() ? f.dir.filePath(QStringLiteral("chosen.rdk")) : originalPath));
    QCOMPARE(f.dialogs.suggested.size(), original.isEmpty() ? 1 : 0);
}

QTEST_GUILESS_MAIN(TstRecovery)
#include "tst_recovery.moc"
