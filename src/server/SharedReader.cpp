/*
 * Reads rundowns over SharedSession's connection: the list, a whole rundown by name or id, the
 * rows changed after a revision, the latest revision, and whether the role may write. The whole
 * and incremental reads open a transaction set to REPEATABLE READ, READ ONLY, so the rundown
 * header and its rows come from one snapshot. They always end it with rollback because nothing is
 * written. SharedSql supplies the row column list and its decoders, so the SELECTs and readRow
 * stay in step. Failures are recorded on the session and returned as nullopt.
 */
#include "server/SharedReader.h"

#include "server/SharedSession.h"
#include "server/SharedSql.h"

#include <QSqlQuery>

using namespace SharedSql;

// True only when all three privileges hold. The role must be able to insert and update rows and
// update rundowns.
bool SharedReader::mayEdit() {
    QSqlQuery q(m_s.database());
    if (!q.exec(QStringLiteral("SELECT has_table_privilege('kestrel_rows', 'INSERT')"
                               " AND has_table_privilege('kestrel_rows', 'UPDATE')"
                               " AND has_table_privilege('kestrel_rundowns', 'UPDATE')")) ||
        !q.next())
        return m_s.failQuery(q, QStringLiteral("Reading the permissions"));
    return q.value(0).toBool();
}

std::optional<qint64> SharedReader::revisionOf(qint64 rundownId) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("SELECT version FROM kestrel_rundowns WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!q.exec()) {
        m_s.failQuery(q, QStringLiteral("Reading the rundown's revision"));
        return std::nullopt;
    }
    // No row means no such rundown and gives 0. Only a query failure gives nullopt.
    return q.next() ? q.value(0).toLongLong() : 0;
}

std::optional<std::vector<SharedRundownInfo>> SharedReader::list() {
    QSqlQuery q(m_s.database());
    // Forward-only lets Qt drop rows once read instead of keeping them for backward navigation.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, name, air_date, updated_at, version FROM kestrel_rundowns ORDER BY name"))) {
        m_s.failQuery(q, QStringLiteral("Listing the rundowns"));
        return std::nullopt;
    }
    std::vector<SharedRundownInfo> out;
    while (q.next()) {
        SharedRundownInfo info;
        info.id = q.value(0).toLongLong();
        info.name = q.value(1).toString();
        info.airDate = q.value(2).toDate();
        info.updatedAt = q.value(3).toDateTime();
        info.revision = q.value(4).toLongLong();
        out.push_back(std::move(info));
    }
    return out;
}

// Both overloads share loadWhere. The condition is a fixed text chosen here, and the key is always
// bound, never spliced into the SQL.
std::optional<SharedRundown> SharedReader::load(const QString& name) {
    return loadWhere(QStringLiteral("name = :key"), name);
}

std::optional<SharedRundown> SharedReader::load(qint64 id) {
    return loadWhere(QStringLiteral("id = :key"), id);
}

std::optional<SharedRundown> SharedReader::loadWhere(const QString& condition, const QVariant& key) {
    // begin must come first because PostgreSQL accepts SET TRANSACTION only before any other
    // statement of the transaction.
    if (!m_s.begin())
        return std::nullopt;
    // One snapshot: the rows are those of the revision read with them.
    QSqlQuery q(m_s.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
        m_s.failQuery(q, QStringLiteral("Reading the rundown"));
        m_s.rollback();
        return std::nullopt;
    }
    q.prepare(QStringLiteral("SELECT id, name, show_fields, column_widths, version FROM kestrel_rundowns WHERE ") +
              condition);
    q.bindValue(QStringLiteral(":key"), key);
    if (!m_s.exec(q, QStringLiteral("Reading the rundown"))) {
        m_s.rollback();
        return std::nullopt;
    }
    if (!q.next()) {
        // The key is shown as text, so a missing id reads as, say, "There is no rundown "17" on
        // the server."
        m_s.fail(QStringLiteral("There is no rundown \"%1\" on the server.").arg(key.toString()));
        m_s.rollback();
        return std::nullopt;
    }
    SharedRundown r;
    r.id = q.value(0).toLongLong();
    r.name = q.value(1).toString();
    r.showFields = splitFields(q.value(2).toString());
    r.widths = splitWidths(q.value(3).toString());
    r.revision = q.value(4).toLongLong();
    // Deleted markers are skipped. position is collated "C", so ORDER BY gives the RowPosition
    // order.
    q.prepare(QStringLiteral("SELECT ") + rowColumns() +
              QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND NOT deleted ORDER BY position"));
    q.bindValue(QStringLiteral(":id"), r.id);
    if (!m_s.exec(q, QStringLiteral("Reading the rows"))) {
        m_s.rollback();
        return std::nullopt;
    }
    while (q.next())
        r.rows.push_back(readRow(q));
    m_s.rollback(); // read only: nothing to keep
    m_s.clearError();
    return r;
}

// On an early failure, r is still empty and returning it yields nullopt.
std::optional<SharedRundown> SharedReader::changesSince(qint64 rundownId, qint64 revision) {
    std::optional<SharedRundown> r;
    if (!m_s.begin())
        return r;
    QSqlQuery q(m_s.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
        m_s.failQuery(q, QStringLiteral("Reading the changes"));
        m_s.rollback();
        return r;
    }
    q.prepare(QStringLiteral(
        "SELECT name, show_fields, column_widths, version, greatest(replaced_at, purged_at) FROM kestrel_rundowns"
        " WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!m_s.exec(q, QStringLiteral("Reading the changes"))) {
        m_s.rollback();
        return r;
    }
    if (!q.next()) {
        m_s.fail(QStringLiteral("The rundown is no longer on the server."));
        m_s.rollback();
        return r;
    }
    r.emplace();
    r->id = rundownId;
    r->name = q.value(0).toString();
    r->showFields = splitFields(q.value(1).toString());
    r->widths = splitWidths(q.value(2).toString());
    r->revision = q.value(3).toLongLong();
    // Replaced since, or deleted markers dropped since: what the client knows cannot be brought up to
    // date row by row, so every row is news.
    r->whole = q.value(4).toLongLong() > revision;
    // The incremental branch keeps deleted markers so the client learns which rows to remove; the
    // whole branch leaves them out.
    q.prepare(QStringLiteral("SELECT ") + rowColumns() +
              (r->whole ? QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND NOT deleted ORDER BY position")
                        : QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND revision > :rev"
                                         " ORDER BY position")));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!r->whole)
        q.bindValue(QStringLiteral(":rev"), revision);
    if (!m_s.exec(q, QStringLiteral("Reading the changes"))) {
        m_s.rollback();
        // r has been emplaced by now, so returning it would pass off a partial rundown as a
        // result; nullopt is returned explicitly instead.
        return std::nullopt;
    }
    while (q.next())
        r->rows.push_back(readRow(q));
    m_s.rollback();
    return r;
}
