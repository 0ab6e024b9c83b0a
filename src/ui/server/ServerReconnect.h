#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Looks every few seconds whether the server takes connections, off the GUI thread: a probe over a
// real network can wait seconds for an answer, and the window must not freeze meanwhile. Only one
// probe runs at a time; its answer comes back on the GUI thread as `probed`.
class ServerReconnect : public QObject {
    Q_OBJECT
public:
    // How often the server is looked at, and how long one probe may wait for it.
    static constexpr int kIntervalMs = 2000;
    static constexpr int kProbeSeconds = 2;

    ServerReconnect(const QString& conninfo, QObject* parent);

Q_SIGNALS:
    void probed(bool answers);

private:
    void probe();

    QString m_conninfo; // in memory only
    QTimer* m_timer = nullptr;
    bool m_probing = false;
};
