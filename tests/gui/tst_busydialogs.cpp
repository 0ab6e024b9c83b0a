// Real modal dialogs in one window while another one quits, closes or takes a hand-over: the dialog's
// window and document must outlive it, and nothing ends the program meanwhile.
#include "files/RecoveryStore.h"
#include "model/DocumentAutosave.h"
#include "model/RundownDocument.h"
#include "support/ModalDialogs.h"
#include "support/TestSupport.h"
#include "ui/app/MyApp.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kSample = QStringLiteral(KESTREL_TEST_DATA "/sample.rdk");

void flushDeletes() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The application with its real dialogs, in a temporary preferences folder.
struct RealApp {
    QTemporaryDir dir;
    FixedClock clock;
    FixedTextMeasurer measurer;
    std::unique_ptr<MyApp> app;

    RealApp() {
        MyApp::Seams seams;
        seams.clock = &clock;
        seams.measurer = &measurer;
        app = std::make_unique<MyApp>(seams, dir.path());
        app->Event_Open();
    }
    QAction* item(Window1* w, const char* name) {
        return w->findChild<WindowCommands*>()->action(QString::fromLatin1(name));
    }
    // A window whose document has been written, so closing it asks nothing.
    Window1* savedWindow(const QString& name) {
        Window1* w = app->newWindow();
        if (!w->document().savetable(dir.filePath(name)))
            qFatal("could not save %s", qPrintable(name));
        return w;
    }
    // The empty first window goes without a prompt.
    void closeQuietly(Window1* w) {
        w->document().setSaveflag(true);
        w->close();
        flushDeletes();
    }
    void activate(Window1* w) {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &e);
    }
};

} // namespace

class TstBusyDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quitWhileAnotherWindowsDialogRuns_data();
    void quitWhileAnotherWindowsDialogRuns();
    void quitWhileASavePromptIsOpenKeepsTheEditsAndTheirCopy();
    void closingTheLastWindowWaitsForTheDialog();
};

void TstBusyDialogs::quitWhileAnotherWindowsDialogRuns_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"open", "save as", "export", "page setup", "print", "preview", "message box"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Window A runs a dialog; Quit from window B, closing A and a hand-over all wait for it. Once it ends,
// the handed-over document opens and Quit goes through.
void TstBusyDialogs::quitWhileAnotherWindowsDialogRuns() {
    QFETCH(QString, kind);
    RealApp f;
    Window1* first = f.app->frontWindow();
    QPointer<Window1> a = f.savedWindow(QStringLiteral("a.rdk"));
    QPointer<Window1> b = f.savedWindow(QStringLiteral("b.rdk"));
    f.closeQuietly(first);
    f.activate(a);
    QCOMPARE(f.app->frontWindow(), a.data());
    QSignalSpy finished(f.app.get(), &MyApp::finished);
    const QString handed = f.dir.filePath(QStringLiteral("handed.rdk"));
    QVERIFY(QFile::copy(kSample, handed));

    const std::function<void()> command = [&] {
        if (kind == "open")
            f.app->openfile();
        else if (kind == "save as")
            f.item(a, "MenuSaveAs")->trigger();
        else if (kind == "export")
            f.item(a, "MenuExportExcel")->trigger();
        else if (kind == "page setup")
            f.item(a, "MenuPagesetup")->trigger();
        else if (kind == "print")
            f.item(a, "Menuprint")->trigger();
        else if (kind == "preview")
            f.item(a, "MenuPrintPreview")->trigger();
        else
            a->document().dialogs()->inform(QStringLiteral("A message"));
    };
    bool quitRefused = false, closeRefused = false, handOverWaited = false, stillThere = false;
    QVERIFY(withModalDialog(command, [&](QWidget*) {
        f.item(b, "MenuQuit")->trigger();
        flushDeletes();
        quitRefused = finished.isEmpty() && !f.app->globals().oktoquit();
        closeRefused = !a->close();
        handOverWaited = f.app->openDocuments({handed}).isEmpty() && f.app->windows().size() == 2;
        flushDeletes();
        stillThere = a && b && a->isVisible() && b->isVisible();
    }));
    QVERIFY(quitRefused);
    QVERIFY(closeRefused);
    QVERIFY(handOverWaited);
    QVERIFY(stillThere);

    flushDeletes();
    QVERIFY(a && b);
    QTRY_COMPARE(f.app->windows().size(), 3); // the handed-over document, once the dialog was gone
    QCOMPARE(finished.size(), 0);
    for (Window1* w : f.app->windows())
        w->document().setSaveflag(true);
    QVERIFY(f.app->doquit());
    QCOMPARE(finished.size(), 1);
}

// The person has not answered A's save prompt when Quit comes from B: the program keeps running, the
// prompt stays, and the recovery copy of A's edits stays until the person decides.
void TstBusyDialogs::quitWhileASavePromptIsOpenKeepsTheEditsAndTheirCopy() {
    RealApp f;
    QPointer<Window1> a = f.app->frontWindow();
    QPointer<Window1> b = f.savedWindow(QStringLiteral("b.rdk"));
    a->document().myaddrow();
    auto* autosave = a->findChild<DocumentAutosave*>();
    QVERIFY(autosave->writeNow());
    const QString copy = RecoveryStore(f.dir.filePath(QStringLiteral("recovery"))).documentPath(autosave->id());
    QVERIFY(QFile::exists(copy));
    QSignalSpy finished(f.app.get(), &MyApp::finished);

    bool quitRefused = false, promptStays = false;
    QString promptTitle;
    QVERIFY(withModalDialog([&] { QVERIFY(!a->close()); },
                            [&](QWidget* prompt) {
                                promptTitle = prompt->windowTitle();
                                f.item(b, "MenuQuit")->trigger();
                                flushDeletes();
                                quitRefused = finished.isEmpty() && a && b;
                                promptStays = prompt->isVisible() && QFile::exists(copy);
                            }));
    QVERIFY(quitRefused);
    QVERIFY(promptStays);
    QCOMPARE(promptTitle, a->windowTitle().remove(QStringLiteral("[*]")));
    flushDeletes();
    QVERIFY(a && b);
    QCOMPARE(finished.size(), 0);
    QVERIFY(QFile::exists(copy)); // cancelled: the edits are still only in the window and the copy
}

// The last rundown window closes while an application dialog is open: the program ends only once the
// dialog is done.
void TstBusyDialogs::closingTheLastWindowWaitsForTheDialog() {
    RealApp f;
    Window1* first = f.app->frontWindow();
    QPointer<Window1> w = f.savedWindow(QStringLiteral("only.rdk"));
    f.closeQuietly(first);
    QSignalSpy finished(f.app.get(), &MyApp::finished);
    bool closed = false, waited = false;
    QVERIFY(withModalDialog([&] { f.app->globals().dialogs()->inform(QStringLiteral("Application message")); },
                            [&](QWidget*) {
                                closed = w->close();
                                flushDeletes();
                                waited = !w && finished.isEmpty();
                            }));
    QVERIFY(closed);
    QVERIFY(waited);
    QTRY_COMPARE(finished.size(), 1);
}

QTEST_MAIN(TstBusyDialogs)
#include "tst_busydialogs.moc"
