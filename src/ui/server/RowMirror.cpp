/*
 * Holds, for each grid row, the server's id, version, place key and last-known texts, and works
 * out from them what to send. Local steps reshape the row list through shape, recording deleted
 * and moved ids. unsent then builds one change of deletions, inserts, moves and text updates by
 * comparing the mirror's texts with the grid's. committed takes the server's answer back into the
 * rows and clears what was pending. Remote changes go the other way through indexOf, placeFor,
 * insert, remove, move and update. Mirror indices count from 0 and grid rows from 1.
 */
#include "ui/server/RowMirror.h"

#include "grid/StyleGrid.h"
#include "rundown/RundownColumns.h"

#include <algorithm>

namespace {
RowMirror::Row mirrorOf(const SharedRow& row) {
    return {row.id, row.version, row.position, row.cells, row.extras};
}
} // namespace

QStringList RowMirror::cellsOf(const StyleGrid& grid, int y) {
    QStringList cells;
    cells.reserve(RundownColumns::Count);
    for (int x = 1; x <= RundownColumns::Count; ++x)
        cells.append(x <= grid.Cols() ? grid.CellText(x, y) : QString());
    return cells;
}

bool RowMirror::differ(const QStringList& a, const QStringList& b, bool pagesDerived) {
    for (int x = 1; x <= RundownColumns::Count; ++x) {
        // Every reader recomputes these; a retiming or a renumbering alone is no change of the row, and
        // sending one would make every row below an edit contested.
        if (RundownColumns::isDerived(x, pagesDerived))
            continue;
        // value() gives an empty string past a list's end, so a short list equals one padded with
        // empty texts.
        if (a.value(x - 1) != b.value(x - 1))
            return true;
    }
    return false;
}

void RowMirror::reset(const std::vector<SharedRow>& rows, const StyleGrid& grid) {
    m_rows.clear();
    m_deleted.clear();
    m_moved.clear();
    m_rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Row r = mirrorOf(rows[i]);
        const int y = int(i) + 1;
        // Server rows beyond the grid's last row keep the server's texts.
        if (y <= grid.Rows()) {
            // The grid's own texts: a reader that tidies a text must not make the row look changed.
            r.cells = cellsOf(grid, y);
            r.extras = grid.rowExtras(y);
        }
        m_rows.push_back(std::move(r));
    }
}

void RowMirror::shape(const EditStep& step, bool forward) {
    if (const auto* rows = std::get_if<EditRowsChange>(&step.change)) {
        const auto& from = forward ? rows->before : rows->after;
        const auto& to = forward ? rows->after : rows->before;
        // Rows present both before and after are replaced in place and leave the shape alone; only
        // the surplus is erased or inserted. Example: first 3 with 2 rows before and 4 after gives
        // common 2, so nothing is erased and new rows go in at indices 4 and 5.
        const int common = int(std::min(from.size(), to.size()));
        const int at = rows->first - 1 + common;
        // Each erase at the same `at` takes the next surplus row, because later rows shift up into
        // its place.
        for (size_t i = size_t(common); i < from.size() && at < size(); ++i) {
            const Row& gone = m_rows[size_t(at)];
            if (gone.id != 0) // a row never sent is simply forgotten
                m_deleted.emplace_back(gone.id, gone.version);
            m_moved.remove(gone.id);
            m_rows.erase(m_rows.begin() + at);
        }
        for (size_t i = size_t(common); i < to.size(); ++i) {
            const int index = rows->first - 1 + int(i);
            // A default Row has id 0, which unsent sends as an insert.
            m_rows.insert(m_rows.begin() + std::clamp(index, 0, size()), Row());
        }
    } else if (const auto* move = std::get_if<EditRowMove>(&step.change)) {
        // Undoing a move swaps its two ends.
        const int from = (forward ? move->from : move->to) - 1;
        const int to = (forward ? move->to : move->from) - 1;
        if (from >= 0 && to >= 0 && from < size() && to < size() && from != to) {
            this->move(from, to);
            // After the move the row sits at `to`. Only rows the server knows are marked as moved;
            // a new row is sent as an insert in any case.
            if (m_rows[size_t(to)].id != 0)
                m_moved.insert(m_rows[size_t(to)].id);
        }
    }
}

RowMirror::Outgoing RowMirror::unsent(const StyleGrid& grid, bool pagesDerived) const {
    Outgoing out;
    auto write = [&](SharedRowWrite::Kind kind, int index, std::optional<qint64> after) {
        const Row& r = m_rows[size_t(index)];
        SharedRowWrite w;
        w.kind = kind;
        w.id = r.id;
        w.version = r.version;
        w.after = after;
        // The texts sent are taken from the grid, since they are what the server should store.
        w.cells = cellsOf(grid, index + 1);
        w.extras = grid.rowExtras(index + 1);
        out.change.writes.push_back(std::move(w));
        out.rowOf.push_back(index);
    };
    for (const auto& [id, version] : m_deleted) {
        SharedRowWrite w;
        w.kind = SharedRowWrite::Kind::Delete;
        w.id = id;
        w.version = version;
        out.change.writes.push_back(std::move(w));
        out.rowOf.push_back(-1);
    }
    // New and moved rows follow the nearest row above them that stays where the server has it, in
    // their order; the others are sent when their texts changed (a renumbering reaches many rows).
    qint64 anchor = 0;
    // Only rows present in both the mirror and the grid are looked at.
    const int rows = std::min(size(), grid.Rows());
    for (int index = 0; index < rows; ++index) {
        const Row& r = m_rows[size_t(index)];
        if (r.id == 0)
            write(SharedRowWrite::Kind::Insert, index, anchor);
        else if (m_moved.contains(r.id))
            write(SharedRowWrite::Kind::Update, index, anchor);
        else {
            anchor = r.id;
            if (differ(r.cells, cellsOf(grid, index + 1), pagesDerived) || r.extras != grid.rowExtras(index + 1))
                write(SharedRowWrite::Kind::Update, index, std::nullopt);
        }
    }
    return out;
}

void RowMirror::committed(const Outgoing& outgoing, const SharedCommit& result) {
    // The answer's rows are matched to the writes by position. Deletions (-1) and indices no
    // longer in range are skipped.
    for (size_t i = 0; i < outgoing.rowOf.size() && i < result.rows.size(); ++i) {
        const int index = outgoing.rowOf[i];
        if (index < 0 || index >= size())
            continue;
        Row& r = m_rows[size_t(index)];
        const SharedRow& written = result.rows[i];
        r.id = written.id;
        r.version = written.version;
        r.position = written.position;
        // The texts sent become the known texts, so the next unsent finds no difference unless the
        // grid changed since.
        r.cells = outgoing.change.writes[i].cells;
        r.extras = outgoing.change.writes[i].extras;
    }
    // Pending deletions and moves are cleared only here, so they go out in every change until a
    // commit answers.
    m_deleted.clear();
    m_moved.clear();
}

void RowMirror::forgetDeleted(qint64 id) {
    // Removes every pending deletion with this id.
    std::erase_if(m_deleted, [id](const auto& gone) { return gone.first == id; });
}

int RowMirror::indexOf(qint64 id) const {
    for (int i = 0; i < size(); ++i)
        if (m_rows[size_t(i)].id == id)
            return i;
    return -1;
}

int RowMirror::placeFor(const QString& position, int except) const {
    // Place keys compare byte by byte, as the server's "C" collation does.
    int index = 0;
    for (int i = 0; i < size(); ++i) {
        if (i == except)
            continue;
        // Only smaller keys are counted, so a row goes before any rows that share its key. With
        // keys "a", "c", "e" and a new "d", the index is 2.
        if (QString::compare(m_rows[size_t(i)].position, position, Qt::CaseSensitive) < 0)
            ++index;
    }
    return index;
}

void RowMirror::insert(int index, const SharedRow& row) {
    m_rows.insert(m_rows.begin() + std::clamp(index, 0, size()), mirrorOf(row));
}

void RowMirror::remove(int index) {
    if (index >= 0 && index < size())
        m_rows.erase(m_rows.begin() + index);
}

void RowMirror::move(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= size() || to >= size())
        return;
    auto first = m_rows.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void RowMirror::update(int index, const SharedRow& row) {
    if (index >= 0 && index < size())
        m_rows[size_t(index)] = mirrorOf(row);
}
