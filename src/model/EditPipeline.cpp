#include "model/EditPipeline.h"

#include "files/Settings.h"
#include "model/RundownDocument.h"
#include "model/StepRebase.h"
#include "output/PageNumbering.h"

#include <QScopedValueRollback>

#include <algorithm>

EditPipeline::EditPipeline(RundownDocument& document) : m_document(document) {}

namespace {
QPoint selectionOf(const StyleGrid& grid) {
    return QPoint(grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow());
}

// The columns every recomputation writes again after rows are put back.
std::span<const int> derivedColumns(bool autopage) {
    static constexpr int withPages[] = {RundownColumns::TRT, RundownColumns::Back, RundownColumns::PG};
    return std::span<const int>(withPages).first(autopage ? 3 : 2);
}

// Whether a step, once done, left the rundown as it was: such a step is not kept.
bool changesNothing(const EditStep& step, bool unwrote) {
    if (!step.pagesBefore.empty())
        return false;
    if (std::holds_alternative<std::monostate>(step.change))
        return true; // a renumbering that gave every page its number back
    if (unwrote)
        return false;
    if (const auto* rows = std::get_if<EditRowsChange>(&step.change))
        return rows->before == rows->after;
    if (const auto* move = std::get_if<EditRowMove>(&step.change))
        return move->from == move->to;
    if (const auto* autopage = std::get_if<EditAutopageSwitch>(&step.change))
        return autopage->before == autopage->after;
    if (const auto* show = std::get_if<EditShowSettings>(&step.change))
        return show->before == show->after;
    return true;
}

// Where a row ends up after a step: rows below the change shift with it, and a row the step removes
// gives its place to the nearest row left.
int followRow(int y, const EditStep& step) {
    if (const auto* rows = std::get_if<EditRowsChange>(&step.change)) {
        const int before = int(rows->before.size());
        const int after = int(rows->after.size());
        if (y >= rows->first + before)
            return y + after - before;
        if (y >= rows->first + after)
            return after > 0 ? rows->first + after - 1 : rows->first;
    } else if (const auto* move = std::get_if<EditRowMove>(&step.change)) {
        if (y == move->from)
            return move->to;
        if (move->from < y && y <= move->to)
            return y - 1;
        if (move->to <= y && y < move->from)
            return y + 1;
    }
    return y;
}
} // namespace

EditStep EditPipeline::describe(const QString& name, EditStep::Renumber renumber) const {
    EditStep step;
    step.name = name;
    step.renumber = renumber;
    step.currentBefore = QPoint(m_document.currentx(), m_document.currenty());
    step.selectionBefore = selectionOf(m_document.rundown());
    // A renumbering after the undo gives back every page number the rundown had, except where the
    // rundown was not numbered to begin with: those few are kept.
    if (renumber == EditStep::Renumber::Always || (renumber == EditStep::Renumber::IfAuto && m_document.autopage()))
        step.pagesBefore = PageNumbering::unnumbered(m_document.rundown());
    return step;
}

void EditPipeline::apply(EditStep step, Direction direction) {
    const bool doing = direction == Direction::Do;
    const bool forward = direction != Direction::Undo;
    const bool remote = direction == Direction::Remote;
    // While the show is locked on air, only its own edits change the rundown; a read-only rundown
    // changes only by the steps of others.
    if (doing && (m_document.onAir().refuses(step) || !m_document.editable()))
        return;
    const QPoint selectionWas = selectionOf(m_document.rundown());
    const QPoint currentWas(m_document.currentx(), m_document.currenty());
    // Undo and redo record nothing, and an editor left open does not commit into the middle of them.
    const QScopedValueRollback<bool> restoring(m_restoring, m_restoring || !doing);
    if (doing)
        m_stepUnwrites = false;
    {
        StyleGrid& grid = m_document.rundown();
        StyleGridDrawingLock lock(grid);
        int touched = 0; // the first row written
        if (auto* rows = std::get_if<EditRowsChange>(&step.change)) {
            const auto& from = forward ? rows->before : rows->after;
            const auto& to = forward ? rows->after : rows->before;
            const size_t common = std::min(from.size(), to.size());
            // Undo and redo of changed cells write only the cells still as the step left them: a cell
            // someone else has changed since keeps their text. In a file window nobody else does, and
            // every cell is the step's.
            const bool keepOthers = !doing && !remote && from.size() == to.size();
            for (size_t i = 0; i < common; ++i) {
                const int y = rows->first + int(i);
                if (keepOthers)
                    grid.setRowContents(y, StepRebase::keepOthers(grid.rowContents(y), from[i], to[i],
                                                                  derivedColumns(m_document.autopage())));
                else
                    grid.setRowContents(y, to[i]);
            }
            if (from.size() > common)
                grid.removeRowRange(rows->first + int(common), int(from.size() - common));
            if (to.size() > common)
                grid.insertRowsContents(rows->first + int(common), std::span(to).subspan(common));
            if ((doing || remote) && step.fitHeight)
                for (size_t i = 0; i < rows->after.size(); ++i) {
                    const int y = rows->first + int(i);
                    rows->after[i].height = m_document.findtallestcellheight(y);
                    grid.setRowHeight(y, rows->after[i].height);
                }
            touched = rows->first;
        } else if (const auto* move = std::get_if<EditRowMove>(&step.change)) {
            if (forward)
                grid.MoveRow(move->from, move->to);
            else
                grid.MoveRow(move->to, move->from);
            touched = std::min(move->from, move->to);
        } else if (const auto* autopage = std::get_if<EditAutopageSwitch>(&step.change)) {
            const bool on = forward ? autopage->after : autopage->before;
            Settings::AutoPage.write(m_document.prefs(), on);
            m_document.setAutopage(on);
        } else if (const auto* show = std::get_if<EditShowSettings>(&step.change)) {
            m_document.onAir().putSettings(forward ? show->after : show->before);
            touched = 1; // the length and the form of the back times may have changed
        }
        if (doing && step.unwrites)
            changed();
        m_document.onAir().rowsChanged();

        if (step.renumber == EditStep::Renumber::Always ||
            (step.renumber == EditStep::Renumber::IfAuto && m_document.autopage()))
            m_document.renumberPages();
        if (!forward)
            for (const auto& [row, text] : step.pagesBefore)
                grid.setCellText(RundownColumns::PG, row, text);

        // A pending Time edit higher up is recomputed with the rest rather than dropped.
        const auto withPending = [this](int first) {
            const int pending = m_document.timeedit();
            return pending > 0 ? std::min(first, pending) : first;
        };
        if (doing) {
            if (step.retimeFrom)
                m_document.additup(withPending(*step.retimeFrom));
        } else if (touched > 0) {
            m_document.additup(std::clamp(withPending(touched), 1, std::max(1, grid.Rows())));
        }

        if (remote) {
            if (grid.Rows() > 0 && selectionWas.y() > 0) {
                const QPoint selection(selectionWas.x(), std::min(followRow(selectionWas.y(), step), grid.Rows()));
                if (selection != selectionOf(grid))
                    grid.Selection().Set(selection.x(), selection.y());
            }
            if (currentWas.y() > 0)
                m_document.setCurrentCell(currentWas.x(), std::min(followRow(currentWas.y(), step), grid.Rows()));
        } else if (doing) {
            if (step.currentTo)
                m_document.setCurrentCell(step.currentTo->x(), step.currentTo->y());
            if (step.selectTo)
                grid.Selection().Set(step.selectTo->x(), step.selectTo->y());
        } else {
            // A step carried over others' steps may point past a last row they removed.
            const int last = std::max(1, grid.Rows());
            const QPoint selection = forward ? step.selectionAfter : step.selectionBefore;
            const QPoint current = forward ? step.currentAfter : step.currentBefore;
            grid.Selection().Set(selection.x(), std::min(selection.y(), last));
            m_document.setCurrentCell(current.x(), std::min(current.y(), last));
        }
    }

    switch (direction) {
    case Direction::Do:
        if (m_restoring || changesNothing(step, m_stepUnwrites))
            return;
        step.currentAfter = QPoint(m_document.currentx(), m_document.currenty());
        step.selectionAfter = selectionOf(m_document.rundown());
        step.unwrites = m_stepUnwrites;
        Q_EMIT m_document.stepApplied(step, direction);
        m_history.push(std::move(step));
        Q_EMIT m_document.historyChanged();
        break;
    case Direction::Undo:
        Q_EMIT m_document.stepApplied(step, direction);
        m_history.stepBack();
        afterHistoryMove();
        break;
    case Direction::Redo:
        Q_EMIT m_document.stepApplied(step, direction);
        m_history.stepForward();
        afterHistoryMove();
        break;
    case Direction::Remote:
        // The steps recorded here name rows by place: they follow others' rows that came, went or moved.
        if (const RowShifts shifts = StepRebase::shiftsOf(step); !shifts.empty()) {
            m_history.rebase(shifts);
            Q_EMIT m_document.historyChanged();
        }
        break;
    }
}

QString EditPipeline::undoText() const {
    return m_history.canUndo() ? QStringLiteral("Undo ") + m_history.undoStep().name : QStringLiteral("Undo");
}

QString EditPipeline::redoText() const {
    return m_history.canRedo() ? QStringLiteral("Redo ") + m_history.redoStep().name : QStringLiteral("Redo");
}

void EditPipeline::undo() {
    if (!m_history.canUndo())
        return;
    apply(m_history.undoStep(), Direction::Undo);
}

void EditPipeline::redo() {
    if (!m_history.canRedo())
        return;
    apply(m_history.redoStep(), Direction::Redo);
}

// The rundown changed under the person's hand: the recovery copy follows it, and reaching the state
// last saved makes the document written again.
void EditPipeline::afterHistoryMove() {
    const bool clean = m_history.isClean();
    if (!clean)
        Q_EMIT m_document.edited();
    m_document.setSaveflag(clean);
    Q_EMIT m_document.historyChanged();
}

void EditPipeline::clear() {
    m_history.clear();
    m_document.session().forgetHeightBefore();
    Q_EMIT m_document.historyChanged();
}

void EditPipeline::changed() {
    m_stepUnwrites = true;
    m_document.setSaveflag(false);
    Q_EMIT m_document.edited();
}
