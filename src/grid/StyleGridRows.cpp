/*
 * Keeps two parallel stores, a vector of rows for looks and a vector of texts per column, and
 * applies each insert, erase, truncate, swap and move to both so that row y's looks and texts stay
 * together. contents copies one row out and assign writes it back.
 */
#include "grid/StyleGridRows.h"

#include <algorithm>

// The description is not part of the contents; texts are compared through view() rather than as
// objects.
bool StyleGridRowContents::operator==(const StyleGridRowContents& o) const {
    if (height != o.height || texts.size() != o.texts.size() || looks != o.looks || extras != o.extras)
        return false;
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].view() != o.texts[i].view())
            return false;
    return true;
}

void StyleGridRows::insertAt(int y, const QString& col1Text, int n) {
    Row r;
    r.cells.resize(size_t(m_cols));
    // Several at once move the rows below them once, not once per row.
    m_rows.insert(m_rows.begin() + (y - 1), size_t(n), r);
    for (auto& column : m_text)
        column.insert(column.begin() + (y - 1), size_t(n), GridText());
    // Only column 1 gets the given text, repeated in each of the n new rows.
    if (!col1Text.isEmpty())
        for (int i = 0; i < n; ++i)
            m_text[0][size_t(y - 1 + i)].assign(col1Text);
}

void StyleGridRows::eraseAt(int y, int n) {
    m_rows.erase(m_rows.begin() + (y - 1), m_rows.begin() + (y - 1 + n));
    for (auto& column : m_text)
        column.erase(column.begin() + (y - 1), column.begin() + (y - 1 + n));
}

void StyleGridRows::truncate(int n) {
    m_rows.resize(size_t(n));
    for (auto& column : m_text)
        column.resize(size_t(n));
}

void StyleGridRows::reserve(int n) {
    m_rows.reserve(size_t(n));
    for (auto& column : m_text)
        column.reserve(size_t(n));
}

void StyleGridRows::swap(int a, int b) {
    std::swap(m_rows[size_t(a - 1)], m_rows[size_t(b - 1)]);
    for (auto& column : m_text)
        column[size_t(a - 1)].swap(column[size_t(b - 1)]);
}

void StyleGridRows::move(int from, int to) {
    auto move = [from, to](auto& items) {
        auto first = items.begin();
        // move(2, 5) rotates rows 2..5 into 3, 4, 5, 2: row 2 lands at 5 and the rows between move
        // up one.
        if (from < to)
            std::rotate(first + (from - 1), first + from, first + to);
        else
            std::rotate(first + (to - 1), first + (from - 1), first + from);
    };
    move(m_rows);
    for (auto& column : m_text)
        move(column);
}

StyleGridRowContents StyleGridRows::contents(int y) const {
    StyleGridRowContents out;
    const Row& r = row(y);
    out.looks = r.cells;
    out.height = r.height;
    out.extras = r.extras;
    out.texts.reserve(size_t(m_cols));
    for (const auto& column : m_text)
        out.texts.push_back(column[size_t(y - 1)]);
    return out;
}

bool StyleGridRows::assign(int y, const StyleGridRowContents& contents) {
    Row& r = row(y);
    // Spans are compared before the looks are overwritten; contents.looks must have at least as
    // many cells as the row.
    const bool spans = std::equal(r.cells.begin(), r.cells.end(), contents.looks.begin(),
                                  [](const auto& a, const auto& b) { return a.colSpan == b.colSpan; });
    r.cells = contents.looks;
    r.extras = contents.extras;
    // The height is left as it was.
    for (size_t x = 0; x < m_text.size(); ++x)
        m_text[x][size_t(y - 1)] = contents.texts[x];
    return spans;
}
