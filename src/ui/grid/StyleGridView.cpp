#include "ui/grid/StyleGridView.h"

#include "grid/StyleGrid.h"
#include "print/CellFont.h"
#include "ui/grid/StyleGridKeys.h"
#include "ui/grid/StyleGridPainters.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>

StyleGridView::StyleGridView(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new StyleGridHeader(this));
    m_cells = new StyleGridCellDelegate(this);
    setItemDelegate(m_cells);
    setShowGrid(false); // the delegate rules the cells in the grid's own line colour
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(true);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column widths are the grid's; dragging a border is a later gesture layer's business.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    QFont f = font();
    f.setPixelSize(kBaseFontPixels);
    horizontalHeader()->setFont(f);
}

StyleGridView::~StyleGridView() = default;

void StyleGridView::setGrid(StyleGrid* grid) {
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_grid = grid;
    setModel(grid);
    m_geometry.clearSpans();
    m_selectionFollow.forget();
    if (!grid)
        return;

    m_connections << connect(grid, &StyleGrid::columnWidthsChanged, this, &StyleGridView::syncColumnWidths)
                  << connect(grid, &StyleGrid::rowHeightsChanged, this, &StyleGridView::syncRowHeights)
                  << connect(grid, &StyleGrid::spansChanged, this, &StyleGridView::scheduleSpanSync)
                  << connect(grid, &StyleGrid::selectionChanged, this, [this] { m_selectionFollow.reflect(); })
                  << connect(grid, &StyleGrid::refreshRequested, viewport(), qOverload<>(&QWidget::update));
    // The view moves its spans along with inserted or removed rows and keeps them over a reset: after
    // any of these the spans are set again from the grid.
    auto forgetSpans = [this] { m_geometry.forgetSpans(); };
    // A reset also clears the view's current index: it follows the grid's selection again.
    m_connections << connect(
        grid, &QAbstractItemModel::modelReset, this, [this] { m_selectionFollow.follow(); }, Qt::QueuedConnection);
    m_connections << connect(grid, &QAbstractItemModel::modelReset, this, forgetSpans)
                  << connect(grid, &QAbstractItemModel::rowsInserted, this, forgetSpans)
                  << connect(grid, &QAbstractItemModel::rowsRemoved, this, forgetSpans)
                  << connect(grid, &QAbstractItemModel::rowsMoved, this, forgetSpans)
                  << connect(grid, &QAbstractItemModel::layoutChanged, this, forgetSpans);
    syncAll();
}

void StyleGridView::syncAll() {
    verticalHeader()->setDefaultSectionSize(m_grid->DefaultRowHeight());
    horizontalHeader()->setFixedHeight(m_grid->HeaderHeight());
    syncColumnWidths();
    syncRowHeights(1, m_grid->Rows());
    m_geometry.markSpansDirty();
    syncSpans();
    m_selectionFollow.reflect();
}

void StyleGridView::syncSpans() {
    m_geometry.syncSpans();
}

QFont StyleGridView::fontFor(const StyleGridStyle& style) const {
    return CellFont::forStyle(style, m_grid ? m_grid->StartupMacFont : QString());
}

QPoint StyleGridView::cellAt(const QPoint& viewportPos) const {
    const QModelIndex i = indexAt(viewportPos);
    return i.isValid() ? QPoint(i.column() + 1, i.row() + 1) : QPoint();
}

QRect StyleGridView::cellRect(int x, int y) const {
    if (!m_grid || x < 1 || y < 1 || x > m_grid->Cols() || y > m_grid->Rows())
        return QRect();
    const_cast<StyleGridView*>(this)->syncSpans();
    return visualRect(m_grid->index(y - 1, x - 1));
}

void StyleGridView::selectCell(int x, int y) {
    if (m_grid)
        m_grid->Selection().Set(x, y);
}

void StyleGridView::EditCell(int column, int row) {
    raiseEdit(column, row, QString());
}

void StyleGridView::raiseEdit(int x, int y, const QString& typedText) {
    if (!m_grid || x < 1 || y < 1 || x > m_grid->Cols() || y > m_grid->Rows())
        return;
    // The editor is laid over the cell where it shows: bring it into view first.
    if (!m_grid->isDrawingLocked())
        scrollTo(m_grid->index(y - 1, x - 1));
    emit OnEditCell(x, y, cellRect(x, y), typedText);
}

bool StyleGridView::isSelected(const QPoint& cell) const {
    return m_grid && cell == QPoint(m_grid->Selection().FirstSelectedColumn(), m_grid->Selection().FirstSelectedRow());
}

void StyleGridView::mousePressEvent(QMouseEvent* event) {
    m_pressEdited = QPoint();
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint cell = cellAt(event->position().toPoint());
    const Qt::KeyboardModifiers rowKeys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!cell.isNull() && m_grid && rowKeys && event->type() == QEvent::MouseButtonPress) {
        // Shift and Ctrl only choose rows: no edit, no tracker step.
        if (rowKeys & Qt::ShiftModifier)
            m_grid->Selection().extendTo(cell.x(), cell.y());
        else
            m_grid->Selection().toggleRow(cell.x(), cell.y());
        m_pressEdited = cell; // its double click asks for no edit either
    } else if (!cell.isNull() && m_grid) {
        // The press of a second click on the selected cell is the edit request; any other press selects.
        if (isSelected(cell)) {
            m_pressEdited = cell;
            raiseEdit(cell.x(), cell.y(), QString());
        } else {
            selectCell(cell.x(), cell.y());
        }
        emit CellAction(cell.x(), cell.y());
    }
    event->accept();
}

// A second click in quick succession is one more click: clicking a tracker twice steps it twice, and
// a double click on a cell selects it and asks for its edit, once.
void StyleGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_pressEdited.isNull() &&
        cellAt(event->position().toPoint()) == m_pressEdited) {
        emit CellAction(m_pressEdited.x(), m_pressEdited.y());
        event->accept();
        return;
    }
    mousePressEvent(event);
    // A double click that arrives without its first press (as some platforms and test drivers send it)
    // has only selected the cell: it asks for the edit too.
    const QPoint cell = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_pressEdited.isNull() && !cell.isNull() && isSelected(cell)) {
        m_pressEdited = cell;
        raiseEdit(cell.x(), cell.y(), QString());
    }
}

// Dragging selects nothing: the selection is a single cell.
void StyleGridView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void StyleGridView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool StyleGridView::event(QEvent* event) {
    // Tab would move the focus out of the grid before keyPressEvent saw it; it belongs to the window,
    // which moves the selection with it: passed on unhandled.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            event->ignore();
            return false;
        }
    }
    return QTableView::event(event);
}

void StyleGridView::keyPressEvent(QKeyEvent* event) {
    if (!m_grid || m_grid->Rows() == 0) {
        event->ignore();
        return;
    }
    const int selX = m_grid->Selection().FirstSelectedColumn(), selY = m_grid->Selection().FirstSelectedRow();
    const bool hasCell = selX >= 1 && selY >= 1;
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Enter) {
        if (hasCell)
            EditCell(selX, selY);
        event->accept();
        return;
    }
    if (StyleGridKeys::startsEditWithText(event)) {
        if (!hasCell) {
            event->ignore();
            return;
        }
        raiseEdit(selX, selY, event->text());
        event->accept();
        return;
    }
    const int page = std::max(1, viewport()->height() / std::max(1, m_grid->DefaultRowHeight()) - 1);
    const StyleGridKeys::Move move = StyleGridKeys::move(*m_grid, event->key(), event->modifiers(), page);
    switch (move.kind) {
    case StyleGridKeys::Move::None:
        // Return, Tab, Escape and the grave accent belong to the window.
        event->ignore();
        return;
    case StyleGridKeys::Move::Extend:
        m_grid->Selection().extendTo(move.x, move.y);
        break;
    case StyleGridKeys::Move::Select:
        selectCell(move.x, move.y);
        break;
    }
    event->accept();
}

void StyleGridView::paintEvent(QPaintEvent* event) {
    syncSpans();
    QTableView::paintEvent(event);
    m_rowMarks.paint(event->rect());
}

void StyleGridView::setCellOverlay(StyleGridCellDelegate::OverlayHook hook) {
    m_cells->setOverlay(std::move(hook));
    viewport()->update();
}

void StyleGridView::setRowMarks(const QHash<int, QColor>& marks) {
    m_rowMarks.set(marks);
}
