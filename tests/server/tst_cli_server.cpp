/*
 * Runs the command-line tool as a separate process against a PostgreSQL cluster started for this
 * test. initTestCase must succeed first: it creates the database, has the owner's first run build
 * the schema, and stores the editor's address in m_server, which every later test passes as
 * --server. All tests share one database, so names uploaded earlier stay visible later; the
 * show/export/print rows upload with --replace so that repeating the upload does not fail. Every
 * run goes through cli(), so the tool always reads its settings from the test's own temporary home
 * folder.
 */
#include "support/CliRunner.h"
#include "support/PgCluster.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// kestrel-rundown-cli against a private PostgreSQL server: list, upload, and show / export / print
// reading a rundown from the server as they read a file.
class TstCliServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void uploadsListsAndReplaces();
    void readsARundownFromTheServerAsFromItsFile_data();
    void readsARundownFromTheServerAsFromItsFile();
    void failures_data();
    void failures();

private:
    // The temporary folder is given as the tool's configuration folder, so no user settings reach
    // these runs.
    CliRun cli(const QStringList& args) { return runCli(args, m_home.path()); }
    std::unique_ptr<PgCluster> m_cluster;
    QTemporaryDir m_home;
    // Empty until initTestCase sets it; failures() puts it in place of the SERVER placeholder.
    QString m_server;
};

void TstCliServer::initTestCase() {
    // Skipping in initTestCase skips every test of the class, since none can run without a server.
    if (PgCluster::binDir().isEmpty())
        QSKIP("PostgreSQL is not installed; `make test` installs it (scripts/install-deps.sh)");
    m_cluster = std::make_unique<PgCluster>();
    QVERIFY2(m_cluster->ok(), qPrintable(m_cluster->error()));
    QVERIFY(m_cluster->createDatabase(QStringLiteral("newsroom")));
    // The owner's first connection makes the schema; the tool then works as an editor.
    const CliRun made = cli({"list", "--server", m_cluster->conninfo(QStringLiteral("newsroom"), PgCluster::kOwner)});
    QVERIFY2(made.status == 0, made.err.constData());
    // Setup connected in the key=value form as the owner; from here on the URI form as the editor
    // is used, so both spellings of --server are exercised.
    m_server = m_cluster->uri(QStringLiteral("newsroom"), PgCluster::kEditor);
}

void TstCliServer::uploadsListsAndReplaces() {
    CliRun r = cli({"upload", "--server", m_server, kSampleRundown, "Evening"});
    QVERIFY2(r.status == 0, r.err.constData());
    // With no name given, the rundown is listed as "sample", the file's base name.
    r = cli({"upload", "--server", m_server, kSampleRundown}); // named after the file
    QVERIFY2(r.status == 0, r.err.constData());

    r = cli({"list", "--server", m_server});
    QVERIFY2(r.status == 0, r.err.constData());
    // Trimming first keeps a trailing newline from producing an empty last element; each listed
    // line is expected to hold three tab-separated fields.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("Evening\t") && lines[1].startsWith("sample\t"), r.out.constData());
    QCOMPARE(lines[0].count('\t'), 2);

    // Uploading again under a taken name without --replace fails with status 1, and the message
    // points to the option.
    r = cli({"upload", "--server", m_server, kSampleRundown, "Evening"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("already on the server") && r.err.contains("--replace"), r.err.constData());

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.rdk"));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A small rundown in the tool's file format whose only row begins with the cells X1 and
    // Replaced.
    f.write("640\t423\r50\t145\t20\t20\t65\t65\t65\t60\t60\t60\t3\t60\rX1\tReplaced\t\t\t\t\t\t\t0:10\t\t\t\t\r");
    f.close();
    r = cli({"upload", "--server", m_server, "--replace", other, "Evening"});
    QVERIFY2(r.status == 0, r.err.constData());
    r = cli({"show", "--server", m_server, "Evening"});
    QVERIFY2(r.status == 0, r.err.constData());
    // The row read back is the replacement file's, not the sample's, so --replace overwrote the
    // stored rundown instead of adding a second one.
    QVERIFY2(r.out.startsWith("X1\tReplaced\t") && r.out.count('\n') == 2, r.out.constData());
}

void TstCliServer::readsARundownFromTheServerAsFromItsFile_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("show") << QStringLiteral("show");
    QTest::newRow("export") << QStringLiteral("export");
    QTest::newRow("print") << QStringLiteral("print");
}

void TstCliServer::readsARundownFromTheServerAsFromItsFile() {
    QFETCH(QString, command);
    // This runs once for each of the three data rows under the same name; without --replace every
    // run after the first would fail with status 1.
    CliRun r = cli({"upload", "--server", m_server, "--replace", kSampleRundown, "Reference"});
    QVERIFY2(r.status == 0, r.err.constData());
    QTemporaryDir dir;
    const QString fromFile = dir.filePath(QStringLiteral("file.out"));
    const QString fromServer = dir.filePath(QStringLiteral("server.out"));
    QStringList fileArgs{command, kSampleRundown};
    QStringList serverArgs{command, "--server", m_server, "Reference"};
    // show writes to standard output, while export and print need an output path as their last
    // argument.
    if (command != QLatin1String("show")) {
        fileArgs << fromFile;
        serverArgs << fromServer;
    }
    const CliRun a = cli(fileArgs);
    const CliRun b = cli(serverArgs);
    QVERIFY2(a.status == 0 && b.status == 0, (a.err + b.err).constData());
    if (command == QLatin1String("show")) {
        QCOMPARE(b.out, a.out);
        return;
    }
    QFile fa(fromFile), fb(fromServer);
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    // For print, only a non-empty file from the server is required; its PDF bytes are never
    // compared with the file-based run.
    QVERIFY(fb.size() > 0);
    // The workbook's creation time is the one thing that may differ between the two runs.
    const auto content = [](QFile& f) {
        return QString::fromUtf8(f.readAll()).remove(QRegularExpression(QStringLiteral("<Created>[^<]*</Created>")));
    };
    if (command == QLatin1String("export"))
        QCOMPARE(content(fb), content(fa));
}

void TstCliServer::failures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("list without a server") << QStringList{"list"} << 2 << QByteArray("usage:");
    QTest::newRow("--server without a value") << QStringList{"show", "--server"} << 2 << QByteArray("--server needs");
    QTest::newRow("upload without a file")
        << QStringList{"upload", "--server", "dbname=x"} << 2 << QByteArray("usage:");
    // A malformed URI is rejected with status 1 and a "not valid" message.
    QTest::newRow("not a connection") << QStringList{"list", "--server", "postgresql://[bad"} << 1
                                      << QByteArray("not valid");
    QTest::newRow("no such rundown") << QStringList{"show", "--server", "SERVER", "Nothing here"} << 1
                                     << QByteArray("There is no rundown \"Nothing here\"");
    // Port 1 on the local host has no listener, and connect_timeout=3 keeps the failed attempt to
    // about three seconds.
    QTest::newRow("no server there") << QStringList{"list", "--server", "host=127.0.0.1 port=1 connect_timeout=3"} << 1
                                     << QByteArray("Could not connect");
}

void TstCliServer::failures() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    // The placeholder is swapped here for the real address, which exists only once initTestCase
    // has run.
    args.replaceInStrings(QStringLiteral("SERVER"), m_server);
    const CliRun r = cli(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), r.err.constData());
}

QTEST_GUILESS_MAIN(TstCliServer)
#include "tst_cli_server.moc"
