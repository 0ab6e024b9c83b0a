#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class Window1;

// The rundown windows in activation order, front to back: the window activated last comes first.
class WindowList : public QObject {
    Q_OBJECT
public:
    // Asked when a window is about to close; false keeps it open.
    using CloseCheck = std::function<bool(QObject* window)>;

    explicit WindowList(CloseCheck mayClose, QObject* parent = nullptr);
    ~WindowList() override;

    // The shown windows, front to back.
    QList<Window1*> windows() const;
    Window1* frontWindow() const;
    bool isEmpty() const { return m_windows.isEmpty(); }

    // Puts a new window in front and follows its activation and its going.
    void add(Window1* w);
    // A window made for a document that could not be read goes again, leaving no trace. Later, not
    // now: the caller may still be inside the window's code.
    void discard(Window1* w);
    void deleteAll();

Q_SIGNALS:
    // A listed window was destroyed.
    void windowGone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forget(QObject* window);

    CloseCheck m_mayClose;
    // Plain objects: a window being destroyed is no Window1 any more when it says so.
    QList<QPointer<QObject>> m_windows;
};
