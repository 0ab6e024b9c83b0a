#include "ui/app/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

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

bool SingleInstance::handOver(const QStringList& absolutePaths, int timeoutMs, QStringList* answer) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    writeMessage(socket, absolutePaths);
    socket.flush();
    // The running program answers once the documents are open (an error box may keep it a while).
    const QDeadlineTimer deadline(timeoutMs);
    QStringList reply;
    while (!readMessage(socket, &reply)) {
        if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return false;
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    if (answer)
        *answer = reply;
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
        // Opening may show a message box whose event loop sees the other side give up and go.
        const QPointer<QLocalSocket> alive(socket);
        const QStringList titles = m_handler ? m_handler(paths) : QStringList();
        if (!alive)
            return;
        writeMessage(*socket, titles);
        socket->disconnectFromServer(); // after the answer has been written
    });
}
