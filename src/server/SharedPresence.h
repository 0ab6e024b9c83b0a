#pragma once

#include <QString>

#include <optional>
#include <vector>

class SharedSession;

// Who is in a rundown, one entry per open window.
struct SharedPresent {
    QString session;     // the window's own key
    QString person;      // as the person is shown to the others
    qint64 rowId = 0;    // the row being edited there, 0 for none
    qint64 revision = 0; // the revision that window has caught up with
    bool operator==(const SharedPresent&) const = default;
};

// The presence table: each window on a server rundown keeps an entry, refreshed on a heartbeat; an entry
// not refreshed for kTimeoutSeconds is gone (its program stopped or lost the server). A change of who is
// in or of the row edited is announced on the rundown's presence channel.
class SharedPresence {
public:
    static constexpr int kTimeoutSeconds = 15;

    explicit SharedPresence(SharedSession& session) : m_s(session) {}

    // Writes this window's entry; announces it when `announce`.
    bool present(qint64 rundownId, const SharedPresent& me, bool announce);
    bool leave(qint64 rundownId, const QString& session);
    // The live entries, by person then session.
    std::optional<std::vector<SharedPresent>> list(qint64 rundownId);

    static QString channelFor(qint64 rundownId);

private:
    bool notify(qint64 rundownId);
    SharedSession& m_s;
};
