#pragma once

#include "model/EditStep.h"
#include "server/SharedRundown.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class StyleGrid;

// What the server holds of each row of a window's rundown, in the grid's order: the row's id, the
// version this window last saw and its place key, with its texts as they were then. A step applied in
// the window changes the mirror's shape at once (rows come, go, move); the server's change is then
// everything not yet sent: the rows gone, the new and moved rows, and the rows whose texts differ from
// the grid's. So steps made while the server is away are sent together when it returns. A change
// fetched from the server finds its rows here by id and its place by key.
class RowMirror {
public:
    struct Row {
        qint64 id = 0; // 0: written here, not yet on the server
        qint64 version = 0;
        QString position;
        QStringList cells; // the twelve texts; the running and back times are not compared
        QStringList extras;
    };
    // A change for the server and, for each of its writes, the mirror row it writes (-1: a deletion).
    struct Outgoing {
        SharedChange change;
        std::vector<int> rowOf;
    };

    // The rows as the server gave them, in order, with the texts the grid shows for them.
    void reset(const std::vector<SharedRow>& rows, const StyleGrid& grid);
    int size() const { return int(m_rows.size()); }
    const Row& row(int index) const { return m_rows[size_t(index)]; }

    // A local step (already in the grid) gives the mirror its shape: rows gone, new rows (id 0), a
    // moved row.
    void shape(const EditStep& step, bool forward);
    // Everything not yet on the server, as one change. With `pagesDerived` (automatic page numbering)
    // a page number alone is no change. The mirror is unchanged until the commit answers (committed).
    Outgoing unsent(const StyleGrid& grid, bool pagesDerived) const;
    void committed(const Outgoing& outgoing, const SharedCommit& result);
    // Forgets a deletion made here that is not to be sent (the row changed or went on the server).
    void forgetDeleted(qint64 id);

    // The index of the row with this id, -1 for none.
    int indexOf(qint64 id) const;
    // Where a row with this place key goes among the rows (ignoring `except`, a row being moved).
    int placeFor(const QString& position, int except = -1) const;
    void insert(int index, const SharedRow& row);
    void remove(int index);
    void move(int from, int to);
    void update(int index, const SharedRow& row);

    // The texts the server compares and stores for a grid row.
    static QStringList cellsOf(const StyleGrid& grid, int y);
    // Whether the texts differ in anything but the running and back times (and the page numbers when
    // they are derived).
    static bool differ(const QStringList& a, const QStringList& b, bool pagesDerived);

private:
    std::vector<Row> m_rows;
    std::vector<std::pair<qint64, qint64>> m_deleted; // id and version of rows gone here, not yet sent
    QSet<qint64> m_moved;                             // rows moved here, not yet sent
};
