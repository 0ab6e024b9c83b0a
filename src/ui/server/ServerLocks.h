#pragma once

#include "server/SharedLocks.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class RundownDocument;
class ServerLink;
class ServerPresence;
struct EditStep;

// The cell locks of a window on a server rundown. Opening an editor on a cell takes its lock (the
// server's, so two windows never both have it); the lock goes when the edit ends, and with the
// window's presence when the window goes or loses the server. A cell someone else holds is offered
// for taking over: their window then ends its edit without writing and keeps what they typed as a
// conflict copy. A step of this person's that deletes or moves rows someone else edits asks first.
// While the server does not answer, editing goes on without locks; the commit's version checks and
// the conflict copies look after what meets meanwhile.
class ServerLocks : public QObject {
    Q_OBJECT
public:
    // A child of the link, after the window's presence (a lock needs the presence entry).
    ServerLocks(ServerLink& link, RundownDocument& document, ServerPresence& presence);
    ~ServerLocks() override;

    // The cells others hold, by row id then column.
    const std::vector<SharedLock>& others() const { return m_others; }
    // Who else edits grid row `row` (a lock there, or their presence entry); empty for nobody.
    QString editorOf(int row) const;
    // Whether this window holds the lock of grid cell (column, row).
    bool holds(int column, int row) const;

    // Reads the locks again; a cell of ours someone took over ends its edit here.
    void reread();

Q_SIGNALS:
    void othersChanged();
    // Someone took over the cell edited here; the text typed is in the link's conflict copies.
    void takenOver(const QString& message);

private:
    bool mayOpen(int column, int row);
    bool mayApply(const EditStep& step);
    // The locks held follow the open editor: any other goes, and its own is taken when it is free.
    void sync();
    void lose(const SharedLock& mine, const QString& by);
    qint64 rowIdAt(int row) const;

    ServerLink& m_link;
    RundownDocument& m_doc;
    QPointer<RundownDocument> m_alive;
    QPointer<ServerPresence> m_presence;
    QString m_session;
    std::vector<SharedLock> m_held;
    std::vector<SharedLock> m_others;
};
