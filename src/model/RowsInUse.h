#pragma once

#include "model/EditStep.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The rows an action takes away from under someone else's editor, or moves: in a shared rundown such
// a step asks first ("Anna is editing row 4. Delete it anyway?"). Rows are counted in the rundown as
// it was before the step.
namespace RowsInUse {

struct Touched {
    int row = 0;
    bool removed = false; // else moved
    bool operator==(const Touched&) const = default;
};

// The rows the step removes or moves, in order. A row whose texts alone change is neither: the cell
// locks and the commit's version check look after those.
std::vector<Touched> removedOrMoved(const EditStep& step);

struct Question {
    int row = 0;
    QString who;
    bool removed = false;
};
// The first touched row someone else is editing; `editorOf(row)` names them (empty: nobody).
std::optional<Question> firstInUse(const EditStep& step, const std::function<QString(int row)>& editorOf);
// "Anna is editing row 4. Delete it anyway?"
QString questionText(const Question& question);

} // namespace RowsInUse
