#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running program per user. A launch first offers its documents to a running program over a local
// socket; when one answers, the launch has nothing more to do. Otherwise it becomes the running
// program: it listens for later launches and opens what they hand over.
//
// The exchange: the launch sends the absolute paths of its documents (a QDataStream of a QStringList
// after a magic number); the running program opens them and answers with the titles of the windows
// it opened.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Opens handed-over documents and answers the titles of the windows opened.
    using Handler = std::function<QStringList(const QStringList& absolutePaths)>;

    explicit SingleInstance(Handler handler, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user's running program, in the user's runtime folder.
    static QString serverName();

    // Offers the documents to a running program. True when one took them; `answer` then holds the
    // titles it opened. False when none listens (or one that does stays silent past the timeout).
    static bool handOver(const QStringList& absolutePaths, int timeoutMs = 10000, QStringList* answer = nullptr);

    // Starts listening; a socket left behind by a program that ended without cleaning up is replaced.
    // False when another program listens already (it appeared after this launch looked).
    bool listen();
    bool isListening() const;

private:
    void serve(QLocalSocket* socket);

    Handler m_handler;
    QLocalServer* m_server = nullptr;
};
