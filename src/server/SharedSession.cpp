/*
 * Records each failure as the session's last error and returns false, so callers can end with
 * `return fail(...)`. The query and transaction helpers build on it: begin checks the named
 * connection before starting a transaction, and a failed commit is rolled back before its reason
 * is kept.
 */
#include "server/SharedSession.h"

#include <QSqlError>
#include <QSqlQuery>

bool SharedSession::fail(const QString& message) {
    m_error = message;
    return false;
}

bool SharedSession::failQuery(const QSqlQuery& q, const QString& what) {
    // Prefers the server's own message; the driver's combined text is used only when the server
    // gave none.
    QString reason = q.lastError().databaseText().trimmed();
    if (reason.isEmpty())
        reason = q.lastError().text().trimmed();
    return fail(what + QStringLiteral(": ") + reason);
}

bool SharedSession::exec(QSqlQuery& q, const QString& what) {
    return q.exec() || failQuery(q, what);
}

bool SharedSession::begin() {
    QSqlDatabase db = database();
    if (!db.isOpen())
        return fail(QStringLiteral("Not connected to a server."));
    if (!db.transaction())
        return fail(QStringLiteral("Could not start a transaction: ") + db.lastError().text());
    return true;
}

void SharedSession::rollback() {
    database().rollback();
}

bool SharedSession::commitTransaction() {
    QSqlDatabase db = database();
    if (db.commit())
        return true;
    const QString reason = db.lastError().text();
    db.rollback();
    return fail(QStringLiteral("The change could not be committed: ") + reason);
}
