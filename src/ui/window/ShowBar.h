#pragma once

#include "timing/LiveTimeline.h"
#include "ui/grid/StyleGridView.h"

#include <QObject>

#include <array>

class QLabel;
class QMainWindow;
class QTimer;
class RundownDocument;
class WindowPanel;

// The show in a rundown window: its line (name, date, start, length) and its over/under at the
// header's left, the marks of the rows done, on air and next, and the clock that brings them up to
// date each second while a show is set up or on air. While live, a status line below the grid gives
// the row on air's elapsed and remaining time and the time to the next break and to the hard out.
class ShowBar : public QObject {
    Q_OBJECT
public:
    ShowBar(QMainWindow& window, RundownDocument& doc, StyleGridView& view, WindowPanel& panel);

    QLabel* header() const { return m_header; }
    QLabel* overUnder() const { return m_overUnder; }
    // The live status line; null until the show first goes live in this window.
    QLabel* liveLine() const { return m_liveLine; }
    void refresh();

Q_SIGNALS:
    // Each second while the show is set up or on air: what the on-air view shows.
    void liveFrame(const Live::Frame& frame);

private:
    void markLiveRows(const Live::Frame& frame);
    void showLiveLine(const Live::Frame& frame);
    // What the view shows over a cell while the rundown has a show: the Back column's live starts and
    // each break bar's block line.
    std::optional<StyleGridView::CellOverlay> overlay(int x, int y) const;
    // Repaints the cells whose overlay changed: the Back column and the break bars on screen.
    void repaintOverlays(const Live::Frame& frame);

    QMainWindow& m_window;
    RundownDocument& m_doc;
    StyleGridView& m_view;
    QLabel* m_header = nullptr;
    QLabel* m_overUnder = nullptr;
    QLabel* m_liveLine = nullptr;
    QTimer* m_tick = nullptr;
    bool m_showing = false;                        // the rundown has a show: the overlays are on
    qint64 m_now = 0;                              // the clock of the last refresh, which the overlays show
    std::array<qint64, 4> m_drawn{-1, -1, -1, -1}; // over/under, row on air, live, rows: when last drawn
    std::array<int, 4> m_marked{-1, -1, -1, -1};   // row on air, next, started, rows: when marks were last set
};
