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
};

void TstListEditors::insertsOkStoresEveryRow() {
    DocFixture f; // a first start: the default inserts in slots 0 to 4
    QList<QStringList> rows = ListEditors::insertsRows(f.globals);
    QCOMPARE(rows.size(), 11);
    QCOMPARE(rows[1], (QStringList{"Commercial", "Commercial", "", "", "", "", "", "", "2:05"}));
    rows[7] = QStringList{"Promo", "Promo", "n", "", "Ann", "VO", "", "FS", "0:30"};
    rows[1][0].clear(); // a row without a name still stores its other cells
    QSignalSpy inter(&f.globals, &Globals::interChanged);

    QVERIFY(ListEditors::acceptInserts(f.globals, rows));
    QCOMPARE(f.globals.inter[7], QStringLiteral("Promo,Promo,n,,Ann,VO,,FS,0:30,"));
    QCOMPARE(f.globals.inter[1], QStringLiteral(",Commercial,,,,,,,2:05,"));
    QCOMPARE(inter.size(), 1);
    QVERIFY(f.doc->insertMenu().contains(InsertMenuItem{QStringLiteral("Promo"), QStringLiteral("9")}));
    const QList<QByteArray> lines = readAll(f.dir.filePath(QStringLiteral("KRDinserts.ini"))).split('\r');
    QCOMPARE(lines.size(), 12); // eleven lines, each ended by CR
    for (int k = 0; k < 11; ++k)
        QVERIFY2(lines[k].endsWith(','), lines[k].constData());
}

void TstListEditors::writersClosingStoresAndReloads() {
    DocFixture f;
    QSignalSpy writers(&f.globals, &Globals::writerslistChanged);
    QVERIFY(ListEditors::closeWriters(f.globals, {"", " Ann ", "", "Bob"}));
    QCOMPARE(f.globals.writerslist, (QStringList{"", " Ann ", "Bob"}));
    QCOMPARE(readAll(f.dir.filePath(QStringLiteral("KRDwriters.ini"))), QByteArray("\r Ann \rBob\r\r"));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", " Ann ", "Bob"}));
    QCOMPARE(writers.size(), 1);
}

void TstListEditors::writersClosingWhenTheFileCannotBeWritten() {
    DocFixture f;
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("KRDwriters.ini/x")));
    QVERIFY(!ListEditors::closeWriters(f.globals, {"", "Ann"}));
    QCOMPARE(f.dialogs.informed.size(), 1);
    // The edit stays for this run instead of being replaced by what the files held.
    QCOMPARE(f.globals.writerslist, (QStringList{"", "Ann"}));
    QCOMPARE(f.doc->writerpop(), (QStringList{"", "Ann"}));
}

QTEST_GUILESS_MAIN(TstListEditors)
#include "tst_listeditors.moc"
