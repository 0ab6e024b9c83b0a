#include "model/EditRules.h"

#include "grid/StyleGrid.h"
#include "rundown/RowKinds.h"

namespace EditRules {

namespace C = RundownColumns;

CellEdit editFor(int column) {
    switch (column) {
    case C::PG:
        // Editing the page number leaves a writer pop-up as it is.
        return {Editor::Text, u"cent", false, false};
    case C::Slug:
        return {Editor::Text, u"left", true, false};
    case C::Writer:
        return {Editor::WriterPopup, u"cent", false, false};
    case C::Video:
    case C::Audio:
    case C::Graphics:
        return {Editor::Text, u"cent", true, false};
    case C::Time:
        return {Editor::Text, u"rght", true, true};
    case C::TRT:
        return {Editor::None, u"cent", false, false};
    default:
        return {Editor::None, u"cent", true, false};
    }
}

int alignmentOfWord(QStringView word) {
    if (word == u"left")
        return GridAlign::Left;
    if (word == u"rght")
        return GridAlign::Right;
    return GridAlign::Center;
}

namespace {
QPoint slugOfNextRow(int row, int rows) {
    return QPoint(C::Slug, row >= rows ? 1 : row + 1);
}
} // namespace

QPoint editorTabTarget(int column, int row, int rows) {
    switch (column) {
    case C::PG:
        return QPoint(C::Slug, row);
    case C::Slug:
        return QPoint(C::Writer, row);
    case C::Writer:
    case C::Video:
    case C::Audio:
        return QPoint(column + 1, row);
    default:
        return slugOfNextRow(row, rows);
    }
}

QPoint windowKeyTarget(int column, int row, int rows, int lastColumn) {
    if (column + 1 <= lastColumn)
        return QPoint(column + 1, row);
    return QPoint(1, row >= rows ? 1 : row + 1);
}

} // namespace EditRules
