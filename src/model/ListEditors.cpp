/*
 * Converts the list editors' rows to and from the shared insert slots and writers list, then
 * writes through RundownLists.
 */
#include "model/ListEditors.h"

#include "files/ListFiles.h"
#include "model/Globals.h"

namespace ListEditors {

QList<QStringList> insertsRows(const Globals& globals) {
    QList<QStringList> rows;
    const ListFiles::Inserts& inserts = globals.lists().inserts();
    rows.reserve(qsizetype(inserts.size()));
    for (const QString& slot : inserts)
        rows.append(ListFiles::insertEditorRow(slot));
    return rows;
}

bool acceptInserts(Globals& globals, const QList<QStringList>& rows) {
    ListFiles::Inserts lines;
    // rows.value gives an empty row for a missing index, so fewer rows than slots empties the
    // remaining slots; rows past the last slot are ignored.
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k] = ListFiles::insertLineFromEditorRow(rows.value(qsizetype(k)));
    globals.lists().setInserts(lines);
    // The slots are already set in memory, so they stay even when save returns false.
    return globals.lists().save();
}

bool closeWriters(Globals& globals, const QStringList& rows) {
    RundownLists& lists = globals.lists();
    lists.setWriters(ListFiles::writersFromEditorRows(rows));
    // Read back only once written: otherwise the edited list stays rather than the stale file's.
    if (!lists.save())
        return false;
    lists.load();
    return true;
}

} // namespace ListEditors
