#include "ui/server/ServerLink.h"

#include "exchange/RundownCsv.h"
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// How often the link looks whether the server is still, or again, there.
constexpr int kCheckMs = 2000;
} // namespace

ServerLink::ServerLink(RundownDocument& document, QObject* parent) : QObject(parent), m_doc(document) {}

ServerLink::~ServerLink() {
    // Children (the window's presence) use the store: they go while it is still open.
    while (!children().isEmpty())
        delete children().constFirst();
}

bool ServerLink::connectTo(const QString& conninfo, QString* error) {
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
    // Read as its file would be, so the window shows it the same way; the copy goes at once.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.rdk"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(rundown->toDocument()) < 0) {
        if (error)
            *error = QStringLiteral("Could not keep a copy of the rundown: ") + file.errorString();
        return nullptr;
    }
    file.close();
    DocumentSharing* sharing = document.sharing();
    document.setSharing(nullptr); // a passing copy: nothing to lock or watch
    const bool read = document.opentable(path);
    document.setSharing(sharing);
    if (!read) {
        if (error)
            *error = document.lastError();
        return nullptr;
    }
    document.setCurrentfilename(QString());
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
        if (m_waiting)
            QTimer::singleShot(0, this, &ServerLink::scheduleCatchUp);
    });
    m_doc.setSaveflag(true);
    showTitle();
    m_check = new QTimer(this);
    m_check->setInterval(kCheckMs);
    connect(m_check, &QTimer::timeout, this, &ServerLink::check);
    m_check->start();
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
    if (m_applying || m_readOnly)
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
        m_showUnsent = false;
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
    const QString reason = result.error;
    QTimer::singleShot(0, this, [this, reason] { refused(reason); });
    return true;
}

// The window goes back to what the server holds, and the person is told what was not kept.
void ServerLink::refused(const QString& reason) {
    const std::optional<SharedRundown> whole = m_store.load(m_id);
    if (whole) {
        replaceAll(*whole);
        m_showUnsent = false;
        applyShowSettings(whole->showFields);
    }
    Q_EMIT commitRefused(whole ? reason + QStringLiteral(" The rundown now shows what the server holds.")
                               : reason + QStringLiteral(" The server cannot be reached: ") + m_store.lastError());
}

void ServerLink::goOffline() {
    if (m_offline)
        return;
    m_offline = true;
    m_doc.setSaveflag(false); // until the steps are on the server, closing asks
    Q_EMIT connectionChanged(false);
}

// Every few seconds: is the server still there (a restart drops the connection without a word), or,
// while it is away, back again.
void ServerLink::check() {
    if (!m_offline) {
        if (m_store.ping())
            return;
        if (m_store.reopen())
            scheduleCatchUp(); // what was told while the connection was down went unheard
        else
            goOffline();
        return;
    }
    if (!m_store.reopen() || !send())
        return;
    m_offline = false;
    Q_EMIT connectionChanged(true);
    scheduleCatchUp();
}

void ServerLink::catchUp() {
    if (m_offline)
        return;
    const std::optional<SharedRundown> changes = m_store.changesSince(m_id, m_revision);
    if (!changes)
        return;
    if (changes->whole)
        replaceAll(*changes);
    else
        applyChanges(*changes);
    applyShowSettings(changes->showFields);
    m_revision = std::max(m_revision, changes->revision);
    m_doc.setSaveflag(true);
    Q_EMIT caughtUp(m_revision);
}

StyleGridRowContents ServerLink::contentsOf(const SharedRow& row) const {
    RundownCsv::Row texts;
    for (int x = 0; x < RundownColumns::Count; ++x)
        texts[size_t(x)] = row.cells.value(x);
    const Globals& g = m_doc.globals();
    const RundownCsv::RowLooks looks{{g.mystyle(), g.breakstyle(), g.skipstyle()},
                                     [this](const QString& letter) { return m_doc.styleForState(letter); }};
    StyleGridRowContents contents = RundownCsv::rowContents({texts}, looks).front();
    contents.extras = row.extras;
    return contents;
}

void ServerLink::applyRemote(EditRowsChange change) {
    EditStep step;
    step.name = QStringLiteral("Remote Change");
    step.change = std::move(change);
    step.fitHeight = true;
    step.renumber = EditStep::Renumber::IfAuto; // automatic page numbers are each reader's own
    m_doc.apply(std::move(step), EditPipeline::Direction::Remote);
}

void ServerLink::applyChanges(const SharedRundown& changes) {
    const QScopedValueRollback<bool> applying(m_applying, true);
    StyleGrid& grid = m_doc.rundown();
    for (const SharedRow& row : changes.rows) {
        int index = m_mirror.indexOf(row.id);
        if (row.deleted) {
            if (index >= 0) {
                applyRemote(EditRowsChange{index + 1, {grid.rowContents(index + 1)}, {}});
                m_mirror.remove(index);
            }
            continue;
        }
        if (index < 0) {
            const int place = m_mirror.placeFor(row.position);
            applyRemote(EditRowsChange{place + 1, {}, {contentsOf(row)}});
            m_mirror.insert(place, row);
            continue;
        }
        if (row.version <= m_mirror.row(index).version)
            continue; // one's own commit, or older news
        if (row.position != m_mirror.row(index).position) {
            const int place = m_mirror.placeFor(row.position, index);
            if (place != index) {
                EditStep move;
                move.name = QStringLiteral("Remote Move");
                move.change = EditRowMove{index + 1, place + 1};
                move.renumber = EditStep::Renumber::IfAuto;
                m_doc.apply(std::move(move), EditPipeline::Direction::Remote);
                m_mirror.move(index, place);
                index = place;
            }
        }
        if (RowMirror::differ(m_mirror.row(index).cells, row.cells, m_doc.autopage()) ||
            m_mirror.row(index).extras != row.extras)
            applyRemote(EditRowsChange{index + 1, {grid.rowContents(index + 1)}, {contentsOf(row)}});
        m_mirror.update(index, row);
    }
}

void ServerLink::applyShowSettings(const QStringList& fields) {
    const ShowSettings settings = ShowSettings::fromFields(fields);
    if (m_showUnsent || settings == m_doc.showSettings())
        return; // one's own, not yet sent, wins when it is
    EditStep step;
    step.name = QStringLiteral("Remote Show");
    step.change = EditShowSettings{m_doc.showSettings(), settings};
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_doc.apply(std::move(step), EditPipeline::Direction::Remote);
}

void ServerLink::replaceAll(const SharedRundown& rundown) {
    const QScopedValueRollback<bool> applying(m_applying, true);
    StyleGrid& grid = m_doc.rundown();
    EditRowsChange all{1, {}, {}};
    all.before.reserve(size_t(grid.Rows()));
    for (int y = 1; y <= grid.Rows(); ++y)
        all.before.push_back(grid.rowContents(y));
    all.after.reserve(rundown.rows.size());
    for (const SharedRow& row : rundown.rows)
        all.after.push_back(contentsOf(row));
    applyRemote(std::move(all));
    m_mirror.reset(rundown.rows, grid);
    m_revision = rundown.revision;
}
