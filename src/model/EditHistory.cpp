/*
 * Keeps a document's undo steps in a deque, with m_index counting the done steps and m_clean
 * marking the saved position (-1 when it is out of reach). push, dropOldest and rebase all erase
 * steps, so each one shifts m_index and m_clean to keep them on the same states.
 */
#include "model/EditHistory.h"

#include <algorithm>

// A limit below 1 is raised to 1, so at least one step is always kept.
EditHistory::EditHistory(int limit) : m_limit(std::max(1, limit)) {}

void EditHistory::push(EditStep step) {
    if (m_index < int(m_steps.size())) {
        m_steps.erase(m_steps.begin() + m_index, m_steps.end());
        if (m_clean > m_index)
            m_clean = -1; // the saved state was among the undone steps: no way back to it
    }
    m_steps.push_back(std::move(step));
    ++m_index;
    dropOldest();
}

void EditHistory::setLimit(int limit) {
    m_limit = std::max(1, limit);
    dropOldest();
}

void EditHistory::dropOldest() {
    // Done steps are trimmed from the front, and each removal moves the clean point down: clean 3
    // becomes 2, and clean 0 is lost.
    while (int(m_steps.size()) > m_limit && m_index > 0) {
        m_steps.pop_front();
        --m_index;
        m_clean = m_clean > 0 ? m_clean - 1 : -1;
    }
    // With every step undone, the farthest undone ones go instead.
    while (int(m_steps.size()) > m_limit) {
        m_steps.pop_back();
        if (m_clean > int(m_steps.size()))
            m_clean = -1;
    }
}

void EditHistory::rebase(const RowShifts& shifts) {
    if (shifts.empty())
        return;
    RowShifts ahead = shifts;
    // Undone steps are carried over in order; the first one that fails is cut along with every
    // later one.
    for (int i = m_index; i < int(m_steps.size()); ++i)
        if (!StepRebase::overUndone(m_steps[size_t(i)], ahead)) {
            m_steps.erase(m_steps.begin() + i, m_steps.end());
            if (m_clean > i)
                m_clean = -1;
            break;
        }
    RowShifts back = shifts;
    for (int i = m_index - 1; i >= 0; --i)
        if (!StepRebase::overDone(m_steps[size_t(i)], back)) {
            // Steps 0..i go: the rundown as it was after step i is the oldest one left.
            const int gone = i + 1;
            m_steps.erase(m_steps.begin(), m_steps.begin() + gone);
            m_index -= gone;
            m_clean = m_clean >= gone ? m_clean - gone : -1;
            break;
        }
}

void EditHistory::clear() {
    m_steps.clear();
    m_index = 0;
    m_clean = -1;
}

void EditHistory::stepBack() {
    if (m_index > 0)
        --m_index;
}

void EditHistory::stepForward() {
    if (m_index < int(m_steps.size()))
        ++m_index;
}

bool EditHistory::isClean() const {
    if (m_clean < 0)
        return false;
    // Only the steps between the clean point and the place matter, whichever side of the clean
    // point the place is on.
    const int from = std::min(m_clean, m_index), to = std::max(m_clean, m_index);
    for (int i = from; i < to; ++i)
        if (m_steps[size_t(i)].unwrites)
            return false;
    return true;
}

qsizetype EditHistory::bytes() const {
    qsizetype n = qsizetype(sizeof(EditHistory));
    for (const EditStep& s : m_steps)
        n += s.bytes();
    return n;
}
