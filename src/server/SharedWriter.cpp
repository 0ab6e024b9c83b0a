/*
 * Writes rundowns and rows inside the session's transaction and announces each revision on the
 * rundown's channel before committing. upload creates or replaces a whole rundown. commit applies
 * one edit step: it bumps the rundown's version to get the revision, computes positions for moved
 * and inserted rows, and writes each row under an optimistic version check. The first failure
 * rolls back the whole step. insertRows batches rows into one statement per chunk, and notify
 * sends the ids and versions changed.
 */
#include "server/SharedWriter.h"

#include "rundown/RundownColumns.h"
#include "server/RowPosition.h"
#include "server/SharedSession.h"
#include "server/SharedSql.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

using namespace SharedSql;

namespace {
// A notification's payload must stay under 8000 bytes; beyond that it names the revision only.
constexpr qsizetype kMaxPayload = 7000;
// How often, in commits, old deleted-row markers are dropped, and how many revisions of them are kept.
constexpr qint64 kDropMarkersEvery = 100;
// With these values the first drop happens at revision 1100 and removes markers at or below
// revision 100; revision 1200 removes those at or below 200.
constexpr qint64 kKeepMarkers = 1000;
} // namespace

bool SharedWriter::insertRows(qint64 rundownId, qint64 revision, const std::vector<SharedRow>& rows,
                              const QStringList& positions, std::vector<qint64>* ids) {
    // One statement for a few thousand rows: each column is bound as one text of lines, which the
    // server splits and zips back into rows. A cell text never holds a line end (the document could not
    // store it either), so one becomes a space here, and a TAB in an extra field too.
    constexpr size_t kChunk = 2000;
    // One bound text per column: the position, each cell and the extras. The rundown id and the
    // revision are bound separately.
    constexpr int kColumns = 1 + RundownColumns::Count + 1; // position, the cells, extras
    // A line end inside a value would split it into an extra row, and a TAB in an extra would add
    // a field, so both become spaces.
    const auto oneLine = [](QString text, bool tabs) {
        for (QChar& c : text)
            if (c == u'\n' || c == u'\r' || (tabs && c == u'\t'))
                c = u' ';
        return text;
    };
    // Builds one string_to_array per column, which unnest zips row by row into u(p, c1, …). If a
    // row's slug is empty in a one-row chunk, its text is '', string_to_array yields an empty
    // array, unnest pads it with NULL, and coalesce turns that back into ''.
    QString names = QStringLiteral("p");
    QString arrays = QStringLiteral("string_to_array(?, E'\\n')");
    QString values = QStringLiteral("u.p");
    for (int k = 1; k < kColumns; ++k) {
        names += QStringLiteral(", c%1").arg(k);
        arrays += QStringLiteral(", string_to_array(?, E'\\n')");
        values += QStringLiteral(", coalesce(u.c%1, '')").arg(k);
    }
    QSqlQuery q(m_s.database());
    // RETURNING gives each id together with its position, so ids are matched to rows by position
    // rather than by the order of the result.
    q.prepare(QStringLiteral("INSERT INTO kestrel_rows (rundown_id, revision, position, %1, extras)"
                             " SELECT ?, ?, %2 FROM unnest(%3) AS u(%4) RETURNING id, position")
                  .arg(cellColumns().join(u", "), values, arrays, names));
    QHash<QString, qint64> idOf;
    // For example, 4500 rows take three statements: rows 0–1999, 2000–3999 and 4000–4499.
    for (size_t start = 0; start < rows.size(); start += kChunk) {
        const size_t end = std::min(rows.size(), start + kChunk);
        std::vector<QString> columns(kColumns);
        for (size_t i = start; i < end; ++i) {
            // Rows are separated by a newline with none before the first, so a chunk of n rows
            // gives n lines in every column.
            const QString separator = i > start ? QStringLiteral("\n") : QStringLiteral("");
            columns[0] += separator + positions[qsizetype(i)];
            const QStringList cells = twelve(rows[i].cells);
            for (int x = 0; x < RundownColumns::Count; ++x)
                columns[size_t(1 + x)] += separator + oneLine(cells[x], false);
            QStringList extras;
            for (const QString& f : rows[i].extras)
                extras.append(oneLine(f, true));
            columns[kColumns - 1] += separator + joinFields(extras);
        }
        q.addBindValue(rundownId);
        q.addBindValue(revision);
        for (QString& c : columns)
            q.addBindValue(c.isNull() ? QStringLiteral("") : c);
        if (!m_s.exec(q, QStringLiteral("Writing the rows")))
            return false;
        // Ids are collected only when the caller asks for them.
        while (ids && q.next())
            idOf.insert(q.value(1).toString(), q.value(0).toLongLong());
    }
    // Each row's id is looked up by its position. A position missing from the results gives id 0.
    if (ids)
        for (size_t i = 0; i < rows.size(); ++i)
            ids->push_back(idOf.value(positions[qsizetype(i)]));
    return true;
}

bool SharedWriter::notify(qint64 rundownId, qint64 revision, const std::vector<std::pair<qint64, qint64>>& rows) {
    QJsonObject o;
    o.insert(QStringLiteral("rev"), revision);
    QJsonArray list;
    for (const auto& [id, version] : rows)
        list.append(QJsonArray{id, version});
    o.insert(QStringLiteral("rows"), list);
    QByteArray payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    // A payload too large loses its row list and names only the revision; parseNotice reads the
    // missing list as no rows.
    if (payload.size() > kMaxPayload) {
        o.remove(QStringLiteral("rows"));
        payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    QSqlQuery q(m_s.database());
    // pg_notify inside the transaction is delivered only if the transaction commits, and never
    // after a rollback.
    q.prepare(QStringLiteral("SELECT pg_notify(:channel, :payload)"));
    q.bindValue(QStringLiteral(":channel"), SharedSql::channelFor(rundownId));
    q.bindValue(QStringLiteral(":payload"), QString::fromUtf8(payload));
    return m_s.exec(q, QStringLiteral("Telling the others of the change"));
}

std::optional<qint64> SharedWriter::upload(const SharedRundown& rundown, bool replace) {
    if (rundown.name.trimmed().isEmpty()) {
        m_s.fail(QStringLiteral("A rundown on the server needs a name."));
        return std::nullopt;
    }
    if (!m_s.begin())
        return std::nullopt;
    auto abandon = [this]() -> std::optional<qint64> {
        m_s.rollback();
        return std::nullopt;
    };
    QSqlQuery q(m_s.database());
    // FOR UPDATE locks an existing rundown of that name until commit, so two uploads under one
    // name run one after the other.
    q.prepare(QStringLiteral("SELECT id FROM kestrel_rundowns WHERE name = :name FOR UPDATE"));
    q.bindValue(QStringLiteral(":name"), rundown.name);
    if (!m_s.exec(q, QStringLiteral("Looking for the rundown")))
        return abandon();
    // 0 stands for no rundown of that name.
    qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    if (id != 0 && !replace) {
        m_s.fail(QStringLiteral("A rundown named \"%1\" is already on the server.").arg(rundown.name));
        return abandon();
    }
    qint64 revision = 0;
    if (id != 0) {
        // SET expressions read the old row, so both clauses get the same new value: version 41
        // becomes 42, and replaced_at becomes 42 as well.
        q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET show_fields = :show, column_widths = :widths,"
                                 " air_date = :air, updated_at = now(), version = version + 1,"
                                 " replaced_at = version + 1 WHERE id = :id RETURNING version"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        // A new rundown's revision is whatever version the table gives the new row.
        q.prepare(QStringLiteral("INSERT INTO kestrel_rundowns (name, show_fields, column_widths, air_date)"
                                 " VALUES (:name, :show, :widths, :air) RETURNING version, id"));
        q.bindValue(QStringLiteral(":name"), rundown.name);
    }
    q.bindValue(QStringLiteral(":show"), joinFields(rundown.showFields));
    q.bindValue(QStringLiteral(":widths"), joinWidths(rundown.widths));
    q.bindValue(QStringLiteral(":air"), airDateOf(rundown.showFields));
    if (!m_s.exec(q, QStringLiteral("Writing the rundown")) || !q.next())
        return abandon();
    revision = q.value(0).toLongLong();
    if (id == 0)
        id = q.value(1).toLongLong();
    else {
        // Windows on the rundown learn from replaced_at that they must read it whole.
        q.prepare(QStringLiteral("DELETE FROM kestrel_rows WHERE rundown_id = :id"));
        q.bindValue(QStringLiteral(":id"), id);
        if (!m_s.exec(q, QStringLiteral("Replacing the rows")))
            return abandon();
    }
    // Positions for all the rows, asked for between two empty bounds.
    const QStringList positions = RowPosition::spread(QString(), QString(), int(rundown.rows.size()));
    // The notice lists no rows; the revision alone tells listeners to look.
    if (!insertRows(id, revision, rundown.rows, positions, nullptr) || !notify(id, revision, {}))
        return abandon();
    if (!m_s.commitTransaction())
        return std::nullopt;
    return id;
}

SharedCommit SharedWriter::commit(qint64 rundownId, const SharedChange& change,
                                  const std::optional<QStringList>& showFields) {
    SharedCommit result;
    // Rolls back and keeps the message both as the session's error and in the result. It also
    // drops the rows gathered so far. `row` names the conflicting row, and 0 means none.
    auto abandon = [&](const QString& message, qint64 row = 0) {
        m_s.rollback();
        m_s.setError(message);
        result.ok = false;
        result.error = message;
        result.conflictingRow = row;
        result.rows.clear();
        return result;
    };
    if (!m_s.begin()) {
        result.error = m_s.lastError();
        return result;
    }
    QSqlQuery q(m_s.database());
    // Taking the rundown's revision also queues the commits to one rundown one after the other.
    q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET version = version + 1, updated_at = now()"
                             " WHERE id = :id RETURNING version"));
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!m_s.exec(q, QStringLiteral("Changing the rundown")))
        return abandon(m_s.lastError());
    // No row returned means the rundown's id is gone.
    if (!q.next())
        return abandon(QStringLiteral("The rundown is no longer on the server."));
    // The incremented version is this step's revision, and every row written in the step is
    // stamped with it.
    const qint64 revision = q.value(0).toLongLong();
    if (showFields) {
        q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET show_fields = :show, air_date = :air WHERE id = :id"));
        q.bindValue(QStringLiteral(":show"), joinFields(*showFields));
        q.bindValue(QStringLiteral(":air"), airDateOf(*showFields));
        q.bindValue(QStringLiteral(":id"), rundownId);
        if (!m_s.exec(q, QStringLiteral("Changing the show settings")))
            return abandon(m_s.lastError());
    }

    // Places: the rows that follow one row go between it and the next row that stays where it is.
    QSet<qint64> moving;
    std::vector<qint64> anchors;
    QHash<qint64, int> groupSize;
    // First pass: rows moved by an update are collected, every insert must name a row to follow,
    // and writes following the same row form one group. For example, Insert after 5, Update 9
    // after 5 and Insert after 0 give anchors [5, 0], group sizes {5: 2, 0: 1} and moving {9}.
    for (const SharedRowWrite& w : change.writes) {
        if (w.kind == SharedRowWrite::Kind::Update && w.after)
            moving.insert(w.id);
        if (w.kind == SharedRowWrite::Kind::Insert && !w.after)
            return abandon(QStringLiteral("A new row needs a place."));
        if (w.kind != SharedRowWrite::Kind::Delete && w.after) {
            if (!groupSize.contains(*w.after))
                anchors.push_back(*w.after);
            ++groupSize[*w.after];
        }
    }
    QHash<qint64, QStringList> places;
    for (qint64 anchor : anchors) {
        QString low = QStringLiteral(""); // the top; never a null text, which would bind as NULL
        // Anchor 0 stands for the top, so low stays empty.
        if (anchor != 0) {
            q.prepare(QStringLiteral("SELECT position FROM kestrel_rows"
                                     " WHERE id = :id AND rundown_id = :r AND NOT deleted"));
            q.bindValue(QStringLiteral(":id"), anchor);
            q.bindValue(QStringLiteral(":r"), rundownId);
            if (!m_s.exec(q, QStringLiteral("Placing the rows")))
                return abandon(m_s.lastError());
            // A deleted or missing anchor aborts the step and reports that row as the conflict.
            if (!q.next())
                return abandon(QStringLiteral("Row %1 is no longer in the rundown.").arg(anchor), anchor);
            low = q.value(0).toString();
        }
        // Reads at most moving.size() + 1 rows after the anchor. At most moving.size() of them can
        // be moving rows, so if any staying row follows, it is among them. With 2 moving rows, 3
        // are read.
        q.prepare(QStringLiteral("SELECT id, position FROM kestrel_rows WHERE rundown_id = :r AND NOT deleted"
                                 " AND position > :low ORDER BY position LIMIT :n"));
        q.bindValue(QStringLiteral(":r"), rundownId);
        q.bindValue(QStringLiteral(":low"), low);
        q.bindValue(QStringLiteral(":n"), qint64(moving.size()) + 1);
        if (!m_s.exec(q, QStringLiteral("Placing the rows")))
            return abandon(m_s.lastError());
        // high stays null when no staying row follows the anchor.
        QString high;
        while (q.next())
            if (!moving.contains(q.value(0).toLongLong())) {
                high = q.value(1).toString();
                break;
            }
        // Each anchor gets groupSize positions between low and high; the second pass hands them
        // out in the order of the writes.
        places.insert(anchor, RowPosition::spread(low, high, groupSize.value(anchor)));
    }
    QHash<qint64, int> used;

    const QString cellsSet = [] {
        QStringList s;
        for (const QString& c : cellColumns())
            s.append(QStringLiteral("%1 = ?").arg(c));
        return s.join(u", ");
    }();
    std::vector<std::pair<qint64, qint64>> notice;
    for (const SharedRowWrite& w : change.writes) {
        SharedRow row;
        QString position;
        // used counts, per anchor, the positions already taken, so the n-th write after a row gets
        // that anchor's n-th position, just as the first pass counted them.
        if (w.kind != SharedRowWrite::Kind::Delete && w.after)
            position = places[*w.after][used[*w.after]++];
        switch (w.kind) {
        case SharedRowWrite::Kind::Insert: {
            std::vector<qint64> ids;
            row.cells = twelve(w.cells);
            row.extras = w.extras;
            // Each insert goes through insertRows on its own with ids requested; getting anything
            // other than exactly one id aborts the step.
            if (!insertRows(rundownId, revision, {row}, {position}, &ids) || ids.size() != 1)
                return abandon(m_s.lastError());
            row.id = ids.front();
            row.version = 1;
            break;
        }
        case SharedRowWrite::Kind::Update:
        case SharedRowWrite::Kind::Delete: {
            const bool remove = w.kind == SharedRowWrite::Kind::Delete;
            // A delete only flags the row, which stays as a marker for clients catching up. An
            // update rewrites every cell and the extras, and rewrites the position only when the
            // row moved.
            QString set = remove ? QStringLiteral("deleted = true")
                                 : cellsSet + QStringLiteral(", extras = ?") +
                                       (position.isEmpty() ? QString() : QStringLiteral(", position = ?"));
            // The version in WHERE is the optimistic lock. A row changed or deleted by another
            // commit since w.version matches nothing, so RETURNING yields no row.
            q.prepare(QStringLiteral("UPDATE kestrel_rows SET ") + set +
                      QStringLiteral(", version = version + 1, revision = ? WHERE id = ? AND rundown_id = ?"
                                     " AND version = ? AND NOT deleted RETURNING version, position"));
            // Values are bound in the order of the ? placeholders: the cells, the extras, the
            // position if there is one, then revision, id, rundown and version.
            if (!remove) {
                for (const QString& c : twelve(w.cells))
                    q.addBindValue(c.isNull() ? QStringLiteral("") : c);
                q.addBindValue(joinFields(w.extras));
                if (!position.isEmpty())
                    q.addBindValue(position);
            }
            q.addBindValue(revision);
            q.addBindValue(w.id);
            q.addBindValue(rundownId);
            q.addBindValue(w.version);
            if (!m_s.exec(q, remove ? QStringLiteral("Deleting row %1").arg(w.id)
                                    : QStringLiteral("Changing row %1").arg(w.id)))
                return abandon(m_s.lastError(), 0);
            if (!q.next())
                return abandon(QStringLiteral("Row %1 was changed or deleted by someone else since version %2; "
                                              "nothing of this change was written.")
                                   .arg(w.id)
                                   .arg(w.version),
                               w.id);
            row.id = w.id;
            row.version = q.value(0).toLongLong();
            // The returned position is the row's current one, also for deletes and for updates
            // that did not move it.
            position = q.value(1).toString();
            row.deleted = remove;
            if (!remove) {
                row.cells = twelve(w.cells);
                row.extras = w.extras;
            }
            break;
        }
        }
        row.position = position;
        // The notice lists every written row by id and new version.
        notice.emplace_back(row.id, row.version);
        result.rows.push_back(std::move(row));
    }
    // Now and then the markers of rows deleted long ago go, keeping those a client catching up needs.
    if (revision % kDropMarkersEvery == 0 && revision > kKeepMarkers &&
        !dropDeletedMarkers(rundownId, revision - kKeepMarkers))
        return abandon(m_s.lastError());
    // The notice is sent last, inside the transaction, so no one hears of a step that rolled back.
    if (!notify(rundownId, revision, notice))
        return abandon(m_s.lastError());
    // commitTransaction has already rolled back; result.ok is not set on this path, and the rows
    // are dropped.
    if (!m_s.commitTransaction()) {
        result.error = m_s.lastError();
        result.rows.clear();
        return result;
    }
    result.ok = true;
    result.revision = revision;
    // Clears any error left by an earlier call, since this step succeeded.
    m_s.clearError();
    return result;
}
// purged_at moves only forward, because the condition requires the new mark to be later. This
// records how far the markers are gone.
bool SharedWriter::dropDeletedMarkers(qint64 rundownId, qint64 revision) {
    QSqlQuery q(m_s.database());
    q.prepare(QStringLiteral("UPDATE kestrel_rundowns SET purged_at = :rev WHERE id = :id AND purged_at < :rev"));
    q.bindValue(QStringLiteral(":rev"), revision);
    q.bindValue(QStringLiteral(":id"), rundownId);
    if (!m_s.exec(q, QStringLiteral("Dropping deleted rows")))
        return false;
    // Removes only rows flagged deleted, at or below the given revision. It runs even when
    // purged_at was already at or past that revision.
    q.prepare(QStringLiteral("DELETE FROM kestrel_rows WHERE rundown_id = :id AND deleted AND revision <= :rev"));
    q.bindValue(QStringLiteral(":rev"), revision);
    q.bindValue(QStringLiteral(":id"), rundownId);
    return m_s.exec(q, QStringLiteral("Dropping deleted rows"));
}
