/*
 * Lays out a panel designed 640 wide: each registered widget either slides sideways by the width's
 * difference from the design or keeps its left edge and widens, and the grid fills everything
 * below the header.
 */
#include "ui/window/WindowPanel.h"

#include <QLabel>

void WindowPanel::keepRight(QWidget* widget, const QRect& designed) {
    m_kept.append({widget, designed, -1});
}

void WindowPanel::stretchLeft(QWidget* widget, const QRect& designed, int rightMargin) {
    m_kept.append({widget, designed, rightMargin});
}

void WindowPanel::resizeEvent(QResizeEvent*) {
    // At width 800 the shift is 160, so a kept-right widget designed at x 500 moves to 660. A
    // stretched widget at x 10 with rightMargin 20 gets max(designed width, 770). A narrower
    // window never shrinks a stretched widget below its designed width.
    const int shift = width() - kDesignWidth;
    for (const Kept& k : std::as_const(m_kept)) {
        if (k.rightMargin < 0)
            k.widget->setGeometry(k.designed.translated(shift, 0));
        else
            k.widget->setGeometry(k.designed.x(), k.designed.y(),
                                  std::max(k.designed.width(), width() - k.rightMargin - k.designed.x()),
                                  k.designed.height());
    }
    if (m_grid)
        m_grid->setGeometry(0, kGridTop, width(), std::max(0, height() - kGridTop));
}

QLabel* WindowPanel::makeLabel(QWidget* parent, const char* name, int pixelSize, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}
