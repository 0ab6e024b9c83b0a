#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/ServerWindows.h"
#include "support/WindowFixture.h"
#include "ui/server/ConflictView.h"
#include "ui/server/ServerBanner.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using RundownColumns::Slug;

// Two windows on one rundown of a private PostgreSQL server whose steps meet on the same rows: the
// server's version stays in the rundown, this person's is kept as a copy, and nothing typed is lost.
class TstServerConflicts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aStepThatMeetsAnothersKeepsBothVersions_data();
    void changesToOtherCellsOfOneRowAreMerged();
    void aStepThatMeetsAnothersKeepsBothVersions();
    void aReplacedRundownIsReadWholeKeepingTheRowsNotSent();
    void theProbeFindsTheServerOrNot();
    // These stop the server and start it again.
    void showSettingsMadeOfflineGiveWayToTheServers();
    void editsMadeOfflineKeepBothVersionsAndMineCanComeBack();

private:
    using Window = ServerWindow;
    QString databaseWith(const QStringList& slugs) { return m_server.databaseWith(slugs); }
    std::unique_ptr<Window> openWindow(const QString& db, const char* role = PgCluster::kEditor) {
        return m_server.open<Window>(db, role, ServerWindows::Menus::Yes);
    }
    static QStringList slugs(StyleGrid& grid) { return ServerWindows::column(grid); }
    QStringList slugsOnServer(const QString& db) { return m_server.columnOnServer(db); }

    ServerWindows m_server{QStringLiteral("conflicts")};
};

void TstServerConflicts::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    const QString error = m_server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

using Step = std::function<void(RundownDocument&)>;

// B commits first; A, not having heard of it, then commits a step of its own on the rundown as it was.
// Both windows and the server end with the same rows, and A keeps its version only where the two
// really met (`mine`/`theirs`: the copy's slugs, "-" for a row gone on that side; empty: no copy).
void TstServerConflicts::aStepThatMeetsAnothersKeepsBothVersions_data() {
    QTest::addColumn<Step>("theirs");
    QTest::addColumn<Step>("ours");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("their");
    using Doc = RundownDocument;
    const auto edit = [](const char* text) { return Step([text](Doc& d) { d.commitText(Slug, 2, text); }); };
    const Step remove = [](Doc& d) {
        d.rundown().Selection().Set(Slug, 2);
        d.mydeleterow();
    };
    const Step moveDown = [](Doc& d) {
        d.rundown().Selection().Set(Slug, 2);
        d.shiftdown();
    };
    QTest::newRow("both changed it") << edit("Theirs") << edit("Mine") << QStringList{"A", "Theirs", "C"} << "Mine"
                                     << "Theirs";
    QTest::newRow("changed here, deleted there") << remove << edit("Mine") << QStringList{"A", "C"} << "Mine"
                                                 << "-";
    QTest::newRow("deleted here, changed there") << edit("Theirs") << remove << QStringList{"A", "Theirs", "C"} << "-"
                                                 << "Theirs";
    QTest::newRow("deleted on both sides") << remove << remove << QStringList{"A", "C"} << ""
                                           << "";
    QTest::newRow("the same text on both sides") << edit("Same") << edit("Same") << QStringList{"A", "Same", "C"} << ""
                                                 << "";
    QTest::newRow("moved here, changed there") << edit("Theirs") << moveDown << QStringList{"A", "C", "Theirs"} << ""
                                               << "";
}

// B writes the row's writer and A, not having heard of it, its slug: the row keeps both, everywhere,
// and nothing is kept aside. Where both changed the same cell, the server's stays and A's is a copy.
void TstServerConflicts::changesToOtherCellsOfOneRowAreMerged() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    b->doc().commitText(RundownColumns::Writer, 2, "Wes");
    a->doc().commitText(Slug, 2, "Mine");
    const QStringList slugs{"A", "Mine", "C"};
    const QStringList writers{"", "Wes", ""};
    QTRY_COMPARE_WITH_TIMEOUT(slugsOnServer(db), slugs, 5000);
    QCOMPARE(m_server.columnOnServer(db, RundownColumns::Writer), writers);
    for (ServerWindow* w : {a.get(), b.get()}) {
        QTRY_COMPARE_WITH_TIMEOUT(ServerWindows::column(w->grid()), slugs, 5000);
        QCOMPARE(ServerWindows::column(w->grid(), RundownColumns::Writer), writers);
    }
    QCOMPARE(a->link->conflicts().count(), 0);
    QVERIFY(a->f.dialogs.informed.isEmpty());

    b->doc().commitText(RundownColumns::Writer, 2, "Theirs");
    a->doc().commitText(RundownColumns::Writer, 2, "Ours");
    QTRY_COMPARE_WITH_TIMEOUT(a->link->conflicts().count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ServerWindows::column(a->grid(), RundownColumns::Writer), (QStringList{"", "Theirs", ""}),
                              5000);
    QCOMPARE(a->link->conflicts().at(0).mine.value(RundownColumns::Writer - 1), QStringLiteral("Ours"));
}

void TstServerConflicts::aStepThatMeetsAnothersKeepsBothVersions() {
    QFETCH(Step, theirs);
    QFETCH(Step, ours);
    QFETCH(QStringList, expected);
    QFETCH(QString, mine);
    QFETCH(QString, their);
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    theirs(b->doc());
    ours(a->doc());
    QTRY_COMPARE_WITH_TIMEOUT(slugs(a->grid()), expected, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(slugsOnServer(db), expected, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), expected, 5000);
    // Also where the windows already agree: nothing of A's is left to send.
    QTRY_VERIFY_WITH_TIMEOUT(a->doc().saveflag(), 5000);
    QVERIFY(b->f.dialogs.informed.isEmpty());

    ConflictCopies& copies = a->link->conflicts();
    if (mine.isEmpty()) {
        QCOMPARE(copies.count(), 0);
        QVERIFY2(a->f.dialogs.informed.isEmpty(), qPrintable(a->f.dialogs.informed.join(u'|')));
        return;
    }
    QCOMPARE(copies.count(), 1);
    const ConflictCopy& copy = copies.at(0);
    QVERIFY(copy.kind == ConflictCopy::Kind::Conflict);
    QCOMPARE(copy.column, 0);
    QCOMPARE(copy.mine.isEmpty() ? QStringLiteral("-") : copy.mine.value(Slug - 1), mine);
    QCOMPARE(copy.theirs.isEmpty() ? QStringLiteral("-") : copy.theirs.value(Slug - 1), their);
    QVERIFY(copy.rowLabel.endsWith(mine == QLatin1String("-") ? their : mine)); // "page slug"
    // Told once, and pointed to where both versions are.
    QCOMPARE(a->f.dialogs.informed.size(), 1);
    QVERIFY2(a->f.dialogs.informed.constFirst().startsWith(QStringLiteral("One of your changes met")),
             qPrintable(a->f.dialogs.informed.constFirst()));
    QVERIFY(a->f.dialogs.informed.constFirst().contains(QStringLiteral("Conflict Copies")));

    // Keep Theirs drops the copy and changes no row.
    QAction* item = a->action("EditConflictCopies");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    auto* view = a->f.window->findChild<ConflictView*>();
    QVERIFY(view);
    QCOMPARE(view->findChild<QTreeWidget*>(QStringLiteral("copies"))->topLevelItemCount(), 1);
    auto* versions = view->findChild<QTableWidget*>(QStringLiteral("versions"));
    QVERIFY(versions->item(Slug - 1, 0)->data(Qt::UserRole).toBool()); // the slugs differ
    QVERIFY(!versions->item(RundownColumns::Time - 1, 0)->data(Qt::UserRole).toBool() || mine == "-" || their == "-");
    view->findChild<QPushButton*>(QStringLiteral("keepTheirs"))->click();
    QCOMPARE(copies.count(), 0);
    QVERIFY(!item->isEnabled());
    QCOMPARE(slugs(a->grid()), expected);
    QCOMPARE(slugsOnServer(db), expected);
}

// Someone replaces the rundown (an upload over it) before A's step lands: A reads it whole, and A's row
// is kept as a copy, to be put back with Use Mine.
void TstServerConflicts::aReplacedRundownIsReadWholeKeepingTheRowsNotSent() {
    const QString db = databaseWith({"A", "B"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    QVERIFY(a->link);
    SharedRundown other = SharedRundown::fromGrid(QStringLiteral("Six"), a->grid(), {});
    other.rows.erase(other.rows.begin());
    other.rows.front().cells[Slug - 1] = QStringLiteral("New");
    SharedStore owner;
    QVERIFY(owner.open(m_server.cluster().conninfo(db, PgCluster::kOwner)));
    QVERIFY(owner.upload(other, SharedStore::Replace::Yes));

    a->doc().commitText(Slug, 1, "Mine");
    QTRY_COMPARE_WITH_TIMEOUT(slugs(a->grid()), QStringList{"New"}, 5000);
    QCOMPARE(a->f.dialogs.informed.size(), 1);
    QVERIFY2(a->f.dialogs.informed.constFirst().contains(QStringLiteral("Conflict Copies")),
             qPrintable(a->f.dialogs.informed.constFirst()));
    QCOMPARE(a->link->conflicts().count(), 1);
    QCOMPARE(a->link->conflicts().at(0).mine.value(Slug - 1), QStringLiteral("Mine"));
    QVERIFY(a->link->conflicts().at(0).theirs.isEmpty());

    ConflictView::useMine(*a->link, a->doc(), 0);
    QCOMPARE(slugs(a->grid()), (QStringList{"New", "Mine"}));
    QCOMPARE(slugsOnServer(db), (QStringList{"New", "Mine"}));
}

void TstServerConflicts::theProbeFindsTheServerOrNot() {
    const QString db = databaseWith({"A"});
    QVERIFY(!db.isEmpty());
    QVERIFY(SharedStore::answers(m_server.cluster().conninfo(db, PgCluster::kEditor), 2));
    // A port nobody listens on, and a text that is no connection.
    QVERIFY(!SharedStore::answers(QStringLiteral("host=127.0.0.1 port=1 dbname=x"), 2));
    QVERIFY(!SharedStore::answers(QStringLiteral("not = a = connection"), 2));
}

// The show settings are the rundown's, not a row's: when both changed them, the server's stay and A
// is told, while A's row edits made meanwhile still land.
void TstServerConflicts::showSettingsMadeOfflineGiveWayToTheServers() {
    const QString db = databaseWith({"A", "B"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    m_server.cluster().pause();
    ShowSettings mine = a->doc().showSettings();
    mine.name = QStringLiteral("Mine");
    a->doc().setShowSettings(mine);
    QVERIFY(!a->link->online());
    a->doc().commitText(Slug, 1, "Away");
    QVERIFY2(m_server.cluster().resume(), qPrintable(m_server.cluster().error()));
    ShowSettings theirs = b->doc().showSettings();
    theirs.name = QStringLiteral("Theirs");
    b->doc().setShowSettings(theirs);

    QTRY_VERIFY_WITH_TIMEOUT(a->link->online(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(a->doc().showSettings().name, QStringLiteral("Theirs"), 5000);
    QCOMPARE(slugsOnServer(db), (QStringList{"Away", "B"}));
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), (QStringList{"Away", "B"}), 5000);
    QCOMPARE(b->doc().showSettings().name, QStringLiteral("Theirs"));
    QCOMPARE(a->link->conflicts().count(), 0);
    QCOMPARE(a->f.dialogs.informed.size(), 1);
    QVERIFY2(a->f.dialogs.informed.constFirst().startsWith(QStringLiteral("The show settings were changed")),
             qPrintable(a->f.dialogs.informed.constFirst()));
}

// A goes offline and edits rows 1, 2 and 3; meanwhile B changes row 2 and deletes row 3. When A is back,
// its row 1 is everywhere, rows 2 and 3 are B's, and A keeps its versions of both, also after a restart
// of the window; "Use Mine" then brings A's back for everyone.
void TstServerConflicts::editsMadeOfflineKeepBothVersionsAndMineCanComeBack() {
    const QString db = databaseWith({"A", "B", "C", "D"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    auto* banner = a->f.window->findChild<ServerBanner*>();
    QVERIFY(banner);
    QVERIFY(!banner->isVisibleTo(a->f.window.get()));

    m_server.cluster().pause();
    RundownDocument& doc = a->doc();
    doc.commitText(Slug, 1, "Away");
    QVERIFY(!a->link->online());
    // Not only the status line: a bar across the window, read by a screen reader.
    QVERIFY(banner->isVisibleTo(a->f.window.get()));
    QVERIFY(banner->text().contains(QStringLiteral("does not answer")));
    QVERIFY(!banner->accessibleName().isEmpty());
    doc.commitText(Slug, 2, "Mine");
    doc.commitText(Slug, 3, "Mine3");
    QVERIFY2(m_server.cluster().resume(), qPrintable(m_server.cluster().error()));

    // B is first back on the server (its link reconnects as it commits).
    b->doc().commitText(Slug, 2, "Theirs");
    b->doc().rundown().Selection().Set(Slug, 3);
    b->doc().mydeleterow();
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "Theirs", "D"}));

    QTRY_VERIFY_WITH_TIMEOUT(a->link->online(), 20000);
    const QStringList expected{"Away", "Theirs", "D"};
    QTRY_COMPARE_WITH_TIMEOUT(slugs(doc.rundown()), expected, 5000);
    QCOMPARE(slugsOnServer(db), expected);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), expected, 20000);
    QVERIFY(!banner->isVisibleTo(a->f.window.get()));
    QVERIFY(a->f.window->statusBar()->currentMessage().contains(QStringLiteral("Conflict Copies")));
    QCOMPARE(a->f.dialogs.informed.size(), 1);
    QVERIFY2(a->f.dialogs.informed.constFirst().startsWith(QStringLiteral("2 of your changes")),
             qPrintable(a->f.dialogs.informed.constFirst()));
    QCOMPARE(a->link->conflicts().count(), 2);
    const ConflictCopy changed = a->link->conflicts().at(0);
    const ConflictCopy deleted = a->link->conflicts().at(1);
    QCOMPARE(changed.mine.value(Slug - 1), QStringLiteral("Mine"));
    QCOMPARE(changed.theirs.value(Slug - 1), QStringLiteral("Theirs"));
    QCOMPARE(deleted.mine.value(Slug - 1), QStringLiteral("Mine3"));
    QVERIFY(deleted.theirs.isEmpty());

    // The copies outlive the window (a crash is no different): the same rundown opened again has them.
    const QString file =
        ServerLink::copiesFile(m_server.cluster().conninfo(db, PgCluster::kEditor), QStringLiteral("Six"));
    QVERIFY(QFile::exists(file));
    a.reset();
    a = openWindow(db);
    QVERIFY(a->link);
    QVERIFY(a->link->conflicts().all() == (std::vector<ConflictCopy>{changed, deleted}));
    QAction* item = a->action("EditConflictCopies");
    QVERIFY(item->isEnabled());
    item->trigger();
    auto* view = a->f.window->findChild<ConflictView*>();
    QVERIFY(view);

    view->select(0);
    view->findChild<QPushButton*>(QStringLiteral("copyMine"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), changed.mine.join(u'\t'));
    view->findChild<QPushButton*>(QStringLiteral("useMine"))->click();
    const QStringList mineBack{"Away", "Mine", "D"};
    QCOMPARE(slugs(a->grid()), mineBack);
    QCOMPARE(slugsOnServer(db), mineBack);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), mineBack, 5000);
    QVERIFY(a->doc().canUndo()); // a step of this person's like any other

    // The row gone on the server comes back at the end.
    view->select(0);
    view->findChild<QPushButton*>(QStringLiteral("useMine"))->click();
    const QStringList rowBack{"Away", "Mine", "D", "Mine3"};
    QCOMPARE(slugs(a->grid()), rowBack);
    QCOMPARE(slugsOnServer(db), rowBack);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), rowBack, 5000);
    QCOMPARE(a->link->conflicts().count(), 0);
    QVERIFY(!item->isEnabled());
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(TstServerConflicts)
#include "tst_serverconflicts.moc"
