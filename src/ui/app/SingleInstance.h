#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running program per user. A launch first offers its documents to a running program over a local
// socket; when one takes them, the launch has nothing more to do. Otherwise it becomes the running
// program: it listens for later launches and opens what they hand over.
//
// The exchange: the launch sends the absolute paths of its documents (a QDataStream of a QStringList
// after a magic number). The running program answers at once with a receipt (the paths it took), and
// only then, from its event loop and no longer inside the socket's code, opens them; the titles of
// the windows opened follow as a second message when the launch is still connected. Opening may show
// message boxes that stay open for any time: the launch never waits for them.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Opens handed-over documents and answers the titles of the windows opened.
    using Handler = std::function<QStringList(const QStringList& absolutePaths)>;

    explicit SingleInstance(Handler handler, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user's running program, in the user's runtime folder.
    static QString serverName();

    // Offers the documents to a running program. True when one took them (its receipt came). False when
    // none listens, or the connection ended before a receipt. A running program answers at once, so the
    // launch waits as long as the connection lives (timeoutMs < 0) unless told otherwise.
    // With titles, it also waits (within the timeout) for the titles of the windows opened.
    static bool handOver(const QStringList& absolutePaths, int timeoutMs = -1, QStringList* titles = nullptr);

    // Starts listening; a socket left behind by a program that ended without cleaning up is replaced.
    // False when another program listens already (it appeared after this launch looked).
    bool listen();
    bool isListening() const;

private:
    void serve(QLocalSocket* socket);
    void open(const QStringList& paths, QLocalSocket* socket);

    Handler m_handler;
    QLocalServer* m_server = nullptr;
};
