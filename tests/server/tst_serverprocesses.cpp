#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"
#include "support/PgCluster.h"
#include "support/ProgramHome.h"
#include "ui/app/CommandLine.h"

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using RundownColumns::Slug;
using Servers = QList<CommandLine::ServerRundown>;

// Real program processes on one rundown of a private PostgreSQL server, each opened from its command
// line; what each window has caught up with is read from its presence entry.
class TstServerProcesses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void serverOption_data();
    void serverOption();
    void threeProgramsFollowOneRundown();

private:
    std::unique_ptr<PgCluster> m_cluster;
};

void TstServerProcesses::initTestCase() {
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    m_cluster = std::make_unique<PgCluster>();
    QVERIFY2(m_cluster->ok(), qPrintable(m_cluster->error()));
}

void TstServerProcesses::serverOption_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Servers>("servers");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<bool>("error");
    QTest::newRow("one") << QStringList{"--server", "host=h dbname=d", "Six"} << Servers{{"host=h dbname=d", "Six"}}
                         << QStringList{} << false;
    QTest::newRow("with documents, twice")
        << QStringList{"a.rdk", "--server", "postgresql://u@h/d", "Six", "--server", "c", "-Odd"}
        << Servers{{"postgresql://u@h/d", "Six"}, {"c", "-Odd"}} << QStringList{"a.rdk"} << false;
    QTest::newRow("no name") << QStringList{"--server", "host=h"} << Servers{} << QStringList{} << true;
    QTest::newRow("empty name") << QStringList{"--server", "host=h", ""} << Servers{} << QStringList{} << true;
}

// Both words after --server are taken as they are; one missing is an error, not a document.
void TstServerProcesses::serverOption() {
    QFETCH(QStringList, args);
    QFETCH(Servers, servers);
    QFETCH(QStringList, documents);
    QFETCH(bool, error);
    const CommandLine::Parsed parsed = CommandLine::parse(args);
    QCOMPARE(parsed.action == CommandLine::Action::Error, error);
    QCOMPARE(parsed.servers, servers);
    QCOMPARE(parsed.documents, documents);
}

// Three programs, each with a home of its own, open the rundown from their command lines; a commit by
// another client reaches every one of them, and the rundown the owner sees stays whole.
void TstServerProcesses::threeProgramsFollowOneRundown() {
    const QString db = QStringLiteral("processes");
    QVERIFY(m_cluster->createDatabase(db));
    SharedRundown r;
    r.name = QStringLiteral("Six");
    for (const char* slug : {"A", "B", "C"}) {
        SharedRow row;
        row.cells = QStringList(RundownColumns::Count, QString());
        row.cells[Slug - 1] = QString::fromLatin1(slug);
        r.rows.push_back(row);
    }
    SharedStore owner;
    QVERIFY2(owner.open(m_cluster->conninfo(db, PgCluster::kOwner)), qPrintable(owner.lastError()));
    const std::optional<qint64> id = owner.upload(r);
    QVERIFY2(id, qPrintable(owner.lastError()));

    std::vector<std::unique_ptr<ProgramHome>> homes;
    for (int i = 0; i < 3; ++i) {
        homes.push_back(std::make_unique<ProgramHome>());
        QProcess* p = homes.back()->launch({"--server", m_cluster->conninfo(db, PgCluster::kEditor), "Six"});
        QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
    }
    const auto present = [&] { return owner.presence(*id).value_or(std::vector<SharedPresent>()); };
    QTRY_COMPARE_WITH_TIMEOUT(present().size(), size_t(3), 30000);

    const std::optional<SharedRundown> loaded = owner.load(*id);
    QVERIFY(loaded);
    SharedChange change;
    SharedRowWrite edit;
    edit.id = loaded->rows[1].id;
    edit.version = loaded->rows[1].version;
    edit.cells = loaded->rows[1].cells;
    edit.cells[Slug - 1] = QStringLiteral("Bee");
    change.writes.push_back(edit);
    const SharedCommit done = owner.commit(*id, change);
    QVERIFY2(done.ok, qPrintable(done.error));
    const auto caughtUp = [&] {
        const std::vector<SharedPresent> all = present();
        return all.size() == 3 &&
               std::all_of(all.begin(), all.end(), [&](const SharedPresent& p) { return p.revision >= done.revision; });
    };
    // Each window says how far it has caught up on its next heartbeat.
    QTRY_VERIFY_WITH_TIMEOUT(caughtUp(), 15000);
    for (const auto& home : homes)
        QCOMPARE(home->started.front()->state(), QProcess::Running);
    const std::optional<SharedRundown> after = owner.load(*id);
    QVERIFY(after && after->rows.size() == 3);
    QCOMPARE(after->rows[1].cells[Slug - 1], QStringLiteral("Bee"));
}

QTEST_MAIN(TstServerProcesses)
#include "tst_serverprocesses.moc"
