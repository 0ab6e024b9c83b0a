/*
 * Lets the pointer drag the border between two column headings in the header viewport, trading
 * width between the two neighbouring grid columns while their sum stays the same. The event filter
 * sees every mouse event on that viewport. Moves without a button only switch the cursor. A left
 * press on a border records both columns and their starting widths. Later moves resize from those
 * starting widths, and the release emits columnResizeFinished.
 */
#include "ui/grid/CColumnResize.h"

#include "grid/StyleGrid.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

CColumnResize::CColumnResize(QWidget* parent) : StyleGridView(parent) {
    // The header only shows the grid's widths (its own resizing stays off); the borders are ours.
    QWidget* headerViewport = horizontalHeader()->viewport();
    // Without tracking, moves with no button down never arrive, so the cursor could not change
    // over a border.
    headerViewport->setMouseTracking(true);
    headerViewport->installEventFilter(this);
}

QCursor CColumnResize::adjustCursor() {
    // Built once, at the device pixel ratio of the first call; (16, 16) is the middle of the 32×32
    // image.
    static const QCursor cursor(Resources::svgPixmap(QStringLiteral(":/cursors/adjust.svg"), QSize(32, 32),
                                                     qApp ? qApp->devicePixelRatio() : 1.0),
                                16, 16);
    return cursor;
}

int CColumnResize::gridWidth() const {
    return width() - 2 * frameWidth();
}
int CColumnResize::gridHeight() const {
    return height() - 2 * frameWidth();
}

int CColumnResize::columnAt(int x, int* left) const {
    const StyleGrid* g = grid();
    if (!g)
        return 0;
    // Starts at the first column's left edge less the horizontal scroll. With widths 50 and 80 and
    // no scroll, x = 60 gives column 2 with left = 50.
    int pos = -horizontalHeader()->offset();
    for (int c = 1; c <= g->Cols(); ++c) {
        const int w = g->ColumnWidth(c);
        if (x >= pos && x < pos + w) {
            *left = pos;
            return c;
        }
        pos += w;
    }
    return 0;
}

void CColumnResize::InternalMouseMove(int x, int y) {
    bool onBorder = false;
    int left = 0;
    const int c = (y >= 0 && y < horizontalHeader()->height()) ? columnAt(x, &left) : 0;
    // The last column's right edge is the grid's edge; the left and the scroll bar's strip are no
    // borders either.
    if (c >= 1 && c < grid()->Cols() && x < gridWidth() - 15 && y < gridHeight() - 15 && x > kBorderZone) {
        const int w = grid()->ColumnWidth(c);
        onBorder = x - left <= kBorderZone || w - (x - left) <= kBorderZone;
    }
    // The cursor is set or unset only when the state flips, not on every move.
    if (onBorder == m_AltCurs)
        return;
    m_AltCurs = onBorder;
    if (onBorder)
        horizontalHeader()->viewport()->setCursor(adjustCursor());
    else
        horizontalHeader()->viewport()->unsetCursor();
}

bool CColumnResize::headerPress(int x, int y) {
    m_resizePressed = false;
    if (!m_AltCurs) {
        m_Adjusting = false;
        return false;
    }
    int left = 0;
    const int c = columnAt(x, &left);
    // A negative y comes from the Leave reset and is never a press on a heading.
    if (c < 1 || y < 0)
        return false;
    m_Adjusting = true;
    const int w = grid()->ColumnWidth(c);
    // On a narrow column both edges are near: the right one wins.
    if (x - left <= kBorderZone) {
        m_TheLeftColumn = c - 1;
        m_TheRightColumn = c;
    }
    if (w - (x - left) <= kBorderZone) {
        m_TheLeftColumn = c;
        m_TheRightColumn = c + 1;
    }
    // A border before column 1 or after the last column has no neighbour to trade with.
    if (m_TheLeftColumn < 1 || m_TheRightColumn > grid()->Cols()) {
        m_Adjusting = false;
        return false;
    }
    // Drags measure from these starting values, not from the last move, so rounding never builds
    // up.
    m_StartX = x;
    m_StartLeftColSize = grid()->ColumnWidth(m_TheLeftColumn);
    m_StartRightColSize = grid()->ColumnWidth(m_TheRightColumn);
    m_resizePressed = true;
    return true;
}

void CColumnResize::headerDrag(int x) {
    StyleGrid* g = grid();
    int d = m_StartX - x; // positive when the pointer moved left
    const int leftMin = g->Column(m_TheLeftColumn).minWidth;
    const int rightMin = g->Column(m_TheRightColumn).minWidth;
    // Example with minimums of 30 and starting widths 100 and 80. A drag 90 px left gives d = 90,
    // which would leave 10, so d becomes 70 and the widths become 30 and 150. A drag 60 px right
    // gives d = -60, which would leave the right column 20, so d becomes -50 and the widths become
    // 150 and 30.
    if (leftMin >= m_StartLeftColSize - d)
        d = m_StartLeftColSize - leftMin;
    // The right column's limit is checked last, so it wins when both cannot hold.
    if (rightMin >= d + m_StartRightColSize)
        d = rightMin - m_StartRightColSize;
    // Near the right edge (the scroll bar) the widths stay where they were last set.
    if (x >= gridWidth() - 14 || g->ColumnWidth(m_TheLeftColumn) == m_StartLeftColSize - d)
        return;
    StyleGridDrawingLock lock(*g);
    g->setColumnWidth(m_TheLeftColumn, m_StartLeftColSize - d);
    g->setColumnWidth(m_TheRightColumn, m_StartRightColSize + d);
}

bool CColumnResize::eventFilter(QObject* watched, QEvent* event) {
    if (!grid() || watched != horizontalHeader()->viewport())
        return StyleGridView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        if (m_resizePressed && (me->buttons() & Qt::LeftButton)) {
            headerDrag(p.x());
            return true;
        }
        InternalMouseMove(p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        const QPoint p = me->position().toPoint();
        // The border state is brought up to date first, because headerPress trusts m_AltCurs.
        InternalMouseMove(p.x(), p.y());
        if (headerPress(p.x(), p.y()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !m_resizePressed)
            break;
        m_resizePressed = false;
        const QPoint p = me->position().toPoint();
        InternalMouseMove(p.x(), p.y());
        // Only a release that ends a press on a border emits; other releases pass on.
        emit columnResizeFinished();
        return true;
    }
    case QEvent::Leave:
        if (!m_resizePressed)
            InternalMouseMove(-1, -1);
        break;
    default:
        break;
    }
    return StyleGridView::eventFilter(watched, event);
}
