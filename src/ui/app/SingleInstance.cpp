#include "ui/app/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x4b524431; // "KRD1"
constexpr int kConnectMs = 1000;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Bounds on one message: far more documents than anyone hands over at once, and room for their paths.
constexpr quint32 kMaxPaths = 10000;
constexpr qint64 kMaxMessageBytes = 16 << 20;

// Reads one complete message (magic and a string list) when it has fully arrived. A message that is
// not ours, or announces more than a hand-over can hold, ends the connection before anything is
// allocated for it.
bool readMessage(QLocalSocket& socket, QStringList* out) {
    const QByteArray head = socket.peek(8);
    if (head.size() == 8) {
        QDataStream h(head);
        quint32 magic = 0, count = 0;
        h >> magic >> count;
        if (magic != kMagic || count > kMaxPaths || socket.bytesAvailable() > kMaxMessageBytes) {
            socket.abort();
            return false;
        }
    }
    QDataStream in(&socket);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    quint32 magic = 0;
    QStringList list;
    in >> magic >> list;
    if (!in.commitTransaction())
        return false;
    *out = list;
    return true;
}

void writeMessage(QLocalSocket& socket, const QStringList& list) {
    QDataStream out(&socket);
    out.setVersion(kStreamVersion);
    out << kMagic << list;
}

} // namespace

SingleInstance::SingleInstance(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return folder + QStringLiteral("/kestrel-rundown-%1").arg(uint(::getuid()));
}

namespace {

// Waits for the next message; false when the connection ends or the deadline passes first.
bool awaitMessage(QLocalSocket& socket, const QDeadlineTimer& deadline, QStringList* out) {
    while (!readMessage(socket, out)) {
        if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return false;
        const qint64 left = deadline.remainingTime();
        socket.waitForReadyRead(left < 0 ? 1000 : int(std::clamp<qint64>(left, 1, 1000)));
    }
    return true;
}

} // namespace

bool SingleInstance::handOver(const QStringList& absolutePaths, int timeoutMs, QStringList* titles) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    writeMessage(socket, absolutePaths);
    socket.flush();
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QStringList receipt;
    if (!awaitMessage(socket, deadline, &receipt))
        return false;
    if (titles) {
        titles->clear();
        awaitMessage(socket, deadline, titles);
    }
    return true;
}

bool SingleInstance::listen() {
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = m_server->nextPendingConnection())
                serve(s);
        });
    }
    const QString name = serverName();
    if (m_server->listen(name))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // A socket file is there: a live program answers on it, a stale one refuses.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kConnectMs))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        QStringList paths;
        if (!readMessage(*socket, &paths))
            return;
        // The receipt first: the launch is done whatever opening the documents shows, and for as long.
        writeMessage(*socket, paths);
        socket->flush();
        // Opening runs from the event loop, outside this socket's signal: a message box it shows may
        // outlive the connection, and the socket may go meanwhile.
        const QPointer<QLocalSocket> alive(socket);
        QMetaObject::invokeMethod(
            this, [this, paths, alive] { open(paths, alive.data()); }, Qt::QueuedConnection);
    });
}

void SingleInstance::open(const QStringList& paths, QLocalSocket* socket) {
    const QPointer<QLocalSocket> alive(socket);
    const QStringList titles = m_handler ? m_handler(paths) : QStringList();
    if (!alive || alive->state() != QLocalSocket::ConnectedState)
        return;
    writeMessage(*alive, titles);
    alive->disconnectFromServer(); // after the titles have been written
}
