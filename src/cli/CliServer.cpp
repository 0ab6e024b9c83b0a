/*
 * Lets the reading commands take a rundown from a shared server instead of a file, and lists and
 * uploads rundowns there. takeServerOption pulls "--server CONNINFO" out of the arguments into one
 * process-wide connection string. readsFromServer then sends HeadlessRundown::open through
 * openFromServer, which loads the rundown by name and opens it through a temporary document file.
 * list and upload take the option themselves and exit 2 on bad arguments and 1 on a server or file
 * failure.
 */
#include "cli/CliCommands.h"

#include "files/DocumentFile.h"
#include "rundown/RundownColumns.h"
#include "server/SharedStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// The server `show`, `export` and `print` read from instead of a file; empty: files.
QString& serverConnInfo() {
    // Set by takeServerOption; read by readsFromServer, openFromServer, list and upload.
    static QString conninfo;
    return conninfo;
}

void tellError(Cli::Streams io, QString message) {
    io.err << "kestrel-rundown-cli: " << message.replace(u'\n', u' ') << '\n';
}
} // namespace

bool Cli::takeServerOption(QStringList& args, Streams io) {
    // Only the first "--server" is taken; a second one stays in the list and is left to the
    // caller's own argument checks.
    const qsizetype i = args.indexOf(QStringLiteral("--server"));
    if (i < 0)
        return true;
    if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        io.err << "kestrel-rundown-cli: --server needs a connection (a postgresql:// address or key=value words)\n"
               << usage();
        return false;
    }
    serverConnInfo() = args[i + 1];
    // Removes the option and its value together, so the command sees only its own arguments.
    args.remove(i, 2);
    return true;
}

bool Cli::HeadlessRundown::openFromServer(const QString& name, Streams io) {
    SharedStore store;
    if (!store.open(serverConnInfo())) {
        tellError(io, store.lastError());
        return false;
    }
    const std::optional<SharedRundown> rundown = store.load(name);
    if (!rundown) {
        tellError(io, store.lastError());
        return false;
    }
    // The rundown is read the way a document is, so it shows, exports and prints as its file would.
    QTemporaryDir dir;
    QString fileName = name;
    // A slash would name a subfolder, so "news/late" is written as "news_late.rdk".
    fileName.replace(u'/', u'_');
    const QString path = dir.filePath(fileName + QStringLiteral(".rdk"));
    QFile file(path);
    // The directory and the copy in it are removed when this function returns, whether or not the
    // open succeeded.
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(rundown->toDocument()) < 0) {
        tellError(io, QStringLiteral("could not keep a copy of the rundown: ") + file.errorString());
        return false;
    }
    file.close();
    if (doc.opentable(path))
        return true;
    tellError(io, doc.lastError());
    return false;
}

bool Cli::readsFromServer() {
    return !serverConnInfo().isEmpty();
}

// list --server CONNINFO: the rundowns on the server, one a line: name, air date, last change (UTC).
int Cli::list(const QStringList& args, Streams io) {
    QStringList rest = args;
    if (!takeServerOption(rest, io))
        return 2;
    if (!rest.isEmpty() || serverConnInfo().isEmpty()) {
        io.err << usage();
        return 2;
    }
    SharedStore store;
    if (!store.open(serverConnInfo())) {
        tellError(io, store.lastError());
        return 1;
    }
    const auto rundowns = store.list();
    if (!rundowns) {
        tellError(io, store.lastError());
        return 1;
    }
    // Fields are separated by TAB: the air date as an ISO date, and the change time converted to
    // UTC.
    for (const SharedRundownInfo& r : *rundowns)
        io.out << r.name << '\t' << r.airDate.toString(Qt::ISODate) << '\t' << r.updatedAt.toUTC().toString(Qt::ISODate)
               << '\n';
    io.out.flush();
    return 0;
}

// upload --server CONNINFO [--replace] FILE [NAME]: puts the document on the server under NAME (the file's
// name without its extension when none is given).
int Cli::upload(const QStringList& args, Streams io) {
    QStringList rest = args;
    if (!takeServerOption(rest, io))
        return 2;
    // Every "--replace" is removed, wherever it stands among the arguments.
    const bool replace = rest.removeAll(QStringLiteral("--replace")) > 0;
    for (const QString& a : rest)
        if (a.startsWith(u'-') && a.size() > 1) {
            io.err << "kestrel-rundown-cli: unknown option " << a << '\n' << usage();
            return 2;
        }
    if (serverConnInfo().isEmpty() || rest.isEmpty() || rest.size() > 2) {
        io.err << usage();
        return 2;
    }
    const QString file = rest[0];
    // Without a NAME, the name is everything before the last dot, so "late.v2.rdk" uploads as
    // "late.v2".
    const QString name = rest.size() > 1 ? rest[1] : QFileInfo(file).completeBaseName();
    DocumentFile::Contents contents;
    QString error;
    if (!DocumentFile::readFile(file, RundownColumns::Count, &contents, &error)) {
        tellError(io, QStringLiteral("the rundown \"%1\" could not be read: %2").arg(file, error));
        return 1;
    }
    SharedStore store;
    if (!store.open(serverConnInfo())) {
        tellError(io, store.lastError());
        return 1;
    }
    const SharedRundown rundown = SharedRundown::fromContents(name, contents);
    if (!store.upload(rundown, replace ? SharedStore::Replace::Yes : SharedStore::Replace::No)) {
        QString message = store.lastError();
        // The hint is added only when the store's message says the name is taken and --replace was
        // not given.
        if (!replace && message.contains(QLatin1String("already on the server")))
            message += QStringLiteral(" Give --replace to replace it.");
        tellError(io, message);
        return 1;
    }
    return 0;
}
