#include "server/SharedStore.h"

#include "rundown/RundownColumns.h"
#include "rundown/ShowSettings.h"
#include "server/ConnInfo.h"
#include "server/RowPosition.h"

#include <QAtomicInteger>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// The cell columns of kestrel_rows, in the grid's column order.
const QStringList kCellColumns = {QStringLiteral("page"),   QStringLiteral("slug"),     QStringLiteral("script"),
                                  QStringLiteral("vtrack"), QStringLiteral("writer"),   QStringLiteral("video"),
                                  QStringLiteral("audio"),  QStringLiteral("graphics"), QStringLiteral("duration"),
                                  QStringLiteral("trt"),    QStringLiteral("marker"),   QStringLiteral("back")};

// Each migration is a list of statements run in one transaction, after which the version table says
// its number. Never change one that has shipped: add the next.
const std::vector<QStringList>& migrations() {
    static const std::vector<QStringList> all = [] {
        QString cells;
        for (const QString& c : kCellColumns)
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
        };
    }();
    return all;
}
static_assert(SharedStore::kSchemaVersion == 4, "add the migration with the version");

// Held for each migration, so two programs meeting an old schema at once migrate it once.
constexpr qint64 kMigrationLock = 0x4b657374726c;

// A notification's payload must stay under 8000 bytes; beyond that it names the revision only.
constexpr qsizetype kMaxPayload = 7000;

// Never a null text: the driver would bind it as NULL.
QString joinFields(const QStringList& fields) {
    return fields.isEmpty() ? QStringLiteral("") : fields.join(u'\t');
}
QStringList splitFields(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u'\t');
}

QString joinWidths(const QList<qint32>& widths) {
    QStringList w;
    for (qint32 v : widths)
        w.append(QString::number(v));
    return joinFields(w);
}

QList<qint32> splitWidths(const QString& text) {
    QList<qint32> widths;
    for (const QString& w : splitFields(text))
        widths.append(w.toInt());
    return widths;
}

QVariant airDateOf(const QStringList& showFields) {
    const QDate d = ShowSettings::fromFields(showFields).airDate;
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QStringList twelve(QStringList cells) {
    while (cells.size() < RundownColumns::Count)
        cells.append(QString());
    cells.resize(RundownColumns::Count);
    return cells;
}

// The columns a row is read with, and reading them back in that order.
QString rowColumns() {
    return QStringLiteral("id, version, position, ") + kCellColumns.join(u", ") + QStringLiteral(", extras, deleted");
}

SharedRow readRow(const QSqlQuery& q) {
    SharedRow row;
    row.id = q.value(0).toLongLong();
    row.version = q.value(1).toLongLong();
    row.position = q.value(2).toString();
    row.cells.reserve(RundownColumns::Count);
    for (int x = 0; x < RundownColumns::Count; ++x)
        row.cells.append(q.value(3 + x).toString());
    row.extras = splitFields(q.value(3 + RundownColumns::Count).toString());
    row.deleted = q.value(4 + RundownColumns::Count).toBool();
    return row;
}

QAtomicInteger<quint64> s_connections;
} // namespace

SharedStore::SharedStore(QObject* parent)
    : QObject(parent), m_connection(QStringLiteral("kestrel-shared-%1").arg(++s_connections)) {}

SharedStore::~SharedStore() {
    close();
}

bool SharedStore::fail(const QString& message) {
    m_error = message;
    return false;
}

bool SharedStore::failQuery(const QSqlQuery& q, const QString& what) {
    QString reason = q.lastError().databaseText().trimmed();
    if (reason.isEmpty())
        reason = q.lastError().text().trimmed();
    return fail(what + QStringLiteral(": ") + reason);
}

bool SharedStore::exec(QSqlQuery& q, const QString& what) {
    return q.exec() || failQuery(q, what);
}

bool SharedStore::connectOnly(const QString& conninfo) {
    close();
    QString options, error;
    if (!ConnInfo::driverOptions(conninfo, &options, &error))
        return fail(QStringLiteral("The server address is not valid: %1.").arg(error));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(QStringLiteral("The PostgreSQL driver of Qt is not installed (package libqt6sql6-psql)."));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
        db.setConnectOptions(options);
        if (!db.open()) {
            QString reason = db.lastError().databaseText().trimmed();
            if (reason.isEmpty())
                reason = db.lastError().text().trimmed();
            m_error = QStringLiteral("Could not connect to %1: %2").arg(ConnInfo::describe(conninfo), reason);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return false;
        }
        connect(db.driver(), &QSqlDriver::notification, this, &SharedStore::onNotification);
    }
    m_conninfo = conninfo;
    m_error.clear();
    return true;
}

bool SharedStore::reopen() {
    if (m_conninfo.isEmpty())
        return fail(QStringLiteral("Not connected to a server."));
    const QSet<qint64> listening = m_listening;
    if (!open(QString(m_conninfo)))
        return false;
    for (qint64 id : listening)
        if (!listen(id))
            return false;
    return true;
}

bool SharedStore::open(const QString& conninfo) {
    if (!connectOnly(conninfo))
        return false;
    const int version = schemaVersion();
    if (version < 0)
        return false;
    if (version > kSchemaVersion)
        return fail(QStringLiteral("The rundowns on this server were written by a newer version of the program "
                                   "(schema %1; this one knows %2).")
                        .arg(version)
                        .arg(kSchemaVersion));
    if (version < kSchemaVersion && !migrate())
        return fail(QStringLiteral("The rundowns on this server need an update (schema %1 to %2) that this role "
                                   "may not make; ask the database's owner to open it once. %3")
                        .arg(version)
                        .arg(kSchemaVersion)
                        .arg(m_error));
    return true;
}

void SharedStore::close() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_listening.clear();
}

bool SharedStore::isOpen() const {
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

bool SharedStore::begin() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return fail(QStringLiteral("Not connected to a server."));
    if (!db.transaction())
        return fail(QStringLiteral("Could not start a transaction: ") + db.lastError().text());
    return true;
}

void SharedStore::rollback() {
    QSqlDatabase::database(m_connection, false).rollback();
}

bool SharedStore::commitTransaction() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.commit())
        return true;
    const QString reason = db.lastError().text();
    db.rollback();
    return fail(QStringLiteral("The change could not be committed: ") + reason);
}

int SharedStore::schemaVersion() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return fail(QStringLiteral("Not connected to a server.")), -1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('kestrel_version') IS NOT NULL")) || !q.next())
        return failQuery(q, QStringLiteral("Reading the schema version")), -1;
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT version FROM kestrel_version")) || !q.next())
        return failQuery(q, QStringLiteral("Reading the schema version")), -1;
    return q.value(0).toInt();
}

bool SharedStore::migrate(int target) {
    target = std::min(target, kSchemaVersion);
    for (;;) {
        if (!begin())
            return false;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:key)"));
        q.bindValue(QStringLiteral(":key"), kMigrationLock);
        if (!exec(q, QStringLiteral("Waiting for another migration"))) {
            rollback();
            return false;
        }
        const int version = schemaVersion();
        if (version < 0 || version > kSchemaVersion) {
            rollback();
            return version < 0 ? false : fail(QStringLiteral("The schema is newer than this program."));
        }
        if (version >= target)
            return commitTransaction();
        for (const QString& statement : migrations()[size_t(version)]) {
            if (!q.exec(statement)) {
                failQuery(q, QStringLiteral("Migrating the schema to version %1").arg(version + 1));
                rollback();
                return false;
            }
        }
        q.prepare(QStringLiteral("UPDATE kestrel_version SET version = :v"));
        q.bindValue(QStringLiteral(":v"), version + 1);
        if (!exec(q, QStringLiteral("Migrating the schema"))) {
            rollback();
            return false;
        }
        if (!commitTransaction())
            return false;
    }
}

bool SharedStore::mayEdit() {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT has_table_privilege('kestrel_rows', 'INSERT')"
                               " AND has_table_privilege('kestrel_rows', 'UPDATE')"
                               " AND has_table_privilege('kestrel_rundowns', 'UPDATE')")) ||
        !q.next())
        return failQuery(q, QStringLiteral("Reading the permissions"));
    return q.value(0).toBool();
}

std::optional<std::vector<SharedRundownInfo>> SharedStore::list() {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, name, air_date, updated_at, version FROM kestrel_rundowns ORDER BY name"))) {
        failQuery(q, QStringLiteral("Listing the rundowns"));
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

bool SharedStore::insertRows(qint64 rundownId, qint64 revision, const std::vector<SharedRow>& rows,
                             const QStringList& positions, std::vector<qint64>* ids) {
    // One statement for a few thousand rows: each column is bound as one text of lines, which the
    // server splits and zips back into rows. A cell text never holds a line end (the document could not
    // store it either), so one becomes a space here, and a TAB in an extra field too.
    constexpr size_t kChunk = 2000;
    constexpr int kColumns = 1 + RundownColumns::Count + 1; // position, the cells, extras
    const auto oneLine = [](QString text, bool tabs) {
        for (QChar& c : text)
            if (c == u'\n' || c == u'\r' || (tabs && c == u'\t'))
                c = u' ';
        return text;
    };
    QString names = QStringLiteral("p");
    QString arrays = QStringLiteral("string_to_array(?, E'\\n')");
    QString values = QStringLiteral("u.p");
    for (int k = 1; k < kColumns; ++k) {
        names += QStringLiteral(", c%1").arg(k);
        arrays += QStringLiteral(", string_to_array(?, E'\\n')");
        values += QStringLiteral(", coalesce(u.c%1, '')").arg(k);
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO kestrel_rows (rundown_id, revision, position, %1, extras)"
                             " SELECT ?, ?, %2 FROM unnest(%3) AS u(%4) RETURNING id, position")
                  .arg(kCellColumns.join(u", "), values, arrays, names));
    QHash<QString, qint64> idOf;
    for (size_t start = 0; start < rows.size(); start += kChunk) {
        const size_t end = std::min(rows.size(), start + kChunk);
        std::vector<QString> columns(kColumns);
        for (size_t i = start; i < end; ++i) {
            const QString separator = i > start ? QStringLiteral("\n") : QStringLiteral("");
            columns[0] += separator + positions[qsizetype(i)];
            const QStringList cells = twelve(rows[i].cells);
            for (int x = 0; x < RundownColumns::Count; ++x)
                columns[size_t(1 + x)] += separator + oneLine(cells[x], false);
            QStringList extras;
            for (const QString& f : rows[i].extras)
                extras.append(oneLine(f, true));
            columns[kColumns - 1] += separator + joinFields(extras);
        }
        q.addBindValue(rundownId);
        q.addBindValue(revision);
        for (QString& c : columns)
            q.addBindValue(c.isNull() ? QStringLiteral("") : c);
        if (!exec(q, QStringLiteral("Writing the rows")))
            return false;
        while (ids && q.next())
            idOf.insert(q.value(1).toString(), q.value(0).toLongLong());
    }
    if (ids)
        for (size_t i = 0; i < rows.size(); ++i)
            ids->push_back(idOf.value(positions[qsizetype(i)]));
    return true;
}

bool SharedStore::notify(qint64 rundownId, qint64 revision, const std::vector<std::pair<qint64, qint64>>& rows) {
    QJsonObject o;
    o.insert(QStringLiteral("rev"), revision);
    QJsonArray list;
    for (const auto& [id, version] : rows)
        list.append(QJsonArray{id, version});
    o.insert(QStringLiteral("rows"), list);
    QByteArray payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (payload.size() > kMaxPayload) {
        o.remove(QStringLiteral("rows"));
        payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT pg_notify(:channel, :payload)"));
    q.bindValue(QStringLiteral(":channel"), channelFor(rundownId));
    q.bindValue(QStringLiteral(":payload"), QString::fromUtf8(payload));
    return exec(q, QStringLiteral("Telling the others of the change"));
}

std::optional<qint64> SharedStore::upload(const SharedRundown& rundown, Replace replace) {
    if (rundown.name.trimmed().isEmpty()) {
        fail(QStringLiteral("A rundown on the server needs a name."));
        return std::nullopt;
    }
    if (!begin())
        return std::nullopt;
    auto abandon = [this]() -> std::optional<qint64> {
        rollback();
        return std::nullopt;
    };
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT id FROM kestrel_rundowns WHERE name = :name FOR UPDATE"));
    q.bindValue(QStringLiteral(":name"), rundown.name);
    if (!exec(q, QStringLiteral("Looking for the rundown")))
        return abandon();
    qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    if (id != 0 && replace == Replace::No) {
        fail(QStringLiteral("A rundown named \"%1\" is already on the server.").arg(rundown.name));
        return abandon();
    }
    qint64 revision = 0;
    if (id != 0) {
        q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET show_fields = :show, column_widths = :widths,"
                                 " air_date = :air, updated_at = now(), version = version + 1,"
                                 " replaced_at = version + 1 WHERE id = :id RETURNING version"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        q.prepare(QStringLiteral("INSERT INTO kestrel_rundowns (name, show_fields, column_widths, air_date)"
                                 " VALUES (:name, :show, :widths, :air) RETURNING version, id"));
        q.bindValue(QStringLiteral(":name"), rundown.name);
    }
    q.bindValue(QStringLiteral(":show"), joinFields(rundown.showFields));
    q.bindValue(QStringLiteral(":widths"), joinWidths(rundown.widths));
    q.bindValue(QStringLiteral(":air"), airDateOf(rundown.showFields));
    if (!exec(q, QStringLiteral("Writing the rundown")) || !q.next())
        return abandon();
    revision = q.value(0).toLongLong();
    if (id == 0)
        id = q.value(1).toLongLong();
    else {
        // Windows on the rundown learn from replaced_at that they must read it whole.
        q.prepare(QStringLiteral("DELETE FROM kestrel_rows WHERE rundown_id = :id"));
        q.bindValue(QStringLiteral(":id"), id);
        if (!exec(q, QStringLiteral("Replacing the rows")))
            return abandon();
    }
    const QStringList positions = RowPosition::spread(QString(), QString(), int(rundown.rows.size()));
    if (!insertRows(id, revision, rundown.rows, positions, nullptr) || !notify(id, revision, {}))
        return abandon();
    if (!commitTransaction())
        return std::nullopt;
    return id;
}

std::optional<SharedRundown> SharedStore::load(const QString& name) {
    return loadWhere(QStringLiteral("name = :key"), name);
}

std::optional<SharedRundown> SharedStore::load(qint64 id) {
    return loadWhere(QStringLiteral("id = :key"), id);
}

std::optional<SharedRundown> SharedStore::loadWhere(const QString& condition, const QVariant& key) {
    if (!begin())
        return std::nullopt;
    // One snapshot: the rows are those of the revision read with them.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
        failQuery(q, QStringLiteral("Reading the rundown"));
        rollback();
        return std::nullopt;
    }
    q.prepare(QStringLiteral("SELECT id, name, show_fields, column_widths, version FROM kestrel_rundowns WHERE ") +
              condition);
    q.bindValue(QStringLiteral(":key"), key);
    if (!exec(q, QStringLiteral("Reading the rundown"))) {
        rollback();
        return std::nullopt;
    }
    if (!q.next()) {
        fail(QStringLiteral("There is no rundown \"%1\" on the server.").arg(key.toString()));
        rollback();
        return std::nullopt;
    }
    SharedRundown r;
    r.id = q.value(0).toLongLong();
    r.name = q.value(1).toString();
    r.showFields = splitFields(q.value(2).toString());
    r.widths = splitWidths(q.value(3).toString());
    r.revision = q.value(4).toLongLong();
    q.prepare(QStringLiteral("SELECT ") + rowColumns() +
              QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND NOT deleted ORDER BY position"));
    q.bindValue(QStringLiteral(":id"), r.id);
    if (!exec(q, QStringLiteral("Reading the rows"))) {
        rollback();
        return std::nullopt;
    }
    while (q.next())
        r.rows.push_back(readRow(q));
    rollback(); // read only: nothing to keep
    m_error.clear();
    return r;
}

std::optional<SharedRundown> SharedStore::changesSince(qint64 rundownId, qint64 revision) {
    std::optional<SharedRundown> r;
    if (!begin())
        return r;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
        failQuery(q, QStringLiteral("Reading the changes"));
        rollback();
        return r;
    }
    q.prepare(QStringLiteral(
        "SELECT name, show_fields, column_widths, version, replaced_at FROM kestrel_rundowns WHERE id = :id"));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!exec(q, QStringLiteral("Reading the changes"))) {
        rollback();
        return r;
    }
    if (!q.next()) {
        fail(QStringLiteral("The rundown is no longer on the server."));
        rollback();
        return r;
    }
    r.emplace();
    r->id = rundownId;
    r->name = q.value(0).toString();
    r->showFields = splitFields(q.value(1).toString());
    r->widths = splitWidths(q.value(2).toString());
    r->revision = q.value(3).toLongLong();
    // Replaced since: the rows known are gone, so every row is news.
    r->whole = q.value(4).toLongLong() > revision;
    q.prepare(QStringLiteral("SELECT ") + rowColumns() +
              (r->whole ? QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND NOT deleted ORDER BY position")
                        : QStringLiteral(" FROM kestrel_rows WHERE rundown_id = :id AND revision > :rev"
                                         " ORDER BY position")));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!r->whole)
        q.bindValue(QStringLiteral(":rev"), revision);
    if (!exec(q, QStringLiteral("Reading the changes"))) {
        rollback();
        return std::nullopt;
    }
    while (q.next())
        r->rows.push_back(readRow(q));
    rollback();
    return r;
}

SharedCommit SharedStore::commit(qint64 rundownId, const SharedChange& change) {
    SharedCommit result;
    auto abandon = [&](const QString& message, qint64 row = 0) {
        rollback();
        m_error = message;
        result.ok = false;
        result.error = message;
        result.conflictingRow = row;
        result.rows.clear();
        return result;
    };
    if (!begin()) {
        result.error = m_error;
        return result;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Taking the rundown's revision also queues the commits to one rundown one after the other.
    q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET version = version + 1, updated_at = now()"
                             " WHERE id = :id RETURNING version"));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!exec(q, QStringLiteral("Changing the rundown")))
        return abandon(m_error);
    if (!q.next())
        return abandon(QStringLiteral("The rundown is no longer on the server."));
    const qint64 revision = q.value(0).toLongLong();

    // Places: the rows that follow one row go between it and the next row that stays where it is.
    QSet<qint64> moving;
    std::vector<qint64> anchors;
    QHash<qint64, int> groupSize;
    for (const SharedRowWrite& w : change.writes) {
        if (w.kind == SharedRowWrite::Kind::Update && w.after)
            moving.insert(w.id);
        if (w.kind == SharedRowWrite::Kind::Insert && !w.after)
            return abandon(QStringLiteral("A new row needs a place."));
        if (w.kind != SharedRowWrite::Kind::Delete && w.after) {
            if (!groupSize.contains(*w.after))
                anchors.push_back(*w.after);
            ++groupSize[*w.after];
        }
    }
    QHash<qint64, QStringList> places;
    for (qint64 anchor : anchors) {
        QString low = QStringLiteral(""); // the top; never a null text, which would bind as NULL
        if (anchor != 0) {
            q.prepare(QStringLiteral("SELECT position FROM kestrel_rows"
                                     " WHERE id = :id AND rundown_id = :r AND NOT deleted"));
            q.bindValue(QStringLiteral(":id"), anchor);
            q.bindValue(QStringLiteral(":r"), rundownId);
            if (!exec(q, QStringLiteral("Placing the rows")))
                return abandon(m_error);
            if (!q.next())
                return abandon(QStringLiteral("Row %1 is no longer in the rundown.").arg(anchor), anchor);
            low = q.value(0).toString();
        }
        q.prepare(QStringLiteral("SELECT id, position FROM kestrel_rows WHERE rundown_id = :r AND NOT deleted"
                                 " AND position > :low ORDER BY position LIMIT :n"));
        q.bindValue(QStringLiteral(":r"), rundownId);
        q.bindValue(QStringLiteral(":low"), low);
        q.bindValue(QStringLiteral(":n"), qint64(moving.size()) + 1);
        if (!exec(q, QStringLiteral("Placing the rows")))
            return abandon(m_error);
        QString high;
        while (q.next())
            if (!moving.contains(q.value(0).toLongLong())) {
                high = q.value(1).toString();
                break;
            }
        places.insert(anchor, RowPosition::spread(low, high, groupSize.value(anchor)));
    }
    QHash<qint64, int> used;

    const QString cellsSet = [] {
        QStringList s;
        for (const QString& c : kCellColumns)
            s.append(QStringLiteral("%1 = ?").arg(c));
        return s.join(u", ");
    }();
    std::vector<std::pair<qint64, qint64>> notice;
    for (const SharedRowWrite& w : change.writes) {
        SharedRow row;
        QString position;
        if (w.kind != SharedRowWrite::Kind::Delete && w.after)
            position = places[*w.after][used[*w.after]++];
        switch (w.kind) {
        case SharedRowWrite::Kind::Insert: {
            std::vector<qint64> ids;
            row.cells = twelve(w.cells);
            row.extras = w.extras;
            if (!insertRows(rundownId, revision, {row}, {position}, &ids) || ids.size() != 1)
                return abandon(m_error);
            row.id = ids.front();
            row.version = 1;
            break;
        }
        case SharedRowWrite::Kind::Update:
        case SharedRowWrite::Kind::Delete: {
            const bool remove = w.kind == SharedRowWrite::Kind::Delete;
            QString set = remove ? QStringLiteral("deleted = true")
                                 : cellsSet + QStringLiteral(", extras = ?") +
                                       (position.isEmpty() ? QString() : QStringLiteral(", position = ?"));
            q.prepare(QStringLiteral("UPDATE kestrel_rows SET ") + set +
                      QStringLiteral(", version = version + 1, revision = ? WHERE id = ? AND rundown_id = ?"
                                     " AND version = ? AND NOT deleted RETURNING version, position"));
            if (!remove) {
                for (const QString& c : twelve(w.cells))
                    q.addBindValue(c.isNull() ? QStringLiteral("") : c);
                q.addBindValue(joinFields(w.extras));
                if (!position.isEmpty())
                    q.addBindValue(position);
            }
            q.addBindValue(revision);
            q.addBindValue(w.id);
            q.addBindValue(rundownId);
            q.addBindValue(w.version);
            if (!exec(q, remove ? QStringLiteral("Deleting row %1").arg(w.id)
                                : QStringLiteral("Changing row %1").arg(w.id)))
                return abandon(m_error, 0);
            if (!q.next())
                return abandon(QStringLiteral("Row %1 was changed or deleted by someone else since version %2; "
                                              "nothing of this change was written.")
                                   .arg(w.id)
                                   .arg(w.version),
                               w.id);
            row.id = w.id;
            row.version = q.value(0).toLongLong();
            position = q.value(1).toString();
            row.deleted = remove;
            if (!remove) {
                row.cells = twelve(w.cells);
                row.extras = w.extras;
            }
            break;
        }
        }
        row.position = position;
        notice.emplace_back(row.id, row.version);
        result.rows.push_back(std::move(row));
    }
    if (!notify(rundownId, revision, notice))
        return abandon(m_error);
    if (!commitTransaction()) {
        result.error = m_error;
        result.rows.clear();
        return result;
    }
    result.ok = true;
    result.revision = revision;
    m_error.clear();
    return result;
}

QString SharedStore::channelFor(qint64 rundownId) {
    return QStringLiteral("kestrel_rundown_%1").arg(rundownId);
}

bool SharedStore::listen(qint64 rundownId) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return fail(QStringLiteral("Not connected to a server."));
    if (m_listening.contains(rundownId))
        return true;
    if (!db.driver()->subscribeToNotification(channelFor(rundownId)))
        return fail(QStringLiteral("Could not listen to the rundown's changes: ") + db.driver()->lastError().text());
    m_listening.insert(rundownId);
    return true;
}

void SharedStore::unlisten(qint64 rundownId) {
    if (!m_listening.remove(rundownId))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isOpen())
        db.driver()->unsubscribeFromNotification(channelFor(rundownId));
}

std::optional<SharedNotice> SharedStore::parseNotice(qint64 rundownId, const QString& payload) {
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toUtf8());
    if (!doc.isObject() || !doc.object().value(QStringLiteral("rev")).isDouble())
        return std::nullopt;
    SharedNotice n;
    n.rundownId = rundownId;
    n.revision = qint64(doc.object().value(QStringLiteral("rev")).toDouble());
    for (const QJsonValue& v : doc.object().value(QStringLiteral("rows")).toArray()) {
        const QJsonArray pair = v.toArray();
        if (pair.size() == 2)
            n.rows.emplace_back(qint64(pair[0].toDouble()), qint64(pair[1].toDouble()));
    }
    return n;
}

void SharedStore::onNotification(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
    // This connection's own commits it knows already.
    if (source == QSqlDriver::SelfSource)
        return;
    for (qint64 id : std::as_const(m_listening)) {
        if (name != channelFor(id))
            continue;
        if (const auto notice = parseNotice(id, payload.toString()))
            Q_EMIT changed(*notice);
        return;
    }
}
