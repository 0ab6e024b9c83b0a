/*
 * Gives one Qt PostgreSQL connection, under a name unique to this store, to the schema, reader,
 * writer, presence and lock helpers. Each call builds a short-lived helper over the shared
 * session, which carries the connection and the last error. connectOnly only connects, open also
 * checks the schema and migrates it, and reopen replays the last conninfo and the rundowns
 * listened to. Notifications from the driver are matched against m_listening and turned into
 * changed or presenceChanged signals. answers probes a server through libpq directly, outside Qt.
 */
#include "server/SharedStore.h"

#include "server/ConnInfo.h"
#include "server/SharedReader.h"
#include "server/SharedSchema.h"
#include "server/SharedSql.h"
#include "server/SharedWriter.h"

#include <QAtomicInteger>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>

#include <vector>

namespace {
// Atomic, so stores built on different threads still get distinct connection names.
QAtomicInteger<quint64> s_connections;
} // namespace

SharedStore::SharedStore(QObject* parent)
    : QObject(parent), m_s(QStringLiteral("kestrel-shared-%1").arg(++s_connections)) {}

SharedStore::~SharedStore() {
    close();
}

bool SharedStore::fail(const QString& message) {
    return m_s.fail(message);
}

bool SharedStore::connectOnly(const QString& conninfo) {
    // Drops any earlier connection and the rundowns it listened to, because the connection name is
    // reused.
    close();
    QString options, error;
    if (!ConnInfo::driverOptions(conninfo, &options, &error))
        return fail(QStringLiteral("The server address is not valid: %1.").arg(error));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(QStringLiteral("The PostgreSQL driver of Qt is not installed (package libqt6sql6-psql)."));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_s.connectionName());
        db.setConnectOptions(options);
        if (!db.open()) {
            QString reason = db.lastError().databaseText().trimmed();
            if (reason.isEmpty())
                reason = db.lastError().text().trimmed();
            m_s.setError(QStringLiteral("Could not connect to %1: %2").arg(ConnInfo::describe(conninfo), reason));
            // Releases this handle before removeDatabase, which complains while a QSqlDatabase on
            // the connection still exists.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_s.connectionName());
            return false;
        }
        // The driver delivers the notifications; onNotification sorts them by channel.
        connect(db.driver(), &QSqlDriver::notification, this, &SharedStore::onNotification);
    }
    // Kept only after a successful connection, so reopen retries a conninfo that once worked.
    m_conninfo = conninfo;
    m_s.clearError();
    return true;
}

bool SharedStore::reopen() {
    if (m_conninfo.isEmpty())
        return fail(QStringLiteral("Not connected to a server."));
    // A copy, because open closes first, and closing clears m_listening.
    const QSet<qint64> listening = m_listening;
    if (!open(QString(m_conninfo))) {
        // Closing forgot the channels; the next attempt, once the server is back, must listen again.
        m_listening = listening;
        return false;
    }
    // After the successful open m_listening is empty, so listen subscribes each rundown afresh.
    // The loop stops at the first failure, and only the rundowns subscribed so far are recorded.
    for (qint64 id : listening)
        if (!listen(id))
            return false;
    return true;
}

bool SharedStore::open(const QString& conninfo) {
    if (!connectOnly(conninfo))
        return false;
    // -1 means the version could not be read; open then fails without adding a message of its own.
    const int version = schemaVersion();
    if (version < 0)
        return false;
    if (version > kSchemaVersion)
        return fail(QStringLiteral("The rundowns on this server were written by a newer version of the program "
                                   "(schema %1; this one knows %2).")
                        .arg(version)
                        .arg(kSchemaVersion));
    // The migration's own reason is read into the message before fail overwrites the last error.
    if (version < kSchemaVersion && !migrate())
        return fail(QStringLiteral("The rundowns on this server need an update (schema %1 to %2) that this role "
                                   "may not make; ask the database's owner to open it once. %3")
                        .arg(version)
                        .arg(kSchemaVersion)
                        .arg(m_s.lastError()));
    return true;
}

void SharedStore::close() {
    // Also after a failed reopen, whose connection is gone already: the next one listens afresh.
    m_listening.clear();
    // Nothing to close when no connection of this name was ever added.
    if (!QSqlDatabase::contains(m_s.connectionName()))
        return;
    {
        // The block ends this handle's life before removeDatabase runs.
        QSqlDatabase db = m_s.database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_s.connectionName());
}

bool SharedStore::isOpen() const {
    return QSqlDatabase::contains(m_s.connectionName()) && m_s.database().isOpen();
}

bool SharedStore::ping() {
    QSqlQuery q(m_s.database());
    // A minimal round trip. It fails, with the driver's reason, once the server or the network is
    // gone.
    return q.exec(QStringLiteral("SELECT 1")) || m_s.failQuery(q, QStringLiteral("Reaching the server"));
}

bool SharedStore::answers(const QString& conninfo, int seconds) {
    char* message = nullptr;
    // libpq parses the text itself. An unparseable conninfo counts as not answering, and libpq's
    // error message is freed.
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &message);
    if (!options) {
        if (message)
            PQfreemem(message);
        return false;
    }
    // These QByteArrays own the texts that k and v point into, so they must live until
    // PQpingParams returns.
    std::vector<QByteArray> keys, values;
    // Every keyword that has a value is copied except connect_timeout, which is then replaced by
    // `seconds`. The value is at least 1, because 0 would make libpq wait without limit: seconds 0
    // gives connect_timeout 1.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "connect_timeout") != 0) {
            keys.emplace_back(o->keyword);
            values.emplace_back(o->val);
        }
    PQconninfoFree(options);
    keys.emplace_back("connect_timeout");
    values.emplace_back(QByteArray::number(std::max(1, seconds)));
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    // PQpingParams reads both arrays up to a null entry. An expand_dbname of 0 treats dbname as a
    // plain name.
    k.push_back(nullptr);
    v.push_back(nullptr);
    // A server still starting or shutting down answers "reject": not yet one to reconnect to.
    return PQpingParams(k.data(), v.data(), 0) == PQPING_OK;
}

int SharedStore::schemaVersion() {
    // SharedSchema keeps nothing but the session reference, so building one for each call costs
    // nothing and keeps no state between calls.
    return SharedSchema(m_s).version();
}

bool SharedStore::migrate(int target) {
    return SharedSchema(m_s).migrate(target);
}

bool SharedStore::mayEdit() {
    return SharedReader(m_s).mayEdit();
}

std::optional<std::vector<SharedRundownInfo>> SharedStore::list() {
    return SharedReader(m_s).list();
}

std::optional<SharedRundown> SharedStore::load(const QString& name) {
    return SharedReader(m_s).load(name);
}

std::optional<SharedRundown> SharedStore::load(qint64 id) {
    return SharedReader(m_s).load(id);
}

std::optional<qint64> SharedStore::revisionOf(qint64 rundownId) {
    return SharedReader(m_s).revisionOf(rundownId);
}

std::optional<SharedRundown> SharedStore::changesSince(qint64 rundownId, qint64 revision) {
    return SharedReader(m_s).changesSince(rundownId, revision);
}

std::optional<qint64> SharedStore::upload(const SharedRundown& rundown, Replace replace) {
    return SharedWriter(m_s).upload(rundown, replace == Replace::Yes);
}

SharedCommit SharedStore::commit(qint64 rundownId, const SharedChange& change,
                                 const std::optional<QStringList>& showFields) {
    return SharedWriter(m_s).commit(rundownId, change, showFields);
}

bool SharedStore::dropDeletedMarkers(qint64 rundownId, qint64 revision) {
    // Here the marker drop runs in a transaction of its own. SharedWriter::commit calls the same
    // step inside its commit's transaction instead.
    if (!m_s.begin())
        return false;
    if (!SharedWriter(m_s).dropDeletedMarkers(rundownId, revision)) {
        m_s.rollback();
        return false;
    }
    // commitTransaction rolls back by itself when the commit fails.
    return m_s.commitTransaction();
}

bool SharedStore::present(qint64 rundownId, const SharedPresent& me, bool announce) {
    return SharedPresence(m_s).present(rundownId, me, announce);
}

bool SharedStore::leave(qint64 rundownId, const QString& session) {
    return SharedPresence(m_s).leave(rundownId, session);
}

std::optional<std::vector<SharedPresent>> SharedStore::presence(qint64 rundownId) {
    return SharedPresence(m_s).list(rundownId);
}

std::optional<SharedLocks::Taking> SharedStore::lockCell(qint64 rundownId, qint64 rowId, int column,
                                                         const QString& session) {
    return SharedLocks(m_s).take(rundownId, rowId, column, session);
}

bool SharedStore::takeOverCell(qint64 rundownId, qint64 rowId, int column, const QString& session,
                               const QString& from) {
    return SharedLocks(m_s).takeOver(rundownId, rowId, column, session, from);
}

bool SharedStore::releaseCell(qint64 rundownId, qint64 rowId, int column, const QString& session) {
    return SharedLocks(m_s).release(rundownId, rowId, column, session);
}

std::optional<std::vector<SharedLock>> SharedStore::locks(qint64 rundownId) {
    return SharedLocks(m_s).list(rundownId);
}

QString SharedStore::channelFor(qint64 rundownId) {
    return SharedSql::channelFor(rundownId);
}

bool SharedStore::listen(qint64 rundownId) {
    QSqlDatabase db = m_s.database();
    if (!db.isOpen())
        return fail(QStringLiteral("Not connected to a server."));
    // Listening to a rundown twice does nothing, so reopen and other callers may repeat it.
    if (m_listening.contains(rundownId))
        return true;
    // Each rundown has two channels, one for its changes and one for its presence. The rundown is
    // recorded only when both subscriptions succeed.
    if (!db.driver()->subscribeToNotification(channelFor(rundownId)) ||
        !db.driver()->subscribeToNotification(SharedPresence::channelFor(rundownId)))
        return fail(QStringLiteral("Could not listen to the rundown's changes: ") + db.driver()->lastError().text());
    m_listening.insert(rundownId);
    return true;
}

void SharedStore::unlisten(qint64 rundownId) {
    // A rundown that was never listened to is ignored.
    if (!m_listening.remove(rundownId))
        return;
    QSqlDatabase db = m_s.database();
    if (db.isOpen())
        db.driver()->unsubscribeFromNotification(channelFor(rundownId));
    db.driver()->unsubscribeFromNotification(SharedPresence::channelFor(rundownId));
}

std::optional<SharedNotice> SharedStore::parseNotice(qint64 rundownId, const QString& payload) {
    // A payload looks like {"rev":42,"rows":[[7,3],[9,1]]}, meaning row 7 is now at version 3 and
    // row 9 at version 1. "rows" is missing when the writer dropped it for size.
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toUtf8());
    // Without a numeric rev the notice is ignored, so a malformed payload emits nothing.
    if (!doc.isObject() || !doc.object().value(QStringLiteral("rev")).isDouble())
        return std::nullopt;
    SharedNotice n;
    n.rundownId = rundownId;
    n.revision = qint64(doc.object().value(QStringLiteral("rev")).toDouble());
    for (const QJsonValue& v : doc.object().value(QStringLiteral("rows")).toArray()) {
        const QJsonArray pair = v.toArray();
        // Entries that are not pairs are skipped; a missing rows array leaves n.rows empty.
        if (pair.size() == 2)
            n.rows.emplace_back(qint64(pair[0].toDouble()), qint64(pair[1].toDouble()));
    }
    return n;
}

void SharedStore::onNotification(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
    // This connection's own commits it knows already.
    if (source == QSqlDriver::SelfSource)
        return;
    // Finds the listened rundown that owns the channel. A presence channel emits presenceChanged.
    // A change channel emits changed only when its payload parses. A channel matching no listened
    // rundown is dropped.
    for (qint64 id : std::as_const(m_listening)) {
        if (name == SharedPresence::channelFor(id)) {
            Q_EMIT presenceChanged(id);
            return;
        }
        if (name != channelFor(id))
            continue;
        if (const auto notice = parseNotice(id, payload.toString()))
            Q_EMIT changed(*notice);
        return;
    }
}
