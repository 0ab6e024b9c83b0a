/*
 * Reads the argument list in one pass from left to right. Plain words, and every word after "--",
 * become document names; known options set flags; the first unknown or incomplete option is kept
 * as the error. The action is chosen only after the whole list is read, so help beats version,
 * version beats an error, and their position does not matter. The version text is fixed at compile
 * time, and a build without it stops with an error.
 */
#include "ui/app/CommandLine.h"

#ifndef KESTREL_LONG_VERSION
#error "KESTREL_LONG_VERSION (the program's version text) is set by the build"
#endif

namespace CommandLine {

Parsed parse(const QStringList& arguments) {
    Parsed out;
    bool help = false;
    bool version = false;
    bool onlyNames = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A lone "-" starts with a dash and so counts as an unknown option; an empty word counts
        // as a document.
        if (onlyNames || !arg.startsWith(u'-')) {
            out.documents.append(arg);
        } else if (arg == QLatin1String("--")) {
            onlyNames = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            version = true;
        } else if (arg == QLatin1String("--drive")) {
            out.drive = true;
        } else if (arg == QLatin1String("--server")) {
            // Both words are taken as they are, even when they start with "-".
            if (i + 2 < arguments.size() && !arguments[i + 2].isEmpty()) {
                // Example: "--server host=db show" takes both following words and skips past them;
                // the connection word may be empty but the name may not.
                out.servers.append({arguments[i + 1], arguments[i + 2]});
                i += 2;
            } else if (out.error.isEmpty()) {
                out.error = QStringLiteral("--server needs a connection and a rundown name");
                // Jumping to the end stops the parse, so words after a bad --server, even --help,
                // are not read.
                i = arguments.size();
            }
        } else if (out.error.isEmpty()) {
            // Only the first error is kept; later unknown options are passed over.
            out.error = QStringLiteral("unknown option \"%1\"").arg(arg);
        }
    }
    if (help)
        out.action = Action::Help;
    else if (version)
        out.action = Action::Version;
    else if (!out.error.isEmpty())
        out.action = Action::Error;
    return out;
}

QString usage() {
    return QStringLiteral("Usage: kestrel-rundown [options] [--server CONNINFO NAME ...] [--] [document.rdk ...]\n"
                          "Edits the rundowns of a TV or radio news show. Each document opens in a window\n"
                          "of its own; when the program runs already, it opens them there.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "  --server CONNINFO NAME\n"
                          "                 open the rundown NAME shared on a PostgreSQL server; CONNINFO as\n"
                          "                 libpq takes it (postgresql://user@host/db or host=... dbname=...).\n"
                          "                 (repeatable). Such a launch runs as a program of its own, so that\n"
                          "                 several on one machine can share a rundown.\n"
                          "  --             the names that follow are documents, even if they start with -\n"
                          "  --drive        for tests: take commands on standard input, one a line, and\n"
                          "                 answer them on standard output; runs as a program of its own\n");
}

QString version() {
    return QStringLiteral("Kestrel Rundown " KESTREL_LONG_VERSION "\n");
}

} // namespace CommandLine
