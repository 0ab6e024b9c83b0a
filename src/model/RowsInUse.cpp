#include "model/RowsInUse.h"

#include <algorithm>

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

// The same rows in another order (a shift or a drag of several rows): each row not back in its place
// moves.
std::vector<Touched> reordered(const EditRowsChange& change) {
    std::vector<bool> used(change.after.size(), false);
    std::vector<Touched> out;
    for (size_t i = 0; i < change.before.size(); ++i) {
        size_t k = 0;
        while (k < change.after.size() && (used[k] || !(change.after[k] == change.before[i])))
            ++k;
        if (k == change.after.size())
            return {}; // texts changed: no reorder
        used[k] = true;
        if (k != i)
            out.push_back({change.first + int(i), false});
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
