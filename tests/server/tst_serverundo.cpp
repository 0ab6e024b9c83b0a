#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/PgCluster.h"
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
    struct Window {
        WindowFixture f;
        ServerLink* link = nullptr;
        RundownDocument& doc() { return f.doc(); }
        StyleGrid& grid() { return f.grid(); }
    };
    QString databaseWith(const QStringList& slugs);
    std::unique_ptr<Window> openWindow(const QString& db);
    static QStringList column(StyleGrid& grid, int x);
    QStringList columnOnServer(const QString& db, int x);

    std::unique_ptr<PgCluster> m_cluster;
    int m_databases = 0;
};

void TstServerUndo::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    m_cluster = std::make_unique<PgCluster>();
    QVERIFY2(m_cluster->ok(), qPrintable(m_cluster->error()));
}

QString TstServerUndo::databaseWith(const QStringList& slugs) {
    const QString db = QStringLiteral("undo%1").arg(++m_databases);
    if (!m_cluster->createDatabase(db))
        return QString();
    SharedRundown r;
    r.name = QStringLiteral("Six");
    for (const QString& s : slugs) {
        SharedRow row;
        row.cells = QStringList(RundownColumns::Count, QString());
        row.cells[Slug - 1] = s;
        row.cells[RundownColumns::Time - 1] = QStringLiteral("1:00");
        r.rows.push_back(row);
    }
    SharedStore owner;
    if (!owner.open(m_cluster->conninfo(db, PgCluster::kOwner)) || !owner.upload(r))
        return QString();
    return db;
}

std::unique_ptr<TstServerUndo::Window> TstServerUndo::openWindow(const QString& db) {
    auto w = std::make_unique<Window>();
    QString error;
    w->link = ServerLink::open(w->doc(), m_cluster->conninfo(db, PgCluster::kEditor), QStringLiteral("Six"), &error);
    if (!w->link)
        qWarning("%s", qPrintable(error));
    else
        ServerCommands::attach(w->doc(), w->link, w->f.window.get());
    return w;
}

QStringList TstServerUndo::column(StyleGrid& grid, int x) {
    QStringList out;
    for (int y = 1; y <= grid.Rows(); ++y)
        out.append(grid.CellText(x, y));
    return out;
}

QStringList TstServerUndo::columnOnServer(const QString& db, int x) {
    SharedStore store;
    if (!store.open(m_cluster->conninfo(db, PgCluster::kReader)))
        return {QStringLiteral("no connection")};
    const std::optional<SharedRundown> r = store.load(QStringLiteral("Six"));
    QStringList out;
    for (const SharedRow& row : r ? r->rows : std::vector<SharedRow>())
        out.append(row.cells.value(x - 1));
    return out;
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
