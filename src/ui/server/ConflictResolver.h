#pragma once

#include "model/ConflictCopies.h"
#include "server/SharedRundown.h"
#include "ui/server/RowMirror.h"

#include <optional>
#include <vector>

// Which of the steps waiting to be sent met another's change of the same row. A row this person
// changed (or deleted) that the server changed (or deleted) since the version the step was made on is
// a conflict: the server's version stays in the rundown, this person's is kept as a copy. Rows both
// sides deleted, or changed to the same texts, are no conflict; nor is a row where each side changed
// other cells (one person the slug, another the writer): both changes are kept, merged.
namespace ConflictResolver {

// A row both sides changed in different cells: its texts with every change of both.
struct Merge {
    qint64 rowId = 0;
    QStringList cells;
    QStringList extras;
};

struct Outcome {
    std::vector<ConflictCopy> copies;
    std::vector<qint64> deletionsToForget; // deletions made here that must not be sent any more
    std::vector<Merge> merges;             // to write over the server's version, then send
};

// Each cell from the side that changed it since `base` (the running and back times, and the page
// numbers when derived, from the server's side: every reader recomputes them); none when a cell was
// changed on both sides to different texts.
std::optional<QStringList> mergeCells(const QStringList& base, const QStringList& mine, const QStringList& theirs,
                                      bool pagesDerived);

// `pending`: what the mirror would send now; `changed`: the rows the server changed since the revision
// the window knows (changesSince).
Outcome compare(const RowMirror& mirror, const RowMirror::Outgoing& pending, const std::vector<SharedRow>& changed,
                bool pagesDerived);

// This person's texts of every row the pending change writes (new rows, and rows whose texts changed
// here), each as a copy with nothing on the other side: what is kept when the window must read the
// rundown whole again (it was replaced, or others kept committing first).
std::vector<ConflictCopy> unsent(const RowMirror& mirror, const RowMirror::Outgoing& pending, bool pagesDerived);

// How a person knows a row: "page slug" (or one of them).
QString labelOf(const QStringList& cells);

} // namespace ConflictResolver
