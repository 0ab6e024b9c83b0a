#pragma once

#include <QString>
#include <QStringList>

// The program's command line: document names, rundowns on a server, and the two options every desktop
// program answers. Names after "--" are documents even when they look like options.
namespace CommandLine {

enum class Action { Run, Help, Version, Error };

// `--server CONNINFO NAME`: the rundown NAME on the server CONNINFO (as libpq takes it).
struct ServerRundown {
    QString conninfo;
    QString name;
    bool operator==(const ServerRundown&) const = default;
};

struct Parsed {
    Action action = Action::Run;
    QStringList documents;        // as given, in order
    QList<ServerRundown> servers; // as given, in order
    bool drive = false;           // --drive: commands on standard input (for tests)
    QString error;                // with Action::Error: what was wrong
};

// arguments: without the program's own name. --help and --version win over any other option.
Parsed parse(const QStringList& arguments);
QString usage();
QString version();

} // namespace CommandLine
