/*
 * Keeps a view in step with its grid's selection in two steps: reflect repaints the cell last
 * shown as selected and the newly selected one, then follow moves the view's current index and,
 * for several rows, its selection, and scrolls to the cell. Grid cells are 1-based, model indices
 * 0-based. While the grid's drawing is locked, reflect repaints the whole viewport and defers
 * follow through the event queue.
 */
#include "ui/grid/StyleGridSelectionFollow.h"

#include "grid/StyleGrid.h"
#include "ui/grid/StyleGridView.h"

#include <QItemSelectionModel>

void StyleGridSelectionFollow::reflect() {
    StyleGrid* grid = m_view.grid();
    if (!grid)
        return;
    const QPoint sel(grid->Selection().FirstSelectedColumn(), grid->Selection().FirstSelectedRow());
    if (sel != m_shown) {
        const QPoint old = m_shown;
        m_shown = sel;
        if (grid->isDrawingLocked()) {
            // Rows may be half changed under a pending reset: no positions can be asked for now.
            m_view.viewport()->update();
        } else {
            if (!old.isNull())
                m_view.viewport()->update(m_view.cellRect(old.x(), old.y()));
            if (!sel.isNull())
                m_view.viewport()->update(m_view.cellRect(sel.x(), sel.y()));
        }
    }
    // The queued follow checks the lock again and does nothing if it still holds.
    if (grid->isDrawingLocked())
        QMetaObject::invokeMethod(
            &m_view, [this] { follow(); }, Qt::QueuedConnection);
    else
        follow();
}

void StyleGridSelectionFollow::follow() {
    StyleGrid* grid = m_view.grid();
    if (!grid || grid->isDrawingLocked())
        return;
    QItemSelectionModel* model = m_view.selectionModel();
    const int x = grid->Selection().FirstSelectedColumn(), y = grid->Selection().FirstSelectedRow();
    if (x >= 1 && y >= 1 && x <= grid->Cols() && y <= grid->Rows()) {
        const QModelIndex i = grid->index(y - 1, x - 1);
        const std::vector<int>& rows = grid->Selection().selectedRows();
        if (rows.size() > 1) {
            // Whole rows in the view's selection too, so an accessible table reports them as selected.
            QItemSelection sel;
            const int last = grid->Cols() - 1;
            // Runs of consecutive rows become one range across every column: rows 3, 4, 5, 9 give
            // ranges 3–5 and 9–9. A run whose last row is past Rows() is left out.
            for (size_t k = 0; k < rows.size();) {
                size_t end = k;
                while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1)
                    ++end;
                if (rows[end] <= grid->Rows())
                    sel.select(grid->index(rows[k] - 1, 0), grid->index(rows[end] - 1, last));
                k = end + 1;
            }
            // NoUpdate moves the current index without touching the selection, which the next call
            // replaces with the row ranges.
            model->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            model->select(sel, QItemSelectionModel::ClearAndSelect);
            m_shownRows = true;
            m_view.viewport()->update();
        } else if (m_view.currentIndex() != i || m_shownRows) {
            model->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
            if (m_shownRows)
                m_view.viewport()->update();
            m_shownRows = false;
        }
        m_view.scrollTo(i);
    } else if (model->hasSelection() || m_view.currentIndex().isValid()) {
        model->clear();
    }
}
