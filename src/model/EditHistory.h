#pragma once

#include "model/EditStep.h"
#include "model/StepRebase.h"

#include <deque>

// The steps of one document in order, the place between done and undone ones, and the clean point (where
// the document was last saved). Holds at most `limit` steps: the oldest go first.
class EditHistory {
public:
    static constexpr int kDefaultLimit = 200;

    explicit EditHistory(int limit = kDefaultLimit);

    // Adds a step after the done ones: the undone steps after them are dropped, and the oldest beyond
    // the limit.
    void push(EditStep step);
    void clear();
    // Someone else's step moved rows by `shifts` (in the rundown as it is now): every step is carried
    // over them. A step that can no longer be taken back goes, and with it every step beyond it from
    // here (the older done ones, or the newer undone ones): the history is a line.
    void rebase(const RowShifts& shifts);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < int(m_steps.size()); }
    // The step an undo would take back / a redo would do again; only while canUndo / canRedo.
    const EditStep& undoStep() const { return m_steps[size_t(m_index - 1)]; }
    const EditStep& redoStep() const { return m_steps[size_t(m_index)]; }
    // Moves the place over one step, once the step has been taken back / done again.
    void stepBack();
    void stepForward();

    int count() const { return int(m_steps.size()); }
    int index() const { return m_index; } // the number of done steps
    int limit() const { return m_limit; }
    void setLimit(int limit); // at least 1; drops the oldest steps beyond it

    // The document was saved here.
    void markClean() { m_clean = m_index; }
    // Whether the document reads as it was last saved: at the clean point, or separated from it only by
    // steps that change nothing a save writes. False when never saved or the saved state is gone.
    bool isClean() const;

    // An estimate of the memory the steps hold, in bytes.
    qsizetype bytes() const;

private:
    void dropOldest();

    std::deque<EditStep> m_steps;
    int m_index = 0;
    int m_clean = -1; // -1: no saved state in reach
    int m_limit;
};
