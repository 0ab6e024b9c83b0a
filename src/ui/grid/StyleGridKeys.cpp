#include "ui/grid/StyleGridKeys.h"

#include "grid/StyleGrid.h"

#include <QKeyEvent>

#include <algorithm>

namespace StyleGridKeys {

// A key that starts an edit with its character: printable text without a command modifier (Ctrl with
// Alt is AltGr on some systems, which types characters). The grave accent is the window's Time Me key.
bool startsEditWithText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text == QStringLiteral("`"))
        return false;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::MetaModifier)
        return false;
    return bool(m & Qt::ControlModifier) == bool(m & Qt::AltModifier);
}

Move move(const StyleGrid& grid, int key, Qt::KeyboardModifiers modifiers, int page) {
    const int selX = grid.Selection().FirstSelectedColumn(), selY = grid.Selection().FirstSelectedRow();
    const bool hasCell = selX >= 1 && selY >= 1;
    const int rows = grid.Rows(), cols = grid.Cols();
    int x = selX;
    int y = selY;
    const bool none = !hasCell;
    if (none) {
        x = 1;
        y = 1;
    }
    // The first cell of row y that covers column x (a break row's bar covers columns 2 to 11).
    auto owner = [&grid](int col, int row) {
        for (int c = 1; c < col; ++c)
            if (c + grid.CellColSpan(c, row) > col)
                return c;
        return col;
    };
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        y = none ? 1 : std::max(1, y - 1);
        if (!none && (modifiers & Qt::ShiftModifier))
            return {Move::Extend, owner(x, y), y};
        break;
    case Qt::Key_Down:
        y = none ? 1 : std::min(rows, y + 1);
        if (!none && (modifiers & Qt::ShiftModifier))
            return {Move::Extend, owner(x, y), y};
        break;
    case Qt::Key_Left:
        x = none ? 1 : std::max(1, owner(x, y) - 1);
        break;
    case Qt::Key_Right:
        if (!none && x + grid.CellColSpan(x, y) <= cols)
            x += grid.CellColSpan(x, y);
        break;
    case Qt::Key_PageUp:
        y = std::max(1, y - page);
        break;
    case Qt::Key_PageDown:
        y = std::min(rows, y + page);
        break;
    case Qt::Key_Home:
        if (ctrl)
            y = 1;
        else
            x = 1;
        break;
    case Qt::Key_End:
        if (ctrl)
            y = rows;
        else
            x = cols;
        break;
    default:
        return {};
    }
    return {Move::Select, owner(x, y), y};
}

} // namespace StyleGridKeys
