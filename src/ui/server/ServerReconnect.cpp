/*
 * A timer calls probe every interval; each probe runs on the global thread pool and hands its
 * answer back to the GUI thread as probed, one probe at a time.
 */
#include "ui/server/ServerReconnect.h"

#include "server/SharedStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

ServerReconnect::ServerReconnect(const QString& conninfo, QObject* parent)
    : QObject(parent), m_conninfo(conninfo), m_timer(new QTimer(this)) {
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ServerReconnect::probe);
    m_timer->start();
}

void ServerReconnect::probe() {
    // A probe that outlasts the interval makes the later ticks return here, so probes never
    // overlap.
    if (m_probing)
        return;
    m_probing = true;
    QPointer<ServerReconnect> self(this);
    // Copied so that the pool thread reads no member of this object.
    const QString conninfo = m_conninfo;
    QThreadPool::globalInstance()->start([self, conninfo] {
        const bool answers = SharedStore::answers(conninfo, kProbeSeconds);
        // Back on the GUI thread; a link closed meanwhile hears nothing.
        QMetaObject::invokeMethod(
            qApp,
            [self, answers] {
                if (!self)
                    return;
                self->m_probing = false;
                Q_EMIT self->probed(answers);
            },
            Qt::QueuedConnection);
    });
}
