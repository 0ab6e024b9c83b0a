#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/ServerWindows.h"
#include "support/WindowFixture.h"
#include "ui/grid/StyleGridView.h"
#include "ui/server/PresenceView.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerDialog.h"
#include "ui/server/ServerLink.h"
#include "ui/server/ServerPresence.h"
#include "ui/window/Window1.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using RundownColumns::Slug;

// Rundown windows on one rundown of a private PostgreSQL server: what one person does reaches the
// others, in place, and only the database decides who may change it.
class TstServerWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aStepInOneWindowLandsInTheOther_data();
    void aStepInOneWindowLandsInTheOther();
    void editsToDifferentRowsFromTwoWindowsBothLand();
    void aNoticeLostOnTheWayIsMadeUpFor();
    void aContestedRowKeepsTheFirstCommitAndTellsTheSecond();
    void anEditorOpenHereIsLeftAloneUntilItCommits();
    void aReadOnlyRoleGetsAReadOnlyWindow();
    void othersSeeWhoIsInAndWhichRowTheyEdit();
    void saveToServerPutsTheWindowsRundownThere();
    void theDialogListsTheRundownsAndKeepsNoPassword();
    // Last: it stops the server.
    void stepsMadeWhileTheServerIsAwayLandWhenItReturns();

private:
    using Window = ServerWindow;
    QString databaseWith(const QStringList& slugs) { return m_server.databaseWith(slugs); }
    std::unique_ptr<Window> openWindow(const QString& db, const char* role = PgCluster::kEditor) {
        return m_server.open<Window>(db, role);
    }
    static QStringList slugs(StyleGrid& grid) { return ServerWindows::column(grid); }
    QStringList slugsOnServer(const QString& db) { return m_server.columnOnServer(db); }

    ServerWindows m_server{QStringLiteral("windows")};
};

void TstServerWindows::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    const QString error = m_server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Each kind of step, done in A with B's selection on "D": B shows A's rows and show settings, its
// selection stays on "D", and B has nothing to undo (the step is A's).
void TstServerWindows::aStepInOneWindowLandsInTheOther_data() {
    QTest::addColumn<std::function<void(RundownDocument&)>>("step");
    QTest::addColumn<QStringList>("expected");
    using Doc = RundownDocument;
    QTest::newRow("cell edit") << std::function<void(Doc&)>([](Doc& d) { d.commitText(Slug, 2, "Bee"); })
                               << QStringList{"A", "Bee", "C", "D", "E"};
    QTest::newRow("new row above") << std::function<void(Doc&)>([](Doc& d) {
        d.rundown().Selection().Set(Slug, 1);
        d.myaddrow();
        d.commitText(Slug, 2, "New");
    }) << QStringList{"A", "New", "B", "C", "D", "E"};
    QTest::newRow("delete above") << std::function<void(Doc&)>([](Doc& d) {
        d.rundown().Selection().Set(Slug, 2);
        d.mydeleterow();
    }) << QStringList{"A", "C", "D", "E"};
    QTest::newRow("shift past") << std::function<void(Doc&)>([](Doc& d) {
        d.rundown().Selection().Set(Slug, 5);
        d.shiftup();
    }) << QStringList{"A", "B", "C", "E", "D"};
    QTest::newRow("show settings") << std::function<void(Doc&)>([](Doc& d) {
        ShowSettings show = d.showSettings();
        show.name = QStringLiteral("Late");
        show.length = 1800;
        d.setShowSettings(show);
    }) << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("undo of one's own") << std::function<void(Doc&)>([](Doc& d) {
        d.commitText(Slug, 1, "Changed");
        d.undo();
    }) << QStringList{"A", "B", "C", "D", "E"};
}

void TstServerWindows::aStepInOneWindowLandsInTheOther() {
    QFETCH(std::function<void(RundownDocument&)>, step);
    QFETCH(QStringList, expected);
    const QString db = databaseWith({"A", "B", "C", "D", "E"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    b->grid().Selection().Set(Slug, 4);
    QCOMPARE(b->doc().currenty(), 4);

    step(a->doc());
    QCOMPARE(slugs(a->grid()), expected);
    QCOMPARE(slugsOnServer(db), expected);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), expected, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(b->doc().showSettings() == a->doc().showSettings(), 5000);
    QCOMPARE(b->grid().CellText(Slug, b->doc().currenty()), QStringLiteral("D"));
    QCOMPARE(b->grid().CellText(Slug, b->grid().Selection().FirstSelectedRow()), QStringLiteral("D"));
    QVERIFY(!b->doc().canUndo());
    // The running times follow the rows that came.
    QCOMPARE(b->doc().TotalTime(), a->doc().TotalTime());
    QVERIFY(a->doc().saveflag() && b->doc().saveflag()); // nothing left to save anywhere
}

void TstServerWindows::editsToDifferentRowsFromTwoWindowsBothLand() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    // Neither has heard of the other's step when making its own.
    a->doc().commitText(Slug, 1, "A1");
    b->doc().commitText(Slug, 3, "C3");
    const QStringList both{"A1", "B", "C3"};
    QCOMPARE(slugsOnServer(db), both);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(a->grid()), both, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), both, 5000);
    QVERIFY(a->f.dialogs.informed.isEmpty() && b->f.dialogs.informed.isEmpty());
}

// The server drops notices a listener does not read in time; a window that missed one still catches up,
// from its regular check of the rundown's revision.
void TstServerWindows::aNoticeLostOnTheWayIsMadeUpFor() {
    const QString db = databaseWith({"A", "B"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    QVERIFY(QObject::disconnect(&b->link->store(), &SharedStore::changed, b->link, nullptr));
    a->doc().commitText(Slug, 2, "Unheard");
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), (QStringList{"A", "Unheard"}), 10000);
}

void TstServerWindows::aContestedRowKeepsTheFirstCommitAndTellsTheSecond() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    a->doc().commitText(Slug, 2, "Mine");
    b->doc().commitText(Slug, 2, "Theirs");
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "Mine", "C"}));
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), (QStringList{"A", "Mine", "C"}), 5000);
    QCOMPARE(b->f.dialogs.informed.size(), 1);
    // B's text is not lost: it is kept beside A's.
    QVERIFY(b->f.dialogs.informed.constFirst().startsWith(QStringLiteral("One of your changes met")));
    QCOMPARE(b->link->conflicts().count(), 1);
    QCOMPARE(b->link->conflicts().at(0).mine.value(Slug - 1), QStringLiteral("Theirs"));
    // B works on from what the server holds.
    b->doc().commitText(Slug, 2, "Theirs");
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "Theirs", "C"}));
}

void TstServerWindows::anEditorOpenHereIsLeftAloneUntilItCommits() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    b->doc().rundown_OnEditCell(Slug, 3);
    b->doc().setEditingText(Slug, 3, QStringLiteral("Typing"));
    QVERIFY(b->doc().session().isOpen());
    a->doc().rundown().Selection().Set(Slug, 1);
    a->doc().myaddrow(); // a row above the edit would move it
    QTest::qWait(300);
    QCOMPARE(slugs(b->grid()), (QStringList{"A", "B", "C"}));
    QVERIFY(b->doc().session().isOpen());
    QCOMPARE(b->doc().editingCell(), QPoint(Slug, 3));

    b->doc().session().commit(QStringLiteral("Typed"));
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), (QStringList{"A", "", "B", "Typed"}), 5000);
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "", "B", "Typed"}));
}

// A edits row 2: B tints it and describes it with A's name, and its status line names A and the row;
// once A's edit ends the tint goes, and once A's window goes, A is no longer listed. A read-only
// person is in the rundown too.
void TstServerWindows::othersSeeWhoIsInAndWhichRowTheyEdit() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    auto reader = openWindow(db, PgCluster::kReader);
    QVERIFY(a->link && b->link && reader->link);
    const QString person = ServerPresence::defaultPerson();
    auto* label = b->f.window->findChild<QLabel*>(QStringLiteral("PresenceLabel"));
    QVERIFY(label);
    StyleGridView* view = b->f.window->rundownView();
    QTRY_COMPARE_WITH_TIMEOUT(b->link->findChild<ServerPresence*>()->others().size(), size_t(2), 5000);
    QCOMPARE(label->text(), QStringLiteral("Also here: ") + person);

    a->doc().rundown_OnEditCell(Slug, 2);
    a->doc().setEditingText(Slug, 2, QStringLiteral("Typing"));
    QTRY_COMPARE_WITH_TIMEOUT(view->rowMarks().value(2), PresenceView::kEditedElsewhere, 5000);
    QCOMPARE(b->grid().data(b->grid().index(1, Slug - 1), Qt::AccessibleDescriptionRole).toString(),
             PresenceView::rowDescription({person}));
    QVERIFY2(label->text().contains(QStringLiteral("%1 (row 2)").arg(person)), qPrintable(label->text()));
    QVERIFY(!view->rowMarks().contains(1) && !view->rowMarks().contains(3));

    // A row added above moves the tint with the row.
    b->doc().rundown().Selection().Set(Slug, 1);
    b->doc().myaddrow();
    QTRY_COMPARE_WITH_TIMEOUT(view->rowMarks().value(3), PresenceView::kEditedElsewhere, 5000);
    QVERIFY(!view->rowMarks().contains(2));

    a->doc().session().commit(QStringLiteral("Done"));
    QTRY_VERIFY_WITH_TIMEOUT(view->rowMarks().isEmpty(), 5000);
    QCOMPARE(b->grid().data(b->grid().index(2, Slug - 1), Qt::AccessibleDescriptionRole).toString(), QString());

    a.reset();
    QTRY_COMPARE_WITH_TIMEOUT(b->link->findChild<ServerPresence*>()->others().size(), size_t(1), 5000);
}

void TstServerWindows::aReadOnlyRoleGetsAReadOnlyWindow() {
    const QString db = databaseWith({"A", "B"});
    QVERIFY(!db.isEmpty());
    auto reader = openWindow(db, PgCluster::kReader);
    QVERIFY(reader->link);
    QVERIFY(reader->link->readOnly());
    QVERIFY(reader->doc().title().contains(QStringLiteral("Read-Only")));
    RundownDocument& doc = reader->doc();
    doc.rundown().Selection().Set(Slug, 1);
    QCOMPARE(doc.rundown_OnEditCell(Slug, 1).editor, EditRules::Editor::None);
    doc.commitText(Slug, 1, "Changed");
    doc.myaddrow();
    doc.mydeleterow();
    doc.stepTracker(1, RundownColumns::S);
    QCOMPARE(slugs(doc.rundown()), (QStringList{"A", "B"}));
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "B"}));
    QVERIFY(reader->f.dialogs.informed.isEmpty());

    // What others change still reaches it.
    auto editor = openWindow(db);
    QVERIFY(editor->link);
    editor->doc().commitText(Slug, 2, "Bee");
    QTRY_COMPARE_WITH_TIMEOUT(slugs(doc.rundown()), (QStringList{"A", "Bee"}), 5000);
}

void TstServerWindows::saveToServerPutsTheWindowsRundownThere() {
    const QString db = databaseWith({"Old"});
    QVERIFY(!db.isEmpty());
    Window a;
    a.f.addSample();
    const QStringList sample = slugs(a.grid());
    const ServerCommands::Choice choice{m_server.cluster().conninfo(db, PgCluster::kEditor), QStringLiteral("Six"),
                                        false};
    // A name in use is refused unless replacing.
    QVERIFY(!ServerCommands::saveToServer(a.doc(), choice));
    QCOMPARE(a.f.dialogs.informed.size(), 1);
    QVERIFY(!ServerCommands::linkOf(a.doc()));
    QVERIFY(ServerCommands::saveToServer(a.doc(), {choice.conninfo, choice.name, true}));
    QCOMPARE(slugsOnServer(db), sample);

    // The window follows it there: its next step is on the server, and a second window sees the same.
    auto b = openWindow(db);
    QVERIFY(b->link);
    QCOMPARE(slugs(b->grid()), sample);
    QCOMPARE(b->doc().TotalTime(), a.doc().TotalTime());
    a.doc().commitText(Slug, 1, "First");
    QTRY_COMPARE_WITH_TIMEOUT(b->grid().CellText(Slug, 1), QStringLiteral("First"), 5000);
}

void TstServerWindows::theDialogListsTheRundownsAndKeepsNoPassword() {
    const QString db = databaseWith({"A"});
    QVERIFY(!db.isEmpty());
    ServerDialog dialog(ServerDialog::Mode::Open,
                        ConnInfo::fieldsOf(m_server.cluster().conninfo(db, PgCluster::kEditor)), QString());
    dialog.findChild<QLineEdit*>(QStringLiteral("password"))->setText(QStringLiteral("typed"));
    QVERIFY(dialog.listRundowns());
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("rundowns"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Six"));
    QVERIFY(dialog.rundownName().isEmpty()); // nothing chosen yet
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(dialog.rundownName(), QStringLiteral("Six"));
    QVERIFY(dialog.conninfo().contains(QStringLiteral("password='typed'")));
    QVERIFY(!dialog.conninfoToKeep().contains(QStringLiteral("password")));

    // A database that is not there: the reason shows and nothing is listed.
    dialog.findChild<QLineEdit*>(QStringLiteral("database"))->setText(QStringLiteral("nowhere"));
    QVERIFY(!dialog.listRundowns());
    QCOMPARE(list->topLevelItemCount(), 0);
    QVERIFY(dialog.rundownName().isEmpty());
}

void TstServerWindows::stepsMadeWhileTheServerIsAwayLandWhenItReturns() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    m_server.cluster().pause();
    RundownDocument& doc = a->doc();
    doc.commitText(Slug, 1, "Away");
    QVERIFY(!a->link->online());
    QVERIFY(a->f.window->statusBar()->currentMessage().contains(QStringLiteral("does not answer")));
    doc.rundown().Selection().Set(Slug, 3);
    doc.myaddrow();
    doc.commitText(Slug, 4, "Added");
    doc.rundown().Selection().Set(Slug, 2);
    doc.mydeleterow();
    const QStringList expected{"Away", "C", "Added"};
    QCOMPARE(slugs(doc.rundown()), expected);
    QVERIFY(!doc.saveflag()); // closing now would ask
    QVERIFY(a->f.dialogs.informed.isEmpty());

    QVERIFY2(m_server.cluster().resume(), qPrintable(m_server.cluster().error()));
    QTRY_VERIFY_WITH_TIMEOUT(a->link->online(), 20000);
    QCOMPARE(slugsOnServer(db), expected);
    QVERIFY(doc.saveflag());
    // The other window finds the server again by itself and catches up.
    QTRY_COMPARE_WITH_TIMEOUT(slugs(b->grid()), expected, 20000);
    QVERIFY(a->f.dialogs.informed.isEmpty() && b->f.dialogs.informed.isEmpty());
}

QTEST_MAIN(TstServerWindows)
#include "tst_serverwindows.moc"
