#include "model/CurrentCell.h"

#include "model/RundownDocument.h"

CurrentCell::CurrentCell(RundownDocument& document) : m_document(document) {}

namespace {
// The column whose cell shows at (x, y): a cell spanning over x (a break row's bar) hides it.
int shownColumn(const StyleGrid& grid, int x, int y) {
    if (y < 1 || y > grid.Rows())
        return x;
    for (int c = 1; c < x; ++c)
        if (c + grid.CellColSpan(c, y) > x)
            return c;
    return x;
}
} // namespace

// A selection under a break row's bar is moved to the bar: Selection().Set delivers the notification
// synchronously, so the nested run sets the current cell and the outer one has nothing left to do.
void CurrentCell::rundown_SelectionChanged() {
    if (!m_document.pipeline().restoring())
        Q_EMIT m_document.selectionChanging();
    StyleGrid& grid = m_document.rundown();
    const int c = grid.Selection().FirstSelectedColumn();
    const int r = grid.Selection().FirstSelectedRow();
    if (const int shown = shownColumn(grid, c, r); shown != c) {
        grid.Selection().Set(shown, r);
        return;
    }
    set(c, r);
    m_document.session().runPendingTime();
    setskip(!RowKinds::isSkipped(grid, r));
}

QPoint CurrentCell::windowKeyTarget(int lastColumn) const {
    const StyleGrid& grid = m_document.rundown();
    const int rows = grid.Rows();
    QPoint next(m_x, m_y);
    // Each step lands on a cell of the next row at the latest, and a row shows its column 1.
    do
        next = EditRules::windowKeyTarget(next.x(), next.y(), rows, lastColumn);
    while (shownColumn(grid, next.x(), next.y()) != next.x());
    return next;
}

void CurrentCell::set(int x, int y) {
    m_x = x;
    m_y = y;
}

void CurrentCell::setskip(bool canskip) {
    if (m_canSkip == canskip)
        return;
    m_canSkip = canskip;
    Q_EMIT m_document.skipLabelChanged(canskip);
}

QString CurrentCell::skipCaption() const {
    return m_canSkip ? QStringLiteral("Skip") : QStringLiteral("UnSkip");
}
