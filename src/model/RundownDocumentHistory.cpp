#include "model/RundownDocument.h"

#include "files/Settings.h"
#include "output/PageNumbering.h"

#include <QScopedValueRollback>

#include <algorithm>

// The edit pipeline. Every action describes its change as an EditStep without touching the rundown, and
// apply() makes it real: first as the action (Do), then back and forth over it (Undo, Redo). Columns that
// follow from others are recomputed after the rows are written, in every direction.

namespace {
QPoint selectionOf(const StyleGrid& grid) {
    return QPoint(grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow());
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
    return true;
}
} // namespace

EditStep RundownDocument::describe(const QString& name, EditStep::Renumber renumber) const {
    EditStep step;
    step.name = name;
    step.renumber = renumber;
    step.currentBefore = QPoint(m_currentx, m_currenty);
    step.selectionBefore = selectionOf(m_rundown);
    // A renumbering after the undo gives back every page number the rundown had, except where the
    // rundown was not numbered to begin with: those few are kept.
    if (renumber == EditStep::Renumber::Always || (renumber == EditStep::Renumber::IfAuto && m_autopage))
        step.pagesBefore = PageNumbering::unnumbered(m_rundown);
    return step;
}

void RundownDocument::apply(EditStep step, Direction direction) {
    const bool doing = direction == Direction::Do;
    const bool forward = direction != Direction::Undo;
    // Undo and redo record nothing, and an editor left open does not commit into the middle of them.
    const QScopedValueRollback<bool> restoring(m_restoring, m_restoring || !doing);
    if (doing)
        m_stepUnwrites = false;
    {
        StyleGridDrawingLock lock(m_rundown);
        int touched = 0; // the first row written
        if (auto* rows = std::get_if<EditRowsChange>(&step.change)) {
            const auto& from = forward ? rows->before : rows->after;
            const auto& to = forward ? rows->after : rows->before;
            const size_t common = std::min(from.size(), to.size());
            for (size_t i = 0; i < common; ++i)
                m_rundown.setRowContents(rows->first + int(i), to[i]);
            for (size_t i = common; i < from.size(); ++i)
                m_rundown.RemoveRow(rows->first + int(common));
            for (size_t i = common; i < to.size(); ++i)
                m_rundown.insertRowContents(rows->first + int(i), to[i]);
            if (doing && step.fitHeight)
                for (size_t i = 0; i < rows->after.size(); ++i) {
                    const int y = rows->first + int(i);
                    rows->after[i].height = findtallestcellheight(y);
                    m_rundown.setRowHeight(y, rows->after[i].height);
                }
            touched = rows->first;
        } else if (const auto* move = std::get_if<EditRowMove>(&step.change)) {
            if (forward)
                m_rundown.MoveRow(move->from, move->to);
            else
                m_rundown.MoveRow(move->to, move->from);
            touched = std::min(move->from, move->to);
        } else if (const auto* autopage = std::get_if<EditAutopageSwitch>(&step.change)) {
            const bool on = forward ? autopage->after : autopage->before;
            Settings::AutoPage.write(m_prefs, on);
            setAutopage(on);
        }
        if (doing && step.unwrites)
            changed();

        if (step.renumber == EditStep::Renumber::Always || (step.renumber == EditStep::Renumber::IfAuto && m_autopage))
            renumberPages();
        if (!forward)
            for (const auto& [row, text] : step.pagesBefore)
                m_rundown.setCellText(RundownColumns::PG, row, text);

        // A pending Time edit higher up is recomputed with the rest rather than dropped.
        const auto withPending = [this](int first) { return timeedit() > 0 ? std::min(first, timeedit()) : first; };
        if (doing) {
            if (step.retimeFrom)
                additup(withPending(*step.retimeFrom));
        } else if (touched > 0) {
            additup(std::clamp(withPending(touched), 1, std::max(1, m_rundown.Rows())));
        }

        if (doing) {
            if (step.currentTo)
                setCurrentCell(step.currentTo->x(), step.currentTo->y());
            if (step.selectTo)
                m_rundown.Selection().Set(step.selectTo->x(), step.selectTo->y());
        } else {
            const QPoint selection = forward ? step.selectionAfter : step.selectionBefore;
            const QPoint current = forward ? step.currentAfter : step.currentBefore;
            m_rundown.Selection().Set(selection.x(), selection.y());
            setCurrentCell(current.x(), current.y());
        }
    }

    switch (direction) {
    case Direction::Do:
        if (m_restoring || changesNothing(step, m_stepUnwrites))
            return;
        step.currentAfter = QPoint(m_currentx, m_currenty);
        step.selectionAfter = selectionOf(m_rundown);
        step.unwrites = m_stepUnwrites;
        m_history.push(std::move(step));
        Q_EMIT historyChanged();
        break;
    case Direction::Undo:
        m_history.stepBack();
        afterHistoryMove();
        break;
    case Direction::Redo:
        m_history.stepForward();
        afterHistoryMove();
        break;
    }
}

QString RundownDocument::undoText() const {
    return m_history.canUndo() ? QStringLiteral("Undo ") + m_history.undoStep().name : QStringLiteral("Undo");
}

QString RundownDocument::redoText() const {
    return m_history.canRedo() ? QStringLiteral("Redo ") + m_history.redoStep().name : QStringLiteral("Redo");
}

void RundownDocument::undo() {
    if (!m_history.canUndo())
        return;
    apply(m_history.undoStep(), Direction::Undo);
}

void RundownDocument::redo() {
    if (!m_history.canRedo())
        return;
    apply(m_history.redoStep(), Direction::Redo);
}

// The rundown changed under the person's hand: the recovery copy follows it, and reaching the state
// last saved makes the document written again.
void RundownDocument::afterHistoryMove() {
    const bool clean = m_history.isClean();
    if (!clean)
        Q_EMIT edited();
    setSaveflag(clean);
    Q_EMIT historyChanged();
}

void RundownDocument::clearHistory() {
    m_history.clear();
    m_session.forgetHeightBefore();
    Q_EMIT historyChanged();
}
