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

namespace {

constexpr int kWaitMs = 15000;

// A program started with --drive: commands go to its input, answers come from its output, every wait
// bounded. A listing ("rows", "said", "conflicts") ends with "end"; any other answer is one line.
struct Driven {
    QProcess* process = nullptr;
    QString failure; // what went wrong last, with the program's own messages

    QStringList say(const QString& command) {
        const bool listing = command == QLatin1String("rows") || command == QLatin1String("said") ||
                             command == QLatin1String("conflicts");
        send(command);
        return answer(listing);
    }
    void send(const QString& command) {
        process->write(command.toUtf8() + '\n');
        process->waitForBytesWritten(kWaitMs);
    }
    QStringList answer(bool listing = false) {
        QStringList lines;
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            while (process->canReadLine()) {
                lines.append(QString::fromUtf8(process->readLine()).chopped(1));
                const QString& last = lines.constLast();
                if (!listing || last == QLatin1String("end") || last.startsWith(QLatin1String("error ")))
                    return lines;
            }
            if (process->state() != QProcess::Running)
                break;
            process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        failure =
            QStringLiteral("no answer; the program said: ") + QString::fromLocal8Bit(process->readAllStandardError());
        return lines << QStringLiteral("error (no answer)");
    }
    bool ok(const QString& command) {
        const QStringList lines = say(command);
        if (lines == QStringList{QStringLiteral("ok")})
            return true;
        if (failure.isEmpty())
            failure = command + QStringLiteral(": ") + lines.join(u'\n');
        return false;
    }
    // The slugs of the window's rows.
    QStringList slugs() {
        QStringList out;
        const QStringList lines = say(QStringLiteral("rows"));
        for (const QString& line : lines)
            if (line != QLatin1String("end"))
                out.append(line.section(u'\t', Slug - 1, Slug - 1));
        return out;
    }
    // Asks again until the window shows these slugs, or the wait is over.
    bool converges(const QStringList& expected) {
        const QDeadlineTimer deadline(kWaitMs);
        QStringList seen;
        while (!deadline.hasExpired()) {
            seen = slugs();
            if (seen == expected)
                return true;
            QTest::qWait(20);
        }
        failure = QStringLiteral("rows %1, not %2 (%3, %4)")
                      .arg(seen.join(u','), expected.join(u','), say(QStringLiteral("revision")).value(0),
                           say(QStringLiteral("online")).value(0));
        return false;
    }
};

} // namespace

// Real program processes on one rundown of a private PostgreSQL server, each opened from its command
// line; what each window has caught up with is read from its presence entry.
class TstServerProcesses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void serverOption_data();
    void serverOption();
    void threeProgramsFollowOneRundown();
    void editsToDifferentRowsAllLand();
    void nothingIsLostWhileTheServerIsAway();
    void aContestedCellIsTakenOver();

private:
    // A new database holding the rundown "Six" with these slugs; empty when that failed.
    QString databaseWith(const QString& name, const QStringList& slugs);
    // Three driven programs on "Six", each with a home of its own, each having answered once; what went
    // wrong, else empty.
    QString launchThree(const QString& db, std::vector<std::unique_ptr<ProgramHome>>& homes, std::vector<Driven>& out);
    QStringList slugsOnServer(const QString& db);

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

QString TstServerProcesses::databaseWith(const QString& name, const QStringList& slugs) {
    if (!m_cluster->createDatabase(name))
        return QString();
    SharedRundown r;
    r.name = QStringLiteral("Six");
    for (const QString& slug : slugs) {
        SharedRow row;
        row.cells = QStringList(RundownColumns::Count, QString());
        row.cells[Slug - 1] = slug;
        r.rows.push_back(row);
    }
    SharedStore owner;
    if (!owner.open(m_cluster->conninfo(name, PgCluster::kOwner)) || !owner.upload(r))
        return QString();
    return name;
}

QString TstServerProcesses::launchThree(const QString& db, std::vector<std::unique_ptr<ProgramHome>>& homes,
                                        std::vector<Driven>& out) {
    for (int i = 0; i < 3; ++i) {
        homes.push_back(std::make_unique<ProgramHome>());
        Driven& d = out.emplace_back();
        d.process = homes.back()->launch({"--drive", "--server", m_cluster->conninfo(db, PgCluster::kEditor), "Six"});
    }
    // The first answer comes once the window is open on the rundown.
    for (Driven& d : out) {
        const QString first = d.say(QStringLiteral("revision")).value(0);
        if (!first.startsWith(QLatin1String("ok ")))
            return first + u' ' + d.failure;
    }
    return QString();
}

QStringList TstServerProcesses::slugsOnServer(const QString& db) {
    SharedStore store;
    QStringList out;
    if (!store.open(m_cluster->conninfo(db, PgCluster::kOwner)))
        return out;
    const std::optional<std::vector<SharedRundownInfo>> list = store.list();
    if (!list || list->empty())
        return out;
    if (const std::optional<SharedRundown> r = store.load(list->front().id))
        for (const SharedRow& row : r->rows)
            out.append(row.cells[Slug - 1]);
    return out;
}

// Three people type into different rows at once, each through the keys and the editor's commit; every
// window ends with all three edits, and so does the server.
void TstServerProcesses::editsToDifferentRowsAllLand() {
    const QString db = databaseWith(QStringLiteral("different_rows"), {"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    std::vector<std::unique_ptr<ProgramHome>> homes;
    std::vector<Driven> people;
    const QString launched = launchThree(db, homes, people);
    QVERIFY2(launched.isEmpty(), qPrintable(launched));

    // All three commands are on their way before any answer is read.
    const QStringList edited{"First", "Second person", "Third"};
    for (int i = 0; i < 3; ++i)
        people[size_t(i)].send(QStringLiteral("edit %1 %2 %3").arg(i + 1).arg(Slug).arg(edited[i]));
    for (Driven& d : people)
        QCOMPARE(d.answer(), QStringList{"ok"});
    for (Driven& d : people)
        QVERIFY2(d.converges(edited), qPrintable(d.failure));
    QCOMPARE(slugsOnServer(db), edited);

    // One person's edit, with the editor kept open across commands, reaches the other two.
    Driven& first = people[0];
    QVERIFY2(first.ok(QStringLiteral("open 2 %1").arg(Slug)), qPrintable(first.failure));
    QVERIFY2(first.ok(QStringLiteral("type  too")), qPrintable(first.failure));
    QVERIFY2(first.ok(QStringLiteral("commit")), qPrintable(first.failure));
    const QStringList after{"First", "Second person too", "Third"};
    for (Driven& d : people)
        QVERIFY2(d.converges(after), qPrintable(d.failure));
}

// The server stops while one person has text typed and not yet committed; that edit and another made
// while the server is away are kept, and once it is back every window and the server have both.
void TstServerProcesses::nothingIsLostWhileTheServerIsAway() {
    const QString db = databaseWith(QStringLiteral("server_away"), {"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    std::vector<std::unique_ptr<ProgramHome>> homes;
    std::vector<Driven> people;
    const QString launched = launchThree(db, homes, people);
    QVERIFY2(launched.isEmpty(), qPrintable(launched));

    Driven& typing = people[0];
    QVERIFY2(typing.ok(QStringLiteral("open 1 %1").arg(Slug)), qPrintable(typing.failure));
    QVERIFY2(typing.ok(QStringLiteral("type  typed")), qPrintable(typing.failure));
    m_cluster->pause();
    QVERIFY2(typing.ok(QStringLiteral("commit")), qPrintable(typing.failure));
    QVERIFY2(people[1].ok(QStringLiteral("edit 3 %1 Away").arg(Slug)), qPrintable(people[1].failure));
    QCOMPARE(typing.say(QStringLiteral("online")), QStringList{"ok offline"});
    QCOMPARE(people[1].say(QStringLiteral("online")), QStringList{"ok offline"});
    QCOMPARE(typing.slugs(), (QStringList{"A typed", "B", "C"}));

    QVERIFY2(m_cluster->resume(), qPrintable(m_cluster->error()));
    const QStringList expected{"A typed", "B", "Away"};
    for (Driven& d : people)
        QVERIFY2(d.converges(expected), qPrintable(d.failure));
    QCOMPARE(slugsOnServer(db), expected);
    for (Driven& d : people)
        QCOMPARE(d.say(QStringLiteral("online")), QStringList{"ok online"});
}

// One person holds a cell's editor open with text typed; another is told who has it and may leave it or
// take it over. Taken over, the first keeps what they typed as a copy of their own, and every window
// shows the second person's text.
void TstServerProcesses::aContestedCellIsTakenOver() {
    const QString db = databaseWith(QStringLiteral("contested"), {"A", "B", "C"});
    QVERIFY(!db.isEmpty());
    std::vector<std::unique_ptr<ProgramHome>> homes;
    std::vector<Driven> people;
    const QString launched = launchThree(db, homes, people);
    QVERIFY2(launched.isEmpty(), qPrintable(launched));
    Driven& holder = people[0];
    Driven& other = people[1];
    QVERIFY2(holder.ok(QStringLiteral("open 2 %1").arg(Slug)), qPrintable(holder.failure));
    QVERIFY2(holder.ok(QStringLiteral("type  mine")), qPrintable(holder.failure));

    QVERIFY2(other.ok(QStringLiteral("answer cancel")), qPrintable(other.failure));
    QVERIFY(other.say(QStringLiteral("open 2 %1").arg(Slug)).value(0).startsWith(QLatin1String("error ")));
    const QStringList said = other.say(QStringLiteral("said"));
    QVERIFY2(said.value(0).startsWith(QLatin1String("asked ")) && said.value(0).contains(QLatin1String("editing")),
             qPrintable(said.join(u'\n')));

    QVERIFY2(other.ok(QStringLiteral("answer take")), qPrintable(other.failure));
    QVERIFY2(other.ok(QStringLiteral("edit 2 %1 Theirs").arg(Slug)), qPrintable(other.failure));
    const QStringList expected{"A", "Theirs", "C"};
    for (Driven& d : people)
        QVERIFY2(d.converges(expected), qPrintable(d.failure));
    QStringList copies = holder.say(QStringLiteral("conflicts"));
    QCOMPARE(copies.size(), 2);
    const QStringList copy = copies[0].split(u'\t');
    QCOMPARE(copy.value(0), QStringLiteral("taken"));
    QCOMPARE(copy.value(2), QString::number(Slug));
    QCOMPARE(copy.value(3), QStringLiteral("B mine"));
    QCOMPARE(holder.say(QStringLiteral("commit")).value(0), QStringLiteral("error no editor is open"));
}

QTEST_MAIN(TstServerProcesses)
#include "tst_serverprocesses.moc"
