/*
 * Builds a throwaway PostgreSQL cluster in a temporary folder. The constructor picks the newest
 * installed server binaries, runs initdb, starts the server on a free loopback port and creates
 * the editor and reader login roles. Each external step goes through run, which stores the failure
 * text in m_error and returns false, so a constructor that stops early leaves its reason there.
 * createDatabase, sql, conninfo and uri then address databases on that port, and the destructor
 * stops the server.
 */
#include "support/PgCluster.h"

#include <QDir>
#include <QProcess>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// postgres refuses to run as root: the server runs as this user then.
constexpr const char* kServerUser = "nobody";

int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}
} // namespace

// Keeps the highest version folder whose bin holds both initdb and pg_ctl, so 16 beats 15; returns
// empty when none qualifies.
QString PgCluster::binDir() {
    QString best;
    QVersionNumber bestVersion;
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& v : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        const QVersionNumber version = QVersionNumber::fromString(v);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")) &&
            version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    return best;
}

PgCluster::PgCluster() : m_bin(binDir()) {
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL is not installed (no initdb under /usr/lib/postgresql/*/bin)");
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    // As root, the folder goes to the server user and m_asOther routes server-side commands
    // through runuser.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam(kServerUser);
        if (!user || ::chown(QFile::encodeName(m_dir.path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the cluster's folder to the user %1").arg(kServerUser);
            return;
        }
        m_asOther = true;
    }
    // Trust authentication lets each role log in without a password; initdb gets two minutes.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QString::fromLatin1(kOwner), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
              QStringLiteral("--no-sync")},
             120000, true))
        return;
    // Up to three tries, each on a freshly picked port, because the port is released before the
    // server binds it; a port of 0 skips start.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = freeLoopbackPort();
        m_running = m_port > 0 && start();
    }
    if (!m_running)
        return;
    // Roles are cluster-wide, so they are made once through the postgres database; failure stops
    // the server again.
    const QString roles = QStringLiteral("CREATE ROLE %1 LOGIN; CREATE ROLE %2 LOGIN;")
                              .arg(QString::fromLatin1(kEditor), QString::fromLatin1(kReader));
    if (!sql(QStringLiteral("postgres"), roles))
        stop();
}

PgCluster::~PgCluster() {
    stop();
}

// Runs the program from the cluster folder with stdout and stderr merged, so a failure message
// carries both; a timed-out process is killed. True only for a normal exit with code 0.
bool PgCluster::run(const QString& program, const QStringList& args, int timeoutMs, bool asServerUser) {
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Only initdb and pg_ctl ask for the server user; psql runs as the current user.
    if (asServerUser && m_asOther)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QString::fromLatin1(kServerUser), QStringLiteral("--"), program} +
                    args);
    else
        p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        m_error = QStringLiteral("%1 did not finish in time").arg(QFileInfo(program).fileName());
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2")
                      .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

bool PgCluster::start() {
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    // With -w, success means the server accepts connections.
    return run(m_bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), m_data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"),
                QStringLiteral("start")},
               60000, true);
}

void PgCluster::stop() {
    if (!m_running)
        return;
    run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
         QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")},
        60000, true);
    // Cleared even when pg_ctl fails, so no second stop is tried.
    m_running = false;
}

// Keeps the port and data folder, so earlier connection strings stay valid.
bool PgCluster::restart() {
    stop();
    m_running = start();
    return m_running;
}

bool PgCluster::sql(const QString& database, const QString& statements) {
    // ON_ERROR_STOP makes the first failing statement end psql with a nonzero code, which run
    // reports.
    return run(m_bin + QStringLiteral("/psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), QString::fromLatin1(kOwner), QStringLiteral("-d"), database, QStringLiteral("-c"),
                statements},
               30000, false);
}

bool PgCluster::createDatabase(const QString& name) {
    // The name enters the statement unquoted.
    if (!sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name)))
        return false;
    // Tables the owner makes later (the program's migrations) carry these grants.
    const QString owner = QString::fromLatin1(kOwner);
    const QString editor = QString::fromLatin1(kEditor);
    const QString reader = QString::fromLatin1(kReader);
    return sql(name, QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT SELECT ON TABLES TO %2, %3;"
                                    "ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT INSERT, UPDATE, DELETE ON TABLES TO %2;"
                                    "ALTER DEFAULT PRIVILEGES FOR ROLE %1 GRANT USAGE, SELECT ON SEQUENCES TO %2;")
                         .arg(owner, editor, reader));
}

QString PgCluster::conninfo(const QString& database, const char* role) const {
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3")
        .arg(m_port)
        .arg(database, QString::fromLatin1(role));
}

QString PgCluster::uri(const QString& database, const char* role) const {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(QString::fromLatin1(role)).arg(m_port).arg(database);
}
