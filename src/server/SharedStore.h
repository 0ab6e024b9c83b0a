#pragma once

#include "server/SharedLocks.h"
#include "server/SharedPresence.h"
#include "server/SharedRundown.h"
#include "server/SharedSchema.h"
#include "server/SharedSession.h"

#include <QObject>
#include <QSet>
#include <QSqlDriver>
#include <QString>

#include <optional>
#include <vector>

// A connection to the rundowns on a PostgreSQL server. The schema is the program's own: `open`
// creates it on an empty database and brings an older one up to date, one migration per transaction.
// Every commit is one transaction that checks the versions of the rows it changes, and tells the other
// connections listening to that rundown which rows changed (LISTEN/NOTIFY); they fetch them.
// Who may change what is the database's own business: its GRANTs decide, and a refused write is an
// error like any other. Errors are values: false or nullopt, with the reason in lastError().
class SharedStore : public QObject {
    Q_OBJECT
public:
    // The schema this program writes; a database at a later one is refused rather than misread.
    static constexpr int kSchemaVersion = SharedSchema::kVersion;

    explicit SharedStore(QObject* parent = nullptr);
    ~SharedStore() override;

    // Connects and makes sure the schema is the current one, migrating it when the role may.
    bool open(const QString& conninfo);
    // Connects without looking at the schema (migration tests build each earlier version).
    bool connectOnly(const QString& conninfo);
    void close();
    bool isOpen() const;
    // Connects again with the connection last opened (after the server went away) and listens again to
    // the rundowns it listened to. A client then catches up with changesSince.
    bool reopen();
    // Whether the server still answers on this connection.
    bool ping();
    // Whether a server takes connections at `conninfo`, waiting at most `seconds` for it. It opens no
    // connection of Qt's and touches no store, so it may run on any thread: a probe over a slow network
    // must not hold up the window.
    static bool answers(const QString& conninfo, int seconds);
    QString lastError() const { return m_s.lastError(); }

    // The schema's version: 0 on an empty database, -1 when it cannot be read.
    int schemaVersion();
    // Applies the migrations after the current version up to `target`, each in its own transaction.
    bool migrate(int target = kSchemaVersion);
    // Whether this role may change rows (the read-only roles may not).
    bool mayEdit();

    std::optional<std::vector<SharedRundownInfo>> list();
    enum class Replace { No, Yes };
    // Puts a rundown on the server under its name. An existing rundown of that name is refused, or
    // with Replace::Yes given the new rows (it keeps its id, so windows on it follow). Returns the id.
    std::optional<qint64> upload(const SharedRundown& rundown, Replace replace = Replace::No);
    std::optional<SharedRundown> load(const QString& name);
    std::optional<SharedRundown> load(qint64 id);
    // One edit step as one transaction; see SharedChange. `showFields`: the show settings, when the
    // step changed them.
    SharedCommit commit(qint64 rundownId, const SharedChange& change,
                        const std::optional<QStringList>& showFields = std::nullopt);
    // The rows changed after `revision` (deleted ones flagged), with the rundown's settings; every row
    // (`whole` set) when the rundown was replaced after `revision`, or markers of rows deleted after
    // it were dropped since.
    std::optional<SharedRundown> changesSince(qint64 rundownId, qint64 revision);
    // The rundown's latest revision (0: no such rundown); none when the server could not be asked.
    std::optional<qint64> revisionOf(qint64 rundownId);
    // Drops the markers of rows deleted at or before `revision` (commits do it now and then for the
    // markers a thousand revisions old).
    bool dropDeletedMarkers(qint64 rundownId, qint64 revision);

    // Learns of other connections' commits to a rundown: `changed` is emitted for each.
    bool listen(qint64 rundownId);
    void unlisten(qint64 rundownId);
    static QString channelFor(qint64 rundownId);
    static std::optional<SharedNotice> parseNotice(qint64 rundownId, const QString& payload);

    // Who is in a rundown (SharedPresence): this window's entry, refreshed now and then; leaving removes
    // it. Listening to a rundown also tells of others coming, going and editing (`presenceChanged`).
    bool present(qint64 rundownId, const SharedPresent& me, bool announce);
    bool leave(qint64 rundownId, const QString& session);
    std::optional<std::vector<SharedPresent>> presence(qint64 rundownId);
    // The cell locks of the windows in a rundown (SharedLocks); their changes come as `presenceChanged`.
    std::optional<SharedLocks::Taking> lockCell(qint64 rundownId, qint64 rowId, int column, const QString& session);
    bool takeOverCell(qint64 rundownId, qint64 rowId, int column, const QString& session, const QString& from);
    bool releaseCell(qint64 rundownId, qint64 rowId, int column, const QString& session);
    std::optional<std::vector<SharedLock>> locks(qint64 rundownId);

Q_SIGNALS:
    void changed(const SharedNotice& notice);
    void presenceChanged(qint64 rundownId);

private:
    bool fail(const QString& message);
    void onNotification(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload);

    SharedSession m_s;
    QString m_conninfo; // kept for reopen, in memory only
    QSet<qint64> m_listening;
};
