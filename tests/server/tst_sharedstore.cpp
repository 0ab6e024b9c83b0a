/*
 * Drives SharedStore against a private PostgreSQL cluster that initTestCase starts once and that
 * every later slot shares through m_cluster. Each slot, and each data row, works in a database of
 * its own name, so no test sees another's rows. Most tests make their rundown with rundownOf,
 * which creates the database and uploads as the owner role because only the owner builds the
 * schema, then open further stores as editor or reader to see what each role may do. itemRow and
 * updateOf build the rows and update writes that commits carry. QtTest runs the slots in
 * declaration order, which keeps the slot that restarts the server last.
 */
#include "files/DocumentFile.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/CliRunner.h"
#include "support/PgCluster.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

// The store against a private PostgreSQL server this test starts itself.
class TstSharedStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void migratesFromEachVersion_data();
    void migratesFromEachVersion();
    void refusesASchemaFromANewerProgram();
    void uploadThenLoadGivesTheDocument_data();
    void uploadThenLoadGivesTheDocument();
    void uploadRefusesAnExistingNameUnlessReplacing();
    void commitsPlaceRowsInOrder();
    void anEditorCannotMigrate();
    void aCommitIsNotifiedToTheOthersAndFetched_data();
    void aCommitIsNotifiedToTheOthersAndFetched();
    void commitsToDifferentRowsBothLand();
    void aStaleCommitIsRefusedWhole();
    void droppedDeletionMarkersSendOlderClientsToTheWholeRundown();
    void theReadOnlyRoleChangesNothing_data();
    void theReadOnlyRoleChangesNothing();
    void presenceIsToldAndTimesOut();
    void aCellLockHasOneHolderAndGoesWithTheirPresence();
    void peopleTakingOneCellAtOnceGetOneHolder();
    // Last: it stops the server.
    void aServerGoneMidEditLosesNothingAndIsRejoined();

private:
    std::unique_ptr<SharedStore> store(const QString& db, const char* role);
    // A fresh database with the current schema and a rundown of the given slugs; returns its id.
    qint64 rundownOf(const QString& db, const QStringList& slugs);
    static QStringList slugsOf(const SharedRundown& r);

    // Null until initTestCase runs; a QSKIP there skips the whole test, so no other slot runs
    // without a cluster.
    std::unique_ptr<PgCluster> m_cluster;
};

namespace {
// A row whose cells cover every column, with only the slug and a running time set. Column numbers
// are 1-based while cells are 0-based, so a column's cell sits at index column - 1.
SharedRow itemRow(const QString& slug) {
    SharedRow row;
    row.cells = QStringList(RundownColumns::Count, QString());
    row.cells[RundownColumns::Slug - 1] = slug;
    row.cells[RundownColumns::Time - 1] = QStringLiteral("1:00");
    return row;
}

// Builds an update that changes only the slug. It keeps the other cells and the extras, and
// carries the id and version the caller last saw. The store compares that version with what it
// holds and refuses the whole commit when they differ, as aStaleCommitIsRefusedWhole shows, so
// callers pass the newest row they have.
SharedRowWrite updateOf(const SharedRow& row, const QString& slug) {
    SharedRowWrite w;
    w.kind = SharedRowWrite::Kind::Update;
    w.id = row.id;
    w.version = row.version;
    w.cells = row.cells;
    w.cells[RundownColumns::Slug - 1] = slug;
    w.extras = row.extras;
    return w;
}
} // namespace

void TstSharedStore::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    m_cluster = std::make_unique<PgCluster>();
    QVERIFY2(m_cluster->ok(), qPrintable(m_cluster->error()));
}

// Always returns a store, open or not. On failure it only prints the reason, so callers check
// isOpen or let a later call fail.
std::unique_ptr<SharedStore> TstSharedStore::store(const QString& db, const char* role) {
    auto s = std::make_unique<SharedStore>();
    if (!s->open(m_cluster->conninfo(db, role)))
        qWarning("%s", qPrintable(s->lastError()));
    return s;
}

// Returns 0 when either the database or the upload fails, so a single QVERIFY(id) covers both. The
// fixed name lets uploadRefusesAnExistingNameUnlessReplacing collide with it on purpose. The owner
// store is a temporary and closes as soon as the upload returns.
qint64 TstSharedStore::rundownOf(const QString& db, const QStringList& slugs) {
    if (!m_cluster->createDatabase(db))
        return 0;
    SharedRundown r;
    r.name = QStringLiteral("News at Six");
    for (const QString& s : slugs)
        r.rows.push_back(itemRow(s));
    return store(db, PgCluster::kOwner)->upload(r).value_or(0);
}

// value() yields an empty string for a row whose cells stop short of the slug column, so a short
// row gives an empty slug rather than a failure.
QStringList TstSharedStore::slugsOf(const SharedRundown& r) {
    QStringList slugs;
    for (const SharedRow& row : r.rows)
        slugs.append(row.cells.value(RundownColumns::Slug - 1));
    return slugs;
}

// One data row for each schema version below the current one, from 0 (no tables yet) up to
// kSchemaVersion - 1.
void TstSharedStore::migratesFromEachVersion_data() {
    QTest::addColumn<int>("from");
    for (int v = 0; v < SharedStore::kSchemaVersion; ++v)
        QTest::addRow("from %d", v) << v;
}

void TstSharedStore::migratesFromEachVersion() {
    QFETCH(int, from);
    const QString db = QStringLiteral("migrate_%1").arg(from);
    QVERIFY2(m_cluster->createDatabase(db), qPrintable(m_cluster->error()));
    {
        SharedStore old;
        QVERIFY2(old.connectOnly(m_cluster->conninfo(db, PgCluster::kOwner)), qPrintable(old.lastError()));
        QVERIFY2(old.migrate(from), qPrintable(old.lastError()));
        QCOMPARE(old.schemaVersion(), from);
    }
    // What a program of that version would have written, in that version's columns.
    if (from >= 1)
        QVERIFY2(
            m_cluster->sql(db, QStringLiteral("INSERT INTO kestrel_rundowns (name, show_fields, column_widths)"
                                              " VALUES ('Early', E'show=Early\\tdate=2026-03-07', E'50\\t145');"
                                              "INSERT INTO kestrel_rows (rundown_id, position, slug, duration)"
                                              " SELECT id, 'i', 'Headlines', '0:30' FROM kestrel_rundowns;") +
                                   (from >= 2 ? QStringLiteral("UPDATE kestrel_rows SET revision = 1;") : QString()) +
                                   (from >= 3 ? QStringLiteral("UPDATE kestrel_rundowns SET air_date = '2026-03-07';")
                                              : QString())),
            qPrintable(m_cluster->error()));

    // Opening as owner upgrades the schema to the current version, which the next check confirms.
    auto s = store(db, PgCluster::kOwner);
    QVERIFY2(s->isOpen(), qPrintable(s->lastError()));
    QCOMPARE(s->schemaVersion(), SharedStore::kSchemaVersion);
    const auto list = s->list();
    QVERIFY2(list, qPrintable(s->lastError()));
    // Nothing was inserted for version 0, so an empty list is the whole result.
    if (from == 0) {
        QVERIFY(list->empty());
        return;
    }
    QCOMPARE(list->size(), size_t(1));
    // Below version 3 the date exists only inside the show fields text, so this check shows the
    // upgrade carries it over from there.
    QCOMPARE(list->front().airDate, QDate(2026, 3, 7));
    const auto loaded = s->load(QStringLiteral("Early"));
    QVERIFY2(loaded, qPrintable(s->lastError()));
    QCOMPARE(slugsOf(*loaded), QStringList{QStringLiteral("Headlines")});
    QCOMPARE(loaded->widths, (QList<qint32>{50, 145}));
    // The migrated rows take part in catching up like new ones.
    const auto since = s->changesSince(loaded->id, 0);
    QVERIFY(since);
    QVERIFY(!since->whole);
    QCOMPARE(since->rows.size(), size_t(1));
}

void TstSharedStore::refusesASchemaFromANewerProgram() {
    const QString db = QStringLiteral("newer");
    QVERIFY(m_cluster->createDatabase(db));
    QVERIFY(store(db, PgCluster::kOwner)->isOpen());
    // The recorded version is set above kSchemaVersion, and open must then refuse with an error
    // that mentions "newer".
    QVERIFY(m_cluster->sql(db, QStringLiteral("UPDATE kestrel_version SET version = 99")));
    SharedStore s;
    QVERIFY(!s.open(m_cluster->conninfo(db, PgCluster::kOwner)));
    QVERIFY2(s.lastError().contains(QLatin1String("newer")), qPrintable(s.lastError()));
}

// uri picks the URI form of the connection string over the key=value form. throughGrid builds the
// upload from a filled grid instead of the parsed contents. The second row's hand-written document
// stands for the cases its row name lists.
void TstSharedStore::uploadThenLoadGivesTheDocument_data() {
    QTest::addColumn<QString>("db");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("uri");
    QTest::addColumn<bool>("throughGrid");
    QFile sample(kSampleRundown);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray sampleBytes = sample.readAll();
    QTest::newRow("the sample, key=value words") << QStringLiteral("roundtrip_sample") << sampleBytes << false << false;
    QTest::newRow("show settings, extras, break, empty and odd rows, a URI")
        << QStringLiteral("roundtrip_extras")
        << QByteArray("700\t500\tshow=Evening%20News\tdate=2026-03-07\tstart=64800\tfuture=kept\r"
                      "50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\r"
                      "A1\tOpen\tn\tN\tAnn\t\t\t\t0:30\t\t\t\tonair=1772900000\t\r"
                      "Break\tBlock B\t\t\t\t\t\t\t\t\t\t\tbudget=600\t\r"
                      "\t\t\t\t\t\t\t\t\t\t\t\t\r"
                      "B1\t\xc3\xa9t\xc3\xa9 'quoted' \\ back\\slash\tw\t\t\t\t\t\t1:00\t\t*SKIP\t\t\r")
        << true << false;
    QTest::newRow("the sample from a grid") << QStringLiteral("roundtrip_grid") << sampleBytes << false << true;
}

// Round trip: parse the document, upload it, load it by name, write it back out as a document and
// parse that again. sameRundown then compares the two parses, and the row count is compared on its
// own. The grid is filled in every row but used only when throughGrid is set.
void TstSharedStore::uploadThenLoadGivesTheDocument() {
    QFETCH(QString, db);
    QFETCH(QByteArray, document);
    QFETCH(bool, uri);
    QFETCH(bool, throughGrid);
    QVERIFY(m_cluster->createDatabase(db));
    QVERIFY(store(db, PgCluster::kOwner)->isOpen()); // the owner makes the schema
    DocumentFile::Contents original;
    QVERIFY(DocumentFile::parse(document, RundownColumns::Count, &original));

    SharedStore s;
    // Connects as editor. The schema already exists, so the editor never needs to migrate.
    QVERIFY2(s.open(uri ? m_cluster->uri(db, PgCluster::kEditor) : m_cluster->conninfo(db, PgCluster::kEditor)),
             qPrintable(s.lastError()));
    StyleGrid grid(RundownColumns::Count);
    DocumentFile::fillGrid(grid, original, {});
    const auto id =
        s.upload(throughGrid ? SharedRundown::fromGrid(QStringLiteral("Evening"), grid, original.windowExtras)
                             : SharedRundown::fromContents(QStringLiteral("Evening"), original));
    QVERIFY2(id, qPrintable(s.lastError()));
    const auto loaded = s.load(QStringLiteral("Evening"));
    QVERIFY2(loaded, qPrintable(s.lastError()));
    QCOMPARE(loaded->id, *id);
    DocumentFile::Contents back;
    QVERIFY(DocumentFile::parse(loaded->toDocument(), RundownColumns::Count, &back));
    QVERIFY(DocumentFile::sameRundown(original, back));
    QCOMPARE(back.rowCount(), original.rowCount());
}

// rundownOf has already uploaded a rundown under the same name, so a plain upload of fresh must
// fail with "already" and leave the old rows untouched.
void TstSharedStore::uploadRefusesAnExistingNameUnlessReplacing() {
    const QString db = QStringLiteral("replace");
    const qint64 id = rundownOf(db, {QStringLiteral("Old one"), QStringLiteral("Old two")});
    QVERIFY(id);
    auto s = store(db, PgCluster::kEditor);
    auto watcher = store(db, PgCluster::kEditor);
    // The watcher's revision from before the replacement, used below to ask what it missed.
    const qint64 before = watcher->load(id)->revision;
    SharedRundown fresh;
    fresh.name = QStringLiteral("News at Six");
    fresh.rows = {itemRow(QStringLiteral("New"))};

    QVERIFY(!s->upload(fresh));
    QVERIFY2(s->lastError().contains(QLatin1String("already")), qPrintable(s->lastError()));
    QCOMPARE(slugsOf(*s->load(id)), (QStringList{QStringLiteral("Old one"), QStringLiteral("Old two")}));

    // Replacing keeps the rundown's id and swaps its rows.
    QCOMPARE(s->upload(fresh, SharedStore::Replace::Yes), std::optional<qint64>(id));
    QCOMPARE(slugsOf(*s->load(id)), QStringList{QStringLiteral("New")});
    // A window on the rundown from before the replacement reads it whole; one from after reads the news.
    const auto since = watcher->changesSince(id, before);
    QVERIFY(since);
    QVERIFY(since->whole);
    QCOMPARE(slugsOf(*since), QStringList{QStringLiteral("New")});
    QVERIFY(!watcher->changesSince(id, since->revision)->whole);
    // The old rows are gone for good, not kept as markers.
    QVERIFY(m_cluster->sql(db, QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM kestrel_rows) <> 1 THEN"
                                              " RAISE 'old rows kept'; END IF; END $$")));
}

// A write's after field holds the id of the row it follows, and 0 puts it at the top.
void TstSharedStore::commitsPlaceRowsInOrder() {
    const QString db = QStringLiteral("ordering");
    const qint64 id = rundownOf(db, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QVERIFY(id);
    auto s = store(db, PgCluster::kEditor);
    auto rows = s->load(id)->rows;
    const SharedRow a = rows[0], b = rows[1], c = rows[2];

    // A paste of three rows after A: one step, the three in the order given.
    SharedChange paste;
    // All three inserts name A as the row they follow, yet they land in list order, one after the
    // other.
    for (const char* slug : {"P1", "P2", "P3"}) {
        SharedRowWrite w;
        w.kind = SharedRowWrite::Kind::Insert;
        w.after = a.id;
        w.cells = itemRow(QString::fromLatin1(slug)).cells;
        paste.writes.push_back(w);
    }
    SharedCommit done = s->commit(id, paste);
    QVERIFY2(done.ok, qPrintable(done.error));
    QCOMPARE(slugsOf(*s->load(id)), (QStringList{"A", "P1", "P2", "P3", "B", "C"}));

    // C moves to the top, B is deleted, a row goes in at the top above C, P3 moves after its neighbour
    // B (which goes in the same step) by naming P2.
    SharedChange mixed;
    // In this one change the moved C and the new T both name 0, and they end up C then T, so
    // writes that share an after keep their list order. B is deleted in the same change.
    SharedRowWrite move = updateOf(c, QStringLiteral("C"));
    move.after = 0;
    mixed.writes.push_back(move);
    SharedRowWrite top;
    top.kind = SharedRowWrite::Kind::Insert;
    top.after = 0;
    top.cells = itemRow(QStringLiteral("T")).cells;
    mixed.writes.push_back(top);
    SharedRowWrite drop;
    drop.kind = SharedRowWrite::Kind::Delete;
    drop.id = b.id;
    drop.version = b.version;
    mixed.writes.push_back(drop);
    done = s->commit(id, mixed);
    QVERIFY2(done.ok, qPrintable(done.error));
    QCOMPARE(slugsOf(*s->load(id)), (QStringList{"C", "T", "A", "P1", "P2", "P3"}));

    // Moving a row down to just after its lower neighbour.
    rows = s->load(id)->rows;
    SharedChange down;
    // Putting the top row after the id of the second moves it down by one place: C, T becomes T,
    // C.
    SharedRowWrite shift = updateOf(rows[0], QStringLiteral("C"));
    shift.after = rows[1].id;
    down.writes.push_back(shift);
    done = s->commit(id, down);
    QVERIFY2(done.ok, qPrintable(done.error));
    QCOMPARE(slugsOf(*s->load(id)), (QStringList{"T", "C", "A", "P1", "P2", "P3"}));
}

// On a database with no schema the editor cannot create one. open fails, the error mentions the
// owner, and the version stays 0.
void TstSharedStore::anEditorCannotMigrate() {
    const QString db = QStringLiteral("unmigrated");
    QVERIFY(m_cluster->createDatabase(db));
    SharedStore editor;
    QVERIFY(!editor.open(m_cluster->conninfo(db, PgCluster::kEditor)));
    QVERIFY2(editor.lastError().contains(QLatin1String("owner")), qPrintable(editor.lastError()));
    QCOMPARE(editor.schemaVersion(), 0);
}

// The 1000-row case changes too many rows for the notice to list them, so the notice carries the
// revision alone.
void TstSharedStore::aCommitIsNotifiedToTheOthersAndFetched_data() {
    QTest::addColumn<int>("changed");
    QTest::newRow("one row: its id and version are told") << 1;
    QTest::newRow("too many rows to tell: the revision alone") << 1000;
}

// The rundown gets changed + 1 rows. Row 0 is never touched, and rows 1 to changed are each
// updated once in a single commit.
void TstSharedStore::aCommitIsNotifiedToTheOthersAndFetched() {
    QFETCH(int, changed);
    const QString db = QStringLiteral("notify_%1").arg(changed);
    QStringList slugs;
    for (int i = 0; i <= changed; ++i)
        slugs.append(QString::number(i));
    const qint64 id = rundownOf(db, slugs);
    QVERIFY(id);
    auto writer = store(db, PgCluster::kEditor);
    auto reader = store(db, PgCluster::kReader);
    const SharedRundown seen = *reader->load(id);
    // Both stores listen, so the writer's spy can show that a connection hears nothing of its own
    // commit.
    QVERIFY2(reader->listen(id), qPrintable(reader->lastError()));
    QSignalSpy spy(reader.get(), &SharedStore::changed);
    QSignalSpy own(writer.get(), &SharedStore::changed);
    QVERIFY(writer->listen(id));

    SharedChange change;
    std::vector<std::pair<qint64, qint64>> told;
    for (int i = 1; i <= changed; ++i) {
        change.writes.push_back(updateOf(seen.rows[size_t(i)], QStringLiteral("changed %1").arg(i)));
        // Each update raises a row's version by one, so the notice should list every id with its
        // seen version plus 1.
        told.emplace_back(seen.rows[size_t(i)].id, seen.rows[size_t(i)].version + 1);
    }
    const SharedCommit done = writer->commit(id, change);
    QVERIFY2(done.ok, qPrintable(done.error));

    // The notice must arrive within 200 ms on the reader's connection, with the rundown id and the
    // commit's revision.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 200);
    const SharedNotice notice = spy.at(0).at(0).value<SharedNotice>();
    QCOMPARE(notice.rundownId, id);
    QCOMPARE(notice.revision, done.revision);
    if (changed == 1)
        QCOMPARE(notice.rows, told);
    else
        QVERIFY(notice.rows.empty());
    QCOMPARE(own.size(), 0); // a connection is not told of its own commits

    // Catching up from the revision the reader loaded returns exactly the changed rows, row 1
    // first, and not the whole rundown.
    const auto since = reader->changesSince(id, seen.revision);
    QVERIFY2(since, qPrintable(reader->lastError()));
    QVERIFY(!since->whole);
    QCOMPARE(since->revision, done.revision);
    QCOMPARE(since->rows.size(), size_t(changed));
    QCOMPARE(since->rows[0].id, seen.rows[1].id);
    QCOMPARE(since->rows[0].cells.value(RundownColumns::Slug - 1), QStringLiteral("changed 1"));
}

void TstSharedStore::commitsToDifferentRowsBothLand() {
    const QString db = QStringLiteral("concurrent");
    // 4 people each make 10 commits to their own row, so the revision should rise by 4 * 10 = 40
    // and every row should end at version 1 + 10 = 11, starting from the version 1 that the upload
    // gives.
    constexpr int kPeople = 4;
    constexpr int kEdits = 10;
    QStringList slugs;
    for (int p = 0; p < kPeople; ++p)
        slugs.append(QStringLiteral("row %1").arg(p));
    const qint64 id = rundownOf(db, slugs);
    QVERIFY(id);
    const QString conninfo = m_cluster->conninfo(db, PgCluster::kEditor);
    const qint64 start = store(db, PgCluster::kEditor)->load(id)->revision;

    // Each person on a connection and thread of their own edits their own row, all at the same time.
    std::vector<std::thread> people;
    // Each thread writes only its own slot, and the slots are read only after every join.
    std::vector<QString> errors(kPeople);
    for (int p = 0; p < kPeople; ++p)
        people.emplace_back([&, p] {
            // Each thread opens its own store and so its own connection, so the commits really run
            // at the same time.
            SharedStore s;
            if (!s.open(conninfo)) {
                errors[size_t(p)] = s.lastError();
                return;
            }
            SharedRow row = s.load(id)->rows[size_t(p)];
            for (int e = 1; e <= kEdits; ++e) {
                const SharedCommit done =
                    s.commit(id, SharedChange{{updateOf(row, QStringLiteral("%1.%2").arg(p).arg(e))}});
                if (!done.ok) {
                    errors[size_t(p)] = done.error;
                    return;
                }
                // The returned row carries the new version. The next update must build on it, or
                // the store would refuse it as stale.
                row = done.rows.front();
            }
        });
    for (std::thread& t : people)
        t.join();
    for (const QString& e : errors)
        QVERIFY2(e.isEmpty(), qPrintable(e));

    const SharedRundown after = *store(db, PgCluster::kEditor)->load(id);
    QCOMPARE(slugsOf(after), (QStringList{"0.10", "1.10", "2.10", "3.10"}));
    QCOMPARE(after.revision, start + kPeople * kEdits);
    for (const SharedRow& row : after.rows)
        QCOMPARE(row.version, qint64(1 + kEdits));
}

// Deleting B leaves a deletion marker at the deletion's revision. A later commit to A then gives a
// revision past it.
void TstSharedStore::droppedDeletionMarkersSendOlderClientsToTheWholeRundown() {
    const QString db = QStringLiteral("markers");
    const qint64 id = rundownOf(db, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QVERIFY(id);
    auto s = store(db, PgCluster::kEditor);
    const SharedRundown start = *s->load(id);
    SharedRowWrite gone;
    gone.kind = SharedRowWrite::Kind::Delete;
    gone.id = start.rows[1].id;
    gone.version = start.rows[1].version;
    const SharedCommit deleted = s->commit(id, SharedChange{{gone}});
    QVERIFY2(deleted.ok, qPrintable(deleted.error));
    const SharedCommit later = s->commit(id, SharedChange{{updateOf(start.rows[0], QStringLiteral("A2"))}});
    QVERIFY2(later.ok, qPrintable(later.error));

    // Dropping the markers up to the deletion's revision leaves no deleted rows in the table,
    // which the server-side check confirms.
    QVERIFY2(s->dropDeletedMarkers(id, deleted.revision), qPrintable(s->lastError()));
    QVERIFY(m_cluster->sql(db, QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM kestrel_rows WHERE deleted) <> 0"
                                              " THEN RAISE 'marker kept'; END IF; END $$")));
    // A client from before the deletion can no longer learn of it row by row: it reads the rundown
    // whole. One that knew the deletion reads the news only.
    const auto old = s->changesSince(id, start.revision);
    QVERIFY(old && old->whole);
    QCOMPARE(slugsOf(*old), (QStringList{QStringLiteral("A2"), QStringLiteral("C")}));
    const auto recent = s->changesSince(id, deleted.revision);
    QVERIFY(recent && !recent->whole);
    QCOMPARE(slugsOf(*recent), QStringList{QStringLiteral("A2")});
}

void TstSharedStore::aStaleCommitIsRefusedWhole() {
    const QString db = QStringLiteral("stale");
    const qint64 id = rundownOf(db, {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(id);
    auto one = store(db, PgCluster::kEditor);
    auto two = store(db, PgCluster::kEditor);
    // Store two loads before store one's commit, so two's versions of B go stale.
    const SharedRundown seen = *two->load(id);

    SharedChange first;
    first.writes.push_back(updateOf(seen.rows[1], QStringLiteral("B by one")));
    QVERIFY(one->commit(id, first).ok);

    // Two changes A and B in one step, B from a version that is no longer there: nothing lands.
    SharedChange late;
    late.writes.push_back(updateOf(seen.rows[0], QStringLiteral("A by two")));
    late.writes.push_back(updateOf(seen.rows[1], QStringLiteral("B by two")));
    const SharedCommit refused = two->commit(id, late);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.conflictingRow, seen.rows[1].id);
    QVERIFY2(refused.error.contains(QString::number(seen.rows[1].id)), qPrintable(refused.error));
    const SharedRundown now = *two->load(id);
    QCOMPARE(slugsOf(now), (QStringList{"A", "B by one"}));
    // Only store one's commit counts, so the refused commit used up no revision.
    QCOMPARE(now.revision, seen.revision + 1);

    // A deleted row is as stale as a changed one.
    SharedChange remove;
    // Once store one deletes row A, store two's update to it is refused with the same conflict as
    // for a changed row.
    SharedRowWrite drop;
    drop.kind = SharedRowWrite::Kind::Delete;
    drop.id = now.rows[0].id;
    drop.version = now.rows[0].version;
    remove.writes.push_back(drop);
    QVERIFY(one->commit(id, remove).ok);
    const SharedCommit gone = two->commit(id, SharedChange{{updateOf(now.rows[0], QStringLiteral("A again"))}});
    QVERIFY(!gone.ok);
    QCOMPARE(gone.conflictingRow, now.rows[0].id);
}

// 0 to 2 are commits of one write; 3 uploads under a new name and 4 replaces the existing rundown,
// both with Replace::Yes.
void TstSharedStore::theReadOnlyRoleChangesNothing_data() {
    QTest::addColumn<int>("what");
    QTest::newRow("change a row") << 0;
    QTest::newRow("add a row") << 1;
    QTest::newRow("delete a row") << 2;
    QTest::newRow("upload a rundown") << 3;
    QTest::newRow("replace the rundown") << 4;
}

void TstSharedStore::theReadOnlyRoleChangesNothing() {
    QFETCH(int, what);
    const QString db = QStringLiteral("readonly_%1").arg(what);
    const qint64 id = rundownOf(db, {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(id);
    auto reader = store(db, PgCluster::kReader);
    QVERIFY2(reader->isOpen(), qPrintable(reader->lastError()));
    QVERIFY(!reader->mayEdit());
    QVERIFY(store(db, PgCluster::kEditor)->mayEdit());
    const SharedRundown before = *reader->load(id);

    SharedChange change;
    // Every case starts as an update of row 0. The insert case turns it into a write at the top,
    // and the delete case keeps its id and version.
    SharedRowWrite w = updateOf(before.rows[0], QStringLiteral("changed"));
    if (what == 1) {
        w.kind = SharedRowWrite::Kind::Insert;
        w.after = 0;
    } else if (what == 2) {
        w.kind = SharedRowWrite::Kind::Delete;
    }
    change.writes.push_back(w);
    SharedRundown other;
    other.name = what == 3 ? QStringLiteral("Other") : before.name;
    other.rows = {itemRow(QStringLiteral("X"))};
    // The refusal must come from the database's privileges, shown by "permission denied" in the
    // error, and not from a check made earlier. The revision, the rows and the single listed
    // rundown stay as they were.
    const bool refused = what < 3 ? !reader->commit(id, change).ok : !reader->upload(other, SharedStore::Replace::Yes);
    QVERIFY(refused);
    QVERIFY2(reader->lastError().contains(QLatin1String("permission denied")), qPrintable(reader->lastError()));
    const SharedRundown after = *reader->load(id);
    QCOMPARE(after.revision, before.revision);
    QCOMPARE(after.rows, before.rows);
    QCOMPARE(reader->list()->size(), size_t(1));
}

// A window in the rundown is listed for the others and they are told; a read-only role is listed too;
// an entry whose heartbeat stopped is gone, and one left goes at once.
void TstSharedStore::presenceIsToldAndTimesOut() {
    // Anna registers as editor and Ben as reader, each on their own connection. Only Ben listens,
    // so Ben's spy is the one that hears Anna arrive, with the rundown id as the signal's first
    // argument.
    const qint64 id = rundownOf(QStringLiteral("presence"), {"A", "B"});
    QVERIFY(id);
    auto anna = store(QStringLiteral("presence"), PgCluster::kEditor);
    auto ben = store(QStringLiteral("presence"), PgCluster::kReader);
    QVERIFY(ben->listen(id));
    QSignalSpy told(ben.get(), &SharedStore::presenceChanged);
    const SharedPresent a{QStringLiteral("s-anna"), QStringLiteral("Anna"), 7, 1};
    QVERIFY2(anna->present(id, a, true), qPrintable(anna->lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 5000);
    QCOMPARE(told.front().front().toLongLong(), id);
    const SharedPresent b{QStringLiteral("s-ben"), QStringLiteral("Ben"), 0, 1};
    QVERIFY2(ben->present(id, b, false), qPrintable(ben->lastError()));
    // presence returns both entries in the order a, b.
    QCOMPARE(ben->presence(id), (std::optional<std::vector<SharedPresent>>{{a, b}}));

    // Moving Anna's last-seen time a minute back stands for a stopped heartbeat. She drops out of
    // the list at once, and Ben's next heartbeat deletes her stale row, leaving one entry in the
    // table.
    QVERIFY(m_cluster->sql(QStringLiteral("presence"),
                           QStringLiteral("UPDATE kestrel_presence SET seen_at = now() - interval '1 minute'"
                                          " WHERE session = 's-anna'")));
    QCOMPARE(ben->presence(id), (std::optional<std::vector<SharedPresent>>{{b}}));
    QVERIFY(ben->present(id, b, false));
    QVERIFY(m_cluster->sql(QStringLiteral("presence"),
                           QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM kestrel_presence) <> 1 THEN"
                                          " RAISE 'the stale entry stayed'; END IF; END $$")));
    // Leaving removes Ben at once. An empty list comes back as an engaged optional holding an
    // empty vector, not as nullopt.
    QVERIFY(ben->leave(id, b.session));
    QCOMPARE(anna->presence(id), (std::optional<std::vector<SharedPresent>>{std::vector<SharedPresent>{}}));
}

// Anna locks a cell: Ben is refused and told it is Anna's, and may take it over from Anna only; a lock
// is released by its holder alone, and goes when the holder's presence times out or leaves.
void TstSharedStore::aCellLockHasOneHolderAndGoesWithTheirPresence() {
    const QString db = QStringLiteral("locks");
    const qint64 id = rundownOf(db, {"A", "B"});
    QVERIFY(id);
    auto anna = store(db, PgCluster::kEditor);
    auto ben = store(db, PgCluster::kEditor);
    const qint64 row = anna->load(id)->rows.at(1).id;
    const int slug = RundownColumns::Slug;
    // Ben's connection registers both the s-ben and s-cy sessions, so a lock belongs to a session
    // and not to a connection.
    QVERIFY(anna->present(id, {QStringLiteral("s-anna"), QStringLiteral("Anna"), 0, 1}, false));
    QVERIFY(ben->present(id, {QStringLiteral("s-ben"), QStringLiteral("Ben"), 0, 1}, false));
    QVERIFY(ben->present(id, {QStringLiteral("s-cy"), QStringLiteral("Cy"), 0, 1}, false));
    QVERIFY(ben->listen(id));
    QSignalSpy told(ben.get(), &SharedStore::presenceChanged);
    const SharedLock annas{row, slug, QStringLiteral("s-anna"), QStringLiteral("Anna")};
    const SharedLock bens{row, slug, QStringLiteral("s-ben"), QStringLiteral("Ben")};

    // lockCell returns, on success, whether the cell was taken and otherwise who holds it. Asking
    // again as the holder keeps the lock, and another cell of the same row is free.
    auto taking = anna->lockCell(id, row, slug, QStringLiteral("s-anna"));
    QVERIFY2(taking && taking->taken, qPrintable(anna->lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 5000);
    QVERIFY(anna->lockCell(id, row, slug, QStringLiteral("s-anna"))->taken); // kept
    taking = ben->lockCell(id, row, slug, QStringLiteral("s-ben"));
    QVERIFY(taking && !taking->taken);
    QCOMPARE(taking->holder, annas);
    QVERIFY(ben->lockCell(id, row, RundownColumns::Video, QStringLiteral("s-ben"))->taken); // another cell
    QVERIFY(ben->releaseCell(id, row, RundownColumns::Video, QStringLiteral("s-ben")));

    // Taking over names the holder asked about: Cy, who asked when it was Ben's, gets nothing.
    QVERIFY(!ben->takeOverCell(id, row, slug, QStringLiteral("s-cy"), QStringLiteral("s-ben")));
    QVERIFY(ben->takeOverCell(id, row, slug, QStringLiteral("s-ben"), QStringLiteral("s-anna")));
    QVERIFY(!ben->takeOverCell(id, row, slug, QStringLiteral("s-cy"), QStringLiteral("s-anna")));
    QCOMPARE(anna->locks(id), (std::optional<std::vector<SharedLock>>{{bens}}));
    // Anna's release still returns true but changes nothing, since the lock is Ben's now.
    QVERIFY(anna->releaseCell(id, row, slug, QStringLiteral("s-anna"))); // not hers any more
    QCOMPARE(anna->locks(id), (std::optional<std::vector<SharedLock>>{{bens}}));
    QVERIFY(ben->releaseCell(id, row, slug, QStringLiteral("s-ben")));
    QCOMPARE(anna->locks(id), (std::optional<std::vector<SharedLock>>{std::vector<SharedLock>{}}));

    // A holder whose heartbeat stopped holds nothing, before and after a heartbeat clears it away.
    QVERIFY(anna->lockCell(id, row, slug, QStringLiteral("s-anna"))->taken);
    QVERIFY(anna->lockCell(id, row, RundownColumns::Video, QStringLiteral("s-anna"))->taken);
    // Anna's aged heartbeat hides both her locks at once. Ben can take the cell before any
    // cleanup, and his next heartbeat deletes her stale lock rows, leaving only his.
    QVERIFY(m_cluster->sql(db, QStringLiteral("UPDATE kestrel_presence SET seen_at = now() - interval '1 minute'"
                                              " WHERE session = 's-anna'")));
    QCOMPARE(ben->locks(id), (std::optional<std::vector<SharedLock>>{std::vector<SharedLock>{}}));
    QVERIFY(ben->lockCell(id, row, slug, QStringLiteral("s-ben"))->taken);
    QVERIFY(ben->present(id, {QStringLiteral("s-ben"), QStringLiteral("Ben"), 0, 1}, false));
    QVERIFY(m_cluster->sql(db, QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM kestrel_locks) <> 1 THEN"
                                              " RAISE 'the stale lock stayed'; END IF; END $$")));
    QCOMPARE(ben->locks(id), (std::optional<std::vector<SharedLock>>{{bens}}));
    // Leaving drops the window's locks.
    QVERIFY(ben->leave(id, QStringLiteral("s-ben")));
    QCOMPARE(anna->locks(id), (std::optional<std::vector<SharedLock>>{std::vector<SharedLock>{}}));
}

// Several connections take one free cell at the same moment: exactly one holds it.
void TstSharedStore::peopleTakingOneCellAtOnceGetOneHolder() {
    const QString db = QStringLiteral("lockrace");
    const qint64 id = rundownOf(db, {"A"});
    QVERIFY(id);
    const qint64 row = store(db, PgCluster::kEditor)->load(id)->rows.front().id;
    const QString conninfo = m_cluster->conninfo(db, PgCluster::kEditor);
    constexpr int kPeople = 6;
    // A start barrier: each thread counts itself ready, even after a failure so the others do not
    // spin forever, and then waits until all 6 are ready before asking for the lock.
    std::atomic<int> ready = 0;
    std::atomic<int> taken = 0;
    std::vector<QString> errors(kPeople);
    std::vector<std::thread> people;
    for (int p = 0; p < kPeople; ++p)
        people.emplace_back([&, p] {
            SharedStore s;
            const QString me = QStringLiteral("s-%1").arg(p);
            // Every thread registers a presence under its own session, so each is a live holder
            // the store will accept.
            if (!s.open(conninfo) || !s.present(id, {me, me, 0, 1}, false)) {
                errors[size_t(p)] = s.lastError();
                ++ready;
                return;
            }
            ++ready;
            while (ready.load() < kPeople)
                std::this_thread::yield();
            const auto taking = s.lockCell(id, row, RundownColumns::Slug, me);
            if (!taking)
                errors[size_t(p)] = s.lastError();
            else if (taking->taken)
                ++taken;
        });
    for (std::thread& t : people)
        t.join();
    for (const QString& e : errors)
        QVERIFY2(e.isEmpty(), qPrintable(e));
    // Exactly one lockCell call reports the cell taken, and the store lists one lock for it.
    QCOMPARE(taken.load(), 1);
    QCOMPARE(store(db, PgCluster::kEditor)->locks(id)->size(), size_t(1));
}

void TstSharedStore::aServerGoneMidEditLosesNothingAndIsRejoined() {
    const QString db = QStringLiteral("restart");
    const qint64 id = rundownOf(db, {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(id);
    auto writer = store(db, PgCluster::kEditor);
    auto watcher = store(db, PgCluster::kEditor);
    const SharedRundown seen = *writer->load(id);
    QVERIFY(watcher->listen(id));

    // The restart drops every connection open before it, including the watcher's listen.
    QVERIFY2(m_cluster->restart(), qPrintable(m_cluster->error()));
    // The old connections are gone: the edit fails and says so, rather than seeming to land.
    const SharedCommit lost = writer->commit(id, SharedChange{{updateOf(seen.rows[0], QStringLiteral("A2"))}});
    QVERIFY(!lost.ok);
    QVERIFY(!lost.error.isEmpty());

    // Both stores reconnect. The spy shows that the watcher hears the next commit without listen
    // being called again.
    QVERIFY2(writer->reopen(), qPrintable(writer->lastError()));
    QVERIFY2(watcher->reopen(), qPrintable(watcher->lastError()));
    QSignalSpy spy(watcher.get(), &SharedStore::changed);
    // The update reuses the row version from before the restart. It succeeds and raises the
    // revision by exactly one, so the failed attempt committed nothing.
    const SharedCommit again = writer->commit(id, SharedChange{{updateOf(seen.rows[0], QStringLiteral("A2"))}});
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.revision, seen.revision + 1); // the failed attempt left no trace
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 200);
    QCOMPARE(slugsOf(*watcher->load(id)), (QStringList{"A2", "B"}));
}

// No widgets are needed, but the event loop still runs, which the QTRY waits and the signal spies
// rely on.
QTEST_GUILESS_MAIN(TstSharedStore)
#include "tst_sharedstore.moc"
