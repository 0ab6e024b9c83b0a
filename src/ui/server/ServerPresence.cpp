/*
 * Keeps this window's entry in the rundown's shared presence list, and a copy of everyone else's
 * entries. The entry carries a random session id, the person, the row id under the open editor (0
 * for none) and the highest revision seen. refresh writes the entry, passing an announce flag only
 * on first entry or a change of row, and then rereads the list. The heartbeat, editor changes,
 * editor endings and a return to the server all call refresh, while the store's own presence
 * signal calls reread directly.
 */
#include "ui/server/ServerPresence.h"

#include "model/RundownDocument.h"
#include "ui/server/ServerLink.h"

#include <QSysInfo>
#include <QTimer>
#include <QUuid>

namespace {
// Well inside SharedPresence::kTimeoutSeconds, so a live window never times out.
constexpr int kHeartbeatMs = 3000;
} // namespace

ServerPresence::ServerPresence(ServerLink& link, RundownDocument& document, const QString& person)
    : QObject(&link), m_link(link), m_doc(document) {
    // Random for each window, so one person's two windows are two entries, and reread tells this
    // window from the others by this id alone.
    m_me.session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_me.person = person.isEmpty() ? defaultPerson() : person;
    connect(&m_link.store(), &SharedStore::presenceChanged, this, &ServerPresence::reread);
    // The row edited here is told at once; how far the window has caught up, with the heartbeat.
    connect(&m_doc.session(), &EditingSession::typedChanged, this, [this] {
        if (editedRowId() != m_me.rowId)
            refresh();
    });
    connect(&m_doc.session(), &EditingSession::ended, this, [this] {
        // Deferred by one event-loop pass, so the row is read again once the ending has run its
        // course.
        QTimer::singleShot(0, this, [this] {
            if (editedRowId() != m_me.rowId)
                refresh();
        });
    });
    // Only recorded here; it goes out with the next write.
    connect(&m_link, &ServerLink::caughtUp, this, [this](qint64 revision) { m_me.revision = revision; });
    connect(&m_link, &ServerLink::connectionChanged, this, [this](bool online) {
        if (online)
            refresh();
    });
    m_heartbeat = new QTimer(this);
    m_heartbeat->setInterval(kHeartbeatMs);
    connect(m_heartbeat, &QTimer::timeout, this, &ServerPresence::refresh);
    m_heartbeat->start();
    refresh();
}

ServerPresence::~ServerPresence() {
    if (m_link.online())
        m_link.store().leave(m_link.rundownId(), m_me.session);
}

QString ServerPresence::defaultPerson() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("someone");
    return user + u'@' + QSysInfo::machineHostName();
}

qint64 ServerPresence::editedRowId() const {
    const EditingSession& s = m_doc.session();
    if (!s.isOpen())
        return 0;
    // Cell y is one more than the mirror index (y 1 is mirror row 0); a closed editor or an index
    // outside the mirror gives 0.
    const int index = s.cell().y() - 1;
    const RowMirror& mirror = m_link.mirror();
    return index >= 0 && index < mirror.size() ? mirror.row(index).id : 0;
}

void ServerPresence::refresh() {
    if (!m_link.online())
        return;
    const qint64 row = editedRowId();
    const bool announce = row != m_me.rowId || !m_entered;
    m_me.rowId = row;
    // max keeps the revision from going back when caughtUp has reported further than the link's
    // own revision.
    m_me.revision = std::max(m_me.revision, m_link.revision());
    if (!m_link.store().present(m_link.rundownId(), m_me, announce))
        return;
    m_entered = true;
    // Others that stopped without leaving are noticed here, by their timing out.
    reread();
}

void ServerPresence::reread() {
    const std::optional<std::vector<SharedPresent>> all = m_link.store().presence(m_link.rundownId());
    if (!all)
        return;
    std::vector<SharedPresent> others;
    for (const SharedPresent& p : *all)
        if (p.session != m_me.session)
            others.push_back(p);
    // An unchanged list emits nothing, so a heartbeat that finds the same people stays quiet.
    if (others == m_others)
        return;
    m_others = std::move(others);
    Q_EMIT othersChanged();
}

QString ServerPresence::othersText() const {
    QStringList names;
    // One person with two windows is named once, in the order first seen.
    for (const SharedPresent& p : m_others)
        if (!names.contains(p.person))
            names.append(p.person);
    return names.join(QStringLiteral(", "));
}
