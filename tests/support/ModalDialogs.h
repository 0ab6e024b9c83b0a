#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `command`; once its first modal dialog is up, runs `inside` in that dialog's event loop. Every
// modal dialog still up afterwards is cancelled, so the command returns. False when no dialog came up.
inline bool withModalDialog(const std::function<void()>& command, const std::function<void(QWidget* dialog)>& inside) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (!seen) {
            seen = true;
            inside(modal);
        }
        // `inside` may have closed the first dialog, or opened another one.
        modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else if (modal)
            modal->close();
    });
    poll.start();
    command();
    poll.stop();
    return seen;
}
