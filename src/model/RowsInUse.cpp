#include "model/RowsInUse.h"

#include <QHashFunctions>

#include <unordered_map>

namespace RowsInUse {

namespace {

// Rows going from a change of rows: the rows after it are the rows before it with some left out (a
// delete of one or of several); otherwise the trailing rows past the common count go, as the server
// is told.
std::vector<Touched> removed(const EditRowsChange& change) {
    std::vector<Touched> out;
    size_t j = 0;
    for (size_t i = 0; i < change.before.size(); ++i) {
        if (j < change.after.size() && change.before[i] == change.after[j])
            ++j;
        else
            out.push_back({change.first + int(i), true});
    }
    if (j == change.after.size())
        return out;
    out.clear();
    for (size_t i = change.after.size(); i < change.before.size(); ++i)
        out.push_back({change.first + int(i), true});
    return out;
}

size_t textsHash(const StyleGridRowContents& row) {
    size_t h = 0;
    for (const GridText& t : row.texts)
        h = qHashMulti(h, t.view());
    return h;
}

// The same rows in another order (a shift or a drag of several rows): each row not back in its place
// moves. Rows are found by their texts' hash, so a long drag stays linear.
std::vector<Touched> reordered(const EditRowsChange& change) {
    std::unordered_multimap<size_t, size_t> after;
    for (size_t k = 0; k < change.after.size(); ++k)
        after.emplace(textsHash(change.after[k]), k);
    std::vector<Touched> out;
    for (size_t i = 0; i < change.before.size(); ++i) {
        const auto [first, end] = after.equal_range(textsHash(change.before[i]));
        auto it = end;
        for (auto c = first; c != end; ++c) // a row like it in its own place stays
            if (change.after[c->second] == change.before[i] && (it == end || c->second == i))
                it = c;
        if (it == end)
            return {}; // texts changed: no reorder
        if (it->second != i)
            out.push_back({change.first + int(i), false});
        after.erase(it);
    }
    return out;
}

} // namespace

std::vector<Touched> removedOrMoved(const EditStep& step) {
    if (const auto* move = std::get_if<EditRowMove>(&step.change))
        return move->from != move->to ? std::vector<Touched>{{move->from, false}} : std::vector<Touched>{};
    const auto* rows = std::get_if<EditRowsChange>(&step.change);
    if (!rows)
        return {};
    if (rows->before.size() > rows->after.size())
        return removed(*rows);
    if (rows->before.size() == rows->after.size() && rows->before.size() > 1)
        return reordered(*rows);
    return {};
}

std::optional<Question> firstInUse(const EditStep& step, const std::function<QString(int row)>& editorOf) {
    for (const Touched& t : removedOrMoved(step))
        if (const QString who = editorOf(t.row); !who.isEmpty())
            return Question{t.row, who, t.removed};
    return std::nullopt;
}

QString questionText(const Question& question) {
    return QStringLiteral("%1 is editing row %2. %3 it anyway?")
        .arg(question.who)
        .arg(question.row)
        .arg(question.removed ? QStringLiteral("Delete") : QStringLiteral("Move"));
}

} // namespace RowsInUse
