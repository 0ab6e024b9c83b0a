#include "model/StepRebase.h"

#include <algorithm>

namespace {
// Carries `shifts`, made where a step's rows are [first, first + n), over to where the same step's rows
// are [first, first + m) (the rundown on the step's other side); `first` becomes the place of the step's
// rows once shifted. An insertion right at `first` goes above the rows, one right after them below.
// False when a shift removes one of the rows or puts rows between them.
bool carry(RowShifts& shifts, int& first, int n, int m) {
    for (size_t k = 0; k < shifts.size(); ++k) {
        RowShift& s = shifts[k];
        // A row whose cells the step changed, moved by someone: the step follows it (the rundown on
        // both sides of the step has the same places, so the shifts stay as they are).
        if (s.moves && s.at == first && n == 1 && m == 1 && k + 1 < shifts.size()) {
            first = shifts[++k].at;
            continue;
        }
        if (s.at + s.removed <= first)
            first += s.inserted - s.removed;
        else if (s.at >= first + n)
            s.at += m - n;
        else
            return false;
    }
    return true;
}

// A current cell or selection on a removed row goes to the row that took its place (undo keeps it
// inside the rundown).
void follow(QPoint& point, const RowShifts& shifts) {
    if (point.y() <= 0)
        return;
    int y = point.y();
    for (size_t k = 0; k < shifts.size(); ++k) {
        const RowShift& s = shifts[k];
        if (y >= s.at + s.removed)
            y += s.inserted - s.removed;
        else if (s.moves && y == s.at && k + 1 < shifts.size())
            y = shifts[++k].at;
        else if (y >= s.at)
            y = std::max(1, s.at);
    }
    point.setY(y);
}

void followBefore(EditStep& step, const RowShifts& shifts) {
    follow(step.currentBefore, shifts);
    follow(step.selectionBefore, shifts);
    // A page number kept for a row that is gone has nothing left to go back to.
    auto& pages = step.pagesBefore;
    size_t kept = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].first = StepRebase::rowAfter(shifts, pages[i].first);
        if (pages[i].first > 0) {
            if (kept != i)
                pages[kept] = std::move(pages[i]);
            ++kept;
        }
    }
    pages.resize(kept);
}

void followAfter(EditStep& step, const RowShifts& shifts) {
    follow(step.currentAfter, shifts);
    follow(step.selectionAfter, shifts);
}

// Carries `shifts` from one side of the step's change to the other: `forward` from before it to after.
bool carryOver(EditStep& step, RowShifts& shifts, bool forward) {
    if (auto* rows = std::get_if<EditRowsChange>(&step.change)) {
        const int before = int(rows->before.size()), after = int(rows->after.size());
        return forward ? carry(shifts, rows->first, before, after) : carry(shifts, rows->first, after, before);
    }
    if (auto* move = std::get_if<EditRowMove>(&step.change)) {
        // The row taken out at `from`, then put in at `to`.
        if (forward)
            return carry(shifts, move->from, 1, 0) && carry(shifts, move->to, 0, 1);
        return carry(shifts, move->to, 1, 0) && carry(shifts, move->from, 0, 1);
    }
    return true; // the show's settings, the numbering switch: no rows
}
} // namespace

namespace StepRebase {

RowShifts shiftsOf(const EditStep& step) {
    if (const auto* rows = std::get_if<EditRowsChange>(&step.change)) {
        if (rows->before.size() == rows->after.size())
            return {};
        return {RowShift{rows->first, int(rows->before.size()), int(rows->after.size())}};
    }
    if (const auto* move = std::get_if<EditRowMove>(&step.change); move && move->from != move->to)
        return {RowShift{move->from, 1, 0, true}, RowShift{move->to, 0, 1}};
    return {};
}

bool overDone(EditStep& step, RowShifts& shifts) {
    if (shifts.empty())
        return true;
    followAfter(step, shifts);
    if (!carryOver(step, shifts, false))
        return false;
    followBefore(step, shifts);
    return true;
}

bool overUndone(EditStep& step, RowShifts& shifts) {
    if (shifts.empty())
        return true;
    followBefore(step, shifts);
    if (!carryOver(step, shifts, true))
        return false;
    followAfter(step, shifts);
    return true;
}

int rowAfter(const RowShifts& shifts, int y) {
    for (const RowShift& s : shifts) {
        if (y >= s.at + s.removed)
            y += s.inserted - s.removed;
        else if (y >= s.at)
            return -1;
    }
    return y;
}

StyleGridRowContents keepOthers(const StyleGridRowContents& now, const StyleGridRowContents& expected,
                                const StyleGridRowContents& wanted, std::span<const int> derived) {
    const size_t columns = std::min({now.texts.size(), expected.texts.size(), wanted.texts.size()});
    StyleGridRowContents row = wanted;
    bool kept = false;
    for (size_t x = 0; x < columns; ++x)
        if (now.texts[x].view() != expected.texts[x].view() &&
            std::find(derived.begin(), derived.end(), int(x) + 1) == derived.end()) {
            row.texts[x] = now.texts[x];
            if (x < now.looks.size() && x < row.looks.size())
                row.looks[x] = now.looks[x];
            kept = true;
        }
    if (now.extras != expected.extras) {
        row.extras = now.extras;
        kept = true;
    }
    if (kept)
        row.height = now.height;
    return row;
}

} // namespace StepRebase
