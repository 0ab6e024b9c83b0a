/*
 * Starts the command-line program as a child process with its own configuration and runtime
 * folders and Qt's offscreen platform, then collects its exit status and both output streams.
 */
#include "support/CliRunner.h"

#include <QProcess>

CliRun runCli(const QStringList& args, const QString& configHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KESTREL_CLI_PATH), args);
    // After 30 seconds the run counts as unfinished and keeps status -1.
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}
