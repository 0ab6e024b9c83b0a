#pragma once

#include "model/EditStep.h"

#include <span>
#include <vector>

// What a step did to the places of rows: rows [at, at + removed) gave way to `inserted` new rows at `at`.
// A move is two of them, the row taken out and then put in.
struct RowShift {
    int at = 1;
    int removed = 0;
    int inserted = 0;
    bool moves = false; // the one row removed is the one the next shift puts in
    bool operator==(const RowShift&) const = default;
};
using RowShifts = std::vector<RowShift>; // one after the other

// The steps of this person's history name rows by place. When someone else's step moves rows, each
// recorded step is carried over it so that undo and redo still reach the rows they changed. Steps are
// carried one at a time along the history, the shifts following each step's own rows (a step that
// added rows sees the shifts below them lower down than the step before it does).
namespace StepRebase {
// How `step` moves rows: nothing when it only changes cells. Rows replaced by a different number of rows
// count as all gone (nothing says which of them are the same rows).
RowShifts shiftsOf(const EditStep& step);

// Carries a done step over `shifts` made in the rundown as it was after the step; `shifts` become the
// same shifts in the rundown as it was before the step. False when the shifts removed a row the step
// changed, or split its rows: such a step cannot be taken back any more (`step` is then half-carried).
bool overDone(EditStep& step, RowShifts& shifts);
// The same for an undone step, whose rows are those of the rundown before it; `shifts` become those in
// the rundown after it.
bool overUndone(EditStep& step, RowShifts& shifts);

// Where row `y` is after the shifts, or -1 when they removed it.
int rowAfter(const RowShifts& shifts, int y);

// The row that undo or redo writes where the rundown now holds `now` and the step expects `expected`:
// cell by cell (by text), `wanted` where the text is still the step's, else `now`, so that undoing one's
// own edit keeps what someone else typed in the same row since. The style goes with the text it was
// kept with. The row's extras go the same way as one cell; its height is `wanted`'s only when every cell
// is. The `derived` columns (numbered from 1), which are recomputed after the rows are written, are
// always `wanted`'s and decide nothing.
StyleGridRowContents keepOthers(const StyleGridRowContents& now, const StyleGridRowContents& expected,
                                const StyleGridRowContents& wanted, std::span<const int> derived = {});
} // namespace StepRebase
