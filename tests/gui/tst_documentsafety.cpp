#include "files/DocumentFile.h"
#include "files/DocumentLocks.h"
#include "files/RecoveryStore.h"
#include "model/DocumentAutosave.h"
#include "model/RundownDocument.h"
#include "support/ProgramHome.h"
#include "support/TestSupport.h"
#include "ui/app/MyApp.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/Window1.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace C = RundownColumns;
using Button = Dialogs::Button;

namespace {

// The application on test seams; what a test sets up (answers, files) comes before start-up runs.
struct App : SeamsFixture {
    std::unique_ptr<MyApp> app;
    QString recoveryFolder;

    App() { recoveryFolder = dir.filePath(QStringLiteral("recovery")); }
    void start(const QStringList& documents = QStringList()) {
        MyApp::Seams seams;
        seams.clock = &clock;
        seams.dialogs = &dialogs;
        seams.measurer = &measurer;
        seams.recoveryFolder = recoveryFolder;
        app = std::make_unique<MyApp>(seams, dir.path());
        app->Event_Open(documents);
    }
    QStringList titles() const {
        QStringList out;
        for (Window1* w : app->windows())
            out.append(w->windowTitle().remove(QStringLiteral("[*]")));
        out.sort();
        return out;
    }
};

// Every cell text, row by row.
QStringList cells(const StyleGrid& g) {
    QStringList out;
    for (int y = 1; y <= g.Rows(); ++y) {
        QStringList row;
        for (int x = 1; x <= g.Cols(); ++x)
            row.append(g.CellText(x, y));
        out.append(row.join(u'|'));
    }
    return out;
}

const QByteArray kDocument = "700\t423\r40\t200\t20\t20\t80\t60\t60\t60\t50\t50\t4\t50\r"
                             "1\tLead\t\t\t\t\t\t\t1:00\t9:99 \t\t0:00\t\r"
                             "Break\tA\t\t\t\t\t\t\t\t\t\t\t\r"
                             "2\tWeather\t\t\t\t\t\t\t0:30\t\t*SKIP\t\t\r";

} // namespace

class TstDocumentSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recoveryOfferedAtStart_data();
    void recoveryOfferedAtStart();
    void copiesOfARunningProgramAreNotOffered();
    void unsavedWorkOfATornDownWindowIsRecovered();
    void typedTextReachesTheCopy();
    void programDropsACopyWithoutChanges();
    void twoProgramsOnOneDocument();
};

void TstDocumentSafety::recoveryOfferedAtStart_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("copiesLeft"); // held by no one (the old ones) or by the recovered windows
    QTest::newRow("Recover") << Button::Action << QStringList{"Kestrel Rundown", "Kestrel Rundown: six.rdk"} << 2;
    QTest::newRow("Discard") << Button::Alternate << QStringList{"Kestrel Rundown"} << 0;
    QTest::newRow("Later") << Button::Cancel << QStringList{"Kestrel Rundown"} << 2;
}

void TstDocumentSafety::recoveryOfferedAtStart() {
    QFETCH(Button, answer);
    QFETCH(QStringList, titles);
    QFETCH(int, copiesLeft);
    App f;
    const RecoveryStore store(f.recoveryFolder);
    const QString six = f.dir.filePath(QStringLiteral("six.rdk"));
    QVERIFY(store.write(QStringLiteral("one"), six, QDateTime(QDate(2026, 3, 7), QTime(11, 58)), kDocument));
    QVERIFY(store.write(QStringLiteral("two"), QString(), QDateTime(QDate(2026, 3, 7), QTime(11, 59)), kDocument));
    f.dialogs.setNextAnswer(answer);
    f.start();

    QCOMPARE(f.dialogs.asked, QStringList{"Some rundowns were not saved when Kestrel Rundown last stopped."});
    const QStringList listed = f.dialogs.explained.constFirst().split(u'\n');
    QCOMPARE(listed.size(), 2);
    QVERIFY(listed[0].startsWith(QStringLiteral("six.rdk, ")));
    QVERIFY(listed[1].startsWith(QStringLiteral("Untitled rundown, ")));
    QCOMPARE(f.titles(), titles);
    QCOMPARE(store.list().size(), copiesLeft);
    if (answer != Button::Action)
        return;
    // The recovered windows hold copies of their own; the old ones are gone.
    QVERIFY(store.orphans().isEmpty());
    for (Window1* w : f.app->windows()) {
        QVERIFY(!w->document().saveflag());
        QCOMPARE(w->document().rundown().CellText(C::Slug, 1), QStringLiteral("Lead"));
    }
    Window1* named = nullptr;
    for (Window1* w : f.app->windows())
        if (!w->document().currentfilename().isEmpty())
            named = w;
    QVERIFY(named);
    QCOMPARE(named->document().currentfilename(), six);
    QVERIFY(named->document().save());
    QVERIFY(QFile::exists(six));
    QCOMPARE(store.list().size(), 1); // the saved one's copy went with the save
}

void TstDocumentSafety::copiesOfARunningProgramAreNotOffered() {
    App first;
    first.start();
    DocumentAutosave* autosave = first.app->frontWindow()->findChild<DocumentAutosave*>();
    QVERIFY(autosave);
    QVERIFY(autosave->writeNow());

    App second;
    second.recoveryFolder = first.recoveryFolder;
    second.start();
    QVERIFY(second.dialogs.asked.isEmpty());
    QCOMPARE(RecoveryStore(first.recoveryFolder).list().size(), 1);
}

// A window torn down with unsaved work (the program killed or crashing: no close, no prompt) leaves
// its copy; the next start offers it, with the rundown as the window had it, not as its file.
void TstDocumentSafety::unsavedWorkOfATornDownWindowIsRecovered() {
    App first;
    const QString document = first.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(document, kDocument);
    first.start({document});
    const RecoveryStore store(first.recoveryFolder);
    Window1* w = first.app->frontWindow();
    auto* autosave = w->findChild<DocumentAutosave*>();
    QVERIFY(autosave);
    autosave->timerFired();
    QVERIFY(store.list().isEmpty()); // as read: nothing to recover
    w->document().commitText(C::Slug, 1, QStringLiteral("Lead, rewritten"));
    autosave->timerFired();
    QCOMPARE(store.list().size(), 1);
    const QStringList shown = cells(w->document().rundown());
    first.app.reset();
    QCOMPARE(store.list().size(), 1);

    App next;
    next.recoveryFolder = first.recoveryFolder;
    next.dialogs.setNextAnswer(Button::Action);
    next.start();
    QCOMPARE(next.dialogs.asked.size(), 1);
    QCOMPARE(next.titles(), QStringList{"Kestrel Rundown: six.rdk"});
    RundownDocument& recovered = next.app->frontWindow()->document();
    QCOMPARE(cells(recovered.rundown()), shown);
    QCOMPARE(recovered.currentfilename(), QFileInfo(document).absoluteFilePath());
    QVERIFY(!recovered.saveflag());
}

// Text typed in an open cell editor reaches the recovery copy when the autosave timer runs out,
// while the cell and the undo history wait for the commit.
void TstDocumentSafety::typedTextReachesTheCopy() {
    App f;
    writeFile(f.dir.filePath(QStringLiteral("KestrelRundownprefs")), "AutosaveSeconds\r1\r");
    const QString document = f.dir.filePath(QStringLiteral("six.rdk"));
    writeFile(document, kDocument);
    f.start({document});
    const RecoveryStore store(f.recoveryFolder);
    Window1* w = f.app->frontWindow();
    w->rundown_OnEditCell(C::Slug, 1, w->rundownView()->cellRect(C::Slug, 1), QString());
    QVERIFY(w->myeditfield()->isVisible());
    QTest::keyClicks(w->myeditfield(), QStringLiteral(" story"));
    QTRY_COMPARE_WITH_TIMEOUT(store.list().size(), 1, 10000);
    QVERIFY(readAll(store.list().constFirst().documentPath).contains("\r1\tLead story\t"));
    QCOMPARE(w->document().rundown().CellText(C::Slug, 1), QStringLiteral("Lead"));
    QVERIFY(!w->document().canUndo());
}

// A copy that holds nothing unsaved (as older programs left for documents opened and never changed)
// is not offered: the real program starts without asking and removes it.
void TstDocumentSafety::programDropsACopyWithoutChanges() {
    ProgramHome program;
    const QString document = program.home.filePath(QStringLiteral("six.rdk"));
    writeFile(document, kDocument);
    const RecoveryStore store(program.recoveryFolder());
    QByteArray copy = kDocument;
    copy.replace("700\t423", "701\t423").replace("9:99 ", "1:00 "); // a pixel wider, times recomputed
    QVERIFY(store.write(QStringLiteral("old"), document, QDateTime::currentDateTime(), copy));

    QProcess* running = program.launch({});
    QVERIFY(running->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(store.list().isEmpty(), 20000);
    QCOMPARE(running->state(), QProcess::Running);
    running->kill();
    running->waitForFinished(5000);
}

// Two real programs (each its own instance) open one document: the first holds it, the second does
// not take it from it; the lock of the first goes with it even when it is killed.
void TstDocumentSafety::twoProgramsOnOneDocument() {
    ProgramHome first, second;
    const QString document = first.home.filePath(QStringLiteral("six.rdk"));
    writeFile(document, kDocument);
    QProcess* a = first.launch({document});
    QVERIFY(a->waitForStarted());
    const QString lockPath = DocumentLocks::lockPath(document);
    auto holderPid = [&] {
        QLockFile lock(lockPath);
        qint64 pid = 0;
        QString host, app;
        return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
    };
    QTRY_COMPARE_WITH_TIMEOUT(holderPid(), a->processId(), 20000);

    // The second one asks its person (a real message box nobody answers here) and leaves the lock alone.
    QProcess* b = second.launch({document});
    QVERIFY(b->waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(b->state(), QProcess::Running);
    QCOMPARE(holderPid(), a->processId());

    // This test as a third program: it is told who holds the document.
    DocumentLocks mine;
    DocumentLocks::Handle handle;
    DocumentLocks::Holder holder;
    QCOMPARE(mine.acquire(document, &handle, &holder), DocumentLocks::Outcome::HeldElsewhere);
    QCOMPARE(holder.pid, a->processId());
    QCOMPARE(holder.host, QSysInfo::machineHostName());

    ::kill(pid_t(a->processId()), SIGKILL);
    QVERIFY(a->waitForFinished(5000));
    QCOMPARE(mine.acquire(document, &handle), DocumentLocks::Outcome::Taken); // a dead holder's lock is stale
    b->kill();
    b->waitForFinished(5000);
}

QTEST_MAIN(TstDocumentSafety)
#include "tst_documentsafety.moc"
