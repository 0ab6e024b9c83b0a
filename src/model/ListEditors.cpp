#include "model/ListEditors.h"

#include "files/ListFiles.h"
#include "model/Globals.h"

namespace ListEditors {

QList<QStringList> insertsRows(const Globals& globals) {
    QList<QStringList> rows;
    rows.reserve(qsizetype(globals.inter.size()));
    for (const QString& slot : globals.inter)
        rows.append(ListFiles::insertEditorRow(slot));
    return rows;
}

bool acceptInserts(Globals& globals, const QList<QStringList>& rows) {
    ListFiles::Inserts lines;
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k] = ListFiles::insertLineFromEditorRow(rows.value(qsizetype(k)));
    globals.setInserts(lines);
    return globals.savelists();
}

bool closeWriters(Globals& globals, const QStringList& rows) {
    // Stored without a word yet: the windows hear once, from the read-back or, when it fails, here.
    globals.writerslist = ListFiles::writersFromEditorRows(rows);
    if (!globals.savelists()) {
        Q_EMIT globals.writerslistChanged();
        return false;
    }
    globals.loadlists();
    return true;
}

} // namespace ListEditors
