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
    for (const QString& arg : arguments) {
        if (onlyNames || !arg.startsWith(u'-')) {
            out.documents.append(arg);
        } else if (arg == QLatin1String("--")) {
            onlyNames = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            version = true;
        } else if (out.error.isEmpty()) {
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
    return QStringLiteral("Usage: kestrel-rundown [options] [--] [document.rdk ...]\n"
                          "Edits the rundowns of a TV or radio news show. Each document opens in a window\n"
                          "of its own; when the program runs already, it opens them there.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "  --             the names that follow are documents, even if they start with -\n");
}

QString version() {
    return QStringLiteral("Kestrel Rundown " KESTREL_LONG_VERSION "\n");
}

} // namespace CommandLine
