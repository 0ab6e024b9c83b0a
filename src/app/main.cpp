#include "ui/app/CommandLine.h"
#include "ui/app/DriveChannel.h"
#include "ui/app/MyApp.h"
#include "ui/app/SingleInstance.h"
#include "ui/window/RDTB.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// Help and version need no display: answered before the application starts.
int answered(const CommandLine::Parsed& parsed) {
    const QString text = parsed.action == CommandLine::Action::Help ? CommandLine::usage() : CommandLine::version();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    if (const CommandLine::Parsed early = CommandLine::parse(raw);
        early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version)
        return answered(early);

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Rundown"));
    QApplication::setOrganizationName(QStringLiteral("Kestrel"));
    QApplication::setDesktopFileName(QStringLiteral("kestrel-rundown"));
    QApplication::setWindowIcon(RDTB::icon("kestrel-rundown"));
    // The program ends with its last rundown window (MyApp says when), not with its last window of
    // any kind: a help window left open must not keep it running, nor end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The options Qt knows (-platform, -style, ...) have been taken out by now.
    const CommandLine::Parsed parsed = CommandLine::parse(qapp.arguments().mid(1));
    if (parsed.action == CommandLine::Action::Error) {
        std::fprintf(stderr, "kestrel-rundown: %s\n%s", qPrintable(parsed.error), qPrintable(CommandLine::usage()));
        return 2;
    }
    // Documents named on the command line: that is how the desktop hands them over.
    QStringList documents;
    for (const QString& arg : parsed.documents)
        documents.append(QFileInfo(arg).absoluteFilePath());

    // Driven by a test: the windows' questions take the answers given on standard input.
    std::unique_ptr<DriveChannel> drive;
    MyApp::Seams seams;
    if (parsed.drive) {
        drive = std::make_unique<DriveChannel>();
        seams.dialogs = &drive->dialogs();
    }
    MyApp app(seams, QString());
    SingleInstance server([&app](const QStringList& paths) { return app.openDocuments(paths); });
    // A program of this user already runs: it takes the documents, and this launch is done. One that
    // appears between the look and the listen is asked again: there is never a second copy.
    // A launch on a server rundown runs as a program of its own (several share one rundown): it hands
    // nothing over, and takes later launches' documents only when no other program does.
    for (int attempt = 0;; ++attempt) {
        if (!parsed.servers.isEmpty() || drive) {
            server.listen();
            break;
        }
        if (SingleInstance::handOver(documents))
            return 0;
        if (server.listen() || attempt == 2)
            break;
    }
    QObject::connect(&app, &MyApp::finished, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, &MyApp::Event_Close);

    // Holding Alt (the Option key of a Mac keyboard) while the program starts offers to reset the
    // preferences.
    const bool resetRequested = QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::MetaModifier);
    app.Event_Open(documents, resetRequested, parsed.servers);
    if (drive)
        drive->start(app);
    return qapp.exec();
}
