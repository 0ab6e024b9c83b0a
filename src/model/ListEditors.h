#pragma once

#include <QList>
#include <QStringList>

class Globals;

// What the two list editor windows do when they are done, without widgets.
namespace ListEditors {

// The inserts editor's rows, one per slot, from the insert lines.
QList<QStringList> insertsRows(const Globals& globals);
// The inserts editor's OK: row k becomes slot k (a row with an empty name still stores its other
// cells), every window rebuilds its Insert menu, and both list files are written. False when a file
// could not be written (already told through the globals' dialogs).
bool acceptInserts(Globals& globals, const QList<QStringList>& rows);

// The writers editor closing, however it is closed: the list becomes the empty entry 0 and the
// non-empty rows in order, both list files are written and read back, and every window rebuilds its
// writer pop-up when the list changed. When the files cannot be written the edited list stays in memory rather than
// being replaced by the stale file; false then.
bool closeWriters(Globals& globals, const QStringList& rows);

} // namespace ListEditors
