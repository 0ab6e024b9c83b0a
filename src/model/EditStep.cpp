#include "model/EditStep.h"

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
