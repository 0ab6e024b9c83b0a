#pragma once

#include "ui/grid/CColumnResize.h"

#include <QMouseEvent>
#include <QPixmap>

#include <memory>

class Clock;

// The grid's outer gesture layer: press on a row, hold, and drag it to another place. The drag stays
// inside the grid (the view keeps the pointer while the button is down): an outline of the row
// follows the pointer from the row's own place, and a line between rows shows where it would land.
// The drop only reports the move (RowWasDragged); the owner moves the row.
class kuStyleGridRowReorderClass : public CColumnResize {
    Q_OBJECT
public:
    // Ticks (sixtieths of a second) that must pass between the press and a drag: a quick click that
    // slips a little is a click, not a drag.
    static constexpr int DragStartDelay = 20;

    explicit kuStyleGridRowReorderClass(QWidget* parent = nullptr);

    // The clock that tells the hold (not owned; null: the system's).
    void setClock(const Clock* clock) { m_clock = clock; }

    bool isDragging() const { return m_dragging; }
    int draggedRow() const { return m_dragging ? m_rowdragstart : 0; }
    // The row a drop at the pointer would move the dragged row to (0: none), and where the outline
    // and the drop line are drawn, in viewport coordinates.
    int dropRow() const { return m_dragging ? m_dropRow : 0; }
    QRect dragOutline() const;
    QLine dropIndicator() const;

Q_SIGNALS:
    // A dragged row was dropped: `to` is the row under the pointer, below 1 when the drop was outside
    // the data rows (nothing is to move then).
    void RowWasDragged(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 ticks() const;
    int rowAtPointer(const QPoint& viewportPos) const;
    QRect rowRect(int row) const;
    void cancelDrag();

    const Clock* m_clock = nullptr;
    bool m_allowdragstart = false;
    qint64 m_firstclickTicks = 0;
    int m_pressRow = 0;
    int m_grabOffset = 0; // the pointer's height within the row at the press
    bool m_dragging = false;
    int m_rowdragstart = 0;
    QPoint m_pointer; // the pointer while dragging, viewport coordinates
    int m_dropRow = 0;
    QPixmap m_rowPicture;
    std::unique_ptr<QMouseEvent> m_pendingPress; // a press on a cell, held until its release shows no drag
};
