/*
 * Sorts each of this person's pending writes against the rows the server changed: no conflict, a
 * cell-by-cell merge, a deletion to forget, or a conflict copy. compare indexes the server's rows
 * by id and takes the mirror's row as the common base, found through pending.rowOf at the same
 * index as the write. mergeCells does the three-way merge for one row, and labelOf names rows for
 * the copies. unsent turns pending writes into copies without looking at the server.
 */
#include "ui/server/ConflictResolver.h"

#include "rundown/RundownColumns.h"

#include <QHash>

namespace ConflictResolver {

QString labelOf(const QStringList& cells) {
    // Columns count from 1, hence the -1; a missing cell reads as empty. Page "12" and slug
    // "Weather" give "12 Weather"; with one of them empty only the other is returned.
    const QString page = cells.value(RundownColumns::PG - 1).trimmed();
    const QString slug = cells.value(RundownColumns::Slug - 1).trimmed();
    if (page.isEmpty() || slug.isEmpty())
        return page + slug;
    return page + u' ' + slug;
}

std::vector<ConflictCopy> unsent(const RowMirror& mirror, const RowMirror::Outgoing& pending, bool pagesDerived) {
    std::vector<ConflictCopy> out;
    for (size_t i = 0; i < pending.change.writes.size(); ++i) {
        const SharedRowWrite& w = pending.change.writes[i];
        // rowOf may be shorter than writes; a write with no mirror row gets -1 and is then never
        // skipped as unchanged.
        const int index = i < pending.rowOf.size() ? pending.rowOf[i] : -1;
        // A deletion keeps nothing of this person's texts, and an update whose cells
        // RowMirror::differ finds equal to the mirror's row carries no text change.
        if (w.kind == SharedRowWrite::Kind::Delete ||
            (w.kind == SharedRowWrite::Kind::Update && index >= 0 &&
             !RowMirror::differ(mirror.row(index).cells, w.cells, pagesDerived)))
            continue;
        ConflictCopy copy;
        // A row inserted here has no server id yet, so its copy gets 0.
        copy.rowId = w.kind == SharedRowWrite::Kind::Insert ? 0 : w.id;
        copy.mine = w.cells;
        copy.rowLabel = labelOf(w.cells);
        out.push_back(std::move(copy));
    }
    return out;
}

std::optional<QStringList> mergeCells(const QStringList& base, const QStringList& mine, const QStringList& theirs,
                                      bool pagesDerived) {
    // Starting from theirs keeps the server's text in derived columns and in every cell not
    // changed here.
    QStringList merged = theirs;
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        if (RundownColumns::isDerived(x, pagesDerived))
            continue;
        const QString& b = base.value(x - 1);
        const QString& m = mine.value(x - 1);
        const QString& t = theirs.value(x - 1);
        // Example: base "A", mine "B", theirs "A" takes "B"; base "A", mine "B", theirs "B" keeps
        // "B"; base "A", mine "B", theirs "C" is a clash and no merge.
        if (m == b || m == t)
            continue;
        if (t != b)
            return std::nullopt;
        merged[x - 1] = m;
    }
    return merged;
}

Outcome compare(const RowMirror& mirror, const RowMirror::Outgoing& pending, const std::vector<SharedRow>& changed,
                bool pagesDerived) {
    QHash<qint64, const SharedRow*> there;
    // The hash holds pointers into `changed`, which must stay alive for the loop; a repeated id
    // keeps the later row.
    for (const SharedRow& row : changed)
        there.insert(row.id, &row);
    Outcome out;
    for (size_t i = 0; i < pending.change.writes.size(); ++i) {
        const SharedRowWrite& w = pending.change.writes[i];
        if (w.kind == SharedRowWrite::Kind::Insert)
            continue; // a row new here: nobody else has it
        const SharedRow* row = there.value(w.id);
        // No server change of the row, or none newer than the version the write was made on: the
        // write goes as it is.
        if (!row || row->version <= w.version)
            continue;
        ConflictCopy copy;
        copy.kind = ConflictCopy::Kind::Conflict;
        copy.rowId = w.id;
        // A row the server deleted leaves theirs empty, the mark of a side that is no row.
        if (!row->deleted)
            copy.theirs = row->cells;
        if (w.kind == SharedRowWrite::Kind::Delete) {
            // A deletion that met a newer server version is never sent; if the row still exists
            // there, the deletion is kept as a copy with empty mine.
            out.deletionsToForget.push_back(w.id);
            if (row->deleted)
                continue; // gone on both sides
        } else {
            const int index = i < pending.rowOf.size() ? pending.rowOf[i] : -1;
            if (index >= 0) {
                const RowMirror::Row& base = mirror.row(index);
                // A row only moved here takes the others' texts: nothing of this person's is lost.
                if (!RowMirror::differ(base.cells, w.cells, pagesDerived))
                    continue;
                // Nothing the window would apply changed there (a retiming): this person's texts go on.
                if (!row->deleted && !RowMirror::differ(base.cells, row->cells, pagesDerived) &&
                    base.extras == row->extras)
                    continue;
            }
            // Without a base row this and the merge are skipped, so any differing write becomes a
            // copy.
            if (!row->deleted && !RowMirror::differ(w.cells, row->cells, pagesDerived))
                continue; // both wrote the same
            if (index >= 0 && !row->deleted) {
                const RowMirror::Row& base = mirror.row(index);
                // The row's extras (its notes) go as one: changed on one side only, that side's.
                const bool extrasClash =
                    w.extras != base.extras && row->extras != base.extras && w.extras != row->extras;
                if (!extrasClash)
                    if (std::optional<QStringList> merged = mergeCells(base.cells, w.cells, row->cells, pagesDerived)) {
                        // The merged row takes this person's extras if they changed here,
                        // otherwise the server's.
                        out.merges.push_back({w.id, *merged, w.extras != base.extras ? w.extras : row->extras});
                        continue;
                    }
            }
            copy.mine = w.cells;
        }
        // A deletion made here has no texts of its own, so the server's texts name the row.
        copy.rowLabel = labelOf(copy.mine.isEmpty() ? copy.theirs : copy.mine);
        out.copies.push_back(std::move(copy));
    }
    return out;
}

} // namespace ConflictResolver
