#include "ui/window/WindowCommands.h"

#include "model/RundownDocument.h"
#include "seams/Clock.h"
#include "seams/Dialogs.h"
#include "ui/GuiDialogs.h"
#include "ui/ModalScope.h"
#include "ui/PrintDialogs.h"
#include "ui/server/ServerCommands.h"
#include "ui/window/RDTB.h"
#include "ui/window/ShowCommands.h"
#include "ui/window/Window1.h"
#include "ui/window/WindowEditCommands.h"
#include "ui/window/WindowFileCommands.h"
#include "ui/window/WindowMenuItem.h"
#include "ui/window/WindowRowCommands.h"

#include <QApplication>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinter>

using MenuTable::Command;

namespace {
void showPreview(QWidget* parent, QPrinter& printer, const WindowCommands::PaintPages& paint) {
    // On the heap and busy for the window, as every dialog the program runs.
    const QPointer<QPrintPreviewDialog> dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, paint);
    {
        const ModalScope busy(dialog);
        dialog->exec();
    }
    delete dialog.data();
}
} // namespace

WindowCommands* WindowCommands::install(Window1& window, const Seams& seams, const AppSide& app) {
    return new WindowCommands(window, seams, app);
}

WindowCommands::WindowCommands(Window1& window, const Seams& seams, const AppSide& app)
    : QObject(&window), m_window(window), m_doc(window.document()), m_app(app), m_dialogs(seams.dialogs),
      m_printDialogs(seams.printDialogs), m_clock(seams.clock), m_preview(seams.preview) {
    setObjectName(QStringLiteral("WindowCommands"));
    if (!m_dialogs) {
        m_ownDialogs =
            std::make_unique<GuiDialogs>(&window, [this] { return GuiDialogs::folderOf(m_doc.currentfilename()); });
        m_dialogs = m_ownDialogs.get();
    }
    if (!m_printDialogs) {
        m_ownPrintDialogs = std::make_unique<QtPrintDialogs>(&window);
        m_printDialogs = m_ownPrintDialogs.get();
    }
    if (!m_clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_clock = m_ownClock.get();
    }
    if (!m_preview)
        m_preview = [this](QPrinter& printer, const PaintPages& paint) { showPreview(&m_window, printer, paint); };

    m_edit = std::make_unique<WindowEditCommands>(*this);
    m_files = std::make_unique<WindowFileCommands>(*this);
    m_rows = std::make_unique<WindowRowCommands>(*this);

    buildMenus();
    buildToolbar();
    m_files->buildSubmenus();
    m_show = new ShowCommands(*this, window, *m_dialogs, *m_clock);
    refreshMenus();
}

WindowCommands::~WindowCommands() = default;

void WindowCommands::buildMenus() {
    QMenuBar* bar = m_window.menuBar();
    for (const MenuTable::Menu& m : MenuTable::menus()) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(m.title));
        menu->setObjectName(QString::fromLatin1(m.name));
        m_menus.insert(menu->objectName(), menu);
        connect(menu, &QMenu::aboutToShow, this, &WindowCommands::refreshMenus);
    }
    m_windowsMenu = m_menus.value(QStringLiteral("windowsmenu"));

    for (const MenuTable::Item& item : MenuTable::items()) {
        QMenu* menu = m_menus.value(QString::fromLatin1(item.menu));
        const QString name = QString::fromLatin1(item.name);
        const MenuTable::Level level = MenuTable::levelOf(item.command);
        QAction* a = nullptr;
        if (level == MenuTable::Level::Application && m_app.action)
            if (QAction* shared = m_app.action(name))
                a = ownCopyOf(shared);
        if (!a) {
            // A separator's "-" is the table's mark, not a caption (some styles draw a separator's text).
            a = new QAction(item.isSeparator() ? QString() : QString::fromLatin1(item.text), this);
            a->setObjectName(name);
            if (item.isSeparator()) {
                a->setSeparator(true);
            } else {
                a->setShortcuts(MenuTable::shortcuts(item));
            }
            switch (level) {
            case MenuTable::Level::Window:
                connect(a, &QAction::triggered, this, [this, c = item.command] { run(c); });
                break;
            case MenuTable::Level::TextEditor:
                connect(a, &QAction::triggered, this, [this, c = item.command] { m_edit->run(c); });
                a->setEnabled(false); // until a text editor has the focus
                break;
            case MenuTable::Level::Application:
                a->setEnabled(false); // no application to carry it out
                break;
            case MenuTable::Level::None:
                break;
            }
            m_actions.insert(name, a);
        }
        menu->addAction(a);
    }

    // F10 opens the first menu, as on other desktops; Alt and the titles' mnemonics do the rest.
    auto* openMenus = new QAction(this);
    openMenus->setObjectName(QStringLiteral("OpenMenuBar"));
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenus, &QAction::triggered, this, [bar] {
        const QList<QAction*> titles = bar->actions();
        if (!titles.isEmpty())
            bar->setActiveAction(titles.constFirst());
    });
    m_window.addAction(openMenus);

    // Delete and Backspace clear the current cell outside an editor; an open editor takes the keys first.
    auto* clearCell = new QAction(this);
    clearCell->setObjectName(QStringLiteral("ClearCell"));
    clearCell->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    connect(clearCell, &QAction::triggered, this, [this] { m_edit->clearCell(); });
    m_window.addAction(clearCell);
}

// An application action shown in this window's menus: the window's own action, so that the
// accessibility tree and the item's screen position belong to this window's menu and stay when another
// window closes. It carries the shared action's words, keys and state and triggers it. Its keys are
// live only in this window (Qt::WindowShortcut), so no key is claimed twice.
QAction* WindowCommands::ownCopyOf(QAction* shared) {
    auto* a = new QAction(shared->icon(), shared->text(), this);
    a->setObjectName(shared->objectName());
    a->setShortcuts(shared->shortcuts());
    a->setShortcutContext(Qt::WindowShortcut);
    a->setMenuRole(shared->menuRole());
    a->setEnabled(shared->isEnabled());
    connect(shared, &QAction::changed, a, [a, shared] {
        a->setText(shared->text());
        a->setEnabled(shared->isEnabled());
        a->setShortcuts(shared->shortcuts());
    });
    connect(a, &QAction::triggered, shared, [shared = QPointer<QAction>(shared)] {
        if (shared)
            shared->trigger();
    });
    m_actions.insert(a->objectName(), a);
    return a;
}

void WindowCommands::buildToolbar() {
    m_toolbar = new RDTB(&m_window);
    m_window.addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &RDTB::commandRequested, this, &WindowCommands::run);
    connect(m_toolbar, &RDTB::insertRequested, this, &WindowCommands::insert);

    m_toolbar->setInsertEntries(m_doc.insertMenu());
    connect(&m_doc, &RundownDocument::insertMenuChanged, m_toolbar,
            [this] { m_toolbar->setInsertEntries(m_doc.insertMenu()); });
    m_toolbar->setSkipLabel(m_doc.skipCaption(), m_doc.canSkip());
    connect(&m_doc, &RundownDocument::skipLabelChanged, m_toolbar,
            [this](bool canSkip) { m_toolbar->setSkipLabel(m_doc.skipCaption(), canSkip); });
    // The menu's words follow the document at once, so a shortcut never acts on a stale label.
    connect(&m_doc, &RundownDocument::autopageChanged, this, &WindowCommands::refreshMenus);
    connect(&m_doc, &RundownDocument::skipLabelChanged, this, &WindowCommands::refreshMenus);
    // Print One needs a current row; its state follows the selection, for whatever triggers it unshown.
    connect(&m_doc.rundown(), &StyleGrid::selectionChanged, this, [this] {
        const QString name = QStringLiteral("MenuPrintone");
        if (QAction* a = m_actions.value(name))
            a->setEnabled(MenuTable::itemState(*MenuTable::item(name), frontWindow()).enabled);
    });
    // The shortcuts reach Undo, Redo and the clipboard's items without the menu showing: their state
    // follows the history, the selection and the keyboard focus as they change.
    const auto refreshEdit = [this] {
        m_edit->refreshUndoItems();
        m_edit->refreshClipboardItems();
    };
    connect(&m_doc, &RundownDocument::historyChanged, this, refreshEdit);
    connect(&m_doc.rundown(), &StyleGrid::selectionChanged, this, [this] { m_edit->refreshClipboardItems(); });
    // The window lets its document go before its children: focus moves while it closes must not reach it.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, refreshEdit);
    connect(&m_doc, &QObject::destroyed, this, [this] { disconnect(m_focusConnection); });
}

QAction* WindowCommands::action(const QString& name) const {
    if (QAction* own = m_actions.value(name))
        return own;
    if (m_toolbar)
        if (QAction* tool = m_toolbar->item(name))
            return tool;
    return m_app.action ? m_app.action(name) : nullptr;
}

QMenu* WindowCommands::menu(const QString& name) const {
    return m_menus.value(name);
}

void WindowCommands::refreshMenus() {
    const MenuTable::FrontWindow front = frontWindow();
    for (const MenuTable::Item& item : MenuTable::items()) {
        if (MenuTable::levelOf(item.command) != MenuTable::Level::Window)
            continue;
        QAction* a = m_actions.value(QString::fromLatin1(item.name));
        if (!a)
            continue;
        const MenuTable::ItemState s = MenuTable::itemState(item, front);
        a->setEnabled(s.enabled);
        a->setText(s.text.isEmpty() ? QString::fromLatin1(item.text) : s.text);
    }

    m_edit->refreshUndoItems();
    m_edit->refreshClipboardItems();
    m_files->refresh();

    rebuildWindowsMenu();
    if (m_show)
        m_show->refreshItems();
}

MenuTable::FrontWindow WindowCommands::frontWindow() const {
    MenuTable::FrontWindow f{m_doc.autopage(), m_doc.autoPageMenuText(), m_doc.skipCaption(),
                             m_doc.currenty() >= 1 && m_doc.currenty() <= m_doc.rundown().Rows()};
    ShowCommands::describe(m_doc, f);
    ServerCommands::describe(m_doc, f);
    return f;
}

void WindowCommands::rebuildWindowsMenu() {
    if (!m_windowsMenu)
        return;
    // The fixed entries (On Air View, the separator) stay; the windows after them are made anew.
    const QList<QAction*> entries = m_windowsMenu->actions();
    qsizetype fixed = 0;
    while (fixed < entries.size() && entries[fixed]->objectName() != QLatin1String(MenuTable::kWindowsMenuFirst))
        ++fixed;
    for (qsizetype i = fixed + 1; i < entries.size(); ++i) {
        m_windowsMenu->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    const QList<QWidget*> windows = m_app.windows ? m_app.windows() : QList<QWidget*>{&m_window};
    for (qsizetype i = 0; i < windows.size(); ++i)
        m_windowsMenu->addAction(new WindowMenuItem(windows[i], int(i), m_windowsMenu));
}

void WindowCommands::run(Command command) {
    if (MenuTable::levelOf(command) != MenuTable::Level::Window)
        return;
    m_window.commitEdits();
    if (ShowCommands::handles(command))
        m_show->run(command);
    else if (ServerCommands::handles(command))
        ServerCommands::run(m_window, command);
    else if (WindowFileCommands::handles(command))
        m_files->run(command);
    else if (WindowRowCommands::handles(command))
        m_rows->run(command);
    m_show->refreshItems();
}

void WindowCommands::insert(int tag) {
    m_rows->insert(tag);
}
