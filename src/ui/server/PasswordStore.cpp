/*
 * Keeps connection passwords in the desktop keyring through QtKeychain jobs that start at once,
 * answer later and delete themselves when done. One function-local static store serves the whole
 * program. Entries are keyed by user, host, port and database. An empty host or port is filled
 * with a default, so a blank field and the same value typed out share one entry. Reads answer
 * through a callback tied to a context object, while writes and removals report nothing back.
 */
#include "ui/server/PasswordStore.h"

#include <QObject>

#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Kestrel Rundown");

// The QtKeychain jobs delete themselves once finished.
class KeychainPasswordStore : public PasswordStore {
public:
    void read(const QString& key, QObject* context, ReadDone done) override {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        prepare(*job, key);
        // Qt drops the connection when `context`, its receiver, is destroyed. Any job error,
        // including no entry or no keyring, answers nullopt.
        QObject::connect(job, &QKeychain::Job::finished, context, [job, done = std::move(done)] {
            if (job->error() == QKeychain::NoError)
                done(job->textData());
            else
                done(std::nullopt);
        });
        job->start();
    }
    void write(const QString& key, const QString& password) override {
        auto* job = new QKeychain::WritePasswordJob(kService);
        prepare(*job, key);
        job->setTextData(password);
        job->start();
    }
    void remove(const QString& key) override {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        prepare(*job, key);
        job->start();
    }

private:
    static void prepare(QKeychain::Job& job, const QString& key) {
        job.setAutoDelete(true);
        // Without a keyring the password is not kept at all, never in a plain file instead.
        job.setInsecureFallback(false);
        job.setKey(key);
    }
};

} // namespace

QString PasswordStore::keyFor(const ConnInfo::Fields& fields) {
    // Example: user "ann", empty host and port, database "news" gives "ann@localhost:5432/news".
    const QString host = fields.host.isEmpty() ? QStringLiteral("localhost") : fields.host;
    const QString port = fields.port.isEmpty() ? QStringLiteral("5432") : fields.port;
    return QStringLiteral("%1@%2:%3/%4").arg(fields.user, host, port, fields.database);
}

PasswordStore& PasswordStore::keyring() {
    static KeychainPasswordStore store;
    return store;
}
