#pragma once

#include <QColor>
#include <QString>

class ServerLink;
class ServerLocks;
class ServerPresence;
class Window1;

// How a window shows the others in its server rundown: each row someone else is editing is tinted and
// described to a screen reader with their names, and a label in the status line says who is in the
// rundown and which row each edits.
namespace PresenceView {

inline const QColor kEditedElsewhere{0x1e, 0x88, 0xe5};

// Keeps the window showing the presence (and the cells others lock, when given) from now on.
void follow(Window1& window, ServerLink& link, ServerPresence& presence, ServerLocks* locks = nullptr);
// "Being edited by Anna, Ben": a row's description while others edit it.
QString rowDescription(const QStringList& people);

} // namespace PresenceView
