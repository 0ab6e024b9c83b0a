#pragma once

#include "model/RundownDocument.h"
#include "support/TestSupport.h"
#include "ui/PrintDialogs.h"
#include "ui/app/MyApp.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>

#include <memory>

// Print dialogs that are always cancelled: these tests never reach a printer.
class NoPrintDialogs : public PrintDialogs {
public:
    bool pageSetup(QPrinter&) override { return false; }
    bool print(QPrinter&) override { return false; }
};

// The application on test seams, started as the program starts: one empty rundown window.
struct AppFixture : SeamsFixture {
    NoPrintDialogs printDialogs;
    std::unique_ptr<MyApp> app;

    AppFixture() {
        MyApp::Seams seams;
        seams.clock = &clock;
        seams.dialogs = &dialogs;
        seams.measurer = &measurer;
        seams.printDialogs = &printDialogs;
        seams.openUrl = [](const QUrl&) { return true; };
        app = std::make_unique<MyApp>(seams, dir.path());
        app->Event_Open();
    }
    Window1* front() { return app->frontWindow(); }
    RundownDocument& doc() { return front()->document(); }
    // The menu or toolbar item of that name in window w; a test naming one that does not exist stops.
    QAction* item(Window1* w, const char* name) {
        QAction* a = w->findChild<WindowCommands*>()->action(QString::fromLatin1(name));
        if (!a)
            qFatal("no item %s", name);
        return a;
    }
    void trigger(const char* name) { item(front(), name)->trigger(); }
};
