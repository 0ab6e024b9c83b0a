#include "model/RundownDocument.h"

#include "output/PageNumbering.h"

#include <QScopedValueRollback>

#include <algorithm>

// Undo and redo. Each action records its step around itself (beginStep before it touches anything,
// endStep once it is complete); restore() puts a step's rows back in either direction and then lets the
// document compute what follows from them, as the action itself did.

namespace {
QPoint selectionOf(const StyleGrid& grid) {
    return QPoint(grid.Selection().FirstSelectedColumn(), grid.Selection().FirstSelectedRow());
}
} // namespace

EditStep RundownDocument::beginStep(const QString& name, EditStep::Renumber renumber) {
    EditStep step;
    step.name = name;
    step.renumber = renumber;
    step.currentBefore = QPoint(m_currentx, m_currenty);
    step.selectionBefore = selectionOf(m_rundown);
    // A renumbering after the undo gives back every page number the rundown had, except where the
    // rundown was not numbered to begin with: those few are kept.
    if (renumber == EditStep::Renumber::Always || (renumber == EditStep::Renumber::IfAuto && m_autopage))
        step.pagesBefore = PageNumbering::unnumbered(m_rundown);
    m_stepUnwrites = false;
    return step;
}

void RundownDocument::endStep(EditStep step) {
    if (m_restoring)
        return;
    step.currentAfter = QPoint(m_currentx, m_currenty);
    step.selectionAfter = selectionOf(m_rundown);
    step.unwrites = m_stepUnwrites;
    m_history.push(std::move(step));
    Q_EMIT historyChanged();
}

void RundownDocument::endCellStep(EditStep step, StyleGridRowContents before, int y, const QString& textName) {
    StyleGridRowContents after = m_rundown.rowContents(y);
    m_editRow = 0;
    if (before == after && step.pagesBefore.empty())
        return; // nothing changed: no step
    // A commit that leaves the text as it was may still change the cell's look (its style, indents).
    bool textChanged = false;
    for (size_t i = 0; i < before.texts.size() && !textChanged; ++i)
        textChanged = before.texts[i].view() != after.texts[i].view();
    step.name = textChanged || !step.pagesBefore.empty() ? textName : QStringLiteral("Edit Cell");
    step.change = EditRowsChange{y, {std::move(before)}, {std::move(after)}};
    endStep(std::move(step));
}

void RundownDocument::restore(const EditStep& step, bool forward) {
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    StyleGridDrawingLock lock(m_rundown);
    int retimeFrom = 0;
    if (const auto* rows = std::get_if<EditRowsChange>(&step.change)) {
        const auto& from = forward ? rows->before : rows->after;
        const auto& to = forward ? rows->after : rows->before;
        const size_t common = std::min(from.size(), to.size());
        for (size_t i = 0; i < common; ++i)
            m_rundown.setRowContents(rows->first + int(i), to[i]);
        for (size_t i = common; i < from.size(); ++i)
            m_rundown.RemoveRow(rows->first + int(common));
        for (size_t i = common; i < to.size(); ++i)
            m_rundown.insertRowContents(rows->first + int(i), to[i]);
        retimeFrom = rows->first;
    } else if (const auto* move = std::get_if<EditRowMove>(&step.change)) {
        if (forward)
            m_rundown.MoveRow(move->from, move->to);
        else
            m_rundown.MoveRow(move->to, move->from);
        retimeFrom = std::min(move->from, move->to);
    } else if (const auto* autopage = std::get_if<EditAutopageSwitch>(&step.change)) {
        switchautopage(forward ? autopage->after : autopage->before);
    }

    if (step.renumber == EditStep::Renumber::Always || (step.renumber == EditStep::Renumber::IfAuto && m_autopage))
        renumberPages();
    if (!forward)
        for (const auto& [row, text] : step.pagesBefore)
            m_rundown.setCellText(RundownColumns::PG, row, text);
    if (retimeFrom > 0) {
        // A pending Time edit higher up is recomputed with the rest rather than dropped.
        const int first = m_timeedit > 0 ? std::min(retimeFrom, m_timeedit) : retimeFrom;
        additup(std::clamp(first, 1, std::max(1, m_rundown.Rows())));
    }

    const QPoint selection = forward ? step.selectionAfter : step.selectionBefore;
    const QPoint current = forward ? step.currentAfter : step.currentBefore;
    m_rundown.Selection().Set(selection.x(), selection.y());
    setCurrentCell(current.x(), current.y());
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
    restore(m_history.undoStep(), false);
    m_history.stepBack();
    afterHistoryMove();
}

void RundownDocument::redo() {
    if (!m_history.canRedo())
        return;
    restore(m_history.redoStep(), true);
    m_history.stepForward();
    afterHistoryMove();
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
    m_editRow = 0;
    Q_EMIT historyChanged();
}
