#pragma once

#include <QObject>

class ModalIdle;
class QWidget;

// Marks a modal dialog as running for as long as the scope lives; held around every `exec` the program
// runs. While one runs, its window and document are on the stack below the dialog's event loop, so
// nothing may end the program or destroy that window: Quit, closing the last window and a hand-over
// from a later launch bring the dialog forward instead, and wait for idle().
class ModalScope {
public:
    // owner: the window the dialog serves; null for the dialog's parent window (none for a dialog
    // without a parent).
    explicit ModalScope(QWidget* dialog, QWidget* owner = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // True while any dialog runs.
    static bool busy();
    // True while a dialog serving this window (or a widget inside it) runs.
    static bool busyIn(const QWidget* window);
    // Brings the innermost running dialog forward, with its window restored and raised. False when
    // none runs.
    static bool bringForward();
    // Emits idle() each time the last running dialog has ended, once control is back in the event loop
    // that ran before it.
    static ModalIdle* notifier();
};

class ModalIdle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void idle();
};
