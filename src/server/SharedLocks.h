#pragma once

#include <QString>

#include <optional>
#include <vector>

class SharedSession;

// A cell of a rundown locked by the window editing it.
struct SharedLock {
    qint64 rowId = 0;
    int column = 0;  // 1-based
    QString session; // the holder's presence entry
    QString person;  // as the holder is shown to the others
    bool operator==(const SharedLock&) const = default;
};

// The cell locks: while a window has an editor open on a cell it holds the cell's lock, so a second
// person is told who edits it instead of overwriting them. A lock lives as long as its holder's
// presence entry (SharedPresence): one left or timed out holds nothing. Every change is announced on
// the rundown's presence channel, so the others repaint and a holder learns it was taken over.
class SharedLocks {
public:
    explicit SharedLocks(SharedSession& session) : m_s(session) {}

    // Takes the cell for `session` (already held by it: kept). When someone else live holds it, nothing
    // changes and the holder is returned; nullopt with lastError() when the server failed.
    struct Taking {
        bool taken = false;
        SharedLock holder; // who has it, when not taken
    };
    std::optional<Taking> take(qint64 rundownId, qint64 rowId, int column, const QString& session);
    // Moves the cell's lock to `session` only while `from` still holds it: whoever was asked about.
    bool takeOver(qint64 rundownId, qint64 rowId, int column, const QString& session, const QString& from);
    bool release(qint64 rundownId, qint64 rowId, int column, const QString& session);
    // The locks of live holders, by row then column.
    std::optional<std::vector<SharedLock>> list(qint64 rundownId);

private:
    bool announce(qint64 rundownId);
    SharedSession& m_s;
};
