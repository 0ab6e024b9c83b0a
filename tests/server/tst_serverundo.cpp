#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/ServerWindows.h"
#include "support/WindowFixture.h"
#include "ui/server/ServerCommands.h"
#include "ui/server/ServerLink.h"
#include "ui/window/Window1.h"

#include <QTest>

#include <memory>

using RundownColumns::Slug;
using RundownColumns::Writer;

// Two windows on one rundown of a private PostgreSQL server: each person's undo takes back their own
// step, wherever others' steps have moved its row since, and leaves what the others wrote.
class TstServerUndo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void undoFindsTheRowOthersMoved();
    void undoKeepsAnothersCellInTheSameRow();

private:
    using Window = ServerWindow;
    QString databaseWith(const QStringList& slugs) { return m_server.databaseWith(slugs); }
    std::unique_ptr<Window> openWindow(const QString& db, const char* role = PgCluster::kEditor) {
        return m_server.open<Window>(db, role);
    }
    static QStringList column(StyleGrid& grid, int x) { return ServerWindows::column(grid, x); }
    QStringList columnOnServer(const QString& db, int x) { return m_server.columnOnServer(db, x); }

    ServerWindows m_server{QStringLiteral("undo")};
};

void TstServerUndo::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    const QString error = m_server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A edits row 3; B adds a row above it and deletes one below: A's undo still takes back its edit, of
// what is now row 4, and B sees it.
void TstServerUndo::undoFindsTheRowOthersMoved() {
    const QString db = databaseWith({"A", "B", "C", "D", "E", "F"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    a->doc().commitText(Slug, 3, "Mine");
    QTRY_COMPARE_WITH_TIMEOUT(b->grid().CellText(Slug, 3), QStringLiteral("Mine"), 5000);

    b->doc().rundown().Selection().Set(Slug, 1);
    b->doc().myaddrow();
    b->doc().rundown().Selection().Set(Slug, 6);
    b->doc().mydeleterow();
    const QStringList theirs{"A", "", "B", "Mine", "D", "F"};
    QCOMPARE(column(b->grid(), Slug), theirs);
    QTRY_COMPARE_WITH_TIMEOUT(column(a->grid(), Slug), theirs, 5000);

    QVERIFY(a->doc().canUndo());
    a->doc().undo();
    const QStringList undone{"A", "", "B", "C", "D", "F"};
    QCOMPARE(column(a->grid(), Slug), undone);
    QCOMPARE(columnOnServer(db, Slug), undone);
    QTRY_COMPARE_WITH_TIMEOUT(column(b->grid(), Slug), undone, 5000);
    // B's own steps are still B's to undo.
    QVERIFY(b->doc().canUndo());
    QVERIFY(a->f.dialogs.informed.isEmpty() && b->f.dialogs.informed.isEmpty());
}

// A edits the Slug of row 2, B the Writer of the same row: A's undo and redo change only the Slug, in
// both windows and on the server.
void TstServerUndo::undoKeepsAnothersCellInTheSameRow() {
    const QString db = databaseWith({"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    auto a = openWindow(db);
    auto b = openWindow(db);
    QVERIFY(a->link && b->link);
    a->doc().commitText(Slug, 2, "Mine");
    QTRY_COMPARE_WITH_TIMEOUT(b->grid().CellText(Slug, 2), QStringLiteral("Mine"), 5000);
    b->doc().commitText(Writer, 2, "Bob");
    QTRY_COMPARE_WITH_TIMEOUT(a->grid().CellText(Writer, 2), QStringLiteral("Bob"), 5000);

    a->doc().undo();
    for (Window* w : {a.get(), b.get()}) {
        QTRY_COMPARE_WITH_TIMEOUT(column(w->grid(), Slug), (QStringList{"A", "B", "C"}), 5000);
        QCOMPARE(column(w->grid(), Writer), (QStringList{"", "Bob", ""}));
    }
    QCOMPARE(columnOnServer(db, Writer), (QStringList{"", "Bob", ""}));

    a->doc().redo();
    for (Window* w : {a.get(), b.get()}) {
        QTRY_COMPARE_WITH_TIMEOUT(column(w->grid(), Slug), (QStringList{"A", "Mine", "C"}), 5000);
        QCOMPARE(column(w->grid(), Writer), (QStringList{"", "Bob", ""}));
    }
    QVERIFY(a->f.dialogs.informed.isEmpty() && b->f.dialogs.informed.isEmpty());
}

QTEST_MAIN(TstServerUndo)
#include "tst_serverundo.moc"
