#pragma once

#include "server/SharedPresence.h"

#include <QObject>
#include <QString>

#include <vector>

class QTimer;
class RundownDocument;
class ServerLink;

// This window's presence in a server rundown, and the others'. The entry says who is here, which row
// this person is editing and how far the window has caught up; a heartbeat keeps it alive, and it goes
// when the window goes (or, after a crash or a lost server, when it times out). Others coming, going
// and editing are announced and read back here.
class ServerPresence : public QObject {
    Q_OBJECT
public:
    // A child of the link; person: how the others see this one (empty: the login and the machine).
    ServerPresence(ServerLink& link, RundownDocument& document, const QString& person = QString());
    ~ServerPresence() override;

    static QString defaultPerson();
    const QString& session() const { return m_me.session; }
    // The others in the rundown, by person.
    const std::vector<SharedPresent>& others() const { return m_others; }
    // "Anna, Ben", for the status line; empty when nobody else is in.
    QString othersText() const;

    // Writes this window's entry now (the heartbeat does it every few seconds).
    void refresh();
    // Reads who else is in.
    void reread();

Q_SIGNALS:
    void othersChanged();

private:
    qint64 editedRowId() const;

    ServerLink& m_link;
    RundownDocument& m_doc;
    SharedPresent m_me;
    std::vector<SharedPresent> m_others;
    QTimer* m_heartbeat = nullptr;
    bool m_entered = false; // the others have been told this window is in
};
