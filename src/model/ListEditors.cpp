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
    for (size_t k = 0; k < globals.inter.size(); ++k)
        globals.inter[k] = ListFiles::insertLineFromEditorRow(rows.value(qsizetype(k)));
    Q_EMIT globals.interChanged();
    return globals.savelists();
}

bool closeWriters(Globals& globals, const QStringList& rows) {
    globals.writerslist = ListFiles::writersFromEditorRows(rows);
    if (!globals.savelists()) {
        Q_EMIT globals.writerslistChanged();
        return false;
    }
    globals.loadlists();
    return true;
}

} // namespace ListEditors
