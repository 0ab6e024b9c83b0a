#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/ServerWindows.h"
#include "support/WindowFixture.h"
#include "ui/grid/StyleGridView.h"
#include "ui/server/ConflictView.h"
#include "ui/server/PresenceView.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/server/ServerLocks.h"
#include "ui/server/ServerPresence.h"
#include "ui/window/Window1.h"

#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

using RundownColumns::Slug;

// Two windows on one rundown of a private PostgreSQL server: a cell being edited is locked, a second
// person is told who has it and may take it over (the first keeps what they typed), and deleting or
// moving a row someone edits asks first.
class TstServerLocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aContestedCellIsRefusedOrTakenOver();
    void theLockGoesWhenTheEditEndsOrTheWindowCloses_data();
    void theLockGoesWhenTheEditEndsOrTheWindowCloses();
    void deletingOrMovingARowOthersEditAsksFirst_data();
    void deletingOrMovingARowOthersEditAsksFirst();

private:
    struct Window : ServerWindow {
        ServerLocks& locks() { return *link->findChild<ServerLocks*>(); }
    };
    QString databaseWith(const QStringList& slugs) { return m_server.databaseWith(slugs); }
    std::unique_ptr<Window> openWindow(const QString& db, const char* role = PgCluster::kEditor) {
        return m_server.open<Window>(db, role);
    }
    static QStringList slugs(StyleGrid& grid) { return ServerWindows::column(grid); }
    QStringList slugsOnServer(const QString& db) { return m_server.columnOnServer(db); }

    ServerWindows m_server{QStringLiteral("locks")};
};

void TstServerLocks::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    const QString error = m_server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A types in row 2's slug. B is told who has the cell and cancels: no editor, A goes on. B asks again and
// takes over: A's editor closes without writing, A's text is in A's conflict copies and A is told; what
// B then commits is the cell's.
void TstServerLocks::aContestedCellIsRefusedOrTakenOver() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    const QString person = ServerPresence::defaultPerson();
    a->doc().rundown_OnEditCell(Slug, 2);
    a->doc().setEditingText(Slug, 2, QStringLiteral("Mine so far"));
    QVERIFY(a->locks().holds(Slug, 2));

    QCOMPARE(b->doc().rundown_OnEditCell(Slug, 2).editor, EditRules::Editor::None);
    QVERIFY(!b->doc().session().isOpen());
    QCOMPARE(b->f.dialogs.asked, QStringList{person + QStringLiteral(" is editing this cell.")});
    QTest::qWait(200);
    QVERIFY(a->doc().session().isOpen());
    QVERIFY(a->locks().holds(Slug, 2));

    b->f.dialogs.setNextAnswer(Dialogs::Button::Action);
    QVERIFY(b->doc().rundown_OnEditCell(Slug, 2).editor != EditRules::Editor::None);
    QVERIFY(b->doc().session().isOpen());
    QVERIFY(b->locks().holds(Slug, 2));
    QTRY_VERIFY_WITH_TIMEOUT(!a->doc().session().isOpen(), 5000);
    QCOMPARE(a->link->conflicts().count(), 1);
    const ConflictCopy& copy = a->link->conflicts().at(0);
    QCOMPARE(copy.kind, ConflictCopy::Kind::TakenOver);
    QCOMPARE(copy.rowId, a->link->mirror().row(1).id);
    QCOMPARE(copy.column, int(Slug));
    QCOMPARE(copy.mine.value(Slug - 1), QStringLiteral("Mine so far"));
    QCOMPARE(copy.theirs.value(Slug - 1), QStringLiteral("B"));
    QCOMPARE(copy.mine.value(RundownColumns::Time - 1), QStringLiteral("1:00"));
    QCOMPARE(copy.who, person);
    QVERIFY(a->f.window->statusBar()->currentMessage().contains(QStringLiteral("took over")));
    QVERIFY(a->f.dialogs.informed.isEmpty());
    QVERIFY(!a->doc().session().hasTyped());
    QCOMPARE(slugs(a->grid()), (QStringList{"A", "B", "C"}));
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "B", "C"}));

    QVERIFY(b->doc().session().commit(QStringLiteral("Theirs")));
    QCOMPARE(slugsOnServer(db), (QStringList{"A", "Theirs", "C"}));
    QTRY_COMPARE_WITH_TIMEOUT(slugs(a->grid()), (QStringList{"A", "Theirs", "C"}), 5000);
    QVERIFY(b->f.dialogs.informed.isEmpty());
    // A weighs the kept text against the row as it is now, not as it was when the cell was taken.
    ConflictView* view = ConflictView::showFor(*a->f.window);
    QVERIFY(view);
    auto* versions = view->findChild<QTableWidget*>(QStringLiteral("versions"));
    QCOMPARE(versions->item(Slug - 1, 0)->text(), QStringLiteral("Mine so far"));
    QCOMPARE(versions->item(Slug - 1, 1)->text(), QStringLiteral("Theirs"));
}

// However A's edit ends, B sees the lock (and the row's tint) while it lasts and then opens the cell
// without being asked.
void TstServerLocks::theLockGoesWhenTheEditEndsOrTheWindowCloses_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("commit") << "commit";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("window closed") << "close";
}

void TstServerLocks::theLockGoesWhenTheEditEndsOrTheWindowCloses() {
    QFETCH(QString, end);
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    a->doc().rundown_OnEditCell(Slug, 2);
    QTRY_COMPARE_WITH_TIMEOUT(b->locks().others().size(), size_t(1), 5000);
    QCOMPARE(b->locks().editorOf(2), ServerPresence::defaultPerson());
    QTRY_COMPARE_WITH_TIMEOUT(b->f.window->rundownView()->rowMarks().value(2), PresenceView::kEditedElsewhere, 5000);

    if (end == u"commit")
        QVERIFY(a->doc().session().commit(QStringLiteral("Done")));
    else if (end == u"cancel")
        a->doc().session().cancel();
    else
        a.reset();
    QTRY_VERIFY_WITH_TIMEOUT(b->locks().others().empty(), 5000);
    QVERIFY(b->doc().rundown_OnEditCell(Slug, 2).editor != EditRules::Editor::None);
    QVERIFY(b->f.dialogs.asked.isEmpty());
    QVERIFY(b->locks().holds(Slug, 2));
}

// A edits row 2; B deletes it or moves it. Cancel: nothing changes, here or there. Yes: the row goes.
void TstServerLocks::deletingOrMovingARowOthersEditAsksFirst_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    const QString someone = ServerPresence::defaultPerson();
    QTest::newRow("delete, cancelled") << "delete" << false << someone + " is editing row 2. Delete it anyway?"
                                       << QStringList{"A", "B", "C"};
    QTest::newRow("delete anyway") << "delete" << true << someone + " is editing row 2. Delete it anyway?"
                                   << QStringList{"A", "C"};
    QTest::newRow("shift down, cancelled")
        << "down" << false << someone + " is editing row 2. Move it anyway?" << QStringList{"A", "B", "C"};
    QTest::newRow("shift down anyway") << "down" << true << someone + " is editing row 2. Move it anyway?"
                                       << QStringList{"A", "C", "B"};
}

void TstServerLocks::deletingOrMovingARowOthersEditAsksFirst() {
    QFETCH(QString, op);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    a->doc().rundown_OnEditCell(Slug, 2);
    a->doc().setEditingText(Slug, 2, QStringLiteral("Typing"));
    QTRY_VERIFY_WITH_TIMEOUT(!b->locks().editorOf(2).isEmpty(), 5000);

    if (yes)
        b->f.dialogs.setNextAnswer(Dialogs::Button::Action);
    b->grid().Selection().Set(Slug, 2);
    if (op == u"delete")
        b->doc().mydeleterow();
    else
        b->doc().shiftdown();
    QCOMPARE(b->f.dialogs.asked, QStringList{question});
    QCOMPARE(slugs(b->grid()), after);
    QCOMPARE(slugsOnServer(db), after);
    QCOMPARE(b->doc().history().count(), yes ? 1 : 0);
    // A's edit goes on; the rows it sees change only once it ends.
    QTest::qWait(200);
    QVERIFY(a->doc().session().isOpen());
    QCOMPARE(slugs(a->grid()), (QStringList{"A", "B", "C"}));
}

QTEST_MAIN(TstServerLocks)
#include "tst_serverlocks.moc"
