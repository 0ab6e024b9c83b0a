#pragma once

#include "ui/server/ServerDialog.h"
#include "ui/window/MenuTable.h"

#include <QString>

#include <optional>

class EasyPrefs;
class MyApp;
class RundownDocument;
class ServerLink;
class QMainWindow;
class QWidget;
class Window1;

// The File menu's server commands, and what ties a server rundown to its window.
namespace ServerCommands {

struct Choice {
    QString conninfo;
    QString name;
    bool replace = false;
};
// The connection dialog, starting from the connection used last; nothing when cancelled.
std::optional<Choice> ask(ServerDialog::Mode mode, EasyPrefs& prefs, const QString& suggestedName, QWidget* parent);

// "Open from Server…": the rundown chosen opens in a new window.
void openFromServer(MyApp& app);
// "Save to Server…": the window's rundown goes on the server under the name given, and the window
// follows it there from then on.
void saveToServer(Window1& window);
// The same without asking; false with the reason told in the window's message boxes.
bool saveToServer(RundownDocument& document, const Choice& choice, QMainWindow* window = nullptr);

// The window's own server items (Save to Server…, Conflict Copies…): whether `command` is one, running
// it, and what the menus show of the window's server rundown.
bool handles(MenuTable::Command command);
void run(Window1& window, MenuTable::Command command);
void describe(RundownDocument& document, MenuTable::FrontWindow& front);

// The link of a window showing a server rundown; null for a file window.
ServerLink* linkOf(RundownDocument& document);
// Tells the person, in the window's message boxes, what the server refused, and in the window's status
// line while the server is away.
void attach(RundownDocument& document, ServerLink* link, QMainWindow* window = nullptr);

} // namespace ServerCommands
