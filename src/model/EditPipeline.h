#pragma once

#include "model/EditHistory.h"
#include "model/EditStep.h"

#include <QString>

class RundownDocument;

// The one road of every change to a rundown, and its history. Each action describes its change as an
// EditStep without touching the rundown; apply() makes it real, first as the action (Do), then back and
// forth over it (Undo, Redo). Columns that follow from others are recomputed after the rows are written.
class EditPipeline {
public:
    explicit EditPipeline(RundownDocument& document);

    // Do writes the step's rows (or move, or switch), renumbers and retimes as the step says, moves the
    // current cell, marks the document unwritten and records the step (not when it changed nothing).
    // Undo and Redo are for the history's own next step: they put back the rows recorded before or
    // after and move over it. A step may hold any number of rows.
    // Remote is someone else's step on a shared rundown: written and retimed like an undo, kept out of
    // this person's history, with the selection and the current cell staying on their rows.
    enum class Direction { Do, Undo, Redo, Remote };
    void apply(EditStep step, Direction direction = Direction::Do);
    // A step named `name`, holding the current cell, the selection and (when the action renumbers) the
    // page numbers a renumbering would not give back: what every builder of a step starts from.
    EditStep describe(const QString& name, EditStep::Renumber renumber) const;

    void undo();
    void redo();
    // The menu texts: "Undo Delete Row", "Redo Typing"; plain "Undo" / "Redo" when there is nothing.
    QString undoText() const;
    QString redoText() const;
    const EditHistory& history() const { return m_history; }
    void setLimit(int steps) { m_history.setLimit(steps); }
    // Nothing before this point can be undone (a new or newly read document).
    void clear();
    // The rundown as it is now is the one last written.
    void markClean() { m_history.markClean(); }

    // Every change to the rundown's rows or cells makes the document unwritten.
    void changed();
    // True while undo or redo puts rows back: nothing is recorded, and no editor commits meanwhile.
    bool restoring() const { return m_restoring; }

private:
    void afterHistoryMove();

    RundownDocument& m_document;
    EditHistory m_history;
    bool m_restoring = false;
    bool m_stepUnwrites = false; // the action being recorded made the document unwritten
};
