#pragma once

#include "ui/window/MenuTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Clock;
class Dialogs;
class PrintDialogs;
class QAction;
class QMenu;
class QPrinter;
class RDTB;
class RundownDocument;
class Window1;
class WindowEditCommands;
class WindowFileCommands;
class WindowRowCommands;
class ShowCommands;

// Gives a rundown window its menu bar, its toolbar RDTB1 and its window-level commands, from outside,
// through the window's public API. The menus are built from MenuTable; every item is an action of this
// window named after its item, and an application-level item's action triggers the application's.
// Every window command first commits an open cell editor and a pending Time recomputation, so a click
// during an edit never loses what was typed. This class builds and routes; the commands themselves
// are carried out by its parts: files (WindowFileCommands), the Edit menu and the clipboard
// (WindowEditCommands), rows and find (WindowRowCommands) and the show (WindowShowCommands).
class WindowCommands : public QObject {
    Q_OBJECT
public:
    // The page painter of a preview: draws the rundown on the printer it is given.
    using PaintPages = std::function<void(QPrinter*)>;

    // The outside world of the commands; each null member gets the real one (message boxes and file
    // choosers on the window, Qt's page-setup and print dialogs, the system clock, Qt's print preview).
    struct Seams {
        Dialogs* dialogs = nullptr;
        PrintDialogs* printDialogs = nullptr;
        const Clock* clock = nullptr;
        std::function<void(QPrinter& printer, const PaintPages& paint)> preview;
    };

    // What the application lends the window: its actions by item name (null: an item with no action
    // here, shown disabled) and the open windows, front to back, for the Windows menu.
    struct AppSide {
        std::function<QAction*(const QString& name)> action;
        std::function<QList<QWidget*>()> windows;
        // A new, empty rundown window of the application, shown; null: the window makes a plain one.
        std::function<Window1*()> newWindow;
        // Opens a document in a new window of the application (null when it could not be read).
        std::function<Window1*(const QString& path)> openDocument;
    };

    // Installs the menu bar, the toolbar and the window commands on the window; they live as long as it.
    static WindowCommands* install(Window1& window, const Seams& seams, const AppSide& app);
    ~WindowCommands() override;

    // The action of a menu or toolbar item, by name: the window's own, then the application's.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    RDTB* toolbar() const { return m_toolbar; }

    // Commits the window's edits, then carries out a window-level command on this window's document.
    void run(MenuTable::Command command);
    // The Insert drop-down's entry: commits the edits, then inserts the canned row of that tag.
    void insert(int tag);

    // Sets the items' enabled states and texts for this window and rebuilds the Windows menu; runs each
    // time a menu is about to show.
    void refreshMenus();

    // What the parts work with.
    Window1& window() const { return m_window; }
    RundownDocument& document() const { return m_doc; }
    const AppSide& app() const { return m_app; }
    Dialogs& dialogs() const { return *m_dialogs; }
    PrintDialogs& printDialogs() const { return *m_printDialogs; }
    const Clock& clock() const { return *m_clock; }
    const std::function<void(QPrinter&, const PaintPages&)>& preview() const { return m_preview; }
    // This window's own action of that item name, or null.
    QAction* ownAction(const QString& name) const { return m_actions.value(name); }
    // The state of this window's document that the menus show.
    MenuTable::FrontWindow frontWindow() const;

private:
    WindowCommands(Window1& window, const Seams& seams, const AppSide& app);

    void buildMenus();
    QAction* ownCopyOf(QAction* shared);
    void buildToolbar();
    void rebuildWindowsMenu();

    Window1& m_window;
    RundownDocument& m_doc;
    AppSide m_app;
    Dialogs* m_dialogs;
    PrintDialogs* m_printDialogs;
    const Clock* m_clock;
    std::function<void(QPrinter&, const PaintPages&)> m_preview;
    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<PrintDialogs> m_ownPrintDialogs;
    std::unique_ptr<Clock> m_ownClock;

    QHash<QString, QAction*> m_actions; // this window's own actions, by item name
    QHash<QString, QMenu*> m_menus;
    QMenu* m_windowsMenu = nullptr;
    RDTB* m_toolbar = nullptr;
    QMetaObject::Connection m_focusConnection;

    ShowCommands* m_show = nullptr; // the show's commands and their items (a child)
    std::unique_ptr<WindowEditCommands> m_edit;
    std::unique_ptr<WindowFileCommands> m_files;
    std::unique_ptr<WindowRowCommands> m_rows;
};
