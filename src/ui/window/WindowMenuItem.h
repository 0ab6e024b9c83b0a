#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

// One entry of the Windows menu: the window it stands for and its place in the window list
// (0 = frontmost). Choosing it brings that window forward.
class WindowMenuItem : public QAction {
    Q_OBJECT
public:
    WindowMenuItem(QWidget* window, int index, QObject* parent);

    int myindex = 0;
    QPointer<QWidget> mywindow;

    // Raises and activates the entry's window, when it still exists.
    void bringForward();
};
