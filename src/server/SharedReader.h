#pragma once

#include "server/SharedRundown.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class SharedSession;

// Reading rundowns from the server: the list, one rundown whole, what changed after a revision, and
// whether this role may write. Each read is one snapshot.
class SharedReader {
public:
    explicit SharedReader(SharedSession& session) : m_s(session) {}

    bool mayEdit();
    std::optional<std::vector<SharedRundownInfo>> list();
    std::optional<SharedRundown> load(const QString& name);
    std::optional<SharedRundown> load(qint64 id);
    std::optional<SharedRundown> changesSince(qint64 rundownId, qint64 revision);
    // The rundown's latest revision; 0 when there is no such rundown.
    std::optional<qint64> revisionOf(qint64 rundownId);

private:
    std::optional<SharedRundown> loadWhere(const QString& condition, const QVariant& key);

    SharedSession& m_s;
};
