/*
 * Keeps one row per locked cell in kestrel_locks and ties each lock's life to its holder's
 * presence entry. A holder counts as gone once its seen_at is older than
 * SharedPresence::kTimeoutSeconds, or when it has no presence entry at all. take claims a cell
 * with one upsert and, when refused, reads who holds it; takeOver moves a lock only away from a
 * named session; release deletes only the caller's own lock. A pg_notify on the rundown's presence
 * channel follows each claim, takeover or actual release, so other windows can re-read list.
 */
#include "server/SharedLocks.h"

#include "server/SharedPresence.h"
#include "server/SharedSession.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// A holder is live while its presence entry is fresh; a stale one (its program gone) holds nothing,
// even before a heartbeat has cleared it away.
const QString kLiveHolder =
    QStringLiteral("EXISTS (SELECT 1 FROM kestrel_presence p WHERE p.session = kestrel_locks.session"
                   " AND p.seen_at >= now() - make_interval(secs => :timeout))");
} // namespace

// The 'locks' payload differs from the empty payload SharedPresence::notify sends on the same
// channel, which lets a listener tell a lock change from a presence change.
bool SharedLocks::announce(qint64 rundownId) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("SELECT pg_notify(:channel, 'locks')"));
    q.bindValue(QStringLiteral(":channel"), SharedPresence::channelFor(rundownId));
    return m_s.exec(q, QStringLiteral("Announcing a cell lock"));
}

// The conflict branch overwrites an existing lock only when the caller already holds it or its
// holder is not live. RETURNING therefore yields a row exactly when the cell is now the caller's,
// and the check needs no separate read.
std::optional<SharedLocks::Taking> SharedLocks::take(qint64 rundownId, qint64 rowId, int column,
                                                     const QString& session) {
    QSqlQuery q(m_s.database());
    // One statement: the key lets a single holder in, and a cell whose holder is gone changes hands.
    q.prepare(QStringLiteral("INSERT INTO kestrel_locks (rundown_id, row_id, col, session)"
                             " VALUES (:rundown, :row, :col, :session)"
                             " ON CONFLICT (rundown_id, row_id, col) DO UPDATE SET session = EXCLUDED.session"
                             " WHERE kestrel_locks.session = EXCLUDED.session OR NOT ") +
              kLiveHolder + QStringLiteral(" RETURNING session"));
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":row"), rowId);
    q.bindValue(QStringLiteral(":col"), column);
    q.bindValue(QStringLiteral(":session"), session);
    // :timeout is needed because kLiveHolder, appended to the statement text, refers to it.
    q.bindValue(QStringLiteral(":timeout"), SharedPresence::kTimeoutSeconds);
    if (!m_s.exec(q, QStringLiteral("Locking the cell")))
        return std::nullopt;
    Taking out;
    // The result of announce is ignored, so the cell is reported as taken even if the notification
    // failed.
    if (q.next()) {
        out.taken = true;
        announce(rundownId);
        return out;
    }
    // Refused means a live session other than the caller's held the cell when the upsert ran.
    // Reusing q with a new prepare discards the first result.
    q.prepare(QStringLiteral("SELECT l.session, p.person FROM kestrel_locks l"
                             " JOIN kestrel_presence p ON p.session = l.session"
                             " WHERE l.rundown_id = :rundown AND l.row_id = :row AND l.col = :col"));
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":row"), rowId);
    q.bindValue(QStringLiteral(":col"), column);
    if (!m_s.exec(q, QStringLiteral("Reading who holds the cell")))
        return std::nullopt;
    // Starts blank. If the lock or its holder's presence entry vanished between the two
    // statements, q.next() is false and the caller gets taken == false with an empty session and
    // person.
    out.holder = {rowId, column, QString(), QString()};
    if (q.next()) {
        out.holder.session = q.value(0).toString();
        out.holder.person = q.value(1).toString();
    }
    return out;
}

// The session = :from condition makes this a compare-and-swap. If the lock was released or changed
// hands after the caller saw `from`, no row matches and nothing moves.
bool SharedLocks::takeOver(qint64 rundownId, qint64 rowId, int column, const QString& session, const QString& from) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("UPDATE kestrel_locks SET session = :session"
                             " WHERE rundown_id = :rundown AND row_id = :row AND col = :col AND session = :from"));
    q.bindValue(QStringLiteral(":session"), session);
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":row"), rowId);
    q.bindValue(QStringLiteral(":col"), column);
    q.bindValue(QStringLiteral(":from"), from);
    if (!m_s.exec(q, QStringLiteral("Taking over the cell")))
        return false;
    // Zero rows affected covers both cases: the lock was taken by another session, or no lock
    // exists any more.
    if (q.numRowsAffected() != 1)
        return m_s.fail(QStringLiteral("Someone else has the cell now."));
    return announce(rundownId);
}

// Matching on `session` means a cell that someone has since taken over keeps their lock.
bool SharedLocks::release(qint64 rundownId, qint64 rowId, int column, const QString& session) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("DELETE FROM kestrel_locks"
                             " WHERE rundown_id = :rundown AND row_id = :row AND col = :col AND session = :session"));
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":row"), rowId);
    q.bindValue(QStringLiteral(":col"), column);
    q.bindValue(QStringLiteral(":session"), session);
    if (!m_s.exec(q, QStringLiteral("Releasing the cell")))
        return false;
    // Deleting nothing, because the cell was never held or has been taken over, counts as success
    // and sends no notification.
    return q.numRowsAffected() == 0 || announce(rundownId);
}

// Stale holders' lock rows stay in the table until their presence entry is deleted. The seen_at
// filter leaves them out here, matching take's notion of a live holder.
std::optional<std::vector<SharedLock>> SharedLocks::list(qint64 rundownId) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("SELECT l.row_id, l.col, l.session, p.person FROM kestrel_locks l"
                             " JOIN kestrel_presence p ON p.session = l.session"
                             " WHERE l.rundown_id = :rundown AND p.seen_at >= now() - make_interval(secs => :timeout)"
                             " ORDER BY l.row_id, l.col"));
    q.bindValue(QStringLiteral(":rundown"), rundownId);
    q.bindValue(QStringLiteral(":timeout"), SharedPresence::kTimeoutSeconds);
    if (!m_s.exec(q, QStringLiteral("Reading the cell locks")))
        return std::nullopt;
    std::vector<SharedLock> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return out;
}
