/*
 * Maintains kestrel_presence, one row per window session, and the per-rundown notification channel
 * that lock changes share. present serves as the heartbeat: it clears entries older than
 * kTimeoutSeconds, upserts the caller's entry with seen_at = now(), and notifies only when asked.
 * leave deletes the entry and notifies. Freshness is judged by the server's clock through now(),
 * not the clients'.
 */
#include "server/SharedPresence.h"

#include "server/SharedSession.h"

#include <QSqlQuery>
#include <QVariant>

// For example, rundown 42 gives "kestrel_presence_42". SharedLocks::announce posts to the same
// name.
QString SharedPresence::channelFor(qint64 rundownId) {
    return QStringLiteral("kestrel_presence_%1").arg(rundownId);
}

bool SharedPresence::notify(qint64 rundownId) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("SELECT pg_notify(:channel, '')"));
    q.bindValue(QStringLiteral(":channel"), channelFor(rundownId));
    return m_s.exec(q, QStringLiteral("Announcing who is in the rundown"));
}

// Deleting stale entries also removes their cell locks, through the ON DELETE CASCADE on
// kestrel_locks.session.
bool SharedPresence::present(qint64 rundownId, const SharedPresent& me, bool announce) {
    QSqlQuery q(m_s.database());
    // Entries of programs gone without leaving go with every heartbeat, so the table stays small.
    q.prepare(QStringLiteral("DELETE FROM kestrel_presence WHERE seen_at < now() - make_interval(secs => :timeout)"));
    q.bindValue(QStringLiteral(":timeout"), kTimeoutSeconds);
    if (!m_s.exec(q, QStringLiteral("Clearing who left the rundown")))
        return false;
    // The upsert is keyed by session, so a window that moves to another rundown rewrites its one
    // row instead of gaining a second.
    q.prepare(QStringLiteral(
        "INSERT INTO kestrel_presence (session, rundown_id, person, row_id, revision, seen_at)"
        " VALUES (:session, :rundown, :person, :row, :revision, now())"
        " ON CONFLICT (session) DO UPDATE SET rundown_id = EXCLUDED.rundown_id, person = EXCLUDED.person,"
        " row_id = EXCLUDED.row_id, revision = EXCLUDED.revision, seen_at = now()"));
    q.bindValue(QStringLiteral(":session"), me.session);
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":person"), me.person);
    q.bindValue(QStringLiteral(":row"), me.rowId);
    q.bindValue(QStringLiteral(":revision"), me.revision);
    if (!m_s.exec(q, QStringLiteral("Saying who is in the rundown")))
        return false;
    // With announce false, success rests on the two statements alone.
    return !announce || notify(rundownId);
}

bool SharedPresence::leave(qint64 rundownId, const QString& session) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("DELETE FROM kestrel_presence WHERE session = :session"));
    q.bindValue(QStringLiteral(":session"), session);
    // The notification goes out only when the delete ran. A session without an entry still
    // succeeds and notifies. The delete cascades to the session's locks.
    return m_s.exec(q, QStringLiteral("Leaving the rundown")) && notify(rundownId);
}

// The timeout filter is needed because a stale entry lingers until some window's next heartbeat
// deletes it.
std::optional<std::vector<SharedPresent>> SharedPresence::list(qint64 rundownId) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("SELECT session, person, row_id, revision FROM kestrel_presence"
                             " WHERE rundown_id = :rundown AND seen_at >= now() - make_interval(secs => :timeout)"
                             " ORDER BY person, session"));
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":timeout"), kTimeoutSeconds);
    if (!m_s.exec(q, QStringLiteral("Reading who is in the rundown")))
        return std::nullopt;
    std::vector<SharedPresent> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    return out;
}
