#include "server/SharedSchema.h"

#include "server/SharedSession.h"
#include "server/SharedSql.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <vector>

using SharedSql::cellColumns;

namespace {

// Each migration is a list of statements run in one transaction, after which the version table says
// its number. Never change one that has shipped: add the next.
const std::vector<QStringList>& migrations() {
    static const std::vector<QStringList> all = [] {
        QString cells;
        for (const QString& c : cellColumns())
            cells += QStringLiteral("    %1 text NOT NULL DEFAULT '',\n").arg(c);
        return std::vector<QStringList>{
            // 1: rundowns and their rows.
            {QStringLiteral("CREATE TABLE kestrel_version (version integer NOT NULL)"),
             QStringLiteral("INSERT INTO kestrel_version VALUES (0)"),
             QStringLiteral("CREATE TABLE kestrel_rundowns (\n"
                            "    id bigserial PRIMARY KEY,\n"
                            "    name text NOT NULL UNIQUE,\n"
                            "    show_fields text NOT NULL DEFAULT '',\n"
                            "    column_widths text NOT NULL DEFAULT '',\n"
                            "    updated_at timestamptz NOT NULL DEFAULT now(),\n"
                            "    version bigint NOT NULL DEFAULT 1)"),
             QStringLiteral("CREATE TABLE kestrel_rows (\n"
                            "    id bigserial PRIMARY KEY,\n"
                            "    rundown_id bigint NOT NULL REFERENCES kestrel_rundowns(id) ON DELETE CASCADE,\n"
                            "    position text COLLATE \"C\" NOT NULL,\n") +
                 cells +
                 QStringLiteral("    extras text NOT NULL DEFAULT '',\n"
                                "    version bigint NOT NULL DEFAULT 1)"),
             QStringLiteral("CREATE INDEX kestrel_rows_order ON kestrel_rows (rundown_id, position)")},
            // 2: what changed when, so a client catches up from the revision it knows; deleted rows stay
            // as markers for the clients that still show them.
            {QStringLiteral("ALTER TABLE kestrel_rows ADD COLUMN revision bigint NOT NULL DEFAULT 0,"
                            " ADD COLUMN deleted boolean NOT NULL DEFAULT false"),
             QStringLiteral("UPDATE kestrel_rows r SET revision = d.version FROM kestrel_rundowns d"
                            " WHERE d.id = r.rundown_id"),
             QStringLiteral("CREATE INDEX kestrel_rows_changes ON kestrel_rows (rundown_id, revision)")},
            // 3: the air date as a column of its own for the list, taken from the show settings.
            {QStringLiteral("ALTER TABLE kestrel_rundowns ADD COLUMN air_date date"),
             QStringLiteral("UPDATE kestrel_rundowns SET air_date ="
                            " substring(show_fields from '(?:^|\\t)date=(\\d{4}-\\d{2}-\\d{2})')::date"
                            " WHERE show_fields ~ '(^|\\t)date=\\d{4}-\\d{2}-\\d{2}'")},
            // 4: a replaced rundown drops its old rows for good instead of keeping a deleted marker for
            // each; a client that knew a revision before the replacement reads the rundown whole.
            {QStringLiteral("ALTER TABLE kestrel_rundowns ADD COLUMN replaced_at bigint NOT NULL DEFAULT 0")},
            // 5: deleted-row markers are dropped once old; a client that knew a revision before the
            // last drop reads the rundown whole.
            {QStringLiteral("ALTER TABLE kestrel_rundowns ADD COLUMN purged_at bigint NOT NULL DEFAULT 0")},
            // 6: who is in which rundown, and which row each edits. Every role that may read a rundown
            // may say it is there, a read-only one too.
            {QStringLiteral("CREATE UNLOGGED TABLE kestrel_presence (\n"
                            "    session text PRIMARY KEY,\n"
                            "    rundown_id bigint NOT NULL REFERENCES kestrel_rundowns(id) ON DELETE CASCADE,\n"
                            "    person text NOT NULL,\n"
                            "    row_id bigint NOT NULL DEFAULT 0,\n"
                            "    revision bigint NOT NULL DEFAULT 0,\n"
                            "    seen_at timestamptz NOT NULL DEFAULT now())"),
             QStringLiteral("CREATE INDEX kestrel_presence_rundown ON kestrel_presence (rundown_id)"),
             QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON kestrel_presence TO PUBLIC")},
            // 7: a cell being edited is locked by its window; the lock goes with the window's presence
            // entry (it left, or timed out). The key lets one holder alone have a cell.
            {QStringLiteral("CREATE UNLOGGED TABLE kestrel_locks (\n"
                            "    rundown_id bigint NOT NULL REFERENCES kestrel_rundowns(id) ON DELETE CASCADE,\n"
                            "    row_id bigint NOT NULL,\n"
                            "    col integer NOT NULL,\n"
                            "    session text NOT NULL REFERENCES kestrel_presence(session) ON DELETE CASCADE,\n"
                            "    PRIMARY KEY (rundown_id, row_id, col))"),
             QStringLiteral("CREATE INDEX kestrel_locks_session ON kestrel_locks (session)")},
        };
    }();
    return all;
}

static_assert(SharedSchema::kVersion == 7, "add the migration with the version");

// Held for each migration, so two programs meeting an old schema at once migrate it once.
constexpr qint64 kMigrationLock = 0x4b657374726c;
} // namespace

int SharedSchema::version() {
    QSqlDatabase db = m_s.database();
    if (!db.isOpen())
        return m_s.fail(QStringLiteral("Not connected to a server.")), -1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('kestrel_version') IS NOT NULL")) || !q.next())
        return m_s.failQuery(q, QStringLiteral("Reading the schema version")), -1;
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT version FROM kestrel_version")) || !q.next())
        return m_s.failQuery(q, QStringLiteral("Reading the schema version")), -1;
    return q.value(0).toInt();
}

bool SharedSchema::migrate(int target) {
    target = std::min(target, kVersion);
    for (;;) {
        if (!m_s.begin())
            return false;
        QSqlQuery q(m_s.database());
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:key)"));
        q.bindValue(QStringLiteral(":key"), kMigrationLock);
        if (!m_s.exec(q, QStringLiteral("Waiting for another migration"))) {
            m_s.rollback();
            return false;
        }
        const int at = version();
        if (at < 0 || at > kVersion) {
            m_s.rollback();
            return at < 0 ? false : m_s.fail(QStringLiteral("The schema is newer than this program."));
        }
        if (at >= target)
            return m_s.commitTransaction();
        for (const QString& statement : migrations()[size_t(at)]) {
            if (!q.exec(statement)) {
                m_s.failQuery(q, QStringLiteral("Migrating the schema to version %1").arg(at + 1));
                m_s.rollback();
                return false;
            }
        }
        q.prepare(QStringLiteral("UPDATE kestrel_version SET version = :v"));
        q.bindValue(QStringLiteral(":v"), at + 1);
        if (!m_s.exec(q, QStringLiteral("Migrating the schema"))) {
            m_s.rollback();
            return false;
        }
        if (!m_s.commitTransaction())
            return false;
    }
}