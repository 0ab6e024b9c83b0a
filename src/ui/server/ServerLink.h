#pragma once

#include "model/ConflictCopies.h"
#include "model/EditPipeline.h"
#include "server/SharedStore.h"
#include "ui/server/RemoteSteps.h"
#include "ui/server/RowMirror.h"

#include <QObject>
#include <QString>

#include <memory>

class RundownDocument;
class ServerReconnect;

// Ties a window's rundown to a rundown on a server. Each step this person applies is committed as one
// transaction against the versions the window last saw; what others commit is announced, fetched and
// applied through the same pipeline as their steps (kept out of this person's undo, the selection
// staying on its rows). While a cell editor is open the fetch waits for it to end, so an edit in
// progress is never disturbed. A role that may only read gets a read-only rundown. When the server
// goes away, editing goes on here; the steps made meanwhile are sent together when it answers again,
// then the window catches up with the others. A step that meets another's change of the same row is
// not thrown away: the row shows the other's version and this person's is kept as a conflict copy.
class ServerLink : public QObject {
    Q_OBJECT
public:
    // Reads the rundown `name` into the document and links them; null with the reason in `error`.
    static ServerLink* open(RundownDocument& document, const QString& conninfo, const QString& name, QString* error);
    // Puts the document's rundown on the server under `name` and links them. An existing rundown of that
    // name is refused unless `replace`.
    static ServerLink* upload(RundownDocument& document, const QString& conninfo, const QString& name, bool replace,
                              QString* error);
    ~ServerLink() override;

    qint64 rundownId() const { return m_id; }
    QString name() const { return m_name; }
    // The last revision of the rundown this window has caught up with.
    qint64 revision() const { return m_revision; }
    bool readOnly() const { return m_readOnly; }
    bool online() const { return !m_offline; }
    SharedStore& store() { return m_store; }
    const RowMirror& mirror() const { return m_mirror; }
    // The versions of this person's that could not stay in the rundown, kept for them.
    ConflictCopies& conflicts() { return m_conflicts; }
    // How the server's rows are put into the window (and a copy's texts made a row).
    const RemoteSteps& remote() const { return m_remote; }
    // Where the copies of the rundown `name` at `conninfo` are kept between runs.
    static QString copiesFile(const QString& conninfo, const QString& name);

    // Fetches what others committed after the revision known and applies it (a notice calls it).
    void catchUp();

Q_SIGNALS:
    // A step of this person's could not be kept on the server (someone changed the same row meanwhile,
    // or the connection failed); the window has been brought back to what the server holds when it
    // could be reached. The reason says which.
    void commitRefused(const QString& reason);
    // Steps of this person's met others' changes: `rows` rows are kept as conflict copies, and the show
    // settings made here gave way to the server's (`showSettings`). Once per commit or reconnect.
    void conflictsKept(int rows, bool showSettings);
    // Others' changes were applied.
    void caughtUp(qint64 revision);
    // The server went away (false) or answers again and has every step made meanwhile (true).
    void connectionChanged(bool online);

private:
    ServerLink(RundownDocument& document, QObject* parent);
    bool connectTo(const QString& conninfo, QString* error);
    void follow(const SharedRundown& rundown);
    void onStep(const EditStep& step, EditPipeline::Direction direction);
    // Commits what the window has not sent yet; false when the server cannot be reached.
    bool send();
    // After a refused commit or on reconnecting: what others changed meanwhile comes in, this person's
    // versions of the rows both changed become copies, and the rest is sent. False when the server
    // cannot be reached.
    bool reconcile();
    void refused(const QString& reason);
    void goOffline();
    void probed(bool answers);
    void showTitle();
    void scheduleCatchUp();

    RundownDocument& m_doc;
    SharedStore m_store;
    RowMirror m_mirror;
    RemoteSteps m_remote{m_doc, m_mirror};
    ConflictCopies m_conflicts;
    QString m_conninfo;       // in memory only, for the probe and the copies' file
    QStringList m_serverShow; // the show settings the server held when last heard
    qint64 m_id = 0;
    QString m_name;
    qint64 m_revision = 0;
    bool m_readOnly = false;
    bool m_waiting = false;     // a notice came while an editor was open
    bool m_reconciling = false; // a refused commit waits for an editor to end
    int m_refusals = 0;         // refusals in a row: others keep committing first
    bool m_offline = false;     // the server does not answer; steps wait in the mirror
    bool m_showUnsent = false;  // the show settings changed here and are not on the server yet
    bool m_probing = false;
    QString m_refusal;
    ServerReconnect* m_check = nullptr;
};
