#pragma once

#include "ui/window/MenuTable.h"

#include <QHash>
#include <QObject>
#include <QString>

class MyApp;
class QAction;

// The application-level menu commands (New, Open, Quit, the list editors, help, ...): one action for
// each, by the item's name, shared by every window's menu bar.
class AppCommands : public QObject {
    Q_OBJECT
public:
    explicit AppCommands(MyApp& app);

    QAction* action(const QString& name) const { return m_actions.value(name); }

private:
    void run(MenuTable::Command command);

    MyApp& m_app;
    QHash<QString, QAction*> m_actions;
};
