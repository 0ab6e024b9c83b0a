#include "ui/app/MyApp.h"
#include "ui/app/SingleInstance.h"
#include "ui/window/RDTB.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Rundown"));
    QApplication::setOrganizationName(QStringLiteral("Kestrel"));
    QApplication::setDesktopFileName(QStringLiteral("kestrel-rundown"));
    QApplication::setWindowIcon(RDTB::icon("kestrel-rundown"));
    // The program ends with its last rundown window (MyApp says when), not with its last window of
    // any kind: a help window left open must not keep it running, nor end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Documents named on the command line: that is how the desktop hands them over.
    QStringList documents;
    for (const QString& arg : qapp.arguments().mid(1))
        documents.append(QFileInfo(arg).absoluteFilePath());

    // A program of this user already runs: it opens the documents, and this launch is done.
    if (SingleInstance::handOver(documents))
        return 0;

    MyApp app;
    SingleInstance server([&app](const QStringList& paths) { return app.openDocuments(paths); });
    server.listen();
    QObject::connect(&app, &MyApp::finished, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, &MyApp::Event_Close);

    // Holding Alt (the Option key of a Mac keyboard) while the program starts offers to reset the
    // preferences.
    const bool resetRequested = QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::MetaModifier);
    app.Event_Open(documents, resetRequested);
    return qapp.exec();
}
