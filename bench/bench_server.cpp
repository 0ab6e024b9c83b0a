/*
 * Times the rundown server path against a private PostgreSQL cluster: loading and uploading whole
 * rundowns, one committed edit reaching a second connection, windows opening and following server
 * rundowns, and a load test with many clients. Connections come through ready, which skips the
 * benchmark with a message when no server exists or a connection fails, and each rundown is
 * uploaded with Replace::Yes so reruns start from the same rows. A change travels from commit to
 * the changed signal of a listening store, whose owner then asks changesSince for everything after
 * its last revision; every wait processes Qt events under a time cap, so a lost notice ends in a
 * skip instead of a hang.
 */
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/PgCluster.h"
#include "support/WindowFixture.h"
#include "ui/server/ServerLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {
// One private server for every server benchmark, started on first use; nothing when PostgreSQL is
// not installed (the benchmarks then say so and skip).
PgCluster* cluster() {
    // Initialised once, on the first call; when no PostgreSQL binaries are found the pointer stays
    // null, and the bench database is created only for a cluster that started.
    static std::unique_ptr<PgCluster> c = [] {
        auto made = PgCluster::binDir().isEmpty() ? nullptr : std::make_unique<PgCluster>();
        if (made && made->ok())
            made->createDatabase(QStringLiteral("bench"));
        return made;
    }();
    // A cluster that failed to start stays stored but makes every call return null.
    return c && c->ok() ? c.get() : nullptr;
}

// Twelve cells per row; the ninth is a time m:ss, e.g. row 75 gives 75 % 4 = 3 and 75 % 60 = 15,
// so "3:15", and every 50th row carries *SKIP in the eleventh cell.
SharedRundown rundownOf(int n) {
    SharedRundown r;
    r.name = QStringLiteral("Rows %1").arg(n);
    r.showFields = {QStringLiteral("show=Evening"), QStringLiteral("date=2026-03-07")};
    r.rows.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        SharedRow row;
        row.cells = {QString::number(i),
                     QStringLiteral("Story number %1 from the desk").arg(i),
                     "n",
                     "d",
                     "Ann",
                     "VO/SOT",
                     "SOT",
                     QStringLiteral("OTS %1").arg(i),
                     QStringLiteral("%1:%2").arg(i % 4).arg(i % 60, 2, 10, QChar(u'0')),
                     "",
                     i % 50 == 0 ? "*SKIP" : "",
                     ""};
        r.rows.push_back(std::move(row));
    }
    return r;
}

// On success `store` holds a connection opened with `role`; on failure the benchmark is already
// marked skipped and the caller must simply return.
bool ready(benchmark::State& state, std::unique_ptr<SharedStore>& store, const char* role) {
    PgCluster* c = cluster();
    if (!c) {
        state.SkipWithError("PostgreSQL is not installed");
        return false;
    }
    store = std::make_unique<SharedStore>();
    if (!store->open(c->conninfo(QStringLiteral("bench"), role))) {
        state.SkipWithError(qPrintable(store->lastError()));
        return false;
    }
    return true;
}
} // namespace

// Opening a rundown from the server: every row in position order, in one snapshot.
static void BM_loadFromServer(benchmark::State& state) {
    std::unique_ptr<SharedStore> store;
    if (!ready(state, store, PgCluster::kOwner))
        return;
    const SharedRundown r = rundownOf(int(state.range(0)));
    // Uploaded once before the loop, so only loading is timed.
    if (!store->upload(r, SharedStore::Replace::Yes)) {
        state.SkipWithError(qPrintable(store->lastError()));
        return;
    }
    for (auto _ : state) {
        auto loaded = store->load(r.name);
        // The row count is compared as well, so a partial load counts as a failure.
        if (!loaded || loaded->rows.size() != r.rows.size()) {
            state.SkipWithError("the rundown did not load whole");
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
    // Rows per second follow from iterations times the row count.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_loadFromServer)->Arg(10000)->Unit(benchmark::kMillisecond);

// Putting a rundown on the server (Save to Server, `upload`): replacing it each time.
static void BM_uploadToServer(benchmark::State& state) {
    std::unique_ptr<SharedStore> store;
    if (!ready(state, store, PgCluster::kOwner))
        return;
    SharedRundown r = rundownOf(int(state.range(0)));
    // A name of its own, so this upload never replaces the rundown the load benchmark reads.
    r.name = QStringLiteral("Uploaded");
    for (auto _ : state)
        if (!store->upload(r, SharedStore::Replace::Yes)) {
            state.SkipWithError(qPrintable(store->lastError()));
            return;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_uploadToServer)->Arg(10000)->Unit(benchmark::kMillisecond);

// One cell edit committed by one connection until another has been told and has fetched the change.
static void BM_commitNotifyFetch(benchmark::State& state) {
    std::unique_ptr<SharedStore> writer, watcher;
    // Two separate connections: the owner writes, the editor watches.
    if (!ready(state, writer, PgCluster::kOwner) || !ready(state, watcher, PgCluster::kEditor))
        return;
    const SharedRundown r = rundownOf(int(state.range(0)));
    const auto id = writer->upload(r, SharedStore::Replace::Yes);
    // The watcher's own load supplies the revision to fetch from and the row versions to write
    // against.
    auto seen = id ? watcher->load(*id) : std::nullopt;
    if (!seen || !watcher->listen(*id)) {
        state.SkipWithError("no rundown to edit");
        return;
    }
    qint64 told = 0;
    // Remembers the newest revision the watcher was told about; the wait loop below reads it.
    QObject::connect(watcher.get(), &SharedStore::changed, [&told](const SharedNotice& n) { told = n.revision; });
    // A row from the middle of the rundown.
    SharedRow row = seen->rows[seen->rows.size() / 2];
    int n = 0;
    for (auto _ : state) {
        SharedRowWrite w;
        w.id = row.id;
        w.version = row.version;
        w.cells = row.cells;
        // The cells are indexed from 0 while the grid's column numbers start at 1.
        w.cells[RundownColumns::Slug - 1] = QStringLiteral("Edit %1").arg(++n);
        const SharedCommit done = writer->commit(*id, SharedChange{{w}});
        if (!done.ok) {
            state.SkipWithError(qPrintable(done.error));
            return;
        }
        QElapsedTimer wait;
        wait.start();
        // Waits up to 5 seconds for the notice, processing events in slices of at most 5 ms.
        while (told < done.revision && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const auto changes = watcher->changesSince(*id, seen->revision);
        // Both a notice and a non-empty fetch are required, so a silent or empty delivery is
        // reported.
        if (told < done.revision || !changes || changes->rows.empty()) {
            state.SkipWithError("the change was not told or fetched");
            return;
        }
        // Advancing the revision and taking the committed row as returned means the next commit
        // carries the row's current version.
        seen->revision = changes->revision;
        row = done.rows.front();
    }
}
BENCHMARK(BM_commitNotifyFetch)->Arg(10000)->Unit(benchmark::kMillisecond);

namespace {
// A rundown window on the bench rundown of `rows` rows, as File > Open from Server opens one.
struct ServerWindow {
    WindowFixture f;
    ServerLink* link = nullptr;
    bool open(const QString& name, const char* role) {
        QString error;
        // cluster() is dereferenced unchecked, so open is only called after uploaded has
        // succeeded, which proves a cluster exists; the error text is discarded and failure shows
        // as a null link.
        link = ServerLink::open(f.doc(), cluster()->conninfo(QStringLiteral("bench"), role), name, &error);
        return link != nullptr;
    }
};

// Uploads through a short-lived owner connection that closes on return; the windows then open the
// rundown with their own connections.
bool uploaded(benchmark::State& state, const SharedRundown& r) {
    std::unique_ptr<SharedStore> owner;
    if (!ready(state, owner, PgCluster::kOwner))
        return false;
    if (!owner->upload(r, SharedStore::Replace::Yes)) {
        state.SkipWithError(qPrintable(owner->lastError()));
        return false;
    }
    return true;
}
} // namespace

// Opening a server rundown in a window: read, styled, timed and tied to the server.
static void BM_openServerRundownInWindow(benchmark::State& state) {
    SharedRundown r = rundownOf(int(state.range(0)));
    r.name = QStringLiteral("Window");
    if (!uploaded(state, r))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<ServerWindow>();
        state.ResumeTiming();
        // A window that opened with fewer rows than were uploaded counts as a failure.
        if (!w->open(r.name, PgCluster::kEditor) || w->f.grid().Rows() != state.range(0)) {
            state.SkipWithError("the rundown did not open whole");
            return;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_openServerRundownInWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

// A cell edit committed in one window until another window on the rundown shows it, retimed and
// painted.
static void BM_remoteEditInAnotherWindow(benchmark::State& state) {
    SharedRundown r = rundownOf(int(state.range(0)));
    r.name = QStringLiteral("Two windows");
    if (!uploaded(state, r))
        return;
    ServerWindow a, b;
    if (!a.open(r.name, PgCluster::kEditor) || !b.open(r.name, PgCluster::kEditor)) {
        state.SkipWithError("the windows did not open");
        return;
    }
    // Only b is shown, so its repaint belongs to what is measured.
    b.f.window->show();
    const int row = int(state.range(0)) / 2;
    int n = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("Edit %1").arg(++n);
        a.f.doc().commitText(RundownColumns::Slug, row, text);
        QElapsedTimer wait;
        wait.start();
        // Polls b's slug cell until the new text arrives, for at most 5 seconds.
        while (b.f.grid().CellText(RundownColumns::Slug, row) != text && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // One more pass so the change is painted before the iteration ends.
        QCoreApplication::processEvents(); // the repaint
        if (b.f.grid().CellText(RundownColumns::Slug, row) != text) {
            state.SkipWithError("the edit did not reach the other window");
            return;
        }
    }
}
BENCHMARK(BM_remoteEditInAnotherWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

namespace {
// One client of the load test: its own connection, and the rows as it last fetched them.
struct LoadClient {
    std::unique_ptr<SharedStore> store;
    // Keyed by row id, and updated from both the client's own commits and its fetches.
    std::map<qint64, SharedRow> rows;
    // The last server revision this client has caught up to.
    qint64 revision = 0;
};

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    // Unset, non-numeric, zero or negative values all fall back.
    return ok && v > 0 ? v : fallback;
}
} // namespace

// The newsroom under load: KESTREL_LOAD_CLIENTS connections (20) each commit an edit a second to one
// rundown for KESTREL_LOAD_SECONDS (60), and fetch what the others committed when told. Reported: the
// commits a second, the worst time from a commit to every client having fetched it, and whether every
// client ends with the rows the server holds. Each client edits rows of its own, so no commit is
// refused; the clients share this thread, as windows share a program's.
static void BM_loadManyClients(benchmark::State& state) {
    const int clients = fromEnvironment("KESTREL_LOAD_CLIENTS", 20);
    const int seconds = fromEnvironment("KESTREL_LOAD_SECONDS", 60);
    // Five rows per client, e.g. 20 clients give 100 rows.
    SharedRundown r = rundownOf(clients * 5);
    r.name = QStringLiteral("Load");
    if (!uploaded(state, r))
        return;
    std::vector<LoadClient> all(static_cast<size_t>(clients));
    for (LoadClient& c : all) {
        if (!ready(state, c.store, PgCluster::kEditor))
            return;
        const std::optional<SharedRundown> loaded = c.store->load(r.name);
        if (!loaded || !c.store->listen(loaded->id)) {
            state.SkipWithError("a client could not open the rundown");
            return;
        }
        for (const SharedRow& row : loaded->rows)
            c.rows[row.id] = row;
        c.revision = loaded->revision;
    }
    // Loaded once more to get the rundown's id and its rows in position order.
    const std::optional<SharedRundown> first = all.front().store->load(r.name);
    const qint64 id = first->id;
    std::vector<qint64> order; // the row ids in place order, for each client's share
    for (const SharedRow& row : first->rows)
        order.push_back(row.id);

    QElapsedTimer clock;
    struct Pending {
        qint64 committedAt = 0;
        QSet<int> have; // the clients that have it
    };
    std::map<qint64, Pending> pending; // by revision
    qint64 worst = 0;
    int commits = 0;
    bool failed = false;
    // Applies a client's fetched changes: a whole result replaces the map, deleted rows are
    // removed and the rest are overwritten.
    const auto fetch = [&](int index) {
        LoadClient& c = all[size_t(index)];
        const std::optional<SharedRundown> changes = c.store->changesSince(id, c.revision);
        if (!changes) {
            failed = true;
            return;
        }
        if (changes->whole)
            c.rows.clear();
        for (const SharedRow& row : changes->rows) {
            if (row.deleted)
                c.rows.erase(row.id);
            else
                c.rows[row.id] = row;
        }
        // Marks every pending commit with a revision above the client's old one and up to the
        // fetched one; e.g. at 10 fetching 13 marks 11, 12 and 13. When all clients hold a commit,
        // its delay can raise the worst time.
        for (auto it = pending.upper_bound(c.revision); it != pending.end() && it->first <= changes->revision; ++it) {
            it->second.have.insert(index);
            if (it->second.have.size() == clients)
                worst = std::max(worst, clock.elapsed() - it->second.committedAt);
        }
        // The revision never moves backwards.
        c.revision = std::max(c.revision, changes->revision);
    };
    for (int i = 0; i < clients; ++i)
        QObject::connect(all[size_t(i)].store.get(), &SharedStore::changed, all[size_t(i)].store.get(),
                         [&all, &fetch, i](const SharedNotice& n) {
                             // Notices at or below the client's revision, such as its own commits
                             // already applied, cause no fetch.
                             if (n.revision > all[size_t(i)].revision)
                                 fetch(i);
                         });

    for (auto _ : state) {
        clock.start();
        std::vector<std::unique_ptr<QTimer>> timers;
        for (int i = 0; i < clients; ++i) {
            auto t = std::make_unique<QTimer>();
            t->setInterval(1000);
            QObject::connect(t.get(), &QTimer::timeout, [&, i, n = 0]() mutable {
                LoadClient& c = all[size_t(i)];
                // Client i cycles through its own five rows; with 20 clients client 3 edits
                // positions 3, 23, 43, 63 and 83, so no two clients ever write the same row.
                const qint64 rowId = order[size_t(i + clients * (n % 5))];
                const SharedRow& row = c.rows[rowId];
                SharedRowWrite w;
                w.id = row.id;
                w.version = row.version;
                w.cells = row.cells;
                w.cells[RundownColumns::Slug - 1] = QStringLiteral("Client %1 edit %2").arg(i).arg(++n);
                const SharedCommit done = c.store->commit(id, SharedChange{{w}});
                if (!done.ok) {
                    failed = true;
                    return;
                }
                ++commits;
                // The committing client already holds its own revision.
                pending[done.revision] = {clock.elapsed(), {i}};
                c.rows[row.id] = done.rows.front();
                // The revision advances only when no other commit came between; otherwise the gap
                // is still to be fetched.
                if (done.revision == c.revision + 1)
                    c.revision = done.revision;
            });
            // Spread over the second, as people are.
            QTimer::singleShot(1000 * i / clients, t.get(), qOverload<>(&QTimer::start));
            timers.push_back(std::move(t));
        }
        while (clock.elapsed() < seconds * 1000 && !failed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Destroying the timers stops any further commits.
        timers.clear();
        const qint64 last = pending.empty() ? 0 : pending.rbegin()->first;
        QElapsedTimer settle;
        settle.start();
        const auto behind = [&] {
            return std::any_of(all.begin(), all.end(), [&](const LoadClient& c) { return c.revision < last; });
        };
        // Gives the clients up to 10 seconds to fetch the last commit.
        while (behind() && settle.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const std::optional<SharedRundown> server = all.front().store->load(id);
    bool converged = server && !failed;
    // Converged only when every client has the server's row count and each server row with the
    // same cells.
    for (const LoadClient& c : all) {
        if (!converged || c.rows.size() != server->rows.size())
            converged = false;
        if (!server)
            break;
        for (const SharedRow& row : server->rows)
            if (!c.rows.count(row.id) || c.rows.at(row.id).cells != row.cells)
                converged = false;
    }
    if (!converged)
        state.SkipWithError(failed ? "a commit or fetch failed" : "the clients did not converge");
    state.counters["clients"] = clients;
    // Divided by the configured duration, not by the time actually measured.
    state.counters["commits_per_s"] = double(commits) / seconds;
    state.counters["worst_ms"] = double(worst);
    state.counters["converged"] = converged ? 1 : 0;
}
BENCHMARK(BM_loadManyClients)->Iterations(1)->Unit(benchmark::kSecond);
