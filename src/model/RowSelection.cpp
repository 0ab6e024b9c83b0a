#include "model/RowSelection.h"

#include "model/RowDraft.h"
#include "model/RundownDocument.h"

#include <algorithm>

namespace {
int selectColumn(int currentx, int cols) {
    return (currentx >= 1 && currentx <= cols) ? currentx : RundownColumns::Slug;
}
} // namespace

RowSelection::RowSelection(RundownDocument& document) : m_document(document), m_rundown(document.rundown()) {}

std::vector<int> RowSelection::rows() const {
    std::vector<int> out;
    const int count = m_rundown.Rows();
    for (int y : m_rundown.Selection().selectedRows())
        if (y >= 1 && y <= count)
            out.push_back(y);
    if (out.empty() && m_document.currenty() >= 1 && m_document.currenty() <= count)
        out.push_back(m_document.currenty());
    return out;
}

void RowSelection::deleteRows() {
    const std::vector<int> selected = rows();
    if (selected.size() <= 1) {
        m_document.mydeleterow();
        return;
    }
    const int first = selected.front();
    const int last = selected.back();
    EditStep step = m_document.describe(QStringLiteral("Delete Rows"), EditStep::Renumber::IfAuto);
    EditRowsChange change{first, {}, {}};
    change.before.reserve(size_t(last - first + 1));
    for (int y = first; y <= last; ++y) {
        change.before.push_back(m_rundown.rowContents(y));
        if (!std::binary_search(selected.begin(), selected.end(), y))
            change.after.push_back(change.before.back());
    }
    const int left = m_rundown.Rows() - int(selected.size());
    step.change = std::move(change);
    step.unwrites = true;
    step.retimeFrom = std::max(1, std::min(first, left));
    // As one deleted row: the row that takes the first one's place becomes current; none when all went.
    if (left > 0) {
        const int next = std::min(first, left);
        step.currentTo = QPoint(m_document.currentx(), next);
        step.selectTo = QPoint(selectColumn(m_document.currentx(), m_rundown.Cols()), next);
    }
    m_document.apply(std::move(step));
}

void RowSelection::shiftUp() {
    const std::vector<int> selected = rows();
    if (selected.size() <= 1) {
        m_document.shiftup();
        return;
    }
    // A block already at the top stays whole rather than closing up against row 1.
    if (selected.front() <= 1)
        return;
    const int first = selected.front() - 1;
    std::vector<int> order;
    for (int y = first; y <= selected.back(); ++y)
        order.push_back(y);
    // Each selected row changes places with the row above it, unless that row is selected too.
    for (size_t i = 1; i < order.size(); ++i)
        if (std::binary_search(selected.begin(), selected.end(), order[i]) &&
            !std::binary_search(selected.begin(), selected.end(), order[i - 1]))
            std::swap(order[i], order[i - 1]);
    reorder("Shift Up", first, order, selected);
}

void RowSelection::shiftDown() {
    const std::vector<int> selected = rows();
    if (selected.size() <= 1) {
        m_document.shiftdown();
        return;
    }
    if (selected.back() >= m_rundown.Rows())
        return;
    const int first = selected.front();
    std::vector<int> order;
    for (int y = first; y <= selected.back() + 1; ++y)
        order.push_back(y);
    for (size_t i = order.size() - 1; i > 0; --i)
        if (std::binary_search(selected.begin(), selected.end(), order[i - 1]) &&
            !std::binary_search(selected.begin(), selected.end(), order[i]))
            std::swap(order[i], order[i - 1]);
    reorder("Shift Down", first, order, selected);
}

void RowSelection::dragRows(int from, int to) {
    std::vector<int> selected = rows();
    const int count = m_rundown.Rows();
    // A drag of a row outside the selection moves that row alone, as a drag always has.
    if (selected.size() <= 1 || !std::binary_search(selected.begin(), selected.end(), from)) {
        m_document.DragRow(from, to);
        return;
    }
    const int moving = int(selected.size());
    // The dragged row lands where it was dropped, the others of the block around it in their order.
    const int above = int(std::lower_bound(selected.begin(), selected.end(), from) - selected.begin());
    to = std::clamp(to - above, 1, count - moving + 1);
    std::vector<int> rest;
    for (int y = 1; y <= count; ++y)
        if (!std::binary_search(selected.begin(), selected.end(), y))
            rest.push_back(y);
    std::vector<int> order(rest.begin(), rest.begin() + (to - 1));
    order.insert(order.end(), selected.begin(), selected.end());
    order.insert(order.end(), rest.begin() + (to - 1), rest.end());
    // Only the rows between the first and the last one that moved are written.
    int first = 1;
    while (first <= count && order[size_t(first - 1)] == first)
        ++first;
    if (first > count)
        return;
    int last = count;
    while (order[size_t(last - 1)] == last)
        --last;
    reorder("Drag Rows", first, std::vector<int>(order.begin() + (first - 1), order.begin() + last), selected);
}

void RowSelection::reorder(const char* name, int first, const std::vector<int>& order, const std::vector<int>& moved) {
    EditStep step = m_document.describe(QString::fromLatin1(name), EditStep::Renumber::IfAuto);
    EditRowsChange change{first, {}, {}};
    change.before.reserve(order.size());
    change.after.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        change.before.push_back(m_rundown.rowContents(first + int(i)));
    std::vector<int> movedTo;
    for (size_t i = 0; i < order.size(); ++i) {
        change.after.push_back(change.before[size_t(order[i] - first)]);
        if (std::binary_search(moved.begin(), moved.end(), order[i]))
            movedTo.push_back(first + int(i));
    }
    const int current = m_document.currenty();
    int currentTo = movedTo.front();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == current)
            currentTo = first + int(i);
    const int column = selectColumn(m_document.currentx(), m_rundown.Cols());
    step.change = std::move(change);
    step.unwrites = true;
    step.retimeFrom = first;
    step.selectTo = QPoint(column, currentTo);
    m_document.apply(std::move(step));
    // The block stays selected, so the next Shift moves it again.
    reselect(movedTo, currentTo, column);
}

void RowSelection::skip() {
    const std::vector<int> selected = rows();
    if (selected.size() <= 1) {
        m_document.doskip();
        return;
    }
    const bool skipping =
        std::any_of(selected.begin(), selected.end(), [this](int y) { return !RowKinds::isSkipped(m_rundown, y); });
    const Globals& globals = m_document.globals();
    EditStep step =
        m_document.describe(skipping ? QStringLiteral("Skip") : QStringLiteral("UnSkip"), EditStep::Renumber::None);
    const int first = selected.front();
    EditRowsChange change{first, {}, {}};
    for (int y = first; y <= selected.back(); ++y) {
        change.before.push_back(m_rundown.rowContents(y));
        StyleGridRowContents after = change.before.back();
        if (std::binary_search(selected.begin(), selected.end(), y)) {
            RowDraft::setText(after, RundownColumns::Marker, skipping ? RowKinds::kSkip : QString());
            const StyleGridStylePtr style = skipping ? globals.skipstyle() : globals.mystyle();
            for (int x = 1; x <= m_rundown.Cols(); ++x)
                RowDraft::setStyle(after, x, style);
        }
        change.after.push_back(std::move(after));
    }
    const int current = m_document.currenty();
    const int column = m_document.currentx();
    step.change = std::move(change);
    step.unwrites = true;
    step.retimeFrom = first;
    m_document.apply(std::move(step));
    reselect(selected, current, column);
    m_rundown.Refresh();
}

void RowSelection::reselect(const std::vector<int>& rows, int current, int column) {
    if (rows.empty() || column < 1)
        return;
    StyleGridSelection& selection = m_rundown.Selection();
    // Toggling the others on first and the current row last leaves the current cell where it belongs.
    bool started = false;
    for (int y : rows) {
        if (y == current)
            continue;
        if (!started)
            selection.Set(column, y);
        else
            selection.toggleRow(column, y);
        started = true;
    }
    if (!started)
        selection.Set(column, current);
    else
        selection.toggleRow(column, current);
}
