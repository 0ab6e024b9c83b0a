#pragma once

#include <QPoint>

class StyleGridView;

// How a view keeps up with its grid's selection: it repaints the cell that was shown as selected and
// the one that now is, and moves the view's own current index (and, for several rows, its selection)
// after the grid's, for keyboard focus, scrolling and assistive tools. What shows as selected is
// painted from the grid.
class StyleGridSelectionFollow {
public:
    explicit StyleGridSelectionFollow(StyleGridView& view) : m_view(view) {}

    // The grid's selection changed (or the view shows a grid anew).
    void reflect();
    // The view's current index follows the grid's selection; nothing while the grid's drawing is locked.
    void follow();
    // The view shows another grid: nothing was painted as selected yet.
    void forget() { m_shown = QPoint(); }

private:
    StyleGridView& m_view;
    QPoint m_shown;           // the grid cell last painted as selected (1-based), (0, 0) for none
    bool m_shownRows = false; // several rows are in the view's selection
};
