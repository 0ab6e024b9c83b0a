/*
 * Parses the command line, prepares a Qt environment with no display and hands each command to its
 * Cli function, whose return value is the exit status. The status is 0 on success, 2 for a usage
 * error and 1 for a failure.
 */
#include "cli/CliCommands.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>

QString Cli::usage() {
    return QStringLiteral("usage: kestrel-rundown-cli show [--show-length SECONDS] [--renumber] FILE\n"
                          "       kestrel-rundown-cli export [--bom] FILE OUT.csv|OUT.xlsx|OUT.xls\n"
                          "       kestrel-rundown-cli import IN.csv OUT.rdk\n"
                          "       kestrel-rundown-cli print [--font-size N] [--page-setup TEXT] FILE OUT.pdf\n"
                          "       kestrel-rundown-cli list --server CONNINFO\n"
                          "       kestrel-rundown-cli upload --server CONNINFO [--replace] FILE [NAME]\n"
                          "       kestrel-rundown-cli --help\n"
                          "show, export and print read the rundown NAME from a server with --server CONNINFO NAME\n"
                          "in place of FILE. CONNINFO is a postgresql:// address or libpq's key=value words.\n");
}

int main(int argc, char** argv) {
    // Printing needs fonts and a paint device, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session (cron, CI) Qt would warn on stderr about the missing runtime folder, which a
    // caller reading our one-line errors does not want: give it a private one.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // One folder per user id, so users sharing a machine do not collide.
        const QString runtime = QDir::temp().filePath(QStringLiteral("kestrel-runtime-%1").arg(getuid()));
        // The folder gets owner-only permissions. The variable is set only when both the folder
        // and its permissions could be made; otherwise Qt is left to warn.
        if (QDir().mkpath(runtime) &&
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first argument is the program itself.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << Cli::usage();
        return 2;
    }
    const QString command = args.takeFirst();
    Cli::Streams io{out, err};
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << Cli::usage();
        return 0;
    }
    // list and upload take --server themselves, since they require it.
    if (command == QLatin1String("list"))
        return Cli::list(args, io);
    if (command == QLatin1String("upload"))
        return Cli::upload(args, io);
    // For the reading commands the server option is taken out here, before their own parsing.
    // import is not among them, so a "--server" given to import stays in its arguments and is
    // refused there as a usage error.
    if ((command == QLatin1String("show") || command == QLatin1String("export") || command == QLatin1String("print")) &&
        !Cli::takeServerOption(args, io))
        return 2;
    if (command == QLatin1String("show"))
        return Cli::show(args, io);
    if (command == QLatin1String("export"))
        return Cli::exportWorkbook(args, io);
    if (command == QLatin1String("import"))
        return Cli::importCsv(args, io);
    if (command == QLatin1String("print"))
        return Cli::print(args, io);
    err << Cli::usage();
    return 2;
}
