/*
 * Checks the accessibility and keyboard reach of the application's windows through Qt's
 * accessibility interfaces and simulated keys and events. Each test builds its own AppFixture or
 * WindowFixture, so no window or document carries over from one test to the next. The cleanup slot
 * closes any popup a test leaves open before the next test starts. The helpers return false
 * instead of failing directly, so callers can wrap them in QVERIFY.
 */
#include "model/RundownDocument.h"
#include "support/AppFixture.h"
#include "support/WindowFixture.h"
#include "ui/app/MyApp.h"
#include "ui/editing/MyPopup.h"
#include "ui/editing/WasteEdit.h"
#include "ui/window/RDTB.h"
#include "ui/window/WindowCommands.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace C = RundownColumns;
using Button = Dialogs::Button;

namespace {

// A missing interface ends the whole run through qFatal instead of returning null, so callers use
// the result unchecked; the message names the object by objectName, which is empty for unnamed
// objects.
QAccessibleInterface* accessible(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(o->objectName()));
    return iface;
}

// Opens each menu of the window and checks its accessible items against its actions.
bool menusAreReachable(Window1* w) {
    // The window must be shown so each menu can pop up and get real geometry; the rectangles
    // compared below are in global screen coordinates.
    w->show();
    for (QAction* title : w->menuBar()->actions()) {
        QMenu* menu = title->menu();
        // Every menu-bar title is taken to carry a menu; waiting for the popup to be exposed makes
        // actionGeometry reflect laid-out items.
        menu->popup(w->mapToGlobal(QPoint(10, 10)));
        if (!QTest::qWaitForWindowExposed(menu))
            return false;
        // The guard closes the menu on every exit from this iteration, early returns included, so
        // a failed check leaves no popup grabbing input.
        const auto closeMenu = qScopeGuard([menu] { menu->close(); });
        QAccessibleInterface* menuIface = accessible(menu);
        const QList<QAction*> actions = menu->actions();
        // QCOMPARE and QVERIFY return from the enclosing function on failure, which needs a void
        // function; the lambda called at once gives them one, and currentTestFailed turns the
        // failure into a false return.
        [&] { QCOMPARE(menuIface->childCount(), actions.size()); }();
        if (QTest::currentTestFailed())
            return false;
        for (int i = 0; i < actions.size(); ++i) {
            QAction* a = actions[i];
            // Interfaces are matched to actions by index, so child i must be action i, separators
            // included, and a separator must report an empty name.
            QAccessibleInterface* item = menuIface->child(i);
            [&] {
                QVERIFY2(item && item->isValid(), qPrintable(a->objectName()));
                QVERIFY2(item->parent() && item->parent()->object() == menu, qPrintable(a->objectName()));
                QCOMPARE(item->text(QAccessible::Name), a->isSeparator() ? QString() : QString(a->text()).remove(u'&'));
                const QRect drawn = menu->actionGeometry(a);
                // actionGeometry is local to the menu, so its top-left is mapped to global
                // coordinates to match the interface's rect.
                QCOMPARE(item->rect(), QRect(menu->mapToGlobal(drawn.topLeft()), drawn.size()));
            }();
            if (QTest::currentTestFailed())
                return false;
        }
    }
    return true;
}

// Closing one popup can make its parent popup the active one, so the loop repeats until none is
// left, e.g. an open submenu and then its menu.
void closeMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class TstAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a menu left open by a failed check is closed before the
    // next fixture is made.
    void cleanup() { closeMenus(); }
    void smallWindowsAreAnnouncedWithTheirTitles_data();
    void smallWindowsAreAnnouncedWithTheirTitles();
    void everyMenuItemStaysReachableAfterTheFirstWindowCloses();
    void applicationItemsKeepOneKeyAcrossWindows();
    void openEditorIsFocusableAndNamedAfterItsColumn_data();
    void openEditorIsFocusableAndNamedAfterItsColumn();
    void menusOpenFromTheKeyboard_data();
    void menusOpenFromTheKeyboard();
    void aRightClickOnTheMenuBarCannotHideTheToolbar();
};

void TstAccess::smallWindowsAreAnnouncedWithTheirTitles_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");
    QTest::newRow("quick help") << int(MyApp::AuxWindow::QuickHelp) << int(QAccessible::Window) << "Quick Help";
    QTest::newRow("about") << int(MyApp::AuxWindow::About) << int(QAccessible::Dialog) << "About Kestrel Rundown";
    QTest::newRow("feedback") << int(MyApp::AuxWindow::Feedback) << int(QAccessible::Window) << "About Kestrel";
}

void TstAccess::smallWindowsAreAnnouncedWithTheirTitles() {
    QFETCH(int, which);
    QFETCH(int, role);
    QFETCH(QString, title);
    AppFixture f;
    QWidget* w = f.app->showWindow(MyApp::AuxWindow(which));
    QAccessibleInterface* iface = accessible(w);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), title);
}

// Every item of every menu of the window that stays is an item of that window's menu: valid, named,
// and where the menu draws it. An assistive tool has walked the first window's menus before.
void TstAccess::everyMenuItemStaysReachableAfterTheFirstWindowCloses() {
    AppFixture f;
    Window1* first = f.front();
    QVERIFY(menusAreReachable(first));
    // New makes a second window that comes to the front, so front() then returns it.
    f.item(first, "MenuNew")->trigger();
    Window1* second = f.front();
    QVERIFY(second != first);
    f.dialogs.answers = {Button::Alternate};
    first->close();
    // close only schedules deletion; flushing DeferredDelete events makes the first window really
    // go before the window list and the second window's menus are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.app->windows(), QList<Window1*>{second});
    QVERIFY(menusAreReachable(second));
}

// The application's items are each window's own, but a key reaches the command once, from the window
// in front.
void TstAccess::applicationItemsKeepOneKeyAcrossWindows() {
    AppFixture f;
    Window1* first = f.front();
    f.item(first, "MenuNew")->trigger();
    Window1* second = f.front();
    QVERIFY(f.item(first, "MenuNew") != f.item(second, "MenuNew"));
    QCOMPARE(f.item(second, "MenuNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    QTest::keyClick(second, Qt::Key_N, Qt::ControlModifier);
    // Exactly three windows after one key press (first, second and the new one) shows the shared
    // Ctrl+N ran New once.
    QCOMPARE(f.app->windows().size(), 3);
}

void TstAccess::openEditorIsFocusableAndNamedAfterItsColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    // Each row opens row 1's cell in one column; the writer column opens a pop-up whose line edit
    // takes focus instead of the shared edit field.
    QTest::newRow("slug") << C::Slug << "Slug";
    QTest::newRow("time") << C::Time << "Time";
    QTest::newRow("graphics") << C::Graphics << "Graphics";
    QTest::newRow("writer pop-up") << C::Writer << "Writer";
}

void TstAccess::openEditorIsFocusableAndNamedAfterItsColumn() {
    QFETCH(int, column);
    QFETCH(QString, name);
    WindowFixture f;
    f.addSample();
    QVERIFY(f.showActive());
    // addSample gives the rundown a row 1 to edit, and showActive must succeed so the opened
    // editor can take keyboard focus.
    f.window->rundown_OnEditCell(column, 1, f.view()->cellRect(column, 1), QString());
    // The keyboard is in the writer pop-up's line edit: that is what a screen reader announces.
    QWidget* editor = column == C::Writer ? static_cast<QWidget*>(f.window->writerpop()->lineEdit())
                                          : static_cast<QWidget*>(f.window->myeditfield());
    // The editor must be visible and focused, with its accessible name equal to the column's name,
    // e.g. "Time" for C::Time.
    QVERIFY(editor->isVisible());
    QAccessibleInterface* iface = accessible(editor);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->state().focused);
}

void TstAccess::menusOpenFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    // F10 and Alt+F both open the menu whose object name is UntitledMenu4; rows check object
    // names, not titles.
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "UntitledMenu4";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "UntitledMenu4";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier) << "UntitledMenu2";
    QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << "MenuRundown";
    QTest::newRow("Alt+W") << int(Qt::Key_W) << int(Qt::AltModifier) << "windowsmenu";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "MenuHelp";
}

void TstAccess::menusOpenFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    AppFixture f;
    Window1* w = f.front();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The menu opens through the event loop, so the check retries until a popup exists.
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
}

void TstAccess::aRightClickOnTheMenuBarCannotHideTheToolbar() {
    AppFixture f;
    Window1* w = f.front();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QMenuBar* bar = w->menuBar();
    // A point 4 px from the bar's right end at half its height; the event carries both the local
    // and the global position.
    const QPoint at(bar->width() - 4, bar->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    // Sent straight to the bar, then pending events are processed so any menu the event would open
    // has appeared.
    QApplication::sendEvent(bar, &click);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    // QMainWindow::createPopupMenu builds the toolbar and dock toggles a context click would show;
    // the caller owns it, and null or empty means nothing is offered that could hide the toolbar.
    std::unique_ptr<QMenu> offered(w->createPopupMenu());
    QVERIFY(!offered || offered->isEmpty());
    QVERIFY(w->findChild<RDTB*>()->isVisible());
}

QTEST_MAIN(TstAccess)
#include "tst_access.moc"
