#include "model/EditHistory.h"

#include <algorithm>

namespace {
qsizetype textBytes(const QString& s) {
    return s.capacity() * qsizetype(sizeof(char16_t));
}

// Long texts are shared with the grid while it still holds them; counted whole all the same, since the
// history keeps them alive once the grid lets go.
qsizetype rowBytes(const StyleGridRowContents& row) {
    qsizetype n = qsizetype(sizeof(StyleGridRowContents));
    n += qsizetype(row.texts.capacity() * sizeof(GridText) + row.looks.capacity() * sizeof(StyleGridCellLook));
    for (const GridText& t : row.texts)
        if (t.view().size() > GridText::kInline)
            n += t.view().size() * qsizetype(sizeof(char16_t));
    return n;
}
} // namespace

qsizetype EditStep::bytes() const {
    qsizetype n = qsizetype(sizeof(EditStep)) + textBytes(name);
    if (const auto* rows = std::get_if<EditRowsChange>(&change)) {
        for (const auto& r : rows->before)
            n += rowBytes(r);
        for (const auto& r : rows->after)
            n += rowBytes(r);
    }
    n += qsizetype(pagesBefore.capacity() * sizeof(pagesBefore[0]));
    for (const auto& page : pagesBefore)
        n += textBytes(page.second);
    return n;
}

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
