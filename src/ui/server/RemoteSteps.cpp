/*
 * Turns rows fetched from the server into edit steps on the document and keeps the row mirror
 * matching what was applied. Each non-static entry point holds the applying flag with a scoped
 * rollback for as long as its steps run. A change is applied row by row: deletions, insertions
 * placed by their place key, moves, then text changes, each through the document's apply in the
 * Remote direction. A rundown fetched whole can instead be read through a temporary file, just as
 * an opened file is read.
 */
#include "ui/server/RemoteSteps.h"

#include "exchange/RundownCsv.h"
#include "model/RundownDocument.h"
#include "rundown/RundownColumns.h"
#include "ui/server/RowMirror.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>

bool RemoteSteps::readWhole(RundownDocument& document, const SharedRundown& rundown, QString* error) {
    // The passing copy goes at once.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.rdk"));
    QFile file(path);
    // The conditions short-circuit, so the file is only opened in a valid directory; on failure
    // `error` gets the file's error string.
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(rundown.toDocument()) < 0) {
        if (error)
            *error = QStringLiteral("Could not keep a copy of the rundown: ") + file.errorString();
        return false;
    }
    file.close();
    DocumentSharing* sharing = document.sharing();
    // Sharing is detached only around opentable and is put back whether or not the read succeeded.
    document.setSharing(nullptr); // a passing copy: nothing to lock or watch
    const bool read = document.opentable(path);
    document.setSharing(sharing);
    if (!read) {
        if (error)
            *error = document.lastError();
        return false;
    }
    // Clearing the name keeps the temporary path, which vanishes with `dir`, from becoming the
    // document's file.
    document.setCurrentfilename(QString());
    return true;
}

StyleGridRowContents RemoteSteps::contentsOf(const QStringList& cells, const QStringList& extras) const {
    RundownCsv::Row texts;
    // Cells the list lacks become empty strings through value(); cells past the column count are
    // dropped.
    for (int x = 0; x < RundownColumns::Count; ++x)
        texts[size_t(x)] = cells.value(x);
    const Globals& g = m_doc.globals();
    const RundownCsv::RowLooks looks{{g.mystyle(), g.breakstyle(), g.skipstyle()},
                                     [this](const QString& letter) { return m_doc.styleForState(letter); }};
    // rowContents maps a list of rows to one contents each, so the single row passed in comes back
    // as the front element.
    StyleGridRowContents contents = RundownCsv::rowContents({texts}, looks).front();
    contents.extras = extras;
    return contents;
}

void RemoteSteps::applyRemote(EditRowsChange change) {
    EditStep step;
    step.name = QStringLiteral("Remote Change");
    step.change = std::move(change);
    step.fitHeight = true;
    step.renumber = EditStep::Renumber::IfAuto; // automatic page numbers are each reader's own
    m_doc.apply(std::move(step), EditPipeline::Direction::Remote);
}

void RemoteSteps::writeRow(qint64 id, const QStringList& cells, const QStringList& extras) {
    const int index = m_mirror.indexOf(id);
    if (index < 0)
        return;
    const QScopedValueRollback<bool> applying(m_applying, true);
    // Grid rows count from 1 and mirror indices from 0, hence index + 1. Only the grid changes
    // here, so the mirror's texts still differ from it and unsent picks the row up.
    applyRemote(EditRowsChange{index + 1, {m_doc.rundown().rowContents(index + 1)}, {contentsOf(cells, extras)}});
}

void RemoteSteps::applyChanges(const SharedRundown& changes) {
    const QScopedValueRollback<bool> applying(m_applying, true);
    StyleGrid& grid = m_doc.rundown();
    for (const SharedRow& row : changes.rows) {
        int index = m_mirror.indexOf(row.id);
        if (row.deleted) {
            if (index >= 0) {
                // An empty `after` removes the row. A deletion for a row this window no longer has
                // is skipped.
                applyRemote(EditRowsChange{index + 1, {grid.rowContents(index + 1)}, {}});
                m_mirror.remove(index);
            }
            continue;
        }
        if (index < 0) {
            const int place = m_mirror.placeFor(row.position);
            // placeFor counts the rows whose keys sort before this one. With two smaller keys,
            // place is 2, so the row becomes grid row 3 and mirror index 2.
            applyRemote(EditRowsChange{place + 1, {}, {contentsOf(row.cells, row.extras)}});
            m_mirror.insert(place, row);
            continue;
        }
        // An equal or lower version brings nothing new, so even the mirror row stays as it is.
        if (row.version <= m_mirror.row(index).version)
            continue; // one's own commit, or older news
        if (row.position != m_mirror.row(index).position) {
            // Passing `index` leaves the row itself out of the count, so `place` is where it lands
            // once taken out. The grid step and the mirror move then shift the same rows.
            const int place = m_mirror.placeFor(row.position, index);
            if (place != index) {
                EditStep move;
                move.name = QStringLiteral("Remote Move");
                move.change = EditRowMove{index + 1, place + 1};
                move.renumber = EditStep::Renumber::IfAuto;
                m_doc.apply(std::move(move), EditPipeline::Direction::Remote);
                m_mirror.move(index, place);
                index = place;
            }
        }
        // Texts are compared with the mirror, not the grid, and derived columns are ignored, so a
        // change of times alone makes no step. The update below still takes the new version and
        // texts.
        if (RowMirror::differ(m_mirror.row(index).cells, row.cells, m_doc.autopage()) ||
            m_mirror.row(index).extras != row.extras)
            applyRemote(EditRowsChange{index + 1, {grid.rowContents(index + 1)}, {contentsOf(row.cells, row.extras)}});
        m_mirror.update(index, row);
    }
}

void RemoteSteps::applyShowSettings(const QStringList& fields) {
    const ShowSettings settings = ShowSettings::fromFields(fields);
    // Equal settings make no step, and in that case the applying flag is never set.
    if (settings == m_doc.showSettings())
        return;
    EditStep step;
    step.name = QStringLiteral("Remote Show");
    step.change = EditShowSettings{m_doc.showSettings(), settings};
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_doc.apply(std::move(step), EditPipeline::Direction::Remote);
}

void RemoteSteps::replaceAll(const SharedRundown& rundown) {
    const QScopedValueRollback<bool> applying(m_applying, true);
    StyleGrid& grid = m_doc.rundown();
    // One change starting at row 1, with every grid row before and every server row after, makes
    // the whole swap a single step.
    EditRowsChange all{1, {}, {}};
    all.before.reserve(size_t(grid.Rows()));
    for (int y = 1; y <= grid.Rows(); ++y)
        all.before.push_back(grid.rowContents(y));
    all.after.reserve(rundown.rows.size());
    for (const SharedRow& row : rundown.rows)
        all.after.push_back(contentsOf(row.cells, row.extras));
    applyRemote(std::move(all));
    // The reset reads its texts from the grid just written, so mirror and grid agree.
    m_mirror.reset(rundown.rows, grid);
}
