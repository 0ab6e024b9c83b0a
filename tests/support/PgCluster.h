#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private PostgreSQL server for one test program: initdb into a temporary folder, listening on a free
// loopback port and a socket in that folder, run as an unprivileged user when the tests run as root,
// and stopped when the object goes. Every wait is bounded. Roles: the owner (who migrates), an editor
// and a read-only reader; every database made here grants them what their names say.
class PgCluster {
public:
    static constexpr const char* kOwner = "kestrel_owner";
    static constexpr const char* kEditor = "kestrel_editor";
    static constexpr const char* kReader = "kestrel_reader";

    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The folder holding initdb and pg_ctl, empty when PostgreSQL is not installed.
    static QString binDir();
    bool ok() const { return m_running; }
    QString error() const { return m_error; }
    int port() const { return m_port; }

    // A new database whose tables, once made by the owner, the editor may change and the reader read.
    bool createDatabase(const QString& name);
    // Runs SQL as the owner; false with psql's message in error().
    bool sql(const QString& database, const QString& statements);
    QString conninfo(const QString& database, const char* role) const;
    QString uri(const QString& database, const char* role) const;

    // Stops the server and starts it again on the same port (the data stays).
    bool restart();
    // The same in two steps, for what happens while the server is away.
    void pause() { stop(); }
    bool resume() {
        m_running = start();
        return m_running;
    }

private:
    bool run(const QString& program, const QStringList& args, int timeoutMs, bool asServerUser);
    bool start();
    void stop();

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_error;
    int m_port = 0;
    bool m_running = false;
    bool m_asOther = false;
};
