#include "ui/server/ServerLocks.h"

#include "model/RowsInUse.h"
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "seams/Dialogs.h"
#include "ui/server/ServerLink.h"
#include "ui/server/ServerPresence.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {
bool sameCell(const SharedLock& a, const SharedLock& b) {
    return a.rowId == b.rowId && a.column == b.column;
}
} // namespace

ServerLocks::ServerLocks(ServerLink& link, RundownDocument& document, ServerPresence& presence)
    : QObject(&link), m_link(link), m_doc(document), m_alive(&document), m_presence(&presence),
      m_session(presence.session()) {
    m_doc.session().setOpenGuard([this](int column, int row) { return mayOpen(column, row); });
    m_doc.setStepGuard([this](const EditStep& step) { return mayApply(step); });
    // After the edit's own step has gone to the server, so the lock covers the commit.
    connect(&m_doc.session(), &EditingSession::ended, this,
            [this] { QTimer::singleShot(0, this, &ServerLocks::sync); });
    connect(&m_link.store(), &SharedStore::presenceChanged, this, &ServerLocks::reread);
    connect(&m_link, &ServerLink::connectionChanged, this, [this](bool online) {
        if (online) {
            reread();
            sync();
        }
    });
    reread();
}

ServerLocks::~ServerLocks() {
    // A window closing takes its document (and the guards) first; a link replaced leaves it.
    if (m_alive) {
        m_doc.session().setOpenGuard(nullptr);
        m_doc.setStepGuard(nullptr);
    }
    if (m_link.online())
        for (const SharedLock& l : m_held)
            m_link.store().releaseCell(m_link.rundownId(), l.rowId, l.column, m_session);
}

qint64 ServerLocks::rowIdAt(int row) const {
    const RowMirror& mirror = m_link.mirror();
    return row >= 1 && row <= mirror.size() ? mirror.row(row - 1).id : 0;
}

bool ServerLocks::holds(int column, int row) const {
    const SharedLock cell{rowIdAt(row), column, QString(), QString()};
    return cell.rowId &&
           std::any_of(m_held.cbegin(), m_held.cend(), [&](const SharedLock& l) { return sameCell(l, cell); });
}

QString ServerLocks::editorOf(int row) const {
    const qint64 id = rowIdAt(row);
    if (!id)
        return QString();
    for (const SharedLock& l : m_others)
        if (l.rowId == id)
            return l.person;
    if (m_presence)
        for (const SharedPresent& p : m_presence->others())
            if (p.rowId == id)
                return p.person;
    return QString();
}

bool ServerLocks::mayOpen(int column, int row) {
    const qint64 id = rowIdAt(row);
    // A row not on the server yet is nobody else's; without the server there is nothing to ask.
    if (!id || !m_link.online() || m_link.readOnly() || holds(column, row))
        return true;
    SharedStore& store = m_link.store();
    const std::optional<SharedLocks::Taking> taking = store.lockCell(m_link.rundownId(), id, column, m_session);
    if (!taking) // the server failed: edit on, as offline
        return true;
    const SharedLock mine{id, column, m_session, QString()};
    if (taking->taken) {
        m_held.push_back(mine);
        return true;
    }
    const QString who = taking->holder.person.isEmpty() ? QStringLiteral("Someone else") : taking->holder.person;
    Dialogs* dialogs = m_doc.dialogs();
    if (!dialogs ||
        dialogs->ask(QStringLiteral("%1 is editing this cell.").arg(who),
                     QStringLiteral("Taking it over ends their edit; what they typed is kept for them."),
                     QStringLiteral("Take Over"), QString(), QStringLiteral("Cancel")) != Dialogs::Button::Action)
        return false;
    // Only from the one asked about; a holder who left meanwhile leaves the cell free to take.
    bool taken = store.takeOverCell(m_link.rundownId(), id, column, m_session, taking->holder.session);
    if (!taken) {
        const std::optional<SharedLocks::Taking> again = store.lockCell(m_link.rundownId(), id, column, m_session);
        taken = again && again->taken;
    }
    if (taken)
        m_held.push_back(mine);
    return taken;
}

namespace {
bool anyEditing(const std::vector<SharedPresent>& people) {
    return std::any_of(people.cbegin(), people.cend(), [](const SharedPresent& p) { return p.rowId != 0; });
}
} // namespace

bool ServerLocks::mayApply(const EditStep& step) {
    // Nearly always nobody else edits a row: then no step needs looking into (a long drag is costly to).
    if (m_others.empty() && !(m_presence && anyEditing(m_presence->others())))
        return true;
    const std::optional<RowsInUse::Question> question =
        RowsInUse::firstInUse(step, [this](int row) { return editorOf(row); });
    if (!question)
        return true;
    Dialogs* dialogs = m_doc.dialogs();
    return dialogs && dialogs->ask(RowsInUse::questionText(*question),
                                   QStringLiteral("What they are typing there will not be kept in the rundown."),
                                   question->removed ? QStringLiteral("Delete") : QStringLiteral("Move"), QString(),
                                   QStringLiteral("Cancel")) == Dialogs::Button::Action;
}

void ServerLocks::sync() {
    const EditingSession& s = m_doc.session();
    const SharedLock wanted{s.isOpen() ? rowIdAt(s.cell().y()) : 0, s.cell().x(), QString(), QString()};
    std::vector<SharedLock> keep;
    for (const SharedLock& l : m_held) {
        if (wanted.rowId && sameCell(l, wanted))
            keep.push_back(l);
        else if (m_link.online())
            m_link.store().releaseCell(m_link.rundownId(), l.rowId, l.column, m_session);
    }
    m_held = std::move(keep);
    // An editor opened while the server was away takes its cell once it answers, if nobody has it.
    if (wanted.rowId && m_link.online() && !holds(wanted.column, s.cell().y())) {
        const auto taking = m_link.store().lockCell(m_link.rundownId(), wanted.rowId, wanted.column, m_session);
        if (taking && taking->taken)
            m_held.push_back({wanted.rowId, wanted.column, m_session, QString()});
    }
}

void ServerLocks::reread() {
    if (!m_link.online())
        return;
    const std::optional<std::vector<SharedLock>> all = m_link.store().locks(m_link.rundownId());
    if (!all)
        return;
    std::vector<SharedLock> others;
    for (const SharedLock& l : *all)
        if (l.session != m_session)
            others.push_back(l);
    // A cell of ours now held by someone else was taken over; one no longer held at all went with a
    // lapsed presence entry, and the next editor opened takes it again.
    const std::vector<SharedLock> held = m_held;
    m_held.clear();
    for (const SharedLock& mine : held) {
        const auto it =
            std::find_if(all->cbegin(), all->cend(), [&](const SharedLock& l) { return sameCell(l, mine); });
        if (it != all->cend() && it->session == m_session)
            m_held.push_back(mine);
        else if (it != all->cend())
            lose(mine, it->person);
    }
    if (others != m_others) {
        m_others = std::move(others);
        Q_EMIT othersChanged();
    }
}

void ServerLocks::lose(const SharedLock& mine, const QString& by) {
    EditingSession& s = m_doc.session();
    const int y = s.cell().y();
    if (!s.isOpen() || s.cell().x() != mine.column || rowIdAt(y) != mine.rowId)
        return;
    const StyleGrid& grid = m_doc.rundown();
    ConflictCopy copy;
    copy.kind = ConflictCopy::Kind::TakenOver;
    copy.rowId = mine.rowId;
    copy.rowLabel = (grid.CellText(RundownColumns::PG, y) + u' ' + grid.CellText(RundownColumns::Slug, y)).trimmed();
    copy.column = mine.column;
    copy.theirs = RowMirror::cellsOf(grid, y);
    copy.mine = copy.theirs;
    const bool typed = s.hasTyped() && s.typedCell() == s.cell();
    copy.mine[mine.column - 1] =
        typed ? EditingSession::cellTextFromEditor(s.typedText()) : grid.CellText(mine.column, y);
    copy.who = by;
    copy.at = QDateTime::currentDateTimeUtc();
    // Kept before the editor goes, so nothing typed is lost.
    m_link.conflicts().add(std::move(copy));
    s.cancel();
    Q_EMIT takenOver(
        QStringLiteral("%1 took over the cell you were editing; your text is kept in the conflict copies.").arg(by));
}
