/*
 * Builds one QAction for each menu-table item at the application level and sends its trigger back
 * through run, which turns the command into a call on MyApp or on its auxiliary windows. The
 * actions are children of this object and are kept by object name, so every window's menu bar can
 * fetch the same ones.
 */
#include "ui/app/AppCommands.h"

#include "ui/app/MyApp.h"
#include "ui/server/ServerCommands.h"

#include <QAction>

using MenuTable::Command;

AppCommands::AppCommands(MyApp& app) : QObject(&app), m_app(app) {
    for (const MenuTable::Item& item : MenuTable::items()) {
        // Items of other levels get no action here, so action() returns null for their names.
        if (MenuTable::levelOf(item.command) != MenuTable::Level::Application)
            continue;
        auto* a = new QAction(QString::fromLatin1(item.text), this);
        a->setObjectName(QString::fromLatin1(item.name));
        a->setShortcuts(MenuTable::shortcuts(item));
        switch (item.command) {
        case Command::About:
            a->setMenuRole(QAction::AboutRole);
            break;
        case Command::Preferences:
            a->setMenuRole(QAction::PreferencesRole);
            break;
        case Command::Quit:
            a->setMenuRole(QAction::QuitRole);
            break;
        // QAction's default role is guessed from the text; NoRole keeps the other commands where
        // the menu table puts them.
        default:
            a->setMenuRole(QAction::NoRole);
            break;
        }
        // The command is captured by value, since item is a loop reference.
        connect(a, &QAction::triggered, this, [this, c = item.command] { run(c); });
        m_actions.insert(a->objectName(), a);
    }
}

void AppCommands::run(Command command) {
    switch (command) {
    case Command::New:
        m_app.newWindow();
        break;
    case Command::Open:
        m_app.openfile();
        break;
    case Command::OpenFromServer:
        ServerCommands::openFromServer(m_app);
        break;
    case Command::Quit:
        m_app.doquit();
        break;
    case Command::EditInserts:
        m_app.showWindow(MyApp::AuxWindow::Inserts);
        break;
    case Command::EditWriters:
        m_app.showWindow(MyApp::AuxWindow::Writers);
        break;
    case Command::Preferences:
        m_app.showWindow(MyApp::AuxWindow::Preferences);
        break;
    case Command::About:
        m_app.showWindow(MyApp::AuxWindow::About);
        break;
    case Command::QuickHelp:
        m_app.showWindow(MyApp::AuxWindow::QuickHelp);
        break;
    case Command::OnAirView:
        m_app.m_aux->showOnAirView(m_app.frontWindow());
        break;
    case Command::Feedback:
        m_app.showWindow(MyApp::AuxWindow::Feedback);
        break;
    case Command::OnlineGuide:
        m_app.m_seams.openUrl(MyApp::onlineGuideUrl());
        break;
    default:
        break;
    }
}
