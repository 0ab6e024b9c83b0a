#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class QLabel;

// The window's content as it was designed, 640 wide: controls whose right edge is kept move with the
// window's right edge, the grid stretches on all four sides below the header.
class WindowPanel : public QWidget {
public:
    static constexpr int kDesignWidth = 640;
    static constexpr int kGridTop = 36;

    using QWidget::QWidget;

    void setGrid(QWidget* grid) { m_grid = grid; }
    // Keeps the widget at its designed place relative to the right edge.
    void keepRight(QWidget* widget, const QRect& designed);
    // Keeps the widget's left edge and stretches it to end `rightMargin` short of the right edge.
    void stretchLeft(QWidget* widget, const QRect& designed, int rightMargin);

    // A header label of the window: black text of that pixel size.
    static QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, Qt::Alignment align);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    struct Kept {
        QWidget* widget;
        QRect designed;
        int rightMargin = -1; // -1: moves with the right edge; otherwise stretches to it
    };
    QWidget* m_grid = nullptr;
    QList<Kept> m_kept;
};
