#pragma once

#include "server/SharedRundown.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class SharedSession;

// Writing rundowns to the server: an upload puts a whole rundown there, a commit one edit step. Each is
// one transaction that ends by notifying the rundown's listeners of what it changed.
class SharedWriter {
public:
    explicit SharedWriter(SharedSession& session) : m_s(session) {}

    // `replace`: an existing rundown of that name gets the new rows; otherwise it is refused.
    std::optional<qint64> upload(const SharedRundown& rundown, bool replace);
    SharedCommit commit(qint64 rundownId, const SharedChange& change, const std::optional<QStringList>& showFields);
    // Drops the markers of rows deleted at or before `revision`, within the transaction running.
    bool dropDeletedMarkers(qint64 rundownId, qint64 revision);

private:
    bool insertRows(qint64 rundownId, qint64 revision, const std::vector<SharedRow>& rows, const QStringList& positions,
                    std::vector<qint64>* ids);
    bool notify(qint64 rundownId, qint64 revision, const std::vector<std::pair<qint64, qint64>>& rows);

    SharedSession& m_s;
};
