#include "ui/grid/kuStyleGridRowReorderClass.h"

#include "grid/StyleGrid.h"
#include "seams/Clock.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
const QColor kDragColour(36, 104, 204);
}

kuStyleGridRowReorderClass::kuStyleGridRowReorderClass(QWidget* parent) : CColumnResize(parent) {}

qint64 kuStyleGridRowReorderClass::ticks() const {
    static const SystemClock systemClock;
    return (m_clock ? m_clock : &systemClock)->ticks();
}

int kuStyleGridRowReorderClass::rowAtPointer(const QPoint& viewportPos) const {
    if (!viewport()->rect().contains(viewportPos))
        return 0;
    return cellAt(viewportPos).y();
}

QRect kuStyleGridRowReorderClass::rowRect(int row) const {
    return QRect(columnViewportPosition(0), rowViewportPosition(row - 1), horizontalHeader()->length(),
                 rowHeight(row - 1));
}

QRect kuStyleGridRowReorderClass::dragOutline() const {
    if (!m_dragging || !grid() || m_rowdragstart > grid()->Rows())
        return QRect();
    // The row as it shows, moved by as much as the pointer moved since the press.
    QRect r = rowRect(m_rowdragstart);
    r.moveTop(m_pointer.y() - m_grabOffset);
    return r;
}

QLine kuStyleGridRowReorderClass::dropIndicator() const {
    const int to = dropRow();
    if (to < 1 || to == m_rowdragstart)
        return QLine();
    // The dragged row takes the place of `to`; the rows between move toward where it came from. So it
    // lands below `to` when it comes from above, and above it when it comes from below.
    const QRect r = rowRect(to);
    const int y = m_rowdragstart < to ? r.bottom() : r.top();
    return QLine(r.left(), y, r.right(), y);
}

void kuStyleGridRowReorderClass::mousePressEvent(QMouseEvent* event) {
    m_pendingPress.reset();
    if (event->button() == Qt::LeftButton) {
        cancelDrag();
        m_allowdragstart = false;
        const QPoint pos = event->position().toPoint();
        const QPoint cell = cellAt(pos);
        // Shift and Ctrl choose rows; they never start a drag.
        const bool choosing = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        if (cell.x() >= 1 && cell.y() >= 1 && !choosing) {
            m_allowdragstart = true;
            m_firstclickTicks = ticks();
            m_pressRow = cell.y();
            m_grabOffset = pos.y() - rowViewportPosition(cell.y() - 1);
            // The press may start a drag, which must leave the rundown as it was (no tracker stepped
            // by selecting it, no editor opened): it acts only at the release, when no drag started. A
            // double click is no drag start: it acts at once.
            if (event->type() == QEvent::MouseButtonPress) {
                m_pendingPress.reset(event->clone());
                event->accept();
                return;
            }
        }
    }
    CColumnResize::mousePressEvent(event);
}

void kuStyleGridRowReorderClass::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        // Past the top or bottom edge the rundown scrolls a row per move, so a row can travel far.
        if (pos.y() < 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - grid()->DefaultRowHeight());
        else if (pos.y() >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + grid()->DefaultRowHeight());
        m_pointer = pos;
        m_dropRow = rowAtPointer(pos);
        viewport()->update();
        event->accept();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_allowdragstart && grid()) {
        const QPoint cell = cellAt(pos);
        // Every move asks again: the drag starts with the first move after the hold.
        if (cell.x() >= 1 && cell.y() >= 1 && ticks() - m_firstclickTicks > DragStartDelay &&
            m_pressRow <= grid()->Rows()) {
            m_pendingPress.reset(); // a drag: the press does nothing of its own
            m_rowdragstart = m_pressRow;
            // The outline carries a picture of the row, taken before any drag marks are painted.
            m_rowPicture = viewport()->grab(rowRect(m_rowdragstart));
            m_dragging = true;
            m_pointer = pos;
            m_dropRow = rowAtPointer(pos);
            viewport()->update();
            event->accept();
            return;
        }
    }
    CColumnResize::mouseMoveEvent(event);
}

void kuStyleGridRowReorderClass::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CColumnResize::mouseReleaseEvent(event);
        return;
    }
    m_allowdragstart = false;
    if (!m_dragging) {
        // A click: the press acts now, as it would have at once.
        if (const std::unique_ptr<QMouseEvent> press = std::move(m_pendingPress))
            CColumnResize::mousePressEvent(press.get());
        CColumnResize::mouseReleaseEvent(event);
        return;
    }
    const int from = m_rowdragstart;
    const int to = rowAtPointer(event->position().toPoint());
    cancelDrag();
    event->accept();
    emit RowWasDragged(from, to);
}

void kuStyleGridRowReorderClass::keyPressEvent(QKeyEvent* event) {
    // Escape while dragging drops nothing; otherwise it is the window's.
    if (m_dragging && event->key() == Qt::Key_Escape) {
        m_pendingPress.reset();
        cancelDrag();
        m_allowdragstart = false;
        event->accept();
        return;
    }
    CColumnResize::keyPressEvent(event);
}

void kuStyleGridRowReorderClass::cancelDrag() {
    if (!m_dragging)
        return;
    m_dragging = false;
    m_dropRow = 0;
    m_rowPicture = QPixmap();
    viewport()->update();
}

void kuStyleGridRowReorderClass::paintEvent(QPaintEvent* event) {
    CColumnResize::paintEvent(event);
    if (!m_dragging)
        return;
    QPainter p(viewport());
    const QRect outline = dragOutline();
    if (!outline.isNull()) {
        // A faded picture of the row under a tinted frame: what moves, and that it is not yet placed.
        p.setOpacity(0.7);
        p.drawPixmap(outline.topLeft(), m_rowPicture);
        p.setOpacity(1.0);
        QColor tint = kDragColour;
        tint.setAlpha(30);
        p.setPen(QPen(kDragColour, 2));
        p.setBrush(tint);
        p.drawRect(outline.adjusted(1, 1, -1, -1));
    }
    const QLine line = dropIndicator();
    if (!line.isNull()) {
        // A bar between the rows with a wedge at its start, as drop places usually look.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kDragColour, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line);
        const QPointF tip(line.x1() + 7, line.y1());
        const QPolygonF wedge{tip, QPointF(line.x1(), line.y1() - 6), QPointF(line.x1(), line.y1() + 6)};
        p.setPen(Qt::NoPen);
        p.setBrush(kDragColour);
        p.drawPolygon(wedge);
    }
}
