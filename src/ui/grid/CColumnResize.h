#pragma once

#include "ui/grid/StyleGridView.h"

#include <QCursor>

// The grid's first gesture layer: dragging the border between two column headings trades width
// between the two neighbours, each kept at or above its minimum. Everything else passes on.
//
// Header coordinates are the header viewport's: x from the left edge of the first shown column, y from
// the top of the heading row.
class CColumnResize : public StyleGridView {
    Q_OBJECT
public:
    // Border zones, in pixels: the pointer is on a border within this much of a heading's edge.
    static constexpr int kBorderZone = 5;

    explicit CColumnResize(QWidget* parent = nullptr);

    // Follows the pointer over the heading row: shows the adjust cursor while it is on a border that
    // can be dragged, the ordinary one elsewhere.
    void InternalMouseMove(int x, int y);
    bool isOnBorder() const { return m_AltCurs; }
    bool isAdjusting() const { return m_Adjusting; }

    // The cursor shown on a border: two bars with an arrow to each side, its hot spot in the middle.
    static QCursor adjustCursor();

Q_SIGNALS:
    // A resize ended (the button was released): row heights must follow the new widths.
    void columnResizeFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int gridWidth() const;
    int gridHeight() const;
    // The column under header x with its left edge, from the grid's own widths; 0 when there is none.
    int columnAt(int x, int* left) const;
    bool headerPress(int x, int y);
    void headerDrag(int x);

    bool m_AltCurs = false;       // on a border: the adjust cursor shows
    bool m_Adjusting = false;     // the last press was on a border; cleared by a press elsewhere
    bool m_resizePressed = false; // the button is down on a border: drags and the release are ours
    int m_StartX = 0;
    int m_TheLeftColumn = 0;
    int m_StartLeftColSize = 0;
    int m_TheRightColumn = 0;
    int m_StartRightColSize = 0;
};
