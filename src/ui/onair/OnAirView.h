#pragma once

#include "timing/LiveTimeline.h"

#include <QWidget>

class QLabel;

// The control room's and the presenter's view of a show on air: a large clock, the row on air and its
// countdown, the next row, the show's over/under in green, amber or red, and the countdowns to the next
// break and the hard out. It shows frames and decides nothing; the texts grow with the window, so it
// reads across a room on a second monitor in full screen.
class OnAirView : public QWidget {
    Q_OBJECT
public:
    explicit OnAirView(QWidget* parent = nullptr);

    void showFrame(const Live::Frame& frame);
    const Live::Frame& frame() const { return m_frame; }

    // The texts shown, by role: "clock", "current", "countdown", "next", "overunder", "hardout", "break".
    QString text(const QString& role) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label(const QString& role) const;
    void scaleFonts();

    Live::Frame m_frame;
    QLabel* m_clock = nullptr;
    QLabel* m_show = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_countdown = nullptr;
    QLabel* m_next = nullptr;
    QLabel* m_overUnder = nullptr;
    QLabel* m_hardOut = nullptr;
    QLabel* m_break = nullptr;
};
