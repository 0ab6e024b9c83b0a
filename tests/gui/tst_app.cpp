/*
 * Drives the whole application through its test seams: start-up, menus and their states, windows,
 * saving, quitting, the toolbar, keys, auxiliary windows, export, printing, the command line and
 * the single-instance hand-over. AppFixture builds a MyApp whose clock, dialogs, measurer and
 * print dialogs are fakes, and records the URLs it opens and the previews it paints. Tests queue
 * dialog answers and paths in the fixture before triggering a command by object name, then read
 * back what was asked. The hand-over and command-line tests instead launch the built program as a
 * separate process, with its own runtime and configuration folders.
 */
#include "feedback/feedback_win.h"
#include "model/RundownDocument.h"
#include "support/ProgramHome.h"
#include "support/TestSupport.h"
#include "ui/PrintDialogs.h"
#include "ui/app/CommandLine.h"
#include "ui/app/MyApp.h"
#include "ui/app/SingleInstance.h"
#include "ui/editing/WasteEdit.h"
#include "ui/grid/StyleGridView.h"
#include "ui/window/RDTB.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowCommands.h"
#include "ui/window/WindowMenuItem.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace C = RundownColumns;
using Button = Dialogs::Button;

namespace {

// Joined at compile time from the test-data macro; several tests open this document or copy it.
const QString kSample = QStringLiteral(KESTREL_TEST_DATA "/sample.rdk");

// Page setup and print answered in advance; a confirmed print goes into a PDF file.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    // Empty means the print dialog is cancelled; set to a file, the print is accepted and goes
    // there as PDF.
    QString pdfPath;
    // Counts every print request, cancelled ones included.
    int prints = 0;
    // Page setup is always cancelled.
    bool pageSetup(QPrinter&) override { return false; }
    bool print(QPrinter& printer) override {
        ++prints;
        if (pdfPath.isEmpty())
            return false;
        // Redirecting the printer to a PDF file lets tests count pages afterwards with pdfPages.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return true;
    }
};

// The application on test seams, in a temporary preferences folder, started as the program starts.
struct AppFixture : SeamsFixture {
    // These members, and the SeamsFixture ones before them, are declared before app, so they are
    // built before and destroyed after the application that holds pointers to them.
    ScriptedPrintDialogs printDialogs;
    QList<QUrl> opened;
    int previews = 0;
    std::unique_ptr<MyApp> app;

    explicit AppFixture(const QStringList& documents = QStringList()) {
        MyApp::Seams seams;
        seams.clock = &clock;
        seams.dialogs = &dialogs;
        seams.measurer = &measurer;
        seams.printDialogs = &printDialogs;
        // Records the URL instead of opening a browser, and reports success.
        seams.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        // Stands in for the preview dialog: paints every page at once into preview.pdf in the
        // fixture folder and counts the call.
        seams.preview = [this](QPrinter& printer, const WindowCommands::PaintPages& paint) {
            ++previews;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
            paint(&printer);
        };
        // The application keeps its preferences in dir, the temporary folder from SeamsFixture.
        app = std::make_unique<MyApp>(seams, dir.path());
        // Opened as at program start: an empty list leaves one empty window, and each document
        // that cannot be read gives one informed message, as the start-up rows expect.
        app->Event_Open(documents);
    }
    Window1* front() { return app->frontWindow(); }
    // An item of a window's menus or toolbar, or an application action.
    QAction* item(Window1* w, const char* name) {
        auto* commands = w->findChild<WindowCommands*>();
        // A window without WindowCommands or an unknown name stops the run with qFatal, so a
        // misspelt name cannot pass as a null action.
        QAction* a = commands ? commands->action(QString::fromLatin1(name)) : nullptr;
        if (!a)
            qFatal("no item %s", name);
        return a;
    }
    void trigger(const char* name) { item(front(), name)->trigger(); }
    QMenu* menu(Window1* w, const char* name) {
        return w->findChild<WindowCommands*>()->menu(QString::fromLatin1(name));
    }
    QStringList titles() {
        QStringList out;
        for (Window1* w : app->windows())
            out.append(w->windowTitle().remove(QStringLiteral("[*]")));
        return out;
    }
    void fill(Window1* w, int rows) {
        QStringList lines;
        for (int i = 1; i <= rows; ++i)
            lines.append(QStringLiteral("|Story %1|||||||0:30|||").arg(i));
        addRowsAsRead(w->document(), lines);
        w->document().additup(1);
    }
    QStringList slugs(Window1* w) {
        QStringList out;
        // Rows are numbered from 1 to Rows() inclusive.
        for (int y = 1; y <= w->document().rundown().Rows(); ++y)
            out.append(w->document().rundown().CellText(C::Slug, y));
        return out;
    }
};

int pdfPages(const QByteArray& pdf) {
    // The lookahead keeps /Type /Pages, the page-tree node, from matching, so only page objects
    // count. Latin-1 maps each byte to one character, so binary streams do not break the search;
    // the static expression is compiled once.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

QStringList texts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class TstApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strangersOnTheSocketAreCutOff_data();
    void strangersOnTheSocketAreCutOff();
    void startupOpensDocumentsOrOneEmptyWindow_data();
    void startupOpensDocumentsOrOneEmptyWindow();
    void menusAsTheTableGivesThem();
    void newAndOpenMakeWindowsOfTheirOwn();
    void saveAsThenSave();
    void quitAsksEachWindowFrontToBack_data();
    void quitAsksEachWindowFrontToBack();
    void closingTheLastWindowEndsTheProgram();
    void windowsMenuFollowsTitlesAndBringsForward();
    void menuStatesFollowTheFrontWindow();
    void toolbarRoutesByName_data();
    void toolbarRoutesByName();
    void skipButtonRelabels();
    void shortcuts_data();
    void shortcuts();
    void editItemsActOnTheFocusedEditor();
    void undoKeysActOnTheEditorOrTheRundown();
    void auxiliaryWindowsExistOnce();
    void onlineGuideOpensInTheBrowser();
    void exportToExcel_data();
    void exportToExcel();
    void printCommandsReachThePrinter();
    void printOneNeedsACurrentRow();
    void secondLaunchHandsOverItsDocument();
    void handOverIsAnsweredBeforeTheDocumentsOpen();
    void aMissingHandedOverDocumentNeverStartsASecondCopy();
    void commandLine_data();
    void commandLine();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void unsentFeedbackIsAskedAboutBeforeTheEnd_data();
    void unsentFeedbackIsAskedAboutBeforeTheEnd();
};

// ---- Start-up ------------------------------------------------------------------------------------

void TstApp::startupOpensDocumentsOrOneEmptyWindow_data() {
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QStringList>("titles"); // front to back
    QTest::addColumn<int>("errors");
    // Rows give the documents passed at start-up, the titles front to back and the informed
    // messages expected, e.g. a missing file beside a readable one costs one message and no
    // window.
    QTest::newRow("none") << QStringList() << QStringList{"Kestrel Rundown"} << 0;
    QTest::newRow("one") << QStringList{kSample} << QStringList{"Kestrel Rundown: sample.rdk"} << 0;
    QTest::newRow("two, each its own window")
        << QStringList{kSample, kSample} << QStringList{"Kestrel Rundown: sample.rdk", "Kestrel Rundown: sample.rdk"}
        << 0;
    QTest::newRow("unreadable one leaves no window")
        << QStringList{kSample, "/nonexistent/x.rdk"} << QStringList{"Kestrel Rundown: sample.rdk"} << 1;
    QTest::newRow("only unreadable: the empty window")
        << QStringList{"/nonexistent/x.rdk"} << QStringList{"Kestrel Rundown"} << 1;
}

void TstApp::startupOpensDocumentsOrOneEmptyWindow() {
    QFETCH(QStringList, documents);
    QFETCH(QStringList, titles);
    QFETCH(int, errors);
    AppFixture f(documents);
    QCOMPARE(f.titles(), titles);
    QCOMPARE(f.dialogs.informed.size(), errors);
    // True exactly when documents were passed, even if none could be read.
    QCOMPARE(f.app->startedfromdocopen(), !documents.isEmpty());
    QVERIFY(QFile::exists(f.dir.filePath(EasyPrefs::kFileName))); // the store was opened (and created)
}

// ---- Menus ---------------------------------------------------------------------------------------

void TstApp::menusAsTheTableGivesThem() {
    AppFixture f;
    Window1* w = f.front();
    QStringList bar;
    for (QAction* a : w->menuBar()->actions())
        bar.append(a->text());
    // Menu titles keep their mnemonic ampersands.
    QCOMPARE(bar, (QStringList{"&File", "&Edit", "&Rundown", "&Windows", "&Help"}));

    // Each menu is found by object name, and these lists pin the order and separators of every
    // item.
    QCOMPARE(texts(f.menu(w, "UntitledMenu4")), (QStringList{"New",
                                                             "Open",
                                                             "Open from Server...",
                                                             "Open Recent",
                                                             "New from Template",
                                                             "New from This Rundown",
                                                             "Close",
                                                             "Save",
                                                             "Save As...",
                                                             "Save to Server...",
                                                             "Export to Excel",
                                                             "Export As-Run Log...",
                                                             "Save as Template...",
                                                             "Import CSV...",
                                                             "Export CSV...",
                                                             "CSV with Byte-Order Mark",
                                                             "Export XLSX...",
                                                             "-",
                                                             "Page Setup...",
                                                             "Print One",
                                                             "Print...",
                                                             "Print Preview...",
                                                             "-",
                                                             "Edit Inserts",
                                                             "Edit Writers List",
                                                             "-",
                                                             "Preferences",
                                                             "-",
                                                             "Quit"}));
    QCOMPARE(texts(f.menu(w, "UntitledMenu2")), (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Clear", "-",
                                                             "Find...", "Find Next", "-", "Conflict Copies..."}));
    QCOMPARE(texts(f.menu(w, "MenuRundown")), (QStringList{"New Row",
                                                           "Delete Row",
                                                           "Duplicate Row",
                                                           "-",
                                                           "Shift Up",
                                                           "Shift Down",
                                                           "-",
                                                           "Skip",
                                                           "Step Script",
                                                           "Step Video",
                                                           "-",
                                                           "Turn Autopage Off",
                                                           "Renumber Pages",
                                                           "-",
                                                           "Show...",
                                                           "Block Budget...",
                                                           "Start Show",
                                                           "Next",
                                                           "Reset Show",
                                                           "Lock Rundown",
                                                           "Back as Clock Times",
                                                           "-",
                                                           "About Kestrel Rundown..."}));
    QCOMPARE(texts(f.menu(w, "MenuHelp")), (QStringList{"Quick Help", "Online Users Guide", "Feedback"}));

    // Every item is an action of its window named after it; the application's trigger the shared one.
    QCOMPARE(f.menu(w, "MenuRundown")->actions().at(0)->objectName(), QStringLiteral("Menuaddrow"));
    QCOMPARE(f.item(w, "MenuNew")->objectName(), QStringLiteral("MenuNew"));
    // New makes a second window whose actions are objects of its own, distinct from the first
    // window's.
    f.trigger("MenuNew");
    QCOMPARE(f.app->windows().size(), 2);
    QVERIFY(f.item(f.front(), "MenuNew") != f.item(w, "MenuNew"));
    QVERIFY(f.item(f.front(), "Menuaddrow") != f.item(w, "Menuaddrow"));

    // A shared action's key is not ambiguous between the windows that show it.
    Window1* front = f.front();
    front->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(front));
    // One key press on the active second window adds exactly one window, 2 to 3.
    QTest::keyClick(front, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.app->windows().size(), 3);
}

void TstApp::newAndOpenMakeWindowsOfTheirOwn() {
    AppFixture f;
    Window1* first = f.front();
    f.trigger("MenuNew");
    Window1* second = f.front();
    QVERIFY(second != first);
    // Open takes the queued path and opens the sample in a third window in front, while the
    // windows New made stay empty.
    f.dialogs.openPaths = {kSample};
    f.trigger("MenuOpen");
    QCOMPARE(f.titles(), (QStringList{"Kestrel Rundown: sample.rdk", "Kestrel Rundown", "Kestrel Rundown"}));
    Window1* third = f.front();
    QVERIFY(third->document().rundown().Rows() > 0);
    QCOMPARE(first->document().rundown().Rows(), 0);
    QCOMPARE(second->document().rundown().Rows(), 0);

    // Each window's commands act on its own rundown.
    f.item(second, "Menuaddrow")->trigger();
    // The row goes only into the second window's document.
    QCOMPARE(second->document().rundown().Rows(), 1);
    QCOMPARE(first->document().rundown().Rows(), 0);

    // A cancelled Open makes nothing.
    f.trigger("MenuOpen");
    // The one queued path was taken by the first Open, so this Open gets none and adds no window.
    QCOMPARE(f.app->windows().size(), 3);
}

void TstApp::saveAsThenSave() {
    AppFixture f;
    Window1* w = f.front();
    // Two rows mark the document modified and give text to look for in the saved file.
    f.fill(w, 2);
    const QString path = f.dir.filePath(QStringLiteral("show.rdk"));
    f.dialogs.savePaths = {path};
    // Save As takes the queued path and records one suggested name.
    f.trigger("MenuSaveAs");
    QCOMPARE(f.dialogs.suggested, QStringList{"3-7-2026"});
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrel Rundown: show.rdk[*]"));
    // A successful save clears the modified flag; the title keeps Qt's [*] placeholder.
    QVERIFY(!w->isWindowModified());
    QVERIFY(readAll(path).contains("Story 2"));
    // Rows are written with carriage returns, so counting them tracks rows: one more row after
    // Save gives exactly one more.
    const qsizetype lines = readAll(path).count('\r');

    f.trigger("Menuaddrow");
    QVERIFY(w->isWindowModified());
    f.trigger("MenuSave"); // to the same file, with no dialog
    // Still one suggestion: Save reused the path without asking.
    QCOMPARE(f.dialogs.suggested.size(), 1);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(readAll(path).count('\r'), lines + 1);
}

// ---- Quit and closing ----------------------------------------------------------------------------

void TstApp::quitAsksEachWindowFrontToBack_data() {
    QTest::addColumn<QList<Button>>("answers"); // to the front window's prompt, then the back one's
    QTest::addColumn<QStringList>("savePaths");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("left");
    // Cancel stops the quit, Alternate closes without saving, and Action saves through a save
    // dialog fed from savePaths; with none queued the save is cancelled and the quit stops, e.g.
    // the fourth row asks once and leaves both windows.
    QTest::newRow("cancel at the front stops at once") << QList<Button>{Button::Cancel} << QStringList() << 1 << 2;
    QTest::newRow("don't save, then cancel")
        << QList<Button>{Button::Alternate, Button::Cancel} << QStringList() << 2 << 1;
    QTest::newRow("don't save both") << QList<Button>{Button::Alternate, Button::Alternate} << QStringList() << 2 << 0;
    QTest::newRow("save with the save dialog cancelled") << QList<Button>{Button::Action} << QStringList() << 1 << 2;
    QTest::newRow("save, then don't save")
        << QList<Button>{Button::Action, Button::Alternate} << QStringList{"front.rdk"} << 2 << 0;
}

void TstApp::quitAsksEachWindowFrontToBack() {
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, savePaths);
    QFETCH(int, asked);
    QFETCH(int, left);
    AppFixture f;
    f.trigger("MenuNew");
    Window1* front = f.front();
    for (Window1* w : f.app->windows())
        w->document().myaddrow(); // an untouched window closes without asking
    f.dialogs.answers = answers;
    for (const QString& p : savePaths)
        f.dialogs.savePaths.append(f.dir.filePath(p));
    QSignalSpy finished(f.app.get(), &MyApp::finished);

    // Quit is the application's own action, not a window's.
    f.app->action("MenuQuit")->trigger();
    QCOMPARE(f.dialogs.asked.size(), asked);
    // The first prompt is the front window's save question.
    QCOMPARE(f.dialogs.asked.value(0), QStringLiteral("Do you want to save changes to this document before closing?"));
    QCOMPARE(f.app->windows().size(), left);
    // finished is emitted once, only when every window closed.
    QCOMPARE(finished.size(), left == 0 ? 1 : 0);
    if (left == 1)
        QVERIFY(!f.app->windows().contains(front)); // the front one went first
    for (const QString& p : savePaths)
        QVERIFY(QFile::exists(f.dir.filePath(p)));

    // The preferences are written when the application ends.
    QFile::remove(f.dir.filePath(EasyPrefs::kFileName));
    // The file was removed first, so its presence afterwards shows Event_Close wrote it.
    f.app->Event_Close();
    QVERIFY(QFile::exists(f.dir.filePath(EasyPrefs::kFileName)));
}

void TstApp::closingTheLastWindowEndsTheProgram() {
    AppFixture f;
    f.trigger("MenuNew");
    // The guarded pointer turns null if the help window is deleted, so the final check accepts it
    // deleted or hidden.
    const QPointer<QWidget> help = f.app->showWindow(MyApp::AuxWindow::QuickHelp);
    QSignalSpy finished(f.app.get(), &MyApp::finished);
    // One don't-save answer is queued for each window in case closing asks.
    f.dialogs.answers = {Button::Alternate, Button::Alternate};
    f.front()->close();
    // Deferred deletion is flushed so the window is really gone before finished is counted; with
    // one window left, the program does not finish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(finished.size(), 0);
    f.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!help || !help->isVisible()); // closed with the program
}

// ---- Windows menu, menu states -------------------------------------------------------------------

void TstApp::windowsMenuFollowsTitlesAndBringsForward() {
    AppFixture f;
    Window1* back = f.front();
    f.trigger("MenuNew");
    Window1* front = f.front();
    // Save As gives the front window a distinct title to find in the Windows menu.
    f.dialogs.savePaths = {f.dir.filePath(QStringLiteral("late news.rdk"))};
    f.item(front, "MenuSaveAs")->trigger();

    QMenu* windows = f.menu(front, "windowsmenu");
    // Emitting aboutToShow by hand rebuilds the menu without opening it.
    Q_EMIT windows->aboutToShow();
    // The on-air view's entry first, then the separator and the windows.
    const QList<QAction*> all = windows->actions();
    // Four entries: the on-air view item, a separator, then one per window, front first.
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[0]->objectName(), QStringLiteral("MenuOnAirView"));
    const QList<QAction*> entries = all.mid(1);
    QVERIFY(entries[0]->isSeparator());
    QCOMPARE(entries[0]->objectName(), QStringLiteral("awindowmenu"));
    QCOMPARE(entries[1]->text(), QStringLiteral("Kestrel Rundown: late news.rdk"));
    QCOMPARE(entries[2]->text(), QStringLiteral("Kestrel Rundown"));
    // Only the front window's entry is checked.
    QVERIFY(entries[1]->isChecked());
    QVERIFY(!entries[2]->isChecked());
    // Each window entry is a WindowMenuItem holding a guarded pointer to its window.
    QCOMPARE(qobject_cast<WindowMenuItem*>(entries[2])->mywindow.data(), back);

    // Shown again, the menu is rebuilt, not appended to.
    Q_EMIT windows->aboutToShow();
    // A second rebuild still gives four entries, not six.
    QCOMPARE(windows->actions().size(), 4);

    // Choosing an entry brings its window forward.
    windows->actions().at(3)->trigger();
    // Index 3 is the back window's entry; triggering it activates that window, which front() then
    // returns.
    QVERIFY(QTest::qWaitForWindowActive(back));
    QCOMPARE(f.front(), back);
}

void TstApp::menuStatesFollowTheFrontWindow() {
    AppFixture f;
    Window1* w = f.front();
    QAction* autoPage = f.item(w, "MenuAutoPage");
    QAction* renumber = f.item(w, "Menurenumberpages");
    // States refresh on aboutToShow: with autopage on, the item offers to turn it off and Renumber
    // Pages is disabled.
    Q_EMIT f.menu(w, "MenuRundown")->aboutToShow();
    QCOMPARE(autoPage->text(), QStringLiteral("Turn Autopage Off"));
    QVERIFY(!renumber->isEnabled());

    // Turning autopage off flips the text and enables Renumber Pages.
    autoPage->trigger();
    Q_EMIT f.menu(w, "MenuRundown")->aboutToShow();
    QVERIFY(!w->document().autopage());
    QCOMPARE(autoPage->text(), QStringLiteral("Turn Autopage On"));
    QVERIFY(renumber->isEnabled());

    // Renumber Pages numbers the pages once.
    addRowsAsRead(w->document(), {"|One|||||||||||", "|Two|||||||||||"});
    // With autopage off, renumbering writes page numbers into the PG column, checked on row 2.
    renumber->trigger();
    QVERIFY(!w->document().rundown().CellText(C::PG, 2).isEmpty());
}

// ---- Toolbar -------------------------------------------------------------------------------------

void TstApp::toolbarRoutesByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("slugs");
    // Row 2 is selected among Story 1–3: Add puts an empty row after it, Delete removes it, the
    // shifts move it, and the separator, flexible space and Insert button itself change nothing.
    QTest::newRow("Add") << "TBAdd" << QStringList{"Story 1", "Story 2", "", "Story 3"};
    QTest::newRow("Delete") << "TBDel" << QStringList{"Story 1", "Story 3"};
    QTest::newRow("Shift Up") << "TBShiftUp" << QStringList{"Story 2", "Story 1", "Story 3"};
    QTest::newRow("Shift Dwn") << "TBShiftDwn" << QStringList{"Story 1", "Story 3", "Story 2"};
    QTest::newRow("separator") << "ToolItem1" << QStringList{"Story 1", "Story 2", "Story 3"};
    QTest::newRow("flexible space") << "ToolItem2" << QStringList{"Story 1", "Story 2", "Story 3"};
    QTest::newRow("Insert itself") << "TBInsert" << QStringList{"Story 1", "Story 2", "Story 3"};
}

void TstApp::toolbarRoutesByName() {
    QFETCH(QString, name);
    QFETCH(QStringList, slugs);
    AppFixture f;
    Window1* w = f.front();
    f.fill(w, 3);
    w->document().rundown().Selection().Set(C::Slug, 2);
    RDTB* bar = w->findChild<RDTB*>();
    QVERIFY(bar);
    // The handler is called directly with the item looked up by name, as a click on that item
    // would route it.
    bar->RDTB1_Action(bar->item(name));
    QCOMPARE(f.slugs(w), slugs);
}

void TstApp::skipButtonRelabels() {
    AppFixture f;
    Window1* w = f.front();
    f.fill(w, 2);
    w->document().rundown().Selection().Set(C::Slug, 1);
    RDTB* bar = w->findChild<RDTB*>();
    QAction* skip = bar->item(QStringLiteral("TBSkip"));
    // cacheKey identifies the icon, so a changed key shows the button swapped its image.
    const qint64 skipIcon = skip->icon().cacheKey();
    skip->trigger();
    // Skipping marks row 1's Marker column *SKIP, and the toolbar button and menu item both
    // relabel to UnSkip.
    QCOMPARE(w->document().rundown().CellText(C::Marker, 1), QStringLiteral("*SKIP"));
    QCOMPARE(skip->text(), QStringLiteral("UnSkip"));
    QVERIFY(skip->icon().cacheKey() != skipIcon);
    QCOMPARE(f.item(w, "MenuSkip")->text(), QStringLiteral("UnSkip"));
    f.item(w, "MenuSkip")->trigger(); // the menu item toggles back
    QCOMPARE(skip->text(), QStringLiteral("Skip"));

    // The Insert drop-down lists the document's inserts; an entry inserts its row.
    QMenu* inserts = bar->insertMenu();
    // The drop-down has one entry per insert in the document's insert menu, and at least one.
    QCOMPARE(inserts->actions().size(), w->document().insertMenu().size());
    QVERIFY(!inserts->actions().isEmpty());
    const int rows = w->document().rundown().Rows();
    // Emitting triggered with the first entry stands in for choosing it; it adds one row.
    Q_EMIT inserts->triggered(inserts->actions().constFirst());
    QCOMPARE(w->document().rundown().Rows(), rows + 1);
}

// ---- Keys and the Edit menu ----------------------------------------------------------------------

void TstApp::shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("slugs");
    // Rows press a key on the active window with row 2 selected among Story 1–3, e.g. Alt+Up puts
    // Story 2 above Story 1; Ctrl+Z and Ctrl+A must leave the order alone.
    const QStringList same{"Story 1", "Story 2", "Story 3"};
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Ctrl+R adds") << int(Qt::Key_R) << ctrl << QStringList{"Story 1", "Story 2", "", "Story 3"};
    QTest::newRow("Ctrl+D deletes") << int(Qt::Key_D) << ctrl << QStringList{"Story 1", "Story 3"};
    QTest::newRow("Alt+Up shifts up") << int(Qt::Key_Up) << alt << QStringList{"Story 2", "Story 1", "Story 3"};
    QTest::newRow("Alt+Down shifts down") << int(Qt::Key_Down) << alt << QStringList{"Story 1", "Story 3", "Story 2"};
    QTest::newRow("Ctrl+Z moves no row") << int(Qt::Key_Z) << ctrl << same;
    QTest::newRow("Ctrl+A moves no row") << int(Qt::Key_A) << ctrl << same;
}

void TstApp::shortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, slugs);
    AppFixture f;
    Window1* w = f.front();
    f.fill(w, 3);
    w->document().rundown().Selection().Set(C::Slug, 2);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Sent to the window, so whichever window action holds the key runs.
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.slugs(w), slugs);
}

void TstApp::editItemsActOnTheFocusedEditor() {
    AppFixture f;
    Window1* w = f.front();
    f.fill(w, 2);
    w->document().rundown().Selection().Set(C::Slug, 1);
    // A text field over the grid stands for the cell editor.
    auto* editor = new QLineEdit(w);
    // A child at 10,80 so it sits over the grid area; it only has to be a focused text editor for
    // the Edit items to act on it.
    editor->setGeometry(10, 80, 200, 24);
    editor->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Weather"));

    QMenu* edit = f.menu(w, "UntitledMenu2");
    Q_EMIT edit->aboutToShow();
    // Typing makes the editor undoable, so Undo is on; with no selection Cut is off.
    QVERIFY(f.item(w, "EditUndo")->isEnabled());
    QVERIFY(!f.item(w, "EditCut")->isEnabled()); // nothing selected

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); // select all, in the editor
    QCOMPARE(editor->selectedText(), QStringLiteral("Weather"));
    Q_EMIT edit->aboutToShow();
    QVERIFY(f.item(w, "EditCut")->isEnabled());
    // Cut empties the editor, and Paste puts the same text back from the clipboard.
    f.item(w, "EditCut")->trigger();
    QCOMPARE(editor->text(), QString());
    f.item(w, "EditPaste")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("Weather"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); // undo, in the editor
    QCOMPARE(editor->text(), QString());
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 2"})); // and no row moved

    // With no text editor in focus the Edit items are the rundown's: nothing to undo there yet, and the
    // clipboard works on the current cell or rows.
    editor->hide();
    w->setFocus();
    Q_EMIT edit->aboutToShow();
    // Filling rows left nothing undoable in the rundown, so Undo is off.
    QVERIFY(!f.item(w, "EditUndo")->isEnabled());
    QVERIFY(f.item(w, "EditPaste")->isEnabled());
    QVERIFY(f.item(w, "EditCopy")->isEnabled());
}

// Ctrl+Z in an open cell editor takes back typing there and leaves the rundown alone; on the grid it
// takes back the rundown's last edit, and Ctrl+Shift+Z and Ctrl+Y do it again. The Edit menu names it.
void TstApp::undoKeysActOnTheEditorOrTheRundown() {
    AppFixture f;
    Window1* w = f.front();
    RundownDocument& d = w->document();
    f.fill(w, 3);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    d.rundown().Selection().Set(C::Slug, 2);
    // Deleting row 2 through the menu puts one undoable step, named after the command, on the
    // rundown's stack.
    f.trigger("MenuDeleteRow");
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 3"}));
    QMenu* edit = f.menu(w, "UntitledMenu2");
    Q_EMIT edit->aboutToShow();
    QCOMPARE(f.item(w, "EditUndo")->text(), QStringLiteral("Undo Delete Row"));
    QVERIFY(f.item(w, "EditUndo")->isEnabled());
    QVERIFY(!f.item(w, "EditRedo")->isEnabled());

    WasteEdit* editor = w->myeditfield();
    // Opens row 1's slug cell for editing; focus arrives through the event loop, hence the retry.
    w->rundown_OnEditCell(C::Slug, 1, w->rundownView()->cellRect(C::Slug, 1), QString());
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral(" extra"));
    // Ctrl+Z inside the editor takes back the typed text and touches no row.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Story 1"));
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 3"})); // no row came back
    QTest::keyClicks(editor, QStringLiteral("!"));
    // Return commits "Story 1!" to the cell and closes the editor, adding an undoable Typing step.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.slugs(w), (QStringList{"Story 1!", "Story 3"}));
    QVERIFY(!editor->isVisible());
    Q_EMIT edit->aboutToShow();
    QCOMPARE(f.item(w, "EditUndo")->text(), QStringLiteral("Undo Typing"));

    QWidget* grid = w->rundownView();
    grid->setFocus();
    // From the grid, the first Ctrl+Z undoes the typing and the second brings Story 2 back at row
    // 2, which becomes current; Ctrl+Shift+Z then redoes the delete and Ctrl+Y the typing, leaving
    // nothing to redo.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 3"}));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 2", "Story 3"}));
    QCOMPARE(d.currenty(), 2);
    QCOMPARE(f.item(w, "EditRedo")->text(), QStringLiteral("Redo Delete Row"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.slugs(w), (QStringList{"Story 1", "Story 3"}));
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.slugs(w), (QStringList{"Story 1!", "Story 3"}));
    QVERIFY(!f.item(w, "EditRedo")->isEnabled());
}

// ---- Auxiliary windows, online guide -------------------------------------------------------------

void TstApp::auxiliaryWindowsExistOnce() {
    AppFixture f;
    int made = 0;
    // The factory replaces how the Writers window is made and counts each making.
    f.app->setWindowFactory(MyApp::AuxWindow::Writers, [&made](MyApp&) {
        ++made;
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QStringLiteral("WinEditWriters"));
        return w;
    });
    f.trigger("MenuEdWriters");
    QWidget* first = f.app->auxWindow(MyApp::AuxWindow::Writers);
    QVERIFY(first && first->isVisible());
    // A second trigger shows the existing window instead of calling the factory again.
    f.trigger("MenuEdWriters");
    QCOMPARE(f.app->auxWindow(MyApp::AuxWindow::Writers), first);
    QCOMPARE(made, 1);

    // Closed, it is made anew by the next showing.
    const QPointer<QWidget> gone(first);
    first->close();
    // Once deferred deletes run the closed window is deleted, so the guarded pointer is null and
    // the next trigger makes a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    f.trigger("MenuEdWriters");
    QCOMPARE(made, 2);

    // Every application item reaches its window, with no rundown window needed.
    const QList<std::pair<const char*, MyApp::AuxWindow>> items{{"FilePreferences", MyApp::AuxWindow::Preferences},
                                                                {"FileInserts", MyApp::AuxWindow::Inserts},
                                                                {"MenuQHelp", MyApp::AuxWindow::QuickHelp},
                                                                {"MenuAbout", MyApp::AuxWindow::About},
                                                                {"MenuFeedback", MyApp::AuxWindow::Feedback}};
    // Each action is the application's, found through app->action, and must leave its window in
    // auxWindow.
    for (const auto& [name, which] : items) {
        f.app->action(QString::fromLatin1(name))->trigger();
        QVERIFY2(f.app->auxWindow(which), name);
    }
    QVERIFY(f.app->action("MenuQHelp")->shortcuts().contains(QKeySequence(Qt::Key_F1)));
}

void TstApp::onlineGuideOpensInTheBrowser() {
    AppFixture f;
    // The guide's URL goes through the openUrl seam; only its path is compared.
    f.app->action("MenOnlineUsers")->trigger();
    QCOMPARE(f.opened.size(), 1);
    QVERIFY(f.opened[0].isValid());
    QCOMPARE(f.opened[0].path(), QStringLiteral("/software/docs/KestrelRundowndocs.pdf"));
}

// ---- Export and printing -------------------------------------------------------------------------

void TstApp::exportToExcel_data() {
    QTest::addColumn<QString>("file"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("errors");
    // Rows: no path queued, so the save dialog is cancelled; a path in the temporary folder; a
    // path whose folder does not exist, which must give one informed error.
    QTest::newRow("cancelled") << QString() << false << 0;
    QTest::newRow("written") << "show.xls" << true << 0;
    QTest::newRow("unwritable") << "missing folder/show.xls" << false << 1;
}

void TstApp::exportToExcel() {
    QFETCH(QString, file);
    QFETCH(bool, written);
    QFETCH(int, errors);
    AppFixture f;
    f.fill(f.front(), 2);
    // An empty file name queues no path, so the dialog is cancelled.
    const QString path = file.isEmpty() ? QString() : f.dir.filePath(file);
    if (!path.isEmpty())
        f.dialogs.savePaths = {path};
    f.trigger("MenuExportExcel");
    // The name is suggested in every row, cancelled or not.
    QCOMPARE(f.dialogs.suggested, QStringList{"Test.xls"});
    // A written file must hold the row text Story 2.
    QCOMPARE(!path.isEmpty() && readAll(path).contains("Story 2"), written);
    QCOMPARE(f.dialogs.informed.size(), errors);
}

void TstApp::printCommandsReachThePrinter() {
    AppFixture f;
    Window1* w = f.front();
    f.fill(w, 120);
    // Lines per page come from the default page's printable height; pages is 120 divided by that,
    // rounded up, e.g. 50 lines per page gives (120 + 49) / 50 = 3.
    const int perPage = PrintLayout::linesPerPage(Printing::printableSize(Printing::defaultPageLayout()).height(), 10);
    const int pages = (120 + perPage - 1) / perPage;
    // At least two pages, so Print One's single page differs from a full print.
    QVERIFY(pages > 1);
    // Row 60 is made current; Print One prints only its page.
    w->document().rundown().Selection().Set(C::Slug, 60);
    f.printDialogs.pdfPath = f.dir.filePath(QStringLiteral("one.pdf"));
    f.trigger("MenuPrintone");
    QCOMPARE(f.printDialogs.prints, 1);
    const QByteArray one = readAll(f.printDialogs.pdfPath);
    QVERIFY(one.startsWith("%PDF"));
    QCOMPARE(pdfPages(one), 1);

    f.printDialogs.pdfPath = f.dir.filePath(QStringLiteral("all.pdf"));
    // The toolbar's print item goes through the same print dialog and prints every page.
    f.item(w, "TBPrint")->trigger();
    QCOMPARE(f.printDialogs.prints, 2);
    const QByteArray all = readAll(f.printDialogs.pdfPath);
    QCOMPARE(pdfPages(all), pages);

    // Preview goes through the preview seam, which paints into preview.pdf with no dialog.
    f.trigger("MenuPrintPreview");
    QCOMPARE(f.previews, 1);
    QVERIFY(readAll(f.dir.filePath(QStringLiteral("preview.pdf"))).startsWith("%PDF"));
}

// With no current row Print One has no page to print: it is off, whether or not a menu was shown.
void TstApp::printOneNeedsACurrentRow() {
    AppFixture f;
    Window1* w = f.front();
    QAction* printOne = f.item(w, "MenuPrintone");
    // The enabled state follows the current row as soon as it changes, with no menu refresh: off
    // with no rows, off with rows but none current, on with row 2, off again after Set(0, 0).
    QVERIFY(!printOne->isEnabled());
    f.fill(w, 3);
    QVERIFY(!printOne->isEnabled());
    w->document().rundown().Selection().Set(C::Slug, 2);
    QVERIFY(printOne->isEnabled());
    w->document().rundown().Selection().Set(0, 0);
    QVERIFY(!printOne->isEnabled());
    // A disabled QAction ignores trigger, so no print dialog is reached.
    printOne->trigger();
    QCOMPARE(f.printDialogs.prints, 0);
}

// ---- Single instance -----------------------------------------------------------------------------

void TstApp::secondLaunchHandsOverItsDocument() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    // The runtime folder is limited to its owner, as XDG runtime folders are expected to be.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    // The child gets the offscreen platform and its own config, runtime and home folders, sharing
    // nothing with the user's session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), home.path());
    // This test process talks to the program the same way a launch does.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The same runtime folder is set in this process so serverName resolves to the socket the
    // child uses; the guard restores the old value when the test ends.
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });
    const QString socket = SingleInstance::serverName();
    QVERIFY(socket.startsWith(runtime));

    // Processes are parented to the test object; stop kills and deletes one, waiting up to 5 s.
    auto launch = [&](const QStringList& args) {
        auto* p = new QProcess(this);
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(KESTREL_APP_PATH));
        p->setArguments(args);
        p->start();
        return p;
    };
    auto stop = [](QProcess* p) {
        p->kill();
        p->waitForFinished(5000);
        delete p;
    };

    // A copy of the sample: the program's lock beside it stays in the test's own folder.
    const QString sample = home.filePath(QStringLiteral("sample.rdk"));
    QVERIFY(QFile::copy(kSample, sample));

    QProcess* running = launch({});
    QVERIFY(running->waitForStarted());
    // The socket file appears once the first copy listens; start-up gets up to 15 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 15000);

    // A second launch with a document hands it to the running copy and ends with code 0, while the
    // first keeps running.
    QProcess* second = launch({sample});
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    delete second;
    QCOMPARE(running->state(), QProcess::Running);

    QStringList answer;
    // The reply to a hand-over lists the titles of the windows the running copy opened.
    QVERIFY(SingleInstance::handOver({sample}, 15000, &answer));
    QCOMPARE(answer, QStringList{"Kestrel Rundown: sample.rdk"});

    // A program that ended without cleaning up leaves its socket; the next launch takes over.
    ::kill(pid_t(running->processId()), SIGKILL);
    QVERIFY(running->waitForFinished(5000));
    delete running;
    // SIGKILL lets the program remove nothing, so its socket file stays, but nothing answers on
    // it.
    QVERIFY(QFile::exists(socket));
    QVERIFY(!SingleInstance::handOver({sample}, 2000));
    // The next launch must take over the stale socket; handOver is retried until it answers, and
    // with no paths the answer is its empty window's title.
    QProcess* next = launch({kSample});
    QVERIFY(next->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::handOver({}, 2000, &answer), 15000);
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(answer, QStringList{"Kestrel Rundown"}); // nothing handed over: a new, empty window
    stop(next);
}

void TstApp::strangersOnTheSocketAreCutOff_data() {
    QTest::addColumn<QByteArray>("message");
    // QDataStream writes a QStringList as a quint32 count followed by the strings, so each message
    // is a magic value and a count with no strings after it.
    auto message = [](quint32 magic, quint32 count) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << magic << count;
        return bytes;
    };
    QTest::newRow("not our magic") << message(0x12345678, 1);
    // Uses the magic the valid launch below sends, with a count of 4,294,967,280 paths.
    QTest::newRow("a count no hand-over has") << message(0x4b524431, 0xfffffff0u);
}

// A program of the same user speaking garbage, or announcing billions of documents, is disconnected
// before anything is allocated for it; the next launch is served as usual.
void TstApp::strangersOnTheSocketAreCutOff() {
    QFETCH(QByteArray, message);
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });
    QStringList handed;
    // An in-process server whose handler records the handed paths; the list it returns is its
    // answer.
    SingleInstance server([&](const QStringList& paths) {
        handed += paths;
        return QStringList{QStringLiteral("opened")};
    });
    QVERIFY(server.listen());

    QLocalSocket stranger;
    stranger.connectToServer(SingleInstance::serverName());
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write(message);
    stranger.flush();
    // The server must drop the connection on its own, and the handler must never run.
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    QVERIFY(handed.isEmpty());

    QLocalSocket launch;
    launch.connectToServer(SingleInstance::serverName());
    QVERIFY(launch.waitForConnected(2000));
    {
        QDataStream out(&launch);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x4b524431) << QStringList{QStringLiteral("/tmp/a.rdk")};
    }
    launch.flush();
    // The well-formed message still gets through, so the stranger left the server listening.
    QTRY_COMPARE(handed, QStringList{QStringLiteral("/tmp/a.rdk")});
}

// The launch gets its receipt while the running program has not yet opened anything, and may go: a
// message box the opening shows (its own event loop) outlasts the connection without harm.
void TstApp::handOverIsAnsweredBeforeTheDocumentsOpen() {
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", oldRuntime); });

    auto* launch = new QLocalSocket(this);
    // The guard turns null when the socket is deleted, which the handler reads as the launch
    // having gone.
    const QPointer<QLocalSocket> launchAlive(launch);
    bool receiptBeforeOpening = false;
    bool receipt = false;
    QStringList handed;
    SingleInstance server([&](const QStringList& paths) {
        handed += paths;
        // A message box about the document: its loop runs until the launch has gone (or 20 s pass).
        QEventLoop box;
        QTimer poll;
        // Polls every 10 ms; the 20 s single shot ends the loop if the launch never goes.
        connect(&poll, &QTimer::timeout, &box, [&] {
            if (!launchAlive || launchAlive->state() == QLocalSocket::UnconnectedState)
                box.quit();
        });
        poll.start(10);
        QTimer::singleShot(20000, &box, &QEventLoop::quit);
        box.exec();
        // True only if the receipt arrived and the socket was deleted while the handler's loop
        // ran, so the reply was sent before the handler returned.
        receiptBeforeOpening = receipt && !launchAlive;
        return QStringList{QStringLiteral("Kestrel Rundown: missing.rdk")};
    });
    QVERIFY(server.listen());

    // The receipt echoes the handed paths after the magic; the transaction rolls back if only part
    // has arrived, and the next readyRead tries again.
    connect(launch, &QLocalSocket::readyRead, this, [&] {
        QDataStream in(launch);
        in.setVersion(QDataStream::Qt_6_0);
        in.startTransaction();
        quint32 magic = 0;
        QStringList list;
        in >> magic >> list;
        if (!in.commitTransaction())
            return;
        receipt = list == QStringList{QStringLiteral("/tmp/missing.rdk")};
        // Disconnecting and deleting the socket here is what lets the handler's loop end.
        launch->disconnectFromServer();
        launch->deleteLater();
    });
    launch->connectToServer(SingleInstance::serverName());
    QVERIFY(launch->waitForConnected(2000));
    {
        QDataStream out(launch);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x4b524431) << QStringList{QStringLiteral("/tmp/missing.rdk")};
    }
    launch->flush();
    // 30 s covers the handler's 20 s cap; the next check then requires the receipt to have come
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(!handed.isEmpty() && (receiptBeforeOpening || !launchAlive), 30000);
    QTRY_VERIFY(receiptBeforeOpening);
    QCOMPARE(handed, QStringList{QStringLiteral("/tmp/missing.rdk")});
}

// The reported crash: a document that cannot be opened is handed over; the running program's message
// box stays open. Each later launch is answered at once and ends; none becomes a second program.
void TstApp::aMissingHandedOverDocumentNeverStartsASecondCopy() {
    // The socket file appearing shows the first copy is listening.
    ProgramHome home(true);
    const QString socket = SingleInstance::serverName();
    QProcess* running = home.launch({});
    QVERIFY(running->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 15000);

    const QString missing = home.home.filePath(QStringLiteral("missing.rdk"));
    // Each of two later launches hands over a file that does not exist and must end with code 0
    // within 30 s while the running copy stays up.
    for (int launchNo = 1; launchNo <= 2; ++launchNo) {
        QProcess* later = home.launch({missing});
        QVERIFY2(later->waitForFinished(30000), "a later launch kept running: a second copy");
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
    }
    QCOMPARE(running->state(), QProcess::Running);
    QVERIFY(SingleInstance::handOver({}, 15000)); // still answering, its message box still open
    QCOMPARE(running->state(), QProcess::Running);
}

void TstApp::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("documents");
    using CommandLine::Action;
    // --help and -h win over documents and over an unknown option before them; an unknown option
    // still keeps the documents; after -- every argument is a document, even --help.
    QTest::newRow("documents") << QStringList{"a.rdk", "b c.rdk"} << int(Action::Run)
                               << QStringList{"a.rdk", "b c.rdk"};
    QTest::newRow("help") << QStringList{"a.rdk", "--help"} << int(Action::Help) << QStringList{"a.rdk"};
    QTest::newRow("-h") << QStringList{"-h"} << int(Action::Help) << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << int(Action::Version) << QStringList{};
    QTest::newRow("help wins over a wrong option")
        << QStringList{"--bogus", "--help"} << int(Action::Help) << QStringList{};
    QTest::newRow("unknown option") << QStringList{"a.rdk", "--bogus"} << int(Action::Error) << QStringList{"a.rdk"};
    QTest::newRow("names after --") << QStringList{"--", "--help", "-x.rdk"} << int(Action::Run)
                                    << QStringList{"--help", "-x.rdk"};
}

void TstApp::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QStringList, documents);
    const CommandLine::Parsed parsed = CommandLine::parse(args);
    QCOMPARE(int(parsed.action), action);
    QCOMPARE(parsed.documents, documents);
    // Run must carry no error text and Error some; Help and Version are not checked for it.
    if (parsed.action == CommandLine::Action::Run || parsed.action == CommandLine::Action::Error)
        QCOMPARE(parsed.error.isEmpty(), parsed.action == CommandLine::Action::Run);
}

void TstApp::helpAndVersionNeedNoDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Rows give the exit code, the start of standard output and a piece of standard error; an
    // empty string skips that check.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: kestrel-rundown"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Kestrel Rundown " KESTREL_LONG_VERSION << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "unknown option \"--bogus\"";
}

// Answered without a display (none is set here) and without touching a running program.
void TstApp::helpAndVersionNeedNoDisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    ProgramHome home(true);
    // Display variables are removed so help and version must work with no display; only the error
    // row gets the offscreen platform back.
    home.env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    home.env.remove(QStringLiteral("DISPLAY"));
    home.env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (exitCode == 2)
        home.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess* p = home.launch(args);
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(p->readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(p->readAllStandardError());
    if (!out.isEmpty())
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    // On an error the usage text goes to standard error too, and nothing to standard output.
    if (!err.isEmpty()) {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        QVERIFY(stdErr.contains(QStringLiteral("Usage: kestrel-rundown")));
        QVERIFY(stdOut.isEmpty());
    }
    QVERIFY(!QFile::exists(SingleInstance::serverName())); // no program was started
}

void TstApp::unsentFeedbackIsAskedAboutBeforeTheEnd_data() {
    QTest::addColumn<bool>("quit"); // else the last window is closed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("ends");
    // Each case runs both by quitting and by closing the last window: Alternate discards the text
    // and ends, Action keeps it, and Cancel ends only when nothing was typed and no question was
    // asked.
    for (bool quit : {false, true}) {
        const char* how = quit ? "quit" : "close";
        QTest::addRow("%s, nothing typed", how) << quit << "" << Button::Cancel << true;
        QTest::addRow("%s, typed, discarded", how) << quit << "Great tool" << Button::Alternate << true;
        QTest::addRow("%s, typed, kept", how) << quit << "Great tool" << Button::Action << false;
        QTest::addRow("%s, typed, box closed", how) << quit << "Great tool" << Button::Cancel << false;
    }
}

// Ending the program with the feedback form holding unsent text asks first; keeping it keeps the
// rundown window and the form, and the rundown is not asked about.
void TstApp::unsentFeedbackIsAskedAboutBeforeTheEnd() {
    QFETCH(bool, quit);
    QFETCH(QString, typed);
    QFETCH(Button, answer);
    QFETCH(bool, ends);
    AppFixture f;
    // With the rundown's flag set, the only question counted is the feedback form's, so asked is 0
    // or 1.
    f.front()->document().setSaveflag(true);
    auto* feedback = qobject_cast<feedback_win*>(f.app->showWindow(MyApp::AuxWindow::Feedback));
    QVERIFY(feedback);
    // The text goes straight into the form's comment field.
    feedback->feedcomment()->setPlainText(typed);
    QSignalSpy finished(f.app.get(), &MyApp::finished);
    // doquit is the application's quit path; otherwise the last window is closed directly.
    f.dialogs.answers = {answer};
    if (quit)
        f.app->doquit();
    else
        f.front()->close();
    // Deferred deletes run so a closed window is gone before finished is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(finished.size(), ends ? 1 : 0);
    QCOMPARE(f.dialogs.asked.size(), typed.isEmpty() ? 0 : 1);
    if (!ends) {
        QCOMPARE(f.app->windows().size(), 1);
        // A kept form stays visible with its text unchanged, beside the one rundown window.
        QVERIFY(feedback->isVisible());
        QCOMPARE(feedback->feedcomment()->toPlainText(), typed);
    }
}

QTEST_MAIN(TstApp)
#include "tst_app.moc"
