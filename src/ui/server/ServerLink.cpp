#include "ui/server/ServerLink.h"

#include "model/RundownDocument.h"
#include "server/ConnInfo.h"
#include "ui/server/ConflictResolver.h"
#include "ui/server/ServerReconnect.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace {
// Others committing first again and again: after this many tries the window reads the rundown whole.
constexpr int kMaxRefusals = 3;
} // namespace

ServerLink::ServerLink(RundownDocument& document, QObject* parent) : QObject(parent), m_doc(document) {}

ServerLink::~ServerLink() {
    // Children (the window's presence) use the store: they go while it is still open.
    while (!children().isEmpty())
        delete children().constFirst();
}

bool ServerLink::connectTo(const QString& conninfo, QString* error) {
    m_conninfo = conninfo;
    if (m_store.open(conninfo))
        return true;
    if (error)
        *error = m_store.lastError();
    return false;
}

ServerLink* ServerLink::open(RundownDocument& document, const QString& conninfo, const QString& name, QString* error) {
    auto link = std::unique_ptr<ServerLink>(new ServerLink(document, &document));
    if (!link->connectTo(conninfo, error))
        return nullptr;
    const std::optional<SharedRundown> rundown = link->m_store.load(name);
    if (!rundown) {
        if (error)
            *error = link->m_store.lastError();
        return nullptr;
    }
    if (!RemoteSteps::readWhole(document, *rundown, error))
        return nullptr;
    link->follow(*rundown);
    return link.release();
}

ServerLink* ServerLink::upload(RundownDocument& document, const QString& conninfo, const QString& name, bool replace,
                               QString* error) {
    auto link = std::unique_ptr<ServerLink>(new ServerLink(document, &document));
    if (!link->connectTo(conninfo, error))
        return nullptr;
    SharedRundown rundown = SharedRundown::fromGrid(name, document.rundown(), document.showSettings().toFields());
    const std::optional<qint64> id =
        link->m_store.upload(rundown, replace ? SharedStore::Replace::Yes : SharedStore::Replace::No);
    // The ids and places the server gave the rows.
    const std::optional<SharedRundown> stored = id ? link->m_store.load(*id) : std::nullopt;
    if (!stored) {
        if (error)
            *error = link->m_store.lastError();
        return nullptr;
    }
    link->follow(*stored);
    return link.release();
}

void ServerLink::follow(const SharedRundown& rundown) {
    m_id = rundown.id;
    m_name = rundown.name;
    m_revision = rundown.revision;
    m_serverShow = rundown.showFields;
    m_mirror.reset(rundown.rows, m_doc.rundown());
    m_readOnly = !m_store.mayEdit();
    m_doc.setEditable(!m_readOnly);
    m_store.listen(m_id);
    connect(&m_store, &SharedStore::changed, this, [this](const SharedNotice& notice) {
        if (notice.revision > m_revision)
            scheduleCatchUp();
    });
    connect(&m_doc, &RundownDocument::stepApplied, this, &ServerLink::onStep);
    // An edit in progress is never disturbed: what came meanwhile is applied once it ends, after the
    // edit's own step.
    connect(&m_doc.session(), &EditingSession::ended, this, [this] {
        if (m_reconciling)
            QTimer::singleShot(0, this, &ServerLink::reconcile);
        else if (m_waiting)
            QTimer::singleShot(0, this, &ServerLink::scheduleCatchUp);
    });
    m_doc.setSaveflag(true);
    showTitle();
    m_conflicts.keepIn(copiesFile(m_conninfo, m_name));
    m_check = new ServerReconnect(m_conninfo, this);
    connect(m_check, &ServerReconnect::probed, this, &ServerLink::probed);
}

QString ServerLink::copiesFile(const QString& conninfo, const QString& name) {
    // The connection without its password: the file's name says nothing secret.
    return ConflictCopies::fileFor(ConnInfo::describe(conninfo) + u'\n' + name);
}

void ServerLink::showTitle() {
    m_doc.setTitle(QStringLiteral("Kestrel Rundown: %1 (server%2)")
                       .arg(m_name, m_readOnly ? QStringLiteral(", Read-Only") : QString()));
}

void ServerLink::scheduleCatchUp() {
    if (m_doc.session().isOpen()) {
        m_waiting = true;
        return;
    }
    m_waiting = false;
    catchUp();
}

void ServerLink::onStep(const EditStep& step, EditPipeline::Direction direction) {
    if (m_remote.applying() || m_readOnly)
        return;
    m_mirror.shape(step, direction != EditPipeline::Direction::Undo);
    if (std::holds_alternative<EditShowSettings>(step.change))
        m_showUnsent = true;
    if (!m_offline)
        send();
}

bool ServerLink::send() {
    const RowMirror::Outgoing out = m_mirror.unsent(m_doc.rundown(), m_doc.autopage());
    std::optional<QStringList> show;
    if (m_showUnsent)
        show = m_doc.showSettings().toFields();
    if (out.change.writes.empty() && !show) {
        m_doc.setSaveflag(true);
        return true;
    }
    SharedCommit result = m_store.commit(m_id, out.change, show);
    // A connection lost since the last commit: once more on a new one (nothing of the first was kept).
    if (!result.ok && result.conflictingRow == 0 && !m_store.ping() && m_store.reopen())
        result = m_store.commit(m_id, out.change, show);
    if (result.ok) {
        m_mirror.committed(out, result);
        if (show)
            m_serverShow = *show;
        m_showUnsent = false;
        m_refusals = 0;
        // Only when nobody else committed in between; otherwise their notice brings both.
        if (result.revision == m_revision + 1)
            m_revision = result.revision;
        m_doc.setSaveflag(true);
        return true;
    }
    if (result.conflictingRow == 0 && !m_store.ping()) {
        goOffline();
        return false;
    }
    // Someone changed a row of this change meanwhile: their version stays, this person's is kept.
    m_refusal = result.error;
    ++m_refusals;
    m_reconciling = true;
    QTimer::singleShot(0, this, &ServerLink::reconcile);
    return true;
}

bool ServerLink::reconcile() {
    if (m_doc.session().isOpen()) {
        m_reconciling = true; // the editor's own step comes first
        return true;
    }
    m_reconciling = false;
    const std::optional<SharedRundown> changes = m_store.changesSince(m_id, m_revision);
    if (!changes) {
        if (!m_store.ping())
            goOffline(); // the steps wait for the reconnect, which reconciles again
        return false;
    }
    if (changes->whole || m_refusals > kMaxRefusals) {
        m_refusals = 0;
        refused(m_refusal);
        return true;
    }
    const bool pages = m_doc.autopage();
    const ConflictResolver::Outcome found =
        ConflictResolver::compare(m_mirror, m_mirror.unsent(m_doc.rundown(), pages), changes->rows, pages);
    for (qint64 id : found.deletionsToForget)
        m_mirror.forgetDeleted(id);
    // The show settings are the rundown's, not a row's: the server's win.
    const bool showLost = m_showUnsent && changes->showFields != m_serverShow;
    if (showLost)
        m_showUnsent = false;
    m_remote.applyChanges(*changes);
    // Rows both changed in other cells: the merged texts go over the server's, and out with the rest.
    for (const ConflictResolver::Merge& merge : found.merges)
        m_remote.writeRow(merge.rowId, merge.cells, merge.extras);
    if (!m_showUnsent)
        m_remote.applyShowSettings(changes->showFields);
    m_serverShow = changes->showFields;
    m_revision = std::max(m_revision, changes->revision);
    for (const ConflictCopy& copy : found.copies)
        m_conflicts.add(copy);
    const bool reached = send();
    if (!found.copies.empty() || showLost)
        Q_EMIT conflictsKept(int(found.copies.size()), showLost);
    if (reached)
        Q_EMIT caughtUp(m_revision);
    return reached;
}

// The window goes back to what the server holds, this person's unsent rows kept as copies, and the
// person is told.
void ServerLink::refused(const QString& reason) {
    QString told = reason;
    const std::optional<SharedRundown> whole = m_store.load(m_id);
    if (whole) {
        const bool pages = m_doc.autopage();
        const std::vector<ConflictCopy> kept =
            ConflictResolver::unsent(m_mirror, m_mirror.unsent(m_doc.rundown(), pages), pages);
        for (const ConflictCopy& copy : kept)
            m_conflicts.add(copy);
        if (!kept.empty())
            told += QStringLiteral(" Your versions of %1 rows are kept: Edit > Conflict Copies...").arg(kept.size());
        m_remote.replaceAll(*whole);
        m_revision = whole->revision;
        m_showUnsent = false;
        m_remote.applyShowSettings(whole->showFields);
        m_serverShow = whole->showFields;
    }
    Q_EMIT commitRefused(whole ? told + QStringLiteral(" The rundown now shows what the server holds.")
                               : told + QStringLiteral(" The server cannot be reached: ") + m_store.lastError());
}

void ServerLink::goOffline() {
    if (m_offline)
        return;
    m_offline = true;
    m_doc.setSaveflag(false); // until the steps are on the server, closing asks
    Q_EMIT connectionChanged(false);
}

// Every few seconds, from the probe: is the server still there (a restart drops the connection without
// a word), or, while it is away, back again. The connection is opened again here, on the GUI thread,
// only once the probe found the server.
void ServerLink::probed(bool answers) {
    // A message box shown on the way (conflicts kept) runs the event loop: the next probe waits.
    if (m_probing)
        return;
    const QScopedValueRollback<bool> probing(m_probing, true);
    if (!m_offline) {
        if (!answers) {
            goOffline();
            return;
        }
        // Asking for the revision is the ping: a notice lost on a connection that stayed up (the server
        // drops what a slow listener has not read) is made up for within one probe.
        if (const std::optional<qint64> now = m_store.revisionOf(m_id)) {
            if (*now > m_revision)
                scheduleCatchUp();
            return;
        }
        if (m_store.reopen())
            scheduleCatchUp(); // what was told while the connection was down went unheard
        else
            goOffline();
        return;
    }
    // An editor open here finishes first; the next probe sends its step with the others.
    if (!answers || m_doc.session().isOpen() || !m_store.reopen() || !reconcile())
        return;
    m_offline = false;
    Q_EMIT connectionChanged(true);
    scheduleCatchUp();
}

void ServerLink::catchUp() {
    if (m_offline)
        return;
    // Steps of this person's wait after a refusal: what came must not overwrite them unseen.
    if (m_reconciling) {
        reconcile();
        return;
    }
    const std::optional<SharedRundown> changes = m_store.changesSince(m_id, m_revision);
    if (!changes)
        return;
    if (changes->whole)
        m_remote.replaceAll(*changes);
    else
        m_remote.applyChanges(*changes);
    if (!m_showUnsent) // one's own, not yet sent, wins when it is
        m_remote.applyShowSettings(changes->showFields);
    m_serverShow = changes->showFields;
    m_revision = std::max(m_revision, changes->revision);
    m_doc.setSaveflag(true);
    Q_EMIT caughtUp(m_revision);
}
